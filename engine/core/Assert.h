#pragma once
#include <functional>
#include <string_view>

namespace engine {

/// A programmer error caught by ENGINE_ASSERT: the broken condition, what to fix, and where.
struct AssertFailure {
    std::string_view condition;
    std::string_view message;
    std::string_view file;
    int line = 0;
};

/// What happens on a failed ENGINE_ASSERT. The default prints the failure on stderr and aborts,
/// in every build. A handler that returns lets the caller take its recovery path (tests record
/// failures that way); one that throws must not be used where the assert sits in a destructor.
using AssertHandler = std::function<void(const AssertFailure&)>;

/// Replaces the handler; returns the previous one. An empty handler restores the default.
AssertHandler SetAssertHandler(AssertHandler handler);

/// Reports a failed assertion to the handler (ENGINE_ASSERT calls it).
void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line);

}  // namespace engine

/// Checks a programmer error: evaluates to cond, and reports a failure to the assert handler when
/// cond is false. Use as a statement, or as `if (!ENGINE_ASSERT(p, "...")) return;` where the code
/// can recover once a test's handler has returned.
#define ENGINE_ASSERT(cond, message) \
    (static_cast<bool>(cond) ? true : (::engine::AssertFailed(#cond, message, __FILE__, __LINE__), false))
