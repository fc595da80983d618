#pragma once
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

/// Base of every screen with a class of its own: a screen is open exactly when its object is active.
class Menu : public engine::Component {
  public:
    /// Sets the screen's own object active (open) or inactive (closed). Nothing else.
    void OpenCloseMenu(bool open);

  protected:
    /// Lists the base's button action on a screen type.
    template <class T>
    static void DescribeMenu(engine::Fields<T>& f) {
        f.Action("OpenCloseMenu", &Menu::OpenCloseMenu);
    }
};
