/*
 * Turns a clip's JSON document into an AnimationClip and evaluates single curves of it at a given
 * time. FromJson creates the clip and hands it to a ClipReader, which walks the length and loop
 * flag, then the curves, then the events, checking each entry as it goes. The first bad entry
 * stops the walk, and its message, with the JSON path, becomes the error. The reader leaves keys
 * and events sorted by time, and Evaluate depends on that order for its binary search.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/ReportOnce.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"

namespace engine {

AnimationClip::~AnimationClip() {
    ForgetReports(this);
}

// Finds the two keys around t by binary search and mixes them linearly. With keys [0, 0] and [0.5,
// 30], t = 0.25 gives u = 0.5 and the value 15. A curve without keys gives 0.
float ClipCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    // Written so that a NaN time takes the first key instead of reading before the array.
    if (!(t > keys.front().time)) return keys.front().value;
    // Together with the test above, this leaves only times strictly inside the key range, so
    // upper_bound below can return neither the first key nor the end, and it - 1 is valid.
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. Where two keys share a time, the one before it is the last
    // of the pair, which makes a jump in the curve.
    auto it =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; });
    const ClipKey& b = *it;
    const ClipKey& a = *(it - 1);
    // A constant curve holds the earlier key until the next one is reached; the time test keeps
    // the division below from dividing by zero.
    if (constant || b.time <= a.time) return a.value;
    float u = (t - a.time) / (b.time - a.time);
    return a.value + (b.value - a.value) * u;
}

namespace {

// Carries the file name and the first error through the nested Read methods. Each returns false
// once something failed, and its caller passes that on at once.
struct ClipReader {
    const std::string& file;
    std::string error;

    // Keeps only the first message and returns false in each case, so a caller can report and
    // leave with one return statement.
    bool Fail(const std::string& path, const std::string& message) {
        if (error.empty()) error = ContentError{file, path, message}.ToString();
        return false;
    }

    // Gives the position of a one-letter suffix in names, so "y" in "xyz" is 1. An empty, longer
    // or unknown suffix gives -1, which callers turn into an error.
    static int Channel(std::string_view suffix, std::string_view names) {
        if (suffix.size() != 1) return -1;
        size_t i = names.find(suffix[0]);
        return i == std::string_view::npos ? -1 : static_cast<int>(i);
    }

    // Handles curves without a "component". The name is split at the first dot: "localPosition.y"
    // becomes the base localPosition and channel 1. localRotation and localEulerAngles are two
    // spellings of the same target.
    bool ReadTransformProperty(ClipCurve& c, const std::string& prop, const std::string& path) {
        static const std::pair<const char*, ClipTarget> kProps[] = {
            {"localPosition", ClipTarget::LocalPosition},
            {"localRotation", ClipTarget::LocalRotation},
            {"localEulerAngles", ClipTarget::LocalRotation},
            {"localScale", ClipTarget::LocalScale}};
        size_t dot = prop.find('.');
        std::string base = prop.substr(0, dot);
        for (auto& [name, target] : kProps) {
            if (base != name) continue;
            c.target = target;
            c.channel =
                dot == std::string::npos ? -1 : Channel(std::string_view(prop).substr(dot + 1), "xyz");
            if (c.channel < 0) return Fail(path, "'" + prop + "' needs a channel: " + base + ".x, .y or .z");
            return true;
        }
        // The whole name is compared, so "active" takes no channel suffix. Its steps are constant
        // because a flag has no values in between.
        if (prop == "active") {
            c.target = ClipTarget::Active;
            c.constant = true;
            return true;
        }
        return Fail(path,
                    "unknown property '" + prop +
                        "' (localPosition.x, localRotation.y, localScale.z, active, or a component's field "
                        "with \"component\")");
    }

    // Handles curves with a "component". The type must be registered and able to create a
    // component, and the field must exist on it, so a wrong name fails at load time and not during
    // playback.
    bool ReadFieldProperty(ClipCurve& c, const std::string& prop, const std::string& path) {
        const TypeInfo* type = Types::Find(c.componentType);
        // The error belongs to the neighbouring "component" entry, so the last part of the path is
        // swapped: /curves/2/property becomes /curves/2/component.
        if (!type || !type->createComponent)
            return Fail(path.substr(0, path.rfind('/')) + "/component",
                        "unknown component type '" + c.componentType + "'");
        // Tested before the field lookup, so "enabled" means the component's flag even if the type
        // has a field of that name.
        if (prop == "enabled") {
            c.target = ClipTarget::Enabled;
            c.constant = true;
            return true;
        }
        size_t dot = prop.find('.');
        c.target = ClipTarget::Field;
        c.field = prop.substr(0, dot);
        const FieldInfo* f = type->FindField(c.field);
        if (!f) return Fail(path, c.componentType + " has no field '" + c.field + "'");
        std::string_view suffix =
            dot == std::string::npos ? std::string_view() : std::string_view(prop).substr(dot + 1);
        // The field's kind decides which suffix is allowed: none for numbers and bools, one of
        // rgba for colours, and one of as many letters as a vector has parts.
        switch (f->kind) {
            case FieldKind::Bool:
                // A bool steps from key to key; apart from that it follows the rules for numbers.
                c.constant = true;
                [[fallthrough]];
            case FieldKind::Int:
            case FieldKind::Float:
                if (!suffix.empty()) return Fail(path, "'" + c.field + "' is a number; it takes no channel");
                c.channel = 0;
                return true;
            case FieldKind::Color:
                c.channel = Channel(suffix, "rgba");
                if (c.channel < 0)
                    return Fail(path, "'" + c.field + "' is a colour: name a channel, " + c.field + ".a");
                return true;
            case FieldKind::Vec2:
            case FieldKind::Vec3:
            case FieldKind::Vec4: {
                int n = f->kind == FieldKind::Vec2 ? 2 : f->kind == FieldKind::Vec3 ? 3 : 4;
                // The letters are cut to the vector's size, so ".z" on a Vec2 gives -1 and is
                // refused.
                c.channel = Channel(suffix, std::string_view("xyzw").substr(0, static_cast<size_t>(n)));
                if (c.channel < 0)
                    return Fail(path, "'" + c.field + "' is a vector: name a channel, " + c.field + ".x");
                return true;
            }
            default:
                return Fail(path, "field '" + c.field +
                                      "' cannot be animated (only numbers, bools, colours and vectors)");
        }
    }

    // Requires at least one key and times that do not go backwards, the order Evaluate searches
    // in. Equal times are accepted and make a jump.
    bool ReadKeys(ClipCurve& c, const json& keys, const std::string& path) {
        if (!keys.is_array() || keys.empty())
            return Fail(path, "expected a non-empty array of [time, value] keys");
        for (size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys[i];
            std::string p = path + "/" + std::to_string(i);
            if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number())
                return Fail(p, "expected [time, value]");
            ClipKey key{k[0].get<float>(), k[1].get<float>()};
            if (!c.keys.empty() && key.time < c.keys.back().time)
                return Fail(p, "key times must not decrease");
            c.keys.push_back(key);
        }
        return true;
    }

    bool ReadCurve(ClipCurve& c, const json& v, const std::string& path) {
        if (!v.is_object()) return Fail(path, "expected an object");
        // Unknown keys are errors, so a misspelt optional key such as "interpolation" is reported
        // and not silently ignored.
        for (auto& [key, val] : v.items())
            if (key != "path" && key != "property" && key != "component" && key != "interpolation" &&
                key != "keys")
                return Fail(path + "/" + key, "unknown key (path, component, property, interpolation, keys)");
        if (v.contains("path")) {
            if (!v["path"].is_string()) return Fail(path + "/path", "expected a string");
            c.path = v["path"].get<std::string>();
        }
        if (!v.contains("property") || !v["property"].is_string())
            return Fail(path + "/property", "expected a string");
        std::string prop = v["property"].get<std::string>();
        // The presence of "component" selects the reader: with it the property names a component's
        // field or enabled flag, without it a transform property or "active".
        if (v.contains("component")) {
            if (!v["component"].is_string()) return Fail(path + "/component", "expected a type name");
            c.componentType = v["component"].get<std::string>();
            if (!ReadFieldProperty(c, prop, path + "/property")) return false;
        } else if (!ReadTransformProperty(c, prop, path + "/property")) {
            return false;
        }
        if (v.contains("interpolation")) {
            const json& i = v["interpolation"];
            // "linear" leaves the flag as the property reader set it, so active, enabled and bool
            // curves stay constant even when the file asks for linear.
            if (i == "constant")
                c.constant = true;
            else if (i != "linear")
                return Fail(path + "/interpolation", "expected \"linear\" or \"constant\"");
        }
        if (!v.contains("keys")) return Fail(path + "/keys", "missing");
        return ReadKeys(c, v["keys"], path + "/keys");
    }

    // Needs the clip's final length, because an event's time must lie between 0 and that length,
    // both ends included.
    bool ReadEvent(ClipEvent& e, const json& v, const std::string& path, float length) {
        if (!v.is_object()) return Fail(path, "expected an object");
        // Counts the argument keys, since int, float and string all write the same e.arg and a
        // second one would overwrite the first.
        int args = 0;
        for (auto& [key, val] : v.items()) {
            std::string p = path + "/" + key;
            if (key == "time") {
                if (!val.is_number()) return Fail(p, "expected seconds");
                e.time = val.get<float>();
                if (e.time < 0 || e.time > length) return Fail(p, "outside the clip (0 to its length)");
            } else if (key == "function") {
                if (!val.is_string() || val.get<std::string>().empty())
                    return Fail(p, "expected an action name");
                e.action = val.get<std::string>();
            } else if (key == "int") {
                if (!val.is_number_integer()) return Fail(p, "expected an integer");
                e.arg = val.get<int>();
                ++args;
            } else if (key == "float") {
                if (!val.is_number()) return Fail(p, "expected a number");
                e.arg = val.get<float>();
                ++args;
            } else if (key == "string") {
                if (!val.is_string()) return Fail(p, "expected a string");
                e.arg = val.get<std::string>();
                ++args;
            } else {
                return Fail(p, "unknown key (time, function, int, float, string)");
            }
        }
        if (!v.contains("time")) return Fail(path + "/time", "missing");
        // An empty name was refused in the loop, so an empty action at this point means the key
        // was absent.
        if (e.action.empty()) return Fail(path + "/function", "missing");
        if (args > 1) return Fail(path, "an event takes at most one of int, float and string");
        return true;
    }

    // Reads the simple values first and only then the curves and events, so events are checked
    // against the real length wherever "length" stands in the document.
    bool Read(AnimationClip& clip, const json& doc) {
        if (!doc.is_object()) return Fail("", "expected an object");
        for (auto& [key, val] : doc.items()) {
            if (key == "type") continue;
            if (key == "length") {
                if (!val.is_number() || val.get<float>() <= 0)
                    return Fail("/length", "expected seconds above 0");
                clip.length = val.get<float>();
            } else if (key == "loop") {
                if (!val.is_boolean()) return Fail("/loop", "expected true or false");
                clip.loop = val.get<bool>();
            } else if (key != "curves" && key != "events") {
                return Fail("/" + key, "unknown key (length, loop, curves, events)");
            }
        }
        if (!doc.contains("length")) return Fail("/length", "missing");
        if (doc.contains("curves")) {
            const json& cs = doc["curves"];
            if (!cs.is_array()) return Fail("/curves", "expected an array");
            clip.curves.resize(cs.size());
            for (size_t i = 0; i < cs.size(); ++i)
                if (!ReadCurve(clip.curves[i], cs[i], "/curves/" + std::to_string(i))) return false;
        }
        if (doc.contains("events")) {
            const json& es = doc["events"];
            if (!es.is_array()) return Fail("/events", "expected an array");
            clip.events.resize(es.size());
            for (size_t i = 0; i < es.size(); ++i) {
                // Recorded before the sort below, so messages can still name the event's place in
                // the file.
                clip.events[i].fileIndex = static_cast<int>(i);
                if (!ReadEvent(clip.events[i], es[i], "/events/" + std::to_string(i), clip.length))
                    return false;
            }
            // A stable sort keeps events with equal times in file order, which is the order they
            // have in the list.
            std::stable_sort(clip.events.begin(), clip.events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        return true;
    }
};

}  // namespace

// The clip is handed out only when the whole document was read; on failure the half-filled clip is
// destroyed. The error is written only in that case.
std::unique_ptr<AnimationClip> AnimationClip::FromJson(const json& doc, const std::string& file,
                                                       std::string& error) {
    auto clip = std::make_unique<AnimationClip>();
    ClipReader r{file, {}};
    if (!r.Read(*clip, doc)) {
        error = r.error;
        return nullptr;
    }
    return clip;
}

}  // namespace engine
