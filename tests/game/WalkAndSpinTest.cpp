// The walker of the keyboard-and-pointer rigs and the spinning prop.
#include "ShippedGame.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/InputSystem.h"
#include "weapons/MoveAndShoot.h"
#include "weapons/SimpleRotate.h"

namespace {

using engine::EulerDegrees;
using engine::Key;
using engine::quat;
using engine::vec3;

// Counts physics steps alongside the walker, so the expected distance rests on the steps that
// really ran and not on a guess from frames and time scale.
struct StepCounter final : engine::Component {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
};

class WalkAndSpin : public gametest::ShippedGameWorld {
  protected:
    engine::ScriptedInput& In() { return *world.GetSystem<engine::InputSystem>()->scripted(); }
};

TEST_F(WalkAndSpin, KeysMoveInOwnSpaceOncePerPhysicsStepWhateverTheTimeScale) {
    engine::Object& o = engine::Object::Create("Walker");
    // A quarter turn keeps own axes apart from world axes; unrotated, moving in world space would
    // pass as well.
    o.transform().SetRotation(EulerDegrees({0, 90, 0}));
    auto& walk = o.AddComponent<MoveAndShoot>();
    auto& counter = engine::Object::Create("Counter").AddComponent<StepCounter>();
    EXPECT_FLOAT_EQ(walk.speed, 0.05f);
    EXPECT_FLOAT_EQ(walk.speedRot, 25.0f);
    Frames(1);
    const quat turn = o.transform().rotation();

    // The keys go down once and stay held through both cases, until they are released after the
    // loop.
    In().Next().KeyDown(Key::W).KeyDown(Key::D);
    struct Case {
        float scale;
        int frames;
    };
    // At a quarter of the time scale the same 60 frames hold fewer physics steps, yet each step
    // must still cover the full 0.05.
    for (const Case c : {Case{1, 60}, Case{0.25f, 60}}) {
        SCOPED_TRACE(c.scale);
        engine::Time::SetScale(c.scale);
        const vec3 from = o.transform().position();
        const int before = counter.steps;
        Frames(c.frames);
        const int steps = counter.steps - before;
        // With no steps the expected place would equal the start and the distance check would
        // prove nothing.
        EXPECT_GT(steps, 0);
        // Vertical (W) along own +X, Horizontal (D) along own -Z, each 0.05 per step.
        const vec3 expected = from + turn * vec3(0.05f * steps, 0, -0.05f * steps);
        // Ten steps, for example, would mean 0.5 along own +X and 0.5 along own -Z.
        EXPECT_NEAR(glm::distance(o.transform().position(), expected), 0, 1e-4f);
    }
    engine::Time::SetScale(1);
    In().Next().KeyUp(Key::W).KeyUp(Key::D);
    // Lets the release reach the walker before the resting place is noted.
    Frames(2);
    const vec3 still = o.transform().position();
    Frames(10);
    EXPECT_EQ(o.transform().position(), still);
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), turn)), 1, 1e-6f);  // keys never turn it
}

TEST_F(WalkAndSpin, ThePointerTurnsAboutOwnUpByItsMotionTimesFrameTimeAndSpeed) {
    engine::Object& o = engine::Object::Create("Walker");
    o.transform().SetRotation(EulerDegrees({180, 0, 0}));  // upside down: own up is world down
    o.AddComponent<MoveAndShoot>();
    // The pointer is placed first and its jump from the old position used up, so only the later 80
    // pixels count as motion.
    In().Next().PointerMove(500, 500);
    Frames(2);
    const quat start = o.transform().rotation();
    In().Next().PointerMove(580, 500);  // 80 pixels right: "Mouse X" 8 for one frame
    Frames(1);
    // With a frame of 1/60 s this is 8 / 60 * 25, about 3.3 degrees.
    const float degrees = 8 * engine::Time::delta() * 25;
    // Multiplying on the right turns about own up. On the left it would be world up, which for
    // this upside-down walker is the opposite direction.
    const quat expected = start * glm::angleAxis(glm::radians(degrees), vec3(0, 1, 0));
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), expected)), 1, 1e-6f);
    EXPECT_NEAR(o.transform().up().y, -1, 1e-5f);  // the turn kept own up
}

TEST_F(WalkAndSpin, TheSpinTurnsHalfADegreeAboutEachOwnAxisEveryFrame) {
    engine::Object& parent = engine::Object::Create("Stand");
    // The turned parent separates local from world rotation, so a spin about world axes would not
    // match.
    parent.transform().SetRotation(EulerDegrees({0, 40, 0}));
    engine::Object& o = engine::Object::Create("Spinner", &parent.transform());
    o.transform().SetLocalRotation(EulerDegrees({10, 0, 0}));
    o.AddComponent<SimpleRotate>();
    Frames(1);  // the first frame starts it and spins once
    // Taken after the starting frame, so that frame's spin is part of the base and exactly thirty
    // turns remain to compare.
    quat expected = o.transform().localRotation();
    for (int i = 0; i < 30; ++i)
        expected = expected * EulerDegrees({0.5f, 0.5f, 0.5f});
    // If game time set the pace, thirty frames at this scale would give only a tenth of the
    // expected turn.
    engine::Time::SetScale(0.1f);  // frames, not game time, set the pace
    Frames(30);
    engine::Time::SetScale(1);
    EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1, 1e-5f);
}

}  // namespace
