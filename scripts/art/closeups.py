"""Close-up views shown by a fade: a hand with its nails, and two feet."""
import math
import random

from face import mix, smudge_d
from palette import DARK, OUTFITS, POLISH, TONES, WHITE
from skeleton import Skeleton
from svg import circle, ellipse, group, path, rect, stroke, svg

LOOKS = [("default", "light", "teal"), ("honey", "medium", "pink"), ("cocoa", "brown", "purple"), ("deep", "deep", "yellow")]

# Hand canvas: 420 x 800, y down; skeleton point = (x - 210, 800 - y). Back of a right hand, fingers up.
FINGERS = {  # name: (x of the centre line, tip y, width, rotation in degrees, knuckle y)
    "thumb": (104, 268, 56, -22, 452),
    "index": (132, 112, 52, -4, 330),
    "middle": (190, 84, 54, 0, 320),
    "ring": (246, 104, 52, 4, 325),
    "pinky": (298, 166, 46, 9, 345),
}


def finger_d(x, tip, w, knuckle):
    # A rounded base as well as a rounded tip: where a finger's base shows
    # past the palm (the thumb's does) it has no square corner.
    r = w / 2
    return (f"M{x - r} {knuckle} L{x - r} {tip + r} C{x - r} {tip - r * 0.35} {x + r} {tip - r * 0.35} {x + r} {tip + r} "
            f"L{x + r} {knuckle} C{x + r} {knuckle + r * 1.3} {x - r} {knuckle + r * 1.3} {x - r} {knuckle} Z")


def hand_items(t):
    skin, shade = t["skin"], t["shade"]
    items = [path("M128 800 L136 560 C136 520 116 500 104 470 L336 470 C330 500 300 520 300 560 L306 800 Z", fill=skin)]
    for name, (x, tip, w, rot, kn) in FINGERS.items():
        d = finger_d(x, tip, w, kn)
        if name == "thumb":
            items.append(group([path(d, fill=skin)], transform=f"rotate({rot} {x} {kn})"))
        else:
            items.append(group([path(d, fill=skin)], transform=f"rotate({rot} {x} {kn})"))
    items.append(path("M96 330 C96 300 130 296 160 300 L300 306 C330 310 344 330 342 360 L336 470 C320 500 130 500 104 470 "
                      "C92 440 90 380 96 330 Z", fill=skin))
    for name, (x, tip, w, rot, kn) in FINGERS.items():
        if name == "thumb":
            continue
        items.append(group([stroke(f"M{x - w * 0.22} {tip + 120} C{x - w * 0.08} {tip + 126} {x + w * 0.08} {tip + 126} "
                                   f"{x + w * 0.22} {tip + 120}", shade, 3)], transform=f"rotate({rot} {x} {kn})"))
        items.append(ellipse(x, kn + 12, w * 0.28, 6, shade))
    items.append(stroke("M150 440 C190 452 250 452 290 440", shade, 3))
    return items


def nail_items(kind, w, extra=0):
    """A nail in its own 60x90 box; the nail's base is at y 80, its free edge reaches up."""
    cx = 30
    nw = w * 0.62
    top = 34 - extra
    base = 78
    body = (f"M{cx - nw / 2} {base} L{cx - nw / 2} {top + nw / 2} C{cx - nw / 2} {top - 2} {cx + nw / 2} {top - 2} "
            f"{cx + nw / 2} {top + nw / 2} L{cx + nw / 2} {base} C{cx + nw / 4} {base + 4} {cx - nw / 4} {base + 4} {cx - nw / 2} {base} Z")
    return body, cx, nw, top, base


def nail_pictures(s):
    w = 52
    shapes = {}
    long_d, cx, nw, top_l, base = nail_items("long", w, extra=30)
    short_d, _, _, top_s, _ = nail_items("short", w)
    jag = " ".join(f"L{cx - nw / 2 + nw * k / 6:.1f} {top_s + 6 + (4 if k % 2 else 0)}" for k in range(7))
    clipped_d = (f"M{cx - nw / 2} {base} L{cx - nw / 2} {top_s + 6} {jag} L{cx + nw / 2} {base} "
                 f"C{cx + nw / 4} {base + 4} {cx - nw / 4} {base + 4} {cx - nw / 2} {base} Z")
    bed = "#F7D6D0"
    shapes["nail_long_dirty"] = [path(long_d, fill="#FBEDE6"), rect(cx - nw / 2, top_l + 14, nw, 22, "#8D6E63", rx=4),
                                 path(short_d, fill=bed), stroke(f"M{cx - nw / 2 + 3} {top_s + 16} C{cx} {top_s + 10} {cx} {top_s + 10} {cx + nw / 2 - 3} {top_s + 16}", WHITE, 2)]
    shapes["nail_long"] = [path(long_d, fill="#FBEDE6"), path(short_d, fill=bed),
                           stroke(f"M{cx - nw / 2 + 3} {top_s + 16} C{cx} {top_s + 10} {cx} {top_s + 10} {cx + nw / 2 - 3} {top_s + 16}", WHITE, 2)]
    shapes["nail_clipped"] = [path(clipped_d, fill=bed), rect(cx - nw / 2, top_s + 6, nw, 6, "#FBEDE6")]
    shapes["nail_filed"] = [path(short_d, fill=bed), ellipse(cx - nw * 0.18, top_s + 18, nw * 0.1, 8, WHITE, fill_opacity=0.6)]
    for name, items in shapes.items():
        s.picture(f"{name}.svg", svg(60, 90, items))
    for name, (c, hi) in POLISH.items():
        s.picture(f"polish_{name}.svg", svg(60, 90, [path(short_d, fill=c), ellipse(cx - nw * 0.18, top_s + 18, nw * 0.1, 9, hi)]))
    deco = {
        "decor_heart": [path(f"M{cx} {top_s + 36} C{cx - 12} {top_s + 27} {cx - 12} {top_s + 17} {cx - 5} {top_s + 17} "
                             f"C{cx - 2} {top_s + 17} {cx} {top_s + 20} {cx} {top_s + 22} C{cx} {top_s + 20} {cx + 2} {top_s + 17} "
                             f"{cx + 5} {top_s + 17} C{cx + 12} {top_s + 17} {cx + 12} {top_s + 27} {cx} {top_s + 36} Z", fill=WHITE)],
        "decor_star": [path(" ".join(f"{'M' if k == 0 else 'L'}{cx + (10 if k % 2 == 0 else 4.2) * math.sin(math.pi * k / 5):.1f} "
                                     f"{top_s + 27 - (10 if k % 2 == 0 else 4.2) * math.cos(math.pi * k / 5):.1f}" for k in range(10)) + " Z",
                            fill="#FFD54F")],
        "decor_dots": [circle(cx - 6, top_s + 20, 3, WHITE), circle(cx + 6, top_s + 24, 3, WHITE), circle(cx - 2, top_s + 33, 3, WHITE),
                       circle(cx + 7, top_s + 37, 2.5, WHITE)],
    }
    for name, items in deco.items():
        s.picture(f"{name}.svg", svg(60, 90, items))


HAND_H = 530  # the hand picture's height from the canvas top
SLEEVE_H = 800  # the sleeve from the wrist's cuff down, past the bottom of every view of a level
FEET_BOTTOM = 1400  # the legs go on down to this canvas y, past the bottom of every view


def hand_skeleton():
    s = Skeleton("hands", 420, 800)
    s.bone("root")
    s.bone("arm", "root")
    s.bone("hand", "arm", y=330)
    s.slot("arm", "arm", "arm")
    s.slot("hand", "hand", "hand")
    s.slot("arm_hair", "arm")
    s.slot("arm_wax", "arm")
    s.slot("hand_dirt", "hand")
    for n in FINGERS:
        s.slot(f"nail_{n}", "hand", "nail")
        s.slot(f"polish_{n}", "hand")
        s.slot(f"decor_{n}", "hand")
    s.slot("ring", "hand")
    for i in range(1, 4):
        s.slot(f"splinter_{i}", "hand")
    s.slot("sleeve", "arm", "sleeve")
    s.slot("bracelet", "arm")
    nail_pictures(s)
    for skin, tone, outfit in LOOKS:
        t = TONES[tone]
        items = hand_items(t)
        # The hand turns about the wrist (y 470), so its picture goes on 60 px
        # over the top of the arm: no gap opens at the wrist as it turns.
        s.picture(f"hand_{tone}.svg", svg(420, HAND_H, items, box=(0, 0)))
        s.attach("hand", "hand", f"hand_{tone}.svg", 0, 800 - HAND_H / 2 - 330, 420, HAND_H, skin=skin)
        s.picture(f"arm_{tone}.svg", svg(420, 334, items[:1], box=(0, 466)))
        s.attach("arm", "arm", f"arm_{tone}.svg", 0, 167, 420, 334, skin=skin)
        main, seam, hi = OUTFITS[outfit]
        # The sleeve's cuff at the wrist, the sleeve going on below the view.
        s.picture(f"sleeve_{outfit}.svg", svg(260, SLEEVE_H, [
            rect(0, 10, 260, SLEEVE_H - 10, main, rx=18), rect(0, 10, 260, 18, hi, rx=9),
            stroke(f"M40 40 L40 {SLEEVE_H}", seam, 4), stroke(f"M220 40 L220 {SLEEVE_H}", seam, 4)]))
        s.attach("sleeve", "sleeve", f"sleeve_{outfit}.svg", 7, 85 - SLEEVE_H / 2, 260, SLEEVE_H, skin=skin)
    # Nails on the finger tips; each finger has the same attachment names.
    for n, (x, tip, w, rot, kn) in FINGERS.items():
        # The nail's box centre (30, 45) sits 45 - 34 = 11 px above... place its base near the tip.
        a = math.radians(rot)
        bx, by = x, tip + 52  # nail base point in canvas coords, before the finger's rotation
        dx, dy = bx - x, by - kn
        rx, ry = x + dx * math.cos(a) - dy * math.sin(a), kn + dx * math.sin(a) + dy * math.cos(a)
        cy = ry - 33 * math.cos(a)  # box centre is 33 px above the base along the finger
        cxx = rx + 33 * math.sin(a)
        hx, hy = cxx - 210, 800 - cy - 330
        sc = w / 52
        for name in ("nail_long_dirty", "nail_long", "nail_clipped", "nail_filed"):
            s.attach(f"nail_{n}", "nail" if name == "nail_filed" else name, f"{name}.svg", hx, hy, 60, 90, rotation=-rot,
                     scaleX=round(sc, 3) if sc != 1 else None)
        for name in POLISH:
            s.attach(f"polish_{n}", f"polish_{name}", f"polish_{name}.svg", hx, hy, 60, 90, rotation=-rot,
                     scaleX=round(sc, 3) if sc != 1 else None)
        for name in ("decor_heart", "decor_star", "decor_dots"):
            s.attach(f"decor_{n}", name, f"{name}.svg", hx, hy, 60, 90, rotation=-rot, scaleX=round(sc, 3) if sc != 1 else None)
    # The filed nail is the rest state; the others are swapped in by steps.
    s.slots = [dict(sl, attachment="nail") if sl["name"].startswith("nail_") else sl for sl in s.slots]
    # Rings (three to choose from) on the ring finger, bracelets at the wrist.
    rings = {"ring_gold": ("#F2B84B", "#FFF59D"), "ring_pearl": ("#CFD8DC", "#FFFFFF"), "ring_gem": ("#F2B84B", "#F06292")}
    for name, (band, gem) in rings.items():
        s.picture(f"{name}.svg", svg(64, 34, [rect(4, 12, 56, 14, band, rx=7), rect(8, 14, 48, 4, WHITE, rx=2, fill_opacity=0.5),
                                              circle(32, 14, 9, gem, stroke=band, stroke_width=3), circle(29, 11, 2.5, WHITE)]))
        s.attach("ring", name, f"{name}.svg", 246 - 210 + 2, 800 - 262 - 330, 64, 34, rotation=-4)
    bracelets = {"bracelet_beads": ["#F06292", "#9575CD", "#4FC3F7", "#FFCA5F", "#81C784"],
                 "bracelet_gold": ["#F2B84B"], "bracelet_charm": ["#CFD8DC"]}
    for name, cols in bracelets.items():
        items = []
        if name == "bracelet_beads":
            items = [circle(12 + 17 * k, 18, 8, cols[k % len(cols)]) for k in range(11)]
        elif name == "bracelet_gold":
            items = [ellipse(12 + 14 * k, 18, 9, 6, "none", stroke=cols[0], stroke_width=4) for k in range(13)]
        else:
            items = [stroke("M4 14 C60 22 130 22 186 14", "#B0BEC5", 4)] + [
                path(f"M{x} 30 C{x - 8} 24 {x - 8} 18 {x - 3} 18 C{x - 1} 18 {x} 20 {x} 21 C{x} 20 {x + 1} 18 {x + 3} 18 "
                     f"C{x + 8} 18 {x + 8} 24 {x} 30 Z", fill="#F06292") for x in (40, 95, 150)]
        s.picture(f"{name}.svg", svg(190, 36, items))
        s.attach("bracelet", name, f"{name}.svg", 0, 800 - 505, 190, 36)
    # Problems on the hand and arm.
    rnd = random.Random(2)
    hairs = []
    for _ in range(70):
        x, y = rnd.uniform(150, 290), rnd.uniform(560, 740)
        hairs.append(stroke(f"M{x:.1f} {y:.1f} l{rnd.uniform(-3, 3):.1f} -7", DARK, 2, stroke_opacity=0.75))
    s.picture("arm_hair.svg", svg(180, 200, hairs, box=(130, 550)))
    s.attach("arm_hair", "arm_hair", "arm_hair.svg", 0, 800 - 650, 180, 200)
    s.picture("arm_wax.svg", svg(200, 220, [rect(0, 0, 200, 220, "#E8A23C", rx=40, fill_opacity=0.75),
                                            rect(20, 14, 70, 18, "#F6C978", rx=9, fill_opacity=0.8)]))
    s.attach("arm_wax", "arm_wax", "arm_wax.svg", 0, 800 - 650, 200, 220)
    s.picture("hand_dirt.svg", svg(240, 200, [path(smudge_d(70, 70, 70, 44, 1), fill="#8D6E63", fill_opacity=0.8),
                                             path(smudge_d(160, 130, 60, 40, 2), fill="#8D6E63", fill_opacity=0.75),
                                             path(smudge_d(80, 150, 36, 26, 3), fill="#6D4C41", fill_opacity=0.7)], box=(0, 0)))
    s.attach("hand_dirt", "hand_dirt", "hand_dirt.svg", 0, 800 - 400 - 330, 240, 200)
    for i, (x, y, a) in enumerate([(160, 400, 30), (250, 380, -20), (200, 450, 70)], 1):
        s.picture(f"splinter_{i}.svg", svg(40, 40, [circle(20, 26, 7, "#F28B82", fill_opacity=0.6),
                                                   group([rect(17, 2, 6, 26, "#A1887F", rx=2), rect(18, 2, 2, 24, "#D7CCC8")],
                                                         transform=f"rotate({a} 20 26)")]))
        s.attach(f"splinter_{i}", "splinter", f"splinter_{i}.svg", x - 210, 800 - y - 330, 40, 40)
    s.animations = {
        "idle": {"bones": {"hand": {"rotate": [dict(time=0, value=0), dict(time=1.2, value=1.5), dict(time=2.4, value=0)]}}},
        "wince": {"bones": {"hand": {"rotate": [dict(time=0, value=0), dict(time=0.06, value=-5), dict(time=0.3, value=-3), dict(time=0.6, value=0)],
                                     "translate": [dict(time=0), dict(time=0.06, y=-10), dict(time=0.6)]}}},
        "finish": {"bones": {"hand": {"rotate": [dict(time=0, value=0), dict(time=0.3, value=8), dict(time=0.6, value=0),
                                                 dict(time=0.9, value=-8), dict(time=1.2, value=0)]},
                             "arm": {"translate": [dict(time=0), dict(time=0.3, y=8), dict(time=0.6), dict(time=0.9, y=8), dict(time=1.2)]}}},
    }
    s.save()
    return s


# Feet: 480 x 700 canvas, y down; skeleton point = (x - 240, 700 - y). Tops of both feet, toes up.
def foot_items(t):
    skin, shade = t["skin"], t["shade"]
    d = (f"M72 {FEET_BOTTOM} L76 540 C62 470 38 380 36 262 C34 172 70 122 128 120 C188 118 216 164 214 252 "
         f"C212 360 192 460 180 540 L184 {FEET_BOTTOM} Z")
    items = [path(d, fill=skin)]
    toes = [(182, 114, 28, 34), (142, 98, 19, 23), (108, 102, 17, 21), (78, 116, 15, 19), (54, 140, 13, 16)]
    for x, y, rx, ry in toes:
        items.append(ellipse(x, y, rx, ry, skin))
    items += [stroke("M90 200 C120 212 164 212 194 198", shade, 3), ellipse(182, 520, 8, 14, shade, fill_opacity=0.5)]
    return items, toes


def feet_skeleton():
    s = Skeleton("feet", 480, 700)
    s.bone("root")
    s.bone("feet", "root")
    s.bone("foot_l", "feet", x=-115)
    s.bone("foot_r", "feet", x=115)
    for side in ("l", "r"):
        s.slot(f"foot_{side}", f"foot_{side}", "foot")
        s.slot(f"callus_{side}", f"foot_{side}")
        s.slot(f"feet_dirt_{side}", f"foot_{side}")
        s.slot(f"toenails_{side}", f"foot_{side}", "toenails")
        s.slot(f"drawing_{side}", f"foot_{side}")
    for skin, tone, _ in LOOKS:
        items, toes = foot_items(TONES[tone])
        # The foot picture spans canvas x 0..250 (centre 125) and y 60..FEET_BOTTOM.
        h = FEET_BOTTOM - 60
        s.picture(f"foot_{tone}.svg", svg(250, h, items, box=(0, 60)))
        s.attach("foot_l", "foot", f"foot_{tone}.svg", 0, 700 - (60 + h / 2), 250, h, skin=skin)
        s.attach("foot_r", "foot", f"foot_{tone}.svg", 0, 700 - (60 + h / 2), 250, h, skin=skin, scaleX=-1)
    _, toes = foot_items(TONES["light"])

    def nails(fill, hi=None):
        out = []
        for x, y, rx, ry in toes:
            out.append(ellipse(x, y - ry * 0.25, rx * 0.62, ry * 0.55, fill))
            if hi:
                out.append(ellipse(x - rx * 0.2, y - ry * 0.4, rx * 0.15, ry * 0.2, hi))
        return out
    variants = {"toenails": nails("#F7D6D0", WHITE)}
    for name, (c, hi) in POLISH.items():
        variants[f"toenails_{name}"] = nails(c, hi)
    for name, items in variants.items():
        s.picture(f"{name}.svg", svg(200, 90, items, box=(40, 60)))
        for side, sx in (("l", None), ("r", -1)):
            s.attach(f"toenails_{side}", name, f"{name}.svg", (140 - 125) * (-1 if sx else 1), 700 - 105, 200, 90, scaleX=sx)
    henna = "#D94A7C"
    designs = {
        "drawing_flower": [circle(125, 300, 12, "none", stroke=henna, stroke_width=4)] + [
            ellipse(round(125 + 26 * math.cos(a), 1), round(300 + 26 * math.sin(a), 1), 11, 11, "none", stroke=henna, stroke_width=4)
            for a in [2 * math.pi * k / 6 for k in range(6)]] + [stroke("M125 340 C120 380 130 420 124 470", henna, 4),
                                                                   circle(110, 400, 5, henna), circle(140, 440, 5, henna)],
        "drawing_heart": [path("M125 420 C70 380 70 320 100 312 C114 308 122 318 125 328 C128 318 136 308 150 312 "
                               "C180 320 180 380 125 420 Z", fill="none", stroke=henna, stroke_width=5, stroke_linejoin="round"),
                          circle(125, 450, 5, henna), circle(125, 470, 4, henna)],
        "drawing_star": [path(" ".join(f"{'M' if k == 0 else 'L'}{125 + (48 if k % 2 == 0 else 20) * math.sin(math.pi * k / 5):.1f} "
                                       f"{360 - (48 if k % 2 == 0 else 20) * math.cos(math.pi * k / 5):.1f}" for k in range(10)) + " Z",
                              fill="none", stroke=henna, stroke_width=5, stroke_linejoin="round"),
                         circle(125, 430, 5, henna)],
    }
    for name, items in designs.items():
        s.picture(f"{name}.svg", svg(140, 220, items, box=(55, 260)))
        for side, sx in (("l", None), ("r", -1)):
            s.attach(f"drawing_{side}", name, f"{name}.svg", 0, 700 - 370, 140, 220, scaleX=sx)
    s.picture("feet_dirt.svg", svg(160, 300, [path(smudge_d(110, 200, 70, 50, 4), fill="#8D6E63", fill_opacity=0.8),
                                             path(smudge_d(140, 320, 50, 36, 5), fill="#8D6E63", fill_opacity=0.75),
                                             circle(80, 150, 6, "#6D4C41", fill_opacity=0.8)], box=(40, 120)))
    for side, sx in (("l", None), ("r", -1)):
        s.attach(f"feet_dirt_{side}", "feet_dirt", "feet_dirt.svg", (120 - 125) * (-1 if sx else 1), 700 - 270, 160, 300, scaleX=sx)
    # Hard dry skin over the ball of each foot, scraped off: a pale yellow blotch with fine cracks.
    rnd = random.Random(7)
    cracks = []
    for _ in range(9):
        x, y = rnd.uniform(85, 170), rnd.uniform(215, 285)
        cracks.append(stroke(f"M{x:.1f} {y:.1f} l{rnd.uniform(8, 16):.1f} {rnd.uniform(-5, 5):.1f}", "#C9A35A", 2.2,
                             stroke_opacity=0.8))
    s.picture("callus.svg", svg(150, 110, [path(smudge_d(128, 250, 130, 92, 6), fill="#F3DC9A", fill_opacity=0.95),
                                          path(smudge_d(118, 242, 70, 44, 8), fill="#FBEBC0", fill_opacity=0.8)] + cracks,
                                box=(53, 195)))
    for side, sx in (("l", None), ("r", -1)):
        s.attach(f"callus_{side}", "callus", "callus.svg", (128 - 125) * (-1 if sx else 1), 700 - 250, 150, 110, scaleX=sx)
    s.animations = {
        "idle": {"bones": {"foot_l": {"rotate": [dict(time=0, value=0), dict(time=1.2, value=1), dict(time=2.4, value=0)]},
                           "foot_r": {"rotate": [dict(time=0, value=0), dict(time=1.2, value=-1), dict(time=2.4, value=0)]}}},
        "wince": {"bones": {"feet": {"translate": [dict(time=0), dict(time=0.06, y=-12), dict(time=0.6)]},
                            "foot_l": {"rotate": [dict(time=0, value=0), dict(time=0.06, value=4), dict(time=0.6, value=0)]},
                            "foot_r": {"rotate": [dict(time=0, value=0), dict(time=0.06, value=-4), dict(time=0.6, value=0)]}}},
        "finish": {"bones": {"foot_l": {"translate": [dict(time=0), dict(time=0.3, y=14), dict(time=0.6), dict(time=1.2)]},
                             "foot_r": {"translate": [dict(time=0), dict(time=0.6), dict(time=0.9, y=14), dict(time=1.2)]}}},
    }
    s.save()
    # Outlines the finger traces for each design (dashed), the same size and place as the drawing.
    from svg import write
    for name, items in designs.items():
        dashed = [it.replace(f'stroke="{henna}"', 'stroke="#F06292" stroke-dasharray="8 8"').replace(f'fill="{henna}"', 'fill="#F06292"')
                  for it in items]
        write(f"sprites/draw/{name.replace('drawing_', 'shape_')}.svg", svg(140, 220, dashed, box=(55, 260)))
    return s
