#include "ui/TextFlow.h"

#include "engine/core/Object.h"

using namespace engine;

void TextFlow::Describe(Fields<TextFlow>& f) {
    f.Field("myText", &TextFlow::myText);
}

void TextFlow::Init(const std::string& txt) {
    myText->text = txt;
    Destroy(object(), 1.0f);
}
