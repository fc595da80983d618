#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Object;
class Component;
class Template;

struct LoadContext;

/// Argument of an action called by name (animation events, buttons).
using ActionArg = std::variant<std::monostate, int, float, std::string>;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Array,
    Record,
    ObjectRef,
    ComponentRef,
    Template,
    Asset
};

/// One authored field of a type: reads JSON into an instance and exposes its address
/// (animation writes float, bool and colour fields through it).
struct FieldInfo {
    std::string name;
    FieldKind kind;
    /// Reads v into the field of obj; returns an error text, empty on success.
    std::function<std::string(void* obj, const json& v, LoadContext& ctx, const std::string& path)> read;
    std::function<void*(void* obj)> address;
    std::function<json(const void* obj)> write;
    /// An enum's value names with their numbers, in the order described (tools offer them).
    std::vector<std::pair<std::string, int64_t>> enumValues;
};

enum class ActionArgKind { None, Int, Float, String };

struct ActionInfo {
    std::string name;
    ActionArgKind arg;
    std::function<void(void* obj, const ActionArg& a)> invoke;
};

template <class T>
class Fields;

template <class R>
concept DescribedRecord = requires(Fields<R>& f) {
    R::Describe(f);
};

/// How a field type reads and writes JSON. Specialised below for every kind of authored field.
template <class M, class Enable = void>
struct FieldCodec;

/// The authored fields and named actions of a type. Each component, data asset and nested
/// record lists them once in a static Describe(Fields<T>&).
template <class T>
class Fields {
  public:
    template <class M, class Base>
    requires std::is_base_of_v<Base, T> Fields& Field(std::string name, M Base::*member) {
        M T::*m = member;
        fields.push_back(
            FieldInfo{std::move(name), FieldCodec<M>::kind,
                      [m](void* obj, const json& v, LoadContext& ctx, const std::string& path) {
                          return FieldCodec<M>::Read(static_cast<T*>(obj)->*m, v, ctx, path);
                      },
                      [m](void* obj) -> void* { return &(static_cast<T*>(obj)->*m); },
                      [m](const void* obj) { return FieldCodec<M>::Write(static_cast<const T*>(obj)->*m); }});
        return *this;
    }

    /// An enum field, authored as its name or its number (one of the listed values).
    template <class E, class Base>
    requires std::is_enum_v<E> && std::is_base_of_v<Base, T> Fields& Enum(
        std::string name, E Base::*member, std::vector<std::pair<std::string, E>> names) {
        E T::*m = member;
        fields.push_back(FieldInfo{
            std::move(name), FieldKind::Enum,
            [m, names](void* obj, const json& v, LoadContext&, const std::string&) -> std::string {
                E& out = static_cast<T*>(obj)->*m;
                // A number must be one of the listed values, so the enum never holds a stray one.
                if (v.is_number_integer())
                    for (auto& [n, e] : names)
                        if (v.get<int64_t>() == static_cast<int64_t>(e)) {
                            out = e;
                            return {};
                        }
                if (v.is_string())
                    for (auto& [n, e] : names)
                        if (n == v.get<std::string>()) {
                            out = e;
                            return {};
                        }
                std::string known;
                for (auto& [n, e] : names)
                    known += (known.empty() ? "" : ", ") + n;
                return "expected one of " + known;
            },
            [m](void* obj) -> void* { return &(static_cast<T*>(obj)->*m); },
            [m](const void* obj) { return json(static_cast<int>(static_cast<const T*>(obj)->*m)); }});
        for (auto& [n, e] : names)
            fields.back().enumValues.emplace_back(n, static_cast<int64_t>(e));
        return *this;
    }

    template <class Base>
    Fields& Action(std::string name, void (Base::*fn)()) {
        return AddAction(std::move(name), ActionArgKind::None, [fn](T& t, const ActionArg&) { (t.*fn)(); });
    }
    template <class Base>
    Fields& Action(std::string name, void (Base::*fn)(int)) {
        return AddAction(std::move(name), ActionArgKind::Int, [fn](T& t, const ActionArg& a) {
            (t.*fn)(std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
        });
    }
    template <class Base>
    Fields& Action(std::string name, void (Base::*fn)(float)) {
        return AddAction(std::move(name), ActionArgKind::Float, [fn](T& t, const ActionArg& a) {
            (t.*fn)(std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
        });
    }
    template <class Base>
    Fields& Action(std::string name, void (Base::*fn)(const std::string&)) {
        return AddAction(std::move(name), ActionArgKind::String, [fn](T& t, const ActionArg& a) {
            (t.*fn)(std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : std::string());
        });
    }
    /// A bool action takes an int argument: 1 is true, anything else false.
    template <class Base>
    Fields& Action(std::string name, void (Base::*fn)(bool)) {
        return AddAction(std::move(name), ActionArgKind::Int, [fn](T& t, const ActionArg& a) {
            (t.*fn)(std::holds_alternative<int>(a) && std::get<int>(a) == 1);
        });
    }

    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;

  private:
    Fields& AddAction(std::string name, ActionArgKind kind, std::function<void(T&, const ActionArg&)> f) {
        actions.push_back(ActionInfo{std::move(name), kind,
                                     [f](void* obj, const ActionArg& a) { f(*static_cast<T*>(obj), a); }});
        return *this;
    }
};

/// Reads every field named in `v` (an object) into `obj` using `fields`; unknown names are errors.
/// Errors are "jsonPath: message" (codecs may return a bare message, or one that starts with the
/// longer path of a nested field; the caller adds the path to bare ones).
std::string ReadFields(const std::vector<FieldInfo>& fields, void* obj, const json& v, LoadContext& ctx,
                       const std::string& path, const std::string& typeName);

/// The fields of a described record type, built once.
template <class R>
const std::vector<FieldInfo>& RecordFields() {
    static const std::vector<FieldInfo> f = [] {
        Fields<R> fs;
        R::Describe(fs);
        return fs.fields;
    }();
    return f;
}

// ---- codecs of the plain kinds (definitions in Fields.cpp)

#define ENGINE_PLAIN_CODEC(Type, Kind)                                                       \
    template <>                                                                              \
    struct FieldCodec<Type> {                                                                \
        static constexpr FieldKind kind = FieldKind::Kind;                                   \
        static std::string Read(Type& out, const json& v, LoadContext&, const std::string&); \
        static json Write(const Type& in);                                                   \
    };
ENGINE_PLAIN_CODEC(bool, Bool)
ENGINE_PLAIN_CODEC(int, Int)
ENGINE_PLAIN_CODEC(float, Float)
ENGINE_PLAIN_CODEC(std::string, String)
ENGINE_PLAIN_CODEC(vec2, Vec2)
ENGINE_PLAIN_CODEC(vec3, Vec3)
ENGINE_PLAIN_CODEC(vec4, Vec4)
ENGINE_PLAIN_CODEC(quat, Quat)    // authored as Euler degrees [x, y, z]
ENGINE_PLAIN_CODEC(Color, Color)  // [r, g, b] or [r, g, b, a], or "#rrggbb[aa]"
#undef ENGINE_PLAIN_CODEC

template <class M>
struct FieldCodec<std::vector<M>> {
    static constexpr FieldKind kind = FieldKind::Array;
    static std::string Read(std::vector<M>& out, const json& v, LoadContext& ctx, const std::string& path) {
        if (!v.is_array()) return "expected an array";
        out.clear();
        out.resize(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            std::string p = path + "/" + std::to_string(i);
            std::string err = FieldCodec<M>::Read(out[i], v[i], ctx, p);
            if (!err.empty()) return err.rfind(p, 0) == 0 ? err : p + ": " + err;
        }
        return {};
    }
    static json Write(const std::vector<M>& in) {
        json a = json::array();
        for (auto& e : in)
            a.push_back(FieldCodec<M>::Write(e));
        return a;
    }
};

template <class R>
struct FieldCodec<R, std::enable_if_t<DescribedRecord<R> && !std::is_base_of_v<Component, R> &&
                                      !std::is_base_of_v<Asset, R>>> {
    static constexpr FieldKind kind = FieldKind::Record;
    static std::string Read(R& out, const json& v, LoadContext& ctx, const std::string& path) {
        if (!v.is_object()) return "expected an object";
        return ReadFields(RecordFields<R>(), &out, v, ctx, path, "record");
    }
    static json Write(const R& in) {
        json o = json::object();
        for (auto& f : RecordFields<R>())
            o[f.name] = f.write(&in);
        return o;
    }
};

/// Reference resolution: `assign` runs once every object of the file exists, with the object
/// named by the id in v (null for a JSON null); it returns an error text, empty on success.
std::string DeferObjectRef(const json& v, LoadContext& ctx, const std::string& path,
                           std::function<std::string(Object*)> assign);
std::string ReadTemplateRef(const Template*& out, const json& v, LoadContext& ctx);
std::string ReadAssetRef(Asset*& out, const json& v, LoadContext& ctx, const std::function<bool(Asset*)>& isT,
                         const std::string& typeName);
json AssetPathJson(const Asset* a);
/// A reference as a file names it: the target's id in its file, else its name; null when gone.
json ObjectRefJson(const Entity* target);
/// Registered name of a type, or its C++ name.
std::string TypeNameOf(const std::type_info& t);

template <class T>
struct FieldCodec<Ref<T>> {
    static constexpr FieldKind kind =
        std::is_same_v<T, Object> ? FieldKind::ObjectRef : FieldKind::ComponentRef;
    static std::string Read(Ref<T>& out, const json& v, LoadContext& ctx, const std::string& path) {
        return DeferObjectRef(v, ctx, path, [&out](Object* o) -> std::string {
            out = nullptr;
            if (!o) return {};
            if constexpr (std::is_same_v<T, Object>) {
                out = o;
            } else {
                T* c = o->template GetComponent<T>();
                if (!c) return "object '" + o->name() + "' has no " + TypeNameOf(typeid(T));
                out = c;
            }
            return {};
        });
    }
    static json Write(const Ref<T>& in) { return ObjectRefJson(in.get()); }
};

template <>
struct FieldCodec<const Template*> {
    static constexpr FieldKind kind = FieldKind::Template;
    static std::string Read(const Template*& out, const json& v, LoadContext& ctx, const std::string&) {
        return ReadTemplateRef(out, v, ctx);
    }
    static json Write(const Template* in);
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
    static constexpr FieldKind kind = FieldKind::Asset;
    static std::string Read(T*& out, const json& v, LoadContext& ctx, const std::string&) {
        Asset* a = nullptr;
        std::string err = ReadAssetRef(
            a, v, ctx, [](Asset* x) { return dynamic_cast<T*>(x) != nullptr; }, TypeNameOf(typeid(T)));
        out = static_cast<T*>(a);
        return err;
    }
    static json Write(T* in) { return AssetPathJson(in); }
};

}  // namespace engine
