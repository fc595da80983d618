"""The range's materials: the yard, the targets and the rigs' parts."""
from content.files import write

M = "materials/range/"

MATERIALS = {
    "sand": [0.74, 0.66, 0.52], "wall": [0.7, 0.68, 0.64], "wall_cap": [0.5, 0.5, 0.5],
    "pine": [0.86, 0.7, 0.46], "post": [0.5, 0.36, 0.22], "target_red": [0.86, 0.16, 0.12],
    "target_white": [0.96, 0.95, 0.9], "stone": [0.6, 0.6, 0.58], "steel": [0.46, 0.5, 0.56],
    "steel_dark": [0.24, 0.26, 0.3], "dummy": [0.86, 0.66, 0.46], "dummy_dark": [0.36, 0.3, 0.26],
    "crate": [0.66, 0.48, 0.28], "sign": [0.95, 0.72, 0.14], "lane": [0.93, 0.92, 0.86],
    "gun_black": [0.13, 0.14, 0.16], "gun_grey": [0.3, 0.32, 0.35], "gun_tan": [0.62, 0.52, 0.36],
    "gun_olive": [0.32, 0.37, 0.24], "warhead": [0.42, 0.46, 0.3], "brass": [0.85, 0.66, 0.26],
    "grenade": [0.26, 0.32, 0.2], "glove": [0.12, 0.12, 0.13], "sleeve": [0.2, 0.26, 0.22],
}


UNLIT = {
    # The scope's lens: dark glass at rest; the rig gives it its aiming colour.
    "lens": [0.08, 0.12, 0.2, 1], "sight_glass": [0.45, 0.75, 0.9, 0.25],
    "flame": [1, 0.7, 0.25, 1],
}


def materials():
    for name, col in MATERIALS.items():
        write(f"{M}{name}.json", {"type": "Material", "color": col + [1], "lit": True})
    for name, col in UNLIT.items():
        write(f"{M}{name}.json", {"type": "Material", "color": col, "lit": False})

