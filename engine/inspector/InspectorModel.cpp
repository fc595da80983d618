/*
 * Turns live components and assets into lists of named JSON values, and writes edited values back
 * through the reader that the type table holds for each field. Reading starts from the dynamic
 * type's TypeInfo and goes through ViewsOf. Both Edit overloads end in EditFields, which tries a
 * value on a scratch instance before it touches the live one. EditTransform goes round the table
 * and decodes position, rotation and scale itself. An empty returned text means the value was
 * taken; anything else is the message to show.
 */
#include "engine/inspector/InspectorModel.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>

#include "engine/content/Assets.h"
#include "engine/content/LoadContext.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool ContainsNoCase(std::string_view hay, std::string_view needle) {
    if (needle.empty()) return true;
    auto it = std::search(hay.begin(), hay.end(), needle.begin(), needle.end(), [](char a, char b) {
        // tolower is undefined for negative values, which a plain char can hold for the bytes of
        // non-ASCII text, hence the casts.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return it != hay.end();
}

std::vector<FieldView> ViewsOf(const TypeInfo* t, const void* obj) {
    std::vector<FieldView> out;
    if (!t) return out;
    for (const FieldInfo& f : t->fields) {
        FieldView v{f.name, f.kind, f.write(obj)};
        // Borrowed from the type's description, not copied, so a view must not outlive that
        // description.
        if (!f.enumValues.empty()) v.enumValues = &f.enumValues;
        if (f.kind == FieldKind::ObjectRef || f.kind == FieldKind::ComponentRef) {
            // A Ref<T> is one handle and nothing else, whatever T is (standard layout: its address
            // is its handle's).
            static_assert(std::is_standard_layout_v<Ref<Object>> && sizeof(Ref<Object>) == sizeof(Handle));
            // address() wants a mutable pointer, so the const is cast away; the handle is only
            // read here.
            v.target = HandleTable::Get(*static_cast<const Handle*>(f.address(const_cast<void*>(obj))));
        }
        out.push_back(std::move(v));
    }
    return out;
}

// The names a reference typed into the inspector may use: ids from the scene's files first (as the
// loader resolves them), then names where no id took them.
std::unordered_map<std::string, Object*> SceneIds(const World& w, const Scene& scene) {
    // emplace keeps an entry that is already there, so the order of the two passes decides who
    // wins: if one object has the id "door" and another is named "door", the text "door" means the
    // first. Among equal names, the object that comes first in the world's list is taken.
    std::unordered_map<std::string, Object*> ids;
    for (Object* o : w.objects())
        if (o->IsAlive() && o->scene() == &scene && !o->contentId().empty()) ids.emplace(o->contentId(), o);
    for (Object* o : w.objects())
        if (o->IsAlive() && o->scene() == &scene) ids.emplace(o->name(), o);
    return ids;
}

}  // namespace

std::vector<Scene*> InspectorModel::Scenes() const {
    std::vector<Scene*> out = world_.loadedScenes();
    out.push_back(&world_.survivorScene());
    return out;
}

std::vector<Object*> InspectorModel::Roots(const Scene& scene) const {
    std::vector<Object*> out;
    for (Object* o : world_.objects())
        if (o->IsAlive() && o->scene() == &scene && !o->transform().parent()) out.push_back(o);
    return out;
}

bool InspectorModel::Matches(const Object& o, std::string_view filter) {
    if (filter.empty() || ContainsNoCase(o.name(), filter) || ContainsNoCase(o.tag(), filter) ||
        ContainsNoCase(o.contentId(), filter))
        return true;
    for (auto& c : o.components())
        if (ContainsNoCase(TypeName(*c), filter)) return true;
    return false;
}

// Depth first, stopping at the first hit. A child that is not alive is skipped with everything
// below it; the object passed in is not checked, so callers filter it beforehand.
bool InspectorModel::SubtreeMatches(const Object& o, std::string_view filter) {
    if (Matches(o, filter)) return true;
    for (Transform* t : o.transform().children())
        if (t->object().IsAlive() && SubtreeMatches(t->object(), filter)) return true;
    return false;
}

std::vector<FieldView> InspectorModel::Fields(const Component& c) {
    return ViewsOf(Types::Of(c), &c);
}

std::vector<FieldView> InspectorModel::Fields(const Asset& a) {
    return ViewsOf(Types::Of(typeid(a)), &a);
}

std::string InspectorModel::TypeName(const Component& c) {
    return TypeNameOf(typeid(c));
}

std::string InspectorModel::TypeName(const Asset& a) {
    return TypeNameOf(typeid(a));
}

std::vector<Asset*> InspectorModel::DataAssets() {
    std::vector<Asset*> out;
    // Being registered is not enough: the type must also have an asset factory, the one EditFields
    // uses for its scratch instance.
    for (Asset* a : Assets::All())
        if (const TypeInfo* t = Types::Of(typeid(*a)); t && t->createAsset) out.push_back(a);
    return out;
}

// A component stands for the object that owns it. Name "Boss" with id "b1" gives "Boss (b1)"; an
// empty id, or one equal to the name, gives just "Boss".
std::string InspectorModel::Describe(const Entity* target) {
    const Object* o = dynamic_cast<const Object*>(target);
    if (!o)
        if (const auto* c = dynamic_cast<const Component*>(target)) o = &c->object();
    if (!o || !o->IsAlive()) return "none";
    if (o->contentId().empty() || o->contentId() == o->name()) return o->name();
    return o->name() + " (" + o->contentId() + ")";
}

std::string InspectorModel::EditFields(void* live, const TypeInfo& t, std::string_view field,
                                       const json& value, Scene* scene, const std::string& owner) {
    const std::string path = t.name + "." + std::string(field);
    const FieldInfo* f = t.FindField(field);
    if (!f) return path + ": unknown field '" + std::string(field) + "' of " + t.name;
    std::unordered_map<std::string, Object*> ids;
    if (scene) ids = SceneIds(world_, *scene);
    auto read = [&](void* target) -> std::string {
        // Local to each call, so what the scratch read queues is not run again for the live one.
        // The queued steps run after the field itself has been read, and the first one that
        // returns a message ends the loop.
        std::vector<std::function<std::string()>> deferred;
        LoadContext ctx{owner, scene ? &ids : nullptr, scene ? &deferred : nullptr};
        std::string err = f->read(target, value, ctx, path);
        if (err.empty())
            for (auto& d : deferred)
                if (!(err = d()).empty()) break;
        // rfind(x, 0) == 0 tests for a prefix. A message that already names the field or the owner
        // is passed on as it is; a bare "expected a number" becomes "EnemyBasic.distance: expected
        // a number".
        if (err.empty() || err.rfind(path, 0) == 0 || err.rfind(owner + ": ", 0) == 0) return err;
        return path + ": " + err;
    };
    // A scratch instance takes the value first, so a value refused halfway (an array's fifth
    // element, a reference resolved last) never leaves the live one half-written.
    std::unique_ptr<Component> scratchComponent;
    std::unique_ptr<Asset> scratchAsset;
    void* scratch = nullptr;
    if (t.createComponent) {
        scratchComponent = t.createComponent();
        scratch = scratchComponent.get();
    } else if (t.createAsset) {
        scratchAsset = t.createAsset();
        scratch = scratchAsset.get();
    }
    if (scratch)
        if (std::string err = read(scratch); !err.empty()) return err;
    // Decodes the same value again, now into the live instance; this result is what the caller
    // gets.
    return read(live);
}

std::string InspectorModel::Edit(Component& c, std::string_view field, const json& value) {
    const TypeInfo* t = Types::Of(c);
    if (!t) return TypeName(c) + ": this type describes no fields";
    return EditFields(&c, *t, field, value, c.object().scene(), c.object().name());
}

std::string InspectorModel::Edit(Asset& a, std::string_view field, const json& value) {
    const TypeInfo* t = Types::Of(typeid(a));
    if (!t) return TypeName(a) + ": this type describes no fields";
    // With a null scene, EditFields hands the reader neither ids nor a deferred list. The asset's
    // path takes the place of the object's name as owner.
    return EditFields(&a, *t, field, value, nullptr, a.path());
}

std::string InspectorModel::EditTransform(Object& o, std::string_view part, const json& value) {
    Transform& tr = o.transform();
    LoadContext ctx{o.name(), nullptr, nullptr};
    const std::string path = "transform." + std::string(part);
    std::string err;
    if (part == "position" || part == "scale") {
        // Decoded into a local, and the setter runs only when there was no error, so a refused
        // value leaves the transform alone. Rotation works the same way.
        vec3 v{0};
        err = FieldCodec<vec3>::Read(v, value, ctx, path);
        if (err.empty()) part == "position" ? tr.SetLocalPosition(v) : tr.SetLocalScale(v);
    } else if (part == "rotation") {
        quat q{1, 0, 0, 0};
        err = FieldCodec<quat>::Read(q, value, ctx, path);
        if (err.empty()) tr.SetLocalRotation(q);
    } else {
        err = "unknown transform field '" + std::string(part) + "' (position, rotation, scale)";
    }
    // An unknown part gets the prefix too: "size" gives "transform.size: unknown transform field
    // 'size' (position, rotation, scale)".
    return err.empty() ? err : path + ": " + err;
}

}  // namespace engine
