/*
 * Turns parsed JSON into typed members and back, with tables of rows that hold a member's offset
 * and codec. ReadFields matches a JSON object's keys to rows and calls their readers; a record
 * codec calls it again for its own table, so errors carry the path down to the nested value.
 * Template and asset references load at once through Assets, while references to objects are
 * queued in the LoadContext, and must be run after the file's objects exist. An empty string means
 * success throughout.
 */
#include "engine/content/Fields.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/content/Assets.h"
#include "engine/content/LoadContext.h"
#include "engine/content/Types.h"

namespace engine {
namespace {

// A double past the float range would become infinity, and then null when written back.
bool FitsFloat(const json& v) {
    // Integers pass unchecked: the largest 64-bit one, about 1.8e19, is far below FLT_MAX, about
    // 3.4e38.
    if (!v.is_number_float()) return true;
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= double(FLT_MAX);
}

// Fills out from an array of minN to n numbers; a negative minN means exactly n. A shorter array
// leaves the rest of out untouched, so the caller sets the defaults first. On a bad element the
// ones before it are already written.
std::string ReadFloats(float* out, int n, const json& v, int minN = -1) {
    if (minN < 0) minN = n;
    if (!v.is_array() || static_cast<int>(v.size()) < minN || static_cast<int>(v.size()) > n)
        return "expected an array of " + std::to_string(n) + " numbers";
    for (size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number() || !FitsFloat(v[i]))
            return "expected an array of " + std::to_string(n) + " numbers within the range of a float";
        out[i] = v[i].get<float>();
    }
    return {};
}

// Value of one hex digit in either case, 'c' and 'C' both giving 12, or -1 for any other
// character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FieldCodec<bool>::Read(bool& out, const json& v, LoadContext&, const std::string&) {
    if (!v.is_boolean()) return "expected true or false";
    out = v.get<bool>();
    return {};
}
json FieldCodec<bool>::Write(const bool& in) {
    return in;
}

std::string FieldCodec<int>::Read(int& out, const json& v, LoadContext&, const std::string&) {
    // A number written with a fraction or exponent, such as 2.0, is held as floating point and
    // refused here.
    if (!v.is_number_integer()) return "expected a whole number";
    // get<int> would wrap a number out of range without a word.
    const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                                             : v.get<int64_t>() >= INT_MIN && v.get<int64_t>() <= INT_MAX;
    // Each signedness is compared in its own 64-bit type: 18446744073709551615 read as int64_t
    // would become -1 and seem to fit.
    if (!fits)
        return "expected a whole number from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX);
    out = v.get<int>();
    return {};
}
json FieldCodec<int>::Write(const int& in) {
    return in;
}

std::string FieldCodec<float>::Read(float& out, const json& v, LoadContext&, const std::string&) {
    if (!v.is_number()) return "expected a number";
    if (!FitsFloat(v)) return "expected a number within the range of a float";
    out = v.get<float>();
    return {};
}
json FieldCodec<float>::Write(const float& in) {
    return in;
}

std::string FieldCodec<std::string>::Read(std::string& out, const json& v, LoadContext&, const std::string&) {
    if (!v.is_string()) return "expected a string";
    out = v.get<std::string>();
    return {};
}
json FieldCodec<std::string>::Write(const std::string& in) {
    return in;
}

// The vector codecs write through the address of x, so the components must lie next to each other
// in x, y, z, w order.
std::string FieldCodec<vec2>::Read(vec2& out, const json& v, LoadContext&, const std::string&) {
    return ReadFloats(&out.x, 2, v);
}
json FieldCodec<vec2>::Write(const vec2& in) {
    return json::array({in.x, in.y});
}

std::string FieldCodec<vec3>::Read(vec3& out, const json& v, LoadContext&, const std::string&) {
    return ReadFloats(&out.x, 3, v);
}
json FieldCodec<vec3>::Write(const vec3& in) {
    return json::array({in.x, in.y, in.z});
}

std::string FieldCodec<vec4>::Read(vec4& out, const json& v, LoadContext&, const std::string&) {
    return ReadFloats(&out.x, 4, v);
}
json FieldCodec<vec4>::Write(const vec4& in) {
    return json::array({in.x, in.y, in.z, in.w});
}

// Reads into a local vector first, so a failed read leaves out as it was.
std::string FieldCodec<quat>::Read(quat& out, const json& v, LoadContext&, const std::string&) {
    vec3 e{0};
    std::string err = ReadFloats(&e.x, 3, v);
    if (!err.empty()) return "expected Euler angles in degrees [x, y, z]";
    out = EulerDegrees(e);
    return {};
}
// Several Euler triples can name one rotation, so the angles written may differ from those
// authored.
json FieldCodec<quat>::Write(const quat& in) {
    vec3 e = ToEulerDegrees(in);
    return json::array({e.x, e.y, e.z});
}

std::string FieldCodec<Color>::Read(Color& out, const json& v, LoadContext&, const std::string&) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Alpha starts at 1, so the seven-character form and the three-number array give an
            // opaque colour.
            float c[4] = {1, 1, 1, 1};
            // Takes two digits per channel, stepping past the '#'. For "#ff8800", i = 0 reads "ff"
            // as 255, giving 1.0; i = 2 reads "88" as 8 * 16 + 8 = 136, giving about 0.533; i = 4
            // reads "00".
            for (size_t i = 0; i + 1 < s.size(); i += 2) {
                int hi = HexDigit(s[i + 1]), lo = i + 2 < s.size() ? HexDigit(s[i + 2]) : -1;
                if (hi < 0 || lo < 0) return "expected a colour like \"#ff8800\" or [r, g, b, a]";
                c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            out = {c[0], c[1], c[2], c[3]};
            return {};
        }
        return "expected a colour like \"#ff8800\" or [r, g, b, a]";
    }
    float c[4] = {1, 1, 1, 1};
    if (!ReadFloats(c, 4, v, 3).empty()) return "expected a colour like \"#ff8800\" or [r, g, b, a]";
    out = {c[0], c[1], c[2], c[3]};
    return {};
}
json FieldCodec<Color>::Write(const Color& in) {
    return json::array({in.r, in.g, in.b, in.a});
}

json FieldCodec<const Template*>::Write(const Template* in) {
    return AssetPathJson(in);
}

// A null reference becomes JSON null, which ReadTemplateRef and ReadAssetRef accept back as null.
json AssetPathJson(const Asset* a) {
    return a ? json(a->path()) : json(nullptr);
}

void FieldTable::AddField(std::string_view name, FieldKind kind, std::ptrdiff_t offset, FieldReader reader,
                          FieldWriter writer, FieldKind element, const std::vector<FieldInfo>& (*nested)()) {
    fields.push_back(FieldInfo{std::string(name), kind, offset, reader, writer, {}, element, nested});
}

// The row keeps the default element and nested values, which hold no reference for
// PreloadReferences to follow.
void FieldTable::AddEnum(std::string_view name, std::ptrdiff_t offset, FieldReader reader, FieldWriter writer,
                         std::vector<std::pair<std::string, int64_t>> names) {
    fields.push_back(FieldInfo{std::string(name), FieldKind::Enum, offset, reader, writer, std::move(names)});
}

// Copies size bytes of a member function pointer into the row. The template that calls this checks
// that they fit, and call must be the caller for that exact signature, because it copies the bytes
// back into a pointer of that type.
void FieldTable::AddAction(std::string_view name, ActionArgKind kind, const void* method, size_t size,
                           ActionCaller call) {
    ActionInfo a{std::string(name), kind, call};
    std::memcpy(a.method, method, size);
    actions.push_back(std::move(a));
}

namespace fields_detail {

// Matches a whole number by value or a string by exact name, the first match winning. Otherwise
// out stays unchanged and the error lists the names in the order described.
std::string ReadEnumValue(int64_t& out, const json& v, const FieldInfo& info) {
    // A number must be one of the listed values, so the enum never holds a stray one.
    if (v.is_number_integer())
        for (auto& [n, e] : info.enumValues)
            if (v.get<int64_t>() == e) {
                out = e;
                return {};
            }
    if (v.is_string())
        for (auto& [n, e] : info.enumValues)
            if (n == v.get_ref<const std::string&>()) {
                out = e;
                return {};
            }
    std::string known;
    for (auto& [n, e] : info.enumValues)
        known += (known.empty() ? "" : ", ") + n;
    return "expected one of " + known;
}

}  // namespace fields_detail

// A component is written as the object that holds it; reading finds the component again by the
// field's type.
json ObjectRefJson(const Entity* target) {
    const Object* o = dynamic_cast<const Object*>(target);
    if (!o)
        if (const auto* c = dynamic_cast<const Component*>(target)) o = &c->object();
    if (!o) return nullptr;
    return o->contentId().empty() ? o->name() : o->contentId();
}

// Stops at the first error, with the fields read before it already changed. A field that v does
// not name keeps its value, so defaults set in the object survive.
std::string ReadFields(const std::vector<FieldInfo>& fields, void* obj, const json& v, LoadContext& ctx,
                       const std::string& path, const std::string& typeName) {
    if (!v.is_object()) return path + ": expected an object of fields";
    for (auto it = v.begin(); it != v.end(); ++it) {
        const std::string p = path + "/" + it.key();
        const FieldInfo* f = nullptr;
        for (auto& fi : fields)
            if (fi.name == it.key()) {
                f = &fi;
                break;
            }
        if (!f) return p + ": unknown field '" + it.key() + "' of " + typeName;
        // With p = "/size", a bare "expected a number" becomes "/size: expected a number", while
        // "/size/x: expected a number" is kept.
        std::string err = f->read(obj, it.value(), ctx, p);
        // Nested fields report their own, longer path; anything else gets this field's.
        if (!err.empty()) return err.rfind(p, 0) == 0 ? err : p + ": " + err;
    }
    return {};
}

namespace {

// Handles one value or array element. Records recurse into PreloadReferences, each step going one
// level deeper into v, so a record type that contains itself still ends with the data.
void PreloadValue(FieldKind kind, const std::vector<FieldInfo>& (*nested)(), const json& v) {
    if (kind == FieldKind::Template || kind == FieldKind::Asset) {
        std::string ignored;
        if (v.is_string()) Assets::Load(v.get_ref<const std::string&>(), &ignored);
    } else if (kind == FieldKind::Record && nested && v.is_object()) {
        PreloadReferences(nested(), v);
    }
}

}  // namespace

// Keys without a matching field are skipped, since ReadFields is what reports them.
void PreloadReferences(const std::vector<FieldInfo>& fields, const json& v) {
    if (!v.is_object()) return;
    for (auto it = v.begin(); it != v.end(); ++it)
        for (const FieldInfo& f : fields) {
            if (f.name != it.key()) continue;
            // An array's nested table describes its elements, so it is passed on with the element
            // kind.
            if (f.kind == FieldKind::Array && it.value().is_array())
                for (const json& e : it.value())
                    PreloadValue(f.element, f.nested, e);
            else
                PreloadValue(f.kind, f.nested, it.value());
            break;
        }
}

// Checks v now but looks up the id later, so an object may refer to one that comes after it in the
// file. Success here means that the reference is queued, not yet set; a null is assigned at once.
std::string DeferObjectRef(const json& v, LoadContext& ctx, const std::string& path, void* out,
                           std::string (*assign)(void* out, Object* o)) {
    if (v.is_null()) return assign(out, nullptr);
    if (!v.is_string()) return "expected the id of an object in this file (a string) or null";
    if (!ctx.ids || !ctx.deferred) return "references to objects are not allowed here";
    const std::string id = v.get<std::string>();
    auto* ids = ctx.ids;
    const std::string where = ctx.file + ": " + path + ": ";
    // The closure holds raw pointers to the id map and the field: both must stay alive and in
    // place until it runs. The vector codec keeps to this by resizing before it reads elements.
    // The file and path are copied as text for the later error.
    ctx.deferred->push_back([ids, id, where, out, assign]() -> std::string {
        auto it = ids->find(id);
        if (it == ids->end()) return where + "no object with id '" + id + "' in this file";
        std::string err = assign(out, it->second);
        return err.empty() ? err : where + err;
    });
    return {};
}

// Clears out first, so a failed load leaves null and not the previous template.
std::string ReadTemplateRef(const Template*& out, const json& v, LoadContext&) {
    out = nullptr;
    if (v.is_null()) return {};
    if (!v.is_string()) return "expected the path of a template file or null";
    std::string err;
    out = Assets::LoadTemplate(v.get<std::string>(), &err);
    return out ? std::string() : err;
}

std::string ReadAssetRef(Asset*& out, const json& v, LoadContext&, bool (*isT)(const Asset*),
                         const std::string& typeName) {
    out = nullptr;
    if (v.is_null()) return {};
    if (!v.is_string()) return "expected the path of a " + typeName + " asset or null";
    std::string err;
    Asset* a = Assets::Load(v.get<std::string>(), &err);
    if (!a) return err;
    // The caller casts the result with static_cast, so isT must confirm the type before out is
    // set.
    if (!isT(a)) return std::string("'").append(v.get<std::string>()).append("' is not a ").append(typeName);
    out = a;
    return {};
}

}  // namespace engine
