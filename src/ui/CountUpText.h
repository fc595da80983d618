#pragma once
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

/// Counts a label's number up from zero whenever its text is set to a new one that ends in a
/// whole number ("+150" shows +0, +12, ... +150), ending on exactly the text it was given.
class CountUpText final : public engine::Component {
  public:
    float duration = 0.8f;  // real seconds
    std::string sound;      // a sound-board name ticked while counting (none: silent)

    static void Describe(engine::Fields<CountUpText>& f);
    void OnLateUpdate() override;

  private:
    std::string target_, prefix_, shown_;
    long value_ = 0;
    float time_ = -1;
    long lastTick_ = -1;
};
