// The store file's reader on any bytes in the store's place: no crash, a regular file in a
// writable folder never turns saving off, and a store it accepts is written back in a form that
// opens again to the same values.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzCheck.h"
#include "engine/platform/KeyValueStore.h"

namespace fs = std::filesystem;
using engine::FileStore;
using engine::FileStoreOptions;

namespace {

fs::path g_dir;

FileStoreOptions Options() {
    FileStoreOptions o;
    o.maxBytes = 1 << 16;            // small, so the limit itself is reached
    o.sync = [](int) { return 0; };  // durability is not what is tested here
    return o;
}

bool Same(const FileStore& a, const FileStore& b) {
    if (a.Keys() != b.Keys()) return false;
    for (const std::string& k : a.Keys())
        if (a.GetString(k) != b.GetString(k) || a.GetInt(k, 1) != b.GetInt(k, 1) ||
            a.GetInt(k, 2) != b.GetInt(k, 2))
            return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLog();
    const char* tmp = std::getenv("TMPDIR");
    std::string tmpl = std::string(fs::exists("/dev/shm") ? "/dev/shm"
                                   : tmp                  ? tmp
                                                          : "/tmp") +
                       "/slowfire-fuzz-XXXXXX";
    if (!::mkdtemp(tmpl.data())) fuzz::Fail("no temporary folder");
    g_dir = tmpl;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(g_dir, ec);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (auto& e : fs::directory_iterator(g_dir, ec))
        fs::remove(e.path(), ec);
    const fs::path file = g_dir / "store.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    FileStore store(file.string(), Options());
    fuzz::Check(!store.savingOff(), "a regular file in a writable folder turned saving off");
    if (store.Keys().empty()) return 0;
    // Rewrite what was read: it must fit and open again unchanged.
    const std::string key = store.Keys().front();
    const bool written = store.GetString(key) ? store.SetString(key, *store.GetString(key))
                                              : store.SetInt(key, store.GetInt(key));
    fuzz::Check(written, "an accepted store could not be written back");
    FileStore again(file.string() + "", Options());
    fuzz::Check(again.savingOff(), "the second store on one file got the lock");
    fuzz::Check(Same(store, again), "the written store reads back different");
    return 0;
}
