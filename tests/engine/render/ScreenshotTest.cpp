/*
 * Draws whole scenes through a real GLES 3 window, saves the frame as a PNG and judges the decoded
 * pixels by loose colour bounds instead of comparing with a stored image. Both tests add the
 * windowed renderer and then the UI system, build their objects, step the world, and write the
 * screenshot before Present. One covers lit meshes, camera projection and UI text; the other
 * covers a game screen size that differs from the window's.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/GlesWindow.h"

using namespace engine;
using engine::testing::AddWindowedRenderer;
using engine::testing::Frame;

namespace {

// The vector owns the materials through pointers, so a returned reference stays valid when a later
// call makes the vector grow. `keep` has to live for as long as a renderer may still draw with
// them.
Material& Mat(std::vector<std::unique_ptr<Material>>& keep, Color c, bool outline = false) {
    auto m = std::make_unique<Material>();
    m->color = c;
    m->outline = outline;
    m->outlineWidth = 0.05f;
    keep.push_back(std::move(m));
    return *keep.back();
}

// The renderer stores only the address of `m`, so the caller keeps the material alive.
MeshRenderer& Shape(PrimitiveType t, vec3 pos, vec3 scale, Material& m) {
    Object& o = Object::Create("shape");
    o.transform().SetPosition(pos);
    o.transform().SetLocalScale(scale);
    auto& r = o.AddComponent<MeshRenderer>();
    r.primitive = t;
    r.materials = {&m};
    return r;
}

}  // namespace

// Draws a small lit scene with a UI label through GLES 3 and reads the PNG back.
TEST(Screenshot, LitSceneWithUiTextIsWrittenAsAPng) {
    World world;
    world.CreateScene("shot");
    std::string whyNot;
    RenderSystem* gl = AddWindowedRenderer(world, 540, 1170, whyNot);
    if (!gl) GTEST_SKIP() << whyNot;
    RenderSystem& rs = *gl;
    world.AddSystem(std::make_unique<UiSystem>());
    // No input system reports another screen size in this world, so the game's screen is the
    // framebuffer itself.
    ASSERT_EQ(Screen::width(), rs.window()->framebufferWidth());

    std::vector<std::unique_ptr<Material>> mats;
    Object& cam = Object::Create("Main Camera");
    cam.SetTag("MainCamera");
    cam.transform().SetPosition({0, 2.5f, 7});
    cam.transform().LookAt({0, 0.5f, 0});
    cam.AddComponent<Camera>().fieldOfView = 60;
    Object& sun = Object::Create("Sun");
    sun.transform().SetEulerAngles({-50, -30, 0});  // pitched down
    sun.AddComponent<Light>();
    Shape(PrimitiveType::Plane, {0, 0, 0}, {3, 1, 3}, Mat(mats, {0.35f, 0.6f, 0.3f, 1}));
    Shape(PrimitiveType::Box, {0, 0.75f, 0}, {1.5f, 1.5f, 1.5f}, Mat(mats, {0.9f, 0.15f, 0.1f, 1}));
    Shape(PrimitiveType::Sphere, {-1.8f, 0.6f, 1}, {1.2f, 1.2f, 1.2f},
          Mat(mats, {0.2f, 0.4f, 0.9f, 1}, true));
    Shape(PrimitiveType::Capsule, {1.9f, 1, 0.5f}, {0.8f, 1, 0.8f}, Mat(mats, {0.9f, 0.8f, 0.2f, 1}));

    Object& canvas = Object::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& panel = Object::Create("Panel", &canvas.transform());
    auto& prt = panel.AddComponent<RectTransform>();
    // Both anchors lie on the canvas's top edge and span its width. With the pivot at the top as
    // well, the panel hangs 300 units down from that edge, and a width delta of 0 keeps it full
    // width.
    prt.anchorMin = {0, 1};
    prt.anchorMax = {1, 1};
    prt.pivot = {0.5f, 1};
    prt.sizeDelta = {0, 300};
    panel.AddComponent<Image>().color = {0.05f, 0.05f, 0.1f, 0.9f};
    Object& label = Object::Create("Label", &panel.transform());
    auto& lrt = label.AddComponent<RectTransform>();
    lrt.anchorMin = {0, 0};
    lrt.anchorMax = {1, 1};
    lrt.sizeDelta = {0, 0};
    auto& text = label.AddComponent<Text>();
    text.text = "SLOWFIRE";
    text.fontSize = 150;
    text.color = {1, 1, 1, 1};

    world.Step(1.0f / 60);
    std::string path = ::testing::TempDir() + "slowfire_screenshot_test.png";
    // The frame is read before Present, because swapping buffers can leave the back buffer's
    // contents undefined.
    ASSERT_EQ(rs.WriteScreenshot(path), "");
    rs.Present();
    std::cout << "screenshot: " << path << "\n";

    Frame png;
    ASSERT_TRUE(png.LoadPng(path)) << path;
    ASSERT_EQ(png.width, Screen::width());
    ASSERT_EQ(png.height, Screen::height());
    std::set<uint32_t> colours;
    // Packs red, green and blue into one number, so the set counts distinct colours; alpha is left
    // out.
    for (size_t i = 0; i < png.rgba.size(); i += 4)
        colours.insert(png.rgba[i] | png.rgba[i + 1] << 8 | png.rgba[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u) << "a blank or flat frame";

    // The red box is where the camera projects it.
    vec3 sp = cam.GetComponent<Camera>()->WorldToScreenPoint({0, 0.75f, 0});
    const glm::ivec3 box = png.AtScreen(sp);
    EXPECT_GT(box.r, box.g + 60) << "box centre rgb " << box.r << " " << box.g << " " << box.b;
    // Above the horizon is sky, bluer than the grass below the box.
    const glm::ivec3 sky = png.At(png.width / 2, png.height * 35 / 100);
    EXPECT_GT(sky.b, sky.g) << "sky rgb " << sky.r << " " << sky.g << " " << sky.b;
    // The label: white glyph pixels and the dark panel in the top band.
    int white = 0, dark = 0;
    // The panel's 300 units scale with the screen height over 2340: a screen 1170 high gives a
    // band of 150 rows.
    int band = static_cast<int>(300 * Screen::height() / 2340.0f);
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < png.width; ++x) {
            const glm::ivec3 p = png.At(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
            // The bounds leave room for what shows through the panel. With plain alpha blending at
            // 0.9, even pure white behind it gives only about 37, 37 and 48.
            if (p[0] < 40 && p[1] < 40 && p[2] < 60) ++dark;
        }
    EXPECT_GT(white, 500) << "no text drawn";
    EXPECT_GT(dark, 5000) << "no panel drawn";
}

// A replay reports the recorded screen: the game keeps seeing it in a window of another size, and
// the frame is scaled into the window (so recorded presses land where they were made).
TEST(Screenshot, TheScreenInputReportsIsScaledIntoTheWindow) {
    World world;
    world.CreateScene("shot");
    InputSystem& input = world.AddSystem(std::make_unique<InputSystem>(nullptr));
    std::string whyNot;
    RenderSystem* gl = AddWindowedRenderer(world, 270, 585, whyNot);
    if (!gl) GTEST_SKIP() << whyNot;
    RenderSystem& rs = *gl;
    world.AddSystem(std::make_unique<UiSystem>());
    // The framebuffer can differ in size from the window that was asked for, so the checks use the
    // size it really has.
    const int fw = rs.window()->framebufferWidth(), fh = rs.window()->framebufferHeight();
    // The scripted screen is four times the requested window in both directions, 1080 / 270 and
    // 2340 / 585, so the proportions match and the frame can fill the window.
    input.scripted()->At(0).ScreenSize(1080, 2340);

    Object& canvas = Object::Create("Canvas");
    canvas.AddComponent<Canvas>();
    Object& right = Object::Create("RightHalf", &canvas.transform());
    auto& rt = right.AddComponent<RectTransform>();
    rt.anchorMin = {0.5f, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    right.AddComponent<Image>().color = {1, 0, 0, 1};

    for (int i = 0; i < 3; ++i)
        world.Step(1.0f / 60);
    // The game goes on seeing the scripted size, while the PNG below has the framebuffer's.
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    std::string path = ::testing::TempDir() + "slowfire_screen_scaled_test.png";
    ASSERT_EQ(rs.WriteScreenshot(path), "");
    rs.Present();
    Frame png;
    ASSERT_TRUE(png.LoadPng(path)) << path;
    ASSERT_EQ(png.width, fw);
    ASSERT_EQ(png.height, fh);
    // Samples the middle of each half, away from the border. In a framebuffer 270 wide these are x
    // = 202 and x = 67. Without scaling, the red half would begin at x = 540, outside the window,
    // and the right sample would miss it.
    const glm::ivec3 r = png.At(fw * 3 / 4, fh / 2);
    const glm::ivec3 l = png.At(fw / 4, fh / 2);
    EXPECT_GT(r[0], 200) << "the right half of the recorded screen is the right half of the window";
    EXPECT_LT(l[0], 100);
    Screen::SetSize(1080, 2340);  // later tests start from a screen no input owns
}
