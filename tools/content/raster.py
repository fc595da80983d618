"""A tiny anti-aliased rasteriser for UI pictures: shapes as signed-distance functions, PNG out."""
import math
import os
import struct
import zlib


def save_png(full, w, h, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[y * w * 4:(y + 1) * w * 4]) for y in range(h))

    def chunk(t, d):
        c = struct.pack(">I", len(d)) + t + d
        return c + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


# Distance functions in a unit box (x right, y down, 0..1); negative inside.
def circle(cx, cy, rad):
    return lambda x, y: math.hypot(x - cx, y - cy) - rad


def ring(cx, cy, rad, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - rad) - width / 2


def rect(x0, y0, x1, y1, corner=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - corner, (y1 - y0) / 2 - corner

    def f(x, y):
        dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - corner
    return f


def segment(x0, y0, x1, y1, width):
    def f(x, y):
        px, py, bx, by = x - x0, y - y0, x1 - x0, y1 - y0
        h = max(0, min(1, (px * bx + py * by) / (bx * bx + by * by)))
        return math.hypot(px - bx * h, py - by * h) - width / 2
    return f


def polygon(points):
    def f(x, y):
        d = float("inf")
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[(i + 1) % n]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            h = max(0, min(1, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -d if inside else d
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def draw(full, w, h, layers, supersample=1):
    """layers: list of (sdf, (r, g, b, a)); later layers paint over earlier ones."""
    px = [0] * (w * h * 4)
    aa = 1.5 / max(w, h)
    for j in range(h):
        for i in range(w):
            x, y = (i + 0.5) / w, (j + 0.5) / h
            r = g = b = a = 0.0
            for f, col in layers:
                d = f(x, y)
                cover = max(0.0, min(1.0, 0.5 - d / aa))
                if cover <= 0:
                    continue
                ca = col[3] / 255 * cover
                r = col[0] * ca + r * (1 - ca)
                g = col[1] * ca + g * (1 - ca)
                b = col[2] * ca + b * (1 - ca)
                a = ca + a * (1 - ca)
            k = (j * w + i) * 4
            if a > 0:
                px[k:k + 4] = [int(min(255, r / a)), int(min(255, g / a)), int(min(255, b / a)), int(a * 255)]
    save_png(full, w, h, px)
