#pragma once
#include <memory>

#include "app/Options.h"

namespace engine {
class World;
class RenderSystem;
struct LoopOptions;
}  // namespace engine

namespace app {

/// The tools a designer runs over the desktop game: the inspector over the window (F1, or open
/// from the start with --inspector) and, with --watch-content, the content watcher. They drive
/// the window's loop (LoopOptions::control) and live as long as it; nothing of them exists in
/// headless runs or in the web build.
class DesignerTools {
  public:
    virtual ~DesignerTools() = default;
};

/// Starts the tools on a windowed world and hands the loop to them; null when there is no window.
std::unique_ptr<DesignerTools> StartDesignerTools(engine::World& world, engine::RenderSystem& render,
                                                  const Options& options, engine::LoopOptions& loop);

}  // namespace app
