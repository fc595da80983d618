#!/usr/bin/env python3
"""Writes the start-up and main scenes: the director, the save manager, every screen of the
interface, their templates, animations and pictures; and the build list.

The level table and the weapon list come from the designer tables content/design/levels.json and
content/design/weapons.json. Run from the repository root: python3 tools/gen_main.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import raster  # noqa: E402
from content_io import ROOT, fields, load, load_levels, run, write  # noqa: E402


# ---------------------------------------------------------------- palette and pictures

WHITE = [1, 1, 1, 1]
INK = [0.09, 0.1, 0.14, 1]
PANEL = [0.1, 0.12, 0.18, 0.92]
ACCENT = [1.0, 0.76, 0.16, 1]      # gold
GREEN = [0.3, 0.85, 0.42, 1]
RED = [0.93, 0.27, 0.25, 1]
BLUE = [0.2, 0.55, 0.95, 1]
GREY = [0.55, 0.58, 0.64, 1]
S = "sprites/ui/"


def picture(name, w, h, layers):
    raster.draw(os.path.join(ROOT, S + name + ".png"), w, h, layers)
    write(S + name + ".json", {"type": "Sprite", "image": S + name + ".png"})
    return S + name + ".json"


def shape(name, kind, size=128, thickness=0.15):
    write(S + name + ".json", {"type": "Sprite", "shape": kind, "size": size, "thickness": thickness})
    return S + name + ".json"


def pictures():
    W = (255, 255, 255, 255)
    shape("round", "RoundedRect", 128, 0.22)
    shape("disc", "Circle", 128)
    shape("ring", "Ring", 128, 0.12)
    shape("solid", "Solid", 8)
    picture("aim", 128, 128, [(raster.ring(0.5, 0.5, 0.36, 0.07), W),
                              (raster.circle(0.5, 0.5, 0.05), W),
                              (raster.union(raster.rect(0.47, 0.0, 0.53, 0.2), raster.rect(0.47, 0.8, 0.53, 1.0),
                                            raster.rect(0.0, 0.47, 0.2, 0.53), raster.rect(0.8, 0.47, 1.0, 0.53)), W)])
    picture("bullet", 48, 128, [(raster.union(raster.rect(0.2, 0.32, 0.8, 0.98, 0.05),
                                              raster.circle(0.5, 0.34, 0.3)), W)])
    picture("gear", 128, 128, [(raster.cut(raster.union(raster.circle(0.5, 0.5, 0.32),
                                                        *[raster.segment(0.5, 0.5, 0.5 + 0.42 * __import__('math').cos(a * 0.7854),
                                                                         0.5 + 0.42 * __import__('math').sin(a * 0.7854), 0.16)
                                                          for a in range(8)]),
                                            raster.circle(0.5, 0.5, 0.14)), W)])
    picture("speaker", 128, 128, [(raster.polygon([(0.12, 0.38), (0.3, 0.38), (0.52, 0.18), (0.52, 0.82), (0.3, 0.62), (0.12, 0.62)]), W),
                                  (raster.cut(raster.ring(0.52, 0.5, 0.2, 0.07), raster.rect(0, 0, 0.6, 1)), W),
                                  (raster.cut(raster.ring(0.52, 0.5, 0.34, 0.07), raster.rect(0, 0, 0.62, 1)), W)])
    picture("note", 128, 128, [(raster.union(raster.circle(0.32, 0.74, 0.13), raster.circle(0.72, 0.64, 0.13),
                                             raster.rect(0.4, 0.2, 0.46, 0.74), raster.rect(0.8, 0.12, 0.86, 0.64),
                                             raster.polygon([(0.4, 0.2), (0.86, 0.1), (0.86, 0.22), (0.4, 0.32)])), W)])
    picture("vibro", 128, 128, [(raster.cut(raster.rect(0.34, 0.16, 0.66, 0.84, 0.06), raster.rect(0.39, 0.24, 0.61, 0.72)), W),
                                (raster.union(raster.segment(0.2, 0.35, 0.2, 0.65, 0.05), raster.segment(0.8, 0.35, 0.8, 0.65, 0.05),
                                              raster.segment(0.1, 0.42, 0.1, 0.58, 0.05), raster.segment(0.9, 0.42, 0.9, 0.58, 0.05)), W)])
    # Four short strokes around the aim's centre, apart from it so the target stays visible.
    picture("hitmark", 96, 96, [(raster.union(raster.segment(0.12, 0.12, 0.34, 0.34, 0.09), raster.segment(0.88, 0.88, 0.66, 0.66, 0.09),
                                              raster.segment(0.12, 0.88, 0.34, 0.66, 0.09), raster.segment(0.88, 0.12, 0.66, 0.34, 0.09)),
                                 (255, 255, 255, 255))])
    rays_picture()
    glow_picture()
    picture("cross", 96, 96, [(raster.union(raster.segment(0.22, 0.22, 0.78, 0.78, 0.13),
                                            raster.segment(0.78, 0.22, 0.22, 0.78, 0.13)), W)])
    picture("coin", 96, 96, [(raster.circle(0.5, 0.5, 0.46), (255, 196, 40, 255)),
                             (raster.ring(0.5, 0.5, 0.34, 0.06), (255, 230, 120, 255)),
                             (raster.rect(0.44, 0.3, 0.56, 0.7), (255, 230, 120, 255))])
    picture("chest", 256, 224, [(raster.rect(0.08, 0.42, 0.92, 0.95, 0.04), (150, 92, 44, 255)),
                                (raster.rect(0.08, 0.12, 0.92, 0.44, 0.12), (178, 110, 52, 255)),
                                (raster.union(raster.rect(0.08, 0.4, 0.92, 0.48), raster.rect(0.2, 0.12, 0.27, 0.95),
                                              raster.rect(0.73, 0.12, 0.8, 0.95)), (235, 190, 60, 255)),
                                (raster.rect(0.43, 0.36, 0.57, 0.6, 0.03), (250, 220, 90, 255)),
                                (raster.circle(0.5, 0.5, 0.03), (90, 60, 20, 255))])
    edge_vignette()
    picture("vignette", 64, 128, [(raster.cut(raster.rect(0, 0, 1, 1), raster.rect(0.18, 0.1, 0.82, 0.9, 0.2)),
                                   (255, 255, 255, 255))])
    picture("lock", 96, 96, [(raster.cut(raster.ring(0.5, 0.36, 0.2, 0.08), raster.rect(0, 0.4, 1, 1)), W),
                             (raster.rect(0.24, 0.42, 0.76, 0.86, 0.06), W)])
    # A shade that fades out downward (the main menu's top band).
    w, h = 4, 128
    px = []
    for y in range(h):
        a = int(255 * (1 - y / (h - 1)) ** 1.5)
        px += [255, 255, 255, a] * w
    raster.save_png(os.path.join(ROOT, S + "fade.png"), w, h, px)
    write(S + "fade.json", {"type": "Sprite", "image": S + "fade.png"})
    picture("alert", 64, 64, [(raster.circle(0.5, 0.5, 0.46), (235, 60, 55, 255)),
                              (raster.union(raster.rect(0.45, 0.2, 0.55, 0.6, 0.03), raster.circle(0.5, 0.74, 0.07)), W)])


def glow_picture():
    """A soft round glow: full in the middle, gone at the rim."""
    w = 128
    px = []
    for y in range(w):
        for x in range(w):
            r = ((x + 0.5) / w - 0.5) ** 2 + ((y + 0.5) / w - 0.5) ** 2
            a = max(0.0, 1 - (r ** 0.5) / 0.5) ** 2
            px += [255, 255, 255, int(255 * a)]
    raster.save_png(os.path.join(ROOT, S + "glow.png"), w, w, px)
    write(S + "glow.json", {"type": "Sprite", "image": S + "glow.png"})


def rays_picture():
    """Twelve soft light rays from the centre, fading out before the picture's edge."""
    import math
    n, w = 12, 256
    px = []
    for y in range(w):
        for x in range(w):
            dx, dy = (x + 0.5) / w - 0.5, (y + 0.5) / w - 0.5
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx) % (2 * math.pi / n) - math.pi / n  # angle from the nearest ray's axis
            ray = max(0.0, 1 - abs(a) / 0.13)
            fade = max(0.0, 1 - r / 0.5) ** 1.3
            px += [255, 255, 255, int(255 * min(1.0, ray * 1.6) * fade)]
    raster.save_png(os.path.join(ROOT, S + "rays.png"), w, w, px)
    write(S + "rays.json", {"type": "Sprite", "image": S + "rays.png"})


def edge_vignette():
    """A rim that is strongest at the screen's edges and gone a few per cent inside them."""
    w, h = 96, 208
    px = []
    for y in range(h):
        for x in range(w):
            # Distance to the nearest edge in canvas pixels of the 1080 x 2340 reference.
            d = min(x + 0.5, w - x - 0.5) * 1080 / w
            d = min(d, min(y + 0.5, h - y - 0.5) * 2340 / h)
            a = max(0.0, 1 - d / 120.0) ** 1.8
            px += [255, 255, 255, int(255 * a)]
    raster.save_png(os.path.join(ROOT, S + "edge_vignette.png"), w, h, px)
    write(S + "edge_vignette.json", {"type": "Sprite", "image": S + "edge_vignette.png"})


# ---------------------------------------------------------------- interface building blocks


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def el(name, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), comps=(), children=(),
       id=None, active=True):
    o = {"name": name, "components": [rt(amin, amax or amin, pos, size, pivot)] + list(comps)}
    if children:
        o["children"] = list(children)
    if id:
        o["id"] = id
    if not active:
        o["active"] = False
    return o


def full(name, comps=(), children=(), id=None, active=True):
    return el(name, (0, 0), (1, 1), (0, 0), (0, 0), comps=comps, children=children, id=id, active=active)


def image(color, sprite=None, raycast=False, filled=False, fill=1.0, enabled=True):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    if filled:
        f["filled"] = True
        f["fillAmount"] = fill
    c = {"type": "Image", "fields": f}
    if not enabled:
        c["enabled"] = False
    return c


def text(t, size=48, color=WHITE, align="MiddleCenter", bold=False, outline=0):
    f = {"text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold, "wrap": False,
         "shadowOffset": [0, -max(2, size // 18)], "shadowColor": [0, 0, 0, 0.45]}
    if outline:
        f["outlineWidth"] = outline
        f["outlineColor"] = [0.02, 0.03, 0.06, 0.9]
    return {"type": "Text", "fields": f}


def label(name, t, amin, pos, size, fsize, color=WHITE, bold=False, align="MiddleCenter", id=None, pivot=(0.5, 0.5),
          outline=0):
    return el(name, amin, amin, pos, size, pivot, comps=[text(t, fsize, color, align, bold, outline)], id=id)


def button(name, caption, target, action, amin, pos, size, color=ACCENT, fsize=64, id=None, icon=None,
           text_color=INK, int_arg=None):
    b = {"type": "Button", "fields": {"target": target, "action": action}}
    if int_arg is not None:
        b["fields"]["intArgument"] = int_arg
    kids = []
    if caption:
        kids.append(el("Caption", (0, 0), (1, 1), (0, 0), (0, 0), comps=[text(caption, fsize, text_color, bold=True)]))
    if icon:
        kids.append(el("Icon", (0.5, 0.5), None, (0, 0), (size[1] * 0.62, size[1] * 0.62),
                       comps=[image(text_color, icon)]))
    return el(name, amin, amin, pos, size, comps=[image(color, S + "round.json", raycast=True), b], children=kids,
              id=id)


# ---------------------------------------------------------------- animations


def clip(rel, length, curves, loop=False, events=None):
    d = {"type": "AnimationClip", "length": length, "loop": loop, "curves": curves}
    if events:
        d["events"] = events
    write(rel, d)
    return rel


def cv(prop, keys, path="", component=None, interp=None):
    c = {"path": path, "property": prop, "keys": keys}
    if component:
        c["component"] = component
    if interp:
        c["interpolation"] = interp
    return c


U = "animation/ui/"


def ui_animation():
    # Dark mask: opaque at start, clears after a load, darkens before the next.
    clip(U + "mask_dark.json", 1, [cv("color.a", [[0, 1], [1, 1]], component="Image")], loop=True)
    clip(U + "mask_in.json", 0.5, [cv("color.a", [[0, 0], [0.5, 1]], component="Image")],
         events=[{"time": 0.5, "function": "AllIsDark"}])
    clip(U + "mask_out.json", 0.45, [cv("color.a", [[0, 1], [0.45, 0]], component="Image")],
         events=[{"time": 0.45, "function": "ZoomComplete"}])
    write(U + "mask.json", {"type": "AnimatorController",
                            "parameters": [{"name": "zoom in", "type": "trigger"}, {"name": "zoom out", "type": "trigger"}],
                            "layers": [{"name": "Base", "defaultState": "Dark", "states": [
                                {"name": "Dark", "clip": U + "mask_dark.json", "loop": True},
                                {"name": "ZoomIn", "clip": U + "mask_in.json"},
                                {"name": "ZoomOut", "clip": U + "mask_out.json"}],
                                "transitions": [
                                    {"from": "any", "to": "ZoomIn", "conditions": [{"parameter": "zoom in"}]},
                                    {"from": "any", "to": "ZoomOut", "conditions": [{"parameter": "zoom out"}]},
                                    {"from": "ZoomIn", "to": "Dark", "hasExitTime": True, "exitTime": 1}]}]})
    # Aim mark: breathes while pulsing.
    clip(U + "aim_idle.json", 1, [cv("localScale.x", [[0, 1]]), cv("localScale.y", [[0, 1]])], loop=True)
    clip(U + "aim_pulse.json", 0.6, [cv("localScale.x", [[0, 1], [0.3, 1.25], [0.6, 1]]),
                                     cv("localScale.y", [[0, 1], [0.3, 1.25], [0.6, 1]])], loop=True)
    write(U + "aim.json", {"type": "AnimatorController", "parameters": [{"name": "pulse", "type": "bool"}],
                           "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                               {"name": "Idle", "clip": U + "aim_idle.json", "loop": True},
                               {"name": "Pulse", "clip": U + "aim_pulse.json", "loop": True}],
                               "transitions": [
                                   {"from": "Idle", "to": "Pulse", "conditions": [{"parameter": "pulse", "mode": "true"}]},
                                   {"from": "Pulse", "to": "Idle", "conditions": [{"parameter": "pulse", "mode": "false"}]}]}]})
    # Blood overlay: a red flash that fades.
    clip(U + "blood_idle.json", 1, [cv("color.a", [[0, 0]], component="Image")], loop=True)
    clip(U + "blood_hit.json", 0.5, [cv("color.a", [[0, 0], [0.03, 0.8], [0.18, 0.45], [0.5, 0]], component="Image")])
    write(U + "blood.json", {"type": "AnimatorController", "parameters": [{"name": "hit", "type": "trigger"}],
                             "layers": [{"name": "Base", "defaultState": "Idle", "states": [
                                 {"name": "Idle", "clip": U + "blood_idle.json", "loop": True},
                                 {"name": "Hit", "clip": U + "blood_hit.json"}],
                                 "transitions": [{"from": "any", "to": "Hit", "conditions": [{"parameter": "hit"}]},
                                                 {"from": "Hit", "to": "Idle", "hasExitTime": True, "exitTime": 1}]}]})
    # Floating text: rises and fades over its second.
    clip(U + "textflow.json", 1, [cv("localPosition.y", [[0, 0], [1, 220]]),
                                  cv("localScale.x", [[0, 0.3], [0.08, 1.3], [0.16, 0.95], [0.24, 1]]),
                                  cv("localScale.y", [[0, 0.3], [0.08, 1.3], [0.16, 0.95], [0.24, 1]]),
                                  cv("color.a", [[0, 1], [0.6, 1], [1, 0]], path="Label", component="Text")])
    write(U + "textflow_ctrl.json", {"type": "AnimatorController", "parameters": [],
                                     "layers": [{"name": "Base", "states": [{"name": "Rise", "clip": U + "textflow.json"}]}]})
    # Loot-box picture: the opening shake (clip 0) and the screen's bounce in (clip 1).
    clip(U + "chest_open.json", 1.0, [cv("localRotation.z", [[0, 0], [0.1, 8], [0.2, -8], [0.3, 8], [0.4, -8], [0.5, 0]]),
                                      cv("localScale.x", [[0, 1], [0.6, 1.25], [1.0, 1.1]]),
                                      cv("localScale.y", [[0, 1], [0.6, 1.25], [1.0, 1.1]])])
    clip(U + "chest_show.json", 0.5, [cv("localScale.x", [[0, 0.2], [0.3, 1.15], [0.5, 1]]),
                                      cv("localScale.y", [[0, 0.2], [0.3, 1.15], [0.5, 1]])])
    # The loot-box opening screen: the chest shakes harder and harder while rays turn and brighten
    # behind it, a glow swells and sparks fly out faster; the flash at 1.9 s covers the change.
    import math
    spark_curves = []
    for i in range(10):
        a = i * 2 * math.pi / 10 + 0.3
        t0 = 0.2 + (i % 5) * 0.3
        d = 420 + 60 * (i % 3)
        spark_curves += [
            cv("localPosition.x", [[0, 0], [t0, 0], [min(2.0, t0 + 0.7), round(d * math.cos(a), 1)]], path=f"Spark{i}"),
            cv("localPosition.y", [[0, 0], [t0, 0], [min(2.0, t0 + 0.7), round(d * math.sin(a), 1)]], path=f"Spark{i}"),
            cv("color.a", [[0, 0], [t0, 0], [t0 + 0.05, 1], [min(2.0, t0 + 0.7), 0]], path=f"Spark{i}", component="Image")]
    clip(U + "lootbox_shake.json", 2.0, [cv("localRotation.z", [[0, 0], [0.25, 5], [0.5, -5], [0.75, 7], [1.0, -7], [1.25, 10],
                                                                [1.5, -10], [1.75, 12], [2.0, 0]], path="Chest"),
                                         cv("localScale.x", [[0, 1], [2.0, 1.3]], path="Chest"),
                                         cv("localScale.y", [[0, 1], [2.0, 1.3]], path="Chest"),
                                         cv("localRotation.z", [[0, 0], [2.0, 70]], path="Rays"),
                                         cv("color.a", [[0, 0], [1.8, 0.75], [2.0, 0.9]], path="Rays", component="Image"),
                                         cv("localScale.x", [[0, 0.6], [2.0, 1.2]], path="Glow"),
                                         cv("localScale.y", [[0, 0.6], [2.0, 1.2]], path="Glow"),
                                         cv("color.a", [[0, 0], [1.9, 0.55]], path="Glow", component="Image")]
         + spark_curves)
    # The new-weapon screen opens under the loot-box flash; its own glow fades away after it.
    clip(U + "newgun_reveal.json", 1.8, [cv("color.a", [[0, 1], [0.9, 1], [1.6, 0]], path="Flash", component="Image"),
                                         cv("localRotation.z", [[0, 0], [1.8, 40]], path="Rays"),
                                         cv("localScale.x", [[0, 0.7], [0.9, 0.7], [1.2, 1.1], [1.4, 1]], path="Gun"),
                                         cv("localScale.y", [[0, 0.7], [0.9, 0.7], [1.2, 1.1], [1.4, 1]], path="Gun")])
    write(U + "newgun_screen.json", {"type": "AnimatorController", "parameters": [],
                                     "layers": [{"name": "Base", "states": [{"name": "Reveal", "clip": U + "newgun_reveal.json"}]}]})
    write(U + "lootbox_screen.json", {"type": "AnimatorController", "parameters": [],
                                      "layers": [{"name": "Base", "states": [{"name": "Shake", "clip": U + "lootbox_shake.json"}]}]})


# ---------------------------------------------------------------- templates


def templates():
    bar = el("LevelBar", size=(110, 34), comps=[{"type": "LevelPointBar", "fields": {"lootbox": "box", "myImage": "img"}}],
             children=[el("Bar", (0, 0), (1, 1), size=(0, 0), comps=[image(GREY, S + "round.json")], id="img"),
                       el("Box", (0.5, 1), None, (0, 34), (44, 44), comps=[image(ACCENT, S + "chest.json")], id="box")])
    write("templates/ui/level_bar.json", {"type": "Template", "object": bar})
    bullet = el("BulletIcon", size=(30, 80), comps=[image([1, 1, 1, 0.25], S + "bullet.json"),
                                                   {"type": "BulletGameplay", "fields": {"armed": "armed"}}],
                children=[el("Armed", (0, 0), (1, 1), size=(0, 0), comps=[image(ACCENT, S + "bullet.json")], id="armed")])
    write("templates/ui/bullet_icon.json", {"type": "Template", "object": bullet})
    slot = el("Slot", size=(300, 220), comps=[image([0.16, 0.18, 0.26, 0.95], S + "round.json", raycast=True),
                                              {"type": "InventoryElement", "fields": {"active": "frame", "gunSprite": "icon",
                                                                                      "questionText": "question"}},
                                              {"type": "Button", "fields": {"target": "slotRoot", "action": "SelectGun"}}],
              id="slotRoot",
              children=[el("Frame", (0, 0), (1, 1), size=(12, 12), comps=[image(ACCENT, S + "round.json")], id="frame"),
                        el("Inner", (0, 0), (1, 1), size=(-8, -8), comps=[image([0.16, 0.18, 0.26, 1], S + "round.json")]),
                        el("Icon", (0.5, 0.5), None, (0, 0), (240, 120), comps=[image(WHITE)], id="icon"),
                        el("Question", (0, 0), (1, 1), size=(0, 0), comps=[text("?", 120, GREY, bold=True)], id="question")])
    write("templates/ui/inventory_slot.json", {"type": "Template", "object": slot})
    # The label sits on a child, so a newer text can move an older one up a line.
    flow = el("TextFlow", size=(900, 160), comps=[{"type": "TextFlow", "fields": {"myText": "flowLabel", "lineStep": 170}},
                                                  {"type": "Animator", "fields": {"controller": U + "textflow_ctrl.json"}}],
              children=[el("Label", (0, 0), (1, 1), size=(0, 0), id="flowLabel",
                           comps=[text("DOUBLE KILL", 110, [0.35, 1, 0.35, 1], bold=True, outline=8)])])
    write("templates/ui/text_flow.json", {"type": "Template", "object": flow})


# ---------------------------------------------------------------- screens


def money_badge(id_, amin, pos):
    return el("Money", amin, None, pos, (360, 96), comps=[image([0, 0, 0, 0.35], S + "round.json")], children=[
        el("Coin", (0, 0.5), None, (54, 0), (70, 70), comps=[image(WHITE, S + "coin.json")]),
        el("Amount", (0, 0), (1, 1), (40, 0), (-90, 0), comps=[text("0", 56, WHITE, "MiddleLeft", True, 3)], id=id_)])


def range_button(range_index):
    b = button("Range", "RANGE", "rangeButton", "Switch", (0.5, 0), (0, 160), (380, 130), [0.16, 0.18, 0.26, 0.95], 56,
               id="rangeButton", text_color=WHITE)
    b["components"].append({"type": "SceneSwitch", "fields": {"buildIndex": range_index}})
    return b


def main_menu(range_index):
    return full("MainMenu", id="mainMenu", comps=[
        {"type": "MainMenu", "fields": {
            "firstLevelText": "firstLevel", "lastLevelText": "lastLevel", "currentLevelText": "currentLevel",
            "progressField": "progressField", "levelPointPrefab": "templates/ui/level_bar.json",
            "completeColor": GREEN, "currentColor": ACCENT, "futureColor": [0.45, 0.48, 0.55, 0.9],
            "toShopButton": "arsenalButton", "gunShop": "gunShop", "shopRedAlert": "redAlert"}}], children=[
        el("TopShade", (0, 1), (1, 1), (0, 0), (0, 760), (0.5, 1), comps=[image([0.05, 0.06, 0.1, 0.75], S + "fade.json")]),
        money_badge("moneyMain", (1, 1), (-220, -90)),
        label("Level", "LV.1", (0.5, 1), (0, -250), (800, 140), 118, WHITE, True, id="currentLevel", outline=5),
        el("LevelRow", (0.5, 1), None, (0, -400), (900, 90), id="levelRow",
           comps=[{"type": "LevelBarEnds", "fields": {"first": "firstLevel", "last": "lastLevel", "bars": "progressField",
                                                      "gap": 26}}], children=[
            label("First", "1", (0.5, 0.5), (-420, 0), (80, 80), 50, WHITE, True, id="firstLevel", outline=4),
            el("Bars", (0.5, 0.5), None, (0, 0), (680, 60), id="progressField",
               comps=[{"type": "HorizontalLayoutGroup", "fields": {"spacing": 16, "childAlignment": "MiddleCenter"}}]),
            label("Last", "5", (0.5, 0.5), (420, 0), (80, 80), 50, WHITE, True, id="lastLevel", outline=4)]),
        label("Hint", "DRAG TO AIM, HOLD TO FIRE", (0.5, 0), (0, 640), (1000, 80), 44, [1, 1, 1, 0.92], True, outline=4),
        button("Start", "PLAY", "mainMenu", "StartGame", (0.5, 0), (0, 420), (620, 190), ACCENT, 96),
        button("Settings", None, "mainMenu", "OpenPreferencesMenu", (0, 0), (150, 160), (170, 170), [0.16, 0.18, 0.26, 0.95],
               icon=S + "gear.json", text_color=WHITE),
        # The firing range replaces the main scene; its own back button brings this scene back.
        range_button(range_index),
        el("Arsenal", (1, 0), None, (-190, 160), (300, 170), id="arsenalButton",
           comps=[image([0.16, 0.18, 0.26, 0.95], S + "round.json", raycast=True),
                  {"type": "Button", "fields": {"target": "mainMenu", "action": "OpenShopArsenalMenu"}}],
           children=[el("Gun", (0.5, 0.5), None, (0, 18), (210, 105), comps=[image(WHITE)], id="gunShop"),
                     label("Caption", "ARSENAL", (0.5, 0), (0, 28), (290, 52), 40, ACCENT, True),
                     el("Alert", (1, 1), None, (-10, -10), (64, 64), comps=[image(WHITE, S + "alert.json")], id="redAlert")]),
    ])


def gameplay_menu():
    return full("GameplayMenu", id="gameplayMenu", comps=[
        {"type": "GameplayMenu", "fields": {"bulletsCountField": "bulletField",
                                             "bulletPrefab": "templates/ui/bullet_icon.json",
                                             "bulletContent": "bulletContent"}}], children=[
        el("BulletField", (0.5, 0), None, (0, 120), (1000, 120), id="bulletField",
           comps=[image([0, 0, 0, 0.3], S + "round.json")],
           children=[el("Bullets", (0, 0), (1, 1), size=(-40, -20), id="bulletContent",
                        comps=[{"type": "HorizontalLayoutGroup", "fields": {"spacing": 6, "childAlignment": "MiddleCenter"}}])]),
    ])


def finish_menu():
    return full("FinishMenu", id="finishMenu", active=False, comps=[
        image([0.04, 0.05, 0.09, 0.78], raycast=True),
        {"type": "FinishMenu", "fields": {"levelText": "winLevel", "lootboxProgress": "lootFill", "lootboxText": "lootText",
                                          "moneyText": "winMoney", "lootboxAnim": "winChest"}}], children=[
        label("Level", "Level 1", (0.5, 1), (0, -330), (900, 130), 96, WHITE, True, id="winLevel"),
        label("Complete", "COMPLETE!", (0.5, 1), (0, -470), (1000, 150), 120, ACCENT, True),
        el("Reward", (0.5, 0.5), None, (0, 380), (520, 130), comps=[image([0, 0, 0, 0.35], S + "round.json")], children=[
            el("Coin", (0, 0.5), None, (80, 0), (90, 90), comps=[image(WHITE, S + "coin.json")]),
            el("Amount", (0.5, 0.5), None, (40, 0), (340, 110), id="winMoney",
               comps=[text("+100", 84, WHITE, bold=True, outline=3),
                      {"type": "CountUpText", "fields": {"duration": 0.8, "sound": "hit"}}])]),
        el("Chest", (0.5, 0.5), None, (0, 20), (420, 368), id="winChest",
           comps=[image(WHITE, S + "chest.json"), {"type": "ClipPlayer", "fields": {
               "clips": [U + "chest_open.json", U + "chest_show.json"]}}]),
        el("LootBar", (0.5, 0.5), None, (0, -300), (800, 70), comps=[image([0, 0, 0, 0.5], S + "round.json")], children=[
            el("Fill", (0, 0), (1, 1), size=(-12, -12), id="lootFill", comps=[image(ACCENT, S + "round.json", filled=True, fill=0)]),
            label("Percent", "0%", (0.5, 0.5), (0, 0), (400, 70), 48, WHITE, True, id="lootText")]),
        label("LootCaption", "LOOT BOX", (0.5, 0.5), (0, -215), (600, 60), 44, [1, 1, 1, 0.8], True),
        button("Continue", "CONTINUE", "finishMenu", "Continue", (0.5, 0), (0, 330), (620, 170), GREEN, 80),
    ])


def failed_menu():
    return full("FailedMenu", id="failedMenu", active=False, comps=[
        image([0.12, 0.02, 0.03, 0.95], raycast=True), {"type": "CanvasGroup", "fields": {"alpha": 1}},
        {"type": "FailedMenu", "fields": {"levelInfoText": "failLevel", "alphaSpeed": 5}}], children=[
        label("Level", "Level 1", (0.5, 1), (0, -420), (900, 130), 96, WHITE, True, id="failLevel"),
        label("Failed", "FAILED", (0.5, 1), (0, -580), (1000, 170), 150, RED, True),
        label("Hint", "NOT ENOUGH ENEMIES DOWN", (0.5, 0.5), (0, 120), (1000, 80), 48, [1, 1, 1, 0.85], True),
        button("Retry", "TRY AGAIN", "failedMenu", "ReturnToMenu", (0.5, 0), (0, 400), (660, 180), ACCENT, 80),
    ])


SPARKS = 10


def lootbox_menu():
    # Rays, a glow and sparks build up behind the shaking chest until the flash.
    sparks = [el(f"Spark{i}", (0.5, 0.5), None, (0, 0), (64, 64), comps=[image([1, 0.96, 0.7, 0], S + "glow.json")])
              for i in range(SPARKS)]
    return full("LootboxOpenMenu", id="lootboxOpen", active=False, comps=[
        image([0.05, 0.05, 0.1, 0.92], raycast=True),
        {"type": "Animator", "fields": {"controller": U + "lootbox_screen.json"}}], children=[
        el("Rays", (0.5, 0.5), None, (0, 0), (1500, 1500), comps=[image([1, 0.85, 0.4, 0], S + "rays.json")]),
        el("Glow", (0.5, 0.5), None, (0, 0), (1100, 1100), comps=[image([1, 0.8, 0.35, 0], S + "glow.json")]),
        label("Title", "OPENING...", (0.5, 1), (0, -420), (1000, 150), 110, ACCENT, True, outline=5),
        el("Chest", (0.5, 0.5), None, (0, 0), (560, 490), comps=[image(WHITE, S + "chest.json")]),
    ] + sparks)


def new_gun_menu():
    return full("NewGunMenu", id="newGunMenu", active=False, comps=[
        image([0.05, 0.07, 0.12, 0.95], raycast=True),
        {"type": "NewGunMenu", "fields": {"gunText": "newGunName", "gunSprite": "newGunSprite"}},
        {"type": "Animator", "fields": {"controller": U + "newgun_screen.json"}}], children=[
        el("Rays", (0.5, 0.5), None, (0, 100), (1400, 1400), comps=[image([1, 0.85, 0.4, 0.22], S + "rays.json")]),
        label("Title", "NEW WEAPON!", (0.5, 1), (0, -400), (1000, 150), 120, ACCENT, True),
        el("Glow", (0.5, 0.5), None, (0, 100), (1000, 1000), comps=[image([1, 0.8, 0.3, 0.35], S + "glow.json")]),
        el("Gun", (0.5, 0.5), None, (0, 100), (820, 410), comps=[image(WHITE)], id="newGunSprite"),
        label("Name", "Pistol", (0.5, 0.5), (0, -250), (1000, 120), 90, WHITE, True, id="newGunName"),
        button("Take", "TAKE IT", "newGunMenu", "Continue", (0.5, 0), (0, 360), (620, 170), GREEN, 80),
        full("Flash", comps=[image([1, 0.94, 0.72, 1])]),
    ])


def arsenal_menu():
    return full("ArsenalMenu", id="arsenalMenu", active=False, comps=[
        image([0.06, 0.07, 0.11, 1], raycast=True),
        {"type": "ShopArsenalMenu", "fields": {"gunName": "armName", "power": "armPower", "ammo": "armAmmo",
                                               "type": "armType", "gunSprite": "armSprite", "forFutureParameter": 3,
                                               "inventoryPrefab": "templates/ui/inventory_slot.json",
                                               "inventoryBase": "slots"}}], children=[
        label("Title", "ARSENAL", (0.5, 1), (0, -170), (900, 130), 100, WHITE, True),
        el("Info", (0.5, 1), None, (0, -560), (980, 560), comps=[image(PANEL, S + "round.json")], children=[
            el("Gun", (0.5, 1), None, (0, -150), (560, 280), comps=[image(WHITE)], id="armSprite"),
            label("Name", "Pistol", (0.5, 0), (0, 230), (900, 90), 72, ACCENT, True, id="armName"),
            label("Power", "Power: 0", (0.5, 0), (-300, 110), (320, 70), 44, WHITE, id="armPower"),
            label("Ammo", "Ammo: 0", (0.5, 0), (0, 110), (320, 70), 44, WHITE, id="armAmmo"),
            label("Type", "Type: ", (0.5, 0), (300, 110), (360, 70), 40, WHITE, id="armType")]),
        el("Slots", (0.5, 0.5), None, (0, -330), (980, 1000), id="slots",
           comps=[{"type": "GridLayoutGroup", "fields": {"cellSize": [300, 220], "spacing": [30, 30], "constraintCount": 3,
                                                          "childAlignment": "UpperCenter"}}]),
        button("Back", "BACK", "arsenalMenu", "BackToMainMenu", (0.5, 0), (0, 150), (520, 150), [0.16, 0.18, 0.26, 1], 64,
               text_color=WHITE),
    ])


def switch_row(name, caption, icon, y, action, prefix):
    return el(name, (0.5, 0.5), None, (0, y), (900, 200), comps=[image(PANEL, S + "round.json")], children=[
        el("Icon", (0, 0.5), None, (110, 0), (120, 120), comps=[image(WHITE, S + icon + ".json")]),
        label("Caption", caption, (0, 0.5), (420, 0), (420, 100), 64, WHITE, True, "MiddleLeft"),
        el("Toggle", (1, 0.5), None, (-150, 0), (220, 120), id=prefix + "Toggle",
           comps=[image([0, 0, 0, 0.001], raycast=True),
                  {"type": "Button", "fields": {"target": "prefsMenu", "action": action}}], children=[
            el("OnBack", (0, 0), (1, 1), size=(0, 0), comps=[image(GREEN, S + "round.json")], id=prefix + "OnBack"),
            el("OnKnob", (1, 0.5), None, (-60, 0), (96, 96), comps=[image(WHITE, S + "disc.json")], id=prefix + "OnKnob"),
            el("OffBack", (0, 0), (1, 1), size=(0, 0), comps=[image(GREY, S + "round.json")], id=prefix + "OffBack"),
            el("OffKnob", (0, 0.5), None, (60, 0), (96, 96), comps=[image(WHITE, S + "disc.json")], id=prefix + "OffKnob"),
            el("OffCross", (0.5, 0.5), None, (40, 0), (60, 60), comps=[image(WHITE, S + "cross.json")], id=prefix + "OffMark")])])


def preferences_menu():
    def element(p):
        return {"on": [p + "OnBack", p + "OnKnob"], "off": [p + "OffBack", p + "OffKnob", p + "OffMark"], "current": True}
    return full("PreferencesMenu", id="prefsMenu", active=False, comps=[
        image([0.05, 0.06, 0.1, 0.96], raycast=True),
        {"type": "PreferencesManager", "fields": {"ambientSound": "music", "music": element("music"),
                                                  "sound": element("sound"), "vibro": element("vibro")}}], children=[
        label("Title", "SETTINGS", (0.5, 1), (0, -300), (900, 140), 110, WHITE, True),
        switch_row("Music", "MUSIC", "note", 420, "Music", "music"),
        switch_row("Sound", "SOUND", "speaker", 180, "Sound", "sound"),
        switch_row("Vibro", "VIBRATION", "vibro", -60, "Vibro", "vibro"),
        el("Privacy", (0.5, 0.5), None, (0, -330), (700, 110), id="privacy",
           comps=[image([0, 0, 0, 0.001], raycast=True),
                  {"type": "Preferences", "fields": {"privacyPolicyUrl": "https://slowfire.example.org/privacy"}},
                  {"type": "Button", "fields": {"target": "privacy", "action": "Privacy"}}],
           children=[el("Caption", (0, 0), (1, 1), size=(0, 0), comps=[text("Privacy policy", 48, [0.6, 0.75, 1, 1])])]),
        button("Close", "DONE", "prefsMenu", "ClosePrefsMenu", (0.5, 0), (0, 300), (560, 160), ACCENT, 72),
    ])


def hud():
    return [
        el("Aim", (0, 0), None, (540, 1170), (150, 150), id="aim",
           comps=[image([1, 0.25, 0.2, 1], S + "aim.json", enabled=False),
                  {"type": "Animator", "fields": {"controller": U + "aim.json"}}]),
        full("BloodHit", id="blood", active=False,
             comps=[image([0.85, 0.04, 0.04, 0], S + "edge_vignette.json"),
                    {"type": "Animator", "fields": {"controller": U + "blood.json"}}]),
        el("Reload", (0, 0), None, (540, 1170), (120, 120), id="reload", comps=[image(WHITE, S + "ring.json")]),
        el("HitMarker", (0, 0), None, (540, 1170), (110, 110), id="hitMarker",
           comps=[image(WHITE, S + "hitmark.json", enabled=False), {"type": "HitMarker", "fields": {"image": "hitMarker"}}]),
        el("FlowSpawn", (0.5, 0.5), None, (0, 380), (10, 10), id="flowSpawn"),
    ]


def canvas(range_index):
    # The result screens show over a level that is being unloaded: the backdrop under them is
    # opaque from their first frame.
    backdrop = el("ResultBackdrop", (0, 0), (1, 1), (0, 0), (0, 0),
                  comps=[{"type": "ScreenBackdrop", "fields": {"screens": ["failedMenu", "finishMenu"],
                                                               "backdrop": "resultBackdropImage"}}],
                  children=[full("Image", id="resultBackdropImage", active=False, comps=[image([0.07, 0.06, 0.1, 1])])])
    screens = [main_menu(range_index), gameplay_menu(), backdrop, finish_menu(), failed_menu(), new_gun_menu(), arsenal_menu(),
               preferences_menu(), lootbox_menu()]
    blink = full("LootBoxBlink", id="blink", comps=[image([1, 0.94, 0.72, 0], enabled=False)])
    version = el("Version", (1, 0), None, (-20, 20), (400, 50), (1, 0), id="version",
                 comps=[text("", 36, [1, 1, 1, 0.55], "LowerRight"),
                        {"type": "UIVersion", "fields": {"versionNumber": 0.1, "versionText": "version"}}])
    mask = full("DarkMask", id="dark", comps=[image(INK, raycast=True), {"type": "DarkMaskAnimator"},
                                             {"type": "Animator", "fields": {"controller": U + "mask.json",
                                                                             "keepStateOnDisable": True}}])
    hub = {"type": "UIController", "fields": {
        "mainCanvas": "canvas", "mainMenu": "mainMenu", "gameplayMenu": "gameplayMenu", "prefsMenu": "prefsMenu",
        "arsenalMenu": "arsenalMenu", "finishMenu": "finishMenu", "lootboxOpenMenu": "lootboxOpen",
        "lootBoxBlink": "blink", "newGunMenu": "newGunMenu", "failedMenu": "failedMenu", "money": ["moneyMain"],
        "bloodEffect": "blood", "aim": "aim", "reload": "reload", "reloadTimer": 1, "flowSpawnPoint": "flowSpawn",
        "textFlowPrefab": "templates/ui/text_flow.json", "hitMarker": "hitMarker"}}
    pause = el("Pause", (0, 0), (1, 1), (0, 0), (0, 0), comps=[{"type": "PauseScreen", "fields": {"screen": "pauseScreen"}}],
               children=[full("PauseScreen", id="pauseScreen", active=False, comps=[image([0.03, 0.04, 0.07, 0.72], raycast=True)],
                              children=[label("Title", "PAUSED", (0.5, 0.5), (0, 120), (1000, 170), 140, WHITE, True, outline=6),
                                        label("Hint", "CLICK OR TAP TO CONTINUE", (0.5, 0.5), (0, -40), (1000, 80), 48,
                                              [1, 1, 1, 0.85], True)])])
    return {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "fields": {"referenceResolution": [1080, 2340]}}, hub],
            "children": hud() + screens + [blink, version, mask, pause]}


# Name, clip and volume of every one-shot sound the game plays by name.
SOUNDS = [
    ("click", "sounds/click.json", 0.35), ("hit", "sounds/sfx/hit.json", 0.5), ("kill", "sounds/sfx/kill.json", 0.6),
    ("player_hit", "sounds/sfx/player_hit.json", 0.45), ("enemy_shot", "sounds/sfx/enemy_shot.json", 0.3),
    ("whiz", "sounds/sfx/whiz.json", 0.5), ("explosion", "sounds/explosion.json", 0.9),
    ("body_fall", "sounds/sfx/body_fall.json", 0.45), ("casing", "sounds/sfx/casing.json", 0.25),
    ("footstep", "sounds/sfx/footstep.json", 0.35), ("jump", "sounds/sfx/jump.json", 0.4),
    ("land", "sounds/sfx/land.json", 0.45), ("door", "sounds/sfx/door.json", 0.6),
    ("lootbox", "sounds/sfx/lootbox.json", 0.9), ("reveal", "sounds/sfx/reveal.json", 0.8),
    ("win", "sounds/sfx/win.json", 0.85), ("lose", "sounds/sfx/lose.json", 0.85),
]


def sound_board():
    return {"id": "soundBoard", "name": "Sounds", "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "output": "sounds/sfx_mixer.json"}},
        {"type": "SoundBoard", "fields": {"source": "soundBoard",
                                          "sounds": [{"name": n, "clip": c, "volume": v} for n, c, v in SOUNDS]}}]}


def main_scene():
    table = load_levels()
    # Build indices: 0 start-up, 1 main, then the level scenes in the table's "scenes" order.
    scene_files = [load(f"scenes/{n}.json")["scene"] for n in table["scenes"]]
    index = {n: 2 + i for i, n in enumerate(table["scenes"])}
    worlds = [{"levels": []} for _ in table["worlds"]]
    track = 0
    for w, world in enumerate(table["worlds"]):
        for row in world["levels"]:
            worlds[w]["levels"].append({"animationTriggerPoint": track, "sceneID": index[row["scene"]],
                                        "enemyPoolID": row["set"], "lootboxOnLevel": row["lootboxOnLevel"],
                                        "moneyForWin": row["moneyForWin"], "lootboxPrecent": row["lootboxPrecent"]})
            track += 1
    # The firing range comes after every level scene, so the levels keep their indices.
    range_scene = load("range.json")["scene"]
    range_index = 2 + len(scene_files)
    weapons = fields(load("weapons.json"), "weapons.json", ["weapons"])["weapons"]
    guns = [f"data/weapons/{w['key']}.json" for w in weapons]
    objs = [
        {"id": "save", "name": "SaveManager", "components": [{"type": "SaveManager"}]},
        {"id": "mainCam", "name": "MenuCamera", "transform": {"position": [0, 1.6, 6]},
         "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "clearColor": [0.1, 0.12, 0.18, 1], "depth": 0}}]},
        {"id": "music", "name": "Music", "components": [
            {"type": "AudioSource", "fields": {"clip": "sounds/music.json", "loop": True, "playOnAwake": True, "volume": 0.3,
                                               "output": "sounds/music_mixer.json"}},
            {"type": "MusicDirector", "fields": {"source": "music", "worldClips": ["sounds/music.json", "sounds/music_world1.json"],
                                                 "duckedVolume": 0.45}}]},
        sound_board(),
        canvas(range_index),
        {"id": "director", "name": "GameCore", "components": [
            {"type": "GameCore", "fields": {"cam": "mainCam", "playerData": "data/PlayerData.json", "worlds": worlds,
                                            "allGuns": guns, "dark": "dark", "slowMoTime": 0.3, "onRangeTime": 0.1}}]},
    ]
    write("scenes/main.json", {"objects": objs})
    write("scenes/startup.json", {"objects": [
        {"id": "changer", "name": "SceneChanger", "components": [{"type": "SceneChanger"}]},
        {"id": "analytics", "name": "Analytics", "components": [{"type": "GameplayAnalytics"}]},
        {"id": "social", "name": "SocialSdk", "components": [{"type": "SocialSdkLauncher"}]}]})
    write("build.json", {"scenes": ["scenes/startup.json", "scenes/main.json"] + scene_files + [range_scene]})




def main():
    pictures()
    ui_animation()
    templates()
    main_scene()


if __name__ == "__main__":
    run(main)
