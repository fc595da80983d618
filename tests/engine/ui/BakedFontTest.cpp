/*
 * Checks the baked glyph atlases that Font loads: the one on disk must equal a fresh bake, and
 * ReadAtlas must refuse a file that does not suit the given font file and size. The refusal test
 * bakes, writes and reads back a good atlas first, then spoils one thing at a time. It works on
 * copies in a directory named after the process id, so runs side by side do not collide.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/ui/Font.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The atlas a start reads is the one baking gives, and the build made it for the UI font.
TEST(BakedFont, TheBuildsAtlasMatchesBakingAndIsRead) {
    const std::string ttf = Font::DefaultFile(false);
    Font::Atlas fromBuild, baked;
    std::string error;
    ASSERT_TRUE(Font::ReadAtlas(Font::BakedAtlasPath(ttf, 56), ttf, 56, fromBuild, error)) << error;
    ASSERT_TRUE(Font::Bake(ttf, 56, baked, error)) << error;
    EXPECT_EQ(fromBuild.coverage, baked.coverage);
    EXPECT_EQ(fromBuild.height, baked.height);
    ASSERT_EQ(fromBuild.glyphs.size(), baked.glyphs.size());
    // Glyphs are indexed from the space character, code 32, so 'A' (65) is entry 33.
    EXPECT_EQ(fromBuild.glyphs['A' - 32].uv, baked.glyphs['A' - 32].uv);
    EXPECT_EQ(fromBuild.glyphs['A' - 32].advance, baked.glyphs['A' - 32].advance);
    const Font* ui = Font::Default(false);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->texture().height, baked.height);
    // GL's first row is the bottom one, so the first texel's alpha, byte 3, comes from the start
    // of the atlas's last row.
    EXPECT_EQ(ui->texture().pixels[3], baked.coverage[static_cast<size_t>(baked.height - 1) * baked.width])
        << "coverage is the alpha, rows in the GL order";
}

// An atlas made from another version of the font file, or cut short, is refused.
TEST(BakedFont, AnAtlasOfAnotherFontFileOrCutShortIsRefused) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("baked_font_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path ttf = dir / "copy.ttf", atlasPath = dir / "copy-56.atlas";
    fs::copy_file(Font::DefaultFile(false), ttf, fs::copy_options::overwrite_existing);
    Font::Atlas a, back;
    std::string error;
    ASSERT_TRUE(Font::Bake(ttf.string(), 56, a, error)) << error;
    ASSERT_EQ(Font::WriteAtlas(atlasPath.string(), a, ttf.string()), "");
    ASSERT_TRUE(Font::ReadAtlas(atlasPath.string(), ttf.string(), 56, back, error)) << error;
    EXPECT_FALSE(Font::ReadAtlas(atlasPath.string(), ttf.string(), 40, back, error)) << "another size";

    std::ofstream(ttf, std::ios::app | std::ios::binary) << '\0';
    EXPECT_FALSE(Font::ReadAtlas(atlasPath.string(), ttf.string(), 56, back, error));
    EXPECT_NE(error.find("another version"), std::string::npos) << error;

    fs::resize_file(atlasPath, fs::file_size(atlasPath) / 2);
    // The original font is restored so that only the halved atlas can cause the refusal.
    fs::copy_file(Font::DefaultFile(false), ttf, fs::copy_options::overwrite_existing);
    EXPECT_FALSE(Font::ReadAtlas(atlasPath.string(), ttf.string(), 56, back, error));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
