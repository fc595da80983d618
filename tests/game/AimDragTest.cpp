// The trackpad-style aim: a drag moves the aim by the finger's displacement from where the mark
// stood when the touch began; the level's first touch never moves it.
#include "CombatWorld.h"
#include "ui/UIController.h"

namespace {

using combat::CombatWorld;
using engine::vec2;

class AimDrag : public CombatWorld {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }
    vec2 Mark() {
        const engine::vec3 p = UIController::instance->aim->transform().position();
        return {p.x, p.y};
    }
};

TEST_F(AimDrag, TheFirstTouchOfALevelDoesNotMoveTheAimTheSecondDoes) {
    ASSERT_EQ(Aim(), vec2(540, 1170));  // the level starts with the aim at the centre
    Down({500, 500});
    Move({600, 400});
    EXPECT_EQ(Aim(), vec2(540, 1170));
    Up();
    EXPECT_EQ(Aim(), vec2(540, 1170));

    Down({500, 500});
    Move({600, 400});
    EXPECT_EQ(Aim(), vec2(640, 1070));
    EXPECT_EQ(Mark(), vec2(640, 1070));
    Up();
    EXPECT_EQ(Aim(), vec2(640, 1070));  // lifting the finger leaves the aim in place
}

TEST_F(AimDrag, ANewTouchContinuesFromTheMark) {
    FirstTap();
    Down({700, 900});
    Move({700 - 440, 900 - 970});  // carries the mark to (100, 200)
    Up();
    ASSERT_EQ(Mark(), vec2(100, 200));

    Down({300, 300});
    Move({330, 290});
    EXPECT_EQ(Aim(), vec2(130, 190));
    Up();

    Down({800, 800});  // a touch that does not move leaves the aim where it was
    Up();
    EXPECT_EQ(Aim(), vec2(130, 190));
}

TEST_F(AimDrag, TheAimHoldsAtTheEdgesAndLeavesThemOnlyAfterTheWholeOvershoot) {
    FirstTap();
    Down({540, 1170});
    struct Case {
        vec2 finger, aim;
    };
    // One drag from the centre: the aim is recomputed from the touch's start every frame.
    const Case cases[] = {
        {{540 + 700, 1170}, {1080, 1170}},   // 160 px past the right edge
        {{540 + 600, 1170}, {1080, 1170}},   // back 100: still past it
        {{540 + 540, 1170}, {1080, 1170}},   // back on the edge
        {{540 + 500, 1170}, {1040, 1170}},   // now inside
        {{540, 1170 + 1500}, {540, 2340}},   // over the top
        {{540, 1170 - 1500}, {540, 0}},      // under the bottom
        {{540 - 900, 1170 - 1500}, {0, 0}},  // past the left and the bottom at once
        {{540 - 100, 1170 + 30}, {440, 1200}},
    };
    for (const Case& c : cases) {
        Move(c.finger);
        EXPECT_EQ(Aim(), c.aim) << "finger at " << c.finger.x << ", " << c.finger.y;
        EXPECT_EQ(Mark(), c.aim);
    }
    EXPECT_EQ(player().aimPosition().z, UIController::instance->aim->transform().position().z);
}

TEST_F(AimDrag, SetCenterUsesWholePixels) {
    struct Case {
        int w, h;
        vec2 centre;
    };
    for (const Case& c : {Case{1080, 2340, {540, 1170}}, Case{1081, 2341, {540, 1170}}, Case{7, 3, {3, 1}}}) {
        engine::Screen::SetSize(c.w, c.h);
        player().SetCenter();
        EXPECT_EQ(Aim(), c.centre) << c.w << " x " << c.h;
    }
    engine::Screen::SetSize(1080, 2340);
}

}  // namespace
