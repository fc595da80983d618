/*
 * Checks the picture folders that runs leave behind, and the contact sheets made from them, by
 * starting the built programs as child processes. The sheet tests make up small run folders in
 * flat red or blue, run the contact sheet tool on them, then read the colour at chosen pixels of
 * the sheet to tell which picture landed where. The remaining tests run the game itself with
 * --screenshots and look at the files it leaves. Each test works in temporary folders of its own,
 * so no run sees another test's pictures.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/RunGame.h"
#include "engine/content/Fields.h"
#include "engine/render/Renderer.h"

namespace {

namespace fs = std::filesystem;

using e2e::Outcome;

bool HaveDisplay() {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// A run folder as --screenshots leaves it: one flat-coloured picture per frame and its record.
void FakeRun(const fs::path& dir, const engine::json& run, const std::vector<long>& frames, uint8_t r,
             uint8_t b) {
    // An existing folder is no error, so a second call can replace single frames of a run made
    // earlier.
    fs::create_directories(dir);
    std::vector<uint8_t> px(size_t(40) * 80 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = 0;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    for (long f : frames) {
        char name[16];
        std::snprintf(name, sizeof name, "%06ld.png", f);
        // A failed ASSERT here returns from this helper only; the calling test carries on with the
        // folder half made.
        ASSERT_EQ(engine::WritePng((dir / name).string(), 40, 80, px), "");
    }
    // A null record writes nothing: a new folder then has pictures but no run.json, and an older
    // run.json stays as it was.
    if (!run.is_null()) std::ofstream(dir / "run.json") << run.dump();
}

engine::json RunRecord(unsigned seed, const std::string& level = "0:0",
                       const std::string& input = "autoplay") {
    return {{"seed", seed}, {"level", level}, {"input", input}, {"every", 30}};
}

// A picture that cannot be loaded leaves w and h at 0 and px empty. Red and Blue do not check
// their range, so a test must assert the size before it reads a pixel.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    explicit Picture(const fs::path& p) {
        int n = 0;
        // The last argument asks for four channels whatever the file holds, which is why the pixel
        // index steps by 4.
        if (uint8_t* d = stbi_load(p.string().c_str(), &w, &h, &n, 4)) {
            px.assign(d, d + size_t(w) * h * 4);
            stbi_image_free(d);
        }
    }
    int Red(int x, int y) const { return px[(size_t(y) * w + x) * 4]; }
    int Blue(int x, int y) const { return px[(size_t(y) * w + x) * 4 + 2]; }
};

TEST(ReviewShots, TheSheetPairsBeforeAndAfterFrameByFrameOnlyWhereBothHaveTheFrame) {
    e2e::TempFolder dir;
    FakeRun(dir.path / "before", RunRecord(7), {30, 60, 90}, 220, 0);
    FakeRun(dir.path / "after", RunRecord(7), {60, 90, 120}, 0, 220);
    const std::string out = (dir.path / "pair.png").string();
    Outcome o = e2e::RunGame(dir.path,
                             {"--before", (dir.path / "before").string(), "--after",
                              (dir.path / "after").string(), "--out", out, "--columns", "1"},
                             SLOWFIRE_CONTACT_SHEET);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    // Frames 60 and 90 are in both runs; 30 has no after picture and 120 no before picture, so two
    // pairs remain.
    EXPECT_NE(o.out.find("2 pairs"), std::string::npos) << o.out;
    Picture sheet(out);
    ASSERT_GT(sheet.w, 0);
    // One pair a row: each row's left picture is the before run's, the right one the after run's.
    const int header = 60, cell = 80 + 22 + 6;
    for (int row = 0; row < 2; ++row) {
        // The middle of an 80-pixel-high picture: row 0 is read at 60 + 40 = 100, row 1 at 60 +
        // 108 + 40 = 208.
        const int y = header + row * cell + 40;
        EXPECT_GT(sheet.Red(6 + 20, y), 200) << "row " << row;
        EXPECT_GT(sheet.Blue(6 + 40 + 6 + 20, y), 200) << "row " << row;
    }
    // Two rows and the bottom margin: 60 + 2 * 108 + 6 = 282, so a third, unpaired row would show
    // here.
    EXPECT_EQ(sheet.h, header + 2 * cell + 6);
}

TEST(ReviewShots, TheSheetOfOneRunTilesItsPicturesInFrameOrderWithinTheRangeAskedFor) {
    e2e::TempFolder dir;
    FakeRun(dir.path / "run", RunRecord(1), {30, 60, 90, 120, 150}, 200, 0);
    FakeRun(dir.path / "run", engine::json(), {90}, 0, 200);  // the one blue frame
    Outcome o = e2e::RunGame(dir.path, {(dir.path / "run").string(), "--from", "60", "--to", "120"},
                             SLOWFIRE_CONTACT_SHEET);
    ASSERT_EQ(o.exitCode, 0) << o.err;
    EXPECT_NE(o.out.find("3 frames"), std::string::npos) << o.out;
    Picture sheet(dir.path / "run" / "sheet.png");
    // Three 40-wide pictures with 6-pixel gaps make 6 + 3 * 46 = 144; both ends of the range, 60
    // and 120, are included.
    ASSERT_EQ(sheet.w, 6 + 3 * (40 + 6));
    EXPECT_GT(sheet.Red(6 + 20, 70), 150);           // frame 60
    EXPECT_GT(sheet.Blue(6 + 46 + 20, 70), 150);     // frame 90
    EXPECT_GT(sheet.Red(6 + 2 * 46 + 20, 70), 150);  // frame 120
}

// The records of two runs and the words stderr must hold when they are refused; a null record
// stands for a run without run.json.
struct Refusal {
    engine::json before, after;
    std::string mention;
};

TEST(ReviewShots, RunsThatDoNotShowTheSameMomentsAreNotPaired) {
    const std::vector<Refusal> cases = {
        {RunRecord(1), RunRecord(2), "differ in seed"},
        {RunRecord(1, "0:1"), RunRecord(1, "0:2"), "differ in level"},
        {RunRecord(1, "0:0", "autoplay"), RunRecord(1, "0:0", "autoplay=human"), "differ in input"},
        {RunRecord(1, "0:0", "live"), RunRecord(1, "0:0", "live"), "live runs cannot be paired"},
        {engine::json(), RunRecord(1), "need their run.json"},
    };
    // Both runs have frame 30, so a refusal can come only from their records, not from a lack of
    // common frames. The two live records are equal and are still refused.
    for (const Refusal& c : cases) {
        e2e::TempFolder dir;
        FakeRun(dir.path / "a", c.before, {30}, 200, 0);
        FakeRun(dir.path / "b", c.after, {30}, 0, 200);
        Outcome o = e2e::RunGame(dir.path,
                                 {"--before", (dir.path / "a").string(), "--after", (dir.path / "b").string(),
                                  "--out", (dir.path / "p.png").string()},
                                 SLOWFIRE_CONTACT_SHEET);
        EXPECT_EQ(o.exitCode, 1) << c.mention;
        EXPECT_NE(o.err.find(c.mention), std::string::npos) << o.err;
        EXPECT_FALSE(fs::exists(dir.path / "p.png")) << c.mention;
    }
}

TEST(ReviewShots, AFolderThatHoldsAnotherRunsPicturesIsRefusedAndKept) {
    e2e::TempFolder dir;
    FakeRun(dir.path / "shots", engine::json(), {30}, 10, 10);
    const auto before = fs::file_size(dir.path / "shots" / "000030.png");
    // The folder has a picture but no run.json, so the picture alone must be enough for the
    // refusal.
    Outcome o = e2e::RunGame(dir.path, {"--frames", "1", "--screenshots", (dir.path / "shots").string()});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("already holds a run's pictures"), std::string::npos) << o.err;
    EXPECT_EQ(fs::file_size(dir.path / "shots" / "000030.png"), before);
    EXPECT_FALSE(fs::exists(dir.path / "shots" / "run.json"));
}

TEST(ReviewShots, WritingPicturesDoesNotChangeTheRun) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    e2e::TempFolder dir;
    // The same seeded bot run into its first level, pictured every third frame and only at its
    // last: the last frames are the same however many pictures came before.
    for (const char* every : {"3", "45"}) {
        // Each run gets its own store file, 3.json or 45.json beside its folder, so progress saved
        // by the first cannot alter the second. 45 is a multiple of 3, so both runs picture frame
        // 45.
        Outcome o = e2e::RunGame(
            dir.path, {"--autoplay", "--frames", "45", "--store", (dir.path / every).string() + ".json",
                       "--screenshots", (dir.path / every).string(), "--screenshot-every", every});
        ASSERT_EQ(o.exitCode, 0) << o.err;
    }
    EXPECT_TRUE(fs::exists(dir.path / "3" / "000003.png"));
    EXPECT_FALSE(fs::exists(dir.path / "45" / "000003.png"));
    EXPECT_EQ(e2e::Slurp(dir.path / "3" / "000045.png"), e2e::Slurp(dir.path / "45" / "000045.png"));
    const engine::json run = engine::json::parse(e2e::Slurp(dir.path / "45" / "run.json"));
    EXPECT_EQ(run["seed"], 1);
    EXPECT_EQ(run["input"], "autoplay");
    EXPECT_EQ(run["level"], "0:0");  // the level the bot started
    EXPECT_EQ(run["every"], 45);
    EXPECT_EQ(run["frames"], 45);
}

}  // namespace
