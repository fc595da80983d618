/*
 * Loads a menu from a scene file and presses its button, to show that actions written as strings
 * reach the methods a component describes. Types, asset root and content have to be set up before
 * the scene is loaded, since the file refers to components by their registered names.
 */
#include "UiFixture.h"
#include "engine/Engine.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Both methods write to one list, so it shows the order of the calls as well as their arguments,
// one an integer and one a string.
struct SceneClicks final : Component {
    std::vector<std::string> got;
    void Hit(int v) { got.push_back("Hit " + std::to_string(v)); }
    void Named(const std::string& s) { got.push_back("Named " + s); }
    static void Describe(Fields<SceneClicks>& f) {
        f.Action("Hit", &SceneClicks::Hit);
        f.Action("Named", &SceneClicks::Named);
    }
};

}  // namespace

// A menu authored in a scene file: its button calls both actions, in order, with their arguments.
TEST_F(UiFixture, AuthoredButtonCallsItsActionsByName) {
    RegisterEngineTypes();
    Types::RegisterComponent<SceneClicks>("UiSceneClicks");
    Assets::SetRoot(SLOWFIRE_FIXTURES_DIR);
    InstallContent(world);
    // An empty string means success; otherwise the assertion prints the loader's error.
    ASSERT_EQ(world.LoadSceneNow("ui/menu.json"), "");
    Frame({});
    SceneClicks* hub = nullptr;
    Object* start = nullptr;
    for (Object* o : world.objects()) {
        if (!hub) hub = o->GetComponent<SceneClicks>();
        if (o->name() == "StartButton") start = o;
    }
    ASSERT_TRUE(hub && start);
    // Anchored to the bottom centre, 200 reference pixels up.
    EXPECT_EQ(start->transform().position(), vec3(540, 200, 0));
    // Press and release differ by (20, 10) pixels, which must still count as one click.
    Frame({true, true, false, {540, 290}});
    Frame({false, false, true, {560, 300}});
    EXPECT_EQ(hub->got, (std::vector<std::string>{"Hit 3", "Named start"}));
    EXPECT_FALSE(ui->overlay().vertices.empty());
}
