#include "app/PinCloseUp.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "enemies/EnemyBasic.h"
#include "engine/core/Object.h"
#include "engine/core/Screen.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "weapons/ArrowLogic.h"
#include "weapons/ReadableAtRange.h"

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
    // The whole pinned body and the arrow in it: its body parts' colliders, the arrow's nock and
    // the point it stuck at.
    std::vector<vec3> points{pin->enemy->position(), pin->hitTransform, pin->transform().position()};
    if (const EnemyBasic* e = pin->enemy->object().GetComponentInParent<EnemyBasic>())
        for (const Ref<CapsuleCollider>& c : e->myCollider)
            if (c) points.push_back(c->transform().position());
    vec3 lo = points.front(), hi = points.front();
    for (const vec3& p : points) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    const vec3 centre = (lo + hi) * 0.5f;
    const float radius = glm::length(hi - lo) * 0.5f + 0.35f;  // limbs and head stand out of their centres
    // The arrow flies into the wall it pinned the body to: seen from the open side, across its line
    // so it shows in profile, and a little from above.
    vec3 along = pin->hitTransform - pin->transform().position();
    along.y = 0;
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : vec3(0, 0, -1);
    const vec3 side = glm::normalize(glm::cross(along, kWorldUp));
    const Camera* lens = cam->GetComponent<Camera>();
    const float fov = glm::radians(lens ? lens->fieldOfView : 60.0f);
    const float aspect =
        static_cast<float>(std::max(Screen::width(), 1)) / static_cast<float>(std::max(Screen::height(), 1));
    // The narrower of the two half angles fits the sphere; a tenth more leaves a margin round it.
    const float half = std::min(fov * 0.5f, std::atan(std::tan(fov * 0.5f) * aspect));
    const float distance = 1.1f * radius / std::sin(half);
    const vec3 toward = glm::normalize(-along * 0.75f + side * 0.55f + kWorldUp * 0.3f);
    vec3 eye = centre + toward * distance;
    // Pulled in front of whatever stands between (a crate, a wall corner), the body's own parts apart.
    RaycastHit hit;
    if (Physics::Raycast(centre, toward, hit, distance) && hit.collider &&
        !hit.collider->object().GetComponentInParent<EnemyBasic>())
        eye = centre + toward * std::max(hit.distance - 0.2f, 0.5f);
    t.SetPosition(eye);
    t.LookAt(centre);
    // The arrows' girth follows the camera that now looks at them.
    for (ReadableAtRange* r : World::current().Live<ReadableAtRange>())
        r->Fit();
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
