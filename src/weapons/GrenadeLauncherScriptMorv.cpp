/*
 * Adds sights to the launcher rig. At creation, SetUpSights shows the parts of the fitted sights
 * and hides the rest; from then on, Aim drives zoom, animator bools and reticles from whether aim
 * is held. Scopes are numbered 1 to 4 throughout, and the same number picks the settings, the
 * model parts and the animator bool.
 */
#include "weapons/GrenadeLauncherScriptMorv.h"

#include <string>

#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

using namespace engine;
using Gun = GrenadeLauncherScriptMorv;

ENGINE_REGISTER_COMPONENT(GrenadeLauncherScriptMorv);

void Gun::weaponAttachmentRenderers::Describe(Fields<weaponAttachmentRenderers>& f) {
    using R = weaponAttachmentRenderers;
    f.Field("scope1Renderer", &R::scope1Renderer);
    f.Field("scope2Renderer", &R::scope2Renderer);
    f.Field("scope3Renderer", &R::scope3Renderer);
    f.Field("scope4Renderer", &R::scope4Renderer);
    f.Field("ironSightsRenderer", &R::ironSightsRenderer);
    f.Field("scope1RenderMesh", &R::scope1RenderMesh);
    f.Field("scope2RenderMesh", &R::scope2RenderMesh);
    f.Field("scope3RenderMesh", &R::scope3RenderMesh);
    f.Field("scope4RenderMesh", &R::scope4RenderMesh);
    f.Field("scope1SpriteRenderer", &R::scope1SpriteRenderer);
    f.Field("scope2SpriteRenderer", &R::scope2SpriteRenderer);
    f.Field("scope3SpriteRenderer", &R::scope3SpriteRenderer);
    f.Field("scope4SpriteRenderer", &R::scope4SpriteRenderer);
}

// Gathers one scope's three parts so that callers can loop over numbers. Any part may be null, so
// each is tested before use. Numbers other than 1 to 3 give scope 4.
Gun::weaponAttachmentRenderers::Sight Gun::weaponAttachmentRenderers::sight(int n) const {
    switch (n) {
        case 1:
            return {scope1Renderer.get(), scope1RenderMesh.get(), scope1SpriteRenderer.get()};
        case 2:
            return {scope2Renderer.get(), scope2RenderMesh.get(), scope2SpriteRenderer.get()};
        case 3:
            return {scope3Renderer.get(), scope3RenderMesh.get(), scope3SpriteRenderer.get()};
        default:
            return {scope4Renderer.get(), scope4RenderMesh.get(), scope4SpriteRenderer.get()};
    }
}

void Gun::Describe(Fields<Gun>& f) {
    f.Field("gunCamera", &Gun::gunCamera);
    DescribeZoom(f);
    f.Field("weaponName", &Gun::weaponName);
    RigSights::Describe(f);
    f.Field("WeaponAttachmentRenderers", &Gun::WeaponAttachmentRenderers);
    DescribeSway(f);
    f.Field("autoReloadDelay", &Gun::autoReloadDelay);
    f.Field("grenadeSpawnDelay", &Gun::grenadeSpawnDelay);
    DescribeFlash(f, "enableMuzzleFlash", &Gun::enableMuzzleFlash);
    DescribeTail(f);
}

void Gun::OnCreate() {
    CreateRig();
    // Only logs; iron sights and scopes together are still set up, and both act while aiming.
    if (ironSights && AnyScope())
        Log::Info(
            "Only use one scope attachment, animations won't work properly if several scope attachments are "
            "being used");
    SetUpSights();
}

void Gun::SetUpSights() {
    for (int n = 1; n <= 4; ++n) {
        const Scope s = scope(n);
        const weaponAttachmentRenderers::Sight r = WeaponAttachmentRenderers.sight(n);
        // A scope with no model is skipped whole, so its lens and reticle stay as the content left
        // them.
        if (!r.renderer) continue;
        r.renderer->SetEnabled(s.fitted);
        if (r.lens) r.lens->SetActive(s.fitted);
        if (s.fitted && r.reticle) {
            r.reticle->sprite = s.texture;
            // One size for all three axes, replacing the reticle's former scale.
            r.reticle->transform().SetLocalScale(vec3(s.textureSize));
        }
    }
    SkinnedMeshRenderer* iron = WeaponAttachmentRenderers.ironSightsRenderer.get();
    if (!iron) return;
    // Together these tests show the iron sights if either flag is set and hide them only when both
    // are off.
    if (alwaysShowIronSights) iron->SetEnabled(true);
    if (ironSights)
        iron->SetEnabled(true);
    else if (!alwaysShowIronSights)
        iron->SetEnabled(false);
}

void Gun::Aim() {
    const bool aiming = AimHeld();
    isAiming = aiming;
    // Every fitted sight takes its own step, in this order, so several pull in turn.
    if (aiming) {
        // With iron sights and scope 2 fitted, one frame steps toward ironSightsAimFOV and then
        // toward scope 2's aimFOV. Letting go takes a single step back, however many sights are
        // fitted.
        if (ironSights) ZoomToward(ironSightsAimFOV);
        for (int n = 1; n <= 4; ++n)
            if (Fitted(n)) ZoomToward(scope(n).aimFOV);
    } else {
        ZoomToward(defaultFov);
    }
    if (anim) {
        if (ironSights) anim->SetBool("Aim", aiming);
        // Indexed from 0 while scopes count from 1, so scope 2 uses bools[1]. Needs builds the
        // same names from the number, and the two must stay in step.
        static const char* const bools[] = {"Aim Scope 1", "Aim Scope 2", "Aim Scope 3", "Aim Scope 4"};
        for (int n = 1; n <= 4; ++n)
            if (Fitted(n)) anim->SetBool(bools[n - 1], aiming);
    }
    // Reticles of fitted scopes show only while aiming; those of other scopes are not touched
    // here.
    for (int n = 1; n <= 4; ++n)
        if (Fitted(n))
            if (SpriteRenderer* reticle = WeaponAttachmentRenderers.sight(n).reticle)
                reticle->SetEnabled(aiming);
    AimSound(aiming, SoundClips.aimSound);
}

GrenadeLauncherScriptMorv::AnimationNeeds GrenadeLauncherScriptMorv::Needs() const {
    AnimationNeeds n = LauncherNeeds();
    // Only the fitted sights have their aim bools.
    if (ironSights) n.bools.push_back("Aim");
    // Iron sights with scope 3 add "Aim" and "Aim Scope 3" to the launcher's own list, which are
    // the bools Aim sets for that fitting.
    for (int i = 1; i <= 4; ++i)
        if (Fitted(i)) n.bools.push_back("Aim Scope " + std::to_string(i));
    return n;
}
