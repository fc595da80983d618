#include "app/App.h"

#include <cstdio>
#include <memory>

#include "GameTypes.h"
#include "engine/Engine.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/KeyValueStore.h"

namespace app {

using namespace engine;

int Run(const Options& o) {
    World world;
    EngineOptions eo;
    eo.headless = o.headless;
    eo.seed = o.seed;
    eo.contentRoot = o.content;
    InitEngine(world, eo);
    RegisterGameTypes();

    if (o.validate) {
        std::vector<std::string> errors = ValidateContent(world);
        for (auto& e : errors)
            std::fprintf(stderr, "%s\n", e.c_str());
        if (errors.empty()) std::printf("content is valid\n");
        return errors.empty() ? 0 : 1;
    }

    std::unique_ptr<KeyValueStore> store;
    if (!o.store.empty())
        store = std::make_unique<FileStore>(o.store);
    else if (o.headless)
        store = std::make_unique<MemoryStore>();
    else
        store = std::make_unique<FileStore>(FileStore::DefaultPath());
    world.SetStore(store.get());

    if (std::string err = LoadBuildList(world); !err.empty()) {
        std::fprintf(stderr, "slowfire: %s\n", err.c_str());
        return 1;
    }
    if (world.buildList().empty()) {
        std::fprintf(stderr, "slowfire: the build list has no scenes\n");
        return 1;
    }
    if (std::string err = world.LoadSceneNow(world.buildList()[0], 0); !err.empty()) {
        std::fprintf(stderr, "slowfire: %s\n", err.c_str());
        return 1;
    }
    const long frames = o.frames;
    for (long f = 0; frames < 0 || f < frames; ++f)
        world.Step(1.0f / 60.0f);
    world.SetStore(nullptr);
    return 0;
}

}  // namespace app
