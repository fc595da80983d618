#include "engine/core/Screen.h"

namespace engine {

namespace {
int gWidth = 1080;
int gHeight = 2340;
bool gFromInput = false;
}  // namespace

int Screen::width() {
    return gWidth;
}
int Screen::height() {
    return gHeight;
}
void Screen::SetSize(int width, int height) {
    // A minimised window reports 0 x 0; keep a usable size so aspect ratios stay finite.
    gWidth = width > 0 ? width : 1;
    gHeight = height > 0 ? height : 1;
    gFromInput = false;
}
void Screen::SetSizeFromInput(int width, int height) {
    SetSize(width, height);
    gFromInput = true;
}
bool Screen::sizeFromInput() {
    return gFromInput;
}

}  // namespace engine
