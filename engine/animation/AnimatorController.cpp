/*
 * Turns a JSON document into an AnimatorController and provides the index lookups that the reading
 * relies on. The reader descends from document to parameters, then layers, and within a layer from
 * states to transitions. That order matters, because names in the JSON are resolved to vector
 * indices as they are met, so a target has to be read before anything that refers to it. A failed
 * check records a message with a slash-separated path to the bad value and returns false up the
 * whole call chain. The caller then gets null instead of a half-filled controller.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ReportOnce.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/LoadContext.h"

namespace engine {

// Also runs for a partly read controller, when FromJson drops it after an error.
AnimatorController::~AnimatorController() {
    ForgetReports(this);
}

// A state without a clip counts as one second long, so its time still has a length to be measured
// against. A clip's own length is passed on as it is.
float AnimatorState::length() const {
    return clip ? clip->length : 1.0f;
}

// Exact, case-sensitive match; -1 when there is none. Transitions and defaultState store the
// returned index, so reordering or erasing states after loading would point them at the wrong
// state.
int AnimatorLayer::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Compares ids only, so two names that hash to the same id count as one parameter. Conditions and
// speedParameter store the returned index, so the order of parameters must stay fixed once layers
// have been read.
int AnimatorController::FindParameter(int id) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].id == id) return static_cast<int>(i);
    return -1;
}

// Layer names are not checked for duplicates while reading; when two layers share a name, the
// lower index is returned.
int AnimatorController::FindLayer(std::string_view n) const {
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// State of a single read. It holds references to the file name and the controller, so both must
// outlive it. Its readers return false once an error is recorded, and callers must pass that on at
// once. Parameters, states, transitions and layers are built as locals and appended only after
// their own checks pass.
struct ControllerReader {
    const std::string& file;
    AnimatorController& ctl;
    std::string error;

    // Keeps the first message, which is the closest to the cause, and ignores later ones. The
    // result is always false so that a caller can report and leave in one return statement.
    bool Fail(const std::string& path, const std::string& message) {
        if (error.empty()) error = ContentError{file, path, message}.ToString();
        return false;
    }

    // Rejects keys outside the list, so a misspelt optional key is an error and not a silently
    // used default: "sped" in the second state of the first layer reports /layers/0/states/1/sped
    // with the allowed keys. It also establishes that v is an object, which the field readers
    // below take for granted.
    bool Keys(const json& v, const std::string& path, std::initializer_list<const char*> allowed) {
        if (!v.is_object()) return Fail(path, "expected an object");
        for (auto& [key, val] : v.items()) {
            bool ok = false;
            for (const char* a : allowed)
                ok = ok || key == a;
            if (ok) continue;
            std::string list;
            for (const char* a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            return Fail(path + "/" + key, "unknown key (" + list + ")");
        }
        return true;
    }

    // An absent key succeeds and leaves out untouched, so whatever the caller put there beforehand
    // is the default. A key that is present with null is not absent and fails the type check.
    // Testing contains first is required, as indexing a const json with a missing key is not
    // allowed.
    bool Number(const json& v, const char* key, float& out, const std::string& path) {
        if (!v.contains(key)) return true;
        if (!v[key].is_number()) return Fail(path + "/" + key, "expected a number");
        out = v[key].get<float>();
        return true;
    }
    bool Bool(const json& v, const char* key, bool& out, const std::string& path) {
        if (!v.contains(key)) return true;
        if (!v[key].is_boolean()) return Fail(path + "/" + key, "expected true or false");
        out = v[key].get<bool>();
        return true;
    }
    // "required" demands only that the key exists. An empty string still passes, so callers that
    // need a real name test for that themselves.
    bool String(const json& v, const char* key, std::string& out, const std::string& path, bool required) {
        if (!v.contains(key)) return required ? Fail(path + "/" + key, "missing") : true;
        if (!v[key].is_string()) return Fail(path + "/" + key, "expected a string");
        out = v[key].get<std::string>();
        return true;
    }

    bool ReadParameter(const json& v, const std::string& path) {
        if (!Keys(v, path, {"name", "type", "default"})) return false;
        AnimatorParameter p;
        std::string type;
        if (!String(v, "name", p.name, path, true) || !String(v, "type", type, path, true)) return false;
        if (p.name.empty()) return Fail(path + "/name", "empty name");
        p.id = Animator::StringToHash(p.name);
        // The test is by id, because lookups at run time go by id too. A different name with the
        // same hash is therefore refused here as well.
        if (ctl.FindParameter(p.id) >= 0)
            return Fail(path + "/name", "parameter '" + p.name + "' listed twice");
        // Null when no default is given, in which case the parameter keeps the initial value of
        // its struct.
        const json* def = v.contains("default") ? &v["default"] : nullptr;
        std::string dpath = path + "/default";
        if (type == "float") {
            p.type = AnimatorParameterType::Float;
            if (def && !def->is_number()) return Fail(dpath, "expected a number");
            if (def) p.defaultFloat = def->get<float>();
        } else if (type == "int") {
            p.type = AnimatorParameterType::Int;
            // Stricter than the float case: 2 is accepted, while 2.0 is stored by the JSON library
            // as a floating-point number and refused.
            if (def && !def->is_number_integer()) return Fail(dpath, "expected an integer");
            if (def) p.defaultInt = def->get<int>();
        } else if (type == "bool" || type == "trigger") {
            // Triggers share the bool default, so a trigger may be given a default of true.
            p.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
            if (def && !def->is_boolean()) return Fail(dpath, "expected true or false");
            if (def) p.defaultBool = def->get<bool>();
        } else {
            return Fail(path + "/type", "expected float, int, bool or trigger");
        }
        ctl.parameters.push_back(std::move(p));
        return true;
    }

    // Creates the behaviour through its registered type and lets the field table fill it in. Keys
    // is not used here because the permitted keys depend on that type.
    bool ReadBehaviour(AnimatorState& s, const json& v, const std::string& path) {
        if (!v.is_object()) return Fail(path, "expected an object");
        std::string type;
        if (!String(v, "type", type, path, true)) return false;
        const StateBehaviourType* bt = StateBehaviours::Find(type);
        if (!bt) return Fail(path + "/type", "unknown state behaviour '" + type + "'");
        std::unique_ptr<StateMachineBehaviour> b = bt->create();
        // Works on a copy because the document is const. "type" has served to pick the class and
        // is removed, leaving only the behaviour's own settings for ReadFields.
        json fields = v;
        fields.erase("type");
        LoadContext ctx;
        ctx.file = file;
        std::string err = ReadFields(bt->fields, b.get(), fields, ctx, path, type);
        if (!err.empty()) {
            // rfind with position 0 is a starts-with test. A message that already begins with the
            // file name is kept as it is; otherwise the file is put in front, so it is not named
            // twice.
            if (error.empty()) error = err.rfind(file, 0) == 0 ? err : ContentError{file, "", err}.ToString();
            return false;
        }
        s.behaviours.push_back(std::move(b));
        return true;
    }

    // Needs the parameters to be in the controller already, for speedParameter. The state joins
    // the layer last, so the duplicate check sees only the states listed before it.
    bool ReadState(AnimatorLayer& layer, const json& v, const std::string& path) {
        if (!Keys(v, path, {"name", "clip", "speed", "speedParameter", "loop", "behaviours"})) return false;
        AnimatorState s;
        if (!String(v, "name", s.name, path, true)) return false;
        if (s.name.empty()) return Fail(path + "/name", "empty name");
        if (layer.FindState(s.name) >= 0) return Fail(path + "/name", "state '" + s.name + "' listed twice");
        s.nameHash = Animator::StringToHash(s.name);
        std::string clipPath;
        if (!String(v, "clip", clipPath, path, false)) return false;
        if (!clipPath.empty()) {
            std::string err;
            s.clip = Assets::Load<AnimationClip>(clipPath, &err);
            if (!s.clip) return Fail(path + "/clip", "cannot load clip '" + clipPath + "': " + err);
            // The clip's setting becomes the default, so this has to come before "loop" is read
            // below. With a looping clip, leaving the key out gives true and "loop": false
            // overrides it.
            s.loop = s.clip->loop;
        }
        // No range check on speed: zero and negative numbers are accepted.
        if (!Number(v, "speed", s.speed, path) || !Bool(v, "loop", s.loop, path)) return false;
        std::string speedParam;
        if (!String(v, "speedParameter", speedParam, path, false)) return false;
        if (!speedParam.empty()) {
            s.speedParameter = ctl.FindParameter(Animator::StringToHash(speedParam));
            // The sign test must come first, since -1 cast to size_t would index far outside the
            // vector.
            if (s.speedParameter < 0 ||
                ctl.parameters[static_cast<size_t>(s.speedParameter)].type != AnimatorParameterType::Float)
                return Fail(path + "/speedParameter", "no float parameter '" + speedParam + "'");
        }
        if (v.contains("behaviours")) {
            const json& bs = v["behaviours"];
            if (!bs.is_array()) return Fail(path + "/behaviours", "expected an array");
            for (size_t i = 0; i < bs.size(); ++i)
                if (!ReadBehaviour(s, bs[i], path + "/behaviours/" + std::to_string(i))) return false;
        }
        layer.states.push_back(std::move(s));
        return true;
    }

    // The parameter's type decides which modes are legal and whether a value is needed, so the
    // parameter is resolved before the mode is looked at.
    bool ReadCondition(AnimatorTransition& t, const json& v, const std::string& path) {
        if (!Keys(v, path, {"parameter", "mode", "value"})) return false;
        std::string name, mode;
        if (!String(v, "parameter", name, path, true) || !String(v, "mode", mode, path, false)) return false;
        AnimatorCondition c;
        c.parameter = ctl.FindParameter(Animator::StringToHash(name));
        if (c.parameter < 0) return Fail(path + "/parameter", "unknown parameter '" + name + "'");
        AnimatorParameterType type = ctl.parameters[static_cast<size_t>(c.parameter)].type;
        std::string mpath = path + "/mode";
        bool needsValue = false;
        switch (type) {
            case AnimatorParameterType::Trigger:
                if (!mode.empty() && mode != "trigger")
                    return Fail(mpath, "'" + name + "' is a trigger: leave out the mode");
                c.mode = ConditionMode::Trigger;
                break;
            case AnimatorParameterType::Bool:
                // A bool condition without a mode means "is true".
                if (mode.empty() || mode == "true")
                    c.mode = ConditionMode::True;
                else if (mode == "false")
                    c.mode = ConditionMode::False;
                else
                    return Fail(mpath, "'" + name + "' is a bool: expected \"true\" or \"false\"");
                break;
            case AnimatorParameterType::Int:
                needsValue = true;
                if (mode == "equals")
                    c.mode = ConditionMode::Equals;
                else if (mode == "notEqual")
                    c.mode = ConditionMode::NotEqual;
                else if (mode == "greater")
                    c.mode = ConditionMode::Greater;
                else if (mode == "less")
                    c.mode = ConditionMode::Less;
                else
                    return Fail(mpath,
                                "'" + name + "' is an int: expected equals, notEqual, greater or less");
                break;
            case AnimatorParameterType::Float:
                needsValue = true;
                // Floats have no equals or notEqual; those two modes are accepted for ints only.
                if (mode == "greater")
                    c.mode = ConditionMode::Greater;
                else if (mode == "less")
                    c.mode = ConditionMode::Less;
                else
                    return Fail(mpath, "'" + name + "' is a float: expected greater or less");
                break;
        }
        if (needsValue) {
            if (!v.contains("value")) return Fail(path + "/value", "missing");
            if (type == AnimatorParameterType::Int ? !v["value"].is_number_integer()
                                                   : !v["value"].is_number())
                return Fail(path + "/value",
                            type == AnimatorParameterType::Int ? "expected an integer" : "expected a number");
            // Int thresholds are stored as float too, which is exact up to 16777216; 16777217
            // would be rounded to 16777216.
            c.threshold = v["value"].get<float>();
        } else if (v.contains("value")) {
            return Fail(path + "/value", "'" + name + "' takes no value");
        }
        t.conditions.push_back(c);
        return true;
    }

    // Resolves both ends by name, so the layer's states must be complete before the first
    // transition is read.
    bool ReadTransition(AnimatorLayer& layer, const json& v, const std::string& path) {
        if (!Keys(v, path,
                  {"from", "to", "conditions", "hasExitTime", "exitTime", "duration", "offset",
                   "canTransitionToSelf"}))
            return false;
        AnimatorTransition t;
        std::string from, to;
        if (!String(v, "from", from, path, true) || !String(v, "to", to, path, true)) return false;
        // "any" is a reserved word here: from keeps its initial value, and a negative one files
        // the transition under anyState below. A state that is itself named "any" can be a target
        // but not a source.
        if (from != "any") {
            t.from = layer.FindState(from);
            if (t.from < 0)
                return Fail(path + "/from", "no state '" + from + "' in layer '" + layer.name + "'");
        }
        t.to = layer.FindState(to);
        if (t.to < 0) return Fail(path + "/to", "no state '" + to + "' in layer '" + layer.name + "'");
        if (!Bool(v, "hasExitTime", t.hasExitTime, path) || !Number(v, "exitTime", t.exitTime, path) ||
            !Number(v, "duration", t.duration, path) || !Number(v, "offset", t.offset, path) ||
            !Bool(v, "canTransitionToSelf", t.canTransitionToSelf, path))
            return false;
        // Only duration and exitTime are checked against negative numbers; an exitTime above 1 is
        // allowed, and offset is taken as given.
        if (t.duration < 0) return Fail(path + "/duration", "expected seconds, 0 or more");
        if (t.exitTime < 0) return Fail(path + "/exitTime", "expected a normalised time, 0 or more");
        if (v.contains("conditions")) {
            const json& cs = v["conditions"];
            if (!cs.is_array()) return Fail(path + "/conditions", "expected an array");
            for (size_t i = 0; i < cs.size(); ++i)
                if (!ReadCondition(t, cs[i], path + "/conditions/" + std::to_string(i))) return false;
        }
        // Conditions, an exit time or both are fine. With neither, nothing would ever hold the
        // transition back.
        if (t.conditions.empty() && !t.hasExitTime)
            return Fail(path, "a transition needs conditions or an exit time (it would fire every frame)");
        // Stored with its source state, or in the layer's shared list when it has none. Reading
        // t.from next to std::move(t) is fine, because the index is evaluated before push_back
        // moves the contents out.
        if (t.from < 0)
            layer.anyState.push_back(std::move(t));
        else
            layer.states[static_cast<size_t>(t.from)].transitions.push_back(std::move(t));
        return true;
    }

    bool ReadLayer(const json& v, const std::string& path) {
        if (!Keys(v, path, {"name", "weight", "ik", "lookAtBone", "defaultState", "states", "transitions"}))
            return false;
        AnimatorLayer layer;
        // The layer is not in the vector yet, so size() is its own index: the first unnamed layer
        // becomes "Layer 0".
        layer.name = "Layer " + std::to_string(ctl.layers.size());
        if (!String(v, "name", layer.name, path, false) || !Number(v, "weight", layer.weight, path) ||
            !Bool(v, "ik", layer.ik, path) || !String(v, "lookAtBone", layer.lookAtBone, path, false))
            return false;
        // Naming a bone turns the pass on, even when the JSON says "ik": false, because this runs
        // after that key is read.
        if (!layer.lookAtBone.empty()) layer.ik = true;
        if (!v.contains("states") || !v["states"].is_array() || v["states"].empty())
            return Fail(path + "/states", "expected a non-empty array of states");
        const json& ss = v["states"];
        for (size_t i = 0; i < ss.size(); ++i)
            if (!ReadState(layer, ss[i], path + "/states/" + std::to_string(i))) return false;
        std::string def;
        if (!String(v, "defaultState", def, path, false)) return false;
        // Can only be resolved once the states are in. When the key is absent, defaultState keeps
        // its initial value.
        if (!def.empty()) {
            layer.defaultState = layer.FindState(def);
            if (layer.defaultState < 0)
                return Fail(path + "/defaultState", "no state '" + def + "' in this layer");
        }
        if (v.contains("transitions")) {
            const json& ts = v["transitions"];
            if (!ts.is_array()) return Fail(path + "/transitions", "expected an array");
            for (size_t i = 0; i < ts.size(); ++i)
                if (!ReadTransition(layer, ts[i], path + "/transitions/" + std::to_string(i))) return false;
        }
        ctl.layers.push_back(std::move(layer));
        return true;
    }

    // Reads parameters ahead of layers whatever their order in the JSON, since states and
    // conditions look parameters up. "type" is permitted at the top level but its value is not
    // examined here. Parameters may be left out; at least one layer is required.
    bool Read(const json& doc) {
        if (!Keys(doc, "", {"type", "parameters", "layers"})) return false;
        if (doc.contains("parameters")) {
            const json& ps = doc["parameters"];
            if (!ps.is_array()) return Fail("/parameters", "expected an array");
            for (size_t i = 0; i < ps.size(); ++i)
                if (!ReadParameter(ps[i], "/parameters/" + std::to_string(i))) return false;
        }
        if (!doc.contains("layers") || !doc["layers"].is_array() || doc["layers"].empty())
            return Fail("/layers", "expected a non-empty array of layers");
        const json& ls = doc["layers"];
        for (size_t i = 0; i < ls.size(); ++i)
            if (!ReadLayer(ls[i], "/layers/" + std::to_string(i))) return false;
        return true;
    }
};

}  // namespace

// Returns null and sets error on failure; on success error is left as the caller had it.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const json& doc, const std::string& file,
                                                                 std::string& error) {
    auto ctl = std::make_unique<AnimatorController>();
    ControllerReader r{file, *ctl, {}};
    if (!r.Read(doc)) {
        error = r.error;
        return nullptr;
    }
    return ctl;
}

}  // namespace engine
