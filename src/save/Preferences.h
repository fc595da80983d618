#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The simpler settings panel: its own sound and vibration switches (read by nothing, saved by
/// nothing) and the privacy-policy button.
class Preferences final : public engine::Component {
  public:
    /// One switch with an object shown for each value.
    struct Prefs {
        bool isOn = true;
        engine::Ref<engine::Object> on;
        engine::Ref<engine::Object> off;

        static void Describe(engine::Fields<Prefs>& f);
        /// Sets the value and shows its object.
        void SetPref(bool n);
    };

    static engine::Ref<Preferences> instance;

    Prefs sound;
    Prefs vibro;
    /// The privacy-policy web address (http or https).
    std::string privacyPolicyUrl = "https://slowfire.example.com/privacy";

    static void Describe(engine::Fields<Preferences>& f);

    void OnCreate() override;

    /// With sound off, disables every audio source on an active object; switching on restores none.
    void SetParameters();
    void Sound(bool on);
    void Vibro(bool on);
    /// Opens privacyPolicyUrl in the external browser.
    void Privacy();
};
