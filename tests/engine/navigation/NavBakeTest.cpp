// Baked navmeshes: the tile-set file, and a scene loading its baked state only while it matches.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavBaker.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

// A 20 m floor with a wall across its middle: a mesh of several tiles.
std::unique_ptr<NavMesh> WalledMesh() {
    NavGeometry g;
    // The floor's top face lies at y = 0 (centre -0.5, height 1). The wall stands on it from x =
    // -5 to 5, leaving 5 m at either end, so a path from z = 8 to z = -8 has to go round.
    g.AddBox(mat4(1), {0, -0.5f, 0}, {20, 1, 20}, true);
    g.AddBox(mat4(1), {0, 1, 0}, {10, 2, 0.5f}, false);
    NavMeshBuildSettings s;
    s.tileSize = 32;
    return NavMesh::Build(g, s);
}

// Copies the bytes instead of casting the pointer, which avoids alignment and aliasing trouble.
// The value is read in the machine's own byte order.
int32_t IntAt(const std::vector<unsigned char>& b, size_t at) {
    int32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

TEST(NavTileSet, SavedTilesLoadIntoTheSameMeshInTheDetourTileSetLayout) {
    std::unique_ptr<NavMesh> built = WalledMesh();
    ASSERT_TRUE(built);
    ASSERT_GT(built->tileCount(), 1);
    const std::vector<unsigned char> bytes = built->Tiles().Write();
    // header {magic 'MSET', version 1, tile count, dtNavMeshParams (28 bytes)}, then {ref, size, data}.
    EXPECT_EQ(IntAt(bytes, 0), 'M' << 24 | 'S' << 16 | 'E' << 8 | 'T');
    EXPECT_EQ(IntAt(bytes, 4), 1);
    EXPECT_EQ(IntAt(bytes, 8), built->tileCount());
    // The params fill bytes 12 to 39, so the first tile's reference is at 40, its size at 44 and
    // its data at 48.
    EXPECT_NE(IntAt(bytes, 40), 0) << "the first tile's reference";
    EXPECT_EQ(IntAt(bytes, 48), 'D' << 24 | 'N' << 16 | 'A' << 8 | 'V') << "Detour's own tile header";

    NavTileSet read;
    ASSERT_EQ(read.Read(bytes), "");
    std::string error;
    std::unique_ptr<NavMesh> loaded = NavMesh::FromTiles(read, built->settings(), &error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->polygonCount(), built->polygonCount());
    std::vector<vec3> a, b;
    ASSERT_TRUE(built->CalculatePath({0, 0, 8}, {0, 0, -8}, a));
    ASSERT_TRUE(loaded->CalculatePath({0, 0, 8}, {0, 0, -8}, b));
    ASSERT_EQ(a.size(), b.size());
    // Exact equality is meant: the loaded mesh runs on the same tile data, so the path search must
    // give identical floats.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i], b[i]);
    EXPECT_EQ(loaded->Tiles().Write(), bytes) << "saving again gives the same bytes";
}

TEST(NavTileSet, DamagedFilesAreRefusedWithAReason) {
    const std::vector<unsigned char> good = WalledMesh()->Tiles().Write();
    struct Case {
        const char* name;
        std::function<void(std::vector<unsigned char>&)> damage;
        const char* expected;  // from Read, or (when empty) Detour refuses the tiles
    };
    // Each case damages one place in a good file. Offsets follow the layout above: byte 4 is the
    // low byte of the version, byte 8 that of the tile count, and byte 48 the start of the first
    // tile's data.
    const Case cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "too short"},
        {"magic", [](auto& b) { b[0] ^= 1; }, "no MSET header"},
        {"version", [](auto& b) { b[4] = 2; }, "version 2"},
        {"cut", [](auto& b) { b.resize(b.size() - 1); }, "past the end"},
        {"trailing", [](auto& b) { b.push_back(0); }, "after the last tile"},
        {"tile count", [](auto& b) { b[8] = 0x7f; }, "bad tile count"},
        {"tile header", [](auto& b) { b[48] ^= 1; }, ""},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.damage(bytes);
        NavTileSet set;
        const std::string why = set.Read(bytes);
        if (*c.expected) {
            EXPECT_NE(why.find(c.expected), std::string::npos) << c.name << ": " << why;
            continue;
        }
        // Read checks only the container, so a spoiled tile header passes it and has to be caught
        // when FromTiles hands the tile to Detour.
        ASSERT_EQ(why, "") << c.name;
        std::string error;
        EXPECT_FALSE(NavMesh::FromTiles(set, {}, &error)) << c.name;
        EXPECT_NE(error, "") << c.name;
    }
}

// A content root of its own holding the navigation fixture level as "scenes/yard.json".
class BakedScene : public ::testing::Test {
  protected:
    // One folder per test: CTest runs them side by side.
    fs::path root =
        fs::temp_directory_path() /
        ("slowfire_navbake_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "_" + std::to_string(::getpid()));
    World world;
    std::vector<std::string> warnings;
    Log::Sink previous;

    BakedScene() {
        fs::remove_all(root);
        fs::create_directories(root / "scenes");
        fs::copy_file(SLOWFIRE_FIXTURES_DIR "/navigation/level.json", root / "scenes/yard.json");
        EngineOptions o;
        o.contentRoot = root.string();
        InitEngine(world, o);
        // Installed after InitEngine, so messages from start-up are not collected. Tests count the
        // entries in warnings, and anything below Warning is dropped.
        previous = Log::SetSink([this](LogLevel l, std::string_view m) {
            if (l >= LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    ~BakedScene() override {
        // The sink writes into warnings, which is destroyed before world because it is declared
        // after it. Putting the old sink back first keeps messages from the world's teardown out
        // of a dead vector.
        Log::SetSink(previous);
        // The content root is shared by the whole process, so later tests need the usual one back
        // before this folder goes.
        Assets::SetRoot(SLOWFIRE_CONTENT_DIR);
        fs::remove_all(root);
    }

    NavigationSystem& nav() { return *world.GetSystem<NavigationSystem>(); }
    Scene& Load() {
        Scene* s = nullptr;
        EXPECT_EQ(world.LoadSceneNow("scenes/yard.json", -1, &s), "");
        return *s;
    }
    // Bakes from the loaded scene's own geometry, writes the index that points to the result, then
    // unloads the scene, so the caller's reference is dead afterwards. An ASSERT here leaves only
    // this function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
    void Bake(Scene& s) {
        NavBakeIndex index;
        index.scene = s.path();
        std::string line;
        ASSERT_EQ(NavBaker::Bake("base", nav().SourceOf(s), index, line), "");
        ASSERT_EQ(index.Write(), "");
        world.UnloadSceneNow(s);
    }
    void Edit(const fs::path& file, const std::function<void(std::string&)>& change) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same file is reopened for truncation. Both streams are binary, so
        // baked tiles survive the round trip unchanged apart from the edit.
        in.close();
        change(text);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
};

TEST_F(BakedScene, AMatchingBakeIsLoadedAndAgentsWalkIt) {
    Scene& first = Load();
    ASSERT_TRUE(nav().MeshOf(first));
    EXPECT_FALSE(nav().MeshOf(first)->baked()) << "nothing baked yet: built";
    ASSERT_NO_FATAL_FAILURE(Bake(first));
    EXPECT_TRUE(fs::exists(root / "navmesh/scenes/yard.json"));
    EXPECT_TRUE(fs::exists(root / "navmesh/scenes/yard.base.bin"));

    Scene& again = Load();
    const NavMesh* mesh = nav().MeshOf(again);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->baked());
    EXPECT_FLOAT_EQ(mesh->settings().agentRadius, 0.3f);
    Object* runner = nullptr;
    // The scene unloaded by Bake had a Runner too, so objects no longer alive are passed over.
    for (Object* o : world.objects())
        if (o->IsAlive() && o->name() == "Runner") runner = o;
    ASSERT_TRUE(runner);
    ASSERT_TRUE(runner->GetComponent<NavMeshAgent>()->SetDestination({0, 0, -8}));
    world.Run(60 * 6);
    EXPECT_LE(glm::length(runner->transform().position() - vec3(0, 0, -8)), 0.55f);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(BakedScene, AStaleOrDamagedBakeIsRefusedAndTheSceneBuildsItsOwn) {
    ASSERT_NO_FATAL_FAILURE(Bake(Load()));
    // The cases fail at different stages: the scene no longer matches the bake, the tile file has
    // one flipped bit at unchanged length, the tile file is missing, or the index is valid JSON of
    // the wrong shape.
    const struct {
        const char* name;
        std::function<void()> change;
        const char* warning;
    } cases[] = {
        {"crate moved",
         [&] {
             Edit(root / "scenes/yard.json",
                  [](std::string& t) { t.replace(t.find("[0, 1, 0]"), 9, "[2, 1, 0]"); });
         },
         "no baked state matches the scene"},
        {"file damaged",
         [&] { Edit(root / "navmesh/scenes/yard.base.bin", [](std::string& t) { t[t.size() / 2] ^= 1; }); },
         "damaged or replaced"},
        {"file gone", [&] { fs::remove(root / "navmesh/scenes/yard.base.bin"); }, "cannot open"},
        {"index broken",
         [&] { Edit(root / "navmesh/scenes/yard.json", [](std::string& t) { t = "{\"variants\": 3}"; }); },
         "expected an array"},
    };
    // Kept beside root, not inside it, because root is deleted and restored from this copy for
    // each case. That way no case sees the damage of the one before.
    const fs::path saved = root.string() + "_saved";
    fs::remove_all(saved);
    fs::copy(root, saved, fs::copy_options::recursive);
    for (auto& c : cases) {
        fs::remove_all(root);
        fs::copy(saved, root, fs::copy_options::recursive);
        warnings.clear();
        c.change();
        Scene& s = Load();
        const NavMesh* mesh = nav().MeshOf(s);
        ASSERT_TRUE(mesh) << c.name;
        // A refused bake must still leave a usable mesh, built on load, and exactly one warning
        // giving the reason.
        EXPECT_FALSE(mesh->baked()) << c.name;
        ASSERT_EQ(warnings.size(), 1u) << c.name;
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.name << ": " << warnings[0];
        // Unloaded so that the next case starts without this scene or its navmesh in the world.
        world.UnloadSceneNow(s);
    }
    fs::remove_all(saved);
}

}  // namespace
}  // namespace engine::test
