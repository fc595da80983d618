#include "engine/input/InputRecorder.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using json = nlohmann::json;
using T = InputEvent::Type;

constexpr std::pair<T, const char*> kTypeNames[] = {
    {T::PointerDown, "down"}, {T::PointerUp, "up"},      {T::PointerMove, "move"}, {T::KeyDown, "keydown"},
    {T::KeyUp, "keyup"},      {T::ScreenSize, "screen"}, {T::Focus, "focus"},
};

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
            j["focused"] = e.button != 0;
            break;
    }
    return j;
}

std::string FromJson(const json& j, InputEvent& e) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) return "an event needs a \"type\"";
    std::string type = j["type"];
    bool known = false;
    for (auto& [t, n] : kTypeNames)
        if (type == n) e.type = t, known = true;
    if (!known) return "unknown event type \"" + type + "\" (down, up, move, keydown, keyup, screen, focus)";
    auto number = [&j](const char* k, double& out) {
        if (!j.contains(k) || !j[k].is_number()) return false;
        out = j[k].get<double>();
        return true;
    };
    double x = 0, y = 0, b = 0;
    switch (e.type) {
        case T::PointerDown:
        case T::PointerUp:
            if (!number("button", b)) return "\"" + type + "\" needs a number \"button\"";
            e.button = int(b);
            [[fallthrough]];
        case T::PointerMove:
            if (!number("x", x) || !number("y", y)) return "\"" + type + "\" needs numbers \"x\" and \"y\"";
            e.pos = {float(x), float(y)};
            break;
        case T::KeyDown:
        case T::KeyUp:
            if (!j.contains("key") || !j["key"].is_string()) return "\"" + type + "\" needs a \"key\" name";
            e.key = KeyFromName(j["key"].get<std::string>());
            if (e.key == Key::None) return "unknown key \"" + j["key"].get<std::string>() + "\"";
            break;
        case T::ScreenSize:
            if (!number("width", x) || !number("height", y))
                return "\"screen\" needs \"width\" and \"height\"";
            e.size = {int(x), int(y)};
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
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = "not JSON";
        return false;
    }
    error = FromJson(j, out);
    return error.empty();
}

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        error = path + ": cannot write the input recording (check that the folder exists)";
        return nullptr;
    }
    std::unique_ptr<InputRecorder> r(new InputRecorder());
    r->path_ = path;
    r->file_ = f;
    return r;
}

void InputRecorder::Write(const RecordedFrame& f) {
    json line = json::object();
    line["frame"] = f.frame;
    line["dt"] = f.dt;
    json events = json::array();
    for (auto& e : f.events)
        events.push_back(ToJson(e));
    line["events"] = std::move(events);
    std::string text = line.dump() + "\n";
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fflush(file_);
}

bool InputRecording::Load(const std::string& path, InputRecording& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot read the input recording";
        return false;
    }
    out.frames.clear();
    std::string text;
    for (int lineNo = 1; std::getline(in, text); ++lineNo) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        auto fail = [&](const std::string& what) {
            error = path + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        json j = json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
        RecordedFrame f;
        if (!j.contains("frame") || !j["frame"].is_number_integer())
            return fail("needs an integer \"frame\"");
        if (!j.contains("dt") || !j["dt"].is_number()) return fail("needs a number \"dt\"");
        f.frame = j["frame"].get<long>();
        f.dt = j["dt"].get<float>();
        if (f.frame != long(out.frames.size()))
            return fail("frame " + std::to_string(f.frame) + " where " + std::to_string(out.frames.size()) +
                        " was expected (one line per frame, in order)");
        if (j.contains("events")) {
            if (!j["events"].is_array()) return fail("\"events\" must be an array");
            for (size_t i = 0; i < j["events"].size(); ++i) {
                InputEvent e;
                std::string err = FromJson(j["events"][i], e);
                if (!err.empty()) return fail("events/" + std::to_string(i) + ": " + err);
                f.events.push_back(e);
            }
        }
        out.frames.push_back(std::move(f));
    }
    return true;
}

float InputRecording::FrameDelta(long frame, float fallback) const {
    return frame >= 0 && frame < long(frames.size()) ? frames[frame].dt : fallback;
}

void ReplayInput::Poll(long /*frame*/, std::vector<InputEvent>& out) {
    if (next_ >= recording_.frames.size()) return;
    auto& evs = recording_.frames[next_++].events;
    out.insert(out.end(), evs.begin(), evs.end());
}

}  // namespace engine
