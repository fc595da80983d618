"""The level materials: colours of the level kits, the player's body and the effects (the models
carry most of their colours in vertex colours, which the white "weapon" material leaves as they are)."""
from content.files import write

MATERIALS = {
    "ground": ([0.46, 0.47, 0.5], True),
    "road": ([0.30, 0.31, 0.34], True),
    "line": ([0.92, 0.88, 0.62], True),
    "wall_a": ([0.86, 0.74, 0.58], True),
    "wall_b": ([0.62, 0.72, 0.80], True),
    "wall_c": ([0.78, 0.60, 0.55], True),
    "roof": ([0.42, 0.36, 0.34], True),
    "crate": ([0.70, 0.52, 0.30], True),
    "concrete": ([0.66, 0.66, 0.64], True),
    "door": ([0.40, 0.28, 0.20], True),
    "metal": ([0.35, 0.38, 0.42], True),
    "skin": ([0.93, 0.76, 0.62], True),
    "sleeve": ([0.20, 0.26, 0.22], True),
    "glove": ([0.12, 0.12, 0.13], True),
    "boot": ([0.15, 0.13, 0.12], True),
    "pants": ([0.24, 0.27, 0.34], True),
    # The enemy's colours are in its model's vertex colours: these tint them.
    "enemy": ([1.0, 1.0, 1.0], True),
    "enemy_dark": ([0.30, 0.12, 0.12], True),
    # Weapon models carry their colours in vertex colours, like the enemies.
    "weapon": ([1.0, 1.0, 1.0], True),
    "barrel": ([0.85, 0.18, 0.12], True),
    "timed": ([0.30, 0.75, 0.95], True),
    "aim_line": ([1.0, 0.2, 0.2], False),
    # Harbour and warehouse.
    "quay": ([0.55, 0.55, 0.52], True),
    "water": ([0.16, 0.33, 0.42], True),
    "container_red": ([0.66, 0.2, 0.16], True),
    "container_blue": ([0.18, 0.33, 0.58], True),
    "container_green": ([0.24, 0.46, 0.3], True),
    "container_orange": ([0.86, 0.48, 0.16], True),
    "crane": ([0.93, 0.72, 0.12], True),
    "floor": ([0.52, 0.5, 0.47], True),
    "rack": ([0.85, 0.42, 0.12], True),
    "rack_back": ([0.46, 0.48, 0.52], True),
    "shed_wall": ([0.62, 0.64, 0.66], True),
    # The warehouse roof: seen from under it, in its own shade, lit by nothing (it casts no shadow).
    "shed_roof": ([0.36, 0.37, 0.39], False),
    "skylight": ([0.86, 0.9, 0.93], False),
}


# A warm rim on the living enemies: their silhouettes read at phone size against busy streets;
# the dead material has none, so a body on the ground reads darker.
ENEMY_RIM = {"rim": [0.95, 0.72, 0.42], "rimPower": 2.2}


def materials():
    for name, (col, lit) in MATERIALS.items():
        m = {"type": "Material", "color": col + [1], "lit": lit}
        if name == "enemy":
            m.update(ENEMY_RIM)
        write(f"materials/{name}.json", m)
    write("materials/enemy_outline.json",
          {"type": "Material", "color": [0.72, 0.22, 0.20, 1], "outline": True,
           "outlineColor": [1, 0.95, 0.3, 1], "outlineWidth": 0.04})
    # The dead look darkens each part's own colour rather than painting the body grey.
    write("materials/enemy_dead.json", {"type": "Material", "color": [0.55, 0.5, 0.5, 1], "lit": True,
                                        "tintsAuthored": True})

