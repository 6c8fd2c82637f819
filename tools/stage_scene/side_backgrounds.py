"""The themes' side pictures: each theme atlas holds a left and a right
strip ("T_BG_L", "T_BG_R", 64 x 256 pixels), which the stage controller puts
on the stage scene's side objects. Placeholder art: a vertical wash of the
theme's two colours with a lighter band every 32 pixels."""
import json
import os

from PIL import Image

STRIP = (64, 256)
# Theme folder: (left colour, right colour).
THEMES = {
    "Type01": ((168, 96, 56), (56, 104, 176)),
    "Type02": ((150, 110, 70), (120, 80, 130)),
    "Type03": ((90, 90, 150), (150, 80, 90)),
}


def strip(colour):
    w, h = STRIP
    im = Image.new("RGBA", STRIP)
    for y in range(h):
        band = 24 if (y // 32) % 2 == 0 else 0
        for x in range(w):
            im.putpixel((x, y), tuple(min(255, c + band) for c in colour) + (255,))
    return im


def files(content):
    """Writes every theme's texture and atlas; answers their catalogue entries."""
    entries = []
    for theme, (left, right) in THEMES.items():
        stem = "t_" + theme.lower()
        folder = "Assets/Contents/Remote/Puzzle/Match/Background/{}/".format(theme)
        texture = folder + "T_{}.png".format(theme)
        im = Image.new("RGBA", (STRIP[0] * 2, STRIP[1]))
        im.paste(strip(left), (0, 0))
        im.paste(strip(right), (STRIP[0], 0))
        rel_png = "match/background/{}.png".format(stem)
        im.save(os.path.join(content, rel_png))
        atlas = {"texture": texture,
                 "sprites": {"T_BG_L": [0, 0, STRIP[0], STRIP[1]], "T_BG_R": [STRIP[0], 0, STRIP[0], STRIP[1]]}}
        with open(os.path.join(content, "match/background/{}_atlas.json".format(stem)), "w") as f:
            json.dump(atlas, f, indent=1)
            f.write("\n")
        entries.append({"address": texture, "type": "Texture", "file": rel_png, "labels": ["match"]})
    return entries
