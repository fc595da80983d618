/*
 * Picks a rendering quality from measured frame times and hands it to the render system. Each
 * frame time enters a sliding window whose median moves the current step down or up the ladder,
 * and every change empties the window so that the new step is judged on its own frames. The system
 * around it supplies real or injected times and copies the chosen quality over when it differs.
 */
#include "engine/render/QualityGovernor.h"

#include <algorithm>

namespace engine {

const std::vector<QualityStep>& FrameGovernor::Ladder() {
    // Fill rate first (a phone's GPU pays per pixel), then samples, glow and the shadow pass.
    static const std::vector<QualityStep> ladder = {
        {.msaaSamples = 4, .glow = true, .renderScale = 1.0f, .shadows = 2},
        {.msaaSamples = 4, .glow = true, .renderScale = 0.85f, .shadows = 2},
        {.msaaSamples = 2, .glow = true, .renderScale = 0.85f, .shadows = 1},
        {.msaaSamples = 2, .glow = false, .renderScale = 0.7f, .shadows = 1},
        {.msaaSamples = 0, .glow = false, .renderScale = 0.6f, .shadows = 0},
        {.msaaSamples = 0, .glow = false, .renderScale = 0.5f, .shadows = 0},
    };
    return ladder;
}

FrameGovernor::FrameGovernor() : FrameGovernor(Settings{}) {}

FrameGovernor::FrameGovernor(Settings settings) : settings_(settings), raiseAfter_(settings.raiseAfterMs) {}

double FrameGovernor::Median() const {
    // Works on a copy, because nth_element reorders and recent_ must stay oldest first. An empty
    // window would be dereferenced here, so Frame calls this only once minFrames, at least 1, are
    // in.
    std::vector<double> sorted(recent_.begin(), recent_.end());
    const auto mid = sorted.begin() + std::ptrdiff_t(sorted.size() / 2);
    std::nth_element(sorted.begin(), mid, sorted.end());
    return *mid;
}

void FrameGovernor::Change(int to) {
    // Must compare before step_ is overwritten.
    raised_ = to < step_;
    step_ = to;
    recent_.clear();
    recentMs_ = 0;
    sinceChange_ = 0;
    sinceGood_ = 0;
}

bool FrameGovernor::Frame(double ms) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(ms > 0)) return false;
    recent_.push_back(ms);
    recentMs_ += ms;
    const size_t minFrames = size_t(std::max(settings_.minFrames, 1));
    // Drops the oldest frame only while the rest still fill the window: at 100 ms a frame and 500
    // ms, a sixth frame pushes out the first.
    while (recent_.size() > minFrames && recentMs_ - recent_.front() >= settings_.windowMs) {
        recentMs_ -= recent_.front();
        recent_.pop_front();
    }
    sinceChange_ += ms;
    // A raised step that held long enough is good: the next try waits the usual time again.
    if (raised_ && sinceChange_ >= settings_.raiseAfterMs) {
        raised_ = false;
        raiseAfter_ = settings_.raiseAfterMs;
    }
    if (recent_.size() < minFrames || recentMs_ < settings_.windowMs || sinceChange_ < settings_.holdMs)
        return false;

    const double median = Median();
    if (median > settings_.budgetMs * settings_.slowerThan) {
        if (lowest()) return false;
        // A step that was just tried and is too slow at once waits twice as long for its next try.
        if (raised_ && sinceChange_ < settings_.raiseAfterMs)
            raiseAfter_ = std::min(raiseAfter_ * 2, settings_.maxRaiseAfterMs);
        Change(step_ + 1);
        return true;
    }
    const double slowest = *std::max_element(recent_.begin(), recent_.end());
    // With the defaults, a median between about 18.3 and 20.8 ms keeps the step but restarts the
    // count, as does a single frame over 33.3 ms.
    if (median > settings_.budgetMs * settings_.fasterThan || slowest > settings_.budgetMs * 2) {
        sinceGood_ = 0;
        return false;
    }
    sinceGood_ += ms;
    if (step_ == 0 || sinceGood_ < raiseAfter_) return false;
    sinceGood_ = 0;
    Change(step_ - 1);
    return true;
}

void QualityGovernor::Adapt() {
    const double ms = injectedMs_ > 0 ? injectedMs_ : double(World::current().unscaledDelta) * 1000.0;
    governor_.Frame(ms);
    Apply();
}

void QualityGovernor::InjectFrameMs(double ms, int frames) {
    injectedMs_ = ms;
    for (int i = 0; i < frames; ++i)
        governor_.Frame(ms);
    Apply();
}

void QualityGovernor::Apply() {
    RenderSystem* render = World::exists() ? World::current().GetSystem<RenderSystem>() : nullptr;
    if (render && !(render->quality() == governor_.quality())) render->quality() = governor_.quality();
}

}  // namespace engine
