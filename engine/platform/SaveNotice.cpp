/*
 * Compares the trouble the world's store reports with the one on screen and rebuilds, folds or
 * removes a small notice to match. Update is the entry point: a changed reason goes to Show, which
 * drops the old objects and builds a panel and a tag under one new canvas, and after that only
 * time is added until Fold swaps one for the other. Both are built together, so folding creates
 * nothing. The wording comes from For alone, which Show and text() both use.
 */
#include "engine/platform/SaveNotice.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// The interface's palette (the game's panels, its gold accent and ink).
const Color kPanel{0.1f, 0.12f, 0.18f, 0.94f};
const Color kAccent{1.0f, 0.76f, 0.16f, 1};
const Color kInk{0.09f, 0.1f, 0.14f, 1};
const Color kBody{0.86f, 0.87f, 0.9f, 1};

// With pos and size left at zero the element is placed by its anchors alone, as the panel and the
// tag are. Badge does the reverse: equal anchors name one point, and the size is given outright.
Object& Element(const char* name, Transform& parent, vec2 anchorMin, vec2 anchorMax, vec2 pos = vec2(0),
                vec2 size = vec2(0)) {
    Object& o = Object::Create(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(pos);
    return o;
}

// The object keeps a plain pointer to the picture, so round must outlive it; the pictures from
// Shape do. Badge passes the disc through here too.
Image& Panel(Object& o, Sprite* round, Color color) {
    auto& img = o.AddComponent<Image>();
    img.sprite = round;
    img.color = color;
    img.raycastTarget = false;  // the game under it goes on taking every press
    return img;
}

// The returned reference lets a caller change a default afterwards, as Badge does with the shadow.
Text& Label(Object& o, const std::string& text, float size, bool bold, Color color, TextAnchor align) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.bold = bold;
    t.color = color;
    t.alignment = align;
    t.wrap = true;
    t.shadowOffset = {0, -2};
    t.shadowColor = {0, 0, 0, 0.45f};
    return t;
}

// A gold disc with "!", the mark of both the panel and the folded tag.
void Badge(Transform& parent, Sprite* disc, vec2 anchor, vec2 pos, float size) {
    Object& b = Element("Badge", parent, anchor, anchor, pos, vec2(size));
    Panel(b, disc, kAccent);
    Object& mark = Element("Mark", b.transform(), vec2(0), vec2(1));
    // The sign scales with its disc: a size of 96 gives a font of 67.2, and 62 gives 43.4. Setting
    // the offset to zero on the returned label undoes the shadow that Label has just set.
    Label(mark, "!", size * 0.7f, true, kInk, TextAnchor::MiddleCenter).shadowOffset = vec2(0);
}

}  // namespace

// The pictures live as long as the process: the notice's objects may outlive the loop that made
// them.
static Sprite* Shape(Sprite::Shape shape) {
    // Both pictures are made on the first call, whichever one it asks for, and callers only borrow
    // them. Any shape other than Circle gets the rounded rectangle.
    static std::unique_ptr<Sprite> round = Sprite::MakeShape(Sprite::Shape::RoundedRect, 128, 0.22f);
    static std::unique_ptr<Sprite> disc = Sprite::MakeShape(Sprite::Shape::Circle, 128);
    return shape == Sprite::Shape::Circle ? disc.get() : round.get();
}

SaveNotice::SaveNotice() = default;
SaveNotice::~SaveNotice() = default;

// The switch has no default, so a compiler that checks enum switches can point out a reason
// without words; the return after it gives empty words for a value outside the enum.
SaveNotice::Words SaveNotice::For(SaveTrouble trouble) {
    const std::string off = "Progress is not being saved";
    switch (trouble) {
        case SaveTrouble::None:
            return {};
        case SaveTrouble::InUse:
            return {off,
                    "Slowfire is already open in another window, and only one can save. Play there, or "
                    "close both and start again."};
        case SaveTrouble::Unreadable:
            return {off,
                    "The saved game could not be read, so it is left as it is and nothing in it is lost."};
        case SaveTrouble::Full:
            return {off, "The saved game has grown too large to write. The last save is kept."};
        // This is the one reason whose words promise another try, so it has a title of its own
        // instead of the shared one.
        case SaveTrouble::WriteFailed:
#ifdef __EMSCRIPTEN__
            return {
                "Your latest progress is not saved",
                "The browser's storage is full. The last save is kept, and the game tries again at the next "
                "save."};
#else
            return {"Your latest progress is not saved",
                    "The save could not be written (is the disk full?). The last save is kept, and the game "
                    "tries "
                    "again at the next save."};
#endif
    }
    return {};
}

// Built from showing_ and not read back from the labels, so it gives the full title and body even
// while only the folded tag is active.
std::string SaveNotice::text() const {
    if (showing_ == SaveTrouble::None) return {};
    const Words w = For(showing_);
    return w.title + "\n" + w.body;
}

void SaveNotice::Update(World& world, float realSeconds) {
    // A world without a store counts as having no trouble, so a notice left from before is taken
    // down.
    const SaveTrouble now = world.store() ? world.store()->trouble() : SaveTrouble::None;
    // This comes before the clock is advanced: Show sets the time to zero, and the same call then
    // adds its own realSeconds. With steps of 0.5 the notice folds on the 20th call, counting the
    // one that opened it.
    if (now != showing_) Show(world, now);
    if (showing_ == SaveTrouble::None) return;
    shownFor_ += realSeconds;
    // The test of folded_ makes the fold happen once and not again on each later update.
    if (!folded_ && shownFor_ >= kFoldSeconds) Fold(true);
}

void SaveNotice::Show(World& world, SaveTrouble trouble) {
    // Only the root is destroyed here, since the panel and the tag were created beneath it.
    if (root_) Destroy(root_.get());
    root_ = nullptr;
    // The state is reset before the early return, so going back to None leaves no old time or fold
    // behind for the next notice.
    showing_ = trouble;
    shownFor_ = 0;
    folded_ = false;
    if (trouble == SaveTrouble::None) return;
    Sprite* round = Shape(Sprite::Shape::RoundedRect);
    Sprite* disc = Shape(Sprite::Shape::Circle);
    const Words w = For(trouble);

    Object& root = world.NewObject("Save Notice", &world.survivorScene());
    root_ = &root;
    root.AddComponent<Canvas>().sortingOrder = 1 << 19;  // over the game's screens, under an error screen

    // The panel, below the level bar of the main menu, over sky while a level runs.
    Object& panel = Element("Panel", root.transform(), vec2(0.05f, 0.708f), vec2(0.95f, 0.805f));
    panel_ = &panel;
    Panel(panel, round, kPanel);
    Badge(panel.transform(), disc, vec2(0, 0.5f), vec2(92, 0), 96);
    // Taken about a centred pivot, a width of -200 shifted by 80 leaves 180 free on the left, for
    // the badge, and 20 on the right. The body uses the same numbers so that both lines start at
    // one edge.
    Object& title =
        Element("Title", panel.transform(), vec2(0, 0.64f), vec2(1, 0.92f), vec2(80, 0), vec2(-200, 0));
    Label(title, w.title, 46, true, kAccent, TextAnchor::MiddleLeft);
    Object& body =
        Element("Body", panel.transform(), vec2(0, 0.06f), vec2(1, 0.62f), vec2(80, 0), vec2(-200, 0));
    Label(body, w.body, 35, false, kBody, TextAnchor::UpperLeft);

    // The folded tag, beside the money at the top.
    Object& tag = Element("Tag", root.transform(), vec2(0.03f, 0.943f), vec2(0.42f, 0.981f));
    tag_ = &tag;
    Panel(tag, round, kPanel);
    Badge(tag.transform(), disc, vec2(0, 0.5f), vec2(46, 0), 62);
    Object& tagText = Element("Text", tag.transform(), vec2(0, 0), vec2(1, 1), vec2(50, 0), vec2(-110, 0));
    Label(tagText, "Not saving", 38, true, Color{1, 1, 1, 1}, TextAnchor::MiddleLeft);
    // The panel and the tag have both just been made; this call leaves the panel active and hides
    // the tag.
    Fold(false);
}

// The flag is set whether or not the objects still exist, so Update does not try the same fold
// again.
void SaveNotice::Fold(bool folded) {
    folded_ = folded;
    if (panel_) panel_->SetActive(!folded);
    if (tag_) tag_->SetActive(folded);
}

}  // namespace engine
