#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/content/Types.h"

namespace engine {

class World;
class Scene;
class Object;
class Component;
class Asset;

/// One described field as the inspector shows it: its value as the loader reads it (references
/// as the target's id in its file, or its name), so the value can be edited and read back.
struct FieldView {
    std::string name;
    FieldKind kind = FieldKind::Int;
    json value;
    /// What an object or component reference points at now; null when it is empty or gone.
    const Entity* target = nullptr;
    /// An enum's names and numbers (null for other kinds).
    const std::vector<std::pair<std::string, int64_t>>* enumValues = nullptr;
};

/// What the inspector shows and changes of the live game, with no window of its own (the panels
/// draw it; tests drive it). Every change goes through the loader's own rules: a value the loader
/// would refuse is refused with the loader's message, and the target is left as it was.
///
/// Call outside the world's callbacks (the inspector does, before each frame): an edit may
/// activate objects or load assets.
class InspectorModel {
  public:
    explicit InspectorModel(World& world) : world_(world) {}

    /// The loaded scenes, then the objects that survive scene changes.
    std::vector<Scene*> Scenes() const;
    /// The root objects of a scene, in creation order.
    std::vector<Object*> Roots(const Scene& scene) const;

    /// True when the object's name, tag, file id or one of its component types contains the
    /// filter (any case); an empty filter matches everything.
    static bool Matches(const Object& o, std::string_view filter);
    /// True when the object or anything below it matches.
    static bool SubtreeMatches(const Object& o, std::string_view filter);

    /// The described fields of a component or data asset (none for a type content cannot name).
    static std::vector<FieldView> Fields(const Component& c);
    static std::vector<FieldView> Fields(const Asset& a);
    /// The registered type name ("EnemyBasic"), or the C++ one.
    static std::string TypeName(const Component& c);
    static std::string TypeName(const Asset& a);
    /// The data assets loaded now (those of a registered type), in path order.
    static std::vector<Asset*> DataAssets();

    /// Sets a field from JSON as the loader reads it. An object or component reference names an
    /// object of the component's scene by its id in the file it came from, or by its name. Returns
    /// an empty text, or the loader's message ("EnemyBasic.distance: expected a number") with
    /// the component unchanged.
    std::string Edit(Component& c, std::string_view field, const json& value);
    /// The same for a data asset's field (data assets refer to no objects).
    std::string Edit(Asset& a, std::string_view field, const json& value);
    /// Sets the object's local "position", "rotation" (Euler degrees) or "scale" as a scene
    /// file's transform entry reads it.
    std::string EditTransform(Object& o, std::string_view part, const json& value);

    /// The name shown for a reference's target: "Name" or "Name (id)"; "none" when gone.
    static std::string Describe(const Entity* target);

  private:
    std::string EditFields(void* live, const TypeInfo& t, std::string_view field, const json& value,
                           Scene* scene, const std::string& owner);
    World& world_;
};

}  // namespace engine
