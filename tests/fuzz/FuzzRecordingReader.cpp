// The input-recording reader on any text: no crash, errors name the file and line, and every
// frame it accepts holds numbers the replay can use as they are.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/input/InputRecorder.h"

using engine::InputEvent;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    engine::InputRecording rec;
    std::string error;
    if (!engine::InputRecording::Parse(in, "fuzz.jsonl", rec, error)) {
        fuzz::Check(error.rfind("fuzz.jsonl:", 0) == 0, "an error without the file and line: " + error);
        fuzz::Check(rec.frames.empty(), "a refused recording kept frames");
        return 0;
    }
    for (size_t i = 0; i < rec.frames.size(); ++i) {
        const engine::RecordedFrame& f = rec.frames[i];
        fuzz::Check(f.frame == long(i), "frames out of order");
        fuzz::Check(std::isfinite(f.dt) && f.dt > 0 && f.dt <= 1, "a frame time outside (0, 1]");
        for (const InputEvent& e : f.events) {
            fuzz::Check(std::isfinite(e.pos.x) && std::isfinite(e.pos.y), "a position that is not finite");
            fuzz::Check(e.button >= 0 && e.button < engine::kPointerButtons, "a button out of range");
            if (e.type == InputEvent::Type::ScreenSize)
                fuzz::Check(e.size.x >= 1 && e.size.y >= 1, "a screen without pixels");
        }
    }
    return 0;
}
