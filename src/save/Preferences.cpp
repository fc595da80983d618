/*
 * Handles a settings panel with two switches and a link button. Each switch stores its value,
 * swaps the object shown for it, then runs the shared SetParameters step, which acts only while
 * sound is off. That step sweeps the world once, so sources enabled later keep playing until a
 * switch is used again.
 */
#include "save/Preferences.h"

#include "engine/audio/AudioSource.h"
#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(Preferences);

Ref<Preferences> Preferences::instance;

void Preferences::Prefs::Describe(Fields<Prefs>& f) {
    f.Field("isOn", &Prefs::isOn);
    f.Field("on", &Prefs::on);
    f.Field("off", &Prefs::off);
}

void Preferences::Prefs::SetPref(bool n) {
    isOn = n;
    on->SetActive(n);
    off->SetActive(!n);
}

void Preferences::Describe(Fields<Preferences>& f) {
    f.Field("sound", &Preferences::sound);
    f.Field("vibro", &Preferences::vibro);
    f.Field("privacyPolicyUrl", &Preferences::privacyPolicyUrl);
    f.Action("Sound", &Preferences::Sound);
    f.Action("Vibro", &Preferences::Vibro);
    f.Action("Privacy", &Preferences::Privacy);
}

void Preferences::OnCreate() {
    instance = this;
}

void Preferences::SetParameters() {
    if (sound.isOn) return;
    // Walk a copy: disabling a source may run callbacks that create or destroy objects.
    const std::vector<Object*> objects = World::current().objects();
    for (Object* o : objects) {
        // A callback from an earlier source may have destroyed or deactivated an object still in
        // the copy, so its state is checked when its turn comes.
        if (!o->IsAlive() || !o->activeInHierarchy()) continue;
        for (AudioSource* source : o->GetComponents<AudioSource>())
            source->SetEnabled(false);
    }
}

void Preferences::Sound(bool on) {
    sound.SetPref(on);
    SetParameters();
}

// With sound off, this repeats the sweep too, catching sources enabled since the last one.
void Preferences::Vibro(bool on) {
    vibro.SetPref(on);
    SetParameters();
}

void Preferences::Privacy() {
    Application::OpenURL(privacyPolicyUrl);
}
