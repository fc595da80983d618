#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiSystem::UiSystem() {
    pointer_ = [] {
        PointerState p;
        p.down = Input::GetMouseButtonDown(0);
        p.held = Input::GetMouseButton(0);
        p.up = Input::GetMouseButtonUp(0);
        p.position = vec2(Input::mousePosition());
        return p;
    };
}

void UiSystem::Layout() {
    LayoutNow();
    RoutePointer();
    if (World::exists())
        if (auto* rs = World::current().GetSystem<RenderSystem>()) rs->overlay() = overlay_;
}

void UiSystem::LayoutNow() {
    overlay_.Clear();
    drawn_.clear();
    std::vector<Canvas*> canvases;
    for (Canvas* c : World::current().Live<Canvas>()) {
        Transform* p = c->transform().parent();
        if (p && p->object().GetComponentInParent<Canvas>()) continue;  // nested canvases are plain elements
        canvases.push_back(c);
    }
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        c->Fit();
        Walk(c->object(), 1, true, true);
    }
}

void UiSystem::Walk(Object& o, float alpha, bool blocks, bool interactable) {
    for (const auto& up : o.components()) {
        Component* comp = up.get();
        if (!comp->enabled()) continue;
        if (auto* g = ComponentCast<CanvasGroup>(comp)) {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
    }
    for (const auto& up : o.components()) {
        Component* comp = up.get();
        if (!comp->enabled()) continue;
        if (auto* b = ComponentCast<Button>(comp)) b->RefreshLook();
        if (auto* g = ComponentCast<Graphic>(comp)) {
            g->Build(overlay_, alpha);
            if (g->raycastTarget && blocks) drawn_.push_back({Ref<Graphic>(g), interactable});
        }
    }
    if (auto* lg = o.GetComponent<LayoutGroup>(); lg && lg->enabled()) lg->Arrange();
    for (Transform* child : o.transform().children()) {
        Object& co = child->object();
        if (!co.activeSelf()) continue;
        if (auto* rt = co.GetComponent<RectTransform>()) rt->ApplyLayout();
        Walk(co, alpha, blocks, interactable);
    }
}

Graphic* UiSystem::RaycastHit(vec2 screenPixel, bool* interactable) const {
    for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        if (!g || !g->isActiveAndEnabled()) continue;
        RectTransform* rt = g->rectTransform();
        if (rt && rt->Contains(screenPixel)) {
            if (interactable) *interactable = it->interactable;
            return g;
        }
    }
    return nullptr;
}

Graphic* UiSystem::Raycast(vec2 screenPixel) const {
    return RaycastHit(screenPixel, nullptr);
}

Button* UiSystem::ButtonAt(vec2 screenPixel) const {
    bool interactable = false;
    Graphic* g = RaycastHit(screenPixel, &interactable);
    if (!g || !interactable) return nullptr;
    Button* b = g->GetComponentInParent<Button>();
    return b && b->enabled() && b->interactable ? b : nullptr;
}

void UiSystem::RoutePointer() {
    if (!pointer_) return;
    PointerState p = pointer_();
    if (p.down) {
        if (Button* old = pressed_.get()) old->PointerUp(false);
        pressed_ = ButtonAt(p.position);
        if (Button* b = pressed_.get()) b->PointerDown();
    }
    if (p.up) {
        Button* b = pressed_.get();
        pressed_.Reset();
        if (b) b->PointerUp(ButtonAt(p.position) == b);
    }
}

}  // namespace engine
