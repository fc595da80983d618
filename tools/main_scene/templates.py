"""The interface's templates: the level bar, the bullet icon, the arsenal's slot and the floating text."""
from content.scene import template
from content.ui import ACCENT, GREY, S, WHITE, el, image, text
from main_scene.animation import U


def templates():
    bar = el("LevelBar", size=(110, 34), comps=[{"type": "LevelPointBar", "fields": {"lootbox": "box", "myImage": "img"}}],
             children=[el("Bar", (0, 0), (1, 1), size=(0, 0), comps=[image(GREY, S + "round.json")], id="img"),
                       el("Box", (0.5, 1), None, (0, 34), (44, 44), comps=[image(ACCENT, S + "chest.json")], id="box")])
    template("templates/ui/level_bar.json", bar)
    bullet = el("BulletIcon", size=(30, 80), comps=[image([1, 1, 1, 0.25], S + "bullet.json"),
                                                   {"type": "BulletGameplay", "fields": {"armed": "armed"}}],
                children=[el("Armed", (0, 0), (1, 1), size=(0, 0), comps=[image(ACCENT, S + "bullet.json")], id="armed")])
    template("templates/ui/bullet_icon.json", bullet)
    slot = el("Slot", size=(300, 220), comps=[image([0.16, 0.18, 0.26, 0.95], S + "round.json", raycast=True),
                                              {"type": "InventoryElement", "fields": {"active": "frame", "gunSprite": "icon",
                                                                                      "questionText": "question"}},
                                              {"type": "Button", "fields": {"target": "slotRoot", "action": "SelectGun"}}],
              id="slotRoot",
              children=[el("Frame", (0, 0), (1, 1), size=(12, 12), comps=[image(ACCENT, S + "round.json")], id="frame"),
                        el("Inner", (0, 0), (1, 1), size=(-8, -8), comps=[image([0.16, 0.18, 0.26, 1], S + "round.json")]),
                        el("Icon", (0.5, 0.5), None, (0, 0), (240, 120), comps=[image(WHITE)], id="icon"),
                        el("Question", (0, 0), (1, 1), size=(0, 0), comps=[text("?", 120, GREY, bold=True)], id="question")])
    template("templates/ui/inventory_slot.json", slot)
    # A badge: a dark green plate with a bright rim and a glow behind it, the words on it in the
    # plate's own light green (a thin rim of its dark green, so fading leaves no black ghost), two
    # hit marks beside them. It moves up a line as one piece when a newer text comes (the label sits
    # under the badge, the badge under the root) and fades as one through the root's group.
    green, dark = [0.62, 1, 0.5, 1], [0.03, 0.19, 0.07, 0.92]
    marks = [el(f"Mark{i}", (0.5, 0.5), None, (side * 430, 0), (84, 84), comps=[image(green, S + "hitmark.json")])
             for i, side in enumerate((-1, 1))]
    badge = el("Badge", (0.5, 0.5), None, (0, 0), (900, 200), children=[
        el("Glow", (0.5, 0.5), None, (0, 0), (1250, 440), comps=[image([0.3, 1, 0.35, 0.4], S + "glow.json")]),
        el("Rim", (0.5, 0.5), None, (0, 0), (760, 164), comps=[image([0.45, 1, 0.38, 0.95], S + "round.json")]),
        el("Plate", (0.5, 0.5), None, (0, 0), (746, 150), comps=[image(dark, S + "round.json")]),
        el("Shine", (0.5, 0.5), None, (0, 38), (560, 34), comps=[image([0.7, 1, 0.6, 0], S + "round.json")]),
        el("Label", (0, 0), (1, 1), size=(0, 0), id="flowLabel",
           comps=[text("DOUBLE KILL", 100, green, bold=True, outline=3, outline_color=[0.03, 0.26, 0.08, 0.9])])]
        + marks)
    flow = el("TextFlow", size=(900, 200), comps=[
        {"type": "CanvasGroup", "fields": {"alpha": 0, "interactable": False, "blocksRaycasts": False}},
        {"type": "TextFlow", "fields": {"myText": "flowLabel", "lineStep": 210, "sound": "double_kill"}},
        {"type": "Animator", "fields": {"controller": U + "textflow_ctrl.json"}}], children=[badge])
    template("templates/ui/text_flow.json", flow)

