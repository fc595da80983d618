#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FileIo.h"
#include "engine/input/InputBackend.h"

namespace engine {

/// One recorded frame: its real time step and the events delivered at its start.
struct RecordedFrame {
    long frame = 0;  // 0 for the first frame of the run
    float dt = 0;
    std::vector<InputEvent> events;
    bool operator==(const RecordedFrame&) const = default;
};

/// What a recording may hold; the reader refuses more, and the recorder never writes more.
struct RecordingLimits {
    static constexpr size_t kMaxBytes = size_t(256) << 20;  // hours of play
    static constexpr size_t kMaxLineBytes = size_t(1) << 20;
    static constexpr size_t kMaxEventsPerFrame = 4096;  // a long stall under a fast mouse stays far below
};

/// Writes a run's input as JSON lines, one per frame:
///     {"frame":12,"dt":0.016667,"events":[{"type":"down","button":0,"x":100,"y":200}]}
/// so that a headless replay of the file reproduces the run. Each line goes to the file as it is
/// written, so a crash keeps every finished frame.
class InputRecorder {
  public:
    /// Opens (truncates) the file; null with error set when it cannot be written.
    static std::unique_ptr<InputRecorder> Open(const std::string& path, std::string& error);
    /// Appends the frame's line; false, with error() set, when the write failed or fell short or
    /// the recording would outgrow RecordingLimits (a replay could not read it). Nothing is
    /// written after a failure.
    bool Write(const RecordedFrame& f);
    const std::string& path() const { return path_; }
    const std::string& error() const { return error_; }

  private:
    InputRecorder() = default;
    std::string path_;
    File file_;
    size_t bytes_ = 0;
    std::string error_;
};

/// A recording read back.
struct InputRecording {
    std::vector<RecordedFrame> frames;  // in frame order, one per frame

    /// Reads a file written by InputRecorder; error names the file and line on bad content. Only
    /// a regular file of at most RecordingLimits::kMaxBytes is read.
    static bool Load(const std::string& path, InputRecording& out, std::string& error);
    /// Reads the lines of a recording's text; name stands for the file in errors ("name:line: what",
    /// quoting at most a short excerpt). Lines, events per frame and the text are bounded by
    /// RecordingLimits; frame times must be above 0 and at most 1 s, positions finite and within
    /// 10^6 pixels, buttons and screen sizes whole numbers in range. On an error out is left empty.
    static bool Parse(std::string_view text, const std::string& name, InputRecording& out,
                      std::string& error);
    /// The time step of a frame; fallback past the end.
    float FrameDelta(long frame, float fallback = 1.0f / 60.0f) const;
};

/// Plays a recording back through the same path live input takes: each poll delivers the next
/// recorded frame's events, whatever the world's frame number (a run may start mid-world).
class ReplayInput final : public InputBackend {
  public:
    explicit ReplayInput(InputRecording recording) : recording_(std::move(recording)) {}
    void Poll(long frame, std::vector<InputEvent>& out) override;
    const InputRecording& recording() const { return recording_; }

  private:
    InputRecording recording_;
    size_t next_ = 0;
};

/// JSON text of one event and back ("down"/"up"/"move"/"keydown"/"keyup"/"screen").
std::string EventToJson(const InputEvent& e);
bool EventFromJson(const std::string& text, InputEvent& out, std::string& error);

}  // namespace engine
