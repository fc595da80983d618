#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// A floating text: any motion or fading is its template's own animation.
class TextFlow final : public engine::Component {
  public:
    engine::Ref<engine::Text> myText;
    /// Canvas pixels an older text still showing moves up when a new one appears: the part of it
    /// under its root that holds the label (a badge's plate moves with its text).
    float lineStep = 170;
    /// The sound board's name of the sound it makes as it appears (empty: none).
    std::string sound;

    static void Describe(engine::Fields<TextFlow>& f);

    /// Writes txt and destroys the text's object 1 s of game time later.
    void Init(const std::string& txt);
};
