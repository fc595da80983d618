#include "ui/TextFlow.h"

#include "engine/content/Types.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "ui/SoundBoard.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(TextFlow);

void TextFlow::Describe(Fields<TextFlow>& f) {
    f.Field("myText", &TextFlow::myText);
    f.Field("lineStep", &TextFlow::lineStep);
    f.Field("sound", &TextFlow::sound);
}

void TextFlow::Init(const std::string& txt) {
    myText->text = txt;
    Destroy(object(), 1.0f);
    if (!sound.empty()) SoundBoard::Play(sound);
    // Texts still showing under the same spawn point move up a line, so each stays readable.
    Transform* parent = transform().parent();
    if (!parent) return;
    for (Transform* t : parent->children()) {
        TextFlow* other = t->object().GetComponent<TextFlow>();
        if (!other || other == this || !other->object().IsAlive() || !other->myText) continue;
        Transform* part = &other->myText->transform();
        while (part->parent() && part->parent() != &other->transform())
            part = part->parent();
        if (part == &other->transform() || !part->parent())
            continue;  // a text on the root itself cannot be moved apart
        part->SetLocalPosition(part->localPosition() + vec3(0, lineStep, 0));
    }
}
