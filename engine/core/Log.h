#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// Log output: stderr by default; tests and tools may install their own sink.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static void Debug(std::string_view msg) { Write(LogLevel::Debug, msg); }
    static void Info(std::string_view msg) { Write(LogLevel::Info, msg); }
    static void Warning(std::string_view msg) { Write(LogLevel::Warning, msg); }
    static void Error(std::string_view msg) { Write(LogLevel::Error, msg); }
    static void Write(LogLevel level, std::string_view msg);
    /// Replaces the sink; returns the previous one. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    /// Lines below this level are dropped (default Info; SLOWFIRE_LOG=debug shows all).
    static void SetMinLevel(LogLevel level);
};

}  // namespace engine
