/*
 * Runs the engine headless under scripted input, records it to a file, replays that file and
 * demands the same view of every frame. A probe component turns what a game can read in its update
 * into one text line, so two runs compare as two lists of strings. The remaining tests feed the
 * loader damaged, oversized and non-regular files and check that each is refused with an error
 * naming the place. Files go under the test temp folder and are removed at the end of each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/MainLoop.h"

namespace engine {
namespace {

// Writes what the game sees each frame, as one line.
class InputProbe : public Component {
  public:
    // Not owned. It must be set before the first update, since OnUpdate writes through it without
    // a check.
    std::vector<std::string>* out = nullptr;
    void OnUpdate() override {
        char line[200];
        vec3 p = Input::mousePosition();
        // Flags print as 0 or 1, so "110" after dt means pressed this frame, held, not released. A
        // replay that shifts an event by one frame therefore changes the text.
        std::snprintf(line, sizeof line,
                      "dt=%.6f %d%d%d pos=%g,%g W=%d%d mx=%g fire2=%d screen=%dx%d focused=%d",
                      Time::unscaledDelta(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                      Input::GetMouseButtonUp(0), p.x, p.y, Input::GetKeyDown(Key::W), Input::GetKey(Key::W),
                      Input::GetAxis("Mouse X"), Input::GetButton("Fire2"), Screen::width(), Screen::height(),
                      Application::isFocused());
        out->push_back(line);
    }
};

// The process id keeps test processes that run at the same time from writing each other's files.
std::string TempPath(const char* name) {
    return ::testing::TempDir() + "/" + std::to_string(getpid()) + "-" + name;
}

// Builds a new world for each run, so nothing carries over from the recorded run to the replayed
// one but the file. The script is called before the loop starts, to queue its events by frame
// number; a replay passes null because its events come from the file.
std::vector<std::string> RunProbed(const LoopOptions& options, void (*script)(ScriptedInput&)) {
    // Declared before the world so that it outlives the probe that holds its address.
    std::vector<std::string> seen;
    World world;
    InitEngine(world, EngineOptions{});
    world.CreateScene("probe");
    Object::Create("probe").AddComponent<InputProbe>().out = &seen;
    if (script) script(*world.GetSystem<InputSystem>()->scripted());
    LoopResult r = RunHeadless(world, options);
    // ASSERT_EQ cannot be used here: it returns without a value, and this function returns a
    // vector.
    EXPECT_EQ(r.exitCode, 0) << r.error;
    return seen;
}

// Records 12 frames, replays them in a second world and compares the probe lines, then checks that
// loading, writing and loading again loses nothing.
TEST(RecordReplay, AHeadlessReplayReproducesTheRecordedRun) {
    const std::string file = TempPath("run.jsonl");
    LoopOptions record;
    record.frames = 12;
    record.fixedDt = 1.0f / 30.0f;  // the replay must take the recorded steps, not its own
    record.recordPath = file;
    // The lambda captures nothing, which lets it convert to the plain function pointer RunProbed
    // takes.
    auto script = [](ScriptedInput& s) {
        s.At(0).ScreenSize(720, 1560);
        s.At(1).PointerDown(100.5f, 200.25f).KeyDown(Key::W);
        s.At(2).PointerMove(130, 190).PointerDown(9, 9, 1);
        s.At(4).PointerUp().PointerDown(50, 60).PointerUp();  // release, then a tap, in one frame
        s.At(6).KeyUp(Key::W).PointerUp(1).PointerMove(70, 80);
        s.At(9).ScreenSize(1080, 2340);
        // The window loses the focus and gets it back: a replay must pause where the run did.
        InputEvent lost, back;
        // The button field tells the two focus events apart: 1 on the one that brings the focus
        // back, the default on the one that loses it.
        lost.type = back.type = InputEvent::Type::Focus;
        back.button = 1;
        s.At(7).Add(lost);
        s.At(10).Add(back);
    };
    std::vector<std::string> recorded = RunProbed(record, script);
    // Stops the test here if lines are absent, as the checks below index up to 11.
    ASSERT_EQ(recorded.size(), 12u);
    // Proves the focus really changed in the recorded run, as two runs that both ignored it would
    // also compare equal. Each check looks one frame after its event: 7 is seen at 8, and 10 at
    // 11.
    EXPECT_NE(recorded[8].find("focused=0"), std::string::npos) << recorded[8];
    EXPECT_NE(recorded[11].find("focused=1"), std::string::npos) << recorded[11];

    LoopOptions replay;
    replay.replayPath = file;  // frames: as many as were recorded
    std::vector<std::string> replayed = RunProbed(replay, nullptr);
    EXPECT_EQ(replayed, recorded);

    // The file reads back to the same frames a second time (what a later replay sees).
    InputRecording a, b;
    std::string error;
    ASSERT_TRUE(InputRecording::Load(file, a, error)) << error;
    ASSERT_EQ(a.frames.size(), 12u);
    EXPECT_FLOAT_EQ(a.frames[3].dt, 1.0f / 30.0f);
    const std::string copy = TempPath("copy.jsonl");
    {
        // The inner block ends the recorder's life before the copy is loaded below.
        std::string err;
        auto rec = InputRecorder::Open(copy, err);
        ASSERT_TRUE(rec) << err;
        for (auto& f : a.frames)
            rec->Write(f);
    }
    ASSERT_TRUE(InputRecording::Load(copy, b, error)) << error;
    // Compares the frames in full, so a step or coordinate that lost digits on the way through the
    // text would show up.
    EXPECT_EQ(a.frames, b.frames);
    std::remove(file.c_str());
    std::remove(copy.c_str());
}

// Writes each text to a file and expects the load to fail with a message that starts with the
// file's path and, where one line is at fault, its number. Lines count from 1, frames and events
// from 0.
TEST(RecordReplay, BadRecordingsNameTheLine) {
    struct Case {
        const char* text;
        const char* expect;
    };
    const Case cases[] = {
        {"{\"frame\":0,\"dt\":0.1,\"events\":[]}\nnot json\n",
         ":2: malformed JSON: parse error at line 1, column 2"},
        {"[1]\n", ":1: not a JSON object"},
        {"{\"frame\":1,\"dt\":0.1}\n", ":1: frame 1 where 0 was expected"},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"keydown\",\"key\":\"Banana\"}]}\n",
         ":1: events/0: unknown key \"Banana\""},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"down\",\"x\":1}]}\n",
         ":1: events/0: \"down\" needs"},
        {"{\"frame\":0}\n", ":1: needs a number \"dt\""},
        {"", ": the recording holds no frames"},
        {"\n \n\t\n", ": the recording holds no frames"},
        // Frame times that would replay another run or break the timers.
        {"{\"frame\":0,\"dt\":1e300}\n",
         ":1: \"dt\" must be a frame time above 0 and at most 1 s, not 1e+300"},
        {"{\"frame\":0,\"dt\":0}\n", ":1: \"dt\" must be a frame time above 0"},
        {"{\"frame\":0,\"dt\":0.1}\n{\"frame\":1,\"dt\":-0.016}\n",
         ":2: \"dt\" must be a frame time above 0"},
        {"{\"frame\":0,\"dt\":1e-50}\n", ":1: \"dt\" 1e-50 is too small"},
        {"{\"frame\":18446744073709551615,\"dt\":0.1}\n", ":1: frame 18446744073709551615 where 0"},
        // Numbers that would not fit the int or float they become.
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"down\",\"button\":1e300,\"x\":1,\"y\":1}]}\n",
         ":1: events/0: \"down\" needs a whole number \"button\" from 0 to 2"},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"up\",\"button\":3,\"x\":1,\"y\":1}]}\n",
         ":1: events/0: \"up\" needs a whole number \"button\""},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"move\",\"x\":1e39,\"y\":1}]}\n",
         ":1: events/0: \"move\" needs numbers \"x\" and \"y\" within 1e+06 pixels"},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"screen\",\"width\":1e300,\"height\":9}]}\n",
         ":1: events/0: \"screen\" needs whole numbers \"width\" and \"height\" from 1 to 65536"},
        {"{\"frame\":0,\"dt\":0.1,\"events\":[{\"type\":\"screen\",\"width\":0,\"height\":9}]}\n",
         ":1: events/0: \"screen\" needs whole numbers"},
    };
    const std::string file = TempPath("bad.jsonl");
    for (const Case& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before Load opens it. Opening also drops the previous case's text.
        std::ofstream(file) << c.text;
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(file, r, error)) << c.text;
        // A search and not an equality, because several table entries hold only the start of the
        // message.
        EXPECT_NE(error.find(file + c.expect), std::string::npos) << error;
    }
    std::remove(file.c_str());
    // The path now names no file, and that must fail too.
    InputRecording r;
    std::string error;
    EXPECT_FALSE(InputRecording::Load(file, r, error));
}

// What a recording may hold is bounded, and the error quotes a short excerpt at most.
TEST(RecordReplay, RecordingsPastTheirBoundsAreRefusedWithAShortError) {
    // Left open after the events key: each case adds the value and closes the object.
    const std::string line0 = "{\"frame\":0,\"dt\":0.1,\"events\":";
    std::string many = "[";
    // The <= makes one event more than the limit, the 4097 of the message against the 4096
    // allowed.
    for (size_t i = 0; i <= RecordingLimits::kMaxEventsPerFrame; ++i)
        many += std::string(i ? "," : "") + "{\"type\":\"move\",\"x\":1,\"y\":2}";
    many += "]";
    struct Case {
        std::string text;
        std::string expect;
    };
    const Case cases[] = {
        {line0 + std::string(200, '[') + std::string(200, ']') + "}",
         ":1: /events/0/0/0/.../0/0/0: nested deeper than 128"},
        {"{\"frame\":0,\"dt\":0.1,\"frame\":1}", ":1: /: the key \"frame\" appears twice in one object"},
        {line0 + many + "}", ":1: 4097 events in one frame, more than the 4096 a frame may hold"},
        {line0 + "[]}\n" + line0 + "[],\"pad\":\"" + std::string(RecordingLimits::kMaxLineBytes, ' ') + "\"}",
         ":2: the line is longer than the 1 MiB a frame may take"},
        {line0 + "[{\"type\":\"" + std::string(100000, 'x') + "\"}]}",
         ":1: events/0: unknown event type \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
    };
    for (const Case& c : cases) {
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Parse(c.text, "run.jsonl", r, error));
        // rfind with position 0 matches only at the start, so this is a prefix test.
        EXPECT_EQ(error.rfind("run.jsonl" + c.expect, 0), 0u) << error.substr(0, 300);
        EXPECT_LT(error.size(), 300u);
        // Holds even where the first line was a good frame: a refused recording leaves no partial
        // result.
        EXPECT_TRUE(r.frames.empty());
    }
}

// Only a regular file is read: anything else is refused at once, never waited on nor read for ever.
TEST(RecordReplay, ARecordingThatIsNoRegularFileIsRefusedWithoutWaiting) {
    const std::string fifo = TempPath("fifo.jsonl"), dir = TempPath("folder.jsonl");
    // mkfifo fails on an existing path, so a leftover from an earlier run has to go first.
    std::remove(fifo.c_str());
    // Opening a FIFO to read normally blocks until a writer appears, and none ever does here. A
    // loader that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ::mkdir(dir.c_str(), 0755);
    // /dev/zero covers the other danger: it opens at once but never reaches an end.
    const std::pair<std::string, std::string> cases[] = {
        {"/dev/zero", "/dev/zero: cannot read the input recording: is a device, not a regular file"},
        {fifo, fifo + ": cannot read the input recording: is a FIFO, not a regular file"},
        {dir, dir + ": cannot read the input recording: is a directory, not a regular file"},
    };
    for (auto& [path, expect] : cases) {
        InputRecording r;
        std::string error;
        EXPECT_FALSE(InputRecording::Load(path, r, error));
        EXPECT_EQ(error, expect);
    }
    std::string error;
    // The recorder must refuse the FIFO as well, since opening one to write normally blocks until
    // there is a reader.
    EXPECT_EQ(InputRecorder::Open(fifo, error), nullptr);
    EXPECT_EQ(error.rfind(fifo + ": cannot write the input recording: ", 0), 0u) << error;
    std::remove(fifo.c_str());
    ::rmdir(dir.c_str());
}

}  // namespace
}  // namespace engine
