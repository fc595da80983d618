#pragma once
#include <memory>

#include "app/Options.h"

namespace engine {
class World;
class RenderSystem;
class LoopControl;
}  // namespace engine

namespace app {

/// The tools a designer runs over the desktop game: the inspector over the window (F1, or open
/// from the start with --inspector) and, with --watch-content, the content watcher with what puts
/// changed content into the running game. They drive the window's loop (control()) and live as
/// long as it; nothing of them exists in headless runs or in the web build.
class DesignerTools {
  public:
    virtual ~DesignerTools() = default;
    /// For LoopOptions::control.
    virtual engine::LoopControl* control() = 0;
};

/// Starts the tools on a windowed world, before its first scene loads (so the watcher knows what
/// every scene was built from); null when there is no window.
std::unique_ptr<DesignerTools> StartDesignerTools(engine::World& world, engine::RenderSystem& render,
                                                  const Options& options);

}  // namespace app
