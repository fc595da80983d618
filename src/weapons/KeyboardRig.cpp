/*
 * Holds the steps that keyboard-driven rigs call from their own updates, while the sway runs by
 * itself in the late update. The steps are tied together by shared flags: isRunning, set in
 * WalkAndRun, and isInspecting and isReloading decide whether aiming is allowed. The order of
 * calls therefore matters, since a step placed before the one that sets a flag sees the previous
 * frame's value.
 */
#include "weapons/KeyboardRig.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

using namespace engine;

void KeyboardRig::CreateRig() {
    anim = GetComponent<Animator>();
    currentAmmo = ammo;
}

void KeyboardRig::StartRig(AudioClip* shootSound) {
    if (currentWeaponText) currentWeaponText->text = weaponName;
    if (totalAmmoText) totalAmmoText->text = std::to_string(ammo);
    // The sway is measured from this position, so it has to be taken before the first late update
    // moves the rig.
    initialSwayPosition = transform().localPosition();
    if (shootAudioSource) shootAudioSource->clip = shootSound;
}

bool KeyboardRig::AimHeld() const {
    return Input::GetButton("Fire2") && !isReloading && !isRunning && !isInspecting;
}

void KeyboardRig::ZoomToward(float target) {
    if (!gunCamera) return;
    float& fov = gunCamera->fieldOfView;
    // Covers a share of the remaining gap. From 40 toward 15 with fovSpeed 15 and a 0.02 s frame
    // the share is 0.3, giving 32.5. The cap at 1 makes a long frame land on the target instead of
    // passing it.
    fov += (target - fov) * std::min(1.0f, fovSpeed * Time::delta());
}

void KeyboardRig::AimSound(bool aiming, AudioClip* aimSound) {
    if (!aiming) {
        soundHasPlayed = false;
        return;
    }
    if (soundHasPlayed) return;
    PlayOn(mainAudioSource.get(), aimSound);
    soundHasPlayed = true;
}

void KeyboardRig::TimeScaleKeys() {
    struct Step {
        Key key;
        float scale;
        const char* label;
    };
    static constexpr Step steps[] = {{Key::Alpha1, 1.0f, "1.0"},
                                     {Key::Alpha2, 0.5f, "0.5"},
                                     {Key::Alpha3, 0.25f, "0.25"},
                                     {Key::Alpha4, 0.1f, "0.1"},
                                     {Key::Alpha5, 0.0f, "0.0"}};
    // The loop does not stop at a match: if 1 and 3 go down in the same frame both rows run, and
    // 0.25 stays because it is later in the table.
    for (const Step& s : steps) {
        if (!Input::GetKeyDown(s.key)) continue;
        Time::SetScale(s.scale);
        if (timescaleText) timescaleText->text = s.label;
    }
}

void KeyboardRig::ShowAmmo() {
    if (currentAmmoText) currentAmmoText->text = std::to_string(currentAmmo);
}

void KeyboardRig::KnifeAndGrenade(const Template* grenade, Ref<Transform> at) {
    // Without an animator the whole step is skipped, the grenade routine included.
    if (isInspecting || !anim) return;
    if (Input::GetKeyDown(Key::Q)) anim->Play("Knife Attack 1", 0, 0);
    if (Input::GetKeyDown(Key::F)) anim->Play("Knife Attack 2", 0, 0);
    if (Input::GetKeyDown(Key::G)) {
        StartRoutine(GrenadeSpawnDelay(grenade, at));
        anim->Play("GrenadeThrow", 0, 0);
    }
}

void KeyboardRig::InspectAndHolster(AudioClip* holsterSound, AudioClip* takeOutSound) {
    if (Input::GetKeyDown(Key::T) && anim) anim->SetTrigger("Inspect");
    if (Input::GetKeyDown(Key::E)) {
        // hasBeenHolstered picks the direction of the toggle and changes together with
        // `holstered`, which is what the animator gets.
        if (!hasBeenHolstered) {
            holstered = true;
            PlayOn(mainAudioSource.get(), holsterSound);
            hasBeenHolstered = true;
        } else {
            holstered = false;
            PlayOn(mainAudioSource.get(), takeOutSound);
            hasBeenHolstered = false;
        }
    }
    if (anim) anim->SetBool("Holster", holstered);
}

void KeyboardRig::WalkAndRun(bool shooting) {
    const bool moving =
        Input::GetKey(Key::W) || Input::GetKey(Key::A) || Input::GetKey(Key::S) || Input::GetKey(Key::D);
    // isRunning still has the last frame's value here. On the frame Shift joins W, "Walk" and
    // "Run" are both true; "Walk" falls one frame later.
    if (anim) anim->SetBool("Walk", moving && !isRunning && !shooting);
    isRunning = Input::GetKey(Key::W) && Input::GetKey(Key::LeftShift);
    if (anim) anim->SetBool("Run", isRunning);
}

void KeyboardRig::OnLateUpdate() {
    if (!weaponSway) return;
    const float limit = std::abs(maxSwayAmount);  // a negative limit would be an empty range
    // The minus makes the rig trail behind the pointer. With swayAmount 0.02 and a limit of 0.06,
    // an axis value of 5 gives -0.1, clamped to -0.06.
    const float x = std::clamp(-Input::GetAxis("Mouse X") * swayAmount, -limit, limit);
    const float y = std::clamp(-Input::GetAxis("Mouse Y") * swayAmount, -limit, limit);
    const vec3 target = initialSwayPosition + vec3(x, y, 0);
    const vec3 p = transform().localPosition();
    // With the pointer still the target is the rest position, so the same step also brings the rig
    // home.
    transform().SetLocalPosition(p + (target - p) * std::min(1.0f, Time::delta() * swaySmoothValue));
}
