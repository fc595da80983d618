// What the game does when the content watcher changes content under it.
#include <gtest/gtest.h>

#include <map>

#include "GameTestWorld.h"
#include "app/DesignerReload.h"
#include "enemies/EnemyBasic.h"
#include "engine/content/Assets.h"
#include "engine/inspector/ContentReload.h"
#include "game/EnemyIterationCounter.h"
#include "game/WeaponData.h"

namespace flowtest {
namespace {

using namespace engine;

class DesignerReload : public FlowWorld {
  protected:
    std::map<std::string, std::string> StoreNow() const {
        std::map<std::string, std::string> out;
        for (const std::string& k : store.Keys())
            out[k] = store.GetString(k, "");
        return out;
    }
};

TEST_F(DesignerReload, AChangedLevelStartsAgainAtItsZoneSendingNothingAndWritingNoStore) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(OpenAndStart(1));
    // Past the first zone, on the way to the second.
    ASSERT_TRUE(StepUntil([&] { return logic().activateBattle; }, 4000));
    Event("DeactivateBattleZone");
    ASSERT_EQ(core().currentIteration, 1);
    const Ref<GameController> before = GameController::instance;
    const int starts = CountEvents("Level_start");
    const auto stored = StoreNow();

    Scene* scene = before->object().scene();
    std::string line;
    bool error = true;
    ASSERT_TRUE(app::RestartLevel(world, *scene, line, error));
    EXPECT_FALSE(error) << line;
    EXPECT_EQ(line, "scenes/level1.json: the level started again at zone 2");

    ASSERT_TRUE(GameController::instance);
    EXPECT_NE(GameController::instance, before);
    EXPECT_TRUE(level().startGame);
    EXPECT_EQ(core().currentIteration, 1);
    EXPECT_EQ(CountEvents("Level_start"), starts);
    EXPECT_EQ(StoreNow(), stored);
    // The first zone was won: its wave is gone. The second opens within moments, with its quota.
    EnemyIterationCounter& set = *core().currentEnemyIteration;
    for (auto& e : set.enemyIterations.at(0).enemyOnIteration)
        if (e) {
            EXPECT_FALSE(e->object().activeSelf());
        }
    ASSERT_TRUE(StepUntil([&] { return logic().activateBattle; }, 20));
    EXPECT_EQ(core().currentIteration, 1);
    EXPECT_GT(logic().requiredEnemiesCount, 0);
    for (auto& e : set.enemyIterations.at(1).enemyOnIteration)
        if (e) {
            EXPECT_TRUE(e->canBeKilled);
        }
}

TEST_F(DesignerReload, EnemiesBuiltAgainMidBattleKeepTheirPartInIt) {
    UseBuildList();
    // Watching from the start, as the tools do, to know what the level's enemies are built from.
    ContentReload reload(world);
    ContentReload::Hooks hooks;
    hooks.keepAsIs = app::IsDownEnemy;
    hooks.carryOver = app::CarryBattleState;
    reload.SetHooks(hooks);
    ASSERT_NO_FATAL_FAILURE(OpenAndStart(1));
    ASSERT_TRUE(StepUntil([&] { return logic().activateBattle; }, 4000));
    auto& wave = core().currentEnemyIteration->enemyIterations.at(0).enemyOnIteration;
    ASSERT_GE(wave.size(), 2u);
    wave[0]->Die();
    const EnemyBasic* down = wave[0].get();
    const EnemyBasic* standing = wave[1].get();
    const int kills = logic().enemiesKilledOnIteration;

    ASSERT_GT(reload.InstanceCount("templates/enemy.json"), 2u);
    for (const ContentReload::Line& l : reload.Apply({"templates/enemy.json"}))
        EXPECT_FALSE(l.error) << l.text;
    // The dead one lies where it fell, the same object; the standing one is new and still armed.
    EXPECT_EQ(wave[0].get(), down);
    EXPECT_FALSE(wave[0]->alive);
    ASSERT_TRUE(wave[1]);
    EXPECT_NE(wave[1].get(), standing);
    EXPECT_TRUE(wave[1]->alive);
    EXPECT_TRUE(wave[1]->canBeKilled);
    EXPECT_EQ(logic().enemiesKilledOnIteration, kills);
    // The zone is still won when the rest of its wave falls (once the new copies have started).
    world.Step(kFrame);
    for (auto& e : wave)
        if (e) e->Die();
    EXPECT_GE(logic().enemiesKilledOnIteration, logic().requiredEnemiesCount);
    ASSERT_TRUE(StepUntil([&] { return !logic().activateBattle; }, 4000));
    EXPECT_EQ(core().currentIteration, 1);
}

TEST_F(DesignerReload, DataAssetsTakeTheirAuthoredValuesAndKeepTheLiveProgress) {
    UseBuildList();
    ASSERT_NO_FATAL_FAILURE(Open(1));
    ASSERT_NO_FATAL_FAILURE(WaitForLevel());
    ContentReload reload(world);
    app::ProgressKeeper progress;
    ContentReload::Hooks hooks;
    hooks.beforeData = [&] { progress.Take(); };
    hooks.afterData = [&] { progress.PutBack(); };
    reload.SetHooks(hooks);

    // Progress as a record holds it, and a value tuned live that is no progress.
    PlayerData& p = data();
    WeaponData* gun = core().allGuns.at(2);
    p.currentMoney = 777;
    p.currentLevelInWorld = 1;
    gun->isAvalable = true;
    p.currentWeapon = gun;
    gun->power = 999;
    const auto stored = StoreNow();

    std::string err;
    std::unique_ptr<Asset> authored = Assets::ReadFresh(gun->path(), &err);
    ASSERT_NE(authored, nullptr) << err;
    for (const ContentReload::Line& l : reload.Apply({p.path(), gun->path()}))
        EXPECT_FALSE(l.error) << l.text;
    EXPECT_EQ(gun->power, static_cast<WeaponData&>(*authored).power);
    EXPECT_NE(gun->power, 999);
    EXPECT_EQ(p.currentMoney, 777);
    EXPECT_EQ(p.currentLevelInWorld, 1);
    EXPECT_EQ(p.currentWeapon, gun);
    EXPECT_TRUE(gun->isAvalable);
    EXPECT_EQ(StoreNow(), stored);
}

}  // namespace
}  // namespace flowtest
