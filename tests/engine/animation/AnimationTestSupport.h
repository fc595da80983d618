/*
 * Each test gets a fresh World, builds an object tree with MakeAnimator and moves time on by hand
 * through Step. Clips write to Recorder and call its actions, Looker answers the IK pass, and
 * EnterLog notes state entries made by the controller. Type registration, the asset store, the log
 * sink and EnterLog's list outlive a single test, so SetUp guards or resets them and TearDown
 * hands the sink back.
 */
#pragma once
// A world with the animation system, content read from tests/fixtures, and small components that
// record what animation does to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/StateMachineBehaviour.h"
#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace animtest {

using namespace engine;

/// Receives clip events and carries animatable fields.
struct Recorder : Component {
    float opacity = 0;
    Color tint;
    bool flag = false;
    std::vector<std::string> log;  // one entry per event: name and argument

    void Hit() { log.push_back("Hit"); }
    void Count(int n) { log.push_back("Count " + std::to_string(n)); }
    // Keeps the first four characters of the six-decimal text: 1.5 becomes "1.500000" and is
    // logged as "Speed 1.50".
    void Speed(float s) { log.push_back("Speed " + std::to_string(s).substr(0, 4)); }
    void Say(const std::string& s) { log.push_back("Say " + s); }
    static void Describe(Fields<Recorder>& f) {
        f.Field("opacity", &Recorder::opacity);
        f.Field("tint", &Recorder::tint);
        f.Field("flag", &Recorder::flag);
        f.Action("Hit", &Recorder::Hit);
        f.Action("Count", &Recorder::Count);
        f.Action("Speed", &Recorder::Speed);
        f.Action("Say", &Recorder::Say);
    }
};

/// Sets the look-at in every pass it gets, as an enemy's head logic would.
struct Looker : Component {
    vec3 target{0};
    float weight = 0;
    std::vector<int> layers;  // the layer of each OnIK call

    // Needs an Animator on the same object. The look-at has to be set again in each frame; once
    // the calls stop, the head goes back to its animated pose.
    void OnIK(int layer) override {
        layers.push_back(layer);
        Animator* a = GetComponent<Animator>();
        a->SetLookAtPosition(target);
        a->SetLookAtWeight(weight);
    }
    static void Describe(Fields<Looker>&) {}
};

/// Records every state entry: object, state, layer and its authored tag.
struct EnterLog : StateMachineBehaviour {
    std::string tag;
    // One list shared by all EnterLog instances and by every test in the process, so SetUp must
    // empty it or entries from an earlier test would be counted.
    static std::vector<std::string>& entries() {
        static std::vector<std::string> e;
        return e;
    }
    void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
        // Gives entries such as "Guard:Idle:0:idle"; a state without a name shows as "?".
        entries().push_back(animator.object().name() + ":" + (info.name ? *info.name : "?") + ":" +
                            std::to_string(layer) + ":" + tag);
    }
    static void Describe(Fields<EnterLog>& f) { f.Field("tag", &EnterLog::tag); }
};

class AnimationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        static bool registered = false;
        if (!registered) {
            RegisterEngineTypes();
            Types::RegisterComponent<Recorder>("AnimTestRecorder");
            Types::RegisterComponent<Looker>("AnimTestLooker");
            StateBehaviours::Register<EnterLog>("AnimTestEnterLog");
            registered = true;
        }
        Assets::Clear();
        Assets::SetRoot(SLOWFIRE_FIXTURES_DIR);
        InstallAnimation(world, EngineOptions{});
        world.CreateScene("animation test");
        EnterLog::entries().clear();
        // The lambda holds this, so TearDown must put the old sink back before the fixture is
        // destroyed. The message is a view and is copied into logged.
        previousSink = Log::SetSink([this](LogLevel level, std::string_view msg) {
            if (level >= LogLevel::Warning) logged.emplace_back(msg);
        });
    }
    void TearDown() override {
        Log::SetSink(previousSink);
        Assets::Clear();
    }

    // A failed load marks the test as failed with the loader's message but does not stop it, so
    // the caller then receives null.
    AnimatorController* Controller(const std::string& path) {
        std::string err;
        auto* c = Assets::Load<AnimatorController>(path, &err);
        EXPECT_NE(c, nullptr) << err;
        return c;
    }
    /// An object with an Animator playing the controller; children are made from "A/B" paths.
    Animator& MakeAnimator(const std::string& controllerPath, const std::string& name = "Rig",
                           std::vector<std::string> children = {}) {
        Object& o = Object::Create(name);
        for (const std::string& path : children) {
            Transform* parent = &o.transform();
            size_t start = 0;
            // "Body/Head" takes two rounds: "Body" from 0 to the slash at 4, then "Head" from 5,
            // where no slash is left and the loop ends.
            while (start <= path.size()) {
                size_t slash = path.find('/', start);
                std::string part =
                    path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                // Reusing a child that already exists lets "A/B" and "A/C" share one A.
                Transform* t = parent->Find(part);
                parent = t ? t : &Object::Create(part, parent).transform();
                if (slash == std::string::npos) break;
                start = slash + 1;
            }
        }
        Animator& a = o.AddComponent<Animator>();
        a.controller = Controller(controllerPath);
        return a;
    }
    // Several frames are not the same as one long one: transitions and triggers are evaluated in
    // each step.
    void Step(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world.Step(dt);
    }

    World world;
    Log::Sink previousSink;
    std::vector<std::string> logged;
};

}  // namespace animtest
