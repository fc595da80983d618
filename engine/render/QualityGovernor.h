#pragma once
#include <deque>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

/// One rung of the quality ladder: all of what a frame spends on looks.
using QualityStep = RenderQuality;

/// Frame-time governor of the web build. It watches the time between frames: when their median
/// over a short window runs past the frame budget it steps down the ladder (a smaller drawing
/// buffer, then fewer samples, no glow, cheaper shadows); when frames have stayed within the budget for a
/// while it tries the step above again, waiting twice as long before the next try each time that step proves
/// too slow at once. It changes what is drawn into, never the screen the game sees.
class FrameGovernor {
  public:
    struct Settings {
        double budgetMs = 1000.0 / 60;  // one frame of a 60 Hz display
        double slowerThan = 1.25;       // a median past budget x this steps down
        double fasterThan = 1.1;        // frames within budget x this count as good
        double windowMs = 500;          // the median is over the frames of the last half second,
        int minFrames = 5;              // and at least this many (a slow device decides in seconds)
        double holdMs = 750;            // after a change, frames to settle before judging again
        double raiseAfterMs = 4000;     // good frames before trying the step above
        double maxRaiseAfterMs = 64000;
    };

    /// The ladder, best first.
    static const std::vector<QualityStep>& Ladder();

    FrameGovernor();
    explicit FrameGovernor(Settings settings);

    /// Takes one frame's time; true when the step changed.
    bool Frame(double ms);

    int step() const { return step_; }
    const QualityStep& quality() const { return Ladder()[size_t(step_)]; }
    bool lowest() const { return step_ + 1 == int(Ladder().size()); }

  private:
    double Median() const;
    void Change(int to);

    Settings settings_;
    std::deque<double> recent_;  // the frames of the window, oldest first
    double recentMs_ = 0;
    int step_ = 0;
    double sinceChange_ = 0;
    double sinceGood_ = 0;  // frames in a row within the budget
    double raiseAfter_;
    bool raised_ = false;  // the last change went up
};

/// The web page's governor as an engine system: after every frame it feeds the frame's real time
/// (or an injected one) to a FrameGovernor and hands a changed step to the render system, which
/// has the page resize the canvas's drawing buffer by its scale.
class QualityGovernor final : public System {
  public:
    void Adapt() override;

    /// Frame times for tests: every frame counts as `ms` long until set back to 0 (a software
    /// rasteriser never gives the short frames that raise the quality); `frames` such frames are
    /// taken at once, as that many would have been.
    void InjectFrameMs(double ms, int frames = 0);
    const FrameGovernor& governor() const { return governor_; }

  private:
    void Apply();
    FrameGovernor governor_;
    double injectedMs_ = 0;
};

}  // namespace engine
