#pragma once
// The GL and EGL drivers keep some allocations for the life of the process (and unload their
// modules at exit), which the leak checker of sanitizer builds would report as our leaks.
// Allocations made while one of these is alive are not reported.
#if defined(__SANITIZE_ADDRESS__)  // GCC
#define ENGINE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)  // clang
#define ENGINE_LEAK_CHECKED 1
#endif
#endif

#if defined(ENGINE_LEAK_CHECKED)
#include <sanitizer/lsan_interface.h>
namespace engine {
struct DriverAllocations {
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
}  // namespace engine
#else
namespace engine {
// User-provided constructor and destructor: a scope guard, not an unused variable.
struct DriverAllocations {
    DriverAllocations() {}
    ~DriverAllocations() {}
};
}  // namespace engine
#endif
