// The firing range of the shipped content: reached from the main menu's "RANGE", left by Escape,
// its targets answering by surface, its grenades and rockets going off.
#include <cstdlib>

#include "GameTestWorld.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/KeyButton.h"
#include "ui/MainMenu.h"
#include "ui/SceneSwitch.h"
#include "ui/UIController.h"
#include "weapons/BoltActionSniperScriptMorv.h"
#include "weapons/Explosive.h"
#include "weapons/GrenadeLauncherScriptMorv.h"
#include "weapons/LauncherRig.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/RangeTarget.h"
#include "weapons/RocketLauncherScriptMorv.h"
#include "weapons/StandardizedBow.h"
#include "weapons/StandardizedProjectile.h"

namespace {

using engine::Key;
using engine::Object;
using engine::vec3;

// Plays the shipped firing range with scripted keys and pointer presses, steps frames, and checks
// what the world then holds: held rigs, shown buttons, target hits, reloads and camera layers.
// Input is queued first and takes effect in the frames stepped after it. Except for the trip from
// the main menu, the fixture's tests begin with OpenRange, which loads the scene and sets the two
// camera pointers that OnWeaponLayer and the camera tests read. Those pointers are raw and belong
// to the loaded scene, so they must not be used before it. The closing test stands outside the
// fixture, with its own world and a real window, because it compares drawn pixels.
class FiringRange : public flowtest::FlowWorld {
  protected:
    engine::ScriptedInput& In() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
    /// The shipped range scene, opened on its own.
    void OpenRange() {
        ASSERT_NO_FATAL_FAILURE(UseBuildList());
        // The range is the last entry of the build list, so its index is the size less one: index
        // 2 in a list of three. A scene appended after it would be opened here instead.
        ASSERT_EQ(
            world.LoadSceneNow(world.buildList().back(), static_cast<int>(world.buildList().size()) - 1), "");
        Frames(2);
        ASSERT_NE(engine::FindObjectOfType<LoadoutSwitch>(), nullptr);
        main = engine::Camera::main();
        ASSERT_NE(main, nullptr);
        ASSERT_NE(Named("WeaponCamera"), nullptr);
        weapon = Named("WeaponCamera")->GetComponent<engine::Camera>();
        ASSERT_NE(weapon, nullptr);
    }
    /// Drawn by the weapon camera and left out by the world camera.
    bool OnWeaponLayer(const Object& o) const { return weapon->Sees(o.layer()) && !main->Sees(o.layer()); }
    engine::Camera* main = nullptr;
    engine::Camera* weapon = nullptr;
};

// The kinds of component that count as drawn in the layer check. A new kind of renderer has to be
// added here, or objects carrying just that kind are passed over without an error.
bool Draws(const Object& o) {
    return o.GetComponent<engine::MeshRenderer>() || o.GetComponent<engine::SkinnedMeshRenderer>() ||
           o.GetComponent<engine::SpriteRenderer>() || o.GetComponent<engine::ParticleEmitter>() ||
           o.GetComponent<engine::LineRenderer>();
}

// Climbs from the object itself through its parents, so an object counts as being under itself.
// Objects are compared by address, which keeps two of the same name apart.
bool Under(const Object& o, const Object& root) {
    for (const engine::Transform* t = &o.transform(); t; t = t->parent())
        if (&t->object() == &root) return true;
    return false;
}

TEST_F(FiringRange, RangeReplacesTheMainSceneAndEscapeBringsItBackAtFullSpeed) {
    ASSERT_NO_FATAL_FAILURE(UseBuildList());
    ASSERT_NO_FATAL_FAILURE(Open(0));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    SceneSwitch* rangeButton =
        UIController::instance->mainMenu->object().GetComponentInChildren<SceneSwitch>();
    ASSERT_NE(rangeButton, nullptr);
    // The button must hold the same index that OpenRange computes, the last of the build list.
    EXPECT_EQ(rangeButton->buildIndex, static_cast<int>(world.buildList().size()) - 1);
    // Slowed before the switch, so that a scale of 1 afterwards shows that the switch reset it and
    // not that it was never changed.
    engine::Time::SetScale(0.3f);
    rangeButton->Switch();
    ASSERT_TRUE(StepUntil([&] { return engine::FindObjectOfType<LoadoutSwitch>() != nullptr; }));
    // Nothing of the main scene or its level stays beside the range.
    EXPECT_FALSE(UIController::instance);
    EXPECT_FALSE(GameCore::instance);
    EXPECT_FALSE(GameController::instance);
    EXPECT_EQ(engine::Time::scale(), 1);
    EXPECT_NE(engine::FindObjectOfType<BoltActionSniperScriptMorv>(), nullptr);
    // Null although the launcher is part of the scene: a rig put away is inactive, and this lookup
    // is expected to pass over it. Named does find inactive rigs, which the next test relies on.
    EXPECT_EQ(engine::FindObjectOfType<GrenadeLauncherScriptMorv>(), nullptr) << "one rig at a time";

    In().Next().KeyDown(Key::Alpha4).KeyUp(Key::Alpha4);  // 0.1
    Frames(2);
    EXPECT_FLOAT_EQ(engine::Time::scale(), 0.1f);
    // Time runs at 0.1 when Escape is pressed, so the check for 1 further down covers the reset on
    // the way back as well.
    In().Next().KeyDown(Key::Escape).KeyUp(Key::Escape);
    // Waits for both singletons, because the lines that follow go through UIController::instance.
    ASSERT_TRUE(StepUntil([] { return bool(GameCore::instance) && bool(UIController::instance); }));
    EXPECT_EQ(engine::FindObjectOfType<LoadoutSwitch>(), nullptr);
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
    // The sniper is in hand when the range opens, so its key comes last; pressed first, it would
    // change nothing and prove nothing.
    for (const Case c :
         {Case{Key::Alpha7, "GrenadeLauncher", "glPanel"}, Case{Key::Alpha8, "RocketLauncher", "rlPanel"},
          Case{Key::Alpha6, "BoltActionSniper", "snpPanel"}}) {
        SCOPED_TRACE(c.rig);
        In().Next().KeyDown(c.key).KeyUp(c.key);
        Frames(2);
        // Goes through the three rigs for each key, so a rig left active beside the chosen one
        // fails too. The names are compared through std::string, since == on two char pointers
        // would compare addresses.
        for (const char* rig : {"GrenadeLauncher", "RocketLauncher", "BoltActionSniper"})
            EXPECT_EQ(Named(rig)->activeSelf(), std::string(rig) == c.rig) << rig;
        EXPECT_TRUE(Named(c.panel)->activeInHierarchy());
    }
    // The bow answers none of the rigs' keys: with it in hand, none of them shows.
    auto shown = [&](Key k) {
        // A key counts as shown when its button is active together with its parents, so one inside
        // a closed panel or group does not.
        for (Object* o : world.objects())
            if (o->IsAlive() && o->activeInHierarchy())
                if (auto* kb = o->GetComponent<engine::KeyButton>(); kb && kb->key == k) return true;
        return false;
    };
    // With the sniper still in hand this key must be found, which shows that the search works
    // before the bow's checks rely on it finding nothing.
    EXPECT_TRUE(shown(Key::LeftAlt));
    In().Next().KeyDown(Key::Alpha9).KeyUp(Key::Alpha9);
    Frames(2);
    for (Key k : {Key::LeftAlt, Key::R, Key::G, Key::Q, Key::T, Key::E, Key::Alpha1, Key::Alpha5})
        EXPECT_FALSE(shown(k)) << engine::KeyName(k);
    EXPECT_TRUE(Named("MoveGroup")->activeInHierarchy()) << "it still walks";
}

// The screen is a few grouped buttons: with any rig (or the bow) in hand and any one group open,
// no more than eight show, and an open group shows its members.
TEST_F(FiringRange, AtMostEightButtonsShowWhateverIsHeldAndWhicheverGroupIsOpen) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    // Counts objects, adding 1 for an active one that carries a Button and 0 otherwise.
    auto shownButtons = [&] {
        int n = 0;
        for (Object* o : world.objects())
            n += o->IsAlive() && o->activeInHierarchy() && o->GetComponent<engine::Button>() != nullptr;
        return n;
    };
    for (Key k : {Key::Alpha6, Key::Alpha7, Key::Alpha8, Key::Alpha9}) {
        SCOPED_TRACE(engine::KeyName(k));
        In().Next().KeyDown(k).KeyUp(k);
        Frames(2);
        EXPECT_LE(shownButtons(), 8);
        // Gathered anew for each weapon, since the groups on screen change with the rig in hand.
        std::vector<engine::ButtonGroup*> groups;
        for (Object* o : world.objects())
            if (auto* g =
                    o->IsAlive() && o->activeInHierarchy() ? o->GetComponent<engine::ButtonGroup>() : nullptr)
                groups.push_back(g);
        EXPECT_GE(groups.size(), k == Key::Alpha9 ? 2u : 4u)
            << "weapons and walking; a rig's time and actions";
        for (engine::ButtonGroup* g : groups) {
            g->Open(true);
            EXPECT_TRUE(g->members->activeInHierarchy()) << g->object().name();
            EXPECT_LE(shownButtons(), 8) << g->object().name() << " open";
            // Closed again before the next group opens, so the limit of eight is measured with one
            // group open at a time.
            g->Open(false);
        }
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
    // Each row pairs a target part with the impact object and the sound that its surface must
    // produce. The impact names differ, so an effect left by an earlier row cannot satisfy a later
    // one.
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
        // Both counters are read before the shot and compared as differences, so earlier hits and
        // plays do not matter.
        const int hits = score->hits, sounds = Plays(c.sound);
        const vec3 aim = target->transform().position() + vec3(0, 1.4f, 0);
        // The bullet starts 6 units from the aim point along +z. At a speed of 300 it covers that
        // in 0.02 s, which the three frames below must allow for.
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
    auto* rocket = engine::FindObjectOfType<RocketLauncherScriptMorv>();
    ASSERT_NE(rocket, nullptr);
    Frames(30);
    // The blast count is static and need not be zero here, so the wait below looks for a rise
    // above this value.
    const long blasts = Explosive::exploded();
    In().Next().PointerDown(540, 1300).PointerUp();
    Frames(2);
    EXPECT_FALSE(rocket->projectileRenderer->enabled()) << "the loaded rocket is gone from the tube";
    // The rocket in flight is an object of its own, apart from the renderer that showed the loaded
    // one in the tube.
    Object* flying = Named("Rocket");
    ASSERT_NE(flying, nullptr);
    const vec3 start = flying->transform().position();
    Frames(10);
    // Looked up again instead of reusing the earlier pointer, which would dangle if the rocket had
    // already gone off within these ten frames.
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

TEST_F(FiringRange, ALauncherPutAwayWhileItsReloadWaitsReloadsWithTheFullDelayWhenTakenUpAgain) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    struct Case {
        Key key;
        const char* rig;
    };
    for (const Case c : {Case{Key::Alpha7, "GrenadeLauncher"}, Case{Key::Alpha8, "RocketLauncher"}}) {
        SCOPED_TRACE(c.rig);
        In().Next().KeyDown(c.key).KeyUp(c.key);
        Frames(30);
        // Both launchers are handled through their common base, so one loop body covers the shared
        // ammunition and reload rules.
        auto* rig = Named(c.rig)->GetComponent<LauncherRig>();
        ASSERT_NE(rig, nullptr);
        // The timing below checks 0.1 s before the delay ends and again 0.1 s after it, so the
        // delay has to be clearly longer than that margin.
        ASSERT_GT(rig->autoReloadDelay, 0.2f);
        // Null for the grenade launcher, which skips the check of the loaded rocket at the end.
        auto* rocket = dynamic_cast<RocketLauncherScriptMorv*>(rig);
        In().Next().PointerDown(540, 1300).PointerUp();
        Frames(2);
        ASSERT_TRUE(rig->outOfAmmo);
        // Away at once, back long after the delay: nothing reloaded it meanwhile.
        In().Next().KeyDown(Key::Alpha6).KeyUp(Key::Alpha6);
        Frames(1);
        // One second more than the delay, so a timer that kept running while the rig was away
        // would have finished by now.
        GameSeconds(rig->autoReloadDelay + 1);
        In().Next().KeyDown(c.key).KeyUp(c.key);
        Frames(1);
        ASSERT_TRUE(Named(c.rig)->activeInHierarchy());
        EXPECT_TRUE(rig->outOfAmmo);
        EXPECT_EQ(rig->currentAmmo, 0);
        // With a delay of 2 s, for example, the rig must still be empty 1.9 s after it is taken up
        // and loaded at 2.1 s. A timer that resumed from where it stopped would finish too early
        // and fail the first check.
        GameSeconds(rig->autoReloadDelay - 0.1f);
        EXPECT_TRUE(rig->outOfAmmo) << "the whole delay, from the take-up";
        GameSeconds(0.2f);
        EXPECT_FALSE(rig->outOfAmmo);
        EXPECT_EQ(rig->currentAmmo, 1);
        if (rocket) {
            // The rocket's renderer comes back later than its ammunition, after a delay of its
            // own, so that time is waited out as well.
            GameSeconds(rocket->showProjectileDelay);
            EXPECT_TRUE(rocket->projectileRenderer->enabled()) << "the loaded rocket shows again";
        }
    }
}

TEST_F(FiringRange, TheHeldWeaponsAreDrawnByAWeaponCameraOverTheWorldAndTheRigsZoomIt) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    // Clearing depth alone keeps the world's picture but forgets its distances, so a wall close to
    // the player cannot hide the weapon.
    EXPECT_EQ(weapon->clearFlags, engine::CameraClear::DepthOnly);
    EXPECT_GT(weapon->depth, main->depth) << "drawn after the world";
    EXPECT_EQ(Named("BoltActionSniper")->GetComponent<BoltActionSniperScriptMorv>()->gunCamera, weapon);
    EXPECT_EQ(Named("GrenadeLauncher")->GetComponent<GrenadeLauncherScriptMorv>()->gunCamera, weapon);
    EXPECT_EQ(Named("RocketLauncher")->GetComponent<RocketLauncherScriptMorv>()->gunCamera, weapon);
    // Every drawn part of the four weapons, held or put away, and nothing of the yard.
    const Object& held = weapon->object();
    int weaponParts = 0, yardParts = 0;
    for (Object* o : world.objects()) {
        if (!o->IsAlive() || !Draws(*o)) continue;
        // Objects are sorted by their place in the hierarchy and not by layer, so a part put on
        // the wrong layer fails instead of being counted on the other side.
        if (Under(*o, held)) {
            ++weaponParts;
            EXPECT_TRUE(OnWeaponLayer(*o)) << o->name() << " on layer " << o->layer();
        } else {
            ++yardParts;
            EXPECT_TRUE(main->Sees(o->layer())) << o->name();
            EXPECT_FALSE(weapon->Sees(o->layer())) << o->name();
        }
    }
    // Lower bounds that keep the loop from passing because it found few or no drawn objects.
    EXPECT_GT(weaponParts, 40);
    EXPECT_GT(yardParts, 60);
}

TEST_F(FiringRange, AimingZoomsTheWeaponCameraTheYardFollowsAndTheNextWeaponStartsUnzoomed) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    // Kept from here on, because this lookup no longer finds the sniper once the bow is in hand,
    // while its defaultFov is still needed then.
    auto* sniper = engine::FindObjectOfType<BoltActionSniperScriptMorv>();
    ASSERT_NE(sniper, nullptr);
    auto* mark = Named("Crosshair")->GetComponent<engine::Image>();
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->enabled()) << "at the hip the centre mark shows";
    // Pressed without a release until the end of the test, so the aim is still held when the bow
    // is taken up.
    In().Next().KeyDown(Key::LeftAlt);  // "Fire2"
    GameSeconds(1.5f);
    EXPECT_NEAR(weapon->fieldOfView, sniper->aimFOV, 0.2f);
    EXPECT_NEAR(main->fieldOfView, weapon->fieldOfView, 1e-3f) << "the same magnification (equal rest views)";
    EXPECT_FALSE(mark->enabled()) << "the scope's cross marks the aim";
    // The bow zooms nothing: taken up while still aiming, both views are back at rest and stay.
    In().Next().KeyDown(Key::Alpha9).KeyUp(Key::Alpha9);
    Frames(30);
    ASSERT_NE(engine::FindObjectOfType<StandardizedBow>(), nullptr);
    EXPECT_FLOAT_EQ(weapon->fieldOfView, sniper->defaultFov);
    EXPECT_FLOAT_EQ(main->fieldOfView, 60);
    EXPECT_TRUE(mark->enabled()) << "the bow has no sight of its own";
    In().Next().KeyUp(Key::LeftAlt);
    Frames(2);
}

TEST_F(FiringRange, AnArrowIsHeldOnTheWeaponLayerAndFliesOnTheWorldsOnceLoosed) {
    ASSERT_NO_FATAL_FAILURE(OpenRange());
    In().Next().KeyDown(Key::Alpha9).KeyUp(Key::Alpha9);
    Frames(2);
    auto* bow = engine::FindObjectOfType<StandardizedBow>();
    ASSERT_NE(bow, nullptr);
    In().Next().PointerDown(540, 1300);
    Frames(50);
    Object* nocked = bow->heldProjectile();
    ASSERT_NE(nocked, nullptr);
    EXPECT_TRUE(OnWeaponLayer(*nocked));
    // A Ref tests false once its object is gone, so the wait below can ask about the arrow even if
    // it is destroyed in flight.
    const engine::Ref<Object> arrow = nocked;
    In().Next().PointerUp();
    // An arrow in hand has a parent; losing it marks the moment the arrow is loosed.
    ASSERT_TRUE(StepUntil([&] { return arrow && !arrow->transform().parent(); }, 120));
    Frames(1);
    EXPECT_TRUE(main->Sees(arrow->layer())) << "in flight the world camera draws it";
    EXPECT_FALSE(weapon->Sees(arrow->layer()));
    // A layer belongs to a single object and is not inherited, so the arrow's direct children are
    // checked one by one.
    for (engine::Transform* c : arrow->transform().children())
        EXPECT_FALSE(weapon->Sees(c->object().layer())) << c->object().name();
}

// Through GLES 3: standing 0.3 m from the yard's side wall and facing it, the sniper is still
// drawn; the same frame drawn by the world camera alone (no weapon camera) loses it in the wall.
TEST(FiringRangeView, TheWeaponStaysInFrontOfAWallThePlayerStandsAt) {
    // This test needs a real window, so it is skipped without a display instead of failing.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    gametest::FreshAssets fresh;
    engine::World w;
    engine::WindowOptions wo;
    wo.width = 540;
    wo.height = 1170;
    wo.vsync = false;
    auto windowed = engine::RenderSystem::CreateWindowed(wo);
    if (!windowed->window()) GTEST_SKIP() << "cannot open a GLES 3 window here: " << windowed->error();
    // Installed first, the windowed renderer stands in for the null one of a headless world.
    engine::RenderSystem& rs = w.AddSystem(std::move(windowed));
    engine::EngineOptions options;
    options.seed = 7;
    engine::InitEngine(w, options);
    RegisterGameTypes();
    engine::MemoryStore store;
    w.SetStore(&store);
    ASSERT_EQ(engine::LoadBuildList(w), "");
    ASSERT_EQ(w.LoadSceneNow(w.buildList().back(), static_cast<int>(w.buildList().size()) - 1), "");
    w.Run(2);
    auto named = [&](const std::string& n) -> Object* {
        for (Object* o : w.objects())
            if (o->IsAlive() && o->name() == n) return o;
        return nullptr;
    };
    Object* walker = named("Player");
    Object* bell = named("Bell");  // the front of the sniper's scope
    ASSERT_TRUE(walker && bell && named("WeaponCamera"));
    engine::Camera* main = engine::Camera::main();
    auto* gun = named("WeaponCamera")->GetComponent<engine::Camera>();
    // Right against the fence, 0.3 m from the right wall's face (x = 13), turned to face it.
    walker->transform().SetPosition({12.7f, 0, -2});
    // Tries the two opposite headings, 0 and 180 degrees about y, and keeps the one that turns the
    // camera towards +x, where the wall is. The assertion after the loop catches the case where
    // neither does.
    for (float yaw : {-90.0f, 90.0f}) {
        walker->transform().SetRotation(engine::EulerDegrees({180, 90 + yaw, 0}));
        if (main->transform().forward().x > 0.9f) break;
    }
    ASSERT_GT(main->transform().forward().x, 0.9f);
    w.Run(20);
    // Returns its colours through references, because the ASSERT macros need a function that
    // returns void.
    auto frame = [&](glm::ivec3& bellPx, glm::ivec3& wallPx) {
        int width = 0, height = 0;
        std::vector<uint8_t> px;
        ASSERT_EQ(rs.WriteScreenshotPixels(width, height, px), "");
        rs.Present();
        auto at = [&](engine::vec3 screen) {
            // Screen points count y from the bottom and pixel rows run from the top, hence the
            // flip: with a height of 1170, y = 300 is row 869.
            const int x = static_cast<int>(screen.x), y = height - 1 - static_cast<int>(screen.y);
            // Four bytes to a pixel, row after row. At a width of 540, x = 10 in row 2 starts at
            // byte (2 * 540 + 10) * 4 = 4360.
            const uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
            return glm::ivec3(p[0], p[1], p[2]);
        };
        // Projected with the weapon camera, since that is the one that draws the scope. The bounds
        // check after it also keeps the pixel index inside the buffer.
        const engine::vec3 b = gun->WorldToScreenPoint(bell->transform().position());
        ASSERT_TRUE(b.x > 0 && b.x < width && b.y > 0 && b.y < height && b.z > 0.3f)
            << "the scope's front is on screen, beyond the wall: " << b.x << " " << b.y << " " << b.z;
        bellPx = at(b);
        // In a 540 by 1170 frame this is x = 135 in pixel row 444.
        wallPx = at({width * 0.25f, height * 0.62f, 0});  // clear of the weapon and the keys
    };
    auto sum = [](glm::ivec3 c) { return c.r + c.g + c.b; };
    glm::ivec3 bellPx, wallPx;
    ASSERT_NO_FATAL_FAILURE(frame(bellPx, wallPx));
    // Signed on purpose: the wall must be the brighter of the two. Sums of 500 for the wall and
    // 300 for the scope differ by 200 and pass.
    EXPECT_GT(sum(wallPx) - sum(bellPx), 120) << "scope " << bellPx.r << " " << bellPx.g << " " << bellPx.b
                                              << ", wall " << wallPx.r << " " << wallPx.g << " " << wallPx.b;
    // One camera drawing everything, as before there was a weapon camera: the wall hides the scope.
    main->cullingMask = -1;
    // Without this the weapon camera would still draw the scope over the wall after its own depth
    // clear.
    gun->SetEnabled(false);
    w.Run(1);
    ASSERT_NO_FATAL_FAILURE(frame(bellPx, wallPx));
    // Both samples should now show the wall, so their sums nearly agree: 500 and 480 differ by 20
    // and pass.
    EXPECT_LT(std::abs(sum(wallPx) - sum(bellPx)), 40)
        << "scope " << bellPx.r << " " << bellPx.g << " " << bellPx.b << ", wall " << wallPx.r << " "
        << wallPx.g;
    // The store is declared after the world and so is destroyed before it; detaching it keeps the
    // world from holding a dead pointer while it is torn down.
    w.SetStore(nullptr);
}

}  // namespace
