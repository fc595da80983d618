"""The range's pictures: the sniper's scope view, the holographic sight, the crosshair and the
targets' faces."""
from content import raster
from content.sprites import drawn

SP = "sprites/range/"


def pictures():
    W = (255, 255, 255, 255)
    black = (6, 8, 10, 255)
    # The sniper's view through the scope: black all round a round window, with a thin cross
    # and stadia marks, so the zoomed yard shows through the middle.
    # The window is a fifth of the picture across: at the aiming zoom it spans the screen's width
    # and the black covers the rest of the portrait view.
    R = 0.1
    c = 0.5
    drawn(SP + "scope_view", 768, 768, [
        (raster.cut(raster.rect(0, 0, 1, 1), raster.circle(c, c, R)), black),
        (raster.ring(c, c, R, 0.003), (40, 40, 40, 255)),
        (raster.union(raster.rect(c - R, c - 0.0015, c - R * 0.35, c + 0.0015),
                      raster.rect(c + R * 0.35, c - 0.0015, c + R, c + 0.0015),
                      raster.rect(c - 0.0015, c - R, c + 0.0015, c - R * 0.35),
                      raster.rect(c - 0.0015, c + R * 0.35, c + 0.0015, c + R)), black),
        (raster.union(raster.rect(c - 0.0005, c - R * 0.35, c + 0.0005, c + R * 0.35),
                      raster.rect(c - R * 0.35, c - 0.0005, c + R * 0.35, c + 0.0005)), black),
        (raster.union(*[raster.rect(c - 0.003, c + k * R * 0.08, c + 0.003, c + k * R * 0.08 + 0.0012)
                        for k in (1, 2, 3)]), black),
    ], pixelsPerUnit=100)
    # The grenade launcher's holographic sight: a red ring and dot.
    drawn(SP + "holo", 256, 256, [
        (raster.ring(0.5, 0.5, 0.3, 0.035), (255, 60, 40, 230)),
        (raster.circle(0.5, 0.5, 0.035), (255, 70, 50, 255)),
        (raster.union(raster.rect(0.49, 0.06, 0.51, 0.16), raster.rect(0.49, 0.84, 0.51, 0.94)), (255, 60, 40, 200))],
           pixelsPerUnit=100)
    drawn(SP + "crosshair", 96, 96, [
        (raster.union(raster.rect(0.47, 0.08, 0.53, 0.34), raster.rect(0.47, 0.66, 0.53, 0.92),
                      raster.rect(0.08, 0.47, 0.34, 0.53), raster.rect(0.66, 0.47, 0.92, 0.53)), W),
        (raster.circle(0.5, 0.5, 0.04), W)])
    # Rings of a wooden target's face, drawn on its board.
    drawn(SP + "target_face", 256, 256, [
        (raster.circle(0.5, 0.5, 0.48), (245, 242, 230, 255)),
        (raster.ring(0.5, 0.5, 0.4, 0.06), (205, 40, 30, 255)),
        (raster.ring(0.5, 0.5, 0.26, 0.06), (205, 40, 30, 255)),
        (raster.circle(0.5, 0.5, 0.12), (205, 40, 30, 255))], pixelsPerUnit=256)
