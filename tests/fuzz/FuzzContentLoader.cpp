// The content loader on any text as a content file: a scene (an object with "objects"), or an
// asset of any kind (an object with a "type"), read the way --validate reads it, next to the
// shipped content so that its references resolve. No crash, no hang; errors are the loader's.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/World.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

World* g_world = nullptr;
fs::path g_root;
const std::string kInput = "fuzz/input.json";

// A content root of links to the shipped content, with a folder of its own for the input.
void MakeRoot(const fs::path& shipped) {
    // tmpfs where there is one: the input is written and read again at every run.
    const fs::path tmp = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string tmpl = (tmp / "slowfire-fuzz-content-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) fuzz::Fail("no temporary folder");
    g_root = tmpl;
    for (auto& e : fs::directory_iterator(shipped))
        fs::create_symlink(e.path(), g_root / e.path().filename());
    fs::create_directories(g_root / "fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    MakeRoot(Assets::root());
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_root, ec);
    });
    g_world = new World();  // lives to the end of the process, like the game's
    EngineOptions o;
    o.headless = true;
    o.contentRoot = g_root.string();
    InitEngine(*g_world, o);
    RegisterGameTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::ofstream(g_root / kInput, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Validation leaves no objects behind; the shipped assets stay cached, the input is read afresh.
    Assets::Forget(kInput);
    json doc;
    if (!ReadJsonFile(Assets::FullPath(kInput), doc).empty() || !doc.is_object()) return 0;
    World& world = *g_world;
    Scene& scene = world.CreateScene("fuzz");
    if (doc.contains("type")) {
        std::string error;
        if (auto* t = dynamic_cast<Template*>(Assets::Load(kInput, &error))) {
            SceneBuilder b(world, &scene, kInput);
            if (b.BuildTemplate(*t, nullptr)) b.Resolve();
            b.Discard();
        }
    } else {
        SceneBuilder b(world, &scene, kInput);
        if (b.BuildScene(doc)) b.Resolve();
        b.Discard();
    }
    world.UnloadSceneNow(scene);
    return 0;
}
