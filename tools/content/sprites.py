"""Pictures and the sprite files that show them: drawn from shapes (content/raster.py), from pixels,
or from a function of the picture's coordinates; and the shapes the renderer draws by itself."""
from content import raster
from content.files import out_path, write


def sprite_file(rel, image, **fields):
    """Writes the sprite rel that shows the picture image; returns the sprite's name."""
    return write(rel, {"type": "Sprite", "image": image, **fields})


def drawn(base, w, h, layers, **fields):
    """base.png drawn from layers of (shape, colour), and its sprite."""
    raster.draw(out_path(base + ".png"), w, h, layers)
    return sprite_file(base + ".json", base + ".png", **fields)


def pixels(base, w, h, rgba, **fields):
    """base.png from its RGBA bytes, row by row from the top, and its sprite."""
    raster.save_png(out_path(base + ".png"), w, h, rgba)
    return sprite_file(base + ".json", base + ".png", **fields)


def white(base, w, h, alpha, **fields):
    """A white picture (the image's colour tints it) with the alpha byte alpha(x, y) at each pixel,
    x and y counted from the top left; and its sprite."""
    px = []
    for y in range(h):
        for x in range(w):
            px += [255, 255, 255, alpha(x, y)]
    return pixels(base, w, h, px, **fields)


def painted(base, w, h, fn, **fields):
    """base.png with each pixel fn(u, v) -> (r, g, b, a) in 0..1, u and v across [-1, 1] (v up),
    and its sprite."""
    px = [0] * (w * h * 4)
    for j in range(h):
        for i in range(w):
            u, v = (i + 0.5) / w * 2 - 1, 1 - (j + 0.5) / h * 2
            k = (j * w + i) * 4
            px[k:k + 4] = [int(max(0, min(255, round(c * 255)))) for c in fn(u, v)]
    return pixels(base, w, h, px, **fields)


def shape(base, kind, size=128, thickness=0.15):
    """A sprite the renderer draws itself ("RoundedRect", "Circle", "Ring", "Solid")."""
    return write(base + ".json", {"type": "Sprite", "shape": kind, "size": size, "thickness": thickness})
