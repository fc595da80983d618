#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/Fields.h"

namespace engine {

/// What the content system knows of a registered type.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;
    std::unique_ptr<Component> (*createComponent)() = nullptr;  // components
    std::unique_ptr<Asset> (*createAsset)() = nullptr;          // data assets

    const FieldInfo* FindField(std::string_view n) const;
    const ActionInfo* FindAction(std::string_view n) const;
};

/// The registry of component and data-asset types that content may name.
class Types {
  public:
    template <class T>
    static void RegisterComponent(std::string name) {
        detail::NoteCallbacks(typeid(T), detail::CallbackMask<T>());
        Fields<T> f;
        T::Describe(f);
        Add(TypeInfo{std::move(name), typeid(T), std::move(f.fields), std::move(f.actions),
                     [] { return std::unique_ptr<Component>(std::make_unique<T>()); }, nullptr});
    }
    template <class T>
    static void RegisterAsset(std::string name) {
        Fields<T> f;
        T::Describe(f);
        Add(TypeInfo{std::move(name), typeid(T), std::move(f.fields), std::move(f.actions), nullptr,
                     [] { return std::unique_ptr<Asset>(std::make_unique<T>()); }});
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(const std::type_info& t);
    static const TypeInfo* Of(const Component& c);

    /// Calls the named action on c; false when c's type has no such action.
    static bool Invoke(Component& c, std::string_view action, const ActionArg& arg = {});
    /// The first component of obj whose type has the action; null when none has.
    static Component* FindActionTarget(Object& obj, std::string_view action,
                                       const ActionInfo** info = nullptr);

  private:
    static void Add(TypeInfo info);
};

}  // namespace engine

/// Registers component type T under its class name when the program starts, written once in T's
/// own .cpp, so a new component needs no line in a list elsewhere. Nothing but content may refer to
/// such a component, so the library holding it must be linked whole (src/CMakeLists.txt does so
/// for the game).
#define ENGINE_REGISTER_COMPONENT(T) \
    [[maybe_unused]] static const bool engineRegistered##T = (::engine::Types::RegisterComponent<T>(#T), true)
/// The same for a data-asset type.
#define ENGINE_REGISTER_ASSET(T) \
    [[maybe_unused]] static const bool engineRegistered##T = (::engine::Types::RegisterAsset<T>(#T), true)
