/*
 * Copies the primary pointer button into one animator bool: true in every frame it is held, false
 * in the frame it is released.
 */
#include "weapons/ExampleBowUserControl.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ExampleBowUserControl);

void ExampleBowUserControl::Describe(Fields<ExampleBowUserControl>& f) {
    f.Field("animator", &ExampleBowUserControl::animator);
}

void ExampleBowUserControl::OnStart() {
    // Overwrites any loaded reference; with no Animator on this object, OnUpdate does nothing.
    animator = GetComponent<Animator>();
}

void ExampleBowUserControl::OnUpdate() {
    if (!animator) return;
    if (Input::GetMouseButton(0))
        animator->SetBool(paramHash, true);
    else if (Input::GetMouseButtonUp(0))
        animator->SetBool(paramHash, false);
}
