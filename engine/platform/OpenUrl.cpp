#include "engine/platform/OpenUrl.h"

#include <cstring>

#include "engine/core/Log.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/WebPage.h"
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;
#endif

namespace engine {

namespace {

bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool UrlChar(unsigned char c) {
    // RFC 3986 unreserved, reserved and '%'; nothing else may appear unescaped in an address.
    if (std::isalnum(c)) return true;
    return std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr && c != 0;
}

// Log lines must not carry control characters from an untrusted address.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s.substr(0, 200))
        out += (c >= 0x20 && c < 0x7f) ? char(c) : '?';
    return out;
}

}  // namespace

bool IsOpenableUrl(const std::string& url) {
    size_t schemeEnd;
    if (StartsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else
        return false;
    if (url.size() == schemeEnd || url[schemeEnd] == '/') return false;  // no host
    for (unsigned char c : url)
        if (!UrlChar(c)) return false;
    return true;
}

#ifdef __EMSCRIPTEN__
// A page starts no programs: the browser opener the engine asks for becomes a new tab.
bool SpawnDetached(const std::vector<std::string>& argv) {
    return argv.size() == 2 && argv[0] == "xdg-open" && WebPage::OpenTab(argv[1]);
}
#else
bool SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Reap the child whenever it ends, so no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}
#endif

bool OpenUrl(const std::string& url, const SpawnFunction& spawn) {
    if (!IsOpenableUrl(url)) {
        Log::Warning("OpenURL: refused \"" + Printable(url) +
                     "\": only http:// and https:// addresses with a host and no spaces, quotes or "
                     "control characters are opened");
        return false;
    }
    if (!spawn || !spawn({"xdg-open", url})) {
        Log::Warning("OpenURL: could not start xdg-open for \"" + Printable(url) + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
