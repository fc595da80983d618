// Battle mode's time and sound: slow motion while a zone is open, the recovery back to normal
// speed one physics step at a time, the mixer's pitch, and reload requests.
#include "GameTestWorld.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace flowtest {
namespace {

/// Records the time scale and the mixer's pitch at every physics step.
class ScaleProbe final : public Component {
  public:
    void OnFixedUpdate() override {
        samples.push_back(Time::scale());
        if (mixer) pitches.push_back(mixer->Get("Pitch", -1));
    }
    AudioMixer* mixer = nullptr;
    std::vector<float> samples;
    std::vector<float> pitches;
};

class BattleTime : public FlowWorld {
  protected:
    void StartWithDirector() {
        ASSERT_NO_FATAL_FAILURE(OpenOverFixtureLevel(0));
        core().ActivateGameLevel();
        Frames(2);
        ASSERT_NE(player().audioMixer, nullptr);
        mixer = player().audioMixer;
        mixer->SetFloat("Pitch", 1.23f);  // neither value battle mode writes
    }
    float Pitch() const { return mixer->Get("Pitch", -1); }
    /// Steps frames until the time scale is back at 1; the probe's samples are the way there.
    ScaleProbe& Recover() {
        ScaleProbe& probe = Object::Create("Probe").AddComponent<ScaleProbe>();
        probe.mixer = mixer;
        EXPECT_TRUE(StepUntil([] { return Time::scale() == 1.0f; }, 600));
        return probe;
    }
    AudioMixer* mixer = nullptr;
};

TEST_F(BattleTime, AZoneSlowsTimeToTheDirectorsValueSetsPitchOneAndLowersTheReloadRequest) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector());
    Event("ReloadGun");
    ASSERT_TRUE(player().onReload);
    EXPECT_EQ(Time::scale(), 1.0f);

    Event("ActivateBattleZone", 2);
    EXPECT_EQ(Time::scale(), 0.3f);
    EXPECT_EQ(Time::scale(), core().slowMoTime);
    EXPECT_EQ(Pitch(), 1.0f);
    EXPECT_TRUE(player().inBattle);
    EXPECT_FALSE(player().onReload);
    EXPECT_EQ(player().fireTimer(), 0.0f);

    // Slow motion stays while the zone is open.
    Frames(30);
    EXPECT_EQ(Time::scale(), 0.3f);
    EXPECT_EQ(Pitch(), 1.0f);
}

TEST_F(BattleTime, WithoutADirectorBattleModeLeavesTimeAndPitchAlone) {
    ASSERT_EQ(world.LoadSceneNow(FixtureLevel(), 2), "");
    Frames(2);
    mixer = player().audioMixer;
    mixer->SetFloat("Pitch", 1.23f);
    Event("ActivateBattleZone", 1);
    EXPECT_TRUE(player().inBattle);
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(Pitch(), 1.23f);
}

TEST_F(BattleTime, TheRecoveryAddsSixFixedStepsPerPhysicsStepUpToExactlyOneThenPitchGoesUp) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector());
    Event("ActivateBattleZone", 2);
    Frames(10);
    Event("DeactivateBattleZone");
    player().BattleController(false);  // a second end starts no second recovery

    ScaleProbe& probe = Recover();
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(Pitch(), 1.6f);
    // Between two physics steps the scale climbs by 6 x 0.02; the last climb may overshoot 1 for
    // one step before it is set back to exactly 1.
    const std::vector<float>& s = probe.samples;
    ASSERT_GE(s.size(), 4u);
    for (size_t i = 1; i < s.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s[i] - s[i - 1], 6 * Time::fixedDelta(), 1e-4f);
    }
    for (float p : probe.pitches)
        EXPECT_EQ(p, 1.0f) << "the pitch rises only when the recovery is over";
    EXPECT_LT(s.back(), 1.0f + 6 * Time::fixedDelta());
    EXPECT_GT(s.back(), 1.0f);

    Frames(30);
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(Pitch(), 1.6f);
}

TEST_F(BattleTime, ABattleThatBeginsDuringTheRecoveryHasItsSlowMotionCutShort) {
    ASSERT_NO_FATAL_FAILURE(StartWithDirector());
    Event("ActivateBattleZone", 2);
    Event("DeactivateBattleZone");
    ScaleProbe& probe = Object::Create("Probe").AddComponent<ScaleProbe>();
    ASSERT_TRUE(StepUntil([&] { return probe.samples.size() >= 2; }));
    ASSERT_LT(Time::scale(), 1.0f);

    Event("ActivateBattleZone", 2);
    EXPECT_EQ(Time::scale(), 0.3f);
    EXPECT_TRUE(StepUntil([] { return Time::scale() == 1.0f; }, 300)) << "the running recovery goes on";
    EXPECT_TRUE(player().inBattle);
    EXPECT_TRUE(logic().activateBattle);
    EXPECT_EQ(Pitch(), 1.0f) << "the recovery ended in battle";

    // That zone's own end recovers again and raises the pitch.
    Event("DeactivateBattleZone");
    Frames(5);
    EXPECT_EQ(Time::scale(), 1.0f);
    EXPECT_EQ(Pitch(), 1.6f);
}

TEST_F(BattleTime, TwoReloadRequestsGiveOneReloadAndTheNextBattleAllowsAnother) {
    UseBuildList();  // the shipped level and the pistol's own rig, which plays the reload
    ASSERT_NO_FATAL_FAILURE(Open(1));
    core().worlds[0].levels[0].animationTriggerPoint = 9;
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    core().ActivateGameLevel();
    Frames(3);
    ASSERT_TRUE(logic().gunAnimator);
    Animator& gun = *logic().gunAnimator;

    int reloads = 0;
    bool was = false;
    auto watch = [&](float seconds) {
        const float end = Time::now() + seconds;
        while (Time::now() < end) {
            world.Step(kFrame);
            const bool now = gun.IsInState(0, "Reload Out Of Ammo");
            reloads += now && !was;
            was = now;
        }
    };
    Event("ReloadGun");
    watch(0.4f);
    Event("ReloadGun");
    watch(2.0f);
    EXPECT_EQ(reloads, 1);
    EXPECT_TRUE(player().onReload);

    Event("ActivateBattleZone", 1);
    EXPECT_FALSE(player().onReload);
    Event("DeactivateBattleZone");
    watch(0.5f);
    Event("ReloadGun");
    watch(2.0f);
    EXPECT_EQ(reloads, 2);
}

}  // namespace
}  // namespace flowtest
