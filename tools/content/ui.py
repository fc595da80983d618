"""The interface's building blocks: rect transforms, elements, images, texts and buttons, laid out on
the 1080 x 2340 reference canvas, and the palette the screens share."""
from content.files import given

WHITE = [1, 1, 1, 1]
INK = [0.09, 0.1, 0.14, 1]
PANEL = [0.1, 0.12, 0.18, 0.92]
ACCENT = [1.0, 0.76, 0.16, 1]      # gold
GREEN = [0.3, 0.85, 0.42, 1]
RED = [0.93, 0.27, 0.25, 1]
GREY = [0.55, 0.58, 0.64, 1]
OUTLINE = [0.02, 0.03, 0.06, 0.9]

S = "sprites/ui/"  # the interface's pictures
ROUND = S + "round.json"


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
                                                "anchoredPosition": list(pos), "sizeDelta": list(size)}}


def el(name, amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), comps=(), children=(),
       id=None, active=True):
    """An element anchored between amin and amax (one anchor when amax is None)."""
    o = given({"name": name, "components": [rt(amin, amax or amin, pos, size, pivot)] + list(comps)},
              children=list(children), id=id)
    if not active:
        o["active"] = False
    return o


def full(name, comps=(), children=(), id=None, active=True):
    """An element that fills its parent."""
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


def text(t, size=48, color=WHITE, align="MiddleCenter", bold=False, outline=0, shadow=True, outline_color=OUTLINE):
    f = {"text": t, "fontSize": size, "color": color, "alignment": align, "bold": bold, "wrap": False}
    if shadow:
        f.update(shadowOffset=[0, -max(2, size // 18)], shadowColor=[0, 0, 0, 0.45])
    if outline:
        f["outlineWidth"] = outline
        f["outlineColor"] = outline_color
    return {"type": "Text", "fields": f}


def label(name, t, amin, pos, size, fsize, color=WHITE, bold=False, align="MiddleCenter", id=None, pivot=(0.5, 0.5),
          outline=0):
    return el(name, amin, amin, pos, size, pivot, comps=[text(t, fsize, color, align, bold, outline)], id=id)


def call_argument(arg):
    """The argument fields of one button call: an int, a float or a string (None: a plain action)."""
    if arg is None:
        return {}
    if isinstance(arg, bool) or not isinstance(arg, (int, float, str)):
        raise TypeError(f"a button call's argument is an int, a float or a string, not {arg!r}")
    kind = "int" if isinstance(arg, int) else "float" if isinstance(arg, float) else "string"
    return {f"{kind}Argument": arg}


def button(name, caption, target, action, amin, pos, size, color=ACCENT, fsize=64, id=None, icon=None,
           text_color=INK, arg=None, then=()):
    """A rounded button that calls action on the element with id target; a caption, an icon or both.

    arg is the action's argument; then lists further calls, (target, action) or (target, action, arg),
    made in order after the first (a button that opens one screen and closes another)."""
    b = {"type": "Button", "fields": {"target": target, "action": action, **call_argument(arg)}}
    if then:
        b["fields"]["onClick"] = [{"target": c[0], "action": c[1], **call_argument(c[2] if len(c) > 2 else None)}
                                  for c in then]
    kids = []
    if caption:
        kids.append(el("Caption", (0, 0), (1, 1), (0, 0), (0, 0), comps=[text(caption, fsize, text_color, bold=True)]))
    if icon:
        kids.append(el("Icon", (0.5, 0.5), None, (0, 0), (size[1] * 0.62, size[1] * 0.62),
                       comps=[image(text_color, icon)]))
    return el(name, amin, amin, pos, size, comps=[image(color, ROUND, raycast=True), b], children=kids, id=id)
