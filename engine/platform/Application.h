#pragma once
#include <functional>
#include <string>

namespace engine {

/// Application services of the current world's platform system: quit, window focus, web addresses.
class Application {
  public:
    using FocusListener = std::function<void(bool focused)>;

    /// Asks the main loop to end after this frame.
    static void Quit();
    static bool quitRequested();
    /// Ends the run after this frame with error (one line) and a non-zero exit: a developer
    /// option that cannot do its job (an output file that cannot be written) stops rather than
    /// going on without it. The first error is kept.
    static void Fail(const std::string& error);
    /// The error Fail was given, empty when none.
    static const std::string& runError();

    /// The window has the input focus (a headless run always has).
    static bool isFocused();
    /// Reports a focus change (the main-loop driver calls it); listeners run only on a change.
    static void SetFocused(bool focused);
    /// Calls listener on every focus change until removed; returns its id. Remove it before
    /// whatever it captures goes away. Listeners may add or remove listeners while called.
    static int AddFocusListener(FocusListener listener);
    static void RemoveFocusListener(int id);

    /// Opens a web address in the external browser (http and https only; see OpenUrl). At most
    /// one address a second: a call within a second of the last opened one does nothing. A run
    /// that starts no program (headless, replay, bot, tests) records it instead, silently
    /// (PlatformSystem::openedUrls).
    static bool OpenURL(const std::string& url);
};

}  // namespace engine
