"""The girl and the boy: one skeleton each, a skin per look, every treatment layer."""
import math
import random
import re

from face import (FACE_D, LICE, Face, add_treatment_layers, mix, smudge_d, bubbles, tone_parts, face_items)
from palette import DARK, HAIR, LENS, OUTFITS, SHADOW, TONES, WHITE, CREAM, FOAM_RIM
from skeleton import Skeleton
from svg import circle, ellipse, group, path, rect, stroke, svg, line

GIRL_LOOKS = [  # skin name, tone, hair colour, hair style, outfit
    ("default", "light", "brown", "long", "teal"),
    ("redhead", "light", "red", "long", "green"),
    ("honey", "medium", "blonde", "long", "pink"),
    ("cocoa", "brown", "black", "curly", "purple"),
    ("berry", "deep", "pink", "curly", "yellow"),
    ("lilac", "medium", "lavender", "curly", "blue"),
]
BOY_LOOKS = [
    ("default", "medium", "chestnut", "short", "blue"),
    ("sunny", "light", "blonde", "short", "orange"),
    ("night", "deep", "black", "short", "sage"),
    ("mintfresh", "brown", "mint", "short", "pink"),
]
BROW_OF = {"brown": "brown", "chestnut": "chestnut", "red": "red", "blonde": "blonde", "black": "black",
           "pink": "chestnut", "lavender": "brown", "mint": "chestnut"}


def darker(c, t=0.3):
    return mix(c, DARK, t)


# ---- hair styles: each returns the items of one picture ---------------------------------------
# Long (the showcase girl's): back 330x400 at hair (0, -30), front 290x170 at hair (0, 92).
LONG_BACK_D = ("M165 0 C265 0 320 72 322 176 C324 260 327 330 328 372 C329 390 318 398 300 398 L30 398 "
               "C12 398 1 390 2 372 C3 330 6 260 8 176 C10 72 65 0 165 0 Z")
LONG_FRONT_D = ("M145 4 C225 4 282 50 286 120 C288 140 284 158 276 168 C262 130 250 105 232 92 C215 108 190 118 "
                "160 116 C168 100 170 88 168 80 C140 104 100 116 60 112 C50 120 36 140 14 168 C4 150 2 130 4 118 "
                "C10 50 65 4 145 4 Z")


def drops(points):
    out = []
    for x, y in points:
        out += [path(f"M{x} {y - 7} C{x + 4} {y - 1} {x + 5} {y + 2} {x + 5} {y + 4} C{x + 5} {y + 8} {x - 5} {y + 8} "
                     f"{x - 5} {y + 4} C{x - 5} {y + 2} {x - 4} {y - 1} {x} {y - 7} Z", fill="#BFE3F5"),
                circle(x - 1.6, y + 3, 1.4, WHITE)]
    return out


def long_back(c, variant):
    col = darker(c["back"], 0.3) if variant == "wet" else c["back"]
    items = [path(LONG_BACK_D, fill=col)]
    if variant == "messy":
        for d in ("M6 200 C-2 190 -6 176 0 160", "M324 210 C334 196 334 180 328 168", "M20 90 C8 80 6 66 14 54",
                  "M310 90 C322 78 322 64 314 52", "M2 300 C-6 290 -8 276 -2 262", "M328 300 C336 288 336 274 330 262"):
            items.append(stroke(d, col, 6))
    if variant == "wet":
        items += [stroke(f"M{x} 190 L{x + 2} 380", darker(c["back"], 0.45), 4) for x in (40, 70, 260, 290)]
    return items


def long_front(c, variant):
    col = darker(c["front"], 0.3) if variant == "wet" else c["front"]
    hi = darker(c["light"], 0.3) if variant == "wet" else c["light"]
    items = [path(LONG_FRONT_D, fill=col), stroke("M72 44 C100 26 128 20 156 22", hi, 9)]
    if variant == "messy":
        for d in ("M120 6 C112 -8 126 -14 118 -24", "M170 8 C176 -6 190 -6 188 -20", "M60 30 C44 22 40 10 30 8",
                  "M236 30 C250 20 262 22 270 12", "M150 112 C152 126 140 134 146 146", "M90 114 C86 130 96 138 88 150"):
            items.append(stroke(d, col, 5))
        items += [stroke("M200 40 C216 44 224 56 222 70", hi, 4), stroke("M40 70 C48 60 60 56 72 58", hi, 4)]
    if variant == "wet":
        items += drops([(96, 70), (200, 60), (150, 40)])
    return items


CURLS_LINE = [(-124, 168), (-112, 200), (-88, 226), (-56, 240), (-20, 246), (20, 246), (56, 240), (88, 226),
              (112, 200), (124, 168)]


def curly_back(c, variant):
    # 400x330 at hair (0, 45): local = (hx + 200, 360 - hy); a big cloud of curls down to the shoulders.
    col = darker(c["back"], 0.3) if variant == "wet" else c["back"]
    tex = darker(c["front"], 0.3) if variant == "wet" else c["front"]
    items = [ellipse(200, 165, 156, 128, col)]
    for k in range(18):
        a = 2 * math.pi * k / 18
        items.append(circle(round(200 + 150 * math.cos(a), 1), round(165 + 120 * math.sin(a), 1), 38 + 6 * (k % 2), col))
    rnd = random.Random(3)
    for _ in range(14):
        a, r = rnd.uniform(math.pi * 1.05, math.pi * 1.95), rnd.uniform(110, 150)
        x, y = 200 + r * math.cos(a), 165 + r * 0.85 * math.sin(a)
        items.append(stroke(f"M{x - 9:.1f} {y + 3:.1f} C{x - 6:.1f} {y - 8:.1f} {x + 6:.1f} {y - 8:.1f} {x + 9:.1f} {y:.1f}", tex, 4))
    if variant == "messy":
        for k in range(0, 18, 2):
            a = 2 * math.pi * (k + 0.5) / 18
            x, y = 200 + 196 * math.cos(a), 165 + 152 * math.sin(a)
            items.append(circle(round(x, 1), round(y, 1), 8, "none", stroke=col, stroke_width=5))
    if variant == "wet":
        items += drops([(50, 220), (350, 210)])
    return items


def curly_front(c, variant):
    # 320x200 at hair (0, 97): local = (hx + 160, 347 - hy); curls framing the face, no cap.
    col = darker(c["front"], 0.3) if variant == "wet" else c["front"]
    hi = darker(c["light"], 0.3) if variant == "wet" else c["light"]
    L = lambda hx, hy: (hx + 160, 347 - hy)
    items = []
    for i, (hx, hy) in enumerate(CURLS_LINE):
        ox, oy = hx * 1.1, 170 + (hy - 170) * 1.45
        x, y = L(ox, oy)
        items.append(circle(round(x, 1), round(y, 1), 22, col))
    for i, (hx, hy) in enumerate(CURLS_LINE):
        x, y = L(hx, hy)
        r = 23 if 0 < i < 9 else 21
        items.append(circle(x, y, r, col))
        if i % 2 == 0:
            items.append(stroke(f"M{x - 11} {y - 2} C{x - 8} {y - 13} {x + 6} {y - 13} {x + 9} {y - 5}", hi, 3.5))
    if variant == "messy":
        for x, y in ((70, 40), (160, 16), (250, 40), (26, 110), (294, 112)):
            items.append(circle(x, y, 8, "none", stroke=col, stroke_width=5))
    if variant == "wet":
        items += drops([(120, 96), (206, 100)])
    return items


SHORT_FRONT_D = ("M-4 118 C-8 58 12 -8 62 -40 C92 -60 150 -64 190 -42 C232 -18 250 42 244 118 L232 118 "
                 "C230 94 226 78 218 66 C204 46 182 32 154 28 C126 20 100 24 86 36 C70 30 50 38 38 54 "
                 "C24 70 16 94 12 118 Z")
SHORT_BACK_D = "M0 110 C-8 30 40 -52 120 -52 C200 -52 248 30 240 110 C238 136 226 152 208 158 L32 158 C14 152 2 136 0 110 Z"


def short_back(c, variant):
    col = darker(c["back"], 0.3) if variant == "wet" else c["back"]
    return [path(SHORT_BACK_D, fill=col)]


def short_front(c, variant):
    col = darker(c["front"], 0.3) if variant == "wet" else c["front"]
    hi = darker(c["light"], 0.3) if variant == "wet" else c["light"]
    items = [path(SHORT_FRONT_D, fill=col),
             path("M86 36 C96 8 132 -4 172 8 C200 18 214 36 218 66 C200 42 172 26 142 22 C118 20 100 26 86 36 Z", fill=hi),
             stroke("M60 -16 C90 -38 140 -44 176 -28", hi, 7)]
    if variant == "messy":
        for d in ("M70 -40 l-10 -18", "M110 -58 l-2 -20", "M150 -60 l8 -18", "M190 -44 l14 -14", "M30 10 l-16 -6",
                  "M226 16 l16 -8"):
            items.append(stroke(d, col, 7))
    if variant == "wet":
        items += drops([(70, 0), (160, -20), (214, 40)])
    return items


STYLES = {  # style: (back fn, back box, back pos on hair bone, front fn, front box, front pos)
    "long": (long_back, (0, 0, 330, 400), (0, -30), long_front, (0, 0, 290, 170), (0, 92)),
    "curly": (curly_back, (0, 0, 400, 330), (0, 45), curly_front, (0, 0, 320, 200), (0, 97)),
    "short": (short_back, (-10, -60, 260, 220), (0, 65), short_front, (-20, -75, 280, 200), (0, 90)),
}


def hair_pictures(skel, style, color, skin):
    bfn, bbox, bpos, ffn, fbox, fpos = STYLES[style]
    c = HAIR[color]
    for variant, suffix in (("", ""), ("messy", "_messy"), ("wet", "_wet")):
        for part, fn, box, pos in (("back", bfn, bbox, bpos), ("front", ffn, fbox, fpos)):
            file = f"hair_{style}_{color}_{part}{suffix}.svg"
            skel.picture(file, svg(box[2], box[3], fn(c, variant), box=box[:2]))
            skel.attach(f"hair_{part}", f"hair_{part}{suffix}", file, pos[0], pos[1], box[2], box[3], skin=skin)


def dye_pictures(skel, style, skin):
    bfn, bbox, bpos, ffn, fbox, fpos = STYLES[style]
    for color in ("pink", "lavender", "mint"):
        for part, fn, box, pos in (("back", bfn, bbox, bpos), ("front", ffn, fbox, fpos)):
            file = f"hair_{style}_{color}_{part}.svg"
            skel.picture(file, svg(box[2], box[3], fn(HAIR[color], ""), box=box[:2]))
            skel.attach(f"hair_{part}", f"hair_{part}_{color}", file, pos[0], pos[1], box[2], box[3], skin=skin)


def hair_ends(skel, color, skin):
    c = HAIR[color]
    # Shaggy split ends falling over the shoulders: 360x120 at hair (0, -215), skeleton y 45..165.
    items = []
    for sx in (1, -1):
        x0 = 180 + sx * 140
        d = (f"M{x0 - sx * 26} 0 C{x0 - sx * 30} 40 {x0 - sx * 26} 70 {x0 - sx * 18} 100 L{x0 - sx * 10} 86 "
             f"L{x0 - sx * 4} 112 L{x0 + sx * 4} 92 L{x0 + sx * 12} 118 L{x0 + sx * 18} 94 L{x0 + sx * 26} 108 "
             f"C{x0 + sx * 30} 70 {x0 + sx * 30} 30 {x0 + sx * 24} 0 Z")
        items += [path(d, fill=c["back"]), stroke(f"M{x0} 10 C{x0 + sx * 2} 40 {x0} 70 {x0 - sx * 2} 96", c["light"], 3)]
    file = f"hair_ends_{color}.svg"
    skel.picture(file, svg(360, 120, items))
    skel.attach("hair_ends", "hair_ends", file, 0, -215, 360, 120, skin=skin)


# ---- eyes and brows --------------------------------------------------------------------------

def eye_items(flick):
    items = [ellipse(24, 30, 17, 22, DARK)]
    if flick:
        items.append(stroke("M9 16 C5 12 3 10 1 6", DARK, 4))
    return items + [circle(30, 22, 6, WHITE), circle(19, 38, 3, WHITE)]


def eye_parts(skel, flick):
    skel.picture("eye_open.svg", svg(44, 54, eye_items(flick)))
    for side, sx in (("l", None), ("r", -1)):
        skel.attach(f"eye_{side}", "eye_open", "eye_open.svg", 0, 0, 44, 54, scaleX=sx)
    for name, (c, d) in LENS.items():
        file = f"../face/lens_{name}.svg"
        skel.picture(file, svg(44, 54, [ellipse(24, 31, 13.5, 17, c, stroke=d, stroke_width=2.5),
                                        ellipse(24, 31, 6, 7.5, DARK), circle(30, 22, 6, WHITE), circle(19, 38, 3, WHITE)]))
        for side, sx in (("l", None), ("r", -1)):
            skel.attach(f"lens_{side}", f"lens_{name}", file, 0, 0, 44, 54, scaleX=sx)
    # Lashes: 62x40 at (-3, 19) (mirrored for the right eye, so x +3).
    def arc(t):
        a = math.radians(t)
        return 24 + 17.5 * math.cos(a), 30 - 22.5 * math.sin(a)
    lash_sets = {"lashes_mascara": (range(95, 176, 20), 9, 3.2), "lashes_false": (range(60, 181, 15), 14, 2.8),
                 "lashes_glam": (range(40, 181, 14), 12, 3.6)}
    for name, (angles, length, width) in lash_sets.items():
        items = [stroke(" ".join(("M" if i == 0 else "L") + f"{arc(t)[0]:.1f} {arc(t)[1]:.1f}"
                                 for i, t in enumerate(range(30, 181, 10))), DARK, 3.6)]
        for t in angles:
            x, y = arc(t)
            a = math.radians(t + 25)
            items.append(stroke(f"M{x:.1f} {y:.1f} q{math.cos(a) * length * 0.3:.1f} {-math.sin(a) * length * 0.8:.1f} "
                                f"{math.cos(a) * length:.1f} {-math.sin(a) * length:.1f}", DARK, width))
        if name == "lashes_glam":
            items += [circle(6, 4, 1.8, "#FFD54F"), circle(20, -4, 1.6, "#FFD54F")]
        file = f"../face/{name}.svg"
        skel.picture(file, svg(62, 40, items, box=(-12, -10)))
        skel.attach("lash_l", name, file, -3, 17, 62, 40)
        skel.attach("lash_r", name, file, 3, 17, 62, 40, scaleX=-1)
    for name, col in SHADOW.items():
        file = f"../face/shadow_{name}.svg"
        skel.picture(file, svg(64, 34, [
            path("M-2 24 C0 2 12 -12 26 -12 C40 -12 50 0 48 18 C42 9 35 5 26 5 C16 5 6 12 -2 24 Z", fill=col, fill_opacity=0.85),
            ellipse(22, -4, 8, 3, WHITE, fill_opacity=0.3)], box=(-10, -18)))
        skel.attach("shadow_l", f"shadow_{name}", file, 0, 28, 64, 34)
        skel.attach("shadow_r", f"shadow_{name}", file, 0, 28, 64, 34, scaleX=-1)


BROW_D = {"girl": "M5 13 C16 4 32 3 47 9", "boy": "M4 12 C16 6 32 5 48 9"}


def brow_parts(skel, body, color, skin):
    c = HAIR[color]["brow"]
    w = 7 if body == "girl" else 9.5
    d = BROW_D[body]
    variants = {
        "brow": [stroke(d, c, w)],
        "brow_sparse": [stroke(d, mix(c, "#E8C9B0", 0.45), w - 2, stroke_dasharray="3 4")],
        "brow_lined": [stroke(d, darker(c, 0.35), w + 1.5), stroke("M10 10 C18 6 26 5 34 6", mix(c, WHITE, 0.2), 1.5)],
    }
    for name, items in variants.items():
        file = f"{name}_{color}.svg"
        skel.picture(file, svg(52, 18, items))
        skel.attach("brow_l", name, file, 0, 0, 52, 18, skin=skin)
        skel.attach("brow_r", name, file, 0, 0, 52, 18, skin=skin, scaleX=-1)


# ---- outfits and wraps (420 x OUTFIT_H at body (0, 140 - OUTFIT_H / 2): from skeleton y 140 down) ---
# They are drawn to y 490 and then carried on down to OUTFIT_H, so the body never ends inside the
# view: not in the widest zoom of a level (the win), nor on the tallest phone or a tablet.
OUTFIT_H = 1000


def carried_down(items):
    """The pictures drawn to y 490 with their bottom edge moved down to OUTFIT_H."""
    return [re.sub(r"(?<![\d.])490(?![\d.])", str(OUTFIT_H), it) for it in items]


TOP_D = ("M0 490 L0 100 C0 55 20 38 60 30 C110 20 150 14 172 10 C185 36 235 36 248 10 C270 14 310 20 360 30 "
         "C400 38 420 55 420 100 L420 490 Z")


def outfit_items(kind, name):
    main, seam, hi = OUTFITS[name]
    if kind == "top":
        return [path(TOP_D, fill=main), stroke("M96 490 C98 260 100 120 104 72", seam, 5),
                stroke("M324 490 C322 260 320 120 316 72", seam, 5), stroke("M170 12 C185 40 235 40 250 12", hi, 8)]
    if kind == "hoodie":
        return [path(TOP_D, fill=main), stroke("M96 490 C98 260 100 120 104 72", seam, 5),
                stroke("M324 490 C322 260 320 120 316 72", seam, 5),
                stroke("M156 12 C176 56 244 56 264 12", seam, 16), stroke("M196 50 L192 118", hi, 4),
                stroke("M224 50 L228 118", hi, 4), circle(192, 122, 4, hi), circle(228, 122, 4, hi),
                path("M140 300 L280 300 L300 400 L120 400 Z", fill=seam)]
    # tee
    return [path(TOP_D, fill=main), stroke("M96 490 C98 260 100 120 104 72", seam, 5),
            stroke("M324 490 C322 260 320 120 316 72", seam, 5), stroke("M170 12 C185 36 235 36 250 12", hi, 10),
            circle(150, 230, 10, hi), circle(270, 200, 8, hi), circle(210, 320, 9, hi)]


def cape_pictures(skel):
    wraps = {
        "cape_salon": [path("M0 490 L0 116 C0 68 42 40 110 30 L168 18 C186 46 234 46 252 18 L310 30 C378 40 420 68 420 116 L420 490 Z",
                            fill="#F8BBD0"),
                       stroke("M166 20 C184 54 236 54 254 20", "#F06292", 12)] +
                      [circle(x, y, 5, "#F06292", fill_opacity=0.6) for x in range(40, 420, 60) for y in (140, 220, 300, 380)],
        "towel": [path("M0 490 L0 110 C0 62 40 40 96 30 C130 24 156 18 168 8 C186 44 234 44 252 8 C264 18 290 24 324 30 "
                       "C380 40 420 62 420 110 L420 490 Z", fill=CREAM),
                  path("M168 8 C186 44 234 44 252 8 C262 40 250 80 210 96 C170 80 158 40 168 8 Z", fill="#F1E6D2"),
                  stroke("M0 170 C100 150 320 150 420 170", "#B2DFDB", 10), stroke("M0 196 C100 176 320 176 420 196", "#B2DFDB", 6)],
        "robe": [path(TOP_D, fill="#D1C4E9"),
                 path("M172 10 C150 80 170 180 210 240 C250 180 270 80 248 10 C240 40 180 40 172 10 Z", fill="#B39DDB"),
                 path("M186 20 L210 230 L234 20 C226 44 194 44 186 20 Z", fill=None and "none" or "#F2C9B0", fill_opacity=0),
                 stroke("M60 300 L360 300", "#B39DDB", 14)],
    }
    for name, items in wraps.items():
        skel.picture(f"../face/{name}.svg", svg(420, OUTFIT_H, carried_down(items)))
        skel.attach("cape", name, f"../face/{name}.svg", 0, 140 - OUTFIT_H / 2, 420, OUTFIT_H)


def hair_extras(skel):
    # Lice (on the hair bone), shampoo foam, three hair decorations.
    for i, (hx, hy) in enumerate(LICE, 1):
        rnd = random.Random(i)
        a = rnd.uniform(-40, 40)
        items = [group([ellipse(13, 13, 7, 9, "#6D4C41"), circle(13, 4.5, 4.2, "#5D4037")] +
                       [stroke(f"M{13 + s * 6} {y} l{s * 6} {d}", "#5D4037", 2) for s in (1, -1) for y, d in ((9, -3), (13, 1), (17, 4))] +
                       [ellipse(11, 11, 2, 3, "#A1887F")], transform=f"rotate({a:.0f} 13 13)")]
        skel.picture(f"../face/louse_{i}.svg", svg(26, 26, items))
        skel.attach(f"lice_{i}", "louse", f"../face/louse_{i}.svg", hx, hy - 150, 26, 26)
    # Shampoo lather: a fluffy crown of bubbles over the top of the head. 340x180 at hair (0, 140):
    # local = (hx + 170, 380 - hy).
    rnd = random.Random(21)
    lather = [path("M20 170 C10 80 80 22 170 22 C260 22 330 80 320 170 C260 150 80 150 20 170 Z", fill=WHITE)]
    for k in range(13):
        a = math.pi * (1.02 - 1.04 * k / 12)
        x, y = 170 + 148 * math.cos(a), 160 - 128 * math.sin(a)
        r = rnd.uniform(24, 34)
        lather.append(circle(round(x, 1), round(y, 1), round(r, 1), WHITE, stroke=FOAM_RIM, stroke_width=2.2))
    for _ in range(26):
        a, rr = rnd.uniform(math.pi * 0.05, math.pi * 0.95), rnd.uniform(40, 120)
        x, y = 170 + rr * 1.1 * math.cos(a), 160 - rr * math.sin(a)
        r = rnd.uniform(5, 12)
        lather += [circle(round(x, 1), round(y, 1), round(r, 1), WHITE, stroke=FOAM_RIM, stroke_width=1.6),
                   circle(round(x - r * 0.35, 1), round(y - r * 0.35, 1), round(r * 0.25, 1), "#E8F1F7")]
    skel.picture("../face/shampoo.svg", svg(340, 180, lather, box=(0, 0)))
    skel.attach("shampoo", "shampoo", "../face/shampoo.svg", 0, 140, 340, 180)
    bow = [path("M40 30 C20 8 4 14 6 30 C4 46 20 52 40 30 Z", fill="#F06292"),
           path("M40 30 C60 8 76 14 74 30 C76 46 60 52 40 30 Z", fill="#F06292"),
           path("M38 30 C30 44 26 54 22 58 L30 58 C34 52 38 44 40 32 Z", fill="#D94A7C"),
           path("M42 30 C50 44 54 54 58 58 L50 58 C46 52 42 44 40 32 Z", fill="#D94A7C"),
           circle(40, 30, 7, "#F8BBD0"), ellipse(20, 24, 5, 3, "#F8BBD0")]
    skel.picture("../face/decor_bow.svg", svg(80, 60, bow))
    skel.attach("hair_decor", "decor_bow", "../face/decor_bow.svg", 92, 150, 80, 60, rotation=-18)
    flower = [ellipse(round(30 + 12 * math.cos(a), 1), round(30 + 12 * math.sin(a), 1), 11, 11, "#FFFFFF",
                      stroke="#F8BBD0", stroke_width=2) for a in [2 * math.pi * k / 5 for k in range(5)]]
    flower += [circle(30, 30, 8, "#FFD54F"), path("M48 44 C56 48 60 54 58 60 C52 56 48 52 48 44 Z", fill="#81C784")]
    skel.picture("../face/decor_flower.svg", svg(64, 64, flower))
    skel.attach("hair_decor", "decor_flower", "../face/decor_flower.svg", -96, 120, 64, 64)
    tiara = [stroke("M8 44 C50 30 130 30 172 44", "#F2B84B", 7),
             path("M40 38 L52 14 L64 34 L90 4 L116 34 L128 14 L140 38 C110 30 70 30 40 38 Z", fill="#FFCA5F",
                  stroke="#F2B84B", stroke_width=2, stroke_linejoin="round"),
             circle(90, 22, 6, "#F06292"), circle(60, 30, 3.5, "#4FC3F7"), circle(120, 30, 3.5, "#4FC3F7")]
    skel.picture("../face/decor_tiara.svg", svg(180, 50, tiara))
    skel.attach("hair_decor", "decor_tiara", "../face/decor_tiara.svg", 0, 172, 180, 50)


def beard_parts(skel, color, skin):
    """The boy's stubble (shared), full beard and trimmed beard in the hair colour."""
    c = HAIR[color]
    # Beard in face coordinates: 250x150 box at face (-5, 150).
    full = ("M-2 124 C0 190 48 262 120 284 C192 262 240 190 242 124 C232 150 222 176 206 196 "
            "C190 214 168 222 150 210 C140 204 130 202 120 204 C110 202 100 204 90 210 C72 222 50 214 34 196 "
            "C18 176 8 150 -2 124 Z")
    mustache = ("M80 184 C92 172 108 172 120 178 C132 172 148 172 160 184 C150 190 136 190 120 186 "
                "C104 190 90 190 80 184 Z")
    trimmed = ("M10 150 C20 200 60 250 120 262 C180 250 220 200 230 150 C222 184 204 212 176 226 "
               "C160 234 140 238 120 238 C100 238 80 234 64 226 C36 212 18 184 10 150 Z")
    for name, items in (("beard", [path(full, fill=c["back"]), path(mustache, fill=c["front"]),
                                   stroke("M60 230 C76 246 96 256 110 258", c["light"], 3)]),
                        ("beard_trimmed", [path(trimmed, fill=c["back"]),
                                           path("M88 183 C100 177 110 177 120 180 C130 177 140 177 152 183 C140 186 130 186 120 184 C110 186 100 186 88 183 Z",
                                                fill=c["front"])])):
        file = f"{name}_{color}.svg"
        skel.picture(file, svg(250, 150, items, box=(-5, 140)))
        skel.attach("beard", name, file, 0, 265 - 215, 250, 150, skin=skin)


def stubble(face):
    rnd = random.Random(5)
    items = []
    for _ in range(420):
        x, y = rnd.uniform(8, 232), rnd.uniform(158, 268)
        # Inside the jaw, under the cheeks, around the mouth but not on the lips.
        jaw = ((x - 120) / 112) ** 2 + ((y - 150) / 118) ** 2 < 1
        cheek = y < 186 and abs(x - 120) > 46
        lips = ((x - 120) / 38) ** 2 + ((y - 197) / 17) ** 2 < 1
        nose = y < 170 and abs(x - 120) < 18
        if jaw and not cheek and not lips and not nose:
            a = rnd.uniform(-0.5, 0.5) + math.pi / 2
            items.append(stroke(f"M{x:.1f} {y:.1f} l{2.6 * math.cos(a):.1f} {2.6 * math.sin(a):.1f}", DARK, 2.1,
                                stroke_opacity=0.7))
    placed = face.pic("stubble", (0, 150, 240, 120), items)
    face.attach("stubble", "stubble", placed)
    # Shaving foam over the same area.
    face.attach("shave_foam", "shave_foam", face.pic("shave_foam", (0, 150, 240, 120),
                                                      bubbles(120, 218, 200, 90, 12, 22) + [
                                                          path("M40 190 C70 170 100 182 120 176 C140 182 170 170 200 190 C180 200 60 200 40 190 Z",
                                                               fill=WHITE)]))


# ---- skeletons --------------------------------------------------------------------------------

def bones(s):
    s.bone("root")
    s.bone("body", "root")
    s.bone("neck", "body", y=120, length=50)
    s.bone("head", "neck", y=50, length=300)
    s.bone("hair", "head", y=150)
    for side, x in (("l", -50), ("r", 50)):
        s.bone(f"squint_{side}", "head", x=x, y=150)
        s.bone(f"eye_{side}", f"squint_{side}")
    for side, x in (("l", -50), ("r", 50)):
        s.bone(f"brow_{side}", "head", x=x, y=194)
    s.bone("mouth", "head", y=68)


def slots(s, boy):
    def sl(name, bone="head", att=None, doc=None, color=None):
        s.slot(name, bone, att, color=color, doc=doc)
    sl("hair_back", "hair", "hair_back")
    sl("neck", "neck", "neck")
    sl("body", "body", "shirt")
    sl("cape", "body")
    if not boy:
        sl("hair_ends", "hair")
    sl("ear_l", att="ear"); sl("ear_r", att="ear")
    sl("ear_dirt_l"); sl("ear_dirt_r")
    sl("face", att="face")
    sl("chin_fat")
    for n in ("wrinkles", "redness", "sunburn", "dark_circle_l", "dark_circle_r", "foundation", "concealer_l",
              "concealer_r", "powder"):
        sl(n)
    sl("cheek_l", att="blush", color="FFFFFF99"); sl("cheek_r", att="blush", color="FFFFFF99")
    sl("nose", att="nose")
    for n in ("blackheads", "nose_hair", "nose_strip"):
        sl(n)
    if boy:
        sl("stubble"); sl("beard"); sl("shave_foam")
    sl("cut")
    for i in (1, 2):
        sl(f"wound_{i}")
    for i in range(1, 7):
        sl(f"pimple_{i}")
    for i in range(1, 5):
        sl(f"dirt_{i}")
    for i in range(1, 4):
        sl(f"stray_hair_{i}")
    sl("facepaint"); sl("makeup_smudge")
    sl("mouth", "mouth", "mouth_neutral")
    for n in ("teeth", "braces", "lips", "lip_balm", "lip_flakes"):
        sl(n, "mouth")
    for side in ("l", "r"):
        sl(f"shadow_{side}", f"eye_{side}")
        sl(f"eye_{side}", f"eye_{side}", "eye_open")
        sl(f"lens_{side}", f"eye_{side}")
        sl(f"lash_{side}", f"eye_{side}")
    sl("brow_l", "brow_l", "brow"); sl("brow_r", "brow_r", "brow")
    sl("unibrow")
    sl("mask")
    for i in range(1, 5):
        sl(f"foam_{i}")
    sl("cucumber_l"); sl("cucumber_r")
    sl("hair_front", "hair", "hair_front")
    sl("shampoo", "hair")
    for i in range(1, 5):
        sl(f"lice_{i}", "hair")
    sl("hair_decor", "hair")


def k(t, **kw):
    d = {"time": t}
    d.update(kw)
    return d


def animations(s):
    s.animations = {
        "idle": {"bones": {
            "body": {"scale": [k(0), k(1.2, x=1, y=1.012), k(2.4)]},
            "head": {"rotate": [k(0, value=0), k(0.6, value=1.5), k(1.2, value=0), k(1.8, value=-1.5), k(2.4, value=0)],
                     "translate": [k(0), k(0.6, y=1.5), k(1.2), k(1.8, y=1.5), k(2.4)]},
            "hair": {"rotate": [k(0, value=0), k(0.8, value=-1), k(1.4, value=0), k(2.0, value=1), k(2.4, value=0)]}}},
        # Blinks squash the eyes (and whatever lens, lashes and shadow they wear) for a moment.
        "blink": {"bones": {f"eye_{side}": {"scale": [k(0), k(2.7), k(2.76, x=1, y=0.08), k(2.84, x=1, y=0.08), k(2.92), k(3.0)]}
                            for side in ("l", "r")}},
        "smile": {"bones": {
            "mouth": {"scale": [k(0, x=1.1, y=1.12), k(0.75, x=1.16, y=1.2), k(1.5, x=1.1, y=1.12)],
                      "translate": [k(0, y=2), k(1.5, y=2)]},
            "brow_l": {"translate": [k(0, y=3), k(1.5, y=3)]}, "brow_r": {"translate": [k(0, y=3), k(1.5, y=3)]}},
            "slots": {"cheek_l": {"color": [k(0, color="FFFFFFFF"), k(1.5, color="FFFFFFFF")]},
                      "cheek_r": {"color": [k(0, color="FFFFFFFF"), k(1.5, color="FFFFFFFF")]}}},
        # A flinch at a pluck or a pop: eyes squeezed, brows up and together, lips pressed, head back; ends at rest.
        "wince": {"bones": {
            "squint_l": {"scale": [k(0), k(0.08, x=1.05, y=0.18), k(0.45, x=1.05, y=0.18), k(0.6)]},
            "squint_r": {"scale": [k(0), k(0.08, x=1.05, y=0.18), k(0.45, x=1.05, y=0.18), k(0.6)]},
            "brow_l": {"rotate": [k(0, value=0), k(0.08, value=-12), k(0.45, value=-12), k(0.6, value=0)],
                       "translate": [k(0), k(0.08, x=4, y=6), k(0.45, x=4, y=6), k(0.6)]},
            "brow_r": {"rotate": [k(0, value=0), k(0.08, value=12), k(0.45, value=12), k(0.6, value=0)],
                       "translate": [k(0), k(0.08, x=-4, y=6), k(0.45, x=-4, y=6), k(0.6)]},
            "mouth": {"scale": [k(0), k(0.08, x=0.8, y=0.55), k(0.45, x=0.8, y=0.55), k(0.6)]},
            "head": {"rotate": [k(0, value=0), k(0.06, value=4), k(0.3, value=2.5), k(0.6, value=0)],
                     "translate": [k(0), k(0.06, y=-4), k(0.6)]}}},
        # The win: bouncing with joy, head swaying, a big smile and full blush.
        "finish": {"bones": {
            "body": {"translate": [k(0), k(0.2, y=10), k(0.4), k(0.6, y=10), k(0.8)],
                     "scale": [k(0), k(0.1, x=1.02, y=0.98), k(0.2), k(0.5, x=1.02, y=0.98), k(0.6), k(0.8)]},
            "head": {"rotate": [k(0, value=0), k(0.4, value=4), k(0.8, value=0), k(1.2, value=-4), k(1.6, value=0)]},
            "hair": {"rotate": [k(0, value=0), k(0.5, value=-2), k(0.9, value=0), k(1.3, value=2), k(1.6, value=0)]},
            "mouth": {"scale": [k(0, x=1.18, y=1.25), k(0.8, x=1.24, y=1.3), k(1.6, x=1.18, y=1.25)],
                      "translate": [k(0, y=3), k(1.6, y=3)]},
            "squint_l": {"scale": [k(0, x=1, y=0.85), k(1.6, x=1, y=0.85)]},
            "squint_r": {"scale": [k(0, x=1, y=0.85), k(1.6, x=1, y=0.85)]},
            "brow_l": {"translate": [k(0, y=5), k(1.6, y=5)]}, "brow_r": {"translate": [k(0, y=5), k(1.6, y=5)]}},
            "slots": {"cheek_l": {"color": [k(0, color="FFFFFFFF"), k(1.6, color="FFFFFFFF")]},
                      "cheek_r": {"color": [k(0, color="FFFFFFFF"), k(1.6, color="FFFFFFFF")]}}},
    }


def build(body):
    boy = body == "boy"
    looks = BOY_LOOKS if boy else GIRL_LOOKS
    s = Skeleton(body, 420, 500)
    bones(s)
    slots(s, boy)
    face = Face(s)
    base = looks[0]
    for skin, tone, color, style, outfit in looks:
        if skin == "default" or tone != base[1]:
            tone_parts(face, tone, skin, boy)
        if skin == "redhead":
            face.attach("face", "face", face.pic("face_light_freckles", (0, 0, 240, 270), face_items("light", True)), skin)
        hair_pictures(s, style, color, skin)
        if skin == "default" or style != base[3]:
            dye_pictures(s, style, skin)
        brow_parts(s, body, BROW_OF[color], skin)
        kind = "top" if not boy else ("hoodie" if outfit in ("blue", "sage") else "tee")
        file = f"{kind}_{outfit}.svg"
        s.picture(file, svg(420, OUTFIT_H, carried_down(outfit_items(kind, outfit))))
        s.attach("body", "shirt", file, 0, 140 - OUTFIT_H / 2, 420, OUTFIT_H, skin=skin)
        if not boy:
            hair_ends(s, color, skin)
        else:
            beard_parts(s, color, skin)
    eye_parts(s, flick=not boy)
    add_treatment_layers(face)
    cape_pictures(s)
    hair_extras(s)
    if boy:
        stubble(face)
    animations(s)
    s.save()
    return s
