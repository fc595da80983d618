/*
 * Drops lines below a process-wide level and hands the rest to the installed sink, or to stderr
 * when there is none. Sink and level are function-local statics, so they are ready even for
 * logging done during static initialisation.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

LogLevel& MinLevel() {
    // The environment is read once, on first use. SetMinLevel also passes through here, so its
    // value lands after this default and stays.
    static LogLevel level = [] {
        const char* env = std::getenv("SLOWFIRE_LOG");
        return env && std::string(env) == "debug" ? LogLevel::Debug : LogLevel::Info;
    }();
    return level;
}

const char* Prefix(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

}  // namespace

void Log::Write(LogLevel level, std::string_view msg) {
    if (level < MinLevel()) return;
    if (CurrentSink()) {
        CurrentSink()(level, msg);
        return;
    }
    // A string_view need not end in a null, so the length goes along as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(msg.size()), msg.data());
}

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinLevel(LogLevel level) {
    MinLevel() = level;
}

}  // namespace engine
