#!/usr/bin/env python3
"""The web app's icons: the game's aim mark over a dusk sky, drawn with the content rasteriser.

    python3 tools/web_icons.py        writes web/icons/icon-192.png and icon-512.png

The icons are "maskable": everything that matters sits in the middle 80 %, so a launcher may
crop them to a circle or a rounded square."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from content import raster  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "web", "icons")
SIZES = [192, 512]

BACK = (11, 13, 18, 255)  # the page's background and theme colour
GLOW = (255, 122, 47, 255)
AMBER = (255, 179, 71, 255)
PALE = (255, 210, 122, 255)


def layers():
    full = raster.rect(0, 0, 1, 1)
    # The aim mark: a ring with four ticks and a dot, as the game's battle HUD draws it.
    ticks = raster.union(raster.segment(0.5, 0.2, 0.5, 0.34, 0.055), raster.segment(0.5, 0.66, 0.5, 0.8, 0.055),
                         raster.segment(0.2, 0.5, 0.34, 0.5, 0.055), raster.segment(0.66, 0.5, 0.8, 0.5, 0.055))
    return [
        (full, BACK),
        (raster.circle(0.5, 0.5, 0.36), (40, 22, 18, 255)),
        (raster.ring(0.5, 0.5, 0.25, 0.06), GLOW),
        (ticks, AMBER),
        (raster.circle(0.5, 0.5, 0.045), PALE),
    ]


def main():
    for size in SIZES:
        path = os.path.join(OUT, f"icon-{size}.png")
        raster.draw(path, size, size, layers())
        print(f"web_icons: wrote {os.path.relpath(path, ROOT)}")


if __name__ == "__main__":
    main()
