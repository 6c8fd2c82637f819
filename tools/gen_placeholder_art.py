#!/usr/bin/python3
"""Writes the placeholder art in content/art/: PNG atlases beside the JSON
rectangles the content service reads ({"texture": address, "sprites":
{name: [x, y, width, height]}}, plus "borders": {name: [left, bottom,
right, top]} for the nine-slice sprites), and registers every file in
content/catalog.json under the label "art".

Every brick colour has its own shape as well as its own hue (the hues come
from a colour-blind-safe palette), so the board reads without colour.

Needs Debian's python3-pil. Run from the repository root; the output is
committed, nothing runs this at build time."""
import hashlib
import json
import math
import re
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

from catalog_lines import register

OUT = Path("content/art")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SS = 4  # drawn this many times larger, then scaled down for smooth edges
ATLAS_WIDTH = 512
PAD = 2

# A colour-blind-safe palette (Okabe and Ito) with a violet added.
ORANGE = (230, 159, 0)
SKY = (86, 180, 233)
GREEN = (0, 158, 115)
YELLOW = (240, 228, 66)
BLUE = (0, 114, 178)
VERMILLION = (213, 94, 0)
PINK = (204, 121, 167)
VIOLET = (120, 80, 190)
GREY = (150, 150, 155)
DARK = (40, 40, 48)
WHITE = (255, 255, 255)
GOLD = (236, 186, 40)
RUBY = (200, 30, 70)
BROWN = (140, 90, 50)


def shade(c, f):
    return tuple(max(0, min(255, int(v * f))) for v in c[:3])


def rgba(c, a=255):
    return (*c[:3], a)


def font(px):
    return ImageFont.truetype(FONT, max(6, int(px)))


# --- shapes in a square of side s ------------------------------------------


def regular(cx, cy, r, n, start=-90.0):
    return [(cx + r * math.cos(math.radians(start + 360.0 * i / n)),
             cy + r * math.sin(math.radians(start + 360.0 * i / n))) for i in range(n)]


def star_points(cx, cy, r, n=5, inner=0.45):
    pts = []
    for i in range(2 * n):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(-90 + 180.0 * i / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def heart_points(cx, cy, r):
    pts = []
    for i in range(64):
        t = 2 * math.pi * i / 64
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * r / 17, cy - y * r / 17 + r * 0.1))
    return pts


def shape(d, kind, s, fill, outline=None, width=None, margin=0.1):
    outline = outline or shade(fill, 0.45)
    width = width or max(2, int(s * 0.05))
    c = s / 2
    r = s * (0.5 - margin)
    if kind == "circle":
        d.ellipse([c - r, c - r, c + r, c + r], fill=rgba(fill), outline=rgba(outline), width=width)
        return
    if kind == "square":
        q = r * 0.86
        d.rounded_rectangle([c - q, c - q, c + q, c + q], radius=s * 0.08, fill=rgba(fill), outline=rgba(outline),
                            width=width)
        return
    pts = {
        "triangle": lambda: [(c, c - r), (c + r * 0.95, c + r * 0.75), (c - r * 0.95, c + r * 0.75)],
        "diamond": lambda: [(c, c - r), (c + r * 0.8, c), (c, c + r), (c - r * 0.8, c)],
        "hexagon": lambda: regular(c, c, r, 6, 0.0),
        "star": lambda: star_points(c, c, r * 1.05),
        "heart": lambda: heart_points(c, c, r),
    }[kind]()
    d.polygon(pts, fill=rgba(fill))
    d.line(pts + [pts[0]], fill=rgba(outline), width=width, joint="curve")


def over(d, paint):
    """Paints on a layer laid over what is drawn: drawing straight on an
    RGBA image would replace pixels, and a translucent touch would punch a
    hole instead of tinting."""
    layer = Image.new("RGBA", d._image.size, (0, 0, 0, 0))
    paint(ImageDraw.Draw(layer))
    d._image.alpha_composite(layer)


def shine(d, s, x=0.33, y=0.3, r=0.09):
    over(d, lambda o: o.ellipse([s * (x - r), s * (y - r * 0.7), s * (x + r), s * (y + r * 0.7)],
                                fill=(255, 255, 255, 130)))


def text(d, s, label, colour=WHITE, size=0.4, y=0.5, outline=DARK):
    f = font(s * size)
    d.text((s / 2, s * y), label, font=f, fill=rgba(colour), anchor="mm", stroke_width=max(1, int(s * 0.02)),
           stroke_fill=rgba(outline))


# --- the atlas --------------------------------------------------------------


class Atlas:
    def __init__(self, address, file, bound=False, aliases=()):
        self.address = address
        self.file = file
        # Other addresses screens ask for the same atlas by (with the
        # ".spriteatlas" suffix, say): catalogue entries of the same file.
        self.aliases = list(aliases)
        # Layouts bind sprites of a bound atlas by guid (AtlasedSpriteBinder).
        self.bound = bound
        self.sprites = []  # (name, image, border)

    def add(self, name, w, h, draw, border=None):
        big = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
        draw(ImageDraw.Draw(big), w * SS, h * SS)
        image = big.resize((w, h), Image.LANCZOS)
        if any(n == name for n, _, _ in self.sprites):
            raise SystemExit(f"{self.file}: sprite {name} twice")
        self.sprites.append((name, image, border))

    def copy(self, name, image):
        """Takes a sprite drawn for another atlas as it stands."""
        if any(n == name for n, _, _ in self.sprites):
            raise SystemExit(f"{self.file}: sprite {name} twice")
        self.sprites.append((name, image, None))

    def image(self, name):
        return next(img for n, img, _ in self.sprites if n == name)

    def square(self, name, size, draw, border=None):
        self.add(name, size, size, lambda d, w, h: draw(d, w), border)

    def write(self):
        # Shelves, tallest first; sprites keep their order within a height.
        order = sorted(range(len(self.sprites)), key=lambda i: -self.sprites[i][1].height)
        x, y, shelf = PAD, PAD, 0
        places = {}
        for i in order:
            img = self.sprites[i][1]
            if x + img.width + PAD > ATLAS_WIDTH:
                x, y, shelf = PAD, y + shelf + PAD, 0
            places[i] = (x, y)
            x += img.width + PAD
            shelf = max(shelf, img.height)
        height = y + shelf + PAD
        sheet = Image.new("RGBA", (ATLAS_WIDTH, height), (0, 0, 0, 0))
        rects, borders = {}, {}
        for i, (name, img, border) in enumerate(self.sprites):
            px, py = places[i]
            sheet.paste(img, (px, py))
            rects[name] = [px, py, img.width, img.height]
            if border:
                borders[name] = list(border)
        OUT.mkdir(parents=True, exist_ok=True)
        sheet.save(OUT / f"{self.file}.png", optimize=True)
        doc = {"texture": self.texture_address(), "sprites": rects}
        if borders:
            doc["borders"] = borders
        (OUT / f"{self.file}.json").write_text(json.dumps(doc, indent=1) + "\n")

    def texture_address(self):
        return self.address + ".png"

    def entries(self):
        return [
            {"address": self.texture_address(), "type": "Texture", "file": f"art/{self.file}.png", "labels": ["art"]},
            {"address": self.address, "type": "SpriteAtlas", "file": f"art/{self.file}.json", "labels": ["art"],
             **({"guid": hashlib.sha256(self.address.encode()).hexdigest()[:32]} if self.bound else {})},
        ] + [{"address": alias, "type": "SpriteAtlas", "file": f"art/{self.file}.json", "labels": ["art"]}
             for alias in self.aliases]


# --- glyphs shared by several atlases -------------------------------------------


def coin(colour, letter):
    def draw(d, s):
        shape(d, "circle", s, colour, margin=0.08)
        r = s * 0.3
        d.ellipse([s / 2 - r, s / 2 - r, s / 2 + r, s / 2 + r], outline=rgba(shade(colour, 0.6)), width=int(s * 0.03))
        text(d, s, letter, WHITE, 0.34)
        shine(d, s)
    return draw


def gem(colour):
    def draw(d, s):
        c = s / 2
        top = [(c - s * 0.3, s * 0.3), (c + s * 0.3, s * 0.3), (c + s * 0.42, s * 0.42), (c, s * 0.88),
               (c - s * 0.42, s * 0.42)]
        d.polygon(top, fill=rgba(colour), outline=rgba(shade(colour, 0.45)))
        d.line(top + [top[0]], fill=rgba(shade(colour, 0.45)), width=int(s * 0.04))
        d.polygon([(c - s * 0.3, s * 0.3), (c + s * 0.3, s * 0.3), (c + s * 0.16, s * 0.42), (c - s * 0.16, s * 0.42)],
                  fill=rgba(shade(colour, 1.35)))
        d.line([(c - s * 0.16, s * 0.42), (c, s * 0.88), (c + s * 0.16, s * 0.42)], fill=rgba(shade(colour, 0.7)),
               width=int(s * 0.02))
    return draw


def heart(colour=VERMILLION):
    def draw(d, s):
        shape(d, "heart", s, colour, margin=0.1)
        shine(d, s, 0.32, 0.33)
    return draw


def star(colour=YELLOW):
    def draw(d, s):
        shape(d, "star", s, colour, margin=0.06)
    return draw


def plane(colour=SKY):
    def draw(d, s):
        c = s / 2
        body = [(c, s * 0.08), (c + s * 0.07, s * 0.2), (c + s * 0.07, s * 0.42), (c + s * 0.44, s * 0.58),
                (c + s * 0.44, s * 0.66), (c + s * 0.07, s * 0.58), (c + s * 0.06, s * 0.78), (c + s * 0.2, s * 0.88),
                (c + s * 0.2, s * 0.93), (c, s * 0.89), (c - s * 0.2, s * 0.93), (c - s * 0.2, s * 0.88),
                (c - s * 0.06, s * 0.78), (c - s * 0.07, s * 0.58), (c - s * 0.44, s * 0.66), (c - s * 0.44, s * 0.58),
                (c - s * 0.07, s * 0.42), (c - s * 0.07, s * 0.2)]
        d.polygon(body, fill=rgba(colour))
        d.line(body + [body[0]], fill=rgba(shade(colour, 0.4)), width=int(s * 0.035), joint="curve")
    return draw


def mirror_ball(d, s):
    c, r = s / 2, s * 0.42
    d.ellipse([c - r, c - r, c + r, c + r], fill=rgba((200, 205, 215)), outline=rgba(DARK), width=int(s * 0.04))
    for i in range(1, 6):
        y = c - r + 2 * r * i / 6
        half = math.sqrt(max(0.0, r * r - (y - c) ** 2))
        d.line([(c - half, y), (c + half, y)], fill=rgba((110, 115, 130)), width=int(s * 0.015))
    for i in range(1, 6):
        x = c - r + 2 * r * i / 6
        half = math.sqrt(max(0.0, r * r - (x - c) ** 2))
        d.line([(x, c - half), (x, c + half)], fill=rgba((110, 115, 130)), width=int(s * 0.015))
    for (x, y, col) in ((0.36, 0.34, PINK), (0.6, 0.45, SKY), (0.45, 0.64, YELLOW), (0.66, 0.3, GREEN)):
        d.rectangle([s * x, s * y, s * (x + 0.07), s * (y + 0.07)], fill=rgba(col))
    d.polygon(star_points(s * 0.78, s * 0.2, s * 0.12, 4, 0.3), fill=rgba(WHITE))


def bomb(d, s):
    c = s / 2
    r = s * 0.33
    d.ellipse([c - r, c - r + s * 0.08, c + r, c + r + s * 0.08], fill=rgba(DARK), outline=rgba((10, 10, 10)),
              width=int(s * 0.03))
    d.rectangle([c - s * 0.08, s * 0.2, c + s * 0.08, s * 0.3], fill=rgba(GREY))
    d.line([(c, s * 0.2), (c + s * 0.12, s * 0.1)], fill=rgba(BROWN), width=int(s * 0.04))
    d.polygon(star_points(c + s * 0.18, s * 0.1, s * 0.1, 6, 0.4), fill=rgba(ORANGE))
    shine(d, s, 0.38, 0.48, 0.08)


def missile(horizontal):
    def draw(d, s):
        c = s / 2
        shape(d, "circle", s, YELLOW, margin=0.06)
        w = s * 0.09
        d.rectangle([s * 0.26, c - w, s * 0.74, c + w], fill=rgba(VERMILLION))
        d.polygon([(s * 0.1, c), (s * 0.3, c - s * 0.18), (s * 0.3, c + s * 0.18)], fill=rgba(VERMILLION))
        d.polygon([(s * 0.9, c), (s * 0.7, c - s * 0.18), (s * 0.7, c + s * 0.18)], fill=rgba(VERMILLION))
        d.line([(s * 0.1, c), (s * 0.3, c - s * 0.18), (s * 0.3, c - w), (s * 0.7, c - w), (s * 0.7, c - s * 0.18),
                (s * 0.9, c), (s * 0.7, c + s * 0.18), (s * 0.7, c + w), (s * 0.3, c + w), (s * 0.3, c + s * 0.18),
                (s * 0.1, c)], fill=rgba(DARK), width=int(s * 0.03))
    if horizontal:
        return draw

    def rotated(d, s):
        layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
        draw(ImageDraw.Draw(layer), s)
        d._image.alpha_composite(layer.rotate(90))
    return rotated


def card(colour, label, caption=None, glyph=None):
    """An icon on a rounded card: a glyph or a big label, a caption below."""
    def draw(d, s):
        m = s * 0.06
        d.rounded_rectangle([m, m, s - m, s - m], radius=s * 0.16, fill=rgba(colour),
                            outline=rgba(shade(colour, 0.5)), width=int(s * 0.04))
        if glyph:
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            glyph(ImageDraw.Draw(layer), s)
            small = layer.resize((int(s * 0.7), int(s * 0.7)), Image.LANCZOS)
            d._image.alpha_composite(small, (int(s * 0.15), int(s * (0.06 if caption else 0.15))))
        elif label:
            text(d, s, label, WHITE, 0.36 if len(label) < 3 else 0.26, 0.44 if caption else 0.5)
        if caption:
            text(d, s, caption, WHITE, 0.2, 0.82)
    return draw


def gear(d, s):
    c = s / 2
    pts = []
    for i in range(16):
        r = s * (0.42 if i % 2 == 0 else 0.32)
        for k in (-1, 1):
            a = math.radians(360.0 * i / 16 + k * 360.0 / 64)
            pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    d.polygon(pts, fill=rgba(GREY), outline=rgba(DARK))
    d.line(pts + [pts[0]], fill=rgba(DARK), width=int(s * 0.03))
    r = s * 0.13
    d.ellipse([c - r, c - r, c + r, c + r], fill=rgba(DARK))


def lock(d, s):
    c = s / 2
    d.arc([c - s * 0.2, s * 0.12, c + s * 0.2, s * 0.56], 180, 360, fill=rgba(GREY), width=int(s * 0.09))
    d.line([(c - s * 0.2, s * 0.34), (c - s * 0.2, s * 0.46)], fill=rgba(GREY), width=int(s * 0.09))
    d.line([(c + s * 0.2, s * 0.34), (c + s * 0.2, s * 0.46)], fill=rgba(GREY), width=int(s * 0.09))
    d.rounded_rectangle([s * 0.2, s * 0.44, s * 0.8, s * 0.9], radius=s * 0.06, fill=rgba(GOLD),
                        outline=rgba(shade(GOLD, 0.5)), width=int(s * 0.04))
    d.ellipse([c - s * 0.06, s * 0.58, c + s * 0.06, s * 0.7], fill=rgba(DARK))
    d.rectangle([c - s * 0.025, s * 0.66, c + s * 0.025, s * 0.8], fill=rgba(DARK))


def close(d, s):
    shape(d, "circle", s, VERMILLION, margin=0.08)
    w = int(s * 0.1)
    d.line([(s * 0.32, s * 0.32), (s * 0.68, s * 0.68)], fill=rgba(WHITE), width=w)
    d.line([(s * 0.68, s * 0.32), (s * 0.32, s * 0.68)], fill=rgba(WHITE), width=w)


def back(d, s):
    shape(d, "circle", s, BLUE, margin=0.08)
    d.polygon([(s * 0.24, s * 0.5), (s * 0.5, s * 0.26), (s * 0.5, s * 0.4), (s * 0.76, s * 0.4), (s * 0.76, s * 0.6),
               (s * 0.5, s * 0.6), (s * 0.5, s * 0.74)], fill=rgba(WHITE))


def plus(d, s):
    shape(d, "circle", s, GREEN, margin=0.08)
    w = int(s * 0.12)
    d.line([(s * 0.5, s * 0.26), (s * 0.5, s * 0.74)], fill=rgba(WHITE), width=w)
    d.line([(s * 0.26, s * 0.5), (s * 0.74, s * 0.5)], fill=rgba(WHITE), width=w)


def check(d, s):
    shape(d, "circle", s, GREEN, margin=0.08)
    d.line([(s * 0.28, s * 0.52), (s * 0.44, s * 0.68), (s * 0.74, s * 0.34)], fill=rgba(WHITE), width=int(s * 0.11),
           joint="curve")


def mail(d, s):
    d.rounded_rectangle([s * 0.1, s * 0.24, s * 0.9, s * 0.78], radius=s * 0.05, fill=rgba((245, 240, 225)),
                        outline=rgba(DARK), width=int(s * 0.04))
    d.line([(s * 0.1, s * 0.26), (s * 0.5, s * 0.56), (s * 0.9, s * 0.26)], fill=rgba(DARK), width=int(s * 0.04))


def info(d, s):
    shape(d, "circle", s, SKY, margin=0.08)
    text(d, s, "i", WHITE, 0.5)


def clock(d, s):
    shape(d, "circle", s, (245, 240, 225), outline=DARK, margin=0.08)
    d.line([(s * 0.5, s * 0.5), (s * 0.5, s * 0.24)], fill=rgba(DARK), width=int(s * 0.06))
    d.line([(s * 0.5, s * 0.5), (s * 0.7, s * 0.58)], fill=rgba(DARK), width=int(s * 0.05))


def swap(d, s):
    shape(d, "circle", s, SKY, margin=0.08)
    d.polygon([(s * 0.2, s * 0.38), (s * 0.42, s * 0.2), (s * 0.42, s * 0.3), (s * 0.78, s * 0.3), (s * 0.78, s * 0.46),
               (s * 0.42, s * 0.46), (s * 0.42, s * 0.56)], fill=rgba(WHITE))
    d.polygon([(s * 0.8, s * 0.62), (s * 0.58, s * 0.44), (s * 0.58, s * 0.54), (s * 0.22, s * 0.54),
               (s * 0.22, s * 0.7), (s * 0.58, s * 0.7), (s * 0.58, s * 0.8)], fill=rgba(DARK))


def hammer(d, s):
    d.line([(s * 0.3, s * 0.84), (s * 0.62, s * 0.36)], fill=rgba(BROWN), width=int(s * 0.1))
    head = [(s * 0.4, s * 0.2), (s * 0.62, s * 0.06), (s * 0.9, s * 0.46), (s * 0.68, s * 0.6)]
    d.polygon(head, fill=rgba(GREY))
    d.line(head + [head[0]], fill=rgba(DARK), width=int(s * 0.04))


def sphere_hit(d, s):
    d.polygon(star_points(s / 2, s / 2, s * 0.46, 8, 0.6), fill=rgba(ORANGE))
    r = s * 0.24
    d.ellipse([s / 2 - r, s / 2 - r, s / 2 + r, s / 2 + r], fill=rgba(VIOLET), outline=rgba(DARK), width=int(s * 0.03))
    shine(d, s, 0.44, 0.42, 0.07)


def bomb_missile(d, s):
    layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
    missile(True)(ImageDraw.Draw(layer), s)
    d._image.alpha_composite(layer.resize((int(s * 0.6), int(s * 0.6)), Image.LANCZOS), (int(s * 0.4), int(s * 0.4)))
    layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
    bomb(ImageDraw.Draw(layer), s)
    d._image.alpha_composite(layer.resize((int(s * 0.66), int(s * 0.66)), Image.LANCZOS), (0, 0))


def clay(n):
    def draw(d, s):
        colours = [BROWN, ORANGE, PINK, SKY, GREEN]
        blob = [(s * (0.5 + 0.38 * math.cos(a) * (1 + 0.08 * math.sin(3 * a))),
                 s * (0.55 + 0.32 * math.sin(a) * (1 + 0.08 * math.cos(2 * a)))) for a in
                [2 * math.pi * i / 40 for i in range(40)]]
        col = colours[(n - 1) % len(colours)]
        d.polygon(blob, fill=rgba(col))
        d.line(blob + [blob[0]], fill=rgba(shade(col, 0.45)), width=int(s * 0.04))
        text(d, s, str(n), WHITE, 0.36, 0.56)
    return draw


def wheel(d, s):
    c, r = s / 2, s * 0.42
    cols = [VERMILLION, YELLOW, GREEN, SKY, BLUE, PINK]
    for i, col in enumerate(cols):
        d.pieslice([c - r, c - r, c + r, c + r], i * 60 - 90, (i + 1) * 60 - 90, fill=rgba(col))
    d.ellipse([c - r, c - r, c + r, c + r], outline=rgba(DARK), width=int(s * 0.04))
    d.ellipse([c - s * 0.07, c - s * 0.07, c + s * 0.07, c + s * 0.07], fill=rgba(WHITE), outline=rgba(DARK))
    d.polygon([(c, s * 0.02), (c - s * 0.06, s * 0.12), (c + s * 0.06, s * 0.12)], fill=rgba(DARK))


def pumpkin(d, s):
    for dx in (-0.16, 0.16, 0.0):
        d.ellipse([s * (0.22 + dx), s * 0.28, s * (0.78 + dx), s * 0.88], fill=rgba(ORANGE),
                  outline=rgba(shade(ORANGE, 0.5)), width=int(s * 0.03))
    d.rectangle([s * 0.46, s * 0.14, s * 0.54, s * 0.3], fill=rgba(GREEN))
    d.polygon([(s * 0.34, s * 0.5), (s * 0.42, s * 0.5), (s * 0.38, s * 0.42)], fill=rgba(DARK))
    d.polygon([(s * 0.58, s * 0.5), (s * 0.66, s * 0.5), (s * 0.62, s * 0.42)], fill=rgba(DARK))
    d.polygon([(s * 0.34, s * 0.64), (s * 0.66, s * 0.64), (s * 0.5, s * 0.76)], fill=rgba(DARK))


def pile(draw_one, n, count=True):
    def draw(d, s):
        spots = [(0.5, 0.55), (0.3, 0.62), (0.7, 0.62), (0.4, 0.36), (0.6, 0.36)][:n]
        for (x, y) in sorted(spots, key=lambda p: p[1]):
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            draw_one(ImageDraw.Draw(layer), s)
            small = layer.resize((int(s * 0.5), int(s * 0.5)), Image.LANCZOS)
            d._image.alpha_composite(small, (int(s * (x - 0.25)), int(s * (y - 0.25))))
        if count:
            text(d, s, str(n), WHITE, 0.22, 0.88)
    return draw


def shirt(d, s):
    pts = [(s * 0.3, s * 0.16), (s * 0.42, s * 0.2), (s * 0.58, s * 0.2), (s * 0.7, s * 0.16), (s * 0.92, s * 0.36),
           (s * 0.8, s * 0.48), (s * 0.72, s * 0.42), (s * 0.72, s * 0.86), (s * 0.28, s * 0.86), (s * 0.28, s * 0.42),
           (s * 0.2, s * 0.48), (s * 0.08, s * 0.36)]
    d.polygon(pts, fill=rgba(PINK))
    d.line(pts + [pts[0]], fill=rgba(shade(PINK, 0.45)), width=int(s * 0.04))


def chair(d, s):
    col = BROWN
    d.rectangle([s * 0.28, s * 0.12, s * 0.72, s * 0.5], fill=rgba(col), outline=rgba(DARK), width=int(s * 0.03))
    d.rectangle([s * 0.22, s * 0.5, s * 0.78, s * 0.6], fill=rgba(shade(col, 1.3)), outline=rgba(DARK),
                width=int(s * 0.03))
    for x in (0.26, 0.68):
        d.rectangle([s * x, s * 0.6, s * (x + 0.06), s * 0.9], fill=rgba(DARK))


def skill_box(d, s):
    d.rectangle([s * 0.14, s * 0.34, s * 0.86, s * 0.88], fill=rgba(VIOLET), outline=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.1, s * 0.24, s * 0.9, s * 0.38], fill=rgba(shade(VIOLET, 1.3)), outline=rgba(DARK),
                width=int(s * 0.04))
    d.polygon(star_points(s * 0.5, s * 0.62, s * 0.18), fill=rgba(YELLOW))


def smiley(d, s):
    shape(d, "circle", s, YELLOW, margin=0.08)
    d.ellipse([s * 0.34, s * 0.34, s * 0.42, s * 0.46], fill=rgba(DARK))
    d.ellipse([s * 0.58, s * 0.34, s * 0.66, s * 0.46], fill=rgba(DARK))
    d.arc([s * 0.3, s * 0.36, s * 0.7, s * 0.72], 20, 160, fill=rgba(DARK), width=int(s * 0.05))


def shield(colour):
    def draw(d, s):
        pts = [(s * 0.5, s * 0.08), (s * 0.86, s * 0.2), (s * 0.8, s * 0.6), (s * 0.5, s * 0.92), (s * 0.2, s * 0.6),
               (s * 0.14, s * 0.2)]
        d.polygon(pts, fill=rgba(colour))
        d.line(pts + [pts[0]], fill=rgba(shade(colour, 0.45)), width=int(s * 0.05))
    return draw


# --- the atlases ------------------------------------------------------------------

BRICKS = [  # the sprite, its shape, its hue (BRICK_1 .. BRICK_7)
    ("Block1", "heart", PINK),
    ("Block2", "circle", ORANGE),
    ("Block3", "square", BLUE),
    ("Block4", "triangle", VERMILLION),
    ("Block5", "diamond", VIOLET),
    ("Block6", "hexagon", GREEN),
    ("Block7", "star", YELLOW),
]


def theme_atlas(match):
    a = Atlas("Assets/Contents/Remote/Preload/UI/Normal/Atlas_UI_Normal", "atlas_ui_normal")
    for name, kind, colour in BRICKS:
        def brick(d, s, kind=kind, colour=colour):
            shape(d, kind, s, colour)
            x, y = {"triangle": (0.44, 0.5), "diamond": (0.42, 0.36), "star": (0.44, 0.42),
                    "heart": (0.3, 0.34)}.get(kind, (0.33, 0.3))
            shine(d, s, x, y, 0.07)
        a.square(name, 64, brick)
    a.square("RowMissile", 64, missile(True))
    a.square("ColMissile", 64, missile(False))
    a.square("Bomb", 64, bomb)
    a.square("AirPlane", 64, plane())
    a.square("MirrorBall", 64, mirror_ball)

    def chain(d, s):
        # Two chains crossing the cell, links turned along each diagonal.
        for flip in (False, True):
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            o = ImageDraw.Draw(layer)
            for i in range(6):
                x = s * (0.1 + 0.16 * i)
                rect = [x - s * 0.1, s / 2 - s * 0.06, x + s * 0.1, s / 2 + s * 0.06]
                o.ellipse(rect, outline=rgba(DARK), width=int(s * 0.06))
                o.ellipse(rect, outline=rgba((185, 185, 195)), width=int(s * 0.035))
            d._image.alpha_composite(layer.rotate(-45 if flip else 45, resample=Image.BICUBIC))
    a.square("T_Chain_Type01", 64, chain)

    def ice(d, s):
        d.rounded_rectangle([s * 0.04, s * 0.04, s * 0.96, s * 0.96], radius=s * 0.1, fill=(190, 230, 255, 150),
                            outline=rgba(WHITE), width=int(s * 0.05))
        d.line([(s * 0.2, s * 0.3), (s * 0.42, s * 0.46), (s * 0.36, s * 0.7)], fill=rgba(WHITE), width=int(s * 0.03))
        d.line([(s * 0.42, s * 0.46), (s * 0.74, s * 0.38)], fill=rgba(WHITE), width=int(s * 0.03))
    a.square("T_Ice_Type01", 64, ice)

    def turn(d, s):
        w = int(s * 0.08)
        d.arc([s * 0.14, s * 0.14, s * 0.86, s * 0.86], 200, 340, fill=rgba(GREEN), width=w)
        d.arc([s * 0.14, s * 0.14, s * 0.86, s * 0.86], 20, 160, fill=rgba(GREEN), width=w)
        d.polygon([(s * 0.86, s * 0.26), (s * 0.92, s * 0.5), (s * 0.7, s * 0.42)], fill=rgba(GREEN))
        d.polygon([(s * 0.14, s * 0.74), (s * 0.08, s * 0.5), (s * 0.3, s * 0.58)], fill=rgba(GREEN))
    a.square("T_Item_Change", 64, turn)

    def armor(d, s):
        d.rounded_rectangle([s * 0.04, s * 0.04, s * 0.96, s * 0.96], radius=s * 0.08, outline=rgba((120, 125, 135)),
                            width=int(s * 0.12))
        for (x, y) in ((0.1, 0.1), (0.9, 0.1), (0.1, 0.9), (0.9, 0.9), (0.5, 0.1), (0.5, 0.9), (0.1, 0.5), (0.9, 0.5)):
            d.ellipse([s * (x - 0.04), s * (y - 0.04), s * (x + 0.04), s * (y + 0.04)], fill=rgba(WHITE))
    a.square("T_Armor_Type01", 64, armor)

    def cookie(d, s):
        shape(d, "circle", s, (210, 160, 100), margin=0.08)
        for (x, y) in ((0.36, 0.36), (0.62, 0.4), (0.44, 0.62), (0.66, 0.64), (0.3, 0.56)):
            d.ellipse([s * (x - 0.05), s * (y - 0.04), s * (x + 0.05), s * (y + 0.04)], fill=rgba((80, 45, 20)))
    a.square("T_Cookie_Type01", 64, cookie)

    def note(d, s):
        d.ellipse([s * 0.2, s * 0.6, s * 0.46, s * 0.82], fill=rgba(DARK))
        d.line([(s * 0.44, s * 0.7), (s * 0.44, s * 0.16)], fill=rgba(DARK), width=int(s * 0.06))
        d.polygon([(s * 0.44, s * 0.16), (s * 0.76, s * 0.3), (s * 0.76, s * 0.42), (s * 0.44, s * 0.3)],
                  fill=rgba(DARK))
    a.square("T_Mission_Type01", 64, note)

    def bat(d, s):
        pts = [(0.5, 0.36), (0.58, 0.26), (0.6, 0.36), (0.9, 0.28), (0.82, 0.46), (0.72, 0.44), (0.66, 0.58),
               (0.56, 0.5), (0.5, 0.62), (0.44, 0.5), (0.34, 0.58), (0.28, 0.44), (0.18, 0.46), (0.1, 0.28),
               (0.4, 0.36), (0.42, 0.26)]
        pts = [(s * x, s * y) for x, y in pts]
        d.polygon(pts, fill=rgba((70, 40, 90)))
        d.line(pts + [pts[0]], fill=rgba(DARK), width=int(s * 0.025))
        d.ellipse([s * 0.45, s * 0.38, s * 0.49, s * 0.42], fill=rgba(YELLOW))
        d.ellipse([s * 0.51, s * 0.38, s * 0.55, s * 0.42], fill=rgba(YELLOW))
    a.square("T_Bat_Typr01", 64, bat)

    def pepper(d, s):
        d.ellipse([s * 0.24, s * 0.26, s * 0.76, s * 0.9], fill=rgba((220, 40, 30)), outline=rgba(DARK),
                  width=int(s * 0.03))
        d.rectangle([s * 0.46, s * 0.1, s * 0.54, s * 0.3], fill=rgba(GREEN))
        shine(d, s, 0.4, 0.45, 0.07)
    a.square("T_Pimento_Type01", 64, pepper)

    def maker_frame(d, s):
        d.rounded_rectangle([s * 0.04, s * 0.04, s * 0.96, s * 0.96], radius=s * 0.12, outline=rgba(GOLD),
                            width=int(s * 0.08))
    a.square("T_MakerFrame", 64, maker_frame)

    # The goal icons of the stage tables ("T_Goal_Brick_<n>"): the brick on a
    # cream badge ringed in its own hue, so a goal reads as the brick it
    # counts and still differs from the brick on the board.
    for n, (_, kind, colour) in enumerate(BRICKS):
        a.square(f"T_Goal_Brick_{n + 1}", 96, goal_brick(kind, colour))
    # The other goals the stage tables name ("T_Goal_Kind<kind>_<type>"):
    # the piece the goal counts, as the board draws it, on a badge ringed
    # in the goal kind's hue; a kind without a board picture keeps the
    # kind's letter and the type.
    for name in sorted(goal_kind_icons()):
        kind, unit = (int(v) for v in name[len("T_Goal_Kind"):].split("_"))
        picture = goal_picture(match, kind, unit)
        a.square(name, 96, goal_piece(kind, picture) if picture is not None else goal_kind(kind, unit))
    return a


# The board picture of each goal kind's types (match atlas sprites).
GOAL_PICTURES = {
    0: ["ext_chain_1", "ext_ice_1", "ext_turn_1", "ext_armor_1"],
    3: ["tile_grass_1", "tile_honey_1", "tile_bubble_1", "tile_super_bubble_3", "tile_cover_1",
        "tile_super_cover_3", "tile_bubble_two_1", "tile_super_bubble_two_3"],
    6: ["tower_1", "tower_2_5"],
}
GOAL_NUMBERED = {2: "skill", 4: "prop", 5: "single", 7: "fusion"}  # "match/<name>_<type + 1>"


def goal_picture(match, kind, unit):
    if kind in GOAL_PICTURES:
        names = GOAL_PICTURES[kind]
        name = names[unit] if 0 <= unit < len(names) else None
    elif kind in GOAL_NUMBERED:
        name = f"{GOAL_NUMBERED[kind]}_{unit + 1}"
    else:
        name = None
    if name is None or not any(n == "match/" + name for n, _, _ in match.sprites):
        return None
    return match.image("match/" + name)


def goal_piece(kind, picture):
    _, colour = GOAL_KINDS.get(kind, ("?", GREY))

    def draw(d, s):
        d.ellipse([s * 0.03, s * 0.03, s * 0.97, s * 0.97], fill=rgba((250, 244, 228)),
                  outline=rgba(shade(colour, 0.75)), width=max(2, int(s * 0.07)))
        side = int(s * 0.66)
        # Kept to its own shape: a two-cell piece stands in the badge whole.
        scale = side / max(picture.width, picture.height)
        size = (max(1, int(picture.width * scale)), max(1, int(picture.height * scale)))
        small = picture.resize(size, Image.LANCZOS)
        d._image.alpha_composite(small, ((int(s) - size[0]) // 2, (int(s) - size[1]) // 2))
    return draw


GOAL_KINDS = {0: ("E", SKY), 1: ("B", ORANGE), 2: ("S", VIOLET), 3: ("T", GREEN), 4: ("P", BROWN), 5: ("1", PINK),
              6: ("W", GREY), 7: ("F", GOLD)}  # extension, brick, skill, tile, prop, single, tower, fusion


def goal_kind_icons():
    found = set()
    for table in Path("content/tables/remote").glob("*.json"):
        found.update(re.findall(r"T_Goal_Kind[0-9]+_[0-9]+", table.read_text()))
    return found


def goal_kind(kind, unit):
    letter, colour = GOAL_KINDS.get(kind, ("?", GREY))

    def draw(d, s):
        d.ellipse([s * 0.03, s * 0.03, s * 0.97, s * 0.97], fill=rgba((250, 244, 228)),
                  outline=rgba(shade(colour, 0.75)), width=max(2, int(s * 0.07)))
        d.rounded_rectangle([s * 0.22, s * 0.2, s * 0.78, s * 0.72], radius=s * 0.1, fill=rgba(colour),
                            outline=rgba(shade(colour, 0.5)), width=max(1, int(s * 0.03)))
        text(d, s, letter, WHITE, 0.36, 0.46)
        text(d, s, str(unit), DARK, 0.2, 0.84, WHITE)
    return draw


def goal_brick(kind, colour):
    def draw(d, s):
        d.ellipse([s * 0.03, s * 0.03, s * 0.97, s * 0.97], fill=rgba((250, 244, 228)),
                  outline=rgba(shade(colour, 0.75)), width=max(2, int(s * 0.07)))
        layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
        brick_sprite(kind, colour)(ImageDraw.Draw(layer), s)
        small = layer.resize((int(s * 0.66), int(s * 0.66)), Image.LANCZOS)
        d._image.alpha_composite(small, (int(s * 0.17), int(s * 0.17)))
    return draw


def obstacles_atlas():
    a = Atlas("Assets/Contents/Local/Art/Atlas_BoardObstacles", "atlas_board_obstacles")

    def stone(d, w, h, colour=GREY):
        pts = [(w * 0.16, h * 0.3), (w * 0.4, h * 0.1), (w * 0.78, h * 0.14), (w * 0.92, h * 0.46), (w * 0.8, h * 0.86),
               (w * 0.36, h * 0.92), (w * 0.08, h * 0.66)]
        d.polygon(pts, fill=rgba(colour))
        d.line(pts + [pts[0]], fill=rgba(shade(colour, 0.45)), width=int(min(w, h) * 0.05))
        d.line([(w * 0.4, h * 0.4), (w * 0.56, h * 0.56), (w * 0.5, h * 0.7)], fill=rgba(shade(colour, 0.6)),
               width=int(min(w, h) * 0.03))

    def steak(d, s):
        d.ellipse([s * 0.1, s * 0.22, s * 0.9, s * 0.84], fill=rgba((170, 60, 50)), outline=rgba((90, 30, 25)),
                  width=int(s * 0.04))
        d.ellipse([s * 0.3, s * 0.38, s * 0.5, s * 0.56], fill=rgba((245, 235, 220)))
    a.square("Prop_Steak", 64, steak)

    def box(d, s):
        d.rectangle([s * 0.1, s * 0.18, s * 0.9, s * 0.88], fill=rgba((200, 160, 110)), outline=rgba(BROWN),
                    width=int(s * 0.04))
        d.rectangle([s * 0.42, s * 0.18, s * 0.58, s * 0.88], fill=rgba((230, 210, 160)))
    a.square("Prop_DeliveryBox", 64, box)
    a.square("Prop_Stone", 64, lambda d, s: stone(d, s, s))

    def gift(d, s):
        d.rectangle([s * 0.12, s * 0.3, s * 0.88, s * 0.9], fill=rgba(VERMILLION), outline=rgba(DARK),
                    width=int(s * 0.03))
        d.rectangle([s * 0.44, s * 0.3, s * 0.56, s * 0.9], fill=rgba(YELLOW))
        d.rectangle([s * 0.12, s * 0.5, s * 0.88, s * 0.6], fill=rgba(YELLOW))
        d.ellipse([s * 0.28, s * 0.12, s * 0.5, s * 0.32], outline=rgba(YELLOW), width=int(s * 0.06))
        d.ellipse([s * 0.5, s * 0.12, s * 0.72, s * 0.32], outline=rgba(YELLOW), width=int(s * 0.06))
    a.square("Prop_GiftBox", 64, gift)
    a.add("Prop_MiddleStoneV", 64, 128, lambda d, w, h: stone(d, w, h, (130, 130, 140)))
    a.add("Prop_MiddleStoneH", 128, 64, lambda d, w, h: stone(d, w, h, (130, 130, 140)))

    def thread(d, s):
        shape(d, "circle", s, PINK, margin=0.08)
        for k in range(4):
            d.arc([s * (0.16 + 0.05 * k), s * 0.16, s * (0.84 - 0.05 * k), s * 0.84], 200 + 20 * k, 340 - 10 * k,
                  fill=rgba(shade(PINK, 0.6)), width=int(s * 0.02))
    a.square("Prop_BigThread", 128, thread)

    def basket(d, s):
        thread(d, s)
        d.rectangle([s * 0.1, s * 0.5, s * 0.9, s * 0.92], fill=rgba((180, 130, 70)), outline=rgba(BROWN),
                    width=int(s * 0.03))
        for k in range(1, 6):
            d.line([(s * (0.1 + 0.8 * k / 6), s * 0.5), (s * (0.1 + 0.8 * k / 6), s * 0.92)], fill=rgba(BROWN),
                   width=int(s * 0.02))
    a.square("Prop_BigThreadBasket", 128, basket)

    def glass(inner):
        def draw(d, s):
            d.rounded_rectangle([s * 0.06, s * 0.06, s * 0.94, s * 0.94], radius=s * 0.08, fill=(200, 240, 255, 110))
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            inner(ImageDraw.Draw(layer), s)
            d._image.alpha_composite(layer.resize((int(s * 0.6), int(s * 0.6)), Image.LANCZOS),
                                     (int(s * 0.2), int(s * 0.2)))
            d.rounded_rectangle([s * 0.06, s * 0.06, s * 0.94, s * 0.94], radius=s * 0.08,
                                outline=rgba((120, 200, 230)), width=int(s * 0.05))
            d.line([(s * 0.2, s * 0.3), (s * 0.3, s * 0.2)], fill=rgba(WHITE), width=int(s * 0.04))
        return draw
    a.square("Prop_BrickGlassBox", 64, glass(lambda d, s: shape(d, "square", s, BLUE)))

    def gold_note(d, s):
        coin(GOLD, "")(d, s)
        d.ellipse([s * 0.32, s * 0.56, s * 0.5, s * 0.7], fill=rgba(DARK))
        d.line([(s * 0.49, s * 0.63), (s * 0.49, s * 0.28)], fill=rgba(DARK), width=int(s * 0.05))
        d.line([(s * 0.49, s * 0.28), (s * 0.66, s * 0.36)], fill=rgba(DARK), width=int(s * 0.05))
    a.square("Prop_GoldNote", 64, gold_note)
    a.square("Prop_SkillGlassBox", 64, glass(star(ORANGE)))
    a.square("Prop_BigStone", 128, lambda d, s: stone(d, s, s, (110, 110, 120)))

    def tile(fill, extra=None):
        def draw(d, s):
            d.rectangle([0, 0, s - 1, s - 1], fill=rgba(fill[:3], fill[3] if len(fill) > 3 else 255))
            if extra:
                extra(d, s)
        return draw

    def blades(d, s):
        for i in range(6):
            x = s * (0.12 + 0.15 * i)
            d.polygon([(x, s * 0.8), (x + s * 0.05, s * 0.5), (x + s * 0.1, s * 0.8)], fill=rgba(shade(GREEN, 0.6)))
    a.square("Tile_Grass", 64, tile((120, 200, 90), blades))

    def drips(d, s):
        for x in (0.2, 0.5, 0.8):
            d.ellipse([s * (x - 0.08), s * 0.3, s * (x + 0.08), s * 0.52], fill=rgba((255, 200, 60)))
    a.square("Tile_Honey", 64, tile((230, 160, 30), drips))

    def bubbles(n, thick):
        def draw(d, s):
            spots = [(0.5, 0.5, 0.4)] if n == 1 else [(0.34, 0.4, 0.28), (0.64, 0.64, 0.28)]
            for (x, y, r) in spots:
                d.ellipse([s * (x - r), s * (y - r), s * (x + r), s * (y + r)], fill=(180, 220, 255, 120),
                          outline=rgba((90, 150, 220)), width=int(s * (0.08 if thick else 0.035)))
                shine(d, s, x - r * 0.4, y - r * 0.4, 0.06)
        return draw
    a.square("Tile_Bubble", 64, bubbles(1, False))
    a.square("Tile_SuperBubble", 64, bubbles(1, True))
    a.square("Tile_BubbleTwo", 64, bubbles(2, False))
    a.square("Tile_SuperBubbleTwo", 64, bubbles(2, True))

    def planks(dark):
        def draw(d, s):
            col = (150, 100, 60) if dark else (200, 150, 95)
            for i in range(3):
                d.rectangle([s * 0.02, s * (0.02 + 0.32 * i), s * 0.98, s * (0.32 + 0.32 * i)], fill=rgba(col),
                            outline=rgba(shade(col, 0.5)), width=int(s * 0.03))
            if dark:
                for (x, y) in ((0.1, 0.17), (0.9, 0.17), (0.1, 0.49), (0.9, 0.49), (0.1, 0.81), (0.9, 0.81)):
                    d.ellipse([s * (x - 0.04), s * (y - 0.04), s * (x + 0.04), s * (y + 0.04)], fill=rgba(GREY))
        return draw
    a.square("Tile_Cover", 64, planks(False))
    a.square("Tile_SuperCover", 64, planks(True))
    a.square("Board_Cell", 64, tile((235, 228, 210)))
    a.square("Board_CellAlt", 64, tile((222, 214, 194)))
    a.square("Board_Hole", 64, tile((30, 30, 40, 200)))
    a.add("Board_Barrier_H", 64, 12, lambda d, w, h: d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h / 2,
                                                                            fill=rgba(BROWN), outline=rgba(DARK),
                                                                            width=int(h * 0.15)))
    a.add("Board_Barrier_V", 12, 64, lambda d, w, h: d.rounded_rectangle([0, 0, w - 1, h - 1], radius=w / 2,
                                                                            fill=rgba(BROWN), outline=rgba(DARK),
                                                                            width=int(w * 0.15)))

    def frame(d, s):
        d.rounded_rectangle([0, 0, s - 1, s - 1], radius=s * 0.2, fill=(70, 50, 40, 255))
        d.rounded_rectangle([s * 0.12, s * 0.12, s * 0.88, s * 0.88], radius=s * 0.1, fill=(245, 238, 220, 255))
    a.square("Board_Frame", 96, frame, border=(24, 24, 24, 24))
    return a


def panel(fill, edge, radius=0.22, inset=0.08):
    def draw(d, w, h):
        s = min(w, h)
        d.rounded_rectangle([0, 0, w - 1, h - 1], radius=s * radius, fill=rgba(edge))
        m = s * inset
        d.rounded_rectangle([m, m, w - 1 - m, h - 1 - m], radius=s * (radius - inset * 0.8), fill=rgba(fill[:3],
                            fill[3] if len(fill) > 3 else 255))
    return draw


def button(colour):
    def draw(d, w, h):
        r = h * 0.3
        d.rounded_rectangle([0, h * 0.06, w - 1, h - 1], radius=r, fill=rgba(shade(colour, 0.6)))
        d.rounded_rectangle([0, 0, w - 1, h * 0.9], radius=r, fill=rgba(colour), outline=rgba(shade(colour, 0.5)),
                            width=int(h * 0.05))
        over(d, lambda o: o.rounded_rectangle([w * 0.06, h * 0.1, w * 0.94, h * 0.36], radius=h * 0.12,
                                              fill=(255, 255, 255, 80)))
    return draw


def ui_atlas():
    a = Atlas("Assets/Contents/Local/Art/Atlas_UI_Common", "atlas_ui_common", bound=True)
    for name, colour in (("Green", GREEN), ("Blue", BLUE), ("Yellow", ORANGE), ("Red", VERMILLION),
                         ("Disabled", GREY)):
        a.add(f"T_GUI_Button_{name}", 160, 64, button(colour), border=(24, 24, 24, 24))
    a.add("T_GUI_Panel_Popup", 96, 96, panel((250, 244, 228), (120, 80, 50)), border=(28, 28, 28, 28))
    a.add("T_GUI_Panel_Dark", 96, 96, panel((30, 30, 40, 220), (20, 20, 25, 240)), border=(28, 28, 28, 28))
    a.add("T_GUI_Panel_Row", 96, 48, panel((255, 255, 255), (200, 190, 170), 0.3, 0.1), border=(16, 16, 16, 16))
    a.add("T_GUI_Panel_Title", 160, 48, panel(ORANGE, shade(ORANGE, 0.5), 0.4, 0.1), border=(24, 20, 24, 20))
    a.add("T_GUI_Bar_Back", 64, 24, panel((60, 50, 50), (30, 25, 25), 0.5, 0.15), border=(10, 10, 10, 10))
    a.add("T_GUI_Bar_Fill", 64, 24, panel(GREEN, shade(GREEN, 0.6), 0.5, 0.15), border=(10, 10, 10, 10))
    a.add("T_GUI_White", 8, 8, lambda d, w, h: d.rectangle([0, 0, w, h], fill=rgba(WHITE)))
    icons = {
        "T_GUI_Icon_Gold": coin(GOLD, "G"),
        "T_GUI_Icon_Ruby": gem(RUBY),
        "T_GUI_Icon_Heart": heart(),
        "T_GUI_Icon_Star": star(),
        "T_GUI_Icon_Lock": lock,
        "T_GUI_Icon_Close": close,
        "T_GUI_Icon_Back": back,
        "T_GUI_Icon_Settings": gear,
        "T_GUI_Icon_Plus": plus,
        "T_GUI_Icon_Check": check,
        "T_GUI_Icon_Mail": mail,
        "T_GUI_Icon_Info": info,
        "T_GUI_Icon_Time": clock,
        # The stage HUD's three boosters, each in its own look (swap, one
        # hit, sphere hit), as the shop shows them.
        "T_GUI_Icon_Booster_Swap": swap,
        "T_GUI_Icon_Booster_OneHit": card(ORANGE, None, None, hammer),
        "T_GUI_Icon_Booster_SphereHit": sphere_hit,
    }
    for name, draw in icons.items():
        a.square(name, 64, draw)
    for name, draw in hud_icons().items():
        a.square(name, 64, draw)
    a.square("T_GUI_Roulette_Wheel", 256, roulette_wheel)
    return a


def roulette_wheel(d, s):
    """The roulette's wheel: eight segments, one under each prize slice
    (the first straight up, the rest clockwise), ringed and studded."""
    c, r = s / 2, s * 0.46
    hues = [VERMILLION, YELLOW, GREEN, SKY, PINK, ORANGE, BLUE, VIOLET]
    for i, hue in enumerate(hues):
        centre = -90 + 45 * i
        d.pieslice([c - r, c - r, c + r, c + r], centre - 22.5, centre + 22.5, fill=rgba(shade(hue, 1.1)),
                   outline=rgba(WHITE), width=max(2, int(s * 0.01)))
    d.ellipse([c - r, c - r, c + r, c + r], outline=rgba(GOLD), width=max(3, int(s * 0.035)))
    for i in range(8):
        a = math.radians(-90 + 45 * i + 22.5)
        x, y = c + r * 0.97 * math.cos(a), c + r * 0.97 * math.sin(a)
        d.ellipse([x - s * 0.016, y - s * 0.016, x + s * 0.016, y + s * 0.016], fill=rgba(WHITE))


# The town HUD's buttons, one icon each beside its label.
def note(d, s):
    d.ellipse([s * 0.18, s * 0.62, s * 0.42, s * 0.84], fill=rgba(VIOLET))
    d.ellipse([s * 0.58, s * 0.52, s * 0.82, s * 0.74], fill=rgba(VIOLET))
    d.line([(s * 0.4, s * 0.72), (s * 0.4, s * 0.2)], fill=rgba(VIOLET), width=int(s * 0.07))
    d.line([(s * 0.8, s * 0.62), (s * 0.8, s * 0.12)], fill=rgba(VIOLET), width=int(s * 0.07))
    d.polygon([(s * 0.38, s * 0.16), (s * 0.84, s * 0.06), (s * 0.84, s * 0.2), (s * 0.38, s * 0.3)], fill=rgba(VIOLET))


def gift(d, s):
    d.rectangle([s * 0.14, s * 0.4, s * 0.86, s * 0.88], fill=rgba(VERMILLION), outline=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.08, s * 0.28, s * 0.92, s * 0.42], fill=rgba(shade(VERMILLION, 1.2)), outline=rgba(DARK),
                width=int(s * 0.04))
    d.rectangle([s * 0.44, s * 0.28, s * 0.56, s * 0.88], fill=rgba(YELLOW))
    d.ellipse([s * 0.26, s * 0.1, s * 0.5, s * 0.3], outline=rgba(YELLOW), width=int(s * 0.06))
    d.ellipse([s * 0.5, s * 0.1, s * 0.74, s * 0.3], outline=rgba(YELLOW), width=int(s * 0.06))


def book(colour):
    def draw(d, s):
        d.rounded_rectangle([s * 0.16, s * 0.1, s * 0.84, s * 0.9], radius=s * 0.05, fill=rgba(colour),
                            outline=rgba(DARK), width=int(s * 0.04))
        d.rectangle([s * 0.16, s * 0.1, s * 0.28, s * 0.9], fill=rgba(shade(colour, 0.6)))
        d.rectangle([s * 0.38, s * 0.26, s * 0.74, s * 0.4], fill=rgba(WHITE))
    return draw


def calendar(d, s):
    d.rounded_rectangle([s * 0.12, s * 0.18, s * 0.88, s * 0.88], radius=s * 0.06, fill=rgba(WHITE),
                        outline=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.12, s * 0.18, s * 0.88, s * 0.36], fill=rgba(VERMILLION))
    for x in (0.3, 0.7):
        d.line([(s * x, s * 0.1), (s * x, s * 0.26)], fill=rgba(DARK), width=int(s * 0.06))
    text(d, s, "1", DARK, 0.36, 0.64, WHITE)


def bag(d, s):
    d.arc([s * 0.32, s * 0.1, s * 0.68, s * 0.46], 180, 360, fill=rgba(DARK), width=int(s * 0.06))
    d.rounded_rectangle([s * 0.16, s * 0.3, s * 0.84, s * 0.9], radius=s * 0.08, fill=rgba(ORANGE),
                        outline=rgba(DARK), width=int(s * 0.04))
    text(d, s, "$", WHITE, 0.4, 0.62)


def play(d, s):
    shape(d, "circle", s, ORANGE, margin=0.06)
    d.polygon([(s * 0.38, s * 0.26), (s * 0.76, s * 0.5), (s * 0.38, s * 0.74)], fill=rgba(WHITE))


def ticket(colour):
    def draw(d, s):
        d.rounded_rectangle([s * 0.08, s * 0.26, s * 0.92, s * 0.74], radius=s * 0.08, fill=rgba(colour),
                            outline=rgba(DARK), width=int(s * 0.04))
        for y in (0.34, 0.46, 0.58):
            d.line([(s * 0.66, s * y), (s * 0.66, s * (y + 0.06))], fill=rgba(WHITE), width=int(s * 0.04))
        d.polygon(star_points(s * 0.38, s * 0.5, s * 0.16), fill=rgba(YELLOW))
    return draw


def list_icon(d, s):
    d.rounded_rectangle([s * 0.14, s * 0.1, s * 0.86, s * 0.9], radius=s * 0.06, fill=rgba(WHITE),
                        outline=rgba(DARK), width=int(s * 0.04))
    for i, y in enumerate((0.3, 0.5, 0.7)):
        d.ellipse([s * 0.24, s * (y - 0.05), s * 0.34, s * (y + 0.05)], fill=rgba(GREEN))
        d.line([(s * 0.42, s * y), (s * 0.76, s * y)], fill=rgba(DARK), width=int(s * 0.05))


def hud_icons():
    return {
        "T_GUI_Icon_Closet": shirt,
        "T_GUI_Icon_Missions": check,
        "T_GUI_Icon_Club": shield(BLUE),
        "T_GUI_Icon_Shop": bag,
        "T_GUI_Icon_Weekly": star(ORANGE),
        "T_GUI_Icon_Friends": smiley,
        "T_GUI_Icon_Attendance": calendar,
        "T_GUI_Icon_FreeRuby": gem(PINK),
        "T_GUI_Icon_Craft": hammer,
        "T_GUI_Icon_Pass": ticket(VIOLET),
        "T_GUI_Icon_ClothesPass": ticket(PINK),
        "T_GUI_Icon_Cashback": coin(GREEN, "%"),
        "T_GUI_Icon_Everyday": clock,
        "T_GUI_Icon_Roulette": wheel,
        "T_GUI_Icon_Trade": swap,
        "T_GUI_Icon_Witch": pumpkin,
        "T_GUI_Icon_Book": book(BLUE),
        "T_GUI_Icon_Album": book(PINK),
        "T_GUI_Icon_Music": note,
        "T_GUI_Icon_Play": play,
        "T_GUI_Icon_Furniture": chair,
        "T_GUI_Icon_Package": gift,
        "T_GUI_Icon_Stages": list_icon,
    }


def point_atlas():
    a = Atlas("Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon", "atlas_point_icon")
    icons = {
        "T_GUI_Icon_Gold": coin(GOLD, "G"),
        "T_GUI_Icon_Ruby": gem(RUBY),
        "T_GUI_Icon_Heart": heart(),
        "T_GUI_Icon_StoryCoin": coin(VIOLET, "S"),
        "T_GUI_Icon_AirPlane": card(SKY, None, None, plane(WHITE)),
        "T_GUI_Icon_MirrorBall": card(VIOLET, None, None, mirror_ball),
        "T_GUI_Icon_Swap": swap,
        "T_GUI_Icon_OneHit": card(ORANGE, None, None, hammer),
        "T_GUI_Icon_SphereHit": sphere_hit,
        "T_icon_bomb_missile": bomb_missile,
        "T_GUI_Icon_PuzzleTime": clock,
        "T_GUI_Icon_ExchangeEvent_Coin": coin(GREEN, "E"),
        "T_GUI_Icon_RouletteEvent_Point": wheel,
        "T_GUI_Icon_Halloween": pumpkin,
        "T_GUI_Reward_Costume": card(SKY, None, None, shirt),
        "T_GUI_Reward_Furniture": card(GREEN, None, None, chair),
        "T_GUI_Reward_Emoticon": smiley,
        "T_Icon_Reward_SkillBox": skill_box,
    }
    for n in range(1, 6):
        icons[f"T_GUI_Icon_Clay_{n}"] = clay(n)
    for n in range(1, 6):
        icons[f"T_Global_Shop_Coin_Lv{n:02d}"] = pile(coin(GOLD, "G"), n)
        icons[f"T_Global_Shop_Ruby_Lv{n:02d}"] = pile(gem(RUBY), n)
    for name, draw in icons.items():
        a.square(name, 64, draw)
    return a


# Item atlases by item kind, as the icon lookups choose them.
ITEM_ATLASES = {
    "emblem": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_emblem_ItemIcon", "atlas_emblem_item_icon"),
    "badge": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Badge_Item Icon", "atlas_badge_item_icon"),
    "frame": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Frame_Item Icon", "atlas_frame_item_icon"),
    "name_effect": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_NameEffect_Item Icon",
                    "atlas_name_effect_item_icon"),
    "passive": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Iconitem", "atlas_passive_item_icon"),
    "assistant": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Npc_ItemIcon", "atlas_npc_item_icon"),
    "furniture": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon", "atlas_factory_item_icon"),
    "clothes": ("Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_ItemIcon", "atlas_item_icon"),
}
KIND_LOOK = {  # item kind: (atlas, colour, glyph)
    0: ("clothes", PINK, "H"), 1: ("clothes", SKY, "B"), 2: ("clothes", ORANGE, "A"),
    3: ("emblem", VIOLET, None), 4: ("emblem", BLUE, None), 5: ("frame", BROWN, "F"), 6: ("badge", GREEN, None),
    7: ("name_effect", VERMILLION, "N"), 100: ("passive", GOLD, "P"),
}

# The assistants' hues (item kinds 10..14), for their item icons and skins.
ASSISTANT_HUES = [PINK, ORANGE, BLUE, GREEN, VIOLET]


# --- item pictures: each shipped item drawn as what it is -------------------------------


def on_card(colour, glyph):
    """A glyph on a rounded card of the item kind's colour, no words."""
    return card(colour, None, None, glyph)


def hair_bob(d, s):
    d.ellipse([s * 0.14, s * 0.12, s * 0.86, s * 0.8], fill=rgba((230, 190, 90)), outline=rgba(DARK),
              width=int(s * 0.03))
    d.rectangle([s * 0.14, s * 0.46, s * 0.86, s * 0.8], fill=rgba((230, 190, 90)))
    d.ellipse([s * 0.28, s * 0.3, s * 0.72, s * 0.86], fill=rgba((250, 220, 190)), outline=rgba(DARK),
              width=int(s * 0.02))
    d.chord([s * 0.24, s * 0.14, s * 0.76, s * 0.56], 180, 360, fill=rgba((230, 190, 90)))


def hair_braid(d, s):
    d.ellipse([s * 0.2, s * 0.06, s * 0.8, s * 0.62], fill=rgba((180, 70, 40)), outline=rgba(DARK),
              width=int(s * 0.03))
    for k in range(4):
        y = 0.5 + 0.11 * k
        d.ellipse([s * 0.62, s * y, s * 0.82, s * (y + 0.14)], fill=rgba((180, 70, 40)), outline=rgba(DARK),
                  width=int(s * 0.02))
    d.ellipse([s * 0.3, s * 0.22, s * 0.66, s * 0.66], fill=rgba((250, 220, 190)), outline=rgba(DARK),
              width=int(s * 0.02))
    d.chord([s * 0.26, s * 0.08, s * 0.74, s * 0.44], 180, 360, fill=rgba((180, 70, 40)))
    d.ellipse([s * 0.66, s * 0.9, s * 0.78, s * 0.98], fill=rgba(PINK))


def apron(d, s):
    pts = [(s * 0.34, s * 0.3), (s * 0.66, s * 0.3), (s * 0.66, s * 0.44), (s * 0.82, s * 0.48), (s * 0.76, s * 0.9),
           (s * 0.24, s * 0.9), (s * 0.18, s * 0.48), (s * 0.34, s * 0.44)]
    d.polygon(pts, fill=rgba(GREEN), outline=rgba(DARK))
    d.arc([s * 0.34, s * 0.06, s * 0.66, s * 0.42], 180, 360, fill=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.36, s * 0.6, s * 0.64, s * 0.76], fill=rgba(shade(GREEN, 1.3)), outline=rgba(DARK))


def coat(d, s):
    pts = [(s * 0.3, s * 0.1), (s * 0.5, s * 0.2), (s * 0.7, s * 0.1), (s * 0.92, s * 0.4), (s * 0.8, s * 0.5),
           (s * 0.74, s * 0.44), (s * 0.78, s * 0.94), (s * 0.22, s * 0.94), (s * 0.26, s * 0.44), (s * 0.2, s * 0.5),
           (s * 0.08, s * 0.4)]
    d.polygon(pts, fill=rgba(VERMILLION), outline=rgba(DARK))
    d.line([(s * 0.5, s * 0.2), (s * 0.5, s * 0.94)], fill=rgba(DARK), width=int(s * 0.03))
    for y in (0.4, 0.56, 0.72):
        d.ellipse([s * 0.54, s * y, s * 0.6, s * (y + 0.06)], fill=rgba(GOLD))


def pack(d, s):
    d.rounded_rectangle([s * 0.2, s * 0.2, s * 0.8, s * 0.9], radius=s * 0.12, fill=rgba(BROWN), outline=rgba(DARK),
                        width=int(s * 0.03))
    d.rounded_rectangle([s * 0.26, s * 0.2, s * 0.74, s * 0.46], radius=s * 0.1, fill=rgba(shade(BROWN, 1.3)),
                        outline=rgba(DARK), width=int(s * 0.03))
    d.arc([s * 0.36, s * 0.04, s * 0.64, s * 0.3], 180, 360, fill=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.46, s * 0.4, s * 0.54, s * 0.5], fill=rgba(GOLD))


def straw_hat(d, s):
    d.ellipse([s * 0.06, s * 0.46, s * 0.94, s * 0.78], fill=rgba((235, 205, 120)), outline=rgba(DARK),
              width=int(s * 0.03))
    d.chord([s * 0.26, s * 0.16, s * 0.74, s * 0.86], 180, 360, fill=rgba((235, 205, 120)), outline=rgba(DARK))
    d.rectangle([s * 0.27, s * 0.44, s * 0.73, s * 0.52], fill=rgba(VERMILLION))


def leaf(colour):
    def draw(d, s):
        shield(VIOLET)(d, s)
        d.ellipse([s * 0.32, s * 0.24, s * 0.68, s * 0.72], fill=rgba(colour), outline=rgba(DARK))
        d.line([(s * 0.5, s * 0.26), (s * 0.5, s * 0.8)], fill=rgba(DARK), width=int(s * 0.03))
    return draw


def star_shield(d, s):
    shield(VIOLET)(d, s)
    d.polygon(star_points(s * 0.5, s * 0.46, s * 0.24), fill=rgba(GOLD), outline=rgba(DARK))


def helper_card(colour):
    def draw(d, s):
        d.rounded_rectangle([s * 0.14, s * 0.1, s * 0.86, s * 0.9], radius=s * 0.08, fill=rgba(colour),
                            outline=rgba(DARK), width=int(s * 0.03))
        d.ellipse([s * 0.36, s * 0.2, s * 0.64, s * 0.48], fill=rgba((250, 220, 190)), outline=rgba(DARK))
        d.chord([s * 0.26, s * 0.48, s * 0.74, s * 0.9], 180, 360, fill=rgba(SKY), outline=rgba(DARK))
    return draw


def picture_frame(border, flowers):
    def draw(d, s):
        d.rectangle([s * 0.1, s * 0.1, s * 0.9, s * 0.9], fill=rgba(border), outline=rgba(DARK), width=int(s * 0.03))
        d.rectangle([s * 0.24, s * 0.24, s * 0.76, s * 0.76], fill=rgba(SKY), outline=rgba(DARK), width=int(s * 0.02))
        d.polygon([(s * 0.24, s * 0.76), (s * 0.44, s * 0.5), (s * 0.6, s * 0.66), (s * 0.76, s * 0.46),
                   (s * 0.76, s * 0.76)], fill=rgba(GREEN))
        if flowers:
            for x, y in ((0.14, 0.14), (0.86, 0.14), (0.14, 0.86), (0.86, 0.86), (0.5, 0.14), (0.5, 0.86)):
                d.ellipse([s * (x - 0.06), s * (y - 0.06), s * (x + 0.06), s * (y + 0.06)], fill=rgba(PINK),
                          outline=rgba(DARK))
    return draw


def cup(d, s):
    d.polygon([(s * 0.24, s * 0.14), (s * 0.76, s * 0.14), (s * 0.66, s * 0.5), (s * 0.34, s * 0.5)],
              fill=rgba(GOLD), outline=rgba(DARK))
    d.arc([s * 0.1, s * 0.16, s * 0.34, s * 0.42], 90, 270, fill=rgba(DARK), width=int(s * 0.04))
    d.arc([s * 0.66, s * 0.16, s * 0.9, s * 0.42], 270, 90, fill=rgba(DARK), width=int(s * 0.04))
    d.rectangle([s * 0.45, s * 0.5, s * 0.55, s * 0.72], fill=rgba(GOLD), outline=rgba(DARK))
    d.rectangle([s * 0.3, s * 0.72, s * 0.7, s * 0.86], fill=rgba(BROWN), outline=rgba(DARK))


def ribbon_heart(d, s):
    d.polygon([(s * 0.3, s * 0.5), (s * 0.2, s * 0.92), (s * 0.4, s * 0.8), (s * 0.46, s * 0.96), (s * 0.5, s * 0.5)],
              fill=rgba(BLUE))
    d.polygon([(s * 0.7, s * 0.5), (s * 0.8, s * 0.92), (s * 0.6, s * 0.8), (s * 0.54, s * 0.96), (s * 0.5, s * 0.5)],
              fill=rgba(BLUE))
    d.ellipse([s * 0.2, s * 0.08, s * 0.8, s * 0.68], fill=rgba(GREEN), outline=rgba(DARK), width=int(s * 0.03))
    d.polygon(heart_points(s * 0.5, s * 0.38, s * 0.18), fill=rgba(PINK))


def sparkle_name(d, s):
    d.rounded_rectangle([s * 0.08, s * 0.38, s * 0.92, s * 0.62], radius=s * 0.1, fill=rgba(VERMILLION),
                        outline=rgba(DARK))
    for x, y, r in ((0.24, 0.22, 0.12), (0.7, 0.2, 0.09), (0.5, 0.8, 0.11), (0.84, 0.78, 0.07)):
        d.polygon(star_points(s * x, s * y, s * r, 4, 0.35), fill=rgba(YELLOW), outline=rgba(DARK))


def rainbow_name(d, s):
    for k, col in enumerate((VERMILLION, ORANGE, YELLOW, GREEN, SKY, VIOLET)):
        m = 0.06 + 0.06 * k
        d.arc([s * m, s * (0.2 + m), s * (1 - m), s * (1.2 - m)], 180, 360, fill=rgba(col), width=int(s * 0.06))
    d.rounded_rectangle([s * 0.08, s * 0.66, s * 0.92, s * 0.86], radius=s * 0.08, fill=rgba(VERMILLION),
                        outline=rgba(DARK))


def with_clock(glyph):
    """A booster that plays for a time: its glyph with a small clock."""
    def draw(d, s):
        layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
        glyph(ImageDraw.Draw(layer), s)
        d._image.alpha_composite(layer.resize((int(s * 0.8), int(s * 0.8)), Image.LANCZOS), (0, 0))
        layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
        clock(ImageDraw.Draw(layer), s)
        d._image.alpha_composite(layer.resize((int(s * 0.46), int(s * 0.46)), Image.LANCZOS),
                                 (int(s * 0.54), int(s * 0.54)))
    return draw


def endless_hearts(d, s):
    heart()(d, s)
    w = int(s * 0.07)
    d.ellipse([s * 0.24, s * 0.36, s * 0.5, s * 0.6], outline=rgba(WHITE), width=w)
    d.ellipse([s * 0.5, s * 0.36, s * 0.76, s * 0.6], outline=rgba(WHITE), width=w)


def table_top(colour, legs=2, tall=False):
    def draw(d, s):
        y = 0.3 if tall else 0.42
        d.rectangle([s * 0.1, s * y, s * 0.9, s * (y + 0.12)], fill=rgba(colour), outline=rgba(DARK),
                    width=int(s * 0.03))
        for k in range(legs):
            x = 0.16 + (0.62 / max(1, legs - 1)) * k
            d.rectangle([s * x, s * (y + 0.12), s * (x + 0.06), s * 0.88], fill=rgba(shade(colour, 0.7)))
    return draw


def music_table(d, s):
    table_top(BROWN)(d, s)
    note(d, s * 0.6)


def shelf(colour, pots=False):
    def draw(d, s):
        d.rectangle([s * 0.14, s * 0.08, s * 0.86, s * 0.92], fill=rgba(colour), outline=rgba(DARK),
                    width=int(s * 0.03))
        for y in (0.36, 0.64):
            d.line([(s * 0.14, s * y), (s * 0.86, s * y)], fill=rgba(DARK), width=int(s * 0.03))
        for k, y in enumerate((0.16, 0.44, 0.72)):
            for j in range(3):
                x = 0.22 + 0.2 * j
                col = ORANGE if pots else [SKY, VERMILLION, YELLOW][(j + k) % 3]
                if pots:
                    d.ellipse([s * x, s * y, s * (x + 0.14), s * (y + 0.16)], fill=rgba(col))
                else:
                    d.rectangle([s * x, s * y, s * (x + 0.08), s * (y + 0.18)], fill=rgba(col))
    return draw


def flower_stand(d, s):
    d.rectangle([s * 0.46, s * 0.5, s * 0.54, s * 0.9], fill=rgba(BROWN))
    d.polygon([(s * 0.3, s * 0.5), (s * 0.7, s * 0.5), (s * 0.62, s * 0.7), (s * 0.38, s * 0.7)], fill=rgba(ORANGE),
              outline=rgba(DARK))
    for x, y, col in ((0.36, 0.3, PINK), (0.5, 0.2, YELLOW), (0.64, 0.3, VERMILLION)):
        d.ellipse([s * (x - 0.09), s * (y - 0.09), s * (x + 0.09), s * (y + 0.09)], fill=rgba(col), outline=rgba(DARK))


def counter(colour, cups=False):
    def draw(d, s):
        d.rectangle([s * 0.08, s * 0.4, s * 0.92, s * 0.9], fill=rgba(colour), outline=rgba(DARK), width=int(s * 0.03))
        d.rectangle([s * 0.04, s * 0.34, s * 0.96, s * 0.42], fill=rgba(shade(colour, 1.3)), outline=rgba(DARK))
        if cups:
            for x in (0.24, 0.5, 0.76):
                d.rectangle([s * (x - 0.07), s * 0.2, s * (x + 0.07), s * 0.34], fill=rgba(WHITE), outline=rgba(DARK))
        else:
            d.rectangle([s * 0.2, s * 0.5, s * 0.8, s * 0.76], fill=rgba(SKY, 160), outline=rgba(DARK))
    return draw


def lamp(d, s):
    d.polygon([(s * 0.3, s * 0.12), (s * 0.7, s * 0.12), (s * 0.82, s * 0.42), (s * 0.18, s * 0.42)],
              fill=rgba(YELLOW), outline=rgba(DARK))
    d.rectangle([s * 0.47, s * 0.42, s * 0.53, s * 0.84], fill=rgba(DARK))
    d.ellipse([s * 0.3, s * 0.8, s * 0.7, s * 0.92], fill=rgba(DARK))


def bench(d, s):
    d.rounded_rectangle([s * 0.08, s * 0.36, s * 0.92, s * 0.6], radius=s * 0.08, fill=rgba(PINK), outline=rgba(DARK),
                        width=int(s * 0.03))
    d.rectangle([s * 0.08, s * 0.6, s * 0.92, s * 0.68], fill=rgba(BROWN), outline=rgba(DARK))
    for x in (0.12, 0.82):
        d.rectangle([s * x, s * 0.68, s * (x + 0.06), s * 0.88], fill=rgba(DARK))


def rug(d, s):
    d.ellipse([s * 0.04, s * 0.26, s * 0.96, s * 0.8], fill=rgba(VERMILLION), outline=rgba(DARK), width=int(s * 0.03))
    d.ellipse([s * 0.2, s * 0.36, s * 0.8, s * 0.7], fill=rgba(YELLOW))
    d.ellipse([s * 0.36, s * 0.46, s * 0.64, s * 0.6], fill=rgba(GREEN))


def fern(d, s):
    for a in (-60, -30, 0, 30, 60):
        r = math.radians(a - 90)
        d.line([(s * 0.5, s * 0.6), (s * (0.5 + 0.36 * math.cos(r)), s * (0.6 + 0.46 * math.sin(r)))],
               fill=rgba(GREEN), width=int(s * 0.08))
    d.polygon([(s * 0.3, s * 0.6), (s * 0.7, s * 0.6), (s * 0.62, s * 0.92), (s * 0.38, s * 0.92)], fill=rgba(ORANGE),
              outline=rgba(DARK))


def lantern_post(d, s):
    d.rectangle([s * 0.46, s * 0.36, s * 0.54, s * 0.92], fill=rgba(DARK))
    d.rounded_rectangle([s * 0.32, s * 0.08, s * 0.68, s * 0.38], radius=s * 0.06, fill=rgba(YELLOW),
                        outline=rgba(DARK), width=int(s * 0.03))
    d.rectangle([s * 0.3, s * 0.86, s * 0.7, s * 0.94], fill=rgba(DARK))


# The closed boxes of the furniture kinds not yet filled: a crate, ringed
# and marked by its kind so no two look the same.
BOX_HUES = [SKY, ORANGE, GREEN, PINK, YELLOW, BLUE, VIOLET, VERMILLION]
BOX_MARKS = ["circle", "triangle", "square", "diamond"]


def closed_box(kind):
    hue = BOX_HUES[(kind - 50) % len(BOX_HUES)]
    mark = BOX_MARKS[((kind - 50) // len(BOX_HUES)) % len(BOX_MARKS)]

    def draw(d, s):
        d.rectangle([s * 0.12, s * 0.3, s * 0.88, s * 0.88], fill=rgba(BROWN), outline=rgba(DARK), width=int(s * 0.03))
        d.rectangle([s * 0.08, s * 0.2, s * 0.92, s * 0.34], fill=rgba(shade(BROWN, 1.3)), outline=rgba(DARK),
                    width=int(s * 0.03))
        d.rectangle([s * 0.44, s * 0.2, s * 0.56, s * 0.88], fill=rgba(hue))
        layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
        shape(ImageDraw.Draw(layer), mark, s, hue, outline=DARK, margin=0.1)
        d._image.alpha_composite(layer.resize((int(s * 0.3), int(s * 0.3)), Image.LANCZOS),
                                 (int(s * 0.35), int(s * 0.44)))
    return draw


# Each shipped item's own picture by its uid; the furniture's closed boxes
# are drawn by their kind (`closed_box`).
ITEM_PICTURES = {
    1001: hair_bob, 1002: hair_braid, 1101: apron, 1102: coat, 1201: pack, 1202: straw_hat,
    1301: leaf(GREEN), 1302: star_shield, 1401: helper_card(SKY), 1402: helper_card(GOLD),
    1501: picture_frame(BROWN, False), 1502: picture_frame(YELLOW, True), 1601: cup, 1602: ribbon_heart,
    1701: sparkle_name, 1702: rainbow_name,
    5001: table_top(BROWN, 3), 5101: music_table, 5201: shelf(BROWN), 5202: shelf(SKY),
    9001: endless_hearts, 9002: with_clock(plane(SKY)), 9003: with_clock(bomb_missile),
    9004: with_clock(mirror_ball),
    14001: flower_stand, 20001: counter(BROWN), 23001: lamp, 24001: bench, 25001: shelf(GREEN, True), 27001: rug,
    28001: fern, 36001: counter(ORANGE, True), 37001: lantern_post,
}
# An item kind's card colour.
KIND_CARDS = {0: (250, 236, 214), 1: (226, 240, 250), 2: (236, 246, 226), 5: (245, 240, 225),
              7: (40, 36, 60), 100: (250, 244, 228)}


def item_picture(item, skins):
    uid, kind = item["ItemUID"], item["Kind"]
    if 10 <= kind <= 14:
        return skin_picture(kind - 10, skins.get(uid, 0))
    if uid in ITEM_PICTURES:
        glyph = ITEM_PICTURES[uid]
    elif 50 <= kind <= 80:
        glyph = closed_box(kind)
    else:
        raise SystemExit(f"item {uid} (kind {kind}) has no picture: add one to ITEM_PICTURES")
    if 50 <= kind <= 80:
        return on_card((236, 226, 206), glyph)
    return on_card(KIND_CARDS.get(kind, (245, 240, 225)), glyph)


def item_atlases():
    table = json.loads(Path("content/tables/preload/item_table.json").read_text())
    skins = {row["ItemUID"]: row["SkinType"] for row in table.get("AssistantSkin", [])}
    # The friends screen names these three with the suffix.
    suffixed = {"emblem", "badge", "clothes"}
    atlases = {key: Atlas(addr, file, aliases=[addr + ".spriteatlas"] if key in suffixed else [])
               for key, (addr, file) in ITEM_ATLASES.items()}
    for item in sorted(table["Items"], key=lambda i: i["ItemUID"]):
        kind = item["Kind"]
        if 10 <= kind <= 14:
            key = "assistant"
        elif 50 <= kind <= 80:
            key = "furniture"
        else:
            key = KIND_LOOK.get(kind, ("clothes", GREY, "?"))[0]
        atlases[key].square(f"T_GUI_Icon_{item['ItemUID']:02d}", 64, item_picture(item, skins))
    return [a for a in atlases.values() if a.sprites]


# The point kinds' glyphs (PointKind order), as the shop's goods show
# what they give.
def point_glyph(kind):
    return {0: coin(GOLD, "G"), 1: heart(), 2: coin(VIOLET, "S"), 3: plane(SKY), 4: mirror_ball, 5: swap,
            6: hammer, 7: sphere_hit, 8: bomb_missile, 9: coin(VIOLET, "W"), 10: magic_sphere}.get(kind, star())


def magic_sphere(d, s):
    r = s * 0.36
    d.ellipse([s / 2 - r, s / 2 - r, s / 2 + r, s / 2 + r], fill=rgba(VIOLET), outline=rgba(DARK), width=int(s * 0.04))
    d.polygon(star_points(s * 0.5, s * 0.5, s * 0.18, 4, 0.4), fill=rgba(WHITE))
    shine(d, s, 0.38, 0.36, 0.07)


def goods_glyphs(row, items):
    """What one row of the shop gives, biggest first: gold and rubies as
    piles as big as the amount, then its items' own pictures and its
    points' glyphs."""
    glyphs = []
    gold, ruby = row.get("RewardGold", 0), row.get("RewardRuby", 0)
    if gold:
        glyphs.append(pile(coin(GOLD, "G"), min(5, 1 + gold // 10000), count=False))
    if ruby:
        glyphs.append(pile(gem(RUBY), min(5, 1 + ruby // 100), count=False))
    rewards = list(row.get("Items", [])) + ([row["Item"]] if row.get("Item", {}).get("UID") else [])
    for item in rewards:
        if item["UID"] in items:
            glyphs.append(items[item["UID"]])
    points = list(row.get("Points", [])) + ([row["Point"]] if row.get("Point", {}).get("Count") else [])
    for point in points:
        glyphs.append(pile(point_glyph(point["Kind"]), min(5, max(1, point["Count"] // 1000 or point["Count"])),
                           count=False) if point["Kind"] == 0 else point_glyph(point["Kind"]))
    if "Kind" in row and "RewardCount" in row:  # a booster row: the booster itself
        glyphs.append(point_glyph(row["Kind"]))
    return glyphs


def goods_picture(glyphs, package, colour):
    """Up to three glyphs on a card: one large, or a large one with one or
    two small ones beside it; a package wears a ribbon across a corner."""
    def draw(d, s):
        m = s * 0.06
        d.rounded_rectangle([m, m, s - m, s - m], radius=s * 0.16, fill=rgba(colour),
                            outline=rgba(shade(colour, 0.5)), width=int(s * 0.04))
        places = [[(0.15, 0.15, 0.7)], [(0.06, 0.1, 0.6), (0.5, 0.48, 0.44)],
                  [(0.04, 0.08, 0.56), (0.52, 0.12, 0.4), (0.46, 0.52, 0.42)]][max(0, min(3, len(glyphs)) - 1)]
        for glyph, (x, y, size) in zip(glyphs[:3], places):
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            glyph(ImageDraw.Draw(layer), s)
            d._image.alpha_composite(layer.resize((int(s * size), int(s * size)), Image.LANCZOS),
                                     (int(s * x), int(s * y)))
        if package:
            d.polygon([(s * 0.62, s * 0.06), (s * 0.8, s * 0.06), (s * 0.94, s * 0.2), (s * 0.94, s * 0.38)],
                      fill=rgba(VERMILLION))
    return draw


def shop_atlas():
    table = json.loads(Path("content/tables/preload/shop_table.json").read_text())
    items_table = json.loads(Path("content/tables/preload/item_table.json").read_text())
    skins = {row["ItemUID"]: row["SkinType"] for row in items_table.get("AssistantSkin", [])}
    items = {item["ItemUID"]: item_picture(item, skins) for item in items_table["Items"]}
    a = Atlas("Assets/Contents/Remote/Preload/UI/ShopIcon/Atlas_ShopIcon", "atlas_shop_icon")
    # Each table's card colour; a row that gives nothing of the above (a
    # pass) shows the table's own glyph.
    looks = {"GoldShopGoodsTbl": ((250, 240, 205), None), "RubyShopGoodsTbl": ((250, 226, 230), None),
             "GameItemShopGoodsTbl": ((232, 226, 250), skill_box), "ClothesShopGoodsTbl": ((226, 240, 250), shirt),
             "BoosterShopGoodsTbl": ((250, 232, 214), bomb), "WitchShopGoodsTbl": ((226, 214, 240), None),
             "SeasonPassShopGoodsTbl": ((246, 240, 220), None), "CashPackageGoodsTbl": ((250, 244, 228), gift_glyph)}
    passes = {1: ticket(VIOLET), 2: ticket(PINK)}
    seen = set()
    for tbl, (colour, fallback) in looks.items():
        for row in table.get(tbl, []):
            uid = row["UID"]
            if uid in seen:
                continue
            seen.add(uid)
            glyphs = goods_glyphs(row, items)
            if "GoodsKind" in row:
                glyphs = [passes.get(row["GoodsKind"], star())]
            if not glyphs:
                glyphs = [fallback or star()]
            package = row.get("IsPackage", False) or tbl == "CashPackageGoodsTbl"
            a.square(f"T_GUI_Shop_Icon_{uid:02d}", 64, goods_picture(glyphs, package, colour))
    return a


def gift_glyph(d, s):
    d.rectangle([s * 0.14, s * 0.34, s * 0.86, s * 0.9], fill=rgba(VERMILLION), outline=rgba(DARK), width=int(s * 0.03))
    d.rectangle([s * 0.44, s * 0.34, s * 0.56, s * 0.9], fill=rgba(YELLOW))
    d.ellipse([s * 0.28, s * 0.14, s * 0.5, s * 0.36], outline=rgba(YELLOW), width=int(s * 0.06))
    d.ellipse([s * 0.5, s * 0.14, s * 0.72, s * 0.36], outline=rgba(YELLOW), width=int(s * 0.06))


HAIR = [(60, 40, 30), (230, 190, 90), (180, 70, 40), (30, 30, 30), (140, 140, 150), (200, 120, 170), (70, 90, 160)]
SKIN = [(250, 220, 190), (225, 180, 140), (170, 120, 85), (120, 80, 55)]


def face(i, label=None):
    def draw(d, s):
        bg = [SKY, ORANGE, GREEN, PINK, YELLOW, BLUE, VIOLET, VERMILLION][i % 8]
        d.ellipse([s * 0.02, s * 0.02, s * 0.98, s * 0.98], fill=rgba(bg), outline=rgba(shade(bg, 0.5)),
                  width=int(s * 0.03))
        hair = HAIR[i % len(HAIR)]
        d.ellipse([s * 0.2, s * 0.12, s * 0.8, s * 0.72], fill=rgba(hair))
        skin = SKIN[(i // 2) % len(SKIN)]
        d.ellipse([s * 0.27, s * 0.24, s * 0.73, s * 0.78], fill=rgba(skin), outline=rgba(shade(skin, 0.6)),
                  width=int(s * 0.015))
        if i % 3 == 0:
            d.pieslice([s * 0.24, s * 0.14, s * 0.76, s * 0.56], 180, 360, fill=rgba(hair))
        else:
            d.chord([s * 0.25, s * 0.16, s * 0.75, s * 0.5], 180, 360, fill=rgba(hair))
        for x in (0.4, 0.6):
            d.ellipse([s * (x - 0.035), s * 0.48, s * (x + 0.035), s * 0.56], fill=rgba(DARK))
        d.arc([s * 0.4, s * 0.52, s * 0.6, s * 0.68], 20, 160, fill=rgba(DARK), width=int(s * 0.025))
        if label:
            d.rounded_rectangle([s * 0.18, s * 0.78, s * 0.82, s * 0.96], radius=s * 0.06, fill=rgba(DARK))
            text(d, s, label, WHITE, 0.13, 0.87)
    return draw


# The skin cells' atlases, one per assistant in assistant order (item kinds
# 10..14), each holding "T_Skin_<item>" for every skin row of that assistant.
SKIN_ATLASES = ["Pomelo", "Tirsa", "Belva", "Quiba", "Kesti"]


def skin_mark(skin):
    """What a skin puts on the assistant's head: nothing for the default
    one, a ranger's hat, a nightcap, a turtle's shell."""
    def ranger(d, s):
        d.ellipse([s * 0.1, s * 0.2, s * 0.9, s * 0.34], fill=rgba(GREEN), outline=rgba(DARK), width=int(s * 0.02))
        d.rounded_rectangle([s * 0.28, s * 0.02, s * 0.72, s * 0.28], radius=s * 0.08, fill=rgba(GREEN),
                            outline=rgba(DARK), width=int(s * 0.02))
        d.polygon(star_points(s * 0.5, s * 0.15, s * 0.09), fill=rgba(GOLD), outline=rgba(DARK))

    def nightcap(d, s):
        cap = [(s * 0.2, s * 0.3), (s * 0.8, s * 0.3), (s * 0.94, s * 0.02)]
        d.polygon(cap, fill=rgba(SKY), outline=rgba(DARK))
        for k in (0.35, 0.6):
            d.line([(s * (0.2 + 0.74 * k), s * (0.3 - 0.28 * k)), (s * (0.8 + 0.14 * k), s * (0.3 - 0.28 * k))],
                   fill=rgba(WHITE), width=int(s * 0.04))
        d.rounded_rectangle([s * 0.16, s * 0.26, s * 0.84, s * 0.36], radius=s * 0.04, fill=rgba(WHITE),
                            outline=rgba(DARK), width=int(s * 0.015))
        d.ellipse([s * 0.86, s * 0.0, s * 1.0, s * 0.12], fill=rgba(WHITE), outline=rgba(DARK))

    def shell(d, s):
        d.pieslice([s * 0.12, s * 0.0, s * 0.88, s * 0.6], 180, 360, fill=rgba((90, 150, 60)), outline=rgba(DARK),
                   width=int(s * 0.02))
        for (x, y) in ((0.36, 0.18), (0.64, 0.18), (0.5, 0.08)):
            d.polygon(regular(s * x, s * y, s * 0.08, 6, 0.0), fill=rgba((150, 200, 90)), outline=rgba(DARK))
    return [None, ranger, nightcap, shell][skin]


def skin_picture(assistant, skin):
    def draw(d, s):
        face(assistant)(d, s)
        mark = skin_mark(skin)
        if mark:
            mark(d, s)
    return draw


def skin_atlases():
    table = json.loads(Path("content/tables/preload/item_table.json").read_text())
    kinds = {item["ItemUID"]: item["Kind"] for item in table["Items"]}
    atlases = [Atlas(f"Assets/Contents/Remote/Puzzle/Match/Assistant/UI/Skin/{name.upper()}/Item_{name}_Atlas",
                     f"atlas_skin_{name.lower()}") for name in SKIN_ATLASES]
    for row in sorted(table["AssistantSkin"], key=lambda r: r["ItemUID"]):
        uid, skin = row["ItemUID"], row["SkinType"]
        kind = kinds.get(uid)
        if kind is None or not 10 <= kind <= 14:
            raise SystemExit(f"item table: skin {uid} is no assistant's item")
        assistant = kind - 10
        atlases[assistant].square(f"T_Skin_{uid}", 128,
                                  card(ASSISTANT_HUES[assistant], None, str(uid), skin_picture(assistant, skin)))
    return [a for a in atlases if a.sprites]


NPCS = ["ORVANA", "POMELO", "TIRSA", "BELVA", "QUIBA", "KESTI", "T_Img_Favor_Tavrin", "T_Img_Favor_Welna",
        "T_Img_Favor_Dorvo", "T_Img_Favor_Cresh", "T_Img_Favor_Fennick", "T_Img_Favor_Ombra", "T_Img_Favor_Trisel",
        "VANTH", "T_Img_Favor_Corrin", "T_Img_Favor_Plovik", "GRELL", "ZIBBER", "ZELVANE", "T_Img_Favor_Tollan",
        "T_Img_Favor_Fridda", "T_Img_Favor_Ulmer", "T_Img_Favor_Larkspire", "T_Img_Favor_Brisco",
        "T_Img_Favor_Hevrin", "T_Img_Favor_Carrow", "T_Img_Favor_Pellam", "T_Img_Favor_Drustan"]


def npc_atlas():
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_FavorMission/FavorNPC_Icon/FavorIcon_Atlas",
              "atlas_favor_npc_icon")
    for i, name in enumerate(NPCS):
        a.square(name, 96, face(i, name.replace("T_Img_Favor_", "").upper()[:8]))
    return a


def episode_atlas():
    """The story's episode pictures, one per row of the episode table,
    shown on the ready popup's next-chapter banner and in the album."""
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Episode/Episode_Ep/EpisodeChapterEp_Atlas.spriteatlas",
              "atlas_episode")
    table = json.loads(Path("content/tables/remote/episode_table.json").read_text())
    hues = [SKY, VIOLET, GREEN, ORANGE, PINK, BLUE]
    for n, colour in ((e["UID"], hues[(e["UID"] - 1) % len(hues)]) for e in table["Episodes"]):
        def picture(d, w, h, n=n, colour=colour):
            d.rounded_rectangle([0, 0, w - 1, h - 1], radius=h * 0.12, fill=rgba(colour),
                                outline=rgba(shade(colour, 0.5)), width=int(h * 0.04))
            d.polygon([(0, h * 0.8), (w * 0.3, h * 0.45), (w * 0.55, h * 0.7), (w * 0.8, h * 0.35), (w, h * 0.6),
                       (w, h - 1), (0, h - 1)], fill=rgba(shade(colour, 0.6)))
            d.ellipse([w * 0.72, h * 0.1, w * 0.88, h * 0.42], fill=rgba(YELLOW))
            f = font(h * 0.3)
            d.text((w * 0.3, h * 0.3), f"Ep {n}", font=f, fill=rgba(WHITE), anchor="mm",
                   stroke_width=max(1, int(h * 0.02)), stroke_fill=rgba(DARK))
        a.add(f"Episode_{n}", 256, 128, picture)
    return a


def club_atlas():
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club/Club_Badge/Club_Badge_Atlas.spriteatlas",
              "atlas_club_badge")

    def empty(d, s):
        d.ellipse([s * 0.08, s * 0.08, s * 0.92, s * 0.92], outline=rgba(GREY), width=int(s * 0.05))
        text(d, s, "?", GREY, 0.4, 0.5, WHITE)
    a.square("T_Img_Club_Badge_00", 64, empty)
    hues = [VERMILLION, ORANGE, YELLOW, GREEN, SKY, BLUE, VIOLET, PINK, BROWN, GREY, GOLD, RUBY]
    glyphs = ["circle", "square", "triangle", "diamond", "hexagon", "star", "heart"]
    for n in range(1, 13):
        def badge(d, s, n=n):
            shield(hues[n - 1])(d, s)
            layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
            shape(ImageDraw.Draw(layer), glyphs[(n - 1) % len(glyphs)], s, WHITE, DARK)
            d._image.alpha_composite(layer.resize((int(s * 0.4), int(s * 0.4)), Image.LANCZOS),
                                     (int(s * 0.3), int(s * 0.26)))
        a.square(f"T_Img_Club_Badge_{n:02d}", 64, badge)
    return a


def weekly_atlas():
    """The weekly challenge's medals, one per score level reached (iron,
    copper, silver, gold)."""
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_WeeklyChallenge/Atlas_WeeklyChallenge",
              "atlas_weekly_challenge")
    medals = [("wc_Img_Icon_04_iron", GREY, "4"), ("wc_Img_Icon_03_copper", BROWN, "3"),
              ("wc_Img_Icon_02_silver", SKY, "2"), ("wc_Img_Icon_01_gold", GOLD, "1")]
    for name, hue, rank in medals:
        a.square(name, 64, coin(hue, rank))
    return a


EMOJIS = [("Smile", YELLOW, "smile"), ("Laugh", ORANGE, "laugh"), ("Heart", PINK, "heart"), ("Star", SKY, "star"),
          ("ThumbUp", GREEN, "up"), ("Wave", BLUE, "wave"), ("Sad", GREY, "sad"), ("Wow", VIOLET, "wow"),
          ("Sleep", SKY, "sleep"), ("Party", VERMILLION, "party"), ("Thanks", GOLD, "thanks"), ("Fire", RUBY, "fire")]


def emoji_atlas():
    """The club chat's emoji, one face per entry of the emoji table, each
    with its own hue and mark so two emoji never look alike."""
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Emoji/Atlas_Page_ClubEmoji.spriteatlas",
              "atlas_club_emoji")
    for name, hue, mark in EMOJIS:
        def draw(d, s, hue=hue, mark=mark):
            shape(d, "circle", s, hue, DARK, margin=0.06)
            for x in (0.36, 0.64):
                if mark in ("sleep", "laugh"):
                    d.arc([s * (x - 0.07), s * 0.34, s * (x + 0.07), s * 0.46], 180, 360, fill=rgba(DARK),
                          width=int(s * 0.04))
                else:
                    d.ellipse([s * (x - 0.045), s * 0.34, s * (x + 0.045), s * 0.46], fill=rgba(DARK))
            if mark in ("sad",):
                d.arc([s * 0.32, s * 0.58, s * 0.68, s * 0.84], 200, 340, fill=rgba(DARK), width=int(s * 0.05))
            elif mark in ("wow",):
                d.ellipse([s * 0.42, s * 0.58, s * 0.58, s * 0.76], fill=rgba(DARK))
            else:
                d.arc([s * 0.3, s * 0.4, s * 0.7, s * 0.74], 20, 160, fill=rgba(DARK), width=int(s * 0.05))
            if mark in ("heart", "star", "up", "fire"):
                badge = {"heart": "heart", "star": "star", "up": "triangle", "fire": "diamond"}[mark]
                layer = Image.new("RGBA", (int(s), int(s)), (0, 0, 0, 0))
                shape(ImageDraw.Draw(layer), badge, s, WHITE, DARK)
                d._image.alpha_composite(layer.resize((int(s * 0.36), int(s * 0.36)), Image.LANCZOS),
                                         (int(s * 0.62), int(s * 0.02)))
        a.square(f"T_Img_Emoji_{name}", 96, draw)
    return a


CLUB_EVENT_TIPS = [("Airplane_Use", SKY, "plane"), ("Missile_Use", VERMILLION, "diamond"),
                   ("MatchStage_Clear", GREEN, "star"), ("AssistSkill_Use", VIOLET, "heart")]


def club_event_atlas():
    """The club-event tip's picture of what the running event scores."""
    a = Atlas("Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club_Event/Page_Club_Event_Atlas.spriteatlas",
              "atlas_club_event")
    for name, hue, mark in CLUB_EVENT_TIPS:
        def draw(d, w, h, hue=hue, mark=mark, name=name):
            d.rounded_rectangle([w * 0.02, h * 0.02, w * 0.98, h * 0.98], radius=h * 0.12, fill=rgba(hue),
                                outline=rgba(DARK), width=int(h * 0.03))
            layer = Image.new("RGBA", (int(h), int(h)), (0, 0, 0, 0))
            if mark == "plane":
                plane(WHITE)(ImageDraw.Draw(layer), h)
            else:
                shape(ImageDraw.Draw(layer), mark, h, WHITE, DARK)
            d._image.alpha_composite(layer.resize((int(h * 0.6), int(h * 0.6)), Image.LANCZOS),
                                     (int(w * 0.06), int(h * 0.2)))
            for i, word in enumerate(name.split("_")):
                d.text((w * 0.68, h * (0.4 + 0.2 * i)), word.upper(), font=font(h * 0.15), fill=rgba(WHITE),
                       anchor="mm", stroke_width=max(1, int(h * 0.02)), stroke_fill=rgba(DARK))
        a.add(f"T_Img_ClubEvent_Tip_{name}", 256, 128,
              lambda d, w, h, draw=draw: draw(d, w, h))
    return a


def town_atlas():
    a = Atlas("Assets/Contents/Local/Art/Atlas_Town", "atlas_town", bound=True)

    def building(wall, roof, sign):
        def draw(d, s):
            d.rectangle([s * 0.14, s * 0.42, s * 0.86, s * 0.94], fill=rgba(wall), outline=rgba(DARK),
                        width=int(s * 0.02))
            d.polygon([(s * 0.06, s * 0.44), (s * 0.5, s * 0.08), (s * 0.94, s * 0.44)], fill=rgba(roof))
            d.line([(s * 0.06, s * 0.44), (s * 0.5, s * 0.08), (s * 0.94, s * 0.44), (s * 0.06, s * 0.44)],
                   fill=rgba(DARK), width=int(s * 0.02))
            d.rectangle([s * 0.42, s * 0.66, s * 0.58, s * 0.94], fill=rgba(BROWN))
            for x in (0.2, 0.66):
                d.rectangle([s * x, s * 0.54, s * (x + 0.14), s * 0.68], fill=rgba(SKY), outline=rgba(DARK))
            d.rounded_rectangle([s * 0.24, s * 0.44, s * 0.76, s * 0.54], radius=s * 0.03, fill=rgba(WHITE),
                                outline=rgba(DARK))
            text(d, s, sign, DARK, 0.08, 0.49, WHITE)
        return draw
    for name, wall, roof in (("Shop", (250, 230, 200), VERMILLION), ("House", (240, 240, 235), BLUE),
                             ("Workshop", (210, 200, 180), BROWN), ("Club", (230, 220, 250), VIOLET),
                             ("Cafe", (250, 240, 210), GREEN), ("Hall", (235, 235, 240), ORANGE)):
        a.square(f"Building_{name}", 128, building(wall, roof, name.upper()))

    def person(body, i):
        def draw(d, w, h):
            d.ellipse([w * 0.3, h * 0.04, w * 0.7, h * 0.26], fill=rgba(SKIN[i % len(SKIN)]), outline=rgba(DARK))
            d.pieslice([w * 0.28, h * 0.02, w * 0.72, h * 0.2], 180, 360, fill=rgba(HAIR[i % len(HAIR)]))
            d.rounded_rectangle([w * 0.24, h * 0.27, w * 0.76, h * 0.66], radius=w * 0.12, fill=rgba(body),
                                outline=rgba(DARK))
            d.rectangle([w * 0.3, h * 0.66, w * 0.46, h * 0.96], fill=rgba(DARK))
            d.rectangle([w * 0.54, h * 0.66, w * 0.7, h * 0.96], fill=rgba(DARK))
        return draw
    for i, (name, body) in enumerate((("Avatar", SKY), ("Npc", ORANGE), ("Assistant", PINK))):
        a.add(f"Char_{name}", 64, 128, person(body, i))

    def tree(d, s):
        d.rectangle([s * 0.44, s * 0.6, s * 0.56, s * 0.94], fill=rgba(BROWN))
        d.ellipse([s * 0.16, s * 0.08, s * 0.84, s * 0.7], fill=rgba(GREEN), outline=rgba(shade(GREEN, 0.5)),
                  width=int(s * 0.03))
    a.square("Town_Tree", 64, tree)
    a.square("Town_Ground", 64, lambda d, s: d.rectangle([0, 0, s, s], fill=rgba((170, 210, 130))))
    return a


# --- the match atlas: what the stage draws on the board ---------------------------
# Every sprite is named "match/<kind>_<n>", as the board units and the stage
# ask for them. Each unit kind adds its sprites in a function of its own,
# taking the atlas, and lists that function once in MATCH_KINDS.

def brick_sprite(kind, colour):
    def draw(d, s):
        shape(d, kind, s, colour)
        x, y = {"triangle": (0.44, 0.5), "diamond": (0.42, 0.36), "star": (0.44, 0.42),
                "heart": (0.3, 0.34)}.get(kind, (0.33, 0.3))
        shine(d, s, x, y, 0.07)
    return draw


def match_bricks(a):
    for n, (_, kind, colour) in enumerate(BRICKS):
        a.square(f"match/brick_{n + 1}", 64, brick_sprite(kind, colour))


def match_combos(a):
    # The numbered popup of a match: a burst with its count, 1 to 9.
    for n in range(1, 10):
        def draw(d, s, n=n):
            d.polygon(star_points(s / 2, s / 2, s * 0.48, 8, 0.72), fill=rgba(GOLD),
                      outline=rgba(shade(GOLD, 0.5)))
            text(d, s, str(n), WHITE, 0.5, 0.52)
        a.square(f"match/combo_{n}", 64, draw)


def match_board(a):
    # The board's background, one tile per cell in a checker of two.
    for name, colour in (("match/board_cell_light", (236, 226, 206)), ("match/board_cell_dark", (214, 200, 176))):
        a.square(name, 64, lambda d, s, colour=colour: d.rectangle([0, 0, s, s], fill=rgba(colour)))


# --- board extensions, fixtures and points (for the match atlas) ------------------
# Each function adds its kind's sprites to the match atlas ("match/<kind>_<n>");
# they join the match atlas's list of kinds.

def chain_overlay(lives):
    def draw(d, s):
        w = int(s * (0.05 + 0.03 * lives))
        for i in range(3):
            y = s * (0.25 + 0.25 * i)
            d.ellipse([s * 0.08, y - s * 0.1, s * 0.92, y + s * 0.1], outline=rgba(GREY), width=w)
    return draw


def ice_overlay(lives):
    def draw(d, s):
        d.rounded_rectangle([s * 0.05, s * 0.05, s * 0.95, s * 0.95], radius=s * 0.12,
                            fill=rgba(SKY, 70 + 50 * lives), outline=rgba(WHITE), width=int(s * 0.04))
        shine(d, s, 0.3, 0.25, 0.08)
    return draw


def armour_overlay(lives):
    def draw(d, s):
        d.rounded_rectangle([s * 0.04, s * 0.04, s * 0.96, s * 0.96], radius=s * 0.1,
                            outline=rgba(shade(BROWN, 0.6 + 0.2 * lives)), width=int(s * (0.06 + 0.04 * lives)))
    return draw


def match_extensions(a):
    for lives in (1, 2):
        a.square(f"match/ext_chain_{lives}", 64, chain_overlay(lives))
        a.square(f"match/ext_ice_{lives}", 64, ice_overlay(lives))
        a.square(f"match/ext_armor_{lives}", 64, armour_overlay(lives))
    # The counter's badge; its number is a label over it.
    a.square("match/ext_turn_1", 32, lambda d, s: shape(d, "circle", s, VERMILLION, margin=0.05))


def match_fixtures(a):
    a.add("match/barrier_1", 64, 12, lambda d, w, h: d.rectangle([0, 0, w, h], fill=rgba(BROWN)))
    a.add("match/barrier_2", 12, 64, lambda d, w, h: d.rectangle([0, 0, w, h], fill=rgba(BROWN)))
    for n, colour in ((1, VIOLET), (2, WHITE), (3, DARK)):  # wormhole, white hole, black hole
        def draw(d, s, colour=colour):
            for i, r in enumerate((0.46, 0.32, 0.18)):
                d.ellipse([s * (0.5 - r), s * (0.5 - r), s * (0.5 + r), s * (0.5 + r)],
                          fill=rgba(shade(colour, 1.0 - 0.2 * i)))
        a.square(f"match/hole_{n}", 64, draw)
    # A fairway cell: water under the block; the ship: a hull round its
    # passenger, its bow and stern showing past the cell.
    def fairway(d, s):
        d.rectangle([0, 0, s, s], fill=rgba(shade(SKY, 0.9)))
        for y in (0.3, 0.7):
            d.arc([s * 0.15, s * (y - 0.08), s * 0.5, s * (y + 0.08)], 200, 340, fill=rgba(WHITE, 160), width=2)
            d.arc([s * 0.5, s * (y - 0.08), s * 0.85, s * (y + 0.08)], 200, 340, fill=rgba(WHITE, 160), width=2)
    a.square("match/fairway_1", 64, fairway)

    def hull(d, s):
        d.polygon([(s * 0.02, s * 0.5), (s * 0.18, s * 0.12), (s * 0.82, s * 0.12), (s * 0.98, s * 0.5),
                   (s * 0.82, s * 0.88), (s * 0.18, s * 0.88)], fill=rgba(BROWN), outline=rgba(shade(BROWN, 0.5)))
        d.rectangle([s * 0.2, s * 0.2, s * 0.8, s * 0.8], fill=rgba(shade(BROWN, 1.3)))
    a.square("match/ship_1", 64, hull)


def match_points(a):
    a.square("match/point_1", 48, coin(GOLD, "G"))
    a.square("match/point_2", 48, coin(GREEN, "L"))


def match_skills(a):
    # The special pieces, "match/skill_<type + 1>": a dark tile carrying the
    # piece's mark, so a special stands out from every brick.
    def base(d, s):
        d.rounded_rectangle([s * 0.08, s * 0.08, s * 0.92, s * 0.92], radius=s * 0.18, fill=rgba(DARK),
                            outline=rgba(GOLD), width=max(2, int(s * 0.06)))

    def airplane(d, s):
        base(d, s)
        d.polygon([(s * 0.5, s * 0.18), (s * 0.58, s * 0.45), (s * 0.84, s * 0.58), (s * 0.58, s * 0.6),
                   (s * 0.56, s * 0.78), (s * 0.66, s * 0.84), (s * 0.34, s * 0.84), (s * 0.44, s * 0.78),
                   (s * 0.42, s * 0.6), (s * 0.16, s * 0.58), (s * 0.42, s * 0.45)], fill=rgba(WHITE))

    def missile(horizontal):
        def draw(d, s):
            base(d, s)
            for k in (-1, 1):
                if horizontal:
                    tip = s * (0.5 + 0.36 * k)
                    d.polygon([(tip, s * 0.5), (s * 0.5 + 0.12 * s * k, s * 0.36),
                               (s * 0.5 + 0.12 * s * k, s * 0.64)], fill=rgba(SKY))
                else:
                    tip = s * (0.5 + 0.36 * k)
                    d.polygon([(s * 0.5, tip), (s * 0.36, s * 0.5 + 0.12 * s * k),
                               (s * 0.64, s * 0.5 + 0.12 * s * k)], fill=rgba(SKY))
            if horizontal:
                d.rectangle([s * 0.3, s * 0.45, s * 0.7, s * 0.55], fill=rgba(SKY))
            else:
                d.rectangle([s * 0.45, s * 0.3, s * 0.55, s * 0.7], fill=rgba(SKY))
        return draw

    def bomb(d, s):
        base(d, s)
        d.ellipse([s * 0.24, s * 0.3, s * 0.76, s * 0.82], fill=rgba(GREY), outline=rgba(WHITE), width=2)
        d.line([(s * 0.5, s * 0.3), (s * 0.62, s * 0.16)], fill=rgba(ORANGE), width=max(2, int(s * 0.05)))

    def mirror_ball(d, s):
        base(d, s)
        for i, colour in enumerate((VERMILLION, YELLOW, GREEN, SKY, VIOLET, PINK)):
            d.pieslice([s * 0.2, s * 0.2, s * 0.8, s * 0.8], 60 * i, 60 * (i + 1), fill=rgba(colour))
        shine(d, s, 0.4, 0.36, 0.08)

    def touch_bomb(d, s):
        bomb(d, s)
        text(d, s, "T", WHITE, 0.32, 0.58)

    for n, draw in enumerate((airplane, missile(True), missile(False), bomb, mirror_ball, touch_bomb)):
        a.square(f"match/skill_{n + 1}", 64, draw)

    # The character skills (types 6..15): the character's initial in its
    # colour, a star behind it for the rangers.
    def character(letter, colour, ranger):
        def draw(d, s):
            base(d, s)
            if ranger:
                d.polygon(star_points(s / 2, s / 2, s * 0.36), fill=rgba(shade(colour, 0.6)))
            shape(d, "circle", s, colour, margin=0.3)
            text(d, s, letter, WHITE, 0.3)
        return draw
    people = (("P", PINK), ("T", SKY), ("B", GREEN), ("Q", ORANGE), ("K", VIOLET))
    for n, (letter, colour, ranger) in enumerate([(l, c, False) for l, c in people] + [(l, c, True) for l, c in people]):
        a.square(f"match/skill_{n + 7}", 64, character(letter, colour, ranger))


# --- floor tiles, props, towers, singles, fusions and flights (match atlas) --------
# Props, towers and tiles take the obstacle atlas's pictures; a prop's
# picture covers its footprint at 64 pixels a cell.

PROP_PICTURES = ["Prop_Steak", "Prop_DeliveryBox", "Prop_Stone", "Prop_GiftBox", "Prop_MiddleStoneV",
                 "Prop_MiddleStoneH", "Prop_BigThread", "Prop_BigThreadBasket", "Prop_BrickGlassBox",
                 "Prop_GoldNote", "Prop_SkillGlassBox", "Prop_BigStone"]
# (sprite kind, obstacle picture, lives) by tile type.
TILE_PICTURES = [("grass", "Tile_Grass", 1), ("honey", "Tile_Honey", 1), ("bubble", "Tile_Bubble", 1),
                 ("super_bubble", "Tile_SuperBubble", 3), ("cover", "Tile_Cover", 1),
                 ("super_cover", "Tile_SuperCover", 3), ("bubble_two", "Tile_BubbleTwo", 1),
                 ("super_bubble_two", "Tile_SuperBubbleTwo", 3)]


GRILL_LEVELS = 5


def with_pips(image, lives):
    """A multi-life tile: its picture with one white pip per life left in
    the lower right corner."""
    out = image.copy()
    d = ImageDraw.Draw(out)
    s = out.width
    for i in range(lives):
        x = s * (0.86 - 0.16 * i)
        d.ellipse([x - s * 0.06, s * 0.8, x + s * 0.06, s * 0.92], fill=rgba(WHITE), outline=rgba(DARK))
    return out


def match_tiles(a):
    obstacles = obstacles_atlas()
    for kind, picture, lives in TILE_PICTURES:
        image = obstacles.image(picture)
        for life in range(1, lives + 1):
            a.copy(f"match/tile_{kind}_{life}", with_pips(image, life) if lives > 1 else image)


def match_props(a):
    obstacles = obstacles_atlas()
    for n, picture in enumerate(PROP_PICTURES):
        a.copy(f"match/prop_{n + 1}", obstacles.image(picture))

    def tower(colour, mark):
        def draw(d, s):
            d.rectangle([s * 0.2, s * 0.3, s * 0.8, s * 0.94], fill=rgba(colour), outline=rgba(DARK),
                        width=int(s * 0.04))
            for i in range(3):
                x = s * (0.2 + 0.24 * i)
                d.rectangle([x, s * 0.14, x + s * 0.12, s * 0.3], fill=rgba(colour), outline=rgba(DARK),
                            width=int(s * 0.03))
            mark(d, s)
        return draw

    def snowflake(d, s):
        for k in range(3):
            a_ = math.radians(60 * k)
            d.line([(s * 0.5 - s * 0.2 * math.cos(a_), s * 0.62 - s * 0.2 * math.sin(a_)),
                    (s * 0.5 + s * 0.2 * math.cos(a_), s * 0.62 + s * 0.2 * math.sin(a_))], fill=rgba(SKY),
                   width=int(s * 0.05))

    def grill(d, s):
        for i in range(4):
            y = s * (0.46 + 0.12 * i)
            d.line([(s * 0.26, y), (s * 0.74, y)], fill=rgba(DARK), width=int(s * 0.04))
        d.ellipse([s * 0.4, s * 0.7, s * 0.6, s * 0.86], fill=rgba(VERMILLION))
    a.square("match/tower_1", 64, tower(GREY, snowflake))
    # The grill shows its level as white pips, one per level, as a
    # multi-life tile shows its lives: "match/tower_2_<level>".
    a.square("match/tower_2", 64, tower(BROWN, grill))
    plain_grill = a.image("match/tower_2")
    a.sprites = [entry for entry in a.sprites if entry[0] != "match/tower_2"]
    for level in range(1, GRILL_LEVELS + 1):
        a.copy(f"match/tower_2_{level}", with_pips(plain_grill, level))


def match_singles(a):
    def cookie(d, s):
        shape(d, "circle", s, (205, 150, 90), margin=0.08)
        for (x, y) in ((0.36, 0.36), (0.62, 0.42), (0.44, 0.64), (0.66, 0.66)):
            d.ellipse([s * (x - 0.05), s * (y - 0.05), s * (x + 0.05), s * (y + 0.05)], fill=rgba((80, 45, 25)))

    def note(colour):
        def draw(d, s):
            d.ellipse([s * 0.22, s * 0.58, s * 0.5, s * 0.82], fill=rgba(colour), outline=rgba(DARK), width=2)
            d.line([(s * 0.48, s * 0.7), (s * 0.48, s * 0.18)], fill=rgba(DARK), width=int(s * 0.06))
            d.line([(s * 0.48, s * 0.18), (s * 0.76, s * 0.3)], fill=rgba(DARK), width=int(s * 0.06))
        return draw

    def bat(d, s):
        wing = [(s * 0.5, s * 0.42), (s * 0.08, s * 0.3), (s * 0.18, s * 0.5), (s * 0.08, s * 0.62),
                (s * 0.5, s * 0.6), (s * 0.92, s * 0.62), (s * 0.82, s * 0.5), (s * 0.92, s * 0.3)]
        d.polygon(wing, fill=rgba(VIOLET), outline=rgba(DARK))
        d.ellipse([s * 0.38, s * 0.34, s * 0.62, s * 0.66], fill=rgba(DARK))

    def ash(size):
        def draw(d, s):
            r = 0.42 * size
            d.ellipse([s * (0.5 - r), s * (0.5 - r * 0.8), s * (0.5 + r), s * (0.5 + r * 0.8)], fill=rgba(GREY),
                      outline=rgba(DARK), width=2)
            d.ellipse([s * 0.4, s * 0.42, s * 0.5, s * 0.5], fill=rgba(shade(GREY, 0.6)))
        return draw

    def paprika(d, s):
        d.ellipse([s * 0.18, s * 0.24, s * 0.82, s * 0.9], fill=rgba(RUBY), outline=rgba(shade(RUBY, 0.5)), width=2)
        d.rectangle([s * 0.45, s * 0.1, s * 0.55, s * 0.28], fill=rgba(GREEN))
    # By single type: cookie, note, bat, ash, mini ash, paprika.
    for n, draw in enumerate((cookie, note(YELLOW), bat, ash(1.0), ash(0.6), paprika)):
        a.square(f"match/single_{n + 1}", 64, draw)


def match_fusions(a):
    # A fusion: the two specials' marks side by side on a gold tile.
    marks = ["A+A", "M+A", "M+M", "M+A", "M+M", "M+M", "B+A", "B+M", "B+M", "B+B", "MB"]
    for n, mark in enumerate(marks):
        def draw(d, s, mark=mark):
            d.rounded_rectangle([s * 0.06, s * 0.06, s * 0.94, s * 0.94], radius=s * 0.2, fill=rgba(GOLD),
                                outline=rgba(DARK), width=max(2, int(s * 0.06)))
            text(d, s, mark, WHITE, 0.3)
        a.square(f"match/fusion_{n + 1}", 64, draw)


def match_flights(a):
    # What flies over the board: the airplane, the two missiles, the mirror
    # ball's shot and the extension tower's shot. Vermillion bodies, so a
    # flight is told from the bricks it passes.
    def plane(d, s, body=VERMILLION):
        d.polygon([(s * 0.5, s * 0.08), (s * 0.6, s * 0.42), (s * 0.94, s * 0.58), (s * 0.6, s * 0.62),
                   (s * 0.58, s * 0.82), (s * 0.7, s * 0.92), (s * 0.3, s * 0.92), (s * 0.42, s * 0.82),
                   (s * 0.4, s * 0.62), (s * 0.06, s * 0.58), (s * 0.4, s * 0.42)], fill=rgba(body),
                  outline=rgba(DARK))
    a.square("match/airplane_shot_1", 64, plane)

    # The costume airplanes, one per character: the plane in the
    # character's colour under a pointed hat.
    def costume(body):
        def draw(d, s):
            plane(d, s, body)
            d.polygon([(s * 0.36, s * 0.4), (s * 0.5, s * 0.1), (s * 0.64, s * 0.4)], fill=rgba(DARK),
                      outline=rgba(ORANGE))
        return draw
    for n, body in enumerate((ORANGE, SKY, PINK, GREEN, VIOLET)):
        a.square(f"match/airplane_shot_{n + 2}", 64, costume(body))

    # The mirror ball's ready glow, drawn round the ball while it gathers.
    def ready_ring(d, s):
        d.ellipse([s * 0.04, s * 0.04, s * 0.96, s * 0.96], outline=rgba(VERMILLION), width=max(3, int(s * 0.08)))
        d.ellipse([s * 0.2, s * 0.2, s * 0.8, s * 0.8], outline=rgba(YELLOW), width=max(2, int(s * 0.05)))
    a.square("match/mirror_ball_ready_1", 64, ready_ring)

    # The path notice: a yellow arrow pointing down the board, which the
    # path walk turns along each cell's flow.
    def path_arrow(d, s):
        d.polygon([(s * 0.38, s * 0.12), (s * 0.62, s * 0.12), (s * 0.62, s * 0.5), (s * 0.84, s * 0.5),
                   (s * 0.5, s * 0.9), (s * 0.16, s * 0.5), (s * 0.38, s * 0.5)], fill=rgba(YELLOW, 220),
                  outline=rgba(DARK))
    a.square("match/path_notice_1", 64, path_arrow)

    def missile(horizontal):
        def draw(d, w, h):
            if horizontal:
                d.rounded_rectangle([w * 0.1, h * 0.3, w * 0.9, h * 0.7], radius=h * 0.2, fill=rgba(VERMILLION),
                                    outline=rgba(DARK))
            else:
                d.rounded_rectangle([w * 0.3, h * 0.1, w * 0.7, h * 0.9], radius=w * 0.2, fill=rgba(VERMILLION),
                                    outline=rgba(DARK))
        return draw
    a.add("match/missile_shot_1", 64, 32, missile(True))
    a.add("match/missile_shot_2", 32, 64, missile(False))
    a.square("match/mirror_ball_shot_1", 32, lambda d, s: shape(d, "star", s, VERMILLION, margin=0.04))
    a.square("match/tower_shot_1", 32, lambda d, s: shape(d, "diamond", s, VERMILLION, margin=0.04))


MATCH_KINDS = [
    match_board,
    match_bricks,
    match_combos,
    match_skills,
    match_extensions,
    match_fixtures,
    match_points,
    match_tiles,
    match_props,
    match_singles,
    match_fusions,
    match_flights,
]


def match_atlas():
    a = Atlas("Assets/Contents/Local/Art/Atlas_Match", "atlas_match", bound=True)
    for add in MATCH_KINDS:
        add(a)
    return a


def main():
    # The goal icons show the board's own pieces: the match atlas first.
    match = match_atlas()
    atlases = [theme_atlas(match), obstacles_atlas(), ui_atlas(), point_atlas(), *item_atlases(), shop_atlas(),
               npc_atlas(), *skin_atlases(), episode_atlas(), club_atlas(), weekly_atlas(), emoji_atlas(), club_event_atlas(), town_atlas(),
               match]
    for stale in OUT.glob("*") if OUT.exists() else []:
        if re.fullmatch(r"atlas_[a-z_]+\.(png|json)", stale.name):
            stale.unlink()
    for a in atlases:
        a.write()
    register("art", [e for a in atlases for e in a.entries()])
    print(f"{len(atlases)} atlases, {sum(len(a.sprites) for a in atlases)} sprites in {OUT}")


if __name__ == "__main__":
    main()
