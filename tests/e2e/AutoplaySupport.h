#pragma once
// Runs the built game headless on the shipped content and reads what it leaves in its store folder:
// the store file (one JSON object of keys) and the analytics lines beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/RunGame.h"

namespace autoplay {

namespace fs = std::filesystem;

using e2e::Slurp;
using e2e::TempFolder;

/// Runs the game with these arguments; returns its exit code, its stderr in `err`.
inline int RunGame(const fs::path& folder, const std::vector<std::string>& args, std::string& err) {
    e2e::Outcome o = e2e::RunGame(folder, args);
    err = o.err;
    return o.exitCode;
}

/// `slowfire --headless --autoplay[=mode] --frames n --store folder/store.json`; fails the test
/// when the run does not exit cleanly or logs more than level starts.
inline void Play(const fs::path& folder, const std::string& autoplay, int frames) {
    std::string err;
    const int code = RunGame(folder,
                             {"--headless", autoplay, "--frames", std::to_string(frames), "--store",
                              (folder / "store.json").string()},
                             err);
    ASSERT_EQ(code, 0) << err;
    // The only line the game logs is "Destroy" at each level start; anything else (a sanitizer
    // report, a content error) fails the run.
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line, "Destroy");
}

/// The saved record under "GameData", parsed from its JSON text.
inline nlohmann::json SavedRecord(const fs::path& folder) {
    const nlohmann::json store = nlohmann::json::parse(Slurp(folder / "store.json"), nullptr, false);
    if (!store.is_object() || !store.contains("GameData") || !store["GameData"].is_string()) {
        ADD_FAILURE() << "no GameData in " << Slurp(folder / "store.json");
        return {};
    }
    return nlohmann::json::parse(store["GameData"].get<std::string>(), nullptr, false);
}

/// The analytics events, in order: {"event": name, "params": {...}}.
inline std::vector<nlohmann::json> Events(const fs::path& folder) {
    std::vector<nlohmann::json> out;
    std::istringstream in(Slurp(folder / "analytics.jsonl"));
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(nlohmann::json::parse(line, nullptr, false));
    return out;
}

/// The events with this name, in order.
inline std::vector<nlohmann::json> Named(const std::vector<nlohmann::json>& events, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (auto& e : events)
        if (e.is_object() && e.value("event", "") == name) out.push_back(e["params"]);
    return out;
}

/// Whether the saved weapon list marks this weapon unlocked.
inline bool Unlocked(const nlohmann::json& record, const std::string& weapon) {
    for (auto& w : record.value("weaponInfo", nlohmann::json::array()))
        if (w.value("weaponName", "") == weapon) return w.value("isAvalable", false);
    return false;
}

}  // namespace autoplay
