"""The range's interface, a few icon buttons at a time: the way back, the weapon picker, the walking
pad and, on each keyboard rig's panel, its time picker, aim, reload and a group of its other
actions; the held weapon's name and magazine on a small plate; the crosshair. A group opens in
place of the buttons around it, so no more than eight show at once."""
from content.ui import ACCENT, ROUND, WHITE, el, image, text
from firing_range.pictures import SP

KEYCOL = [0.1, 0.12, 0.18, 0.72]
GROUPCOL = [0.16, 0.18, 0.26, 0.85]
AIMCOL = [0.75, 0.55, 0.1, 0.8]
PLATE = [0.05, 0.06, 0.1, 0.62]
IC = SP + "icon_"


def range_text(t, size, color=WHITE, align="MiddleCenter"):
    """The range's labels: bold, outlined, without a shadow, to read over the yard."""
    return text(t, size, color, align, bold=True, outline=3, shadow=False, outline_color=[0.02, 0.03, 0.06, 0.85])


def face(caption, icon, size, fsize):
    """A button's icon over its caption (either may be missing)."""
    w, h = size
    kids = []
    if icon:
        s = min(w, h) * (0.5 if caption else 0.62)
        y = h * 0.12 if caption else 0
        kids.append(el("Icon", (0.5, 0.5), None, (0, y), (s, s), comps=[image(WHITE, IC + icon + ".json")]))
    if caption:
        y, ch = (-h * 0.3, h * 0.34) if icon else (0, h)
        kids.append(el("Caption", (0.5, 0.5), None, (0, y), (w, ch), comps=[range_text(caption, fsize)]))
    return kids


def key(name, caption, k, anchor, pos, size=(170, 130), toggle=False, fsize=30, color=KEYCOL, icon=None, id_=None):
    b = [{"type": "Image", "fields": {"color": color, "sprite": ROUND, "raycastTarget": True}},
         {"type": "Button", "fields": {}},
         {"type": "KeyButton", "fields": {"key": k, "toggle": toggle}}]
    return el(name, anchor, None, pos, size, id=id_, comps=b, children=face(caption, icon, size, fsize))


def group(name, id_, caption, icon, anchor, pos, size, members, hides, closes=True, extra=()):
    """A button that opens `members` (a list of buttons) in place of the objects `hides` names."""
    panel = el(name + "Members", (0, 0), (1, 1), (0, 0), (0, 0), id=id_ + "Members", active=False, children=members)
    b = [{"type": "Image", "fields": {"color": GROUPCOL, "sprite": ROUND, "raycastTarget": True}},
         {"type": "Button", "fields": {}},
         {"type": "ButtonGroup", "fields": {"members": id_ + "Members", "hides": hides, "closesOnPick": closes}}]
    opener = el(name, anchor, None, pos, size, id=id_, comps=b, children=face(caption, icon, size, 26) + list(extra))
    return [opener, panel]


def rig_keys(p, rigs):
    """The keys only a keyboard rig answers, on its own panel (the bow shows none): the time picker
    (showing the time scale the rig writes), aim, reload, and its other actions in a group."""
    others = ["weaponGroup", "moveGroup"]
    times = [key(f"Time{i}", ["1", "0.5", "0.25", "0.1", "0"][i - 1], f"Alpha{i}", (1, 1),
                 (-130, -230 - (i - 1) * 120), (200, 104), fsize=36) for i in range(1, 6)]
    time_value = el("Time", (0.5, 0.5), None, (22, 0), (120, 80), id=p + "Time", comps=[range_text("1.0", 40, ACCENT)])
    clock = el("Clock", (0.5, 0.5), None, (-58, 0), (56, 56), comps=[image(WHITE, IC + "clock.json")])
    # Aim stays through the time and action groups: hiding a held key lets it go.
    time_group = group("TimeGroup", p + "TimeGroup", None, None, (1, 1), (-130, -100), (200, 110), times,
                       others + [p + "Reload", p + "MoreGroup"], extra=[clock, time_value])
    more = [key("Grenade", "GRENADE", "G", (1, 0), (-390, 470), (220, 150), fsize=32),
            key("Knife", "KNIFE", "Q", (1, 0), (-150, 300), (230, 130), fsize=34),
            key("Inspect", "INSPECT", "T", (1, 0), (-150, 140), (230, 120), fsize=32),
            key("Holster", "HOLSTER", "E", (1, 0), (-390, 140), (220, 120), fsize=32)]
    more_group = group("MoreGroup", p + "MoreGroup", "MORE", "more", (1, 0), (-390, 300), (220, 130), more,
                       others + [p + "Reload", p + "TimeGroup"])
    return time_group + [
        key("Aim", "AIM", "LeftAlt", (1, 0), (-150, 470), (230, 150), toggle=True, fsize=30, color=AIMCOL,
            icon="aim", id_=p + "Aim"),
        key("Reload", "RELOAD", "R", (1, 0), (-150, 300), (230, 130), fsize=28, icon="reload", id_=p + "Reload"),
    ] + more_group


def rig_panel(p, active, rigs):
    """The four labels one rig writes: weapon name or "OUT OF AMMO", magazine count and size, and
    the time scale; and the keys the rig answers."""
    return el(p + "Panel", (0, 0), (1, 1), (0, 0), (0, 0), id=p + "Panel", active=active, children=[
        info_plate(),
        el("Name", (0.5, 0), None, (0, 708), (480, 56), id=p + "Name", comps=[range_text("", 40)]),
        el("Ammo", (0.5, 0), None, (-70, 630), (140, 84), id=p + "Ammo",
           comps=[range_text("0", 72, ACCENT, "MiddleRight")]),
        el("Slash", (0.5, 0), None, (0, 624), (40, 64), comps=[range_text("/", 48, [1, 1, 1, 0.7])]),
        el("Total", (0.5, 0), None, (70, 624), (140, 64), id=p + "Total",
           comps=[range_text("0", 46, [1, 1, 1, 0.8], "MiddleLeft")])]
        + rig_keys(p, rigs))


def info_plate():
    """The small plate under the held weapon's name and magazine, so they read over the yard."""
    return el("Plate", (0.5, 0), None, (0, 660), (520, 180), comps=[image(PLATE, ROUND)])


def bow_panel():
    return el("bowPanel", (0, 0), (1, 1), (0, 0), (0, 0), id="bowPanel", active=False, children=[
        info_plate(),
        el("Name", (0.5, 0), None, (0, 708), (480, 56), comps=[range_text("BOW", 40)]),
        el("Hint", (0.5, 0), None, (0, 628), (500, 56),
           comps=[range_text("HOLD TO DRAW, LET GO", 30, [1, 1, 1, 0.8])])])


def hud(rigs):
    keyboard = [p for p in rigs if p != "bow"]
    panels = [rig_panel(p, i == 0, rigs) for i, p in enumerate(keyboard)] + [bow_panel()]
    on_panels = [p + k for p in keyboard for k in ("TimeGroup", "Aim", "Reload", "MoreGroup")]
    back = key("Back", None, "Escape", (0, 1), (95, -100), (150, 110), color=GROUPCOL, icon="back")
    picks = [key(f"Take{i}", cap, f"Alpha{6 + i}", (0.5, 1), (-375 + i * 250, -230), (235, 104), fsize=30)
             for i, cap in enumerate(["SNIPER", "GRENADE L.", "ROCKET L.", "BOW"])]
    weapons = group("WeaponGroup", "weaponGroup", "WEAPON", "swap", (0.5, 1), (0, -100), (300, 110), picks,
                    ["moveGroup"] + on_panels)
    # The pad keeps its group open while walking; aim stays beside it (eight buttons in all).
    pad = [key("Forward", None, "W", (0, 0), (260, 500), (160, 150), icon="up"),
           key("Backward", None, "S", (0, 0), (260, 160), (160, 150), icon="down"),
           key("Left", None, "A", (0, 0), (90, 330), (160, 150), icon="left"),
           key("Right", None, "D", (0, 0), (430, 330), (160, 150), icon="right"),
           key("Run", "RUN", "LeftShift", (0, 0), (430, 160), (160, 150), toggle=True, fsize=26, icon="run")]
    move = group("MoveGroup", "moveGroup", "WALK", "move", (0, 0), (260, 330), (160, 150), pad,
                 ["weaponGroup"] + [p + k for p in keyboard for k in ("TimeGroup", "Reload", "MoreGroup")],
                 closes=False)
    cross = el("Crosshair", (0.5, 0.5), None, (0, 0), (64, 64), id="crosshair",
               comps=[{"type": "Image", "fields": {"color": [1, 1, 1, 0.75], "sprite": SP + "crosshair.json"}},
                      {"type": "AimCrosshair", "fields": {"weapons": "wcam", "mark": "crosshair"}}])
    hint = el("Hint", (0.5, 1), None, (0, -330), (1000, 44),
              comps=[range_text("DRAG TO TURN  HOLD TO FIRE", 28, [1, 1, 1, 0.7])])
    return {"id": "canvas", "name": "Canvas", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [1080, 2340]}}],
        "children": [cross, hint] + panels + [back] + weapons + move}
