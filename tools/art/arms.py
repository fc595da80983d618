"""The first-person arms: a sleeve and a gloved fist for each side.

blender -b --factory-startup --python tools/art/arms.py -- --out content/generated/models

Writes arms.glb with meshes Sleeve (one metre long along -y, scaled to each arm's length by the
player rig), GloveR and GloveL (the left one mirrored, thumb on the other side). The arms live on
the rig's hands, not in each weapon: every gun is held at the same grip point, so one fist pose
grips them all. Arm space: +y runs from the elbow to the hand, the hand's root at the origin.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

SLEEVE = "#3d5f8f"
SLEEVE_DARK = "#2c476d"
CUFF = "#23262c"
GLOVE = "#202226"
PAD = "#5b616b"
SKIN = "#d9a27c"


def sleeve():
    cloth = c.Part(SLEEVE)
    c.along(cloth, (0, -1.0, 0), (0, -0.06, 0), 0.036, sides=8, bevel=0.05, taper=0.9)
    folds = c.Part(SLEEVE_DARK)
    for y in (-0.55, -0.33):
        c.along(folds, (0, y - 0.02, 0), (0, y + 0.02, 0), 0.038, sides=8, bevel=0.3)
    cuff = c.Part(CUFF)
    c.along(cuff, (0, -0.1, 0), (0, -0.035, 0), 0.036, sides=8, bevel=0.25)
    wrist = c.Part(SKIN)
    c.along(wrist, (0, -0.04, 0), (0, 0.0, 0), 0.026, sides=8, bevel=0.2)
    return [cloth, folds, cuff, wrist]


def glove(side):
    sx = 1 if side == "R" else -1
    g = c.Part(GLOVE)
    c.prism(g, (0, 0.035, 0), (0.058, 0.07, 0.034), sides=8, bevel=0.35)  # palm and back
    c.along(g, (0, -0.012, 0), (0, 0.01, 0), 0.031, sides=8, bevel=0.2)  # glove cuff
    fingers = c.Part(GLOVE)
    for i in range(4):
        x = (-0.021 + i * 0.014) * sx
        c.box(fingers, (x, 0.079, -0.004), (0.013, 0.02, 0.03), bevel=0.35)  # first joints
        c.box(fingers, (x, 0.066, -0.024), (0.012, 0.026, 0.014), bevel=0.35)  # curled round the grip
    pads = c.Part(PAD)
    for i in range(4):
        c.box(pads, ((-0.021 + i * 0.014) * sx, 0.081, 0.012), (0.011, 0.012, 0.006), bevel=0.3)  # knuckles
    c.box(pads, (0, 0.04, 0.018), (0.036, 0.03, 0.004), bevel=0.3)  # back-of-hand plate
    thumb = c.Part(GLOVE)
    first = len(thumb.verts)
    c.box(thumb, (0, 0.02, 0), (0.016, 0.04, 0.016), bevel=0.35)
    c.transformed(thumb, (-30, 0, -35 * sx), (0.03 * sx, 0.035, -0.014), first)
    return [g, fingers, pads, thumb]


def main():
    c.reset()
    c.build_mesh("Sleeve", sleeve(), ao=0.4, ao_distance=0.05)
    c.build_mesh("GloveR", glove("R"), ao=0.5, ao_distance=0.04)
    c.build_mesh("GloveL", glove("L"), ao=0.5, ao_distance=0.04)
    c.export("arms.glb")


main()
