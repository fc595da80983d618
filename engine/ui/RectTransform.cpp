/*
 * Computes a rectangle from anchors, pivot and offsets against the parent's rectangle, and keeps
 * the transform in step with it. Sizes are worked out afresh on each call by walking up the
 * parents. ApplyLayout remembers the last position and parent rectangle, so it can tell a
 * transform moved by code from one it placed itself.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::Describe(Fields<RectTransform>& f) {
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
}

// Without a parent rectangle the result is zero, so the size is sizeDelta alone.
vec4 RectTransform::ParentRect() const {
    Transform* p = transform().parent();
    if (!p) return vec4(0);
    RectTransform* prt = p->object().GetComponent<RectTransform>();
    return prt ? prt->rect() : vec4(0);
}

vec2 RectTransform::size() const {
    vec4 pr = ParentRect();
    // Anchors 0 to 1 in a parent 1000 wide with a sizeDelta of -40 give 960.
    return vec2(pr.z, pr.w) * (anchorMax - anchorMin) + sizeDelta;
}

vec4 RectTransform::rect() const {
    vec2 s = size();
    vec2 lo = -pivot * s;
    return {lo.x, lo.y, s.x, s.y};
}

// The pivot picks the point between the anchors: for a parent from -500 to 500, anchors 0 and 1
// and a pivot of 0.25 give -250.
vec2 RectTransform::AnchorReference(vec4 parentRect) const {
    return vec2(parentRect.x, parentRect.y) +
           vec2(parentRect.z, parentRect.w) * glm::mix(anchorMin, anchorMax, pivot);
}

void RectTransform::ApplyLayout() {
    if (GetComponent<Canvas>()) return;  // the canvas places itself from the screen
    vec4 pr = ParentRect();
    vec3 local = transform().localPosition();
    // Code moved the transform since the last layout: that placement becomes the new offset.
    if (placed_ && local != lastLocal_) anchoredPosition = vec2(local) - AnchorReference(lastParentRect_);
    vec2 p = AnchorReference(pr) + anchoredPosition;
    vec3 next{p.x, p.y, local.z};
    if (next != local) transform().SetLocalPosition(next);
    lastLocal_ = next;
    lastParentRect_ = pr;
    placed_ = true;
}

void RectTransform::SetAnchoredPosition(vec2 p) {
    anchoredPosition = p;
    placed_ = false;  // the new offset wins over the transform
    ApplyLayout();
}

// Clearing placed_ makes the next ApplyLayout use this position instead of reading the old one
// back from the transform.
void RectTransform::Drive(vec2 anchorPoint, vec2 position, vec2 size) {
    anchorMin = anchorMax = anchorPoint;
    anchoredPosition = position;
    sizeDelta = size;
    placed_ = false;
}

void RectTransform::GetWorldCorners(vec3 out[4]) const {
    vec4 r = rect();
    const mat4& m = transform().localToWorld();
    out[0] = vec3(m * vec4(r.x, r.y, 0, 1));
    out[1] = vec3(m * vec4(r.x + r.z, r.y, 0, 1));
    out[2] = vec3(m * vec4(r.x + r.z, r.y + r.w, 0, 1));
    out[3] = vec3(m * vec4(r.x, r.y + r.w, 0, 1));
}

// Tests in local space, so scale and rotation are accounted for; points on the edges count as
// inside.
bool RectTransform::Contains(vec2 screenPixel) const {
    vec4 r = rect();
    vec4 local = transform().worldToLocal() * vec4(screenPixel, 0, 1);
    return local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w;
}

void RectTransform::OnCreate() {
    ApplyLayout();
}

}  // namespace engine
