"""The interface's pictures: icons and shapes drawn from distance functions, soft glows, rays and
vignettes drawn per pixel."""
import math

from content import raster, sprites
from content.sprites import white
from content.ui import S


def picture(name, w, h, layers):
    return sprites.drawn(S + name, w, h, layers)


def shape(name, kind, size=128, thickness=0.15):
    return sprites.shape(S + name, kind, size, thickness)


def pictures():
    W = (255, 255, 255, 255)
    shape("round", "RoundedRect", 128, 0.22)
    shape("disc", "Circle", 128)
    shape("ring", "Ring", 128, 0.12)
    shape("solid", "Solid", 8)
    picture("aim", 128, 128, [(raster.ring(0.5, 0.5, 0.36, 0.07), W),
                              (raster.circle(0.5, 0.5, 0.05), W),
                              (raster.union(raster.rect(0.47, 0.0, 0.53, 0.2), raster.rect(0.47, 0.8, 0.53, 1.0),
                                            raster.rect(0.0, 0.47, 0.2, 0.53), raster.rect(0.8, 0.47, 1.0, 0.53)), W)])
    picture("bullet", 48, 128, [(raster.union(raster.rect(0.2, 0.32, 0.8, 0.98, 0.05),
                                              raster.circle(0.5, 0.34, 0.3)), W)])
    # The shotgun's round: a shell's hull over its wider head; the bow's: an arrow, point up.
    picture("shell", 48, 128, [(raster.union(raster.rect(0.18, 0.04, 0.82, 0.72, 0.1), raster.rect(0.1, 0.78, 0.9, 0.98, 0.04)), W)])
    picture("arrow", 48, 128, [(raster.union(raster.polygon([(0.5, 0.0), (0.85, 0.24), (0.5, 0.18), (0.15, 0.24)]),
                                             raster.rect(0.42, 0.12, 0.58, 0.86),
                                             raster.polygon([(0.42, 0.66), (0.08, 0.86), (0.08, 1.0), (0.42, 0.84)]),
                                             raster.polygon([(0.58, 0.66), (0.92, 0.86), (0.92, 1.0), (0.58, 0.84)])), W)])
    picture("gear", 128, 128, [(raster.cut(raster.union(raster.circle(0.5, 0.5, 0.32),
                                                        *[raster.segment(0.5, 0.5, 0.5 + 0.42 * math.cos(a * 0.7854),
                                                                         0.5 + 0.42 * math.sin(a * 0.7854), 0.16)
                                                          for a in range(8)]),
                                            raster.circle(0.5, 0.5, 0.14)), W)])
    picture("speaker", 128, 128, [(raster.polygon([(0.12, 0.38), (0.3, 0.38), (0.52, 0.18), (0.52, 0.82), (0.3, 0.62), (0.12, 0.62)]), W),
                                  (raster.cut(raster.ring(0.52, 0.5, 0.2, 0.07), raster.rect(0, 0, 0.6, 1)), W),
                                  (raster.cut(raster.ring(0.52, 0.5, 0.34, 0.07), raster.rect(0, 0, 0.62, 1)), W)])
    picture("note", 128, 128, [(raster.union(raster.circle(0.32, 0.74, 0.13), raster.circle(0.72, 0.64, 0.13),
                                             raster.rect(0.4, 0.2, 0.46, 0.74), raster.rect(0.8, 0.12, 0.86, 0.64),
                                             raster.polygon([(0.4, 0.2), (0.86, 0.1), (0.86, 0.22), (0.4, 0.32)])), W)])
    picture("vibro", 128, 128, [(raster.cut(raster.rect(0.34, 0.16, 0.66, 0.84, 0.06), raster.rect(0.39, 0.24, 0.61, 0.72)), W),
                                (raster.union(raster.segment(0.2, 0.35, 0.2, 0.65, 0.05), raster.segment(0.8, 0.35, 0.8, 0.65, 0.05),
                                              raster.segment(0.1, 0.42, 0.1, 0.58, 0.05), raster.segment(0.9, 0.42, 0.9, 0.58, 0.05)), W)])
    # Four short strokes around the aim's centre, apart from it so the target stays visible.
    picture("hitmark", 96, 96, [(raster.union(raster.segment(0.12, 0.12, 0.34, 0.34, 0.09), raster.segment(0.88, 0.88, 0.66, 0.66, 0.09),
                                              raster.segment(0.12, 0.88, 0.34, 0.66, 0.09), raster.segment(0.88, 0.12, 0.66, 0.34, 0.09)),
                                 (255, 255, 255, 255))])
    rays_picture()
    glow_picture()
    picture("cross", 96, 96, [(raster.union(raster.segment(0.22, 0.22, 0.78, 0.78, 0.13),
                                            raster.segment(0.78, 0.22, 0.22, 0.78, 0.13)), W)])
    picture("coin", 96, 96, [(raster.circle(0.5, 0.5, 0.46), (255, 196, 40, 255)),
                             (raster.ring(0.5, 0.5, 0.34, 0.06), (255, 230, 120, 255)),
                             (raster.rect(0.44, 0.3, 0.56, 0.7), (255, 230, 120, 255))])
    picture("chest", 256, 224, [(raster.rect(0.08, 0.42, 0.92, 0.95, 0.04), (150, 92, 44, 255)),
                                (raster.rect(0.08, 0.12, 0.92, 0.44, 0.12), (178, 110, 52, 255)),
                                (raster.union(raster.rect(0.08, 0.4, 0.92, 0.48), raster.rect(0.2, 0.12, 0.27, 0.95),
                                              raster.rect(0.73, 0.12, 0.8, 0.95)), (235, 190, 60, 255)),
                                (raster.rect(0.43, 0.36, 0.57, 0.6, 0.03), (250, 220, 90, 255)),
                                (raster.circle(0.5, 0.5, 0.03), (90, 60, 20, 255))])
    edge_vignette()
    picture("vignette", 64, 128, [(raster.cut(raster.rect(0, 0, 1, 1), raster.rect(0.18, 0.1, 0.82, 0.9, 0.2)),
                                   (255, 255, 255, 255))])
    picture("lock", 96, 96, [(raster.cut(raster.ring(0.5, 0.36, 0.2, 0.08), raster.rect(0, 0.4, 1, 1)), W),
                             (raster.rect(0.24, 0.42, 0.76, 0.86, 0.06), W)])
    # A shade that fades out downward (the main menu's top band).
    white(S + "fade", 4, 128, lambda x, y: int(255 * (1 - y / 127) ** 1.5))
    picture("alert", 64, 64, [(raster.circle(0.5, 0.5, 0.46), (235, 60, 55, 255)),
                              (raster.union(raster.rect(0.45, 0.2, 0.55, 0.6, 0.03), raster.circle(0.5, 0.74, 0.07)), W)])


def glow_picture():
    """A soft round glow: full in the middle, gone at the rim."""
    w = 128

    def alpha(x, y):
        r = ((x + 0.5) / w - 0.5) ** 2 + ((y + 0.5) / w - 0.5) ** 2
        return int(255 * max(0.0, 1 - (r ** 0.5) / 0.5) ** 2)
    white(S + "glow", w, w, alpha)


def rays_picture():
    """Twelve soft light rays from the centre, fading out before the picture's edge."""
    n, w = 12, 256

    def alpha(x, y):
        dx, dy = (x + 0.5) / w - 0.5, (y + 0.5) / w - 0.5
        r = math.hypot(dx, dy)
        a = math.atan2(dy, dx) % (2 * math.pi / n) - math.pi / n  # angle from the nearest ray's axis
        ray = max(0.0, 1 - abs(a) / 0.13)
        fade = max(0.0, 1 - r / 0.5) ** 1.3
        return int(255 * min(1.0, ray * 1.6) * fade)
    white(S + "rays", w, w, alpha)


def edge_vignette():
    """A rim that is strongest at the screen's edges and gone a few per cent inside them."""
    w, h = 96, 208

    def alpha(x, y):
        # Distance to the nearest edge in canvas pixels of the 1080 x 2340 reference.
        d = min(x + 0.5, w - x - 0.5) * 1080 / w
        d = min(d, min(y + 0.5, h - y - 0.5) * 2340 / h)
        return int(255 * max(0.0, 1 - d / 120.0) ** 1.8)
    white(S + "edge_vignette", w, h, alpha)

