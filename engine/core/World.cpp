#include "engine/core/World.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {
namespace {
World* gCurrent = nullptr;
// Every live world, oldest first: when the current one goes, the newest left takes over, in
// whatever order worlds are destroyed.
std::vector<World*>& LiveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
}  // namespace

World::World() : routines_(std::make_unique<RoutineScheduler>(*this)) {
    LiveWorlds().push_back(this);
    gCurrent = this;
    survivors_ = &CreateScene("Survivors");
    survivors_->loaded_ = true;
    activeScene_ = nullptr;
}

World::~World() {
    // Tear down without callbacks into systems that are going away with us.
    for (Object* o : objectList_)
        if (o->IsAlive()) MarkDestroyedRecursive(*o);
    routines_->Purge();
    routines_.reset();
    for (Object* o : objectList_)
        for (auto& c : o->components_)
            c->ReleaseHandle();
    objectStore_.clear();
    systems_.clear();
    std::erase(LiveWorlds(), this);
    if (gCurrent == this) gCurrent = LiveWorlds().empty() ? nullptr : LiveWorlds().back();
}

World& World::current() {
    ENGINE_ASSERT(gCurrent, "no World exists: create one before using the engine's static facades");
    return *gCurrent;
}

bool World::exists() {
    return gCurrent != nullptr;
}

// ---- objects and lifecycle

Scene& World::CreateScene(std::string name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name_ = std::move(name);
    s->buildIndex_ = buildIndex;
    s->id_ = ++sceneIds_;
    s->loaded_ = true;
    Scene& ref = *s;
    scenes_.push_back(std::move(s));
    if (!activeScene_ && survivors_) activeScene_ = &ref;
    return ref;
}

std::vector<Scene*> World::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_)
        if (s.get() != survivors_ && s->loaded_) out.push_back(s.get());
    return out;
}

Object& World::NewObject(std::string name, Scene* scene, bool loading) {
    if (!scene) scene = activeScene_ ? activeScene_ : &CreateScene("Untitled");
    auto o = std::unique_ptr<Object>(new Object(*this, std::move(name)));
    Object& ref = *o;
    ref.scene_ = scene;
    ref.loading_ = loading;
    ref.activeInHierarchy_ = ref.activeSelf_;
    objectList_.push_back(&ref);
    objectStore_.push_back(std::move(o));
    return ref;
}

void World::RegisterComponent(Component& c) {
    components_.push_back(&c);
    ++componentsVersion_;
}

void World::FinishLoad(const std::vector<Object*>& batch) {
    // The batch's tops: scene roots, and copies placed under an object outside the batch, which
    // are active only as far as that parent is.
    std::vector<Object*> tops;
    for (Object* o : batch) {
        const Transform* p = o->transform().parent();
        if (!p || !p->object().loading_) tops.push_back(o);
    }
    for (Object* o : batch)
        o->loading_ = false;
    // Activity first, then callbacks in creation order; a callback may change activity elsewhere.
    for (Object* o : tops) {
        const Transform* p = o->transform().parent();
        std::vector<Object*> changed;
        UpdateActiveInHierarchy(*o, p ? p->object().activeInHierarchy_ : true, changed);
    }
    std::vector<Component*> order;
    for (Object* o : batch)
        for (auto& c : o->components_)
            order.push_back(c.get());
    std::sort(order.begin(), order.end(), [](Component* a, Component* b) { return a->order_ < b->order_; });
    for (Component* c : order)
        if (c->IsAlive()) Refresh(*c);
}

void World::Refresh(Component& c) {
    Object& o = *c.object_;
    // A component whose OnEnable disables it and whose OnDisable enables it again (or the like
    // through its object) would recurse for ever.
    if (c.refreshStuck_) return;
    if (c.refreshDepth_ >= kMaxRefreshDepth) {
        // Every level above gives up too, so the report comes once and the unwinding is quick.
        c.refreshStuck_ = true;
        ENGINE_ASSERT(false,
                      "OnCreate/OnEnable/OnDisable keep switching their own component or object on and off; "
                      "change the state outside those callbacks");
        return;
    }
    ++c.refreshDepth_;
    RefreshSettle(c, o);
    if (--c.refreshDepth_ == 0) c.refreshStuck_ = false;
}

void World::RefreshSettle(Component& c, Object& o) {
    for (int round = 0; round < kMaxRefreshDepth; ++round) {
        if (c.refreshStuck_ || !c.IsAlive() || o.destroyed_ || o.loading_) return;
        if (o.activeInHierarchy_ && !c.created_) {
            c.created_ = true;
            c.OnCreate();
            continue;  // OnCreate may have changed anything
        }
        const bool want = c.created_ && c.enabled_ && o.activeInHierarchy_;
        if (want == c.live_) return;
        if (want) {
            if (!c.started_ && !c.startQueued_) {
                c.startQueued_ = true;
                startQueue_.push_back(&c);
            }
            SetLive(c, true);
            c.OnEnable();
        } else {
            c.live_ = false;
            c.OnDisable();
            if (!c.live_) c.OnLiveChanged(false);
        }
    }
    ENGINE_ASSERT(
        false,
        "OnCreate/OnEnable/OnDisable keep switching their own component or object on and off; change "
        "the state outside those callbacks");
}

void World::SetLive(Component& c, bool live) {
    c.live_ = live;
    c.OnLiveChanged(live);
}

void World::UpdateActiveInHierarchy(Object& o, bool parentActive, std::vector<Object*>& changed) {
    const bool now = parentActive && o.activeSelf_;
    if (now != o.activeInHierarchy_) {
        o.activeInHierarchy_ = now;
        if (!now) {
            ++o.activationEpoch_;
            routines_->StopAll(o);
        }
    }
    changed.push_back(&o);
    for (Transform* t : o.transform().children())
        UpdateActiveInHierarchy(t->object(), now, changed);
}

void World::RefreshSubtree(Object& o) {
    if (o.loading_) return;
    const Transform* parent = o.transform().parent();
    const bool parentActive = parent ? parent->object().activeInHierarchy_ : true;
    std::vector<Object*> subtree;
    UpdateActiveInHierarchy(o, parentActive, subtree);
    std::vector<Ref<Component>> comps;
    for (Object* s : subtree)
        for (auto& c : s->components_)
            comps.emplace_back(c.get());
    for (auto& r : comps)
        if (Component* c = r.get()) Refresh(*c);
}

void World::MarkDestroyedRecursive(Object& o) {
    if (o.destroyed_) return;
    o.destroyed_ = true;
    for (Transform* t : o.transform().children())
        MarkDestroyedRecursive(t->object());
    for (auto& c : o.components_)
        c->ReleaseHandle();
    o.ReleaseHandle();
    routines_->StopAll(o);
}

void World::DestroyObject(Object& o, float delay) {
    if (delay > 0) {
        delayedDestroys_.push_back({&o, now + delay});
        return;
    }
    MarkDestroyedRecursive(o);
    destroyQueue_.push_back(&o);
}

void World::DestroyComponent(Component& c) {
    c.ReleaseHandle();
    componentDestroyQueue_.push_back(&c);
}

void World::TearDown(Object& root) {
    // Children first, so a parent's OnDestroy still finds its (dead) children in place.
    std::vector<Transform*> kids = root.transform().children();
    for (Transform* k : kids)
        TearDown(k->object());
    // By index: a component added here anyway (past the assert that refuses it) gets no callbacks
    // and goes with its object.
    for (size_t i = 0; i < root.components_.size(); ++i) {
        Component* c = root.components_[i].get();
        if (c->live_) {
            c->live_ = false;
            c->OnDisable();
            c->OnLiveChanged(false);
        }
        if (c->created_) c->OnDestroy();
    }
    if (Transform* p = root.transform().parent()) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &root.transform()), sib.end());
        root.transform().parent_ = nullptr;
    }
    root.transform_->children_.clear();
    componentsDirty_ = true;
    root.tornDown_ = true;
    root.scene_ = nullptr;
}

void World::FlushDestroyed() {
    for (size_t i = 0; i < delayedDestroys_.size();) {
        if (!delayedDestroys_[i].target) {
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
        } else if (now >= delayedDestroys_[i].at) {
            Object* o = delayedDestroys_[i].target.get();
            delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            DestroyObject(*o, 0);
        } else {
            ++i;
        }
    }
    // A teardown callback may destroy more; each round first ends the routines of what it is about
    // to tear down, so a routine's frame always goes before its owner's OnDestroy.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        routines_->Purge();
        auto objs = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (Object* o : objs) {
            if (!o->tornDown_) TearDown(*o);  // a child may have gone with its parent
        }
        routines_->Purge();
        auto comps = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (Component* c : comps) {
            Object& o = *c->object_;
            if (o.destroyed_) continue;
            if (c->live_) {
                c->live_ = false;
                c->OnDisable();
                c->OnLiveChanged(false);
            }
            if (c->created_) c->OnDestroy();
            componentsDirty_ = true;
            auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                   [&](auto& p) { return p.get() == c; });
            if (it != o.components_.end()) {
                graveyardComponents_.push_back(std::move(*it));
                o.components_.erase(it);
            }
        }
    }
    // The safe point: the only place where objects' and components' memory goes. The frames of
    // routines that ended with them go first (their locals may still touch them), and nothing goes
    // while a routine runs (one that unloads a scene outside a frame): it waits for the next flush.
    routines_->Purge();
    if (routines_->running()) return;
    if (componentsDirty_) {
        std::erase_if(components_, [](Component* c) { return !c->IsAlive(); });
        ++componentsVersion_;
        std::erase_if(startQueue_, [](Component* c) { return !c->IsAlive(); });
        std::erase_if(objectList_, [](Object* o) { return !o->IsAlive(); });
        // Memory goes last: the walks above still read the dead entries.
        std::erase_if(objectStore_, [](const std::unique_ptr<Object>& o) { return o->tornDown_; });
        componentsDirty_ = false;
    }
    graveyardComponents_.clear();
}

void World::FlushDestroysNow() {
    if (busy_ > 0) return;
    Busy busy(*this);
    const std::vector<ScheduledDestroy> later = std::move(delayedDestroys_);
    delayedDestroys_.clear();
    FlushDestroyed();  // only what is marked already: the delayed ones fall due in their frame
    delayedDestroys_.insert(delayedDestroys_.begin(), later.begin(), later.end());
}

void World::ReportContentFault(const std::string& error) {
    Log::Error(error);
    if (contentFault_.empty()) contentFault_ = error.empty() ? "broken content" : error;
}

// ---- the frame

// Only started components: one created mid-frame gets no physics step or OnLateUpdate before its
// OnStart (which runs at the start of the next frame step).
template <class F>
void World::ForEachLive(detail::Callback callback, F&& f) {
    CallbackList& list = byCallback_[callback];
    if (list.version != componentsVersion_) {
        // Only classes that override the callback: a frame never visits a Transform or a
        // component with nothing to do in this phase.
        list.items.clear();
        for (Component* c : components_)
            if (detail::CallbacksOf(c->typeKey()) & (1u << callback)) list.items.push_back(c);
        list.version = componentsVersion_;
    }
    const std::vector<Component*> snapshot = list.items;
    for (Component* c : snapshot)
        if (c->live_ && c->started_ && c->IsAlive()) f(*c);
}

void World::RunStarts() {
    while (!startQueue_.empty()) {
        std::vector<Component*> batch = std::move(startQueue_);
        startQueue_.clear();
        std::sort(batch.begin(), batch.end(),
                  [](Component* a, Component* b) { return a->order_ < b->order_; });
        for (Component* c : batch) {
            if (!c->IsAlive()) continue;
            c->startQueued_ = false;
            if (c->live_ && !c->started_) {
                c->started_ = true;
                c->OnStart();
            }
        }
    }
}

void World::FixedPhase() {
    fixedAccumulator_ += delta;
    int steps = 0;
    while (fixedAccumulator_ + 1e-6f >= kFixedDelta && steps < kMaxFixedStepsPerFrame) {
        inFixed_ = true;
        ForEachLive(detail::kFixedUpdate, [](Component& c) { c.OnFixedUpdate(); });
        for (auto& s : systems_)
            s->FixedStep(kFixedDelta);
        for (auto& s : systems_)
            s->AfterFixedStep();
        routines_->ResumeFixed();
        inFixed_ = false;
        fixedAccumulator_ -= kFixedDelta;
        ++steps;
    }
    // A long stall slows the game rather than spiralling.
    if (fixedAccumulator_ >= kFixedDelta) fixedAccumulator_ = 0;
}

namespace {
// Laps of a frame's phases; reads no clock while timing is off.
class PhaseClock {
  public:
    PhaseClock(bool on, std::array<double, World::kPhaseCount>& out) : on_(on), out_(out) {
        if (!on_) return;
        out_.fill(0);
        last_ = Clock::now();
    }
    void Lap(World::Phase p) {
        if (!on_) return;
        const Clock::time_point now = Clock::now();
        out_[static_cast<size_t>(p)] += std::chrono::duration<double>(now - last_).count();
        last_ = now;
    }

  private:
    using Clock = std::chrono::steady_clock;
    bool on_;
    std::array<double, World::kPhaseCount>& out_;
    Clock::time_point last_;
};
}  // namespace

const char* World::PhaseName(Phase p) {
    static constexpr const char* kNames[kPhaseCount] = {"input",      "physics", "scripts", "animation",
                                                        "navigation", "destroy", "scenes",  "ui layout",
                                                        "render",     "audio"};
    return p < Phase::Count ? kNames[static_cast<size_t>(p)] : "";
}

void World::Step(float unscaledDt) {
    World* outer = gCurrent;
    gCurrent = this;
    Busy busy(*this);
    PhaseClock clock(phaseTiming_, phaseSeconds_);
    ++frame_;
    unscaledDelta = unscaledDt;
    delta = unscaledDt * timeScale;
    now += delta;
    realNow += unscaledDt;

    for (auto& s : systems_)
        s->BeginFrame();
    clock.Lap(Phase::Input);
    // Components from last frame start before this frame's physics steps; those created during
    // the steps start right after them.
    RunStarts();
    clock.Lap(Phase::Scripts);
    FixedPhase();
    clock.Lap(Phase::Physics);
    RunStarts();
    ForEachLive(detail::kUpdate, [](Component& c) { c.OnUpdate(); });
    routines_->ResumeTimed();
    clock.Lap(Phase::Scripts);
    for (auto& s : systems_)
        s->Animate();
    clock.Lap(Phase::Animation);
    for (auto& s : systems_)
        s->Navigate();
    clock.Lap(Phase::Navigation);
    ForEachLive(detail::kLateUpdate, [](Component& c) { c.OnLateUpdate(); });
    clock.Lap(Phase::Scripts);
    FlushDestroyed();
    clock.Lap(Phase::Destroy);
    RunSceneOps();
    clock.Lap(Phase::Scenes);
    for (auto& s : systems_)
        s->Layout();
    clock.Lap(Phase::Layout);
    for (auto& s : systems_)
        s->Render();
    clock.Lap(Phase::Render);
    for (auto& s : systems_)
        s->Audio();
    clock.Lap(Phase::Audio);
    for (auto& s : systems_)
        s->Adapt();
    clock.Lap(Phase::Render);  // choosing the next frame's quality is part of what drawing costs
    gCurrent = outer;
}

void World::Run(int frames, float unscaledDt) {
    for (int i = 0; i < frames; ++i)
        Step(unscaledDt);
}

}  // namespace engine
