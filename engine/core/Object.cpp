/*
 * Builds objects around a Transform that exists from construction, attaches further components,
 * and moves objects between scenes. The World supplies order numbers, registers components and
 * refreshes activity. Both Destroy functions only filter out targets that are null or no longer
 * alive, then hand the teardown to the World. Once destroyed_ is set, AddComponent's assert fails
 * and SetActive no longer refreshes the subtree.
 */
#include "engine/core/Object.h"

#include "engine/core/Assert.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

// The Transform is wired by hand because AddComponent copies transform_ into each component, so it
// must be set first. transform_ only borrows; components_ owns.
Object::Object(World& w, std::string name) : world_(&w), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->object_ = this;
    t->transform_ = t.get();
    t->order_ = w.NextOrder();
    components_.push_back(std::move(t));
}

Object::~Object() = default;

Object& Object::Create(std::string name, Transform* parent) {
    World& w = World::current();
    Object& o = w.NewObject(std::move(name), parent ? parent->object().scene() : nullptr);
    if (parent) {
        o.transform().SetParent(parent, false);
        // Refused under a parent that is being destroyed: the child goes the way its parent goes.
        if (o.transform().parent() != parent) Destroy(o);
    }
    return o;
}

void Object::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    // On a dying object the flag still changes, but activity below it is not recomputed.
    if (!destroyed_) world_->RefreshSubtree(*this);
}

std::string Object::RefusesAddition(std::string_view what, std::string_view named) const {
    if (!destroyed_) return {};
    std::string refused = "'" + name_ + "' is being destroyed and takes no " + std::string(what);
    if (!named.empty()) refused += " ('" + std::string(named) + "')";
    return refused;
}

Component& Object::AddComponent(std::unique_ptr<Component> c) {
    const std::string refused = RefusesAddition("new component");
    ENGINE_ASSERT(refused.empty(), refused + ": add it before Destroy, or to an object that stays");
    // Taken before the move empties c; it stays valid when the vector grows, since only the owning
    // pointers move.
    Component& ref = *c;
    c->object_ = this;
    c->transform_ = transform_;
    c->order_ = world_->NextOrder();
    components_.push_back(std::move(c));
    if (destroyed_) ref.ReleaseHandle();  // after the assert: it goes with its object, never seen alive
    world_->RegisterComponent(ref);
    if (!loading_) world_->Refresh(ref);
    return ref;
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (Transform* c : transform_->children())
        c->object().SetSceneRecursive(s);
}

void Object::SurviveSceneChanges() {
    // Detached first, or the object would sit in a different scene from its root.
    if (transform_->parent()) transform_->SetParent(nullptr);
    SetSceneRecursive(&world_->survivorScene());
}

void Destroy(Object* obj, float delaySeconds) {
    if (!obj || !obj->IsAlive()) return;
    obj->world().DestroyObject(*obj, delaySeconds);
}

void Destroy(Component* c) {
    // The Transform is refused because the object and its other components hold plain pointers to
    // it.
    if (!c || !c->IsAlive() || dynamic_cast<Transform*>(c)) return;
    c->object().world().DestroyComponent(*c);
}

Object* FindWithTag(std::string_view tag) {
    for (Object* o : World::current().objects())
        if (o->IsAlive() && o->activeInHierarchy() && o->CompareTag(tag)) return o;
    return nullptr;
}

std::vector<Object*> FindAllWithTag(std::string_view tag) {
    std::vector<Object*> out;
    for (Object* o : World::current().objects())
        if (o->IsAlive() && o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
    return out;
}

}  // namespace engine
