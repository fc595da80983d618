"""The range's interface: each keyboard rig's panel (its labels and the keys it answers), the bow's
panel, the weapon tabs, the walking pad, the crosshair and the way back."""
from content.ui import ACCENT, ROUND, WHITE, el, text
from firing_range.pictures import SP

KEYCOL = [0.1, 0.12, 0.18, 0.72]


def range_text(t, size, color=WHITE, align="MiddleCenter"):
    """The range's labels: bold, outlined, without a shadow, to read over the yard."""
    return text(t, size, color, align, bold=True, outline=3, shadow=False, outline_color=[0.02, 0.03, 0.06, 0.85])


def key(name, caption, k, anchor, pos, size=(170, 130), toggle=False, fsize=40, color=KEYCOL):
    b = [{"type": "Image", "fields": {"color": color, "sprite": ROUND, "raycastTarget": True}},
         {"type": "Button", "fields": {}},
         {"type": "KeyButton", "fields": {"key": k, "toggle": toggle}}]
    return el(name, anchor, None, pos, size, comps=b, children=[
        el("Caption", (0, 0), (1, 1), (0, 0), (0, 0), comps=[range_text(caption, fsize)])])


def rig_keys():
    """The keys only a keyboard rig answers: the time scale and its actions. They live on the rigs'
    panels, so the bow (which answers none of them) shows none."""
    times = [key(f"Time{i}", ["1", "0.5", "0.25", "0.1", "0"][i - 1], f"Alpha{i}", (0, 1), (400 + (i - 1) * 130, -110),
                 (118, 100), fsize=36) for i in range(1, 6)]
    actions = [key("Aim", "AIM", "LeftAlt", (1, 0), (-150, 470), (230, 150), toggle=True, fsize=46,
                   color=[0.75, 0.55, 0.1, 0.8]),
               key("Reload", "RELOAD", "R", (1, 0), (-150, 310), (230, 130), fsize=36),
               key("Grenade", "GRENADE", "G", (1, 0), (-390, 470), (220, 130), fsize=34),
               key("Knife", "KNIFE", "Q", (1, 0), (-390, 310), (220, 130), fsize=36),
               key("Inspect", "INSPECT", "T", (1, 0), (-150, 160), (230, 110), fsize=32),
               key("Holster", "HOLSTER", "E", (1, 0), (-390, 160), (220, 110), fsize=32)]
    return times + actions


def rig_panel(p, active):
    """The four labels one rig writes: weapon name or "OUT OF AMMO", magazine count and size, and
    the time scale; and the keys the rig answers."""
    return el(p + "Panel", (0, 0), (1, 1), (0, 0), (0, 0), id=p + "Panel", active=active, children=[
        el("Name", (0.5, 0), None, (0, 700), (900, 70), id=p + "Name", comps=[range_text("", 50)]),
        el("Ammo", (0.5, 0), None, (-115, 610), (170, 100), id=p + "Ammo",
           comps=[range_text("0", 88, ACCENT, "MiddleRight")]),
        el("Slash", (0.5, 0), None, (0, 600), (60, 80), comps=[range_text("/", 60, [1, 1, 1, 0.7])]),
        el("Total", (0.5, 0), None, (115, 600), (170, 80), id=p + "Total",
           comps=[range_text("0", 56, [1, 1, 1, 0.8], "MiddleLeft")]),
        el("TimeCaption", (0, 1), None, (230, -90), (180, 50), comps=[range_text("TIME", 34, [1, 1, 1, 0.7])]),
        el("Time", (0, 1), None, (230, -140), (180, 70), id=p + "Time", comps=[range_text("1.0", 56, ACCENT)])]
        + rig_keys())


def bow_panel():
    return el("bowPanel", (0, 0), (1, 1), (0, 0), (0, 0), id="bowPanel", active=False, children=[
        el("Name", (0.5, 0), None, (0, 700), (900, 70), comps=[range_text("BOW", 50)]),
        el("Hint", (0.5, 0), None, (0, 620), (900, 60),
           comps=[range_text("HOLD TO DRAW, LET GO TO SHOOT", 36, [1, 1, 1, 0.8])])])


def hud(rigs):
    panels = [rig_panel(p, i == 0) for i, p in enumerate(rigs) if p != "bow"] + [bow_panel()]
    back = key("Back", "BACK", "Escape", (0, 1), (100, -110), (170, 110), fsize=40, color=[0.16, 0.18, 0.26, 0.9])
    tabs = [key(f"Take{i}", cap, f"Alpha{6 + i}", (0.5, 1), (-375 + i * 250, -250), (235, 100), fsize=30,
                color=[0.16, 0.18, 0.26, 0.85])
            for i, cap in enumerate(["6  SNIPER", "7  GRENADE L.", "8  ROCKET L.", "9  BOW"])]
    pad = [key("Forward", "W", "W", (0, 0), (260, 470)), key("Back", "S", "S", (0, 0), (260, 190)),
           key("Left", "A", "A", (0, 0), (90, 330)), key("Right", "D", "D", (0, 0), (430, 330)),
           key("Run", "RUN", "LeftShift", (0, 0), (260, 330), toggle=True, fsize=34)]
    pad[1]["name"] = "Backward"
    cross = el("Crosshair", (0.5, 0.5), None, (0, 0), (64, 64), id="crosshair",
               comps=[{"type": "Image", "fields": {"color": [1, 1, 1, 0.75], "sprite": SP + "crosshair.json"}},
                      {"type": "AimCrosshair", "fields": {"weapons": "wcam", "mark": "crosshair"}}])
    hint = el("Hint", (0.5, 1), None, (0, -340), (1000, 50),
              comps=[range_text("WASD WALK  POINTER TURN  HOLD TO FIRE  1-5 TIME  6-9 WEAPONS", 30, [1, 1, 1, 0.75])])
    return {"id": "canvas", "name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 2340]}}],
        "children": [cross, hint] + panels + [back] + tabs + pad}
