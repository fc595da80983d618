// Makes at build time what a start would otherwise make: the UI fonts' glyph atlases and the
// samples of every sound recipe in the content. Usage:
//   slowfire_bake CONTENT_ROOT BAKED_DIR FONT.ttf...
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/ui/Font.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kUiBakeSize = 56;

// Every JSON file of type "AudioClip" under the root; returns the number baked, -1 on an error.
int BakeSounds(const fs::path& root) {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        json doc;
        if (!ReadJsonFile(it->path().string(), doc).empty() || !doc.is_object() ||
            doc.value("type", "") != "AudioClip")
            continue;
        const std::string rel = fs::relative(it->path(), root).generic_string();
        AudioClip clip;
        std::string err = AudioClip::Synthesize(doc, clip);
        const std::string out = AudioClip::BakedPath(rel, doc);
        std::error_code mk;
        fs::create_directories(fs::path(out).parent_path(), mk);
        if (err.empty()) err = clip.WriteWav(out);
        if (!err.empty()) {
            std::fprintf(stderr, "slowfire_bake: %s: %s\n", rel.c_str(), err.c_str());
            return -1;
        }
        ++n;
    }
    if (ec) {
        std::fprintf(stderr, "slowfire_bake: %s: %s\n", root.string().c_str(), ec.message().c_str());
        return -1;
    }
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: slowfire_bake CONTENT_ROOT BAKED_DIR FONT.ttf...\n");
        return 2;
    }
    const fs::path baked = argv[2];
    Assets::SetBakedRoot(baked.string());
    // A fresh folder each time, so files of recipes that changed or went away do not linger.
    std::error_code ec;
    fs::remove_all(baked / "sounds", ec);
    fs::remove_all(baked / "fonts", ec);
    const int sounds = BakeSounds(argv[1]);
    if (sounds < 0) return 1;
    for (int i = 3; i < argc; ++i) {
        Font::Atlas atlas;
        std::string err;
        if (!Font::Bake(argv[i], kUiBakeSize, atlas, err) ||
            !(err = Font::WriteAtlas(Font::BakedAtlasPath(argv[i], kUiBakeSize), atlas, argv[i])).empty()) {
            std::fprintf(stderr, "slowfire_bake: %s\n", err.c_str());
            return 1;
        }
    }
    std::printf("slowfire_bake: %d sounds, %d font atlases in %s\n", sounds, argc - 3,
                baked.string().c_str());
    return 0;
}
