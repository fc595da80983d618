#!/usr/bin/env python3
"""Writes the weapons: data assets, first-person models with their rigs, bullets, casings,
sound recipes, the audio mixer, the player data, the effect pictures and the weapon icons'
sprite descriptions (the icons themselves are rendered from the models by tools/make_art) (weapons/).

The weapon table and the player's start data are designer tables (content/design/weapons.json,
content/design/player.json); the model shapes, sounds and icons stay here.
Run from the repository root: python3 tools/gen_weapons.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content.files import run  # noqa: E402
from content.tables import load_weapons  # noqa: E402
from weapons.data import check_weapons, icons, weapon_models  # noqa: E402
from weapons.fx_pictures import fx_pictures  # noqa: E402
from weapons.projectiles import projectile_templates  # noqa: E402
from weapons.sounds import game_sounds, sounds  # noqa: E402


def main():
    weapons = check_weapons(load_weapons())
    fx_pictures()
    sounds()
    game_sounds()
    projectile_templates()
    weapon_models(weapons)
    icons(weapons)


if __name__ == "__main__":
    run(main)
