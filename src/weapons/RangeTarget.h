#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

/// A target of the firing range: counts the hits it takes and kicks back from each (a short
/// swing about its own x axis that settles), so a hit shows even from afar.
class RangeTarget final : public engine::Component {
  public:
    float kickDegrees = 14;
    float settleSpeed = 9;  // per second: how fast the swing dies away
    int hits = 0;

    static void Describe(engine::Fields<RangeTarget>& f);
    void OnStart() override;
    void OnUpdate() override;
    /// One hit: counted, and the target swings.
    void Hit();
    /// Total hits taken by every target since the process started (the range's score).
    static long totalHits() { return total_; }

  private:
    engine::quat rest_{1, 0, 0, 0};
    float swing_ = 0;
    float t_ = 0;
    static inline long total_ = 0;
};
