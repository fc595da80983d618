/*
 * Passes darken and clear requests to the object's Animator as triggers, and turns the animation's
 * two callbacks into a flag on the director and the mask's own deactivation.
 */
#include "ui/DarkMaskAnimator.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "game/GameCore.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(DarkMaskAnimator);

void DarkMaskAnimator::Describe(Fields<DarkMaskAnimator>& f) {
    f.Action("SetDark", &DarkMaskAnimator::SetDark);
    f.Action("SetLight", &DarkMaskAnimator::SetLight);
    f.Action("AllIsDark", &DarkMaskAnimator::AllIsDark);
    f.Action("ZoomComplete", &DarkMaskAnimator::ZoomComplete);
}

void DarkMaskAnimator::OnCreate() {
    // SetDark and SetLight use anim unchecked, so the object needs an Animator.
    anim = GetComponent<Animator>();
}

void DarkMaskAnimator::SetDark() {
    anim->SetTrigger("zoom in");
}

void DarkMaskAnimator::SetLight() {
    anim->SetTrigger("zoom out");
}

void DarkMaskAnimator::AllIsDark() {
    if (GameCore::instance) GameCore::instance->zoomInComplete = true;
}

void DarkMaskAnimator::ZoomComplete() {
    object().SetActive(false);
}
