// Bursts of the fire gate while the finger is held in a battle zone.
#include <vector>

#include "CombatWorld.h"

namespace {

using combat::CombatWorld;

struct Burst {
    int bulletsPerAmmo;
    float timeBetweenShoots, shootTimer;
    bool shotgun;
    std::vector<float> gaps;  // between consecutive shots, game seconds
};

void PrintTo(const Burst& b, std::ostream* os) {
    *os << b.bulletsPerAmmo << " a burst, " << b.timeBetweenShoots << " s apart, timer " << b.shootTimer
        << (b.shotgun ? ", shotgun" : "");
}

class ShootingBurst : public CombatWorld, public ::testing::WithParamInterface<Burst> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartArena()); }
};

TEST_P(ShootingBurst, AFingerHeldFromBeforeTheZoneFiresBurstsSpacedByTheWeapon) {
    const Burst& c = GetParam();
    gun->bulletsPerAmmo = c.bulletsPerAmmo;
    gun->timeBetweenShoots = c.timeBetweenShoots;
    gun->shootTimer = c.shootTimer;
    gun->shotgun = c.shotgun;
    FirstTap();
    Down({540, 1000});
    DragAimTo({540, 2300});  // the sky: nothing is hit
    Event("ActivateBattleZone", 5);
    const float start = engine::Time::now();
    std::vector<float> shots;
    size_t seen = player().bulletsDelete.size();
    while (engine::Time::now() < start + 1.6f) {
        Frames(1);
        for (; seen < player().bulletsDelete.size(); ++seen)
            shots.push_back(engine::Time::now());
    }
    if (c.gaps.empty()) {
        EXPECT_TRUE(shots.empty());
        return;
    }
    ASSERT_GT(shots.size(), c.gaps.size());
    // Battle start clears the timer: the held finger fires on the zone's first frame.
    EXPECT_LE(shots[0] - start, engine::Time::delta() * 1.01f);
    // Waits end on frame boundaries and the gate sees a finished burst on the next frame's
    // update: up to two frames late (0.005 s of game time each in slow motion).
    const float frame = engine::Time::delta();
    for (size_t i = 0; i < c.gaps.size(); ++i)
        EXPECT_NEAR(shots[i + 1] - shots[i], c.gaps[i], 2.5f * frame) << "gap " << i;
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShootingBurst,
                         ::testing::Values(Burst{3, 0.1f, 0.5f, false, {0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.5f}},
                                           Burst{0, 0.1f, 0.5f, false, {0.5f, 0.5f, 0.5f}},
                                           Burst{1, 0.6f, 0.5f, false, {0.6f, 0.6f}},
                                           // A shotgun burst casts no ray and spawns nothing.
                                           Burst{3, 0.1f, 0.5f, true, {}}));

}  // namespace

namespace {

// The shipped automatic weapons as authored: their rig's fire gate lets every shot of a burst
// through, so each one sounds.
class ShippedAutomatic : public CombatWorld, public ::testing::WithParamInterface<const char*> {};

TEST_P(ShippedAutomatic, EveryShotOfABurstSounds) {
    ASSERT_NO_FATAL_FAILURE(StartArena(std::string("data/weapons/") + GetParam() + ".json"));
    ASSERT_GT(gun->bulletsPerAmmo, 1);
    FirstTap();
    Down({540, 1000});
    DragAimTo({540, 2300});  // the sky: nothing is hit
    const int before = Plays("sounds/rifle_shot.json");
    Event("ActivateBattleZone", 5);
    const size_t seen = player().bulletsDelete.size();
    GameSeconds(1.5f);
    const int shots = static_cast<int>(player().bulletsDelete.size() - seen);
    ASSERT_GE(shots, 2 * gun->bulletsPerAmmo) << "two bursts at least";
    EXPECT_EQ(Plays("sounds/rifle_shot.json") - before, shots);
}

INSTANTIATE_TEST_SUITE_P(Weapons, ShippedAutomatic, ::testing::Values("rifle", "smg"));

}  // namespace
