#pragma once
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace app {

struct Options;

/// The record beside a --screenshots folder's pictures: what was run (seed, the first level
/// played, where the input came from) and the levels as they started. Two folders whose seed,
/// level and input agree hold the same run frame by frame, so their pictures pair up as before
/// and after (slowfire_contact_sheet --before A --after B).
class ReviewShots final : public engine::System {
  public:
    /// Makes the folder (and its parents); refuses one that already holds a run's pictures, so
    /// two runs never mix in one folder. Returns an error text, empty when the folder is ready.
    static std::string Prepare(const std::string& dir);
    /// How the run's input is named in run.json: "replay <digest of the recording>",
    /// "autoplay[=mode]" or "live". A digest, not a path, so copies of a recording match.
    static std::string InputOf(const Options& o);

    explicit ReviewShots(const Options& o);

    /// Notes each level as its controller starts it.
    void Layout() override;
    /// Writes DIR/run.json with the frames run so far; an error text, empty on success.
    std::string Write(long frames) const;

  private:
    struct Level {
        int world, level;
        long frame;
    };
    std::string dir_, input_, startLevel_;
    unsigned long long seed_;
    int every_;
    std::vector<Level> levels_;
    bool inLevel_ = false;
    long frame_ = 0;
};

}  // namespace app
