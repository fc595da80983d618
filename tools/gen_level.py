#!/usr/bin/env python3
"""Writes the level content: the player rig, run tracks, enemies, props, the level scenes (level/).

Reads the designer tables content/design/levels.json (worlds and level rows) and
content/design/scenes/*.json (each level scene's setting, sets, routes and placements), and writes
under content/generated/. Run from the repository root: python3 tools/gen_level.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content.files import run  # noqa: E402
from content.tables import load_enemies, load_game, load_levels  # noqa: E402
from level.enemies import enemy_animation, enemy_body, enemy_templates  # noqa: E402
from level.materials import materials  # noqa: E402
from level.player import player_animation, player_rig  # noqa: E402
from level.props import prop_templates  # noqa: E402
from level.scenes import level_scene, load_scene  # noqa: E402
from level.tracks import design_tracks  # noqa: E402


def main():
    table = load_levels()
    scenes = {name: load_scene(name) for name in table["scenes"]}
    enemies = load_enemies()
    game = load_game()
    materials()
    player_animation()
    player_rig(game)
    design_tracks(table, scenes)
    enemy_body(enemies["kinds"])
    enemy_animation()
    enemy_templates(enemies)
    prop_templates()
    for name, sc in scenes.items():
        level_scene(name, sc, enemies)


if __name__ == "__main__":
    run(main)
