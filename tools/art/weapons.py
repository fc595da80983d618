"""The player's weapons, each as three meshes: the body, the part a shot moves (slide, hammer,
bolt handle, pump) and the part a reload takes out (magazine, cylinder, shell).

blender -b --factory-startup --python tools/art/weapons.py -- --out content/generated/models

Writes weapons.glb with meshes <Key>Body, <Key>Action and <Key>Mag for every gun model of the weapon
table (content/design/weapons.json), each from the shape function named after it. Model space:
metres, the muzzle toward -z, the origin at the top of the grip where the hand holds it. Bright
accents keep each one readable at phone size.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(1, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import common as c  # noqa: E402
from content.tables import gun_models, load_weapons  # noqa: E402

STEEL = "#6d7785"
DARK = "#26282d"
BLACK = "#17181b"
POLY = "#33363d"
WOOD = "#a0622f"
ORANGE = "#f28c28"
BRASS = "#d9b24a"
RED = "#d23a2e"


SHAPES = {}


def shape(fn):
    """Registers a model's shape under its function's name, the model key of the weapon table."""
    SHAPES[fn.__name__] = fn
    return fn


def tube(part, z0, z1, y, r, sides=10, x=0.0):
    return c.along(part, (x, y, z0), (x, y, z1), r, sides=sides, bevel=0.15)


@shape
def pistol():
    body = c.Part(POLY)
    c.box(body, (0, 0.006, -0.075), (0.03, 0.026, 0.165), bevel=0.25)
    c.tilted(body, lambda p: c.box(p, (0, -0.055, 0.012), (0.032, 0.11, 0.048), bevel=0.3), -12, (0, 0, 0))
    guard = c.Part(BLACK)
    c.box(guard, (0, -0.028, -0.062), (0.012, 0.008, 0.052), bevel=0.2)
    c.box(guard, (0, -0.014, -0.088), (0.012, 0.03, 0.009), bevel=0.2)
    c.box(guard, (0, -0.012, -0.05), (0.006, 0.02, 0.007), bevel=0.2)  # trigger
    grip = c.Part(BLACK)
    for i in range(4):
        c.tilted(grip, lambda p, i=i: c.box(p, (0, -0.035 - i * 0.02, 0.037), (0.034, 0.008, 0.006), bevel=0),
               -12, (0, 0, 0))
    slide = c.Part(STEEL)
    c.box(slide, (0, 0.034, -0.072), (0.036, 0.034, 0.2), bevel=0.25)
    detail = c.Part(DARK)
    for i in range(5):
        c.box(detail, (0, 0.036, 0.006 + i * 0.004 - 0.008), (0.038, 0.026, 0.0015), bevel=0)  # serrations
    c.box(detail, (0.016, 0.04, -0.05), (0.008, 0.014, 0.04), bevel=0)  # ejection port
    tube(detail, -0.168, -0.176, 0.03, 0.008)
    sights = c.Part(ORANGE)
    c.box(sights, (0, 0.055, -0.16), (0.006, 0.01, 0.01), bevel=0.2)
    c.box(sights, (0, 0.055, 0.018), (0.024, 0.01, 0.01), bevel=0.2)
    mag = c.Part(ORANGE)
    c.tilted(mag, lambda p: c.box(p, (0, -0.115, 0.025), (0.036, 0.014, 0.054), bevel=0.3), -12, (0, 0, 0))
    mag_body = c.Part(DARK)
    c.tilted(mag_body, lambda p: c.box(p, (0, -0.07, 0.016), (0.024, 0.08, 0.036), bevel=0.1), -12, (0, 0, 0))
    return [body, guard, grip], [slide, detail, sights], [mag, mag_body]


@shape
def revolver():
    body = c.Part(STEEL)
    c.box(body, (0, 0.022, -0.02), (0.028, 0.05, 0.09), bevel=0.3)
    tube(body, -0.05, -0.22, 0.036, 0.012)
    c.box(body, (0, 0.05, -0.13), (0.01, 0.008, 0.17), bevel=0.2)  # top rib
    c.box(body, (0, 0.058, -0.205), (0.005, 0.012, 0.01), bevel=0.2)  # front sight
    guard = c.Part(BLACK)
    c.box(guard, (0, -0.02, -0.03), (0.01, 0.008, 0.04), bevel=0.2)
    c.box(guard, (0, -0.008, -0.015), (0.006, 0.02, 0.006), bevel=0.2)
    grip = c.Part(WOOD)
    c.tilted(grip, lambda p: c.prism(p, (0, -0.05, 0.035), (0.032, 0.1, 0.045), sides=8, bevel=0.3), -18,
           (0, 0, 0.02))
    hammer = c.Part(DARK)
    c.box(hammer, (0, 0.052, 0.028), (0.01, 0.022, 0.016), bevel=0.3)
    cyl = c.Part(DARK)
    c.along(cyl, (0, 0.022, 0.012), (0, 0.022, -0.042), 0.024, sides=6, bevel=0.2)
    flutes = c.Part(STEEL)
    for k in range(6):
        import math
        a = k * math.pi / 3 + math.pi / 6
        c.box(flutes, (0.025 * math.cos(a), 0.022 + 0.025 * math.sin(a), -0.015), (0.006, 0.006, 0.04), bevel=0)
    return [body, guard, grip], [hammer], [cyl, flutes]


@shape
def rifle():
    body = c.Part(DARK)
    c.box(body, (0, 0.02, -0.1), (0.045, 0.07, 0.32), bevel=0.2)
    tube(body, -0.26, -0.5, 0.035, 0.011)
    c.box(body, (0, 0.05, -0.49), (0.006, 0.035, 0.01), bevel=0.2)  # front post
    c.box(body, (0, 0.065, -0.02), (0.03, 0.02, 0.05), bevel=0.3)  # rear sight block
    guard = c.Part(ORANGE)
    c.box(guard, (0, 0.03, -0.3), (0.056, 0.056, 0.15), bevel=0.35)
    for i in range(4):
        c.box(guard, (0, 0.03, -0.25 - i * 0.035), (0.06, 0.046, 0.01), bevel=0.2)
    stock = c.Part(ORANGE)
    c.prism(stock, (0, -0.005, 0.13), (0.04, 0.07, 0.18), sides=4, bevel=0.3)
    c.box(stock, (0, -0.015, 0.225), (0.044, 0.095, 0.02), bevel=0.2)  # butt pad
    pad = c.Part(BLACK)
    c.box(pad, (0, -0.015, 0.238), (0.046, 0.097, 0.008), bevel=0.1)
    c.tilted(pad, lambda p: c.box(p, (0, -0.05, 0.03), (0.03, 0.09, 0.04), bevel=0.3), -15, (0, 0, 0))
    handle = c.Part(STEEL)
    c.box(handle, (0.03, 0.035, -0.05), (0.02, 0.012, 0.02), bevel=0.3)
    mag = c.Part(BLACK)
    c.tilted(mag, lambda p: c.box(p, (0, -0.06, -0.11), (0.03, 0.1, 0.055), bevel=0.2), 12, (0, -0.01, -0.11))
    c.tilted(mag, lambda p: c.box(p, (0, -0.135, -0.1), (0.03, 0.07, 0.052), bevel=0.25), 26, (0, -0.1, -0.11))
    return [body, guard, stock, pad], [handle], [mag]


@shape
def smg():
    body = c.Part(STEEL)
    c.box(body, (0, 0.02, -0.08), (0.05, 0.075, 0.26), bevel=0.25)
    shroud = c.Part(DARK)
    tube(shroud, -0.21, -0.32, 0.03, 0.018, sides=8)
    for i in range(3):
        c.box(shroud, (0, 0.048, -0.23 - i * 0.03), (0.02, 0.004, 0.015), bevel=0)
    grip = c.Part(BLACK)
    c.tilted(grip, lambda p: c.box(p, (0, -0.05, 0.035), (0.032, 0.09, 0.042), bevel=0.3), -15, (0, 0, 0.03))
    c.box(grip, (0, -0.015, -0.0), (0.01, 0.008, 0.05), bevel=0.2)
    stock = c.Part(DARK)
    c.box(stock, (0.018, 0.02, 0.1), (0.008, 0.01, 0.14), bevel=0)
    c.box(stock, (-0.018, 0.02, 0.1), (0.008, 0.01, 0.14), bevel=0)
    c.box(stock, (0, 0.0, 0.17), (0.05, 0.06, 0.012), bevel=0.2)
    sight = c.Part(ORANGE)
    c.box(sight, (0, 0.066, -0.06), (0.03, 0.018, 0.05), bevel=0.3)
    c.box(sight, (0, 0.07, -0.06), (0.018, 0.012, 0.052), bevel=0.2)
    bolt = c.Part(ORANGE)
    c.box(bolt, (-0.032, 0.035, -0.12), (0.016, 0.012, 0.016), bevel=0.3)
    mag = c.Part(BLACK)
    c.box(mag, (0, -0.085, -0.06), (0.03, 0.15, 0.042), bevel=0.2)
    c.box(mag, (0, -0.163, -0.06), (0.036, 0.012, 0.048), bevel=0.3)
    return [body, shroud, grip, stock, sight], [bolt], [mag]


@shape
def shotgun():
    body = c.Part(BLACK)
    c.box(body, (0, 0.02, -0.05), (0.05, 0.07, 0.22), bevel=0.25)
    barrel = c.Part(STEEL)
    tube(barrel, -0.15, -0.56, 0.045, 0.015)
    tube(barrel, -0.15, -0.5, 0.012, 0.012)  # magazine tube
    c.box(barrel, (0, 0.063, -0.55), (0.008, 0.01, 0.012), bevel=0.3)  # bead sight
    stock = c.Part(WOOD)
    c.tilted(stock, lambda p: c.prism(p, (0, -0.015, 0.14), (0.045, 0.08, 0.2), sides=4, bevel=0.3), -6,
           (0, 0, 0.05))
    pad = c.Part(RED)
    c.tilted(pad, lambda p: c.box(p, (0, -0.02, 0.245), (0.048, 0.088, 0.014), bevel=0.2), -6, (0, 0, 0.05))
    grip = c.Part(WOOD)
    c.tilted(grip, lambda p: c.box(p, (0, -0.045, 0.05), (0.034, 0.08, 0.045), bevel=0.3), -20, (0, 0, 0.04))
    pump = c.Part(WOOD)
    c.prism(pump, (0, 0.014, -0.3), (0.05, 0.042, 0.15), sides=8, bevel=0.2)
    ridges = c.Part(DARK)
    for i in range(6):
        c.box(ridges, (0, 0.014, -0.25 - i * 0.02), (0.054, 0.044, 0.006), bevel=0)
    shell = c.Part(RED)
    tube(shell, -0.02, -0.075, -0.03, 0.011, sides=8)
    brass = c.Part(BRASS)
    tube(brass, -0.01, -0.02, -0.03, 0.0115, sides=8)
    return [body, barrel, stock, pad, grip], [pump, ridges], [shell, brass]


@shape
def lmg():
    import math
    body = c.Part(DARK)
    c.box(body, (0, 0.025, -0.09), (0.056, 0.075, 0.3), bevel=0.2)  # receiver
    c.box(body, (0, 0.068, -0.1), (0.05, 0.014, 0.2), bevel=0.25)  # feed cover
    c.box(body, (0, 0.0, -0.27), (0.05, 0.05, 0.07), bevel=0.25)  # trunnion block
    barrel = c.Part(BLACK)
    tube(barrel, -0.3, -0.58, 0.03, 0.011)
    tube(barrel, -0.56, -0.6, 0.03, 0.015, sides=6)  # flash hider
    shroud = c.Part(STEEL)
    tube(shroud, -0.27, -0.47, 0.03, 0.022, sides=10)
    holes = c.Part(BLACK)
    for i in range(5):
        for k in range(3):
            a = (k - 1) * 0.9
            c.box(holes, (0.022 * math.sin(a), 0.03 + 0.022 * math.cos(a), -0.3 - i * 0.036),
                  (0.01, 0.006, 0.014), bevel=0)
    c.box(shroud, (0, 0.062, -0.52), (0.006, 0.03, 0.01), bevel=0.2)  # front post
    c.box(shroud, (0, 0.088, 0.02), (0.026, 0.02, 0.03), bevel=0.3)  # rear sight
    handle = c.Part(ORANGE)
    c.box(handle, (0, 0.125, -0.2), (0.018, 0.014, 0.12), bevel=0.35)  # carry handle
    for z in (-0.15, -0.25):
        c.box(handle, (0, 0.1, z), (0.014, 0.045, 0.014), bevel=0.3)
    bipod = c.Part(BLACK)
    c.box(bipod, (0, 0.005, -0.45), (0.04, 0.018, 0.025), bevel=0.3)  # clamp
    for sx in (-1, 1):
        # Folded forward under the barrel, splayed a little.
        c.along(bipod, (0.012 * sx, 0.0, -0.45), (0.024 * sx, -0.02, -0.6), 0.0055, sides=6, bevel=0.1)
        c.box(bipod, (0.025 * sx, -0.022, -0.605), (0.012, 0.008, 0.016), bevel=0.3)  # feet
    grip = c.Part(BLACK)
    c.tilted(grip, lambda p: c.box(p, (0, -0.05, 0.035), (0.034, 0.095, 0.044), bevel=0.3), -14, (0, 0, 0.02))
    c.box(grip, (0, -0.018, -0.005), (0.012, 0.008, 0.06), bevel=0.2)  # trigger guard
    stock = c.Part(POLY)
    c.prism(stock, (0, 0.005, 0.14), (0.045, 0.06, 0.2), sides=4, bevel=0.3)
    c.box(stock, (0, -0.035, 0.2), (0.02, 0.06, 0.09), bevel=0.3)  # cheek-to-toe web
    pad = c.Part(ORANGE)
    c.box(pad, (0, -0.012, 0.245), (0.05, 0.11, 0.014), bevel=0.25)
    charger = c.Part(ORANGE)
    c.box(charger, (0.038, 0.035, -0.13), (0.02, 0.014, 0.018), bevel=0.3)
    box_ = c.Part("#5e6b3c")  # olive ammunition box
    c.box(box_, (-0.01, -0.06, -0.1), (0.07, 0.1, 0.11), bevel=0.2)
    ribs = c.Part(STEEL)
    for y in (-0.035, -0.085):
        c.box(ribs, (-0.01, y, -0.1), (0.074, 0.008, 0.114), bevel=0)
    belt = c.Part(BRASS)
    for i in range(4):
        c.along(belt, (-0.034 + i * 0.012, -0.004, -0.105), (-0.034 + i * 0.012, -0.004, -0.075), 0.004,
                sides=6, bevel=0.1)
    return [body, barrel, shroud, holes, handle, bipod, grip, stock, pad], [charger], [box_, ribs, belt]


def main():
    c.reset()
    models = gun_models(load_weapons())
    missing = [key for key in models if key not in SHAPES]
    if missing:
        sys.exit(f"weapons.json: the model {missing[0]!r} has no shape here (a function {missing[0]}() under @shape)")
    # In the order the shapes stand here, so a new row leaves the others' meshes where they were.
    for key in [k for k in SHAPES if k in models]:
        body, action, mag = SHAPES[key]()
        for name, parts in (("Body", body), ("Action", action), ("Mag", mag)):
            c.build_mesh(key.capitalize() + name, parts, ao=0.45, ao_distance=0.06)
    c.export("weapons.glb")


main()
