#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/platform/KeyValueStore.h"

namespace engine {

class Object;
class World;

/// Tells the player on screen, in plain words, while this run's progress does not reach the
/// store: another game holds it, it cannot be read or kept aside, it is full, or the last save
/// failed. The window's and the web page's loops update it after every frame. It shows a panel
/// that says what and why, folds to a small "Not saving" tag at the top after kFoldSeconds (so it
/// never covers the battle for long), opens again when the reason changes, and goes once saving
/// works again. It takes no presses and survives scene changes.
class SaveNotice {
  public:
    static constexpr float kFoldSeconds = 10;

    struct Words {
        std::string title, body;
    };
    /// What the player reads for a reason; empty for SaveTrouble::None.
    static Words For(SaveTrouble trouble);

    SaveNotice();
    ~SaveNotice();
    SaveNotice(const SaveNotice&) = delete;
    SaveNotice& operator=(const SaveNotice&) = delete;

    /// Shows, changes, folds or removes the notice to match the world's store.
    void Update(World& world, float realSeconds);
    /// The reason on screen (None when nothing is shown).
    SaveTrouble showing() const { return showing_; }
    /// The notice's title and body as shown; empty when nothing is.
    std::string text() const;
    bool folded() const { return folded_; }

  private:
    void Show(World& world, SaveTrouble trouble);
    void Fold(bool folded);

    SaveTrouble showing_ = SaveTrouble::None;
    float shownFor_ = 0;
    bool folded_ = false;
    Ref<Object> root_, panel_, tag_;
};

}  // namespace engine
