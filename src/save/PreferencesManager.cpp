/*
 * Runs the settings menu's three switches, all through SwitchElement: true flips the value, false
 * only shows it. The start pass uses false, the button handlers use true. Closing hands the screen
 * back through the UI controller, whose instance must exist by then.
 */
#include "save/PreferencesManager.h"

#include "engine/content/Types.h"
#include "engine/platform/Haptics.h"
#include "ui/UIController.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(PreferencesManager);

Ref<PreferencesManager> PreferencesManager::instance;

void PreferencesManager::Describe(Fields<PreferencesManager>& f) {
    f.Field("ambientSound", &PreferencesManager::ambientSound);
    f.Field("music", &PreferencesManager::music);
    f.Field("sound", &PreferencesManager::sound);
    f.Field("vibro", &PreferencesManager::vibro);
    f.Action("Music", &PreferencesManager::Music);
    f.Action("Sound", &PreferencesManager::Sound);
    f.Action("Vibro", &PreferencesManager::Vibro);
    f.Action("ClosePrefsMenu", &PreferencesManager::ClosePrefsMenu);
}

void PreferencesManager::OnCreate() {
    instance = this;
}

void PreferencesManager::OnStart() {
    SetPreferencesOnDefault();
}

void PreferencesManager::SetPreferencesOnDefault() {
    // Passing true here would invert all three settings whenever the menu starts.
    music.SwitchElement(false);
    sound.SwitchElement(false);
    vibro.SwitchElement(false);
}

// The buttons' haptic tap is feedback for the press itself, so it ignores the vibration switch.
void PreferencesManager::Music() {
    music.SwitchElement(true);
    // The toggle has already run, so current is the new value here. Switching music back on does
    // not restart the source from this method.
    if (!music.current && ambientSound) ambientSound->Stop();
    Haptics::Impact(HapticImpact::Light);
}

void PreferencesManager::Sound() {
    sound.SwitchElement(true);
    Haptics::Impact(HapticImpact::Light);
}

void PreferencesManager::Vibro() {
    vibro.SwitchElement(true);
    Haptics::Impact(HapticImpact::Light);
}

void PreferencesManager::ClosePrefsMenu() {
    // The settings menu is switched off before the main menu is switched on.
    UIController::instance->PreferencesMenu(false);
    UIController::instance->MainMenu(true);
}
