#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "save/PreferenceElement.h"

/// The settings menu: music, sound and vibration switches. Other parts read sound.current and
/// vibro.current directly; the save manager stores those two.
class PreferencesManager final : public engine::Component {
  public:
    /// Absent until the menu's object has first been active.
    static engine::Ref<PreferencesManager> instance;

    /// The background music.
    engine::Ref<engine::AudioSource> ambientSound;
    PreferenceElement music;
    PreferenceElement sound;
    PreferenceElement vibro;

    static void Describe(engine::Fields<PreferencesManager>& f);

    void OnCreate() override;
    void OnStart() override;

    /// Shows the pictures of the three values without changing them (each call saves).
    void SetPreferencesOnDefault();
    /// Toggles music; turning it off stops the background music.
    void Music();
    void Sound();
    void Vibro();
    /// Back to the main menu.
    void ClosePrefsMenu();
};
