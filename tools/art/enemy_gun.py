"""The enemies' rifle: one mesh with its colours in vertex colours, drawn in a single call.

blender -b --factory-startup --python tools/art/enemy_gun.py -- --out content/generated/models

Writes enemy_gun.glb with the mesh EnemyRifle. The enemy shrinks its weapon mount to 0.04, so
model space is the mount's: one unit is 4 cm (the shapes below are written in metres and scaled
by 25 at the end). The muzzle points to -z, the origin is where the right hand closes on the
pistol grip; the muzzle tip is at MUZZLE, which the gun template's muzzle object must match (the
point the enemies' shots have always left from, so the fights stay as they were).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

MOUNT = 25.0  # model units per metre: the inverse of the mount's 0.04
MUZZLE = (0.0, 0.016, -0.520)  # metres, before the scale

STEEL = "#30343a"
BLACK = "#18191c"
WOOD = "#a5652f"
WOOD_DARK = "#7d4a22"
MAG = "#2a2b2f"
SIGHT = "#f2a33a"


def rifle():
    steel = c.Part(STEEL)
    c.box(steel, (0, 0.055, -0.03), (0.05, 0.075, 0.31), bevel=0.25)          # receiver
    c.box(steel, (0, 0.098, -0.02), (0.042, 0.016, 0.26), bevel=0.3)           # dust cover
    c.box(steel, (0.03, 0.07, -0.08), (0.016, 0.014, 0.03), bevel=0.3)         # charging handle
    c.along(steel, (0, 0.06, -0.32), (0, 0.06, -0.49), 0.012, sides=8)         # barrel
    c.along(steel, (0, 0.09, -0.32), (0, 0.09, -0.41), 0.008, sides=6)        # gas tube
    c.box(steel, (0, 0.09, -0.45), (0.018, 0.05, 0.018), bevel=0.2)            # front sight post
    c.box(steel, (0, 0.072, -0.45), (0.03, 0.022, 0.03), bevel=0.3)            # its block
    c.box(steel, (0, 0.112, 0.09), (0.03, 0.022, 0.04), bevel=0.3)             # rear sight
    black = c.Part(BLACK)
    c.along(black, (0, 0.06, -0.49), (0, 0.06, -0.52), 0.018, sides=8)        # muzzle brake
    c.box(black, (0, 0.006, -0.05), (0.012, 0.01, 0.07), bevel=0.2)            # trigger guard
    c.box(black, (0, 0.0, -0.012), (0.008, 0.03, 0.008), bevel=0.2)            # trigger
    c.tilted(black, lambda p: c.box(p, (0, -0.055, 0.02), (0.036, 0.11, 0.045), bevel=0.3), -18, (0, 0.02, 0))
    wood = c.Part(WOOD)
    c.prism(wood, (0, 0.05, -0.25), (0.056, 0.06, 0.16), sides=8, bevel=0.3)  # handguard, lower
    c.box(wood, (0, 0.09, -0.25), (0.036, 0.024, 0.14), bevel=0.3)             # handguard, upper
    # Stock: a wrist from the receiver's back that drops to a tall butt.
    c.tilted(wood, lambda p: c.box(p, (0, 0.05, 0.19), (0.042, 0.055, 0.15), bevel=0.3), 8, (0, 0.06, 0.12))
    c.box(wood, (0, 0.014, 0.29), (0.044, 0.13, 0.08), bevel=0.3)
    pad = c.Part(WOOD_DARK)
    c.box(pad, (0, 0.014, 0.335), (0.046, 0.134, 0.014), bevel=0.2)            # butt plate
    for z in (-0.22, -0.27):
        c.box(pad, (0, 0.05, z), (0.058, 0.008, 0.012), bevel=0)               # grip grooves
    mag = c.Part(MAG)
    # A curved box magazine: three sections, each turned a little further forward.
    for k, (y, deg) in enumerate(((-0.02, 12), (-0.075, 22), (-0.125, 32))):
        c.tilted(mag, lambda p, y=y: c.box(p, (0, y, -0.115 - 0.018 * k), (0.032, 0.06, 0.07), bevel=0.2),
               deg, (0, y, -0.115))
    sight = c.Part(SIGHT)
    c.box(sight, (0, 0.118, -0.45), (0.01, 0.012, 0.01), bevel=0.2)            # bright tip, readable far off
    parts = [steel, black, wood, pad, mag, sight]
    # Drawn with the bore 6 cm over the hand: lowered onto MUZZLE's line, then into mount units.
    shift = (0.0, MUZZLE[1] - 0.06, 0.0)
    for p in parts:
        p.verts = [tuple((q[i] + shift[i]) * MOUNT for i in range(3)) for q in p.verts]
    return parts


def main():
    c.reset()
    # Shapes are in metres until rifle() scales them, so the feature size is too.
    c.build_with_far("EnemyRifle", rifle, ao=0.45, ao_distance=0.06 * MOUNT, drop_hidden=True)
    c.export("enemy_gun.glb")


main()
