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
    # The label sits on a child, so a newer text can move an older one up a line.
    flow = el("TextFlow", size=(900, 160), comps=[{"type": "TextFlow", "fields": {"myText": "flowLabel", "lineStep": 170}},
                                                  {"type": "Animator", "fields": {"controller": U + "textflow_ctrl.json"}}],
              children=[el("Label", (0, 0), (1, 1), size=(0, 0), id="flowLabel",
                           comps=[text("DOUBLE KILL", 110, [0.35, 1, 0.35, 1], bold=True, outline=8)])])
    template("templates/ui/text_flow.json", flow)

