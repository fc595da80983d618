/*
 * Fills a table of named numbers from a JSON document and lets code read or change them by name;
 * setting or getting an unknown name returns false and adds nothing.
 */
#include "engine/audio/AudioMixer.h"

namespace engine {

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = parameters.find(name);
    if (it == parameters.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::Get(const std::string& name, float fallback) const {
    float v = fallback;
    // GetFloat leaves v alone when the name is absent, so its result can be ignored.
    GetFloat(name, v);
    return v;
}

std::string AudioMixer::Read(const json& doc, AudioMixer& out) {
    if (!doc.is_object()) return "expected an object";
    for (auto& [key, v] : doc.items()) {
        if (key == "type") continue;
        if (key != "parameters") return key + ": unknown field (a mixer has \"parameters\")";
        if (!v.is_object()) return "parameters: expected an object of name: number";
        for (auto& [name, value] : v.items()) {
            if (!value.is_number()) return "parameters/" + name + ": expected a number";
            // Values go straight into out, so entries read before an error stay there.
            out.parameters[name] = value.get<float>();
        }
    }
    return {};
}

}  // namespace engine
