/*
 * Switches one bullet icon between loaded and spent by enabling its armed image, which itself
 * holds that state.
 */
#include "ui/BulletGameplay.h"
#include "engine/content/Types.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(BulletGameplay);

void BulletGameplay::Describe(Fields<BulletGameplay>& f) {
    f.Field("armed", &BulletGameplay::armed);
    f.Action("SelectAsArmed", &BulletGameplay::SelectAsArmed);
}

void BulletGameplay::SelectAsArmed(bool ar) {
    armed->SetEnabled(ar);
}
