/*
 * Keeps the process-wide table of content types, looked up by name when files are read and by C++
 * class for existing components. Types::Add fills both maps and the other methods only read them;
 * Invoke and FindActionTarget go from a component to its TypeInfo and on to the action. A type
 * must be registered before it is looked up, or the lookup gives null.
 */
#include "engine/content/Types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/core/Assert.h"
#include "engine/core/Object.h"

namespace engine {
namespace {

struct Registry {
    // Map nodes do not move when others are added, so byType and callers can hold pointers to
    // entries.
    std::map<std::string, TypeInfo, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
};

Registry& Reg() {
    static Registry r;
    return r;
}

}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const ActionInfo* TypeInfo::FindAction(std::string_view n) const {
    for (auto& a : actions)
        if (a.name == n) return &a;
    return nullptr;
}

void Types::Add(TypeInfo info) {
    Registry& r = Reg();
    auto it = r.byName.find(info.name);
    if (it != r.byName.end()) {
        // Registering the same type again keeps the first entry: live bindings point into it.
        ENGINE_ASSERT(it->second.type == info.type,
                      "two types are registered under one content name; give each its own name");
        return;
    }
    // Copies the key out before info, which holds the name, is moved.
    std::string name = info.name;
    auto [pos, ok] = r.byName.emplace(name, std::move(info));
    // A class registered under two names is found by either, while byType keeps the later entry.
    r.byType[pos->second.type] = &pos->second;
}

const TypeInfo* Types::Find(std::string_view name) {
    auto it = Reg().byName.find(name);
    return it == Reg().byName.end() ? nullptr : &it->second;
}

const TypeInfo* Types::Of(const std::type_info& t) {
    auto it = Reg().byType.find(std::type_index(t));
    return it == Reg().byType.end() ? nullptr : it->second;
}

const TypeInfo* Types::Of(const Component& c) {
    // typeid gives the dynamic class, so an unregistered subclass is not found through its base.
    return Of(typeid(c));
}

bool Types::Invoke(Component& c, std::string_view action, const ActionArg& arg) {
    const TypeInfo* t = Of(c);
    const ActionInfo* a = t ? t->FindAction(action) : nullptr;
    if (!a) return false;
    a->invoke(&c, arg);
    return true;
}

Component* Types::FindActionTarget(Object& obj, std::string_view action, const ActionInfo** info) {
    for (auto& c : obj.components()) {
        const TypeInfo* t = Of(*c);
        if (const ActionInfo* a = t ? t->FindAction(action) : nullptr) {
            // Written only on a match; otherwise the caller's pointer keeps its value.
            if (info) *info = a;
            return c.get();
        }
    }
    return nullptr;
}

std::string TypeNameOf(const std::type_info& t) {
    if (const TypeInfo* info = Types::Of(t)) return info->name;
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    // The demangler allocates with malloc, so the buffer is freed once copied; free accepts the
    // null of a failed call.
    std::free(d);
    if (out.rfind("engine::", 0) == 0) out = out.substr(8);
    return out;
}

}  // namespace engine
