#include "ui/LevelPointBar.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LevelPointBar);

void LevelPointBar::Describe(Fields<LevelPointBar>& f) {
    f.Field("lootbox", &LevelPointBar::lootbox);
    f.Field("myImage", &LevelPointBar::myImage);
}

void LevelPointBar::SetProgressParameter(Color col, bool box) {
    myImage->color = col;
    // A marker that never shows would tell the player nothing; show it where a win opens a box.
    if (lootbox) lootbox->SetActive(box);
}
