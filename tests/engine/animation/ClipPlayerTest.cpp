/*
 * Plays clips straight from a ClipPlayer's list, with no controller, and checks poses, events, the
 * hold at the end and the release of the transform afterwards. The second test loads a scene file
 * and checks that an Animator and a ClipPlayer authored there animate their objects.
 */
#include "tests/engine/animation/AnimationTestSupport.h"

namespace animtest {
namespace {

TEST_F(AnimationTest, ClipPlayerPlaysTheClipOfItsListByIndex) {
    Object& o = Object::Create("Lootbox");
    Transform& arm = Object::Create("Arm", &o.transform()).transform();
    Recorder& r = o.AddComponent<Recorder>();
    ClipPlayer& p = o.AddComponent<ClipPlayer>();
    p.clips = {Assets::Load<AnimationClip>("animation/events_once.json"),
               Assets::Load<AnimationClip>("animation/arm_up.json")};
    p.Play(1);
    Step(0.1f);
    EXPECT_EQ(p.current(), p.clips[1]);
    EXPECT_FLOAT_EQ(arm.localPosition().y, 4.0f);
    p.Play(0);
    Step(0.5f);
    EXPECT_NEAR(arm.localPosition().x, 5.0f, 1e-4f);
    EXPECT_TRUE(p.isPlaying());
    // With the first half this makes 2.5 s, well past the end of the clip, yet its end event is
    // logged just once.
    Step(0.5f, 4);
    EXPECT_FALSE(p.isPlaying());  // held at its end
    EXPECT_NEAR(arm.localPosition().x, 10.0f, 1e-4f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"Say end"}));
    arm.SetLocalPosition({3, 0, 0});  // a held clip no longer writes
    Step(0.1f);
    EXPECT_FLOAT_EQ(arm.localPosition().x, 3.0f);
    p.Play(0);
    Step(1.0f);
    EXPECT_EQ(r.log.size(), 2u);
    logged.clear();
    // The list holds two clips, so index 2 starts nothing and logs one warning.
    p.Play(2);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
}  // namespace animtest

namespace animtest {
namespace {

TEST_F(AnimationTest, AnimatorAndClipPlayerLoadFromASceneFile) {
    InstallContent(world);
    Scene* scene = nullptr;
    std::string err = world.LoadSceneNow("animation/scene.json", -1, &scene);
    ASSERT_TRUE(err.empty()) << err;
    Step(0.25f);
    Object* mask = nullptr;
    Object* box = nullptr;
    // Any root not named "Mask" is taken as the box, so the scene should hold just these two
    // roots.
    for (Object* o : scene->roots())
        (o->name() == "Mask" ? mask : box) = o;
    ASSERT_TRUE(mask && box);
    EXPECT_NEAR(mask->GetComponent<Recorder>()->opacity, 0.5f, 1e-5f);  // authored speed 2
    EXPECT_FALSE(mask->transform().Find("Child")->object().activeSelf());
    ClipPlayer* p = box->GetComponent<ClipPlayer>();
    ASSERT_EQ(p->clips.size(), 2u);
    EXPECT_EQ(p->current(), p->clips[1]);
    EXPECT_FLOAT_EQ(box->transform().Find("Arm")->localPosition().y, 4.0f);
}

}  // namespace
}  // namespace animtest
