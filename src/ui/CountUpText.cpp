/*
 * Watches its label in the late update: a text matching neither shown_ nor target_ starts a count,
 * and the following frames write rising values until time_ returns to -1, the idle mark.
 */
#include "ui/CountUpText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/content/Types.h"
#include "engine/core/Time.h"
#include "ui/SoundBoard.h"

using namespace engine;

ENGINE_REGISTER_COMPONENT(CountUpText);

void CountUpText::Describe(Fields<CountUpText>& f) {
    f.Field("duration", &CountUpText::duration);
    f.Field("sound", &CountUpText::sound);
}

void CountUpText::OnLateUpdate() {
    Text* label = GetComponent<Text>();
    if (!label) return;
    if (label->text != shown_ && label->text != target_) {
        // A new text from its owner: count up to it if it ends in digits.
        target_ = label->text;
        size_t digits = target_.size();
        while (digits > 0 && std::isdigit(static_cast<unsigned char>(target_[digits - 1])))
            --digits;
        // Without trailing digits, or with more than nine, the text stays as given; nine digits
        // fit even a 32-bit long.
        if (digits == target_.size() || target_.size() - digits > 9) {
            time_ = -1;
            shown_ = target_;
            return;
        }
        prefix_ = target_.substr(0, digits);
        value_ = std::stol(target_.substr(digits));
        time_ = 0;
        lastTick_ = -1;
    }
    if (time_ < 0) return;
    // The cap keeps one long frame from skipping most of the count.
    time_ += std::min(Time::unscaledDelta(), 0.1f);
    const float u = duration > 0 ? std::min(1.0f, time_ / duration) : 1.0f;
    // Fast first, then slowing: halfway through, u = 0.5 gives 0.75, so "+150" shows +112.
    const float eased = 1 - (1 - u) * (1 - u);
    const long now = u >= 1 ? value_ : static_cast<long>(std::floor(eased * static_cast<float>(value_)));
    shown_ = u >= 1 ? target_ : prefix_ + std::to_string(now);
    label->text = shown_;
    // A tick every tenth of the way.
    const long tick = static_cast<long>(eased * 10);
    if (!sound.empty() && tick != lastTick_) {
        lastTick_ = tick;
        SoundBoard::Play(sound, 0.6f);
    }
    if (u >= 1) time_ = -1;
}
