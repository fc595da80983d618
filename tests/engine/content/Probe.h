/*
 * Supplies a component, a data asset and a ready-made world for the content tests. Callbacks and
 * actions of the component append lines to a shared journal, from which tests read what ran and in
 * which order, and its constructor notes each instance in a second list. ContentWorld registers
 * the types, empties the journal, captures the log and points the asset root at the fixtures, so a
 * test constructs it before using anything else here. Both lists are static and carry over between
 * tests in one process.
 */
#pragma once
// Test types with one field of every kind content may author, journaling their callbacks.
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/Content.h"
#include "engine/content/Types.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::testing {

// A static inside an inline function is one object for the whole program, so test files that
// include this header share the same lines.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> lines;
    return lines;
}

// A record nested in Stats. It has its own Describe so that a JSON array of objects can fill a
// vector of it.
struct Level {
    int reward = 0;
    static void Describe(Fields<Level>& f) { f.Field("reward", &Level::reward); }
};

class Stats : public Asset {
  public:
    float speed = 1;
    std::string name;
    std::vector<Level> levels;
    static void Describe(Fields<Stats>& f) {
        f.Field("speed", &Stats::speed);
        f.Field("name", &Stats::name);
        f.Field("levels", &Stats::levels);
    }
};

// The gap before Crawl lets tests tell a real value, 5, from a number that merely lies in between,
// such as 3.
enum class Gait { Walk, Run, Crawl = 5 };

class Probe : public Component {
  public:
    int hp = 5;
    float speed = 1;
    bool loud = false;
    vec3 offset{0};
    // The real part comes first in this constructor, so this is the identity rotation.
    quat facing{1, 0, 0, 0};
    Color tint;
    Gait gait = Gait::Walk;
    std::string label;
    Ref<Object> target;
    Ref<Probe> peer;
    const Template* spawn = nullptr;
    Stats* stats = nullptr;
    std::vector<std::string> tags;

    /// Every probe ever constructed, so a test can show that a failed load left none alive.
    static std::vector<Ref<Probe>>& Made() {
        static std::vector<Ref<Probe>> made;
        return made;
    }
    // Recorded at construction, before fields can be read, so a probe whose load fails halfway is
    // still in the list.
    Probe() { Made().emplace_back(this); }

    static void Describe(Fields<Probe>& f) {
        f.Field("hp", &Probe::hp);
        f.Field("speed", &Probe::speed);
        f.Field("loud", &Probe::loud);
        f.Field("offset", &Probe::offset);
        f.Field("facing", &Probe::facing);
        f.Field("tint", &Probe::tint);
        f.Enum("gait", &Probe::gait, {{"Walk", Gait::Walk}, {"Run", Gait::Run}, {"Crawl", Gait::Crawl}});
        f.Field("label", &Probe::label);
        f.Field("target", &Probe::target);
        f.Field("peer", &Probe::peer);
        f.Field("spawn", &Probe::spawn);
        f.Field("stats", &Probe::stats);
        f.Field("tags", &Probe::tags);
        // Actions are called by name. These five cover no argument, int, float, string and bool.
        f.Action("Ping", &Probe::Ping);
        f.Action("Add", &Probe::Add);
        f.Action("Scale", &Probe::Scale);
        f.Action("Say", &Probe::Say);
        f.Action("Toggle", &Probe::Toggle);
    }

    void Ping() { Journal().push_back("Ping"); }
    void Add(int n) { Journal().push_back("Add " + std::to_string(n)); }
    // std::to_string prints six decimals, so 0.5 becomes "Scale 0.500000".
    void Scale(float s) { Journal().push_back("Scale " + std::to_string(s)); }
    void Say(const std::string& s) { Journal().push_back("Say " + s); }
    void Toggle(bool on) { Journal().push_back(on ? "Toggle on" : "Toggle off"); }

    // The references of the load are already set when OnCreate runs.
    void OnCreate() override {
        Journal().push_back(object().name() + ".Create target=" + (target ? target->name() : "-") +
                            " peer=" + (peer ? peer->object().name() : "-"));
    }
    void OnEnable() override { Journal().push_back(object().name() + ".Enable"); }
    void OnDestroy() override { Journal().push_back(object().name() + ".Destroy"); }
};

/// A world reading tests/fixtures/content, with errors kept off stderr.
struct ContentWorld {
    World world;
    std::vector<std::string> logged;
    Log::Sink previous;

    ContentWorld() {
        // Content files name their types as text, so registration has to come before a load.
        Types::RegisterComponent<Probe>("Probe");
        Types::RegisterAsset<Stats>("Stats");
        Journal().clear();
        // The sink captures this, so the world must stay at its address while the sink is
        // installed. The message is copied, as a string_view owns no text.
        previous = Log::SetSink([this](LogLevel, std::string_view m) { logged.emplace_back(m); });
        Assets::Clear();
        Assets::SetRoot(SLOWFIRE_FIXTURES_DIR "/content");
        InstallContent(world);
        world.CreateScene("Run");
    }
    ~ContentWorld() {
        // The old sink returns before the members are destroyed, so later messages cannot reach a
        // dead list.
        Log::SetSink(std::move(previous));
        Journal().clear();
    }
    // Returns the first living object with the name, or null. Names need not be unique.
    Object* Find(const std::string& name) const {
        for (Object* o : world.objects())
            if (o->IsAlive() && o->name() == name) return o;
        return nullptr;
    }
};

}  // namespace engine::testing
