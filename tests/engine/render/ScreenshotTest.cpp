#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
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

using namespace engine;

namespace {

struct Png {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    const uint8_t* At(int x, int yFromTop) const { return &px[(static_cast<size_t>(yFromTop) * w + x) * 4]; }
};

Png ReadPng(const std::string& path) {
    Png p;
    int n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* d = stbi_load(path.c_str(), &p.w, &p.h, &n, 4);
    if (d) {
        p.px.assign(d, d + static_cast<size_t>(p.w) * p.h * 4);
        stbi_image_free(d);
    }
    return p;
}

Material& Mat(std::vector<std::unique_ptr<Material>>& keep, Color c, bool outline = false) {
    auto m = std::make_unique<Material>();
    m->color = c;
    m->outline = outline;
    m->outlineWidth = 0.05f;
    keep.push_back(std::move(m));
    return *keep.back();
}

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
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    World world;
    world.CreateScene("shot");
    WindowOptions wo;
    wo.width = 540;
    wo.height = 1170;
    wo.vsync = false;
    auto rsOwned = RenderSystem::CreateWindowed(wo);
    if (!rsOwned->window()) GTEST_SKIP() << "cannot open a GLES 3 window here: " << rsOwned->error();
    RenderSystem& rs = world.AddSystem(std::move(rsOwned));
    world.AddSystem(std::make_unique<UiSystem>());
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
    ASSERT_EQ(rs.WriteScreenshot(path), "");
    rs.Present();
    std::cout << "screenshot: " << path << "\n";

    Png png = ReadPng(path);
    ASSERT_EQ(png.w, Screen::width());
    ASSERT_EQ(png.h, Screen::height());
    std::set<uint32_t> colours;
    for (size_t i = 0; i < png.px.size(); i += 4)
        colours.insert(png.px[i] | png.px[i + 1] << 8 | png.px[i + 2] << 16);
    EXPECT_GT(colours.size(), 50u) << "a blank or flat frame";

    // The red box is where the camera projects it.
    vec3 sp = cam.GetComponent<Camera>()->WorldToScreenPoint({0, 0.75f, 0});
    const uint8_t* box = png.At(static_cast<int>(sp.x), png.h - 1 - static_cast<int>(sp.y));
    EXPECT_GT(box[0], box[1] + 60) << "box centre rgb " << int(box[0]) << " " << int(box[1]) << " "
                                   << int(box[2]);
    // Above the horizon is sky, bluer than the grass below the box.
    const uint8_t* sky = png.At(png.w / 2, png.h * 35 / 100);
    EXPECT_GT(sky[2], sky[1]) << "sky rgb " << int(sky[0]) << " " << int(sky[1]) << " " << int(sky[2]);
    // The label: white glyph pixels and the dark panel in the top band.
    int white = 0, dark = 0;
    int band = static_cast<int>(300 * Screen::height() / 2340.0f);
    for (int y = 0; y < band; ++y)
        for (int x = 0; x < png.w; ++x) {
            const uint8_t* p = png.At(x, y);
            if (p[0] > 220 && p[1] > 220 && p[2] > 220) ++white;
            if (p[0] < 40 && p[1] < 40 && p[2] < 60) ++dark;
        }
    EXPECT_GT(white, 500) << "no text drawn";
    EXPECT_GT(dark, 5000) << "no panel drawn";
}

// A replay reports the recorded screen: the game keeps seeing it in a window of another size, and
// the frame is scaled into the window (so recorded presses land where they were made).
TEST(Screenshot, TheScreenInputReportsIsScaledIntoTheWindow) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display server (DISPLAY is unset); scripts/test runs this under Xvfb";
    World world;
    world.CreateScene("shot");
    WindowOptions wo;
    wo.width = 270;
    wo.height = 585;
    wo.vsync = false;
    auto rsOwned = RenderSystem::CreateWindowed(wo);
    if (!rsOwned->window()) GTEST_SKIP() << "cannot open a GLES 3 window here: " << rsOwned->error();
    InputSystem& input = world.AddSystem(std::make_unique<InputSystem>(nullptr));
    RenderSystem& rs = world.AddSystem(std::move(rsOwned));
    world.AddSystem(std::make_unique<UiSystem>());
    const int fw = rs.window()->framebufferWidth(), fh = rs.window()->framebufferHeight();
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
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 2340);
    std::string path = ::testing::TempDir() + "slowfire_screen_scaled_test.png";
    ASSERT_EQ(rs.WriteScreenshot(path), "");
    rs.Present();
    Png png = ReadPng(path);
    ASSERT_EQ(png.w, fw);
    ASSERT_EQ(png.h, fh);
    const uint8_t* r = png.At(fw * 3 / 4, fh / 2);
    const uint8_t* l = png.At(fw / 4, fh / 2);
    EXPECT_GT(r[0], 200) << "the right half of the recorded screen is the right half of the window";
    EXPECT_LT(l[0], 100);
    Screen::SetSize(1080, 2340);  // later tests start from a screen no input owns
}
