// Makes at build time what a start would otherwise make: the UI fonts' glyph atlases and the
// samples of every sound recipe in the content. Usage:
//   slowfire_bake [--sound-list FILE] CONTENT_ROOT BAKED_DIR FONT.ttf...
// With --sound-list the samples are not made: FILE lists every recipe, read and checked, for the
// web page's synthesis worker, each under the path the engine looks for its samples at:
//   "SFSL", u32 count, then per sound: u32 path bytes, the path (UTF-8), u32 numbers, the
//   recipe flattened (f64 each); all little-endian.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"
#include "engine/ui/Font.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kUiBakeSize = 56;

void PutU32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(static_cast<uint8_t>(v >> (8 * i))));
}

// Every JSON file of type "AudioClip" under the root, baked as samples or, with a list, written
// into it; returns the number of sounds, -1 on an error.
int BakeSounds(const fs::path& root, std::string* list) {
    int n = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        json doc;
        if (!ReadJsonFile(it->path().string(), doc).empty() || !doc.is_object() ||
            doc.value("type", "") != "AudioClip")
            continue;
        const std::string rel = fs::relative(it->path(), root).generic_string();
        const std::string out = AudioClip::BakedPath(rel, doc);
        std::string err;
        if (list) {
            SoundRecipe recipe;
            if ((err = AudioClip::ReadRecipe(doc, recipe)).empty()) {
                const std::vector<double> flat = recipe.Flatten();
                PutU32(*list, static_cast<uint32_t>(out.size()));
                list->append(out);
                PutU32(*list, static_cast<uint32_t>(flat.size()));
                for (double v : flat) {
                    uint64_t bits;
                    std::memcpy(&bits, &v, sizeof bits);
                    for (int i = 0; i < 8; ++i)
                        list->push_back(static_cast<char>(static_cast<uint8_t>(bits >> (8 * i))));
                }
            }
        } else {
            AudioClip clip;
            err = AudioClip::Synthesize(doc, clip);
            std::error_code mk;
            fs::create_directories(fs::path(out).parent_path(), mk);
            if (err.empty()) err = clip.WriteWav(out);
        }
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
    std::string listPath;
    if (argc > 2 && std::string(argv[1]) == "--sound-list") {
        listPath = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        std::fprintf(stderr, "usage: slowfire_bake [--sound-list FILE] CONTENT_ROOT BAKED_DIR FONT.ttf...\n");
        return 2;
    }
    const fs::path baked = argv[2];
    Assets::SetBakedRoot(baked.string());
    // A fresh folder each time, so files of recipes that changed or went away do not linger.
    std::error_code ec;
    fs::remove_all(baked / "sounds", ec);
    fs::remove_all(baked / "fonts", ec);
    std::string list;
    const int sounds = BakeSounds(argv[1], listPath.empty() ? nullptr : &list);
    if (sounds < 0) return 1;
    if (!listPath.empty()) {
        std::string file = "SFSL";
        PutU32(file, static_cast<uint32_t>(sounds));
        file += list;
        std::error_code mk;
        fs::create_directories(fs::path(listPath).parent_path(), mk);
        if (!FileIo::Write(listPath, file)) {
            std::fprintf(stderr, "slowfire_bake: %s: cannot write\n", listPath.c_str());
            return 1;
        }
    }
    for (int i = 3; i < argc; ++i) {
        Font::Atlas atlas;
        std::string err;
        if (!Font::Bake(argv[i], kUiBakeSize, atlas, err) ||
            !(err = Font::WriteAtlas(Font::BakedAtlasPath(argv[i], kUiBakeSize), atlas, argv[i])).empty()) {
            std::fprintf(stderr, "slowfire_bake: %s\n", err.c_str());
            return 1;
        }
    }
    std::printf("slowfire_bake: %d sounds%s, %d font atlases in %s\n", sounds,
                listPath.empty() ? "" : (" listed in " + listPath).c_str(), argc - 3, baked.string().c_str());
    return 0;
}
