// The firing range's own components: moving targets, the walker's fence, the weapon rack, and the
// two that serve the weapon camera (its layer, the world's matching zoom).
#include <cmath>

#include "ShippedGame.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "weapons/KeepInArea.h"
#include "weapons/LoadoutSwitch.h"
#include "weapons/MatchZoom.h"
#include "weapons/MovingTarget.h"
#include "weapons/ViewModelLayer.h"

namespace {

using engine::Key;
using engine::Object;
using engine::vec3;

class RangeParts : public gametest::ShippedGameWorld {
  protected:
    engine::ScriptedInput& In() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
    void Press(Key k) {
        In().Next().KeyDown(k).KeyUp(k);
        Frames(1);
    }
};

TEST_F(RangeParts, AMovingTargetEasesOutAndBackAtItsSpeedInGameTime) {
    struct Case {
        const char* name;
        float speed, phase, timeScale;
        int frames;   // at 60 per second
        float along;  // fraction of `travel` from where it stood
    };
    // travel (4, 0, 0) at 2 units a second: 2 s out, 2 s back.
    const Case cases[] = {{"half way out", 2, 0, 1, 60, 0.5f},
                          {"far end", 2, 0, 1, 120, 1},
                          {"half way back", 2, 0, 1, 180, 0.5f},
                          {"home again", 2, 0, 1, 240, 0},
                          {"phase 0.5 starts at the far end", 2, 0.5f, 1, 1, 1},
                          {"phase 0.25 a second later", 2, 0.25f, 1, 60, 1},
                          {"slow motion halves the pace", 2, 0, 0.5f, 120, 0.5f},
                          {"no speed stays where it stood", 0, 0.5f, 1, 90, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetScale(c.timeScale);
        Object& o = Object::Create("Target");
        o.transform().SetPosition({1, 0, -20});
        auto& m = o.AddComponent<MovingTarget>();
        m.travel = {4, 0, 0};
        m.speed = c.speed;
        m.phase = c.phase;
        Frames(c.frames);
        EXPECT_NEAR(glm::distance(o.transform().position(), vec3(1 + 4 * c.along, 0, -20)), 0, 2e-3f);
        engine::Destroy(o);
        Frames(1);
    }
    engine::Time::SetScale(1);
}

TEST_F(RangeParts, TheFenceHoldsTheWalkersGroundPositionInsideItsRectangle) {
    struct Case {
        vec3 at, kept;
    };
    // min (-2, -3), max (2, 3) as x, z; height is never touched.
    const Case cases[] = {{{1, 5, -1}, {1, 5, -1}},
                          {{5, 1, 0}, {2, 1, 0}},
                          {{0, 0, -9}, {0, 0, -3}},
                          {{-7, 2, 7}, {-2, 2, 3}},
                          {{2, 0, 3}, {2, 0, 3}}};
    Object& parent = Object::Create("Yard");
    parent.transform().SetPosition({10, 0, 0});  // the fence is in world units, not the parent's
    Object& o = Object::Create("Walker", &parent.transform());
    auto& fence = o.AddComponent<KeepInArea>();
    fence.min = {-2, -3};
    fence.max = {2, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << " " << c.at.y << " " << c.at.z);
        o.transform().SetPosition(c.at);
        Frames(1);
        EXPECT_NEAR(glm::distance(o.transform().position(), c.kept), 0, 1e-5f);
    }
}

class Rack : public RangeParts {
  protected:
    struct Slot {
        Object* weapon;
        Object* panel;
    };
    /// A rack of three slots on keys 6, 7 and (for the last) none; every weapon and panel starts
    /// active, as a designer might leave them; the camera rests at 60 degrees.
    LoadoutSwitch& Build(int current) {
        camera = &Object::Create("WeaponCamera").AddComponent<engine::Camera>();
        camera->fieldOfView = 60;
        Object& o = Object::Create("Loadout");
        o.SetActive(false);
        auto& rack = o.AddComponent<LoadoutSwitch>();
        const Key keys[] = {Key::Alpha6, Key::Alpha7, Key::None};
        for (Key k : keys) {
            Slot s{&Object::Create("Weapon"), &Object::Create("Panel")};
            slots.push_back(s);
            rack.slots.push_back({s.weapon, s.panel, k});
        }
        rack.current = current;
        rack.camera = camera;
        o.SetActive(true);
        return rack;
    }
    /// Which slots' weapons are active, and fail when a panel disagrees with its weapon.
    std::vector<bool> Held() {
        std::vector<bool> out;
        for (const Slot& s : slots) {
            out.push_back(s.weapon->activeSelf());
            EXPECT_EQ(s.panel->activeSelf(), s.weapon->activeSelf());
        }
        return out;
    }
    std::vector<Slot> slots;
    engine::Camera* camera = nullptr;
};

TEST_F(Rack, OnlyTheCurrentSlotIsHeldFromTheStart) {
    struct Case {
        int current;
        std::vector<bool> held;
    };
    // Out of range: the first slot, not every weapon at once.
    for (const Case& c :
         {Case{1, {false, true, false}}, Case{7, {true, false, false}}, Case{-1, {true, false, false}}}) {
        SCOPED_TRACE(c.current);
        slots.clear();
        Build(c.current);
        EXPECT_EQ(Held(), c.held);
    }
}

TEST_F(Rack, KeysTakeUpTheirSlotAndTheWeaponStartsFromTheRestView) {
    LoadoutSwitch& rack = Build(0);
    camera->fieldOfView = 12;  // the held rig zoomed in
    Press(Key::Alpha7);
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(rack.current, 1);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 60);

    camera->fieldOfView = 30;
    Press(Key::Alpha7);  // the held slot's key again: nothing changes
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, false}));
    EXPECT_FLOAT_EQ(camera->fieldOfView, 30);

    Press(Key::Alpha6);
    EXPECT_EQ(Held(), (std::vector<bool>{true, false, false}));
    // Both keys in one frame: the later slot in the rack wins, one weapon is held.
    In().Next().KeyDown(Key::Alpha7).KeyDown(Key::Alpha6).KeyUp(Key::Alpha7).KeyUp(Key::Alpha6);
    Frames(1);
    EXPECT_EQ(Held(), (std::vector<bool>{false, true, false}));

    // A slot without a key is taken up by its action only; out of range is refused.
    rack.Select(2);
    EXPECT_EQ(Held(), (std::vector<bool>{false, false, true}));
    rack.Select(3);
    rack.Select(-1);
    EXPECT_EQ(Held(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(rack.current, 2);

    // A slot whose weapon is gone still shows its panel and puts the others away.
    engine::Destroy(*slots[0].weapon);
    Frames(1);
    rack.Select(0);
    EXPECT_TRUE(slots[0].panel->activeSelf());
    EXPECT_FALSE(slots[2].weapon->activeSelf());
}

TEST_F(RangeParts, TheViewModelLayerFollowsWhatIsHeldAndGivesBackWhatLeaves) {
    Object& hands = Object::Create("Hands");
    hands.SetActive(false);
    Object& gun = Object::Create("Gun", &hands.transform());
    Object& sight = Object::Create("Sight", &gun.transform());
    sight.SetActive(false);  // inactive parts are held too: they show when switched on
    Object& arrow = Object::Create("Arrow", &gun.transform());
    arrow.SetLayer(3);
    hands.AddComponent<ViewModelLayer>().layer = 9;
    hands.SetActive(true);  // taken at creation, before any frame
    for (Object* o : {&hands, &gun, &sight, &arrow})
        EXPECT_EQ(o->layer(), 9) << o->name();

    Object& later = Object::Create("Casing", &gun.transform());
    arrow.transform().SetParent(nullptr);  // loosed
    Frames(1);
    EXPECT_EQ(later.layer(), 9) << "made under the hands after the start";
    EXPECT_EQ(arrow.layer(), 3) << "left the hands: its own layer again";
    arrow.transform().SetParent(&gun.transform());  // nocked again
    engine::Destroy(sight);
    Frames(1);
    EXPECT_EQ(arrow.layer(), 9);
    EXPECT_EQ(gun.layer(), 9);
}

TEST_F(RangeParts, TheWorldZoomMatchesTheWeaponCamerasMagnification) {
    auto& weapon = Object::Create("WeaponCamera").AddComponent<engine::Camera>();
    Object& eye = Object::Create("Camera");
    auto& world = eye.AddComponent<engine::Camera>();
    world.fieldOfView = 77;
    auto& zoom = eye.AddComponent<MatchZoom>();
    Frames(1);
    EXPECT_FLOAT_EQ(world.fieldOfView, 77) << "no source: left alone";
    zoom.source = &weapon;
    auto halfTan = [](float fov) { return std::tan(glm::radians(fov) / 2); };
    struct Case {
        float sourceRest, rest, source;
    };
    for (const Case c : {Case{60, 60, 60}, Case{60, 60, 12}, Case{40, 70, 20}, Case{40, 70, 40}}) {
        SCOPED_TRACE(testing::Message() << c.sourceRest << " " << c.rest << " " << c.source);
        zoom.sourceRestFov = c.sourceRest;
        zoom.restFov = c.rest;
        weapon.fieldOfView = c.source;
        Frames(1);
        EXPECT_NEAR(halfTan(c.rest) / halfTan(world.fieldOfView), halfTan(c.sourceRest) / halfTan(c.source),
                    1e-4f);
        if (c.source == c.sourceRest) {
            EXPECT_NEAR(world.fieldOfView, c.rest, 1e-3f);
        }
    }
}

}  // namespace
