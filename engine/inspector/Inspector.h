#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/inspector/InputRouter.h"
#include "engine/inspector/InspectorModel.h"
#include "engine/platform/MainLoop.h"

struct GLFWwindow;
struct ImGuiContext;

namespace engine {

class World;
class RenderSystem;
class InputBackend;
class ImGuiGles;
class Object;
class Asset;

/// The designer's window onto the running game, drawn with Dear ImGui over the game view (desktop
/// only; F1 shows and hides it): the scene tree with a search box, the selected object's
/// transform and described fields (edited through InspectorModel, so with the loader's rules),
/// the game's state at a glance with the frame time by phase, pause, single step and a speed
/// slider, and Ctrl- or Alt-click picking through the physics ray.
///
/// It drives the desktop loop as its LoopControl: before each frame it takes the window's input
/// (InputRouter decides what is its own: that never reaches the game or a recording), runs the
/// tasks given to it (the content watcher), builds its panels and says how far the world steps;
/// the render system's overlay pass draws the panels over every drawn frame, screenshots
/// included. Pause, step and speed scale the loop's frame step and never touch the game's time
/// scale; while replaying they only pace the recorded frames, so a replay plays what was recorded.
///
/// Make it before the loop starts, with the window's GL context current; it must go before the
/// window does.
class Inspector final : public LoopControl {
  public:
    struct StateLine {
        std::string label;
        std::string value;
    };
    /// The game's state at a glance, read each frame the panels are built.
    using StateSource = std::function<std::vector<StateLine>()>;

    Inspector(World& world, RenderSystem& render);
    ~Inspector() override;
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    void SetOpen(bool open);
    bool open() const { return open_; }
    void SetStateSource(StateSource source) { state_ = std::move(source); }
    /// Selects the first live object with this name as soon as one exists.
    void SelectWhenPresent(std::string name) { selectName_ = std::move(name); }
    /// The object the panels show (null: none, or a data asset).
    Object* selection() const { return selected_.get(); }
    /// Runs before every frame's panels, held frames included (outside the world's callbacks).
    void AddTask(std::function<void()> task) { tasks_.push_back(std::move(task)); }
    /// A line for the state panel (what a content reload did); errors show in red until the next
    /// line. Opens the inspector for an error.
    void Notify(std::string line, bool error);

    /// Held: no frame runs until Resume or Step.
    void Pause() { paused_ = true; }
    void Resume() { paused_ = false; }
    /// While held, runs exactly one frame.
    void Step() { stepOnce_ = true; }
    bool paused() const { return paused_; }
    /// Scales the frame step (0.05 to 4).
    void SetSpeed(float s);
    float speed() const { return speed_; }

    std::unique_ptr<InputBackend> WrapInput(std::unique_ptr<InputBackend> window, bool replaying) override;
    bool BeforeFrame(float& dt, bool replaying) override;
    void Held() override;
    void EndLoop() override;

  private:
    struct GameQueue;
    class GameInput;
    void Route();
    void Feed(const InputEvent& e, bool toInspector);
    void Pick(vec2 pixel);
    void BuildFrame();
    void Draw();
    bool Covers(vec2 pixel) const;
    bool KeyboardIsOurs() const;
    void EnsureContext();
    // Panels (InspectorPanels.cpp).
    void SceneWindow();
    void ObjectTree(Object& o);
    void DetailsWindow();
    void ObjectDetails(Object& o);
    void AssetDetails(Asset& a);
    void FieldRows(const std::vector<FieldView>& fields, const std::string& key,
                   const std::function<std::string(const std::string&, const json&)>& apply);
    void StateWindow();
    void SelectionMarker();

    static void OnKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void OnChar(GLFWwindow* w, unsigned int c);
    static void OnScroll(GLFWwindow* w, double x, double y);

    World& world_;
    RenderSystem& render_;
    GLFWwindow* window_ = nullptr;
    InspectorModel model_;
    InputRouter router_;
    std::unique_ptr<InputBackend> windowInput_;
    std::shared_ptr<GameQueue> gameQueue_;
    bool replaying_ = false;
    ImGuiContext* context_ = nullptr;
    std::unique_ptr<ImGuiGles> gles_;
    std::string glError_;
    bool open_ = false;
    bool toggle_ = false;
    bool built_ = false;  // a panel frame is ready to draw
    bool paused_ = false, stepOnce_ = false;
    float speed_ = 1;
    float pace_ = 0;  // replays at a speed under 1: frames owed
    StateSource state_;
    std::vector<std::function<void()>> tasks_;
    std::string selectName_;
    Ref<Object> selected_;
    std::string selectedAsset_;  // path of the data asset shown instead of an object
    bool revealSelection_ = false;
    std::string search_;
    std::map<std::string, std::string> buffers_;   // text being typed, by field
    std::map<std::string, std::string> refusals_;  // the loader's message, by field
    struct Notice {
        std::string line;
        bool error;
    };
    std::vector<Notice> notices_;
    double ownSeconds_ = 0;  // the inspector's own share of the last frame
    std::chrono::steady_clock::time_point lastFrame_{};
    // Callbacks that were there before ours; ours chain to them.
    void (*prevKey_)(GLFWwindow*, int, int, int, int) = nullptr;
    void (*prevChar_)(GLFWwindow*, unsigned int) = nullptr;
    void (*prevScroll_)(GLFWwindow*, double, double) = nullptr;
};

}  // namespace engine
