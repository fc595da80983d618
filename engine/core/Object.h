#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

/// A named, tagged node of a scene with a Transform and components. Owned by the World;
/// belongs to one scene (its root's). Create with Object::Create or from a template.
class Object final : public Entity {
  public:
    ~Object() override;

    /// A new empty object in the active scene (or in parent's scene). It is active and its
    /// components get their callbacks as soon as they are added. A parent being destroyed takes no
    /// child (an assert): the new object is destroyed with it.
    static Object& Create(std::string name, Transform* parent = nullptr);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// The render layer (0 to 31) that cameras' culling masks select; children do not inherit it.
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs OnCreate/OnEnable/OnDisable across the subtree as its activity changes; deactivation
    /// ends the routines of every object that stops being active.
    void SetActive(bool on);

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return *world_; }

    /// Adds a component; its OnCreate/OnEnable run now when the object is active and loaded. Not
    /// while the object is being destroyed (an assert; see RefusesAddition).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static const bool noted = (detail::NoteCallbacks(typeid(T), detail::CallbackMask<T>()), true);
        (void)noted;
        return static_cast<T&>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AddComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    /// First T on this object or below it (depth first); inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// First T on this object or its nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    /// Empty when this object may take `what` (a component, a child); otherwise why not. An object
    /// being destroyed (from the moment Destroy is called, through its teardown's OnDisable and
    /// OnDestroy) only goes: what it took would get no callbacks and go with it. The one check
    /// behind AddComponent, SetParent and template copies; only the last reports it as content.
    /// `named` is what is added, when it has a name; nothing is built unless it is refused.
    std::string RefusesAddition(std::string_view what, std::string_view named = {}) const;

    /// Moves the object (a root) out of its scene so that it survives scene changes.
    void SurviveSceneChanges();

    /// The id this object had in the file it was loaded from (empty for run-time objects).
    const std::string& contentId() const { return contentId_; }

  private:
    friend class World;
    friend class Transform;
    friend class SceneBuilder;
    friend class RoutineScheduler;
    Object(World& w, std::string name);
    void SetSceneRecursive(Scene* s);
    /// Lookups from a live object skip what is already destroyed (a Ref to it would test false);
    /// a dying object's own teardown still finds its parts.
    bool Sees(const Component& c) const { return c.IsAlive() || !IsAlive(); }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    std::string contentId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool loading_ = false;          // fields still being set: no callbacks yet
    bool destroyed_ = false;        // Destroy was called
    bool tornDown_ = false;         // callbacks done; freed at the end of the flush
    uint32_t activationEpoch_ = 0;  // bumped each time the object stops being active
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

/// Marks the object (and its subtree) destroyed now and tears it down at the end of the frame.
/// With a delay, the destroy happens that many seconds of game time later.
void Destroy(Object* obj, float delaySeconds = 0);
inline void Destroy(Object& obj, float delaySeconds = 0) {
    Destroy(&obj, delaySeconds);
}
/// Removes one component at the end of the frame (never the Transform).
void Destroy(Component* c);
/// First active object with the tag, in creation order; null when none.
Object* FindWithTag(std::string_view tag);
std::vector<Object*> FindAllWithTag(std::string_view tag);

// ---- template definitions

template <class T>
T* Object::GetComponent() const {
    for (auto& c : components_)
        if (Sees(*c))
            if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (Sees(*c))
            if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
void Object::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_) {
        if (!Sees(*c)) continue;
        if (auto* t = ComponentCast<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (Transform* child : transform_->children()) {
        if (IsAlive() && !child->object().IsAlive()) continue;
        child->object().CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Object::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const Object& o = t->object();
        if (!includeInactive && !o.activeInHierarchy()) continue;
        if (T* c = o.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return object_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
