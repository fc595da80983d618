// Enemies wake by distance alone, fire back at a fixed cadence and die once.
#include <vector>

#include "CombatWorld.h"
#include "enemies/EnemyParts.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "ui/UIController.h"

namespace {

using combat::CombatWorld;
using engine::vec3;

// Shared start for the tests below: each begins in a freshly started arena, with the enemies
// looked up by name from "e1" to "e4".
class EnemyBehaviour : public CombatWorld {
  protected:
    // A fatal failure inside StartArena is passed on to SetUp, and the framework then skips the
    // test body, so no test runs on a half-built arena.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }
};

struct Wake {
    // Becomes the suffix of the generated test's name, so it has to be unique and made of
    // characters an identifier may hold.
    const char* name;
    bool distanceAttack;
    float playerDistance;
    bool wakes;
};

// The test framework finds this by argument type and prints the row's name on a failure instead of
// its raw bytes.
void PrintTo(const Wake& w, std::ostream* os) {
    *os << w.name;
}

class EnemyWake : public EnemyBehaviour, public ::testing::WithParamInterface<Wake> {};

TEST_P(EnemyWake, APassiveEnemyWakesOnlyStrictlyInsideItsDistance) {
    const Wake& c = GetParam();
    EnemyBasic& e = Enemy("e2");
    e.distanceAttack = c.distanceAttack;
    e.distance = 10;
    // The offset lies along one axis, so its length is playerDistance itself: 10 must leave the
    // enemy passive and 9.99 must wake it.
    player().transform().SetPosition(e.transform().position() + vec3(0, 0, c.playerDistance));
    const size_t bulletsBefore = static_cast<size_t>(CountNamed("EnemyBullet"));
    std::vector<float> shots;
    const float start = engine::Time::now();
    // Five seconds of game time hold the shots due at about 2.2, 3.4 and 4.6 s and end before a
    // fourth at 5.8 s, so the count checked below is exact.
    while (engine::Time::now() < start + 5.0f) {
        const int before = CountNamed("EnemyBullet");
        Frames(1);
        // A rise in the count over one frame is a shot. The time is read after the frame, so it
        // can lie up to a frame late.
        if (CountNamed("EnemyBullet") > before) shots.push_back(engine::Time::now() - start);
    }
    EXPECT_EQ(e.myBehavior == EnemyBasic::Behavior::Agressive, c.wakes);
    // The passive rows must leave here, since the checks below index three shots.
    if (!c.wakes) {
        EXPECT_TRUE(shots.empty());
        EXPECT_EQ(static_cast<size_t>(CountNamed("EnemyBullet")), bulletsBefore);
        return;
    }
    // No cover: it raises its hands where it stands and turns to the player.
    EXPECT_TRUE(e.lookOnPlayer);
    EXPECT_TRUE(e.GetComponentInChildren<engine::Animator>()->GetBool("hands"));
    // The first shot waits timeToAttack (1 s) and then the countdown (attackSpeed 1.2 s), each
    // counted from the frame after the one before; then one shot every 1.2 s.
    ASSERT_EQ(shots.size(), 3u);
    const float frame = 1.0f / 60.0f;
    // The first shot adds up two waits and gets four frames of slack, about 0.067 s; each later
    // gap is a single countdown and gets 1.5 frames, 0.025 s.
    EXPECT_NEAR(shots[0], 2.2f, 4.0f * frame);
    EXPECT_NEAR(shots[1] - shots[0], 1.2f, 1.5f * frame);
    EXPECT_NEAR(shots[2] - shots[1], 1.2f, 1.5f * frame);
}

// The last row puts the player 1 m away, well inside the 10 m, so only the cleared distanceAttack
// can keep that enemy passive.
INSTANTIATE_TEST_SUITE_P(Distances, EnemyWake,
                         ::testing::Values(Wake{"exactlyAtDistance", true, 10.0f, false},
                                           Wake{"aHairCloser", true, 9.99f, true},
                                           Wake{"distanceAttackOff", false, 1.0f, false}),
                         [](const ::testing::TestParamInfo<Wake>& i) { return std::string(i.param.name); });

TEST_F(EnemyBehaviour, ManyBulletsHittingThePlayerShowOneOverlay) {
    engine::Object& overlay = UIController::instance->bloodEffect->object();
    const char* shooters[] = {"e1", "e2", "e3", "e4"};
    for (const char* name : shooters) {
        EnemyBasic& e = Enemy(name);
        e.bulletOffset = {0, 0};  // straight at the point 1 m above the player's feet
        // With no wait before the countdown, the four enemies fire their first shots close
        // together and inside the 1.6 s window.
        e.timeToAttack = 0;
        e.SetBehaviour(true);
    }
    int shown = 0;
    // Starting from the present state keeps an overlay that is already on from being counted as a
    // new showing.
    bool was = overlay.activeSelf();
    std::vector<engine::Ref<EnemyBulletLogic>> bullets;
    const float start = engine::Time::now();
    while (engine::Time::now() < start + 1.6f) {
        Frames(1);
        const bool now = overlay.activeSelf();
        // Counts changes from off to on, not frames: off, on, on, off, on would give 2, and an
        // overlay that hits merely keep alive stays at 1.
        shown += now && !was;
        was = now;
        for (engine::Object* o : world.objects())
            if (o->IsAlive() && o->name() == "EnemyBullet")
                if (auto* b = o->GetComponent<EnemyBulletLogic>(); b && b->hasHit()) {
                    bool known = false;
                    // A bullet that has hit can be found again in later frames, so it is added
                    // only if the list does not hold it yet.
                    for (auto& r : bullets)
                        known = known || r.get() == b;
                    if (!known) bullets.emplace_back(b);
                }
    }
    // One showing proves something only if several bullets landed, so at least one hit per shooter
    // is required first.
    EXPECT_GE(bullets.size(), 4u) << "the enemies' bullets did not reach the player";
    EXPECT_EQ(shown, 1);
}

TEST_F(EnemyBehaviour, TheHitOverlayShowsOnlyWhileBulletsTouchThePlayer) {
    engine::Object& overlay = UIController::instance->bloodEffect->object();
    const char* shooters[] = {"e1", "e2", "e3", "e4"};
    // Changes where the next shots go. Bullets already in the air are why the last phase waits
    // before it counts.
    auto aim = [&](engine::vec2 offset) {
        for (const char* name : shooters)
            Enemy(name).bulletOffset = offset;
    };
    // Frames within the next `seconds` of game time that show the overlay.
    auto shownFrames = [&](float seconds) {
        int shown = 0;
        const float start = engine::Time::now();
        while (engine::Time::now() < start + seconds) {
            Frames(1);
            // Unlike the test above this counts every frame with the overlay on, so even a single
            // flash makes the sum nonzero.
            shown += overlay.activeSelf();
        }
        return shown;
    };
    const engine::vec2 wide{4, 6};  // metres off the player: every bullet flies past
    aim(wide);
    for (const char* name : shooters) {
        Enemy(name).timeToAttack = 0;
        Enemy(name).SetBehaviour(true);
    }
    EXPECT_EQ(shownFrames(3), 0) << "bullets that fly past flashed the overlay";
    // The same enemies keep firing and only the offset changes, so the overlay seen now comes from
    // touching and not from being shot at.
    aim({0, 0});
    EXPECT_GT(shownFrames(3), 0) << "bullets that touch the player showed no overlay";
    aim(wide);
    shownFrames(1.5f);  // the last touching bullets land and their overlay runs out
    EXPECT_EQ(shownFrames(3), 0) << "the overlay stayed on after the last touch";
}

TEST_F(EnemyBehaviour, ASecondDieChangesNothing) {
    Event("ActivateBattleZone", 5);
    EnemyBasic& e = Enemy("e2");
    Frames(2);
    e.Die();
    // Called in the same frame as the first, before any per-frame work could run in between.
    e.Die();
    Frames(2);
    EXPECT_FALSE(e.alive);
    // The kill count is where a repeated death would show, as 2.
    EXPECT_EQ(logic().enemiesKilledOnIteration, 1);
    for (auto& c : e.myCollider)
        EXPECT_FALSE(c->enabled());
    EXPECT_FALSE(e.GetComponent<engine::NavMeshAgent>()->enabled());
    EXPECT_FALSE(e.GetComponentInChildren<engine::Animator>()->enabled());
    auto ragdoll = e.GetComponentsInChildren<RagdollElement>();
    // Without this an enemy with no ragdoll parts would pass the loop below unchecked.
    ASSERT_FALSE(ragdoll.empty());
    for (RagdollElement* r : ragdoll) {
        auto* rb = r->GetComponent<engine::Rigidbody>();
        // The agent and the animator are off by now, so the parts have to be moved by physics and
        // pulled by gravity.
        EXPECT_FALSE(rb->isKinematic);
        EXPECT_TRUE(rb->useGravity);
    }
    auto* look = e.GetComponentInChildren<EnemyDeadMat>();
    for (engine::Material* m : e.GetComponentInChildren<engine::SkinnedMeshRenderer>()->materials())
        EXPECT_EQ(m, look->deadMat);
}

TEST_F(EnemyBehaviour, AKillerKillsItsEnemyAfterATenthAndRemovesItFiveSecondsLater) {
    Event("ActivateBattleZone", 5);
    EnemyBasic& e = Enemy("e2");
    // Taken while the enemy lives. It turns false when the object is removed, whereas e must not
    // be touched after that.
    engine::Ref<engine::Object> o = &e.object();
    e.object().AddComponent<EnemyKiller>();
    const float start = engine::Time::now();
    // Ends at the death or after one second, so a killer that never acts fails the checks below
    // instead of hanging the test.
    while (e.alive && engine::Time::now() < start + 1)
        Frames(1);
    EXPECT_NEAR(engine::Time::now() - start, 0.1f, 0.05f);
    EXPECT_EQ(logic().enemiesKilledOnIteration, 1);
    // Counted from the death, not from adding the killer: 4.9 s is just short of the five, and the
    // 0.2 s that follow make 5.1 s.
    GameSeconds(4.9f);
    EXPECT_TRUE(o) << "removed before its 5 s";
    GameSeconds(0.2f);
    EXPECT_FALSE(o);
}

}  // namespace
