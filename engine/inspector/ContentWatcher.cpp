/*
 * Polls the generated folder, and a design folder if one is set, and hands changes to apply_ only
 * after the validator has passed them. Poll drives the steps: a design change starts the
 * generators, changed generated files gather in pending_, a scene file among them leads to a bake,
 * and validation comes last. One program runs at a time, held in job_ with its step in stage_;
 * Finished takes its result and may start the next. refused_ holds a failed batch back until a
 * generated file changes again.
 */
#include "engine/inspector/ContentWatcher.h"

#include <filesystem>
#include <system_error>

#include "engine/content/Assets.h"
#include "engine/core/FileIo.h"

namespace engine {

namespace fs = std::filesystem;

ContentWatcher::ContentWatcher(Setup setup, Apply apply, Notify notify)
    : setup_(std::move(setup)), apply_(std::move(apply)), notify_(std::move(notify)) {
    // The first scans only fill the tables: their results are dropped, so files already there at
    // the start are not reported as changes.
    Scan(setup_.generated, generated_);
    if (!setup_.design.empty()) Scan(setup_.design, design_);
}

ContentWatcher::~ContentWatcher() = default;

std::vector<std::string> ContentWatcher::Scan(const std::string& root, std::map<std::string, Seen>& seen) {
    std::vector<std::string> changed;
    std::set<std::string> present;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it); it.increment(ec)) {
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        const std::string rel = fs::relative(it->path(), root, e2).generic_string();
        if (e2 || rel.empty() || rel[0] == '.') continue;
        // Noted before the read, so that a file that cannot be read just now is not taken for a
        // removed one below.
        present.insert(rel);
        Seen now;
        now.stamp = static_cast<int64_t>(it->last_write_time(e2).time_since_epoch().count());
        now.size = static_cast<uint64_t>(it->file_size(e2));
        auto old = seen.find(rel);
        // Same time and size skip the read. Otherwise the hash decides: a file saved again with
        // the same bytes gets its new stamp stored but is not reported.
        if (old != seen.end() && old->second.stamp == now.stamp && old->second.size == now.size) continue;
        std::string bytes;
        if (!FileIo::Read(it->path().string(), bytes)) continue;  // being replaced: next look
        now.hash = ContentHash(bytes);
        const bool differs = old == seen.end() || old->second.hash != now.hash;
        seen[rel] = now;
        if (differs) changed.push_back(rel);
    }
    for (auto it = seen.begin(); it != seen.end();) {
        // After a walk cut short by an error `present` is incomplete, so nothing is dropped.
        // Otherwise a vanished file is reported as changed too.
        if (present.count(it->first) || ec) {
            ++it;
            continue;
        }
        changed.push_back(it->first);
        it = seen.erase(it);
    }
    return changed;
}

void ContentWatcher::Start(Stage stage, const std::vector<std::string>& argv, const char* what) {
    std::string err;
    job_ = ChildProcess::Start(argv, setup_.workDir, err);
    if (!job_) {
        notify_(std::string(what) + ": " + err, true);
        stage_ = Stage::Idle;
        return;
    }
    stage_ = stage;
}

void ContentWatcher::Finished(int code, const std::string& output, double now) {
    const Stage stage = stage_;
    // Cleared before the switch, because a Start in there may set the next stage.
    stage_ = Stage::Idle;
    switch (stage) {
        case Stage::Regenerating:
            if (code != 0)
                notify_("content/design: the generators refused the change: " + LastLine(output), true);
            else
                notify_("content/design changed: content regenerated", false);
            break;
        case Stage::Baking:
            if (code != 0) {
                notify_("the navmeshes could not be baked again: " + LastLine(output) +
                            "  (the game keeps the content it had)",
                        true);
                refused_ = true;
                break;
            }
            // What the bake wrote belongs to this change.
            for (const std::string& f : Scan(setup_.generated, generated_))
                pending_.insert(f);
            Start(Stage::Validating, setup_.validate, "validating the content");
            break;
        case Stage::Validating:
            if (code != 0) {
                // The validator's own line; the change stays pending until one that passes.
                notify_(FirstLine(output) + "  (the game keeps the content it had)", true);
                refused_ = true;
                break;
            }
            apply_(std::vector<std::string>(pending_.begin(), pending_.end()));
            pending_.clear();
            break;
        case Stage::Idle:
            break;
    }
    (void)now;
}

void ContentWatcher::Poll(double now) {
    if (job_) {
        int code = 0;
        std::string output;
        if (!job_->Done(code, output)) return;
        // Released before Finished, which may put the next program into job_.
        job_.reset();
        Finished(code, output, now);
        if (job_) return;
    }
    if (now < nextScan_) return;
    nextScan_ = now + setup_.interval;
    if (!setup_.design.empty() && !Scan(setup_.design, design_).empty()) {
        designChanged_ = true;
        lastChange_ = now;
    }
    for (const std::string& f : Scan(setup_.generated, generated_)) {
        pending_.insert(f);
        lastChange_ = now;
        refused_ = false;
    }
    // With a settle of 2, a change seen at time 10 holds everything back until a scan at 12 or
    // later, and each further change starts the wait again.
    if (now - lastChange_ < setup_.settle) return;  // still being written
    // Goes no further in this call: what the generators write is found by a later scan and then
    // joins pending_.
    if (designChanged_ && !setup_.regenerate.empty()) {
        designChanged_ = false;
        Start(Stage::Regenerating, setup_.regenerate, "regenerating the content");
        return;
    }
    designChanged_ = false;
    if (pending_.empty() || refused_) return;
    bool geometry = false;
    for (const std::string& f : pending_)
        geometry |= f.rfind("scenes/", 0) == 0;
    if (geometry && !setup_.bake.empty())
        Start(Stage::Baking, setup_.bake, "baking the navmeshes");
    else
        Start(Stage::Validating, setup_.validate, "validating the content");
}

}  // namespace engine
