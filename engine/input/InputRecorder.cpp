/*
 * Turns input events into JSON and back, writes a run as one JSON line per frame, and reads such
 * text into frames for a replay. ToJson and FromJson are the single format shared by the one-event
 * functions and the whole-recording ones. Writing goes through Open and then Write for each frame;
 * the first error is kept and ends the recording. Reading goes from Load to Parse to FromJson for
 * each event, and the first bad line discards the frames read before it. Both sides check the same
 * RecordingLimits, so the sizes the writer accepts are sizes the reader accepts.
 */
#include "engine/input/InputRecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include "engine/core/FileIo.h"
#include "engine/core/Json.h"

namespace engine {

namespace {

using T = InputEvent::Type;

// Bounds of what a recording may hold; anything outside is no recording of ours.
constexpr double kMaxCoordinate = 1e6;    // pixels; a pointer dragged far off any screen is still inside
constexpr int kMaxScreenPixels = 65536;   // per side
constexpr double kMaxFrameSeconds = 1.0;  // the loops clamp a live step to well below this

// Formats a limit for an error message. %g keeps six significant digits and drops trailing zeros,
// so 1.0 prints as "1" and 1e6 as "1e+06".
std::string Number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Used in both directions, by ToJson to find the name and by FromJson to find the type. A new
// event type needs a row here and a case in both switches; without the row its events are written
// with no "type", which FromJson refuses.
constexpr std::pair<T, const char*> kTypeNames[] = {
    {T::PointerDown, "down"}, {T::PointerUp, "up"},      {T::PointerMove, "move"}, {T::KeyDown, "keydown"},
    {T::KeyUp, "keyup"},      {T::ScreenSize, "screen"}, {T::Focus, "focus"},
};

// Writes only the fields that belong to the event's type, under the names FromJson looks up, so
// the two switches must change together.
json ToJson(const InputEvent& e) {
    json j = json::object();
    for (auto& [t, n] : kTypeNames)
        if (t == e.type) j["type"] = n;
    switch (e.type) {
        case T::PointerDown:
        case T::PointerUp:
            j["button"] = e.button;
            [[fallthrough]];
        case T::PointerMove:
            j["x"] = e.pos.x;
            j["y"] = e.pos.y;
            break;
        case T::KeyDown:
        case T::KeyUp:
            j["key"] = std::string(KeyName(e.key));
            break;
        case T::ScreenSize:
            j["width"] = e.size.x;
            j["height"] = e.size.y;
            break;
        case T::Focus:
            // Focus has no field of its own in InputEvent: button carries it as 1 or 0, and only
            // the JSON form is a bool.
            j["focused"] = e.button != 0;
            break;
    }
    return j;
}

// Returns an empty string on success, otherwise the reason. Fields that the event's type doesn't
// use are left as they were, so pass a freshly made event; after an error e may already hold the
// type and some of the values.
std::string FromJson(const json& j, InputEvent& e) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return "an event needs a \"type\"";
    std::string type = j["type"];
    bool known = false;
    for (auto& [t, n] : kTypeNames)
        if (type == n) e.type = t, known = true;
    if (!known)
        return "unknown event type \"" + Excerpt(type) + "\" (down, up, move, keydown, keyup, screen, focus)";
    // Every number is checked before it becomes a float or an int: a recording is outside input.
    auto coordinate = [&j](const char* k, float& out) {
        if (!j.contains(k) || !j[k].is_number()) return false;
        const double v = j[k].get<double>();
        // Written as a negated "within" test so that a NaN, for which every comparison is false,
        // is refused too. The bound also keeps the conversion to float in range.
        if (!(std::fabs(v) <= kMaxCoordinate)) return false;
        out = float(v);
        return true;
    };
    // Accepts an integer from lo to hi, both inclusive. The unsigned branch converts hi to
    // uint64_t, so hi must not be negative. A value such as 2.0 is refused because JSON stores it
    // as a floating-point number.
    auto whole = [&j](const char* k, int lo, int hi, int& out) {
        if (!j.contains(k) || !j[k].is_number_integer()) return false;
        // JSON reads non-negative whole numbers as unsigned: compare in the widest type of each.
        if (j[k].is_number_unsigned()) {
            const uint64_t u = j[k].get<uint64_t>();
            // The range is tested at 64 bits before the value is narrowed to int. 4294967297, for
            // example, could wrap to 1 in a 32-bit int and pass as a valid button; here it is
            // above hi and refused.
            if (u > uint64_t(hi) || (lo > 0 && u < uint64_t(lo))) return false;
        } else {
            const int64_t i = j[k].get<int64_t>();
            if (i < lo || i > hi) return false;
        }
        out = j[k].get<int>();
        return true;
    };
    switch (e.type) {
        case T::PointerDown:
        case T::PointerUp:
            if (!whole("button", 0, kPointerButtons - 1, e.button))
                return "\"" + type + "\" needs a whole number \"button\" from 0 to " +
                       std::to_string(kPointerButtons - 1);
            [[fallthrough]];
        case T::PointerMove:
            if (!coordinate("x", e.pos.x) || !coordinate("y", e.pos.y))
                return "\"" + type + "\" needs numbers \"x\" and \"y\" within " + Number(kMaxCoordinate) +
                       " pixels";
            break;
        case T::KeyDown:
        case T::KeyUp:
            if (!j.contains("key") || !j["key"].is_string()) return "\"" + type + "\" needs a \"key\" name";
            e.key = KeyFromName(j["key"].get<std::string>());
            // Key::None is also the "no such key" answer, so the name "None" is refused along with
            // unknown names.
            if (e.key == Key::None) return "unknown key \"" + Excerpt(j["key"].get<std::string>()) + "\"";
            break;
        case T::ScreenSize:
            if (!whole("width", 1, kMaxScreenPixels, e.size.x) ||
                !whole("height", 1, kMaxScreenPixels, e.size.y))
                return "\"screen\" needs whole numbers \"width\" and \"height\" from 1 to " +
                       std::to_string(kMaxScreenPixels);
            break;
        case T::Focus:
            if (!j.contains("focused") || !j["focused"].is_boolean())
                return "\"focus\" needs a bool \"focused\"";
            e.button = j["focused"].get<bool>() ? 1 : 0;
            break;
    }
    return {};
}

}  // namespace

std::string EventToJson(const InputEvent& e) {
    return ToJson(e).dump();
}

bool EventFromJson(const std::string& text, InputEvent& out, std::string& error) {
    json j;
    // The assignment inside the condition also clears an old message when the text parses, so
    // error is meaningful after every call.
    if (error = ParseJson(text, j); !error.empty()) return false;
    error = FromJson(j, out);
    return error.empty();
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::string& error) {
    File f = File::Open(path, FileMode::Write);
    if (!f) {
        error = path + ": cannot write the input recording: " + f.what();
        return nullptr;
    }
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->path_ = path;
    r->file_ = std::move(f);
    return r;
}

// A non-empty error_ is the stopped state: it is tested first, so no later frame can follow a gap
// left by a failed one, and Parse relies on frames without gaps.
bool InputRecorder::Write(const RecordedFrame& f) {
    if (!error_.empty()) return false;
    json line = json::object();
    line["frame"] = f.frame;
    line["dt"] = f.dt;
    json events = json::array();
    for (auto& e : f.events)
        events.push_back(ToJson(e));
    line["events"] = std::move(events);
    const std::string text = line.dump() + "\n";
    // The limits are tested before WriteAll in one else-if chain, so a refused line never reaches
    // the file and what is already there stays readable. The total may equal kMaxBytes exactly:
    // with 56 bytes left, a 56-byte line is written and a 57-byte line is refused. The count
    // includes the newline.
    if (f.events.size() > RecordingLimits::kMaxEventsPerFrame || text.size() > RecordingLimits::kMaxLineBytes)
        error_ = path_ + ": frame " + std::to_string(f.frame) +
                 " has more input than a recording may hold (" + std::to_string(f.events.size()) + " events)";
    else if (bytes_ + text.size() > RecordingLimits::kMaxBytes)
        error_ = path_ + ": the recording reached the " + FileIo::SizeText(RecordingLimits::kMaxBytes) +
                 " a replay reads; recording stopped at frame " + std::to_string(f.frame);
    else if (!file_.WriteAll(text))
        error_ = file_.error() + "; the recording stops at frame " + std::to_string(f.frame);
    bytes_ += text.size();
    return error_.empty();
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    File f = File::Open(path, FileMode::Read);
    std::string text;
    // An unopened file is caught before ReadAll is tried. The byte limit is passed down to the
    // read as well as being tested in Parse, which can also be called directly with text.
    if (!f || !f.ReadAll(text, RecordingLimits::kMaxBytes)) {
        error = path + ": cannot read the input recording: " + f.what();
        return false;
    }
    return Parse(text, path, out, error);
}

bool InputRecording::Parse(std::string_view all, const std::string& name, InputRecording& out,
                           std::string& error) {
    out.frames.clear();
    long lineNo = 0;
    auto fail = [&](const std::string& what) {
        error = name + ":" + std::to_string(lineNo) + ": " + what;
        out.frames.clear();
        return false;
    };
    if (all.size() > RecordingLimits::kMaxBytes)
        return fail("the recording is larger than the " + FileIo::SizeText(RecordingLimits::kMaxBytes) +
                    " a replay reads");
    for (size_t start = 0; start < all.size();) {
        // Without a final newline find returns npos, and min turns that into the end of the text.
        // For "a\nb" the lines are 0 to 1 and 2 to 3, then start becomes 4 and the loop ends. A
        // trailing newline adds no extra line.
        const size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view text = all.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (text.size() > RecordingLimits::kMaxLineBytes)
            return fail("the line is longer than the " + FileIo::SizeText(RecordingLimits::kMaxLineBytes) +
                        " a frame may take");
        // Blank lines are skipped after being counted, so line numbers in errors still match the
        // file.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        json j;
        if (std::string e = ParseJson(text, j); !e.empty()) return fail(e);
        if (!j.is_object()) return fail("not a JSON object");
        RecordedFrame f;
        if (!j.contains("frame") || !j["frame"].is_number_integer())
            return fail("needs an integer \"frame\"");
        // The number a line must carry is the count of frames already read: 0 for the first, then
        // 1, 2 and so on. A repeated, missing or swapped line therefore fails where it occurs.
        const long expected = long(out.frames.size());
        if (j["frame"].is_number_unsigned() ? j["frame"].get<uint64_t>() != uint64_t(expected)
                                            : j["frame"].get<int64_t>() != expected)
            return fail("frame " + j["frame"].dump() + " where " + std::to_string(expected) +
                        " was expected (one line per frame, in order)");
        f.frame = expected;
        if (!j.contains("dt") || !j["dt"].is_number()) return fail("needs a number \"dt\"");
        const double dt = j["dt"].get<double>();
        // Zero or negative steps would replay a different run; huge ones break every timer.
        if (!(dt > 0 && dt <= kMaxFrameSeconds))
            return fail("\"dt\" must be a frame time above 0 and at most " + Number(kMaxFrameSeconds) +
                        " s, not " + j["dt"].dump());
        f.dt = float(dt);
        // Checked again after narrowing, because a tiny positive double such as 1e-60 passes the
        // test above but becomes 0 as a float.
        if (f.dt <= 0) return fail("\"dt\" " + j["dt"].dump() + " is too small for a frame time");
        if (j.contains("events")) {
            if (!j["events"].is_array()) return fail("\"events\" must be an array");
            if (j["events"].size() > RecordingLimits::kMaxEventsPerFrame)
                return fail(std::to_string(j["events"].size()) + " events in one frame, more than the " +
                            std::to_string(RecordingLimits::kMaxEventsPerFrame) + " a frame may hold");
            for (size_t i = 0; i < j["events"].size(); ++i) {
                // Made anew for each entry, since FromJson leaves unused fields alone and values
                // would otherwise carry over from the previous event.
                InputEvent e;
                std::string err = FromJson(j["events"][i], e);
                if (!err.empty()) return fail("events/" + std::to_string(i) + ": " + err);
                f.events.push_back(e);
            }
        }
        out.frames.push_back(std::move(f));
    }
    // A replay of nothing would end at once and look like a run that went well.
    if (out.frames.empty()) {
        error = name + ": the recording holds no frames";
        return false;
    }
    return true;
}

// A negative frame gets the fallback too. The index counts from the start of the recording,
// whereas ReplayInput::Poll keeps its own position.
float InputRecording::FrameDelta(long frame, float fallback) const {
    return frame >= 0 && frame < long(frames.size()) ? frames[frame].dt : fallback;
}

// Each call uses up one recorded frame, even one without events, so it must be called exactly once
// per frame to stay in step. Past the end it adds nothing.
void ReplayInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    if (next_ >= recording_.frames.size()) return;
    auto& evs = recording_.frames[next_++].events;
    out.insert(out.end(), evs.begin(), evs.end());
}

}  // namespace engine
