// The battle view: while a zone is open the camera narrows to the aim's field of view, and after it
// widens back, 200 degrees a second of game time either way; the held weapon keeps its size on the
// screen meanwhile.
#include <algorithm>
#include <cmath>

#include "CombatWorld.h"

namespace {

using combat::CombatWorld;
using engine::Time;

class BattleView : public CombatWorld {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartArena());
        player().aimFOV = 50;
        player().defaultFOV = 80;
    }
    /// Steps until the view rests at `target`, checking every frame's change against the rate.
    int EaseTo(float target) {
        int frames = 0;
        for (float last = cam->fieldOfView; cam->fieldOfView != target && frames < 2000; ++frames) {
            Frames(1);
            const float moved = std::abs(cam->fieldOfView - last);
            EXPECT_NEAR(moved, std::min(200.0f * Time::delta(), std::abs(target - last)), 1e-3f)
                << "frame " << frames;
            EXPECT_LE(std::min(last, target), cam->fieldOfView) << "never past the target";
            EXPECT_LE(cam->fieldOfView, std::max(last, target));
            last = cam->fieldOfView;
        }
        return frames;
    }
};

TEST_F(BattleView, TheViewNarrowsToTheAimFieldInBattleAndWidensBackAfterIt) {
    ASSERT_EQ(cam->fieldOfView, 80.0f);
    Frames(10);
    EXPECT_EQ(cam->fieldOfView, 80.0f) << "out of battle the view stays wide";

    Event("ActivateBattleZone", 6);
    // 30 degrees at 200 a game second, in frames of a sixtieth of a second slowed to 0.3.
    const int in = EaseTo(50);
    EXPECT_EQ(cam->fieldOfView, 50.0f) << "lands on the target exactly";
    EXPECT_NEAR(in, 30, 1);
    Frames(30);
    EXPECT_EQ(cam->fieldOfView, 50.0f);

    Event("DeactivateBattleZone");
    EaseTo(80);
    EXPECT_EQ(cam->fieldOfView, 80.0f);
}

TEST_F(BattleView, TheHeldWeaponKeepsItsPlaceAndSizeOnTheScreenWhileTheViewZooms) {
    engine::Transform& anchor = *player().defaultOffsetPos;
    const engine::vec3 rest = gun->handOffset;
    ASSERT_EQ(anchor.localPosition(), rest);
    // What an object at the anchor measures on the screen: its depth times the view's tangent.
    auto Apparent = [&] { return anchor.localPosition().z * std::tan(glm::radians(cam->fieldOfView) / 2); };
    const float atRest = Apparent();

    Event("ActivateBattleZone", 6);
    for (int frame = 0; frame < 40; ++frame) {
        Frames(1);
        EXPECT_NEAR(Apparent(), atRest, 1e-4f) << "frame " << frame << ", view " << cam->fieldOfView;
        EXPECT_EQ(anchor.localPosition().x, rest.x);
        EXPECT_EQ(anchor.localPosition().y, rest.y);
    }
    ASSERT_EQ(cam->fieldOfView, 50.0f);
    EXPECT_LT(anchor.localPosition().z, rest.z * 1.5f) << "further along the view (forward is -z)";
}

}  // namespace
