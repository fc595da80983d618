// The firing range of the shipped content: reached from the main menu's "RANGE", left by Escape,
// its targets answering by surface, its grenades and rockets going off.
#include "GameTestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "ui/MainMenu.h"
#include "ui/SceneSwitch.h"
#include "ui/UIController.h"
#include "weapons/BoltActionSniperScriptMorv.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/RangeTarget.h"
#include "weapons/RocketLauncherScriptMorv.h"

namespace {

using engine::Key;
using engine::Object;
using engine::vec3;

class FiringRange : public flowtest::FlowWorld {
  protected:
    engine::ScriptedInput& In() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
    int Plays(const std::string& clip) {
        int n = 0;
        for (auto& c : world.GetSystem<engine::AudioSystem>()->null()->CallsStartingWith("play "))
            n += c.find("clip=" + clip + " ") != std::string::npos;
        return n;
    }
    template <class T>
    T* Live() {
        for (Object* o : world.objects())
            if (o->IsAlive() && o->activeInHierarchy())
                if (T* c = o->GetComponent<T>()) return c;
        return nullptr;
    }
    Object* Named(const std::string& name) {
        for (Object* o : world.objects())
            if (o->IsAlive() && o->name() == name) return o;
        return nullptr;
    }
    /// The shipped range scene, opened on its own.
    void OpenRange() {
        ASSERT_NO_FATAL_FAILURE(UseBuildList());
        ASSERT_EQ(
            world.LoadSceneNow(world.buildList().back(), static_cast<int>(world.buildList().size()) - 1), "");
        Frames(2);
        ASSERT_NE(Live<LoadoutSwitch>(), nullptr);
    }
};

TEST_F(FiringRange, RangeReplacesTheMainSceneAndEscapeBringsItBackAtFullSpeed) {
    ASSERT_NO_FATAL_FAILURE(UseBuildList());
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    SceneSwitch* rangeButton =
        UIController::instance->mainMenu->object().GetComponentInChildren<SceneSwitch>();
    ASSERT_NE(rangeButton, nullptr);
    EXPECT_EQ(rangeButton->buildIndex, static_cast<int>(world.buildList().size()) - 1);
    engine::Time::SetScale(0.3f);
    rangeButton->Switch();
    ASSERT_TRUE(StepUntil([&] { return Live<LoadoutSwitch>() != nullptr; }));
    // Nothing of the main scene or its level stays beside the range.
    EXPECT_FALSE(UIController::instance);
    EXPECT_FALSE(GameCore::instance);
    EXPECT_FALSE(GameController::instance);
    EXPECT_EQ(engine::Time::scale(), 1);
    EXPECT_NE(Live<BoltActionSniperScriptMorv>(), nullptr);
    EXPECT_EQ(Live<GrenadeLauncherScriptMorv>(), nullptr) << "one rig at a time";

    In().Next().KeyDown(Key::Alpha4).KeyUp(Key::Alpha4);  // 0.1
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0.1f);
    In().Next().KeyDown(Key::Escape).KeyUp(Key::Escape);
    ASSERT_TRUE(StepUntil([] { return bool(GameCore::instance) && bool(UIController::instance); }));
    EXPECT_EQ(Live<LoadoutSwitch>(), nullptr);
    EXPECT_EQ(engine::Time::scale(), 1);
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());  // the main scene starts as at launch: its level loads
    EXPECT_TRUE(UIController::instance->mainMenu->object().activeInHierarchy());
}

TEST_F(FiringRange, TheWeaponKeysTakeUpOneRigAndItsLabels) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    struct Case {
        Key key;
        const char* rig;
        const char* panel;
    };
    for (const Case c :
         {Case{Key::Alpha7, "GrenadeLauncher", "glPanel"}, Case{Key::Alpha8, "RocketLauncher", "rlPanel"},
          Case{Key::Alpha6, "BoltActionSniper", "snpPanel"}}) {
        SCOPED_TRACE(c.rig);
        In().Next().KeyDown(c.key).KeyUp(c.key);
        Frames(2);
        for (const char* rig : {"GrenadeLauncher", "RocketLauncher", "BoltActionSniper"})
            EXPECT_EQ(Named(rig)->activeSelf(), std::string(rig) == c.rig) << rig;
        EXPECT_TRUE(Named(c.panel)->activeInHierarchy());
    }
}

TEST_F(FiringRange, ABulletLeavesTheImpactAndSoundOfTheSurfaceItMeets) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    const auto* bullet = engine::Assets::Load<engine::Template>("templates/range/bullet.json");
    ASSERT_NE(bullet, nullptr);
    struct Case {
        const char* target;  // a part of a target, by name
        const char* impact;
        const char* sound;
    };
    const Case cases[] = {{"Board0", "ImpactWood", "sounds/range/hit_wood.json"},
                          {"Block3", "ImpactStone", "sounds/range/hit_stone.json"},
                          {"Plate5", "ImpactMetal", "sounds/range/hit_metal.json"},
                          {"Dummy8", "ImpactFlesh", "sounds/range/hit_flesh.json"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Object* target = Named(c.target);
        ASSERT_NE(target, nullptr);
        auto* score = target->GetComponent<RangeTarget>();
        ASSERT_NE(score, nullptr);
        const int hits = score->hits, sounds = Plays(c.sound);
        const vec3 aim = target->transform().position() + vec3(0, 1.4f, 0);
        const vec3 from = aim + vec3(0, 0, 6);
        Object* b = engine::Instantiate(bullet, from, engine::LookRotation(aim - from));
        ASSERT_NE(b, nullptr);
        b->GetComponent<engine::Rigidbody>()->SetVelocity(glm::normalize(aim - from) * 300.0f);
        Frames(3);
        EXPECT_EQ(score->hits, hits + 1);
        EXPECT_NE(Named(c.impact), nullptr);
        EXPECT_EQ(Plays(c.sound), sounds + 1);
    }
}

TEST_F(FiringRange, TheRocketLeavesTheTubeFliesAndGoesOffAtTheFirstThingInItsWay) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    In().Next().KeyDown(Key::Alpha8).KeyUp(Key::Alpha8);
    Frames(2);
    auto* rocket = Live<RocketLauncherScriptMorv>();
    ASSERT_NE(rocket, nullptr);
    Frames(30);
    const long blasts = Explosive::exploded();
    In().Next().PointerDown(540, 1300).PointerUp();
    Frames(2);
    EXPECT_FALSE(rocket->projectileRenderer->enabled()) << "the loaded rocket is gone from the tube";
    Object* flying = Named("Rocket");
    ASSERT_NE(flying, nullptr);
    const vec3 start = flying->transform().position();
    Frames(10);
    ASSERT_NE(Named("Rocket"), nullptr);
    EXPECT_GT(glm::distance(Named("Rocket")->transform().position(), start), 3.0f) << "it flies by itself";
    ASSERT_TRUE(StepUntil([&] { return Explosive::exploded() > blasts; }, 300));
    EXPECT_EQ(Named("Rocket"), nullptr);
    EXPECT_NE(Named("Explosion"), nullptr);
    EXPECT_GE(Plays("sounds/range/explosion.json"), 1);
    GameSeconds(2.0f);
    EXPECT_TRUE(rocket->projectileRenderer->enabled()) << "reloaded, the next rocket shows";
    EXPECT_EQ(rocket->currentAmmo, 1);
}

}  // namespace
