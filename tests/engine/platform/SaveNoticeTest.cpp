/*
 * Follows the notice about failed saving from its first appearance to its removal, using a store
 * whose commit result the test sets. A write to the store brings up the trouble,
 * SaveNotice::Update reads the world's store and changes the notice object, and World::Step runs
 * before the shown texts are read back. The last test checks the wording for each kind of trouble.
 */
#include "engine/platform/SaveNotice.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A store whose writes go as the test says.
class Flaky final : public KeyValueStore {
  public:
    SaveTrouble next = SaveTrouble::None;

  private:
    SaveTrouble Commit() override { return next; }
};

// Gives null when there is no notice. The IsAlive check skips a notice that is already destroyed
// but still listed.
Object* NoticeIn(World& world) {
    for (Object* o : world.objects())
        if (o->IsAlive() && o->name() == "Save Notice") return o;
    return nullptr;
}

// The words on screen: the texts of the notice that are shown.
std::string Shown(World& world) {
    Object* n = NoticeIn(world);
    if (!n) return "";
    std::string out;
    // Each shown text ends in a bar, so "!|Not saving|" means two texts, in child order.
    for (Text* t : n->GetComponentsInChildren<Text>())
        if (t->object().activeInHierarchy()) out += t->text + "|";
    return out;
}

TEST(SaveNotice, SaysWhySavingIsOffFoldsAwayAndGoesWhenSavingWorksAgain) {
    World world;
    InitEngine(world, EngineOptions{});
    Flaky store;
    world.SetStore(&store);
    SaveNotice notice;
    notice.Update(world, 1.0f / 60);
    EXPECT_EQ(NoticeIn(world), nullptr) << "nothing while saves go through";

    store.next = SaveTrouble::WriteFailed;
    // Setting next changes nothing by itself; this write runs Commit, which returns the trouble.
    store.SetInt("gold", 1);
    notice.Update(world, 1.0f / 60);
    world.Step(1.0f / 60);
    ASSERT_NE(NoticeIn(world), nullptr);
    EXPECT_EQ(Shown(world),
              "!|Your latest progress is not saved|" + SaveNotice::For(SaveTrouble::WriteFailed).body + "|");
    // It never takes a press from the game under it.
    for (Graphic* g : NoticeIn(world)->GetComponentsInChildren<Graphic>())
        EXPECT_FALSE(g->raycastTarget) << g->object().name();

    // Passing the whole fold time as one step folds the notice without running many frames.
    notice.Update(world, SaveNotice::kFoldSeconds);
    world.Step(1.0f / 60);
    EXPECT_TRUE(notice.folded());
    EXPECT_EQ(Shown(world), "!|Not saving|");

    // A new reason opens it again; working saves take it away.
    store.TurnSavingOff(SaveTrouble::Unreadable);
    notice.Update(world, 1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_FALSE(notice.folded());
    EXPECT_NE(Shown(world).find("could not be read"), std::string::npos) << Shown(world);

    Flaky healthy;
    world.SetStore(&healthy);
    healthy.SetInt("gold", 2);
    notice.Update(world, 1.0f / 60);
    world.Step(1.0f / 60);
    EXPECT_EQ(NoticeIn(world), nullptr);
    EXPECT_EQ(notice.text(), "");
    // Both stores are declared after the world and so are destroyed before it; detaching leaves
    // the world no pointer to a dead store.
    world.SetStore(nullptr);
}

TEST(SaveNotice, EveryReasonHasPlainWords) {
    EXPECT_TRUE(SaveNotice::For(SaveTrouble::None).title.empty());
    // The list is written by hand, so a new SaveTrouble value is only checked once it is added
    // here.
    for (SaveTrouble t :
         {SaveTrouble::InUse, SaveTrouble::Unreadable, SaveTrouble::Full, SaveTrouble::WriteFailed}) {
        const SaveNotice::Words w = SaveNotice::For(t);
        EXPECT_NE(w.title.find("not"), std::string::npos) << w.title;
        EXPECT_GT(w.body.size(), 20u);
        EXPECT_EQ(w.body.find("store"), std::string::npos) << "no engine words: " << w.body;
    }
}

}  // namespace
}  // namespace engine
