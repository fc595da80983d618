#!/usr/bin/env python3
"""Writes the start-up and main scenes: the director, the save manager, every screen of the
interface, their templates, animations and pictures; and the build list (main_scene/).

The level table and the weapon list come from the designer tables content/design/levels.json and
content/design/weapons.json. Run from the repository root: python3 tools/gen_main.py [--out DIR]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content.files import run  # noqa: E402
from main_scene.animation import ui_animation  # noqa: E402
from main_scene.pictures import pictures  # noqa: E402
from main_scene.scene import main_scene  # noqa: E402
from main_scene.templates import templates  # noqa: E402


def main():
    pictures()
    ui_animation()
    templates()
    main_scene()


if __name__ == "__main__":
    run(main)
