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
    icons()


def arrow(angle):
    """A bold arrow pointing along angle (degrees, 0: right, 90: up), in the unit box."""
    import math
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)   # y down
    vx, vy = -uy, ux

    def p(t, s):
        return (0.5 + ux * t + vx * s, 0.5 + uy * t + vy * s)
    return raster.union(raster.polygon([p(0.36, 0), p(0.02, 0.3), p(0.02, -0.3)]),
                        raster.polygon([p(0.05, 0.11), p(0.05, -0.11), p(-0.34, -0.11), p(-0.34, 0.11)]))


def icons():
    """The range's button icons, white (the image's colour tints them)."""
    W = (255, 255, 255, 255)
    ic = SP + "icon_"
    drawn(ic + "back", 128, 128, [(arrow(180), W)])
    for name, angle in (("up", 90), ("down", 270), ("left", 180), ("right", 0)):
        drawn(ic + name, 96, 96, [(arrow(angle), W)])
    # Swap: two arrows, one each way.
    drawn(ic + "swap", 128, 128, [
        (raster.union(raster.polygon([(0.92, 0.32), (0.68, 0.12), (0.68, 0.52)]), raster.rect(0.12, 0.26, 0.7, 0.38),
                      raster.polygon([(0.08, 0.68), (0.32, 0.48), (0.32, 0.88)]), raster.rect(0.3, 0.62, 0.88, 0.74)), W)])
    drawn(ic + "move", 128, 128, [
        (raster.union(raster.polygon([(0.5, 0.04), (0.36, 0.22), (0.64, 0.22)]),
                      raster.polygon([(0.5, 0.96), (0.36, 0.78), (0.64, 0.78)]),
                      raster.polygon([(0.04, 0.5), (0.22, 0.36), (0.22, 0.64)]),
                      raster.polygon([(0.96, 0.5), (0.78, 0.36), (0.78, 0.64)]),
                      raster.rect(0.45, 0.2, 0.55, 0.8), raster.rect(0.2, 0.45, 0.8, 0.55)), W)])
    drawn(ic + "clock", 128, 128, [
        (raster.union(raster.ring(0.5, 0.5, 0.38, 0.09), raster.segment(0.5, 0.5, 0.5, 0.24, 0.08),
                      raster.segment(0.5, 0.5, 0.68, 0.6, 0.08)), W)])
    drawn(ic + "aim", 128, 128, [
        (raster.union(raster.ring(0.5, 0.5, 0.3, 0.07), raster.circle(0.5, 0.5, 0.06),
                      raster.rect(0.47, 0.04, 0.53, 0.26), raster.rect(0.47, 0.74, 0.53, 0.96),
                      raster.rect(0.04, 0.47, 0.26, 0.53), raster.rect(0.74, 0.47, 0.96, 0.53)), W)])
    drawn(ic + "reload", 128, 128, [
        (raster.union(raster.cut(raster.ring(0.5, 0.52, 0.32, 0.1), raster.rect(0.5, 0.0, 1.0, 0.45)),
                      raster.polygon([(0.5, 0.06), (0.72, 0.2), (0.5, 0.34)])), W)])
    drawn(ic + "more", 128, 128, [
        (raster.union(raster.circle(0.2, 0.5, 0.09), raster.circle(0.5, 0.5, 0.09), raster.circle(0.8, 0.5, 0.09)), W)])
    drawn(ic + "run", 96, 96, [
        (raster.union(raster.polygon([(0.2, 0.2), (0.5, 0.5), (0.2, 0.8), (0.2, 0.62), (0.34, 0.5), (0.2, 0.38)]),
                      raster.polygon([(0.5, 0.2), (0.8, 0.5), (0.5, 0.8), (0.5, 0.62), (0.64, 0.5), (0.5, 0.38)])), W)])
