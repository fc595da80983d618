#pragma once
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Button;

/// A button that opens a group of buttons: a tap on the Button on the same object shows `members`
/// and hides `hides` (what else would crowd the screen), the next tap puts both back. With
/// `closesOnPick` a completed press of any button among the members closes the group too, as a
/// picker does. Only what the group hid is shown again, so a panel that went away meanwhile stays
/// away.
class ButtonGroup final : public Component {
  public:
    Ref<Object> members;
    std::vector<Ref<Object>> hides;
    bool closesOnPick = true;

    static void Describe(Fields<ButtonGroup>& f);
    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    bool isOpen() const { return open_; }
    void Open(bool open);

  private:
    std::vector<Ref<Object>> hidden_;
    bool open_ = false;
};

}  // namespace engine
