#pragma once
// What the fuzz targets share: a failed property stops the run, so libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace fuzz {

[[noreturn]] inline void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    std::abort();
}

inline void Check(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

/// The readers log what they refuse; millions of such lines would drown libFuzzer's own output.
inline void QuietLog() {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
}

}  // namespace fuzz
