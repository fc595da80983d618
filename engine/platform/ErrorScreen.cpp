/*
 * Builds the message from ordinary UI objects: a root with a Canvas, a full-size shade and three
 * text labels. Stretch gives each child its place as fractions of the parent, and Label adds white
 * text on top of that.
 */
#include "engine/platform/ErrorScreen.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

RectTransform& Stretch(Object& o, vec2 anchorMin, vec2 anchorMax) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    // No size beyond the anchors: a label from 0.08 to 0.92 is 84% of the parent's width, whatever
    // the window size.
    rt.sizeDelta = vec2(0);
    rt.SetAnchoredPosition(vec2(0));
    return rt;
}

Text& Label(Object& parent, const char* name, vec2 anchorMin, vec2 anchorMax, const std::string& text,
            float size, bool bold) {
    Object& o = Object::Create(name, &parent.transform());
    Stretch(o, anchorMin, anchorMax);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = {1, 1, 1, 1};
    return t;
}

}  // namespace

Object& ShowErrorScreen(World& world, const std::string& error) {
    // The survivor scene keeps the root alive when the game changes scenes.
    Object& root = world.NewObject("Error Screen", &world.survivorScene());
    auto& canvas = root.AddComponent<Canvas>();
    canvas.sortingOrder = 1 << 20;  // over every screen the game has
    Object& shade = Object::Create("Shade", &root.transform());
    Stretch(shade, vec2(0), vec2(1));
    shade.AddComponent<Image>().color = {0.08f, 0.05f, 0.06f, 1};  // opaque, and it takes the presses
    Label(root, "Title", vec2(0.08f, 0.62f), vec2(0.92f, 0.72f), "The game stopped: broken content", 64,
          true);
    // The tallest band, 28% of the height against 10% for the title, because the error's length is
    // not known here.
    Label(root, "Error", vec2(0.08f, 0.32f), vec2(0.92f, 0.6f), error, 36, false);
    Label(root, "Hint", vec2(0.08f, 0.22f), vec2(0.92f, 0.3f), "Close the window. The log has the same line.",
          36, false);
    return root;
}

}  // namespace engine
