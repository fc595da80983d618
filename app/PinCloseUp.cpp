#include "app/PinCloseUp.h"

#include "engine/core/Object.h"
#include "weapons/ArrowLogic.h"

namespace app {

using namespace engine;

void PinCloseUp::Layout() {
    const ArrowLogic* pin = nullptr;
    for (Object* o : World::current().objects()) {
        const ArrowLogic* a = o->IsAlive() ? o->GetComponent<ArrowLogic>() : nullptr;
        if (a && a->isOut && a->enemy) pin = a;  // the newest pin: the least likely to be covered
    }
    Object* cam = FindWithTag("MainCamera");
    if (!pin || !cam) return;
    Transform& t = cam->transform();
    camera_ = &t;
    cameraPos_ = t.localPosition();
    cameraRot_ = t.localRotation();
    hands_ = t.Find("Hands");
    if (hands_) {
        handsScale_ = hands_->localScale();
        hands_->SetLocalScale(vec3(1e-3f));
    }
    const vec3 part = pin->enemy->position();
    // The arrow's origin stands behind its tip, so this points along its flight toward the wall.
    vec3 along = part - pin->transform().position();
    along.y = 0;
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : vec3(0, 0, -1);
    const vec3 side = glm::normalize(glm::cross(along, kWorldUp));
    t.SetPosition(part - along * 1.4f + side * 0.9f + kWorldUp * 0.3f);
    t.LookAt(part);
}

void PinCloseUp::Audio() {
    // After the render: the next frame's game sees its own camera and hands again.
    if (!camera_) return;
    camera_->SetLocalPosition(cameraPos_);
    camera_->SetLocalRotation(cameraRot_);
    if (hands_) hands_->SetLocalScale(handsScale_);
    camera_ = nullptr;
    hands_ = nullptr;
}

}  // namespace app
