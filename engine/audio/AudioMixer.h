#pragma once
#include <map>
#include <string>

#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace engine {

/// Routes audio sources and exposes named float parameters that code may set at run time.
/// "Pitch" multiplies the pitch of every source routed to the mixer; "Volume" (linear, default 1)
/// multiplies their volume. Authored as {"type": "AudioMixer", "parameters": {"Pitch": 1.6}}.
class AudioMixer : public Asset {
  public:
    /// Sets an exposed parameter; false (and nothing changes) when the mixer has no such parameter.
    bool SetFloat(const std::string& name, float value);
    /// Reads an exposed parameter into value; false when there is none.
    bool GetFloat(const std::string& name, float& value) const;
    /// Convenience: the parameter or fallback.
    float Get(const std::string& name, float fallback) const;

    /// Authored parameters. Both "Pitch" and "Volume" always exist (default 1).
    std::map<std::string, float> parameters{{"Pitch", 1.0f}, {"Volume", 1.0f}};

    /// Reads a mixer file; error text on bad content.
    static std::string Read(const json& doc, AudioMixer& out);
};

}  // namespace engine
