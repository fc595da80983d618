#pragma once
#include <cstdint>
#include <string>

namespace app {

/// The command line of `slowfire`.
struct Options {
    bool headless = false;
    long frames = -1;  // -1: until the game quits (or the window closes)
    uint64_t seed = 1;
    std::string store;  // empty: the default store (a file on the desktop, memory headless)
    std::string screenshot;
    std::string screenshots;   // --screenshots DIR: a picture every screenshotEvery frames
    int screenshotEvery = 30;  // --screenshot-every N
    std::string record;
    std::string replay;
    std::string autoplay;  // "", "on", "idle" or "human"
    int startWorld = -1;   // --level W:L: start there with a made-up record of the levels before
    int startLevel = -1;
    std::string weapon;   // --weapon NAME: with --level, that weapon unlocked and in hand
    std::string result;   // --result FILE: append each level's outcome as a JSON line
    int levels = 1;       // --levels N: with --result or --battle-clock, stop after N levels
    std::string content;  // content root override
    bool validate = false;
    bool battleClock = false;  // time the battle-zone frames of the first level, print, end
    bool timeToMenu = false;   // end at the first frame the main menu takes a press, printing when
    bool closeupPin = false;   // the camera looks at the newest arrow-pinned body part from close by
    bool bakeNavMesh = false;
    bool inspector = false;     // --inspector[=NAME]: open the designer inspector (desktop)
    std::string inspectName;    // ... with the first object of this name selected
    bool watchContent = false;  // reload content as its files change (desktop)
    bool help = false;
    bool version = false;
};

/// Parses argv; on a bad option or value returns false with one line in error.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();

}  // namespace app
