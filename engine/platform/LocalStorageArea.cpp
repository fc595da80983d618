/*
 * Keeps named texts in the browser's localStorage in the web build; other builds get no area at
 * all. The class holds no state: each call crosses into JavaScript, where exceptions are caught so
 * none reaches C++. Texts coming back sit in a malloc'd buffer that the C++ caller copies and then
 * frees.
 */
#include "engine/platform/StorageArea.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>

// clang-format off
// Texts cross as UTF-8; a value localStorage refuses (quota, private mode) reports failure.
EM_JS(char*, slowfire_storage_get, (const char* name), {
    var v = null;
    try {
        v = window.localStorage.getItem(UTF8ToString(name));
    } catch (e) {
    }
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
EM_JS(int, slowfire_storage_set, (const char* name, const char* text), {
    try {
        window.localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 1;
    } catch (e) {
        console.warn("storage: " + UTF8ToString(name) + ": " + e);
        return 0;
    }
});
EM_JS(void, slowfire_storage_remove, (const char* name), {
    try {
        window.localStorage.removeItem(UTF8ToString(name));
    } catch (e) {
    }
});
EM_JS(char*, slowfire_storage_names, (), {
    var names = [];
    try {
        // If access throws, the names gathered so far are still joined, so the caller gets a
        // string, at worst an empty one.
        for (var i = 0; i < window.localStorage.length; ++i) names.push(window.localStorage.key(i));
    } catch (e) {
    }
    var v = names.join("\n");
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// clang-format on

namespace engine {
namespace {
class LocalStorageArea final : public StorageArea {
  public:
    std::optional<std::string> Get(const std::string& name) const override {
        char* p = slowfire_storage_get(name.c_str());
        // Null covers both a missing name and a failed read; a stored empty text arrives as a lone
        // terminator and yields an empty string instead.
        if (!p) return std::nullopt;
        std::string s(p);
        std::free(p);
        return s;
    }
    bool Set(const std::string& name, const std::string& text) override {
        return slowfire_storage_set(name.c_str(), text.c_str()) != 0;
    }
    void Remove(const std::string& name) override { slowfire_storage_remove(name.c_str()); }
    std::vector<std::string> Names() const override {
        char* p = slowfire_storage_names();
        std::vector<std::string> out;
        std::string all(p);
        std::free(p);
        // For "a\nb" the passes take [0,1) and [2,3), then start is 4, past size 3, and the loop
        // ends. The last name has no newline after it, so min turns npos into the text's end.
        // Without the empty() test, an empty store would yield one empty name.
        for (size_t start = 0; start <= all.size() && !all.empty();) {
            const size_t end = std::min(all.find('\n', start), all.size());
            out.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }
};
}  // namespace

std::unique_ptr<StorageArea> StorageArea::Local() {
    return std::make_unique<LocalStorageArea>();
}
}  // namespace engine

#else

namespace engine {
// Callers must test the result for null before using it.
std::unique_ptr<StorageArea> StorageArea::Local() {
    return nullptr;
}
}  // namespace engine

#endif
