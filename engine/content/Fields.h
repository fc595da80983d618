#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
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

struct FieldInfo;

/// Reads v into the field at `field`; returns an error text, empty on success.
using FieldReader = std::string (*)(void* field, const json& v, LoadContext& ctx, const std::string& path,
                                    const FieldInfo& info);
using FieldWriter = json (*)(const void* field, const FieldInfo& info);

/// One authored field of a type: reads JSON into an instance and exposes its address
/// (animation writes float, bool and colour fields through it). A row of plain data: the
/// member's offset and the codec of its type, shared by every field of that type.
struct FieldInfo {
    std::string name;
    FieldKind kind;
    std::ptrdiff_t offset = 0;
    FieldReader reader = nullptr;
    FieldWriter writer = nullptr;
    /// An enum's value names with their numbers, in the order described (tools offer them).
    std::vector<std::pair<std::string, int64_t>> enumValues;
    /// What an array's elements are, and a record's (or record element's) own fields: enough to
    /// find what a piece of content refers to without reading it into anything.
    FieldKind element = FieldKind::Bool;
    const std::vector<FieldInfo>& (*nested)() = nullptr;

    std::string read(void* obj, const json& v, LoadContext& ctx, const std::string& path) const {
        return reader(address(obj), v, ctx, path, *this);
    }
    void* address(void* obj) const { return static_cast<char*>(obj) + offset; }
    json write(const void* obj) const { return writer(static_cast<const char*>(obj) + offset, *this); }
};

enum class ActionArgKind { None, Int, Float, String };

/// A named action: the method, kept as plain bytes, and the one caller of its type and signature.
struct ActionInfo {
    std::string name;
    ActionArgKind arg;
    void (*call)(void* obj, const ActionInfo& self, const ActionArg& a) = nullptr;
    alignas(std::max_align_t) unsigned char method[2 * sizeof(void*)] = {};

    void invoke(void* obj, const ActionArg& a) const { call(obj, *this, a); }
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

/// The fields of a described record type, built once.
template <class R>
const std::vector<FieldInfo>& RecordFields();

namespace fields_detail {

// One reader and one writer per field type, whatever type holds the field.
template <class M>
std::string Read(void* field, const json& v, LoadContext& ctx, const std::string& path, const FieldInfo&) {
    return FieldCodec<M>::Read(*static_cast<M*>(field), v, ctx, path);
}
template <class M>
json Write(const void* field, const FieldInfo&) {
    return FieldCodec<M>::Write(*static_cast<const M*>(field));
}

/// An enum authored as its name or its number (one of the listed values).
std::string ReadEnumValue(int64_t& out, const json& v, const FieldInfo& info);
template <class E>
std::string ReadEnum(void* field, const json& v, LoadContext&, const std::string&, const FieldInfo& info) {
    int64_t value = 0;
    std::string err = ReadEnumValue(value, v, info);
    if (err.empty()) *static_cast<E*>(field) = static_cast<E>(value);
    return err;
}
template <class E>
json WriteEnum(const void* field, const FieldInfo&) {
    return json(static_cast<int>(*static_cast<const E*>(field)));
}

// Under the Itanium C++ ABI (GCC, Clang, WebAssembly) a pointer to a data member is the member's
// offset in the object, so one number stands for it.
template <class M, class T>
std::ptrdiff_t OffsetOf(M T::*member) {
    static_assert(sizeof(member) == sizeof(std::ptrdiff_t), "a data member pointer is an offset");
    std::ptrdiff_t offset;
    std::memcpy(&offset, &member, sizeof offset);
    return offset;
}

// An array field's element type; any other field is its own.
template <class M>
struct ElementOf {
    using type = M;
};
template <class E>
struct ElementOf<std::vector<E>> {
    using type = E;
};
template <class M>
constexpr FieldKind ElementKind() {
    return FieldCodec<typename ElementOf<M>::type>::kind;
}
template <class M>
constexpr auto NestedFields() -> const std::vector<FieldInfo>& (*)() {
    using E = typename ElementOf<M>::type;
    if constexpr (FieldCodec<E>::kind == FieldKind::Record)
        return &RecordFields<E>;
    else
        return nullptr;
}

template <class T, class Method>
Method MethodOf(const ActionInfo& a) {
    Method m;
    std::memcpy(&m, a.method, sizeof m);
    return m;
}
template <class T>
void CallNone(void* obj, const ActionInfo& self, const ActionArg&) {
    (static_cast<T*>(obj)->*MethodOf<T, void (T::*)()>(self))();
}
template <class T>
void CallInt(void* obj, const ActionInfo& self, const ActionArg& a) {
    (static_cast<T*>(obj)->*MethodOf<T, void (T::*)(int)>(self))(
        std::holds_alternative<int>(a) ? std::get<int>(a) : 0);
}
template <class T>
void CallFloat(void* obj, const ActionInfo& self, const ActionArg& a) {
    (static_cast<T*>(obj)->*MethodOf<T, void (T::*)(float)>(self))(
        std::holds_alternative<float>(a) ? std::get<float>(a) : 0.0f);
}
template <class T>
void CallString(void* obj, const ActionInfo& self, const ActionArg& a) {
    static const std::string none;
    (static_cast<T*>(obj)->*MethodOf<T, void (T::*)(const std::string&)>(self))(
        std::holds_alternative<std::string>(a) ? std::get<std::string>(a) : none);
}
/// A bool action takes an int argument: 1 is true, anything else false.
template <class T>
void CallBool(void* obj, const ActionInfo& self, const ActionArg& a) {
    (static_cast<T*>(obj)->*MethodOf<T, void (T::*)(bool)>(self))(std::holds_alternative<int>(a) &&
                                                                  std::get<int>(a) == 1);
}

}  // namespace fields_detail

using ActionCaller = void (*)(void* obj, const ActionInfo& self, const ActionArg& a);

/// What every Fields<T> fills. The rows are made out of line, so a type's Describe is a short list
/// of calls however its file is compiled.
class FieldTable {
  public:
    std::vector<FieldInfo> fields;
    std::vector<ActionInfo> actions;

  protected:
    void AddField(std::string_view name, FieldKind kind, std::ptrdiff_t offset, FieldReader reader,
                  FieldWriter writer, FieldKind element, const std::vector<FieldInfo>& (*nested)());
    void AddEnum(std::string_view name, std::ptrdiff_t offset, FieldReader reader, FieldWriter writer,
                 std::vector<std::pair<std::string, int64_t>> names);
    void AddAction(std::string_view name, ActionArgKind kind, const void* method, size_t size,
                   ActionCaller call);
};

/// The authored fields and named actions of a type. Each component, data asset and nested
/// record lists them once in a static Describe(Fields<T>&).
template <class T>
class Fields : public FieldTable {
  public:
    template <class M, class Base>
    requires std::is_base_of_v<Base, T> Fields& Field(std::string_view name, M Base::*member) {
        M T::*m = member;
        AddField(name, FieldCodec<M>::kind, fields_detail::OffsetOf(m), &fields_detail::Read<M>,
                 &fields_detail::Write<M>, fields_detail::ElementKind<M>(), fields_detail::NestedFields<M>());
        return *this;
    }

    /// An enum field, authored as its name or its number (one of the listed values).
    template <class E, class Base>
    requires std::is_enum_v<E> && std::is_base_of_v<Base, T> Fields& Enum(
        std::string_view name, E Base::*member, std::vector<std::pair<std::string, E>> names) {
        E T::*m = member;
        std::vector<std::pair<std::string, int64_t>> values;
        values.reserve(names.size());
        for (auto& [n, e] : names)
            values.emplace_back(std::move(n), static_cast<int64_t>(e));
        AddEnum(name, fields_detail::OffsetOf(m), &fields_detail::ReadEnum<E>, &fields_detail::WriteEnum<E>,
                std::move(values));
        return *this;
    }

    template <class Base>
    Fields& Action(std::string_view name, void (Base::*fn)()) {
        return Method(name, ActionArgKind::None, static_cast<void (T::*)()>(fn), &fields_detail::CallNone<T>);
    }
    template <class Base>
    Fields& Action(std::string_view name, void (Base::*fn)(int)) {
        return Method(name, ActionArgKind::Int, static_cast<void (T::*)(int)>(fn),
                      &fields_detail::CallInt<T>);
    }
    template <class Base>
    Fields& Action(std::string_view name, void (Base::*fn)(float)) {
        return Method(name, ActionArgKind::Float, static_cast<void (T::*)(float)>(fn),
                      &fields_detail::CallFloat<T>);
    }
    template <class Base>
    Fields& Action(std::string_view name, void (Base::*fn)(const std::string&)) {
        return Method(name, ActionArgKind::String, static_cast<void (T::*)(const std::string&)>(fn),
                      &fields_detail::CallString<T>);
    }
    /// A bool action takes an int argument: 1 is true, anything else false.
    template <class Base>
    Fields& Action(std::string_view name, void (Base::*fn)(bool)) {
        return Method(name, ActionArgKind::Int, static_cast<void (T::*)(bool)>(fn),
                      &fields_detail::CallBool<T>);
    }

  private:
    template <class M>
    Fields& Method(std::string_view name, ActionArgKind kind, M fn, ActionCaller call) {
        static_assert(sizeof(fn) <= sizeof(ActionInfo::method), "a method pointer fits its row");
        AddAction(name, kind, &fn, sizeof fn, call);
        return *this;
    }
};

/// Reads every field named in `v` (an object) into `obj` using `fields`; unknown names are errors.
/// Errors are "jsonPath: message" (codecs may return a bare message, or one that starts with the
/// longer path of a nested field; the caller adds the path to bare ones).
std::string ReadFields(const std::vector<FieldInfo>& fields, void* obj, const json& v, LoadContext& ctx,
                       const std::string& path, const std::string& typeName);

/// Loads the templates and assets that `v` (fields as ReadFields takes them) refers to, through
/// arrays and records, and reads nothing into anything: a template's copies then find what they
/// refer to loaded. What does not load is left to the copy that reads it, which says why.
void PreloadReferences(const std::vector<FieldInfo>& fields, const json& v);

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
std::string DeferObjectRef(const json& v, LoadContext& ctx, const std::string& path, void* out,
                           std::string (*assign)(void* out, Object* o));
std::string ReadTemplateRef(const Template*& out, const json& v, LoadContext& ctx);
std::string ReadAssetRef(Asset*& out, const json& v, LoadContext& ctx, bool (*isT)(const Asset*),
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
        return DeferObjectRef(v, ctx, path, &out, &Assign);
    }
    static std::string Assign(void* field, Object* o) {
        Ref<T>& out = *static_cast<Ref<T>*>(field);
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
        std::string err = ReadAssetRef(a, v, ctx, &IsT, TypeNameOf(typeid(T)));
        out = static_cast<T*>(a);
        return err;
    }
    static bool IsT(const Asset* x) { return dynamic_cast<const T*>(x) != nullptr; }
    static json Write(T* in) { return AssetPathJson(in); }
};

}  // namespace engine
