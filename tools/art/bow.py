"""The bow: one skinned mesh whose limbs bend over a chain of bones and whose string follows a
nock bone, and the arrow it shoots.

blender -b --factory-startup --python tools/art/bow.py -- --out content/generated/models

Writes bow.glb with the skinned mesh "Bow" on the armature below and the plain mesh "Arrow".
Model space: metres, the bow upright (y up) with its back toward the target (-z) and the string
toward the archer (+z); the origin in the grip. The arrow lies along -z from its nock (z = 0) to
its tip. StandardizedBow turns the limb bones and moves "Nock"; tools/weapons/bow.py builds the
same bone tree (BONES) into the bow's templates.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

HALF = 0.62          # grip to limb tip
RISER = 0.09         # half height of the stiff middle
BRACE = 0.13         # how far the string stands behind the grip
LIMB_BONES = 5
ARROW = 0.8

WOOD = "#8f5b2c"
WOOD_DARK = "#5a3519"
WRAP = "#c8452d"
STRING = "#ece6d2"
BRASS = "#d9b24a"
STEEL = "#8b95a3"
FLETCH = "#e8e8e8"
FLETCH_ACCENT = "#d23a2e"


def limb_z(a):
    """How far the stave's centre line stands toward the archer at |y| = a (a D-shaped brace)."""
    if a <= RISER:
        return 0.0
    s = (a - RISER) / (HALF - RISER)
    return BRACE * s ** 1.6


def chain_heads():
    step = (HALF - RISER) / LIMB_BONES
    return [RISER + k * step for k in range(LIMB_BONES)]


def bones():
    """(name, parent, head) in engine axes, mirrored for the lower limb."""
    out = [("Grip", None, (0, 0, 0)), ("Nock", "Grip", (0, 0, BRACE))]
    for side, sign in (("Upper", 1), ("Lower", -1)):
        parent = "Grip"
        for k, a in enumerate(chain_heads()):
            name = f"{side}Limb{k + 1}"
            out.append((name, parent, (0, sign * a, limb_z(a))))
            parent = name
        out.append((f"{side}Tip", parent, (0, sign * HALF, limb_z(HALF))))
    return out


BONES = bones()


def stave_weights(y):
    """Two (bone, weight) pairs for a stave point at height y, blended around each joint."""
    side = "Upper" if y >= 0 else "Lower"
    a = abs(y)
    names = ["Grip"] + [f"{side}Limb{k + 1}" for k in range(LIMB_BONES)] + [f"{side}Tip"]
    heads = [0.0] + chain_heads() + [HALF]
    h = 0.35 * (HALF - RISER) / LIMB_BONES
    i = max(j for j in range(len(heads)) if heads[j] <= a + 1e-9)
    if i + 1 < len(heads) and a > heads[i + 1] - h:
        t = (a - heads[i + 1] + h) / (2 * h)
        return [(names[i], 1 - t), (names[i + 1], t)]
    if i > 0 and a < heads[i] + h:
        t = (a - heads[i] + h) / (2 * h)
        return [(names[i - 1], 1 - t), (names[i], t)]
    return [(names[i], 1.0)]


def ring(part, y, w, d, sides=8):
    z = limb_z(abs(y))
    return [part.add_vert((w / 2 * math.cos(2 * math.pi * i / sides), y,
                           z - d / 2 * math.sin(2 * math.pi * i / sides))) for i in range(sides)]


def sweep(part, ys, size):
    rings = [ring(part, y, *size(y)) for y in ys]
    for lo, hi in zip(rings, rings[1:]):
        n = len(lo)
        for i in range(n):
            j = (i + 1) % n
            part.faces.append((lo[i], lo[j], hi[j], hi[i]))
    part.faces.append(tuple(reversed(rings[0])))
    part.faces.append(tuple(rings[-1]))


def stave_size(y):
    a = abs(y)
    if a <= RISER:
        return 0.034, 0.05
    s = (a - RISER) / (HALF - RISER)
    return 0.036 - 0.022 * s, 0.018 - 0.008 * s


def bow_parts():
    kinds = []
    stave = c.Part(WOOD)
    n = 64
    sweep(stave, [-HALF + 2 * HALF * i / n for i in range(n + 1)], stave_size)
    kinds.append((stave, "stave"))
    wrap = c.Part(WRAP)
    sweep(wrap, [-0.06 + 0.12 * i / 6 for i in range(7)], lambda y: (0.04, 0.056))
    kinds.append((wrap, "stave"))
    shelf = c.Part(WOOD_DARK)
    c.box(shelf, (0.018, 0.075, -0.004), (0.012, 0.02, 0.04), bevel=0.3)
    kinds.append((shelf, "stave"))
    for sign in (1, -1):
        tip = c.Part(BRASS)
        sweep(tip, [sign * (HALF - 0.035), sign * (HALF + 0.005)], lambda y: (0.018, 0.014))
        kinds.append((tip, "stave"))
        string = c.Part(STRING)
        c.along(string, (0, sign * HALF, limb_z(HALF)), (0, 0, BRACE), 0.0022, sides=4, bevel=0)
        kinds.append((string, "string"))
    serving = c.Part(WOOD_DARK)
    c.along(serving, (0, -0.03, BRACE), (0, 0.03, BRACE), 0.0032, sides=6, bevel=0)
    kinds.append((serving, "nock"))
    return kinds


def arrow_parts():
    shaft = c.Part(WOOD)
    c.along(shaft, (0, 0, -0.02), (0, 0, -ARROW + 0.05), 0.0045, sides=6, bevel=0)
    head = c.Part(STEEL)
    c.along(head, (0, 0, -ARROW + 0.055), (0, 0, -ARROW), 0.011, sides=4, bevel=0, taper=0.05)
    nock = c.Part(BRASS)
    c.along(nock, (0, 0, 0), (0, 0, -0.022), 0.0055, sides=6, bevel=0.2)
    vanes = c.Part(FLETCH)
    accent = c.Part(FLETCH_ACCENT)
    for i in range(3):
        a = math.radians(90 + 120 * i)
        part = accent if i == 0 else vanes
        ox, oy = math.cos(a), math.sin(a)
        base = len(part.verts)
        for z, r in ((-0.03, 0.004), (-0.13, 0.004), (-0.11, 0.022), (-0.035, 0.02)):
            part.add_vert((ox * r, oy * r, z))
        part.faces.append((base, base + 1, base + 2, base + 3))
        part.faces.append((base + 3, base + 2, base + 1, base))
    return [shaft, head, nock, vanes, accent]


def weigh(obj, kinds):
    """Replaces the vertex groups with blended weights: the stave by height along its bone chain,
    each string half from its tip to the nock."""
    groups = {name: obj.vertex_groups.new(name=name) for name, _, _ in BONES}
    base = 0
    for part, kind in kinds:
        for i, (x, y, z) in enumerate(part.verts):
            if kind == "stave":
                pairs = stave_weights(y)
            elif kind == "string":
                pairs = [("Nock", 1.0)] if abs(y) < HALF / 2 else [("UpperTip" if y > 0 else "LowerTip", 1.0)]
            else:
                pairs = [("Nock", 1.0)]
            for name, w in pairs:
                if w > 0:
                    groups[name].add([base + i], w, "REPLACE")
        base += len(part.verts)


def main():
    c.reset()
    arm = c.make_armature("Armature", BONES)
    kinds = bow_parts()
    bow = c.build_mesh("Bow", [p for p, _ in kinds], ao=0.35, ao_distance=0.05)
    weigh(bow, kinds)
    c.skin_to(bow, arm)
    c.build_mesh("Arrow", arrow_parts(), ao=0.3, ao_distance=0.03)
    c.export("bow.glb")


main()
