#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/inspector/ChildProcess.h"

namespace engine {

/// Watches content while the game runs. A change to a designer table (under `design`) runs the
/// generators; a change to the generated content (under `generated`: what the game loads) is
/// checked by the validator, in a process of its own, and only then handed to `apply`, all
/// changes since the last one taken at once. A change the generators or the validator refuse
/// reaches `notify` as their one-line message, and nothing is applied: the game keeps the content
/// it had until a later change passes. Level geometry that changed is baked again first, when a
/// bake command is given, so the validator and the game never meet a stale navmesh.
///
/// Files count as changed when their bytes do (a generator that rewrites a file unchanged changes
/// nothing). Nothing here blocks: the commands run in the background and Poll looks at them.
class ContentWatcher {
  public:
    struct Setup {
        std::string generated;                // the content root
        std::string design;                   // the designer tables; empty: none
        std::vector<std::string> regenerate;  // run when a table changes
        std::vector<std::string> bake;        // run before validating a changed level scene; empty: none
        std::vector<std::string> validate;    // exit 0: the generated content is good
        std::string workDir;                  // where the commands run
        double interval = 0.5;                // seconds between looks at the files
        double settle = 0.3;                  // quiet seconds before a change is taken
    };
    using Apply = std::function<void(const std::vector<std::string>& changed)>;
    using Notify = std::function<void(const std::string& line, bool error)>;

    /// Takes the files as they are now as the content the game runs on.
    ContentWatcher(Setup setup, Apply apply, Notify notify);
    ~ContentWatcher();

    /// Looks at the files and the running command; call before every frame with real seconds.
    void Poll(double now);
    /// True while a command runs or a change waits to be taken.
    bool busy() const { return job_ != nullptr || !pending_.empty() || designChanged_; }

  private:
    struct Seen {
        int64_t stamp = 0;
        uint64_t size = 0;
        uint64_t hash = 0;
    };
    enum class Stage { Idle, Regenerating, Baking, Validating };
    /// Files under root whose bytes differ from what `seen` holds (added and removed ones too).
    std::vector<std::string> Scan(const std::string& root, std::map<std::string, Seen>& seen);
    void Start(Stage stage, const std::vector<std::string>& argv, const char* what);
    void Finished(int code, const std::string& output, double now);

    Setup setup_;
    Apply apply_;
    Notify notify_;
    std::map<std::string, Seen> design_, generated_;
    std::set<std::string> pending_;  // generated files changed since content was last applied
    bool designChanged_ = false;
    bool refused_ = false;  // the pending change was refused: wait for another before trying again
    std::unique_ptr<ChildProcess> job_;
    Stage stage_ = Stage::Idle;
    double nextScan_ = 0;
    double lastChange_ = 0;
};

}  // namespace engine
