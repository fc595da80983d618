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
    # Slim for the view: the gun is held at 0.8 of life size a forearm's length from the eye, so
    # a life-size forearm fills the lower frame. Tapers from the elbow to the wrist.
    cloth = c.Part(SLEEVE)
    c.along(cloth, (0, -1.0, 0), (0, -0.06, 0), 0.03, sides=10, bevel=0.05, taper=0.78)
    folds = c.Part(SLEEVE_DARK)
    for y, rad in ((-0.6, 0.029), (-0.36, 0.026)):
        c.along(folds, (0, y - 0.015, 0), (0, y + 0.015, 0), rad, sides=10, bevel=0.3)
    cuff = c.Part(CUFF)
    c.along(cuff, (0, -0.1, 0), (0, -0.035, 0), 0.026, sides=10, bevel=0.25)
    wrist = c.Part(SKIN)
    c.along(wrist, (0, -0.04, 0), (0, 0.0, 0), 0.02, sides=8, bevel=0.2)
    return [cloth, folds, cuff, wrist]


def glove(side):
    sx = 1 if side == "R" else -1
    g = c.Part(GLOVE)
    c.prism(g, (0, 0.032, 0), (0.048, 0.062, 0.028), sides=8, bevel=0.35)  # palm and back
    c.along(g, (0, -0.012, 0), (0, 0.008, 0), 0.025, sides=8, bevel=0.2)  # glove cuff
    fingers = c.Part(GLOVE)
    for i in range(4):
        x = (-0.0175 + i * 0.0117) * sx
        length = (0.017, 0.019, 0.018, 0.015)[i]  # middle finger longest, little finger shortest
        c.box(fingers, (x, 0.07, -0.004), (0.0105, length, 0.024), bevel=0.4)  # first joints
        c.box(fingers, (x, 0.059, -0.021), (0.0098, 0.022, 0.012), bevel=0.4)  # curled round the grip
    pads = c.Part(PAD)
    for i in range(4):
        c.box(pads, ((-0.0175 + i * 0.0117) * sx, 0.072, 0.01), (0.009, 0.009, 0.005), bevel=0.3)  # knuckles
    c.box(pads, (0, 0.036, 0.015), (0.03, 0.026, 0.004), bevel=0.3)  # back-of-hand plate
    thumb = c.Part(GLOVE)
    first = len(thumb.verts)
    c.box(thumb, (0, 0.018, 0), (0.013, 0.036, 0.013), bevel=0.4)
    c.transformed(thumb, (-30, 0, -35 * sx), (0.026 * sx, 0.03, -0.012), first)
    return [g, fingers, pads, thumb]


def main():
    c.reset()
    c.build_mesh("Sleeve", sleeve(), ao=0.4, ao_distance=0.05)
    c.build_mesh("GloveR", glove("R"), ao=0.5, ao_distance=0.04)
    c.build_mesh("GloveL", glove("L"), ao=0.5, ao_distance=0.04)
    c.export("arms.glb")


main()
