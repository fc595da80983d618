"""The enemy: a skinned low-poly humanoid in three looks, and its moves.

blender -b --factory-startup --python tools/art/enemy.py -- --out content/generated/models

Writes enemy.glb: meshes Enemy0 (street thug), Enemy1 (masked soldier), Enemy2 (hooded runner),
all bound to one armature whose bones match the body template's ragdoll parts by name and rest
position, and the clips Idle0, Idle1, Run, Roll, Kneel, Hands. The body faces -z (the engine's
forward). Colours live in the vertex colours, so a material only tints them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

# name, parent, head (engine axes, metres): the ragdoll's joints in the body template.
BONES = [
    ("Hips", None, (0, 0.98, 0)),
    ("Spine", "Hips", (0, 1.10, 0)),
    ("Head", "Spine", (0, 1.60, 0)),
    ("UpperArmL", "Spine", (-0.24, 1.50, 0)),
    ("ForearmL", "UpperArmL", (-0.24, 1.20, 0)),
    ("UpperArmR", "Spine", (0.24, 1.50, 0)),
    ("ForearmR", "UpperArmR", (0.24, 1.20, 0)),
    ("ThighL", "Hips", (-0.11, 0.92, 0)),
    ("ShinL", "ThighL", (-0.11, 0.50, 0)),
    ("FootL", "ShinL", (-0.11, 0.08, -0.04)),
    ("ThighR", "Hips", (0.11, 0.92, 0)),
    ("ShinR", "ThighR", (0.11, 0.50, 0)),
    ("FootR", "ShinR", (0.11, 0.08, -0.04)),
]

LOOKS = [
    # skin, shirt, jacket/vest, pants, boots, gloves, headwear, accent
    dict(name="Enemy0", skin="#e0ac84", top="#d8402e", vest="#2b2d33", pants="#30384f", boots="#1c1a19",
         hands="#e0ac84", hat="#1d1f24", accent="#f2c14e", mask=False, hood=False, cap=False, beanie=True,
         shades=True),
    dict(name="Enemy1", skin="#c58c63", top="#56663e", vest="#2f3826", pants="#4b5435", boots="#231f1a",
         hands="#1f1f22", hat="#2a2c2f", accent="#b8c26a", mask=True, hood=False, cap=False, beanie=False,
         shades=False),
    dict(name="Enemy2", skin="#8d5a3c", top="#f08a24", vest="#3a3f57", pants="#6b7389", boots="#f2f2f2",
         hands="#2a2a2e", hat="#2f6fd6", accent="#ffffff", mask=False, hood=True, cap=True, beanie=False,
         shades=False),
]


def head_parts(L):
    P = c.Part
    parts = []
    skin = P(L["skin"], "Head")
    c.prism(skin, (0, 1.745, 0), (0.25, 0.27, 0.26), sides=8, bevel=0.4)
    c.prism(skin, (0, 1.57, 0), (0.11, 0.14, 0.11), sides=6, bevel=0.1)  # neck
    c.box(skin, (-0.118, 1.74, 0.01), (0.03, 0.06, 0.05), bevel=0.3)  # ears
    c.box(skin, (0.118, 1.74, 0.01), (0.03, 0.06, 0.05), bevel=0.3)
    c.box(skin, (0, 1.72, -0.13), (0.04, 0.05, 0.04), bevel=0.3)  # nose
    parts.append(skin)
    if L["mask"]:
        mask = P(L["hat"], "Head")
        c.prism(mask, (0, 1.765, 0.004), (0.245, 0.21, 0.262), sides=8, bevel=0.35)  # balaclava top
        c.prism(mask, (0, 1.655, 0.004), (0.245, 0.06, 0.262), sides=8, bevel=0.2)  # chin wrap
        parts.append(mask)
        band = P(L["skin"], "Head")
        c.box(band, (0, 1.75, -0.125), (0.17, 0.05, 0.03), bevel=0.2)  # the eye slit
        parts.append(band)
        goggles = P(L["accent"], "Head")
        c.box(goggles, (0, 1.835, -0.1), (0.2, 0.05, 0.06), bevel=0.3)  # goggles up on the brow
        parts.append(goggles)
    eyes = P("#141414", "Head")
    for x in (-0.045, 0.045):
        c.box(eyes, (x, 1.755, -0.127), (0.035, 0.03, 0.02), bevel=0.2)
    parts.append(eyes)
    brows = P("#3a2a20", "Head")
    for x in (-0.045, 0.045):
        c.box(brows, (x, 1.785, -0.126), (0.05, 0.014, 0.02), bevel=0.1)
    parts.append(brows)
    if L["shades"]:
        shades = P("#101014", "Head")
        c.box(shades, (0, 1.757, -0.132), (0.19, 0.045, 0.02), bevel=0.2)
        parts.append(shades)
    if L["beanie"]:
        hat = P(L["hat"], "Head")
        c.prism(hat, (0, 1.85, 0.005), (0.25, 0.1, 0.265), sides=8, bevel=0.5, taper=0.85)
        c.prism(hat, (0, 1.8, 0.005), (0.255, 0.04, 0.27), sides=8, bevel=0.2)
        parts.append(hat)
    if L["cap"]:
        cap = P(L["hat"], "Head")
        c.prism(cap, (0, 1.85, 0.005), (0.25, 0.09, 0.265), sides=8, bevel=0.45, taper=0.9)
        c.box(cap, (0, 1.815, -0.17), (0.2, 0.025, 0.12), bevel=0.2)  # brim
        parts.append(cap)
        bandana = P("#c8352c", "Head")
        c.prism(bandana, (0, 1.665, -0.01), (0.24, 0.08, 0.26), sides=8, bevel=0.3, taper=1.05)
        parts.append(bandana)
    return parts


def body_parts(L):
    P = c.Part
    parts = []
    top = P(L["top"], "Spine")
    c.prism(top, (0, 1.31, 0), (0.36, 0.42, 0.23), sides=8, bevel=0.25, taper=1.2)
    parts.append(top)
    shoulders = P(L["top"], "Spine")
    for x in (-0.2, 0.2):
        c.prism(shoulders, (x * 1.05, 1.48, 0), (0.15, 0.11, 0.19), sides=8, bevel=0.5)
    parts.append(shoulders)
    vest = P(L["vest"], "Spine")
    c.box(vest, (0, 1.29, 0), (0.38, 0.3, 0.27), bevel=0.3)
    parts.append(vest)
    gear = P(L["accent"] if L["mask"] else L["vest"], "Spine")
    for x in (-0.09, 0, 0.09):
        c.box(gear, (x, 1.2, -0.135), (0.07, 0.09, 0.04), bevel=0.2)  # pouches
    parts.append(gear)
    if L["hood"]:
        hood = P(L["top"], "Spine")
        c.prism(hood, (0, 1.56, 0.09), (0.26, 0.14, 0.12), sides=8, bevel=0.5)
        parts.append(hood)
        strings = P(L["accent"], "Spine")
        for x in (-0.05, 0.05):
            c.box(strings, (x, 1.4, -0.132), (0.015, 0.12, 0.01), bevel=0)
        parts.append(strings)
    belt = P("#1b1b1d", "Hips")
    c.prism(belt, (0, 1.08, 0), (0.33, 0.06, 0.22), sides=8, bevel=0.2)
    parts.append(belt)
    buckle = P(L["accent"], "Hips")
    c.box(buckle, (0, 1.08, -0.114), (0.06, 0.04, 0.02), bevel=0.2)
    parts.append(buckle)
    pelvis = P(L["pants"], "Hips")
    c.prism(pelvis, (0, 0.97, 0), (0.34, 0.2, 0.23), sides=8, bevel=0.2)
    parts.append(pelvis)
    for side, sx in (("L", -1), ("R", 1)):
        x = 0.24 * sx
        arm = P(L["top"], "UpperArm" + side)
        c.along(arm, (x, 1.5, 0), (x, 1.19, 0), 0.072, sides=8, bevel=0.3, taper=0.9)
        parts.append(arm)
        fore = P(L["top"] if not L["mask"] else L["vest"], "Forearm" + side)
        c.along(fore, (x, 1.22, 0), (x, 0.95, 0), 0.064, sides=8, bevel=0.3, taper=0.85)
        parts.append(fore)
        cuff = P(L["accent"] if L["hood"] else L["vest"], "Forearm" + side)
        c.along(cuff, (x, 0.99, 0), (x, 0.95, 0), 0.066, sides=8, bevel=0.1)
        parts.append(cuff)
        hand = P(L["hands"], "Forearm" + side)
        c.prism(hand, (x, 0.885, -0.01), (0.09, 0.11, 0.1), sides=8, bevel=0.4)
        c.box(hand, (x - 0.03 * sx, 0.9, -0.05), (0.03, 0.06, 0.03), bevel=0.3)  # thumb
        parts.append(hand)
        x = 0.11 * sx
        thigh = P(L["pants"], "Thigh" + side)
        c.along(thigh, (x, 0.98, 0), (x, 0.48, 0), 0.092, sides=8, bevel=0.25, taper=0.82)
        parts.append(thigh)
        shin = P(L["pants"], "Shin" + side)
        c.along(shin, (x, 0.53, 0), (x, 0.11, 0), 0.074, sides=8, bevel=0.25, taper=0.85)
        parts.append(shin)
        if L["mask"]:
            pad = P(L["vest"], "Shin" + side)
            c.box(pad, (x, 0.5, -0.06), (0.11, 0.1, 0.05), bevel=0.3)
            parts.append(pad)
        boot = P(L["boots"], "Foot" + side)
        c.box(boot, (x, 0.07, -0.05), (0.13, 0.13, 0.27), bevel=0.35)
        parts.append(boot)
        sole = P("#141416" if L["boots"] != "#f2f2f2" else "#c8352c", "Foot" + side)
        c.box(sole, (x, 0.012, -0.05), (0.135, 0.025, 0.275), bevel=0.1)
        parts.append(sole)
    return parts


# ---------------------------------------------------------------- moves (engine Euler degrees)
# The body faces -z: +x on a hanging limb swings it forward, -x on the spine leans forward,
# -x on a shin bends the knee.

def low_ready(breath=0.0):
    return {"UpperArmR": {"rot": (38 + breath, 0, -6)}, "ForearmR": {"rot": (52, 0, 0)},
            "UpperArmL": {"rot": (34 + breath, 0, 22)}, "ForearmL": {"rot": (66, 0, 0)}}


def aiming(spread=0.0):
    return {"UpperArmR": {"rot": (82 + spread, 0, -4)}, "ForearmR": {"rot": (8, 0, 0)},
            "UpperArmL": {"rot": (74 + spread, 0, 32)}, "ForearmL": {"rot": (30, 0, 0)}}


def merge(*ds):
    out = {}
    for d in ds:
        for k, v in d.items():
            out.setdefault(k, {}).update(v)
    return out


def idle0():
    keys = {}
    for t, b in ((0, 0), (1.0, 1), (2.0, 0)):
        keys[t] = merge(low_ready(b * 3), {
            "Hips": {"pos": (0, -0.012 * b, 0)},
            "Spine": {"rot": (-3 - 2 * b, 0, 0)},
            "Head": {"rot": (2 * b, 0, 0)},
            "ThighL": {"rot": (2, 0, -3)}, "ThighR": {"rot": (-2, 0, 4)},
            "ShinL": {"rot": (-4 - 2 * b, 0, 0)}, "ShinR": {"rot": (-2 - 2 * b, 0, 0)}})
    return keys


def idle1():
    keys = {}
    for t, look, shift in ((0, 0, 0), (0.7, 28, 1), (1.4, -22, -1), (2.1, -5, 0), (2.4, 0, 0)):
        keys[t] = merge(low_ready(), {
            "Hips": {"pos": (0.02 * shift, -0.01 * abs(shift), 0), "rot": (0, look * 0.15, -3 * shift)},
            "Spine": {"rot": (-3, look * 0.35, 3 * shift)},
            "Head": {"rot": (0, look * 0.6, 0)},
            "ThighL": {"rot": (0, 0, 3 * shift)}, "ThighR": {"rot": (0, 0, 3 * shift)},
            "ShinL": {"rot": (-3 - 4 * max(0, -shift), 0, 0)}, "ShinR": {"rot": (-3 - 4 * max(0, shift), 0, 0)}})
    return keys


def run():
    # one stride each side in 0.5 s; contact, pass, push off
    thigh = [42, 10, -30, 5, 42]
    shin = [-12, -28, -60, -98, -12]
    bob = [-0.05, 0.02, -0.05, 0.02, -0.05]
    keys = {}
    for i, t in enumerate((0, 0.125, 0.25, 0.375, 0.5)):
        j = (i + 2) % 4
        twist = [8, 0, -8, 0, 8][i]
        keys[t] = {
            "Hips": {"pos": (0, bob[i], 0), "rot": (4, -twist * 0.6, 0)},
            "Spine": {"rot": (-16, twist, 0)},
            "Head": {"rot": (10, -twist * 0.5, 0)},
            "ThighL": {"rot": (thigh[i], 0, -2)}, "ThighR": {"rot": (thigh[j], 0, 2)},
            "ShinL": {"rot": (shin[i], 0, 0)}, "ShinR": {"rot": (shin[j], 0, 0)},
            "FootL": {"rot": (-10 if i == 2 else 8, 0, 0)}, "FootR": {"rot": (-10 if j == 2 else 8, 0, 0)},
            "UpperArmR": {"rot": (48 + twist * 0.6, 0, -8)}, "ForearmR": {"rot": (72, 0, 0)},
            "UpperArmL": {"rot": (44 - twist * 0.6, 0, 26)}, "ForearmL": {"rot": (80, 0, 0)},
        }
    return keys


def roll():
    keys = {}
    steps = 8
    for i in range(steps + 1):
        t = 0.8 * i / steps
        u = i / steps
        tuck = min(1.0, min(u, 1 - u) * 4)  # curl in quickly, open at the end
        keys[round(t, 3)] = {
            "Hips": {"pos": (0, -0.5 * tuck, 0), "rot": (-360 * u, 0, 0)},
            "Spine": {"rot": (-30 * tuck, 0, 0)},
            "Head": {"rot": (-25 * tuck, 0, 0)},
            "ThighL": {"rot": (110 * tuck, 0, -4)}, "ThighR": {"rot": (100 * tuck, 0, 4)},
            "ShinL": {"rot": (-125 * tuck, 0, 0)}, "ShinR": {"rot": (-120 * tuck, 0, 0)},
            "UpperArmR": {"rot": (48 + 30 * tuck, 0, -8)}, "ForearmR": {"rot": (72 + 30 * tuck, 0, 0)},
            "UpperArmL": {"rot": (44 + 30 * tuck, 0, 26)}, "ForearmL": {"rot": (80 + 30 * tuck, 0, 0)},
        }
    return keys


def kneel():
    def pose(d, settle):
        return merge(aiming(-4 * settle), {
            "Hips": {"pos": (0, -0.44 * d - 0.03 * settle, 0.04 * d), "rot": (0, 10 * d, 0)},
            "Spine": {"rot": (-10 * d - 4 * settle, -8 * d, 0)},
            "Head": {"rot": (6 * d, -4 * d, 0)},
            "ThighL": {"rot": (84 * d, 0, -6 * d)}, "ShinL": {"rot": (-86 * d, 0, 0)},
            "FootL": {"rot": (2 * d, 0, 0)},
            "ThighR": {"rot": (-12 * d, 0, 6 * d)}, "ShinR": {"rot": (-98 * d, 0, 0)},
            "FootR": {"rot": (45 * d, 0, 0)}})
    return {0: pose(0, 0), 0.18: pose(0.7, 0), 0.32: pose(1.0, 1), 0.5: pose(1.0, 0)}


def hands():
    def pose(u, over):
        a = aiming(over)
        lr = low_ready()
        out = {}
        for k in a:
            out[k] = {"rot": tuple(lr[k]["rot"][i] * (1 - u) + a[k]["rot"][i] * u for i in range(3))}
        return merge(out, {"Spine": {"rot": (-4 * u, -6 * u, 0)}, "Head": {"rot": (3 * u, 4 * u, 0)},
                           "Hips": {"pos": (0, -0.015 * u, 0)}})
    return {0: pose(0, 0), 0.22: pose(1, 6), 0.4: pose(1, 0)}


def main():
    c.reset()
    arm = c.make_armature("Armature", BONES)
    for look in LOOKS:
        # The far versions ride the same bones: the engine poses them with the near one's joints.
        # None leaves out more than 3 cm: a limb is 13 cm across, and its shadow should stay.
        for obj in c.build_with_far(look["name"], lambda look=look: head_parts(look) + body_parts(look),
                                    levels=(1, 2)):
            c.skin_to(obj, arm)
    for name, keys, length in (("Idle0", idle0(), 2.0), ("Idle1", idle1(), 2.4), ("Run", run(), 0.5),
                               ("Roll", roll(), 0.8), ("Kneel", kneel(), 0.5), ("Hands", hands(), 0.4)):
        c.key_action(arm, name, keys, length)
    c.export("enemy.glb", animations=True)


main()
