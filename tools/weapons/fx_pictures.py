"""The pictures of the effects: particle shapes (flash, smoke, spark, drop, hit flash) and the marks
shots leave (bullet hole, blood pool, scorch). Particle pictures are white so each emitter's colour
tints them; marks carry their own colours. Drawn per pixel from smooth functions and a seeded value
noise, so the same code always writes the same files."""
import math

from content.fx import FX
from content.sprites import painted


def _hash(ix, iy, seed):
    h = (ix * 374761393 + iy * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 65535.0


def noise(x, y, seed, octaves=3):
    """Value noise in [0, 1], tiling nowhere; x and y in cells of the first octave."""
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        f = 2 ** o
        xf, yf = x * f, y * f
        ix, iy = math.floor(xf), math.floor(yf)
        tx, ty = xf - ix, yf - iy
        tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)
        a, b = _hash(ix, iy, seed + o), _hash(ix + 1, iy, seed + o)
        c, d = _hash(ix, iy + 1, seed + o), _hash(ix + 1, iy + 1, seed + o)
        total += amp * ((a + (b - a) * tx) * (1 - ty) + (c + (d - c) * tx) * ty)
        norm += amp
        amp *= 0.5
    return total / norm


def smooth(e0, e1, v):
    t = max(0.0, min(1.0, (v - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


def flash(u, v):
    # A hot core and five uneven tongues of flame.
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    tongues = 0.0
    for k, (ang, length) in enumerate(((0.3, 0.95), (1.55, 0.7), (2.6, 0.85), (3.9, 0.65), (5.1, 0.9))):
        d = math.atan2(math.sin(a - ang), math.cos(a - ang))
        width = 0.32 * (1 - r / length) if r < length else 0
        tongues = max(tongues, smooth(width, width * 0.3, abs(d) * r) if width > 0 else 0)
    core = math.exp(-(r / 0.28) ** 2)
    alpha = min(1.0, core * 1.2 + tongues * 0.85)
    white = min(1.0, core * 1.4)
    return 1.0, 0.85 + 0.15 * white, 0.6 + 0.4 * white, alpha


def smoke(u, v):
    r = math.hypot(u, v)
    n = noise(u * 2.2 + 5, v * 2.2 + 5, 7)
    edge = 0.62 + 0.3 * n
    alpha = smooth(edge, edge * 0.35, r) * (0.55 + 0.45 * noise(u * 4 + 1, v * 4 + 1, 11))
    shade = 0.78 + 0.22 * n
    return shade, shade, shade, alpha


def spark(u, v):
    # A streak along v: a bright thin core with a soft halo, tapering at both ends.
    along = 1 - abs(v)
    core = math.exp(-(u / 0.18) ** 2) * smooth(0.0, 0.5, along)
    halo = math.exp(-(u / 0.5) ** 2) * smooth(0.0, 0.8, along) * 0.4
    return 1.0, 1.0, 0.9, min(1.0, core + halo)


def drop(u, v):
    r = math.hypot(u, v * 0.9)
    alpha = smooth(0.9, 0.6, r)
    lit = 0.75 + 0.25 * smooth(0.5, 0.0, math.hypot(u + 0.3, v - 0.3))
    return lit, lit, lit, alpha


def hit(u, v):
    # The flash of a hit: a white star with eight sharp rays and a ring.
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    rays = abs(math.cos(4 * a)) ** 6 * smooth(0.95, 0.2, r)
    core = math.exp(-(r / 0.3) ** 2)
    ring = math.exp(-((r - 0.6) / 0.05) ** 2) * 0.35
    return 1.0, 1.0, 1.0, min(1.0, core + rays + ring)


def bullet_hole(u, v):
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    n = noise(math.cos(a) * 2 + 3, math.sin(a) * 2 + 3, 21)
    hole = smooth(0.2, 0.14, r)
    rim = smooth(0.42 + 0.12 * n, 0.2, r)
    cracks = sum(math.exp(-(math.atan2(math.sin(a - c), math.cos(a - c)) * r / 0.03) ** 2)
                 for c in (0.4, 1.9, 3.3, 4.6, 5.7)) * smooth(0.85, 0.3, r)
    dust = smooth(0.95, 0.35, r) * 0.35
    dark = max(hole, rim * 0.75, min(1.0, cracks) * 0.8)
    alpha = max(dark, dust)
    shade = 0.08 + 0.25 * (1 - dark) * (1 - hole)
    return shade, shade * 0.97, shade * 0.93, alpha


def blood_pool(u, v):
    r = math.hypot(u, v)
    a = math.atan2(v, u)
    n = noise(math.cos(a) * 1.6 + 9, math.sin(a) * 1.6 + 9, 31)
    edge = 0.45 + 0.28 * n
    body = smooth(edge, edge - 0.06, r)
    drops = 0.0
    for k in range(9):
        ang = k * 2.399 + 0.7
        dist = 0.62 + 0.3 * _hash(k, 3, 41)
        rad = 0.035 + 0.06 * _hash(k, 5, 43)
        drops = max(drops, smooth(rad, rad * 0.6, math.hypot(u - math.cos(ang) * dist, v - math.sin(ang) * dist)))
    alpha = max(body, drops) * 0.92
    wet = 0.1 * smooth(0.25, 0.0, math.hypot(u + 0.12, v - 0.12))  # a glint
    depth = 0.3 + 0.2 * noise(u * 3, v * 3, 47)
    return 0.38 + depth * 0.3 + wet, 0.02 + wet * 0.5, 0.03 + wet * 0.5, alpha


def scorch(u, v):
    r = math.hypot(u, v)
    n = noise(u * 2.5 + 2, v * 2.5 + 2, 53)
    alpha = smooth(0.75 + 0.25 * n, 0.15, r) * 0.85
    shade = 0.05 + 0.1 * n
    return shade, shade, shade, alpha


def fx_pictures():
    """Writes the pictures under sprites/fx/ and their sprites."""
    for name, (w, h), fn, ppu in (("flash", (64, 64), flash, None), ("smoke", (64, 64), smoke, None),
                                  ("spark", (16, 64), spark, None), ("drop", (32, 32), drop, None),
                                  ("hit", (64, 64), hit, None),
                                  # Marks are drawn by sprite renderers: sized by pixels per metre.
                                  ("bullet_hole", (64, 64), bullet_hole, 640),
                                  ("blood_pool", (128, 128), blood_pool, 110),
                                  ("scorch", (96, 96), scorch, 40)):
        painted(FX + name, w, h, fn, **({"pixelsPerUnit": ppu} if ppu else {}))
