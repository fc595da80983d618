/*
 * Changes content files under a running world and checks what the reload does to the objects built
 * from them. Each test works on its own temporary copy of the fixtures: it writes a file, passes
 * the relative path to Apply, then reads the returned lines and the live objects. A changed
 * template has its copies built again, while data assets and scene values are updated in the
 * objects that already exist. A file that fails to load must leave everything as it was. Scenes
 * are compared as sorted text, because two builds of one scene share no addresses.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/inspector/ContentReload.h"
#include "tests/engine/content/Probe.h"

namespace engine::testing {
namespace {

namespace fs = std::filesystem;

// The yard of the content fixtures, copied to a folder the test may change under the running
// world, loaded with the reload watching.
struct ChangingYard : ContentWorld {
    ChangingYard() {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string, and the folder's
        // real name is known only after the call.
        std::string tmpl = (fs::temp_directory_path() / "slowfire-reload-XXXXXX").string();
        if (::mkdtemp(tmpl.data())) dir = tmpl;
        fs::copy(SLOWFIRE_FIXTURES_DIR "/content", dir, fs::copy_options::recursive);
        Assets::SetRoot(dir.string());
        // Created after the root points at the copy and before anything is loaded, so the scene's
        // crates and the run-time copy below are both made while it watches.
        reload = std::make_unique<ContentReload>(world);
        // LoadSceneNow returns the error text, empty on success. ASSERT_EQ is no option in a
        // constructor, as it expands to a return with a value of type void.
        EXPECT_EQ(world.LoadSceneNow("scenes/yard.json", -1, &scene), "");
        world.SetActiveScene(scene);
        // Made by code and not listed in the scene file. Its name is what lets Built leave it out.
        copy = Instantiate(Assets::LoadTemplate("templates/crate.json"), vec3(9, 0, 0), quat(1, 0, 0, 0));
        copy->SetName("Copy");
    }
    ~ChangingYard() {
        // The reload goes first, then the asset root returns to the fixtures, and only then is the
        // folder deleted, so neither is left using a folder that is gone.
        reload.reset();
        Assets::SetRoot(SLOWFIRE_FIXTURES_DIR "/content");
        // With an error code remove_all reports a failed delete instead of throwing, which in a
        // destructor would end the process.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Replaces the whole file. The temporary stream closes before the function returns, so a
    // following Apply reads the full text.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    /// Every live object of a scene, depth first, with its Probe's values: what a build made.
    std::vector<std::string> Built(const Scene& s) const {
        std::vector<std::string> out;
        // A std::function because the lambda calls itself, which a plain auto lambda cannot do by
        // name.
        std::function<void(const Object&, const std::string&)> walk = [&](const Object& o,
                                                                          const std::string& at) {
            // The path from the root starts the line, so the hierarchy survives the sort below. A
            // Lid under a Crate reads "Crate/Lid active=1 hp=2 target=Crate peer=-".
            std::string line = at + o.name() + " active=" + std::to_string(o.activeSelf());
            // References are written as names, with "-" for none, so two separate builds of the
            // same content give equal text.
            if (const Probe* p = o.GetComponent<Probe>())
                line += " hp=" + std::to_string(p->hp) + " target=" + (p->target ? p->target->name() : "-") +
                        " peer=" + (p->peer ? p->peer->object().name() : "-");
            out.push_back(line);
            for (Transform* t : o.transform().children())
                if (t->object().IsAlive()) walk(t->object(), at + o.name() + "/");
        };
        // Starts from roots only, as walk reaches the children itself. The run-time Copy is
        // skipped because a fresh load of the scene file would not have it.
        for (Object* o : world.objects())
            if (o->IsAlive() && o->scene() == &s && !o->transform().parent() && o->name() != "Copy")
                walk(*o, "");
        std::sort(out.begin(), out.end());  // copies built again come later in creation order
        return out;
    }
    fs::path dir;
    // Held by pointer so that the constructor can create it late and the destructor can drop it
    // early.
    std::unique_ptr<ContentReload> reload;
    Scene* scene = nullptr;
    Object* copy = nullptr;
};

// The %HP% mark stands outside quotes, so a test can put in a number or, to provoke a type error,
// a quoted string. Targets and peers name ids within this file, not object names.
const char* const kCrate = R"({
  "type": "Template",
  "object": {
    "id": "body", "name": "Crate", "tag": "Prop",
    "components": [{ "type": "Probe", "fields": { "hp": %HP%, "target": "lid", "peer": "lid" } }],
    "children": [
      { "id": "lid", "name": "Lid", "transform": { "position": [0, 1, 0] },
        "components": [{ "type": "Probe", "fields": { "hp": 2, "target": "body" } }] },
      { "id": "handle", "name": "Handle", "components": [{ "type": "Probe", "fields": { "hp": 4 } }] }
    ]
  }
})";

// The 4 is the length of the mark: Crate("33") yields "hp": 33.
std::string Crate(const std::string& hp) {
    std::string s = kCrate;
    s.replace(s.find("%HP%"), 4, hp);
    return s;
}

// Takes references to parts of the old copies, rewrites the template and checks that those
// references now reach the new copies, with the scene's overrides still applied on top.
TEST(ContentReload, AChangedTemplatesLiveCopiesAreBuiltAgainAsTheLoaderWouldBuildThem) {
    ChangingYard y;
    Probe& watcher = *y.Find("Watcher")->GetComponent<Probe>();
    // Refs and not raw pointers: the objects behind them are replaced by Apply, and the test is
    // that a Ref follows.
    Ref<Object> crateA = y.Find("CrateA");
    Ref<Probe> peer = watcher.peer;
    ASSERT_EQ(y.reload->InstanceCount("templates/crate.json"), 3u);

    y.Write("templates/crate.json", Crate("33"));
    const std::vector<ContentReload::Line> lines = y.reload->Apply({"templates/crate.json"});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].error) << lines[0].text;
    EXPECT_EQ(lines[0].text, "templates/crate.json: 3 live copies built again");

    // The new copies stand in the old ones' places: whatever held the old holds the new.
    ASSERT_TRUE(crateA);
    EXPECT_EQ(crateA->transform().position(), vec3(5, 0, 0));
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->hp, 33);  // b placed no hp of its own
    EXPECT_EQ(watcher.peer, peer);
    ASSERT_TRUE(watcher.target);
    EXPECT_EQ(watcher.target->name(), "BlueLid");
    EXPECT_EQ(watcher.target->GetComponent<Probe>()->hp, 7);  // the scene's override, kept
    // The scene's own value for this copy, which wins over the template's 33.
    EXPECT_EQ(crateA->GetComponent<Probe>()->hp, 50);
    EXPECT_NE(crateA->transform().Find("Handle"), nullptr);
    // The copy made at run time is rebuilt from the template alone.
    Object* copy = y.Find("Copy");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Probe>()->hp, 33);
    EXPECT_EQ(copy->transform().position(), vec3(9, 0, 0));
    // Compares addresses, since every copy may have a child called Lid: the id must resolve inside
    // the same copy.
    EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), &copy->transform().Find("Lid")->object());

    // What the scene holds now is what a load of the changed files builds.
    Scene* fresh = nullptr;
    // Loaded beside the running scene, so both exist at once and can be compared.
    ASSERT_EQ(y.world.LoadSceneNow("scenes/yard.json", -1, &fresh), "");
    EXPECT_EQ(y.Built(*y.scene), y.Built(*fresh));
}

// Each case breaks the template in a different way and expects one error line, the same objects
// and the same values.
TEST(ContentReload, ABadChangeLeavesTheRunningContentAsItWas) {
    struct Case {
        const char* what;
        std::string file;
        std::string error;
    };
    // The missing reference case searches for "lid" followed by the peer key, which finds the
    // target's value and not the peer's. The 5 is the length of "lid" with its quotes.
    const std::vector<Case> cases = {
        {"malformed", "{ \"type\": \"Template\", ", "templates/crate.json: malformed JSON"},
        {"wrong type", Crate("\"lots\""),
         "templates/crate.json: /object/components/0/fields/hp: expected a whole number"},
        {"missing reference", Crate("1").replace(Crate("1").find("\"lid\", \"peer\""), 5, "\"nolid\""),
         "templates/crate.json: /object/components/0/fields/target: no object with id 'nolid' in this file"},
    };
    for (const Case& c : cases) {
        // A new yard for each case, so one bad file cannot affect the next.
        ChangingYard y;
        const std::vector<std::string> before = y.Built(*y.scene);
        // A raw pointer on purpose: the same address afterwards shows the object was not built
        // again.
        Object* crateA = y.Find("CrateA");
        y.Write("templates/crate.json", c.file);
        const std::vector<ContentReload::Line> lines = y.reload->Apply({"templates/crate.json"});
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_TRUE(lines[0].error) << c.what;
        EXPECT_EQ(lines[0].text.substr(0, c.error.size()), c.error) << c.what << ": " << lines[0].text;
        EXPECT_EQ(y.Find("CrateA"), crateA) << c.what;
        EXPECT_EQ(y.Built(*y.scene), before) << c.what;
        // The template itself is as it was: a new copy is the old one.
        Object* another = Instantiate(Assets::LoadTemplate("templates/crate.json"));
        ASSERT_NE(another, nullptr) << c.what;
        // The value from the fixture's template; the rejected files carried others.
        EXPECT_EQ(another->GetComponent<Probe>()->hp, 10) << c.what;
    }
}

// Changes a data file and a scene file in one Apply and checks that the asset, the watcher and the
// crate's override take the new values while existing pointers stay good.
TEST(ContentReload, DataAssetsAndSceneValuesChangeInPlace) {
    ChangingYard y;
    // Adds 1 before and 10 after, so 11 means each hook ran once although two files changed; a
    // second call of either would give 12 or 21.
    int around = 0;
    ContentReload::Hooks hooks;
    hooks.beforeData = [&] { around += 1; };
    hooks.afterData = [&] { around += 10; };
    y.reload->SetHooks(hooks);
    Stats* stats = Assets::Load<Stats>("data/stats.json");
    ASSERT_NE(stats, nullptr);
    // The name left out of the file goes back to its default, as a fresh load has it.
    y.Write("data/stats.json",
            R"({ "type": "Stats", "fields": { "speed": 7, "levels": [{ "reward": 1 }] } })");
    // The watcher's hp and a placed copy's override change; the rest of the scene is untouched.
    std::ifstream in(y.dir / "scenes/yard.json");
    std::string yard((std::istreambuf_iterator<char>(in)), {});
    // Replaces the first match only. The text must be present, as replace throws when find returns
    // npos.
    auto swap = [&yard](const std::string& from, const std::string& to) {
        yard.replace(yard.find(from), from.size(), to);
    };
    swap(R"("tags": ["x", "y"])", R"("tags": ["z"], "hp": 9)");
    swap(R"("hp": 50)", R"("hp": 60)");
    y.Write("scenes/yard.json", yard);
    Object* watcher = y.Find("Watcher");
    const std::vector<ContentReload::Line> lines = y.reload->Apply({"data/stats.json", "scenes/yard.json"});
    for (auto& l : lines)
        EXPECT_FALSE(l.error) << l.text;
    EXPECT_EQ(around, 11);
    // The same address as before the reload: the asset was refilled, not replaced, so the
    // watcher's stats pointer below still holds.
    EXPECT_EQ(Assets::Load<Stats>("data/stats.json"), stats);
    EXPECT_EQ(stats->speed, 7.0f);
    EXPECT_EQ(stats->name, "");
    ASSERT_EQ(stats->levels.size(), 1u);
    EXPECT_EQ(stats->levels[0].reward, 1);
    EXPECT_EQ(y.Find("Watcher"), watcher);
    Probe& p = *watcher->GetComponent<Probe>();
    EXPECT_EQ(p.hp, 9);
    EXPECT_EQ(p.tags, std::vector<std::string>{"z"});
    EXPECT_EQ(p.stats, stats);
    EXPECT_EQ(y.Find("CrateA")->GetComponent<Probe>()->hp, 60);
    // The watcher's link into a crate copy must survive the scene change, though its own fields
    // were written again.
    ASSERT_TRUE(p.target);
    EXPECT_EQ(p.target->name(), "BlueLid");
}

}  // namespace
}  // namespace engine::testing
