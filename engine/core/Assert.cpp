/*
 * Holds one replaceable process-wide handler that receives failed assertions; with none set, the
 * failure is printed and the process aborts.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine {
namespace {

AssertHandler& Handler() {
    static AssertHandler handler;
    return handler;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

void AssertFailed(std::string_view condition, std::string_view message, std::string_view file, int line) {
    AssertFailure f{condition, message, file, line};
    if (Handler()) {
        Handler()(f);
        // Returning makes ENGINE_ASSERT evaluate to false, so its caller can recover.
        return;
    }
    // A string_view need not end in a null character, so lengths are passed.
    std::fprintf(stderr, "%.*s:%d: assertion failed: %.*s (%.*s)\n", static_cast<int>(file.size()),
                 file.data(), line, static_cast<int>(message.size()), message.data(),
                 static_cast<int>(condition.size()), condition.data());
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine
