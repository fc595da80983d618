/*
 * Measures the row's active segments on each late update and moves the two numbers outside its
 * edges, changing only their x, so the bar may be refilled at any time.
 */
#include "ui/LevelBarEnds.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/HorizontalLayoutGroup.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(LevelBarEnds);

void LevelBarEnds::Describe(Fields<LevelBarEnds>& f) {
    f.Field("first", &LevelBarEnds::first);
    f.Field("last", &LevelBarEnds::last);
    f.Field("bars", &LevelBarEnds::bars);
    f.Field("gap", &LevelBarEnds::gap);
}

void LevelBarEnds::OnLateUpdate() {
    if (!first || !last || !bars) return;
    // The width the centred segments take: their own widths and the spacing between them.
    float width = 0;
    int n = 0;
    for (Transform* t : bars->transform().children()) {
        Object& o = t->object();
        if (!o.activeSelf()) continue;
        if (auto* rt = o.GetComponent<RectTransform>()) {
            width += rt->sizeDelta.x;
            ++n;
        }
    }
    if (auto* h = bars->GetComponent<HorizontalLayoutGroup>(); h && n > 1)
        width += h->spacing * static_cast<float>(n - 1);
    const float centre = bars->anchoredPosition.x;
    // Five segments 40 wide with spacing 10 take 240, so half is 120 + 26 = 146, and a number 30
    // wide lands 161 from the row's centre.
    const float half = width * 0.5f + gap;
    first->SetAnchoredPosition({centre - half - first->sizeDelta.x * 0.5f, first->anchoredPosition.y});
    last->SetAnchoredPosition({centre + half + last->sizeDelta.x * 0.5f, last->anchoredPosition.y});
}
