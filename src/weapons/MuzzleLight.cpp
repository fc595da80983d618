/*
 * Compares the emitter's live particles with lit_ and acts only when the two differ. Lighting up
 * saves the ambient color and adds the scaled tint; going dark or being disabled puts the saved
 * color back.
 */
#include "weapons/MuzzleLight.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/ParticleEmitter.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(MuzzleLight);

void MuzzleLight::Describe(Fields<MuzzleLight>& f) {
    f.Field("color", &MuzzleLight::color);
    f.Field("strength", &MuzzleLight::strength);
}

void MuzzleLight::OnLateUpdate() {
    auto* flash = GetComponent<ParticleEmitter>();
    const bool on = flash && flash->particleCount() > 0;
    if (on == lit_) return;
    if (!on) {
        Restore();
        return;
    }
    // The settings found are kept for later flashes; if there are none, lit_ stays false and the
    // next frame searches again.
    if (!settings_)
        for (Object* o : World::current().objects())
            if (auto* s = o->GetComponent<RenderSettings>(); s && s->isActiveAndEnabled()) {
                settings_ = s;
                break;
            }
    if (!settings_) return;
    // Saved only on the change to lit, so the warmed color never becomes the base.
    base_ = settings_->ambientColor;
    settings_->ambientColor = {base_.r + color.r * strength, base_.g + color.g * strength,
                               base_.b + color.b * strength, base_.a};
    lit_ = true;
}

void MuzzleLight::OnDisable() {
    Restore();
}

void MuzzleLight::Restore() {
    if (lit_ && settings_) settings_->ambientColor = base_;
    lit_ = false;
}
