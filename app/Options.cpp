/*
 * Turns the command line into an Options record, or into one line saying what is wrong with it.
 * Arguments are taken left to right: each is split at its '=', matched against the known names
 * and, where the option needs one, given a value from either the inline part or the next argument.
 * Rules that involve two options are checked after the loop, so the order on the command line does
 * not matter to them. The help text is a separate literal, so a new option has to be added both
 * there and in the parser.
 */
#include "app/Options.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>

#include "engine/core/Json.h"

namespace app {
namespace {

// Succeeds only if the whole text is one number that fits T. "12x" stops early and fails, as do
// "", " 5" and "+5", and a number too large sets an error code. `out` may already hold 12 when
// "12x" is refused, so use it only after a true result.
template <class T>
bool ParseNumber(std::string_view s, T& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

const char* Usage() {
    return "usage: slowfire [options]\n"
           "  --headless          run without a window, audio or GL (scripted input)\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --store PATH        key-value store file (default: $XDG_DATA_HOME/slowfire/store.json;\n"
           "                      headless runs keep it in memory unless a path is given)\n"
           "  --screenshot FILE   write a PNG of the last frame (with --frames)\n"
           "  --screenshots DIR   write DIR/NNNNNN.png (the frame number) every --screenshot-every N\n"
           "                      frames (default 30) and DIR/run.json (seed, level, input); the run\n"
           "                      then steps 1/60 s a frame (a replay its recorded steps), so the\n"
           "                      pictures do not change it. slowfire_contact_sheet tiles them.\n"
           "  --record FILE       record this run's input\n"
           "  --replay FILE       replay recorded input\n"
           "  --autoplay[=idle|=human|=range]  let the bot play (idle: press buttons, never aim or fire;\n"
           "                      human: a person's reaction, drag speed and aim error, from --seed;\n"
           "                      range: a walk through the firing range with every keyboard rig)\n"
           "  --level W:L         start at level L of world W, as after winning every level before\n"
           "  --weapon NAME       with --level: that weapon (its name in the arsenal) unlocked and in hand\n"
           "  --result FILE       append each level's outcome as a JSON line; stop after --levels N\n"
           "                      of them (default 1); a visit to the firing range adds one line too\n"
           "  --content DIR       content folder (default: the one the game was built with)\n"
           "  --validate          check every content file and exit\n"
           "  --time-to-menu      print when the main menu first takes a press (since the start) and exit\n"
           "  --closeup-pin       once an arrow pins an enemy, look at the pinned part from close by\n"
           "                      (for a --screenshot of it)\n"
           "  --battle-clock      time the frames of battle zones; print them after --levels N levels\n"
           "                      (default 1) and exit\n"
           "  --bake-navmesh      bake the navmeshes of the level scenes into the content folder and exit\n"
           "  --inspector[=NAME]  open the designer inspector over the game (F1 shows and hides it);\n"
           "                      NAME: select the first object of that name once it exists\n"
           "  --watch-content     regenerate content when a designer table changes and reload what\n"
           "                      changed while the game runs (without --store, on a throwaway store)\n"
           "  --help, --version\n";
}

// Fields are set as the arguments are read, so after a false return `o` may be partly filled. When
// an option is repeated, the last value wins.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    bool everyGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        std::string_view value;
        bool hasInline = false;
        // Only the first '=' splits, so --store=a=b gives the value "a=b". An argument without the
        // leading "--" is left whole.
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            value = a.substr(eq + 1);
            a = a.substr(0, eq);
            hasInline = true;
        }
        // Gives the option's value, preferring the inline one. Otherwise it moves `i` on, so the
        // main loop does not read the value as an option. The next argument is taken whatever it
        // looks like: "--store --headless" names a store called "--headless".
        auto next = [&](std::string_view& v) -> bool {
            if (hasInline) {
                v = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = std::string(a) + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        std::string_view v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!next(v)) return false;
            // The number is signed and would parse as negative, hence the second test. The default
            // of -1, no limit, therefore cannot be typed, while 0 is accepted.
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames needs a whole number of frames from 0 to " + std::to_string(LONG_MAX) +
                        ", not '" + engine::Excerpt(v) + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!next(v)) return false;
            // No sign test is needed: the seed is unsigned, and from_chars refuses a minus sign
            // for such a type.
            if (!ParseNumber(v, o.seed)) {
                error = "--seed needs a whole number from 0 to " + std::to_string(UINT64_MAX) + ", not '" +
                        engine::Excerpt(v) + "'";
                return false;
            }
        } else if (a == "--levels") {
            if (!next(v)) return false;
            if (!ParseNumber(v, o.levels) || o.levels < 1) {
                error = "--levels needs a whole number of levels from 1 to " + std::to_string(INT_MAX) +
                        ", not '" + engine::Excerpt(v) + "'";
                return false;
            }
        } else if (a == "--screenshot-every") {
            if (!next(v)) return false;
            if (!ParseNumber(v, o.screenshotEvery) || o.screenshotEvery < 1) {
                error = "--screenshot-every needs a whole number of frames from 1, not '" +
                        engine::Excerpt(v) + "'";
                return false;
            }
            // Remembered apart from the number, because a typed 30 looks the same as the default
            // when the pairing with --screenshots is checked below.
            everyGiven = true;
        } else if (a == "--level") {
            if (!next(v)) return false;
            const size_t colon = v.find(':');
            // int, as the level table indexes: a wider number would wrap to another level.
            int w = -1, l = -1;
            // The missing colon is tested first, since npos + 1 wraps to 0 and the level would be
            // read from the whole text. "1:" fails on its empty half and "1:2:3" on the leftover
            // ":3".
            if (colon == std::string_view::npos || !ParseNumber(v.substr(0, colon), w) ||
                !ParseNumber(v.substr(colon + 1), l) || w < 0 || l < 0) {
                error = "--level needs WORLD:LEVEL (whole numbers from 0 to " + std::to_string(INT_MAX) +
                        "), not '" + engine::Excerpt(v) + "'";
                return false;
            }
            // Stored only once both halves have passed, so the pair is set together or not at all.
            o.startWorld = w;
            o.startLevel = l;
        } else if (a == "--store" || a == "--screenshot" || a == "--screenshots" || a == "--record" ||
                   a == "--replay" || a == "--content" || a == "--result" || a == "--weapon") {
            if (!next(v)) return false;
            // Reached by --store= or an empty argument. An empty string in these fields means the
            // option was not given, so accepting one would silently drop the option.
            if (v.empty()) {
                error = std::string(a) + " needs a path";
                return false;
            }
            // The last arm catches whatever is not named above it. An option added to the
            // condition of this branch needs its own arm here, or its value lands in `content`.
            std::string& dst = a == "--store"         ? o.store
                               : a == "--screenshot"  ? o.screenshot
                               : a == "--screenshots" ? o.screenshots
                               : a == "--record"      ? o.record
                               : a == "--replay"      ? o.replay
                               : a == "--result"      ? o.result
                               : a == "--weapon"      ? o.weapon
                                                      : o.content;
            dst = std::string(v);
        } else if (a == "--autoplay") {
            // The mode is read only from the inline part: in "--autoplay idle" the second word is
            // taken as an argument of its own and refused as unknown. A bare --autoplay is stored
            // as "on", which keeps it apart from the empty string of a run without the bot.
            if (hasInline && value != "idle" && value != "on" && value != "human" && value != "range") {
                error = "--autoplay takes no value, =idle, =human or =range, not '" + engine::Excerpt(value) +
                        "'";
                return false;
            }
            o.autoplay = hasInline ? std::string(value) : "on";
        } else if (a == "--validate") {
            o.validate = true;
        } else if (a == "--time-to-menu") {
            o.timeToMenu = true;
        } else if (a == "--closeup-pin") {
            o.closeupPin = true;
        } else if (a == "--battle-clock") {
            o.battleClock = true;
        } else if (a == "--bake-navmesh") {
            o.bakeNavMesh = true;
        } else if (a == "--inspector") {
            // A bare --inspector opens with nothing selected and is stored with an empty name, so
            // an inline value that is empty is refused rather than taken as the same thing.
            if (hasInline && value.empty()) {
                error = "--inspector= needs the name of an object";
                return false;
            }
            o.inspector = true;
            o.inspectName = std::string(value);
        } else if (a == "--watch-content") {
            o.watchContent = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else {
            // Quotes the argument as typed, since `a` has lost its "=value" part by now.
            error = "unknown option '" + engine::Excerpt(argv[i]) + "' (see --help)";
            return false;
        }
        // Without this test --headless=0 would turn headless on, as the branches above ignore the
        // value. The field is already set by then, but the false return ends the parse.
        if (hasInline &&
            (a == "--headless" || a == "--validate" || a == "--time-to-menu" || a == "--battle-clock" ||
             a == "--bake-navmesh" || a == "--watch-content" || a == "--help" || a == "--version")) {
            error = std::string(a) + " takes no value";
            return false;
        }
    }
    if (!o.record.empty() && !o.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return false;
    }
    // startWorld is still -1 unless a --level was accepted, as that branch lets no negative world
    // through.
    if (!o.weapon.empty() && o.startWorld < 0) {
        error = "--weapon needs --level W:L";
        return false;
    }
    if (everyGiven && o.screenshots.empty()) {
        error = "--screenshot-every needs --screenshots DIR";
        return false;
    }
    if (!o.screenshots.empty() && o.headless) {
        error = "--screenshots needs the window: run without --headless (under Xvfb on a server)";
        return false;
    }
    return true;
}

}  // namespace app
