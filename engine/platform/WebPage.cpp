#include "engine/platform/WebPage.h"

#include "engine/platform/OpenUrl.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

// clang-format off
// The page (web/index.html) defines Module.slowfire with these hooks; a page without them still runs.
EM_JS(void, slowfire_page_call, (const char* hook, const char* text), {
    var page = Module["slowfire"];
    var f = page && page[UTF8ToString(hook)];
    if (f) f(UTF8ToString(text));
});
// Every shot buzzes: where there is no vibration (Node, iOS) that is a test, not a thrown error.
EM_JS(int, slowfire_page_vibrate, (int ms), {
    if (typeof navigator === "undefined" || typeof navigator.vibrate !== "function") return 0;
    try {
        return navigator.vibrate(ms) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, slowfire_page_open, (const char* url), {
    var w = window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
    // With noopener the browser gives no handle back even when it opened the tab.
    return 1;
});
EM_JS(void, slowfire_page_console, (const char* text), { console.info(UTF8ToString(text)); });
// clang-format on
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
void WebPage::Notice(const std::string& text) {
    slowfire_page_call("notice", text.c_str());
}
void WebPage::ShowError(const std::string& text) {
    slowfire_page_call("error", text.c_str());
}
void WebPage::FirstFrame() {
    slowfire_page_call("firstFrame", "");
}
void WebPage::Mark(const std::string& name) {
    slowfire_page_call("mark", name.c_str());
}
bool WebPage::Vibrate(int milliseconds) {
    return slowfire_page_vibrate(milliseconds) != 0;
}
bool WebPage::OpenTab(const std::string& url) {
    // The check sits in front of the script, so window.open gets only http and https addresses
    // with a host. True then means the browser was asked.
    if (!IsOpenableUrl(url)) return false;
    return slowfire_page_open(url.c_str()) != 0;
}
void WebPage::ConsoleLine(const std::string& text) {
    slowfire_page_console(text.c_str());
}
#else
// Empty versions let code such as WebAnalytics call the page without a build check of its own.
void WebPage::Notice(const std::string&) {}
void WebPage::ShowError(const std::string&) {}
void WebPage::FirstFrame() {}
void WebPage::Mark(const std::string&) {}
bool WebPage::Vibrate(int) {
    return false;
}
bool WebPage::OpenTab(const std::string&) {
    return false;
}
void WebPage::ConsoleLine(const std::string&) {}
#endif

}  // namespace engine
