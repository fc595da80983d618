/*
 * Switches the icon's armed image on or off; armed must be assigned before SelectAsArmed.
 */
#include "ui/BulletGameplay.h"

using namespace engine;

void BulletGameplay::Describe(Fields<BulletGameplay>& f) {
    f.Field("armed", &BulletGameplay::armed);
    f.Action("SelectAsArmed", &BulletGameplay::SelectAsArmed);
}

void BulletGameplay::SelectAsArmed(bool ar) {
    armed->SetEnabled(ar);
}
