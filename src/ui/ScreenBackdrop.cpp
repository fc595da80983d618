#include "ui/ScreenBackdrop.h"
#include "engine/content/Types.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(ScreenBackdrop);

void ScreenBackdrop::Describe(Fields<ScreenBackdrop>& f) {
    f.Field("screens", &ScreenBackdrop::screens);
    f.Field("backdrop", &ScreenBackdrop::backdrop);
}

void ScreenBackdrop::OnLateUpdate() {
    // After every update and animation event of the frame, so a screen opened by a run-track
    // event this frame is already covered when the frame is drawn.
    bool any = false;
    for (const auto& s : screens)
        any = any || (s && s->activeSelf());
    if (backdrop && backdrop->activeSelf() != any) backdrop->SetActive(any);
}
