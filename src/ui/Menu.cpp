/*
 * Opening and closing is plain object activation; no state is kept here.
 */
#include "ui/Menu.h"

#include "engine/core/Object.h"

void Menu::OpenCloseMenu(bool open) {
    object().SetActive(open);
}
