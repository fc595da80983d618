#include "ui/TextFlow.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(TextFlow);

void TextFlow::Describe(Fields<TextFlow>& f) {
    f.Field("myText", &TextFlow::myText);
    f.Field("lineStep", &TextFlow::lineStep);
}

void TextFlow::Init(const std::string& txt) {
    myText->text = txt;
    Destroy(object(), 1.0f);
    // Texts still showing under the same spawn point move up a line, so each stays readable.
    Transform* parent = transform().parent();
    if (!parent) return;
    for (Transform* t : parent->children()) {
        TextFlow* other = t->object().GetComponent<TextFlow>();
        if (!other || other == this || !other->object().IsAlive() || !other->myText) continue;
        Transform& label = other->myText->transform();
        if (&label == &other->transform()) continue;  // a text on the root itself cannot be moved apart
        label.SetLocalPosition(label.localPosition() + vec3(0, lineStep, 0));
    }
}
