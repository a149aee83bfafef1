"""Face layers shared by every head (the girl and the boy have the same face).

Face coordinates: the 240 x 270 face picture, x right, y down; the face sits
on the head bone with its centre at (0, 130), so a face point (x, y) is the
head-space point (x - 120, 265 - y). Eyes at (70, 115) and (170, 115), brows
at y 71, nose (120, 153), cheeks (40, 173) and (200, 173), mouth (120, 197).
"""
import math
import random

from palette import BLUSH, BROWN, DARK, FOAM_RIM, LIPSTICK, TONES, WHITE
from svg import circle, ellipse, group, path, rect, stroke, svg

FACE_D = ("M120 0 C190 0 236 45 238 120 C240 185 190 262 120 270 "
          "C50 262 0 185 2 120 C4 45 50 0 120 0 Z")
# The part of the face no fringe covers: what masks, foundation and powder cover.
ZONE_D = ("M16 104 C36 74 72 60 120 58 C168 60 204 74 224 104 C234 124 237 140 236 152 "
          "C233 200 186 260 120 266 C54 260 7 200 4 152 C3 140 6 124 16 104 Z")
EYE_L, EYE_R = (70, 115), (170, 115)
MOUTH = (120, 197)
NOSE = (120, 153)


def ell_d(cx, cy, rx, ry):
    """An ellipse as a sub-path (for holes with the even-odd rule)."""
    return (f"M{cx - rx} {cy} a{rx} {ry} 0 1 0 {2 * rx} 0 a{rx} {ry} 0 1 0 {-2 * rx} 0 Z")


HOLES_D = ell_d(72, 117, 28, 24) + " " + ell_d(168, 117, 28, 24) + " " + ell_d(120, 197, 36, 18)


class Face:
    """Writes face pictures into skeletons/face and gives their placement on the head bone."""

    def __init__(self, skel):
        self.skel = skel

    def pic(self, name, box, items):
        x0, y0, w, h = box
        self.skel.picture(f"../face/{name}.svg", svg(w, h, items, box=(x0, y0)))
        return dict(file=f"../face/{name}.svg", x=x0 + w / 2 - 120, y=265 - (y0 + h / 2), w=w, h=h)

    def attach(self, slot, name, placed, skin="default", **kw):
        self.skel.attach(slot, name, placed["file"], placed["x"], placed["y"], placed["w"], placed["h"], skin=skin, **kw)


def mix(a, b, t):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(pa, pb))


# ---- skin-tone pictures ------------------------------------------------------------------

def face_items(tone, freckles=False):
    t = TONES[tone]
    items = [path(FACE_D, fill=t["skin"])]
    if freckles:
        rnd = random.Random(7)
        for cx in (62, 178):
            for _ in range(9):
                a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 26)
                items.append(circle(round(cx + r * math.cos(a) * 1.3, 1), round(160 + r * math.sin(a) * 0.6, 1),
                                    round(rnd.uniform(1.6, 2.6), 1), "#D9967A"))
    return items


def tone_parts(face, tone, skin, boy=False):
    """Face, ears, nose, neck, natural blush and lips of one tone, as skin `skin`."""
    t = TONES[tone]
    f = face.skel
    face.attach("face", "face", face.pic(f"face_{tone}", (0, 0, 240, 270), face_items(tone)), skin)
    ear = f"../face/ear_{tone}.svg"
    f.picture(ear, svg(44, 64, [ellipse(22, 32, 20, 30, t["skin"]), ellipse(18, 33, 9, 17, t["inner"])]))
    f.attach("ear_l", "ear", ear, -118, 130, 44, 64, skin=skin)
    f.attach("ear_r", "ear", ear, 118, 130, 44, 64, skin=skin, scaleX=-1)
    face.attach("nose", "nose", face.pic(f"nose_{tone}", (107, 144, 26, 18), [ellipse(120, 154, 10, 6, t["nose"])]), skin)
    neck = f"../face/neck_{tone}.svg"
    f.picture(neck, svg(84, 110, [
        path("M0 0 L84 0 L84 95 C84 104 78 110 70 110 L14 110 C6 110 0 104 0 95 Z", fill=t["skin"]),
        path("M0 0 L84 0 L84 22 C64 34 20 34 0 22 Z", fill=t["neck"])]))
    f.attach("neck", "neck", neck, 0, 20, 84, 110, skin=skin)
    blush = f"../face/blush_{tone}.svg"
    f.picture(blush, svg(50, 28, [ellipse(25, 14, 23, 12, t["blush"])]))
    f.attach("cheek_l", "blush", blush, -80, 92, 50, 28, skin=skin)
    f.attach("cheek_r", "blush", blush, 80, 92, 50, 28, skin=skin)
    lips = f"../face/mouth_neutral_{tone}.svg"
    if boy:
        lips = f"../face/mouth_neutral_{tone}_boy.svg"
        f.picture(lips, svg(64, 30, lips_items(mix(t["lip"], t["skin"], 0.45), mix(t["lipdark"], t["skin"], 0.2), gloss=0.15)))
    else:
        f.picture(lips, svg(64, 30, lips_items(t["lip"], t["lipdark"])))
    f.attach("mouth", "mouth_neutral", lips, 0, 0, 64, 30, skin=skin)
    # Foundation and concealer match the tone; they are also the scratch surfaces of those steps.
    face.attach("foundation", "foundation", face.pic(f"foundation_{tone}", (0, 56, 240, 214), [
        path(ZONE_D, fill=t["skin"]),
        ellipse(70, 150, 34, 14, mix(t["skin"], WHITE, 0.12), fill_opacity=0.8),
        ellipse(170, 150, 34, 14, mix(t["skin"], WHITE, 0.12), fill_opacity=0.8)]), skin)
    for side, (ex, ey) in (("l", EYE_L), ("r", EYE_R)):
        light = mix(t["skin"], WHITE, 0.22)
        face.attach(f"concealer_{side}", "concealer", face.pic(f"concealer_{side}_{tone}", (ex - 32, ey + 14, 64, 30), [
            path(f"M{ex - 28} {ey + 18} C{ex - 14} {ey + 30} {ex + 14} {ey + 30} {ex + 28} {ey + 18} "
                 f"C{ex + 22} {ey + 40} {ex - 22} {ey + 40} {ex - 28} {ey + 18} Z", fill=light)]), skin)
    face.attach("chin_fat", "double_chin", face.pic(f"double_chin_{tone}", (40, 236, 160, 64), [
        path("M46 250 C70 278 98 292 120 292 C142 292 170 278 194 250 C184 276 154 298 120 298 "
             "C86 298 56 276 46 250 Z", fill=t["skin"]),
        stroke("M70 268 C92 284 148 284 170 268", t["inner"], 4)]), skin)


def lips_items(color, dark, gloss=None):
    items = [
        path("M4 13 C12 9 20 6 26 7 C29 7 31 9 32 10 C33 9 35 7 38 7 C44 6 52 9 60 13 "
             "C50 15 42 15 32 15 C22 15 14 15 4 13 Z", fill=color),
        path("M6 15 C16 16 48 16 58 15 C52 24 42 27 32 27 C22 27 12 24 6 15 Z", fill=color),
        stroke("M4 13 C14 16 50 16 60 13", dark, 2.5),
        ellipse(32, 21, 8, 2.5, WHITE, fill_opacity=0.35 if gloss is None else gloss),
    ]
    return items


# ---- treatment layers --------------------------------------------------------------------

PIMPLES = [(-82, 112), (-58, 80), (76, 110), (20, 28), (0, 188), (92, 72)]
DIRT = [(-62, 42), (92, 138), (-90, 146), (30, 110)]
WOUNDS = [(-72, 98), (34, 24)]
FOAM = [(-72, 100), (72, 100), (0, 30), (0, 140)]
LICE = [(-96, 280), (-30, 318), (48, 300), (104, 256)]


def to_face(hx, hy):
    return hx + 120, 265 - hy


def pimple_items(cx, cy):
    return [circle(cx, cy, 11.5, "#F9A08A", fill_opacity=0.55),
            circle(cx, cy, 9, "#F2704E"),
            path(f"M{cx - 7} {cy + 3} C{cx - 4} {cy + 9} {cx + 5} {cy + 9} {cx + 8} {cy + 1} "
                 f"C{cx + 6} {cy + 6} {cx - 3} {cy + 7} {cx - 7} {cy + 3} Z", fill="#D9573A"),
            circle(cx - 2, cy - 2, 3.6, "#FFF1D0")]


def smudge_d(cx, cy, w, h, seed):
    """A soft closed blob about w x h around (cx, cy), the same for the same seed."""
    rnd = random.Random(seed)
    pts = []
    for k in range(8):
        a = 2 * math.pi * k / 8
        r = rnd.uniform(0.75, 1.0)
        pts.append((cx + w / 2 * r * math.cos(a), cy + h / 2 * r * math.sin(a)))
    mids = [((pts[i][0] + pts[(i + 1) % 8][0]) / 2, (pts[i][1] + pts[(i + 1) % 8][1]) / 2) for i in range(8)]
    d = f"M{mids[-1][0]:.1f} {mids[-1][1]:.1f} "
    for i in range(8):
        d += f"Q{pts[i][0]:.1f} {pts[i][1]:.1f} {mids[i][0]:.1f} {mids[i][1]:.1f} "
    return d + "Z"


def bubbles(cx, cy, w, h, seed, count):
    """Foam: white bubbles with grey-blue rims, bigger in the middle."""
    rnd = random.Random(seed)
    items = [path(smudge_d(cx, cy, w * 0.9, h * 0.8, seed), fill=WHITE, fill_opacity=0.92)]
    for _ in range(count):
        a, r = rnd.uniform(0, 2 * math.pi), rnd.uniform(0, 1) ** 0.7
        x, y = cx + r * w * 0.42 * math.cos(a), cy + r * h * 0.38 * math.sin(a)
        rad = round(rnd.uniform(4, 9) * (1.2 - r * 0.5), 1)
        items.append(circle(round(x, 1), round(y, 1), rad, WHITE, stroke=FOAM_RIM, stroke_width=1.8))
        items.append(circle(round(x - rad * 0.35, 1), round(y - rad * 0.35, 1), round(rad * 0.25, 1), "#E8F1F7"))
    return items


def add_treatment_layers(face):
    """Pictures and attachments of every face treatment layer."""
    f = face.skel
    P = face.pic

    # Uneven skin under foundation, dark circles under concealer, wrinkles for the botox.
    face.attach("redness", "redness", P("redness", (10, 120, 220, 100), [
        path(smudge_d(48, 170, 62, 38, 3), fill="#E8736E", fill_opacity=0.42),
        path(smudge_d(192, 170, 62, 38, 4), fill="#E8736E", fill_opacity=0.42),
        path(smudge_d(120, 150, 30, 22, 5), fill="#E8736E", fill_opacity=0.35),
        circle(60, 182, 3, "#D9574F", fill_opacity=0.5), circle(40, 162, 2.5, "#D9574F", fill_opacity=0.5),
        circle(182, 160, 3, "#D9574F", fill_opacity=0.5), circle(200, 184, 2.5, "#D9574F", fill_opacity=0.5)]))
    for side, (ex, ey) in (("l", EYE_L), ("r", EYE_R)):
        face.attach(f"dark_circle_{side}", "dark_circle", P(f"dark_circle_{side}", (ex - 32, ey + 14, 64, 30), [
            path(f"M{ex - 26} {ey + 18} C{ex - 12} {ey + 29} {ex + 12} {ey + 29} {ex + 26} {ey + 18} "
                 f"C{ex + 20} {ey + 38} {ex - 20} {ey + 38} {ex - 26} {ey + 18} Z", fill="#6B4A6E", fill_opacity=0.38)]))
    wr = "#7A5040"
    face.attach("wrinkles", "wrinkles", P("wrinkles", (20, 40, 200, 190), [
        stroke("M104 62 C106 70 106 76 104 82", wr, 3, stroke_opacity=0.55),
        stroke("M136 62 C134 70 134 76 136 82", wr, 3, stroke_opacity=0.55),
        stroke("M34 104 C28 108 26 112 25 116", wr, 2.6, stroke_opacity=0.5),
        stroke("M34 118 C28 120 25 122 23 126", wr, 2.6, stroke_opacity=0.5),
        stroke("M206 104 C212 108 214 112 215 116", wr, 2.6, stroke_opacity=0.5),
        stroke("M206 118 C212 120 215 122 217 126", wr, 2.6, stroke_opacity=0.5),
        stroke("M86 170 C78 184 78 196 84 210", wr, 3, stroke_opacity=0.45),
        stroke("M154 170 C162 184 162 196 156 210", wr, 3, stroke_opacity=0.45)]))

    # Pimples: each its own slot so each is a target.
    for i, (hx, hy) in enumerate(PIMPLES, 1):
        cx, cy = to_face(hx, hy)
        box = (cx - 12, cy - 12, 24, 24)
        face.attach(f"pimple_{i}", "pimple", P(f"pimple_{i}", box, pimple_items(cx, cy)))
        face.attach(f"pimple_{i}", "pimple_popped", P(f"pimple_{i}_popped", box, [
            circle(cx, cy, 7, "#F48A7A", fill_opacity=0.6), circle(cx, cy, 3.5, "#E8605A", fill_opacity=0.7)]))
        face.attach(f"pimple_{i}", "pimple_cream", P(f"pimple_{i}_cream", box, [
            circle(cx, cy, 9, "#F7F3EC"), circle(cx - 3, cy - 3, 3, WHITE), circle(cx + 4, cy + 2, 2.5, "#E5DDD2")]))

    # Blackheads, nose strip, nose hair.
    nx, ny = NOSE
    face.attach("blackheads", "blackheads", P("blackheads", (nx - 22, ny - 16, 44, 30), [
        circle(nx - 12, ny + 2, 1.8, BROWN), circle(nx - 6, ny - 5, 1.6, DARK), circle(nx + 1, ny + 1, 1.8, BROWN),
        circle(nx + 7, ny - 4, 1.6, DARK), circle(nx + 13, ny + 3, 1.8, BROWN), circle(nx - 3, ny - 10, 1.5, BROWN),
        circle(nx + 4, ny - 12, 1.4, DARK), circle(nx - 16, ny - 4, 1.4, DARK), circle(nx + 17, ny - 6, 1.4, DARK)]))
    face.attach("nose_strip", "nose_strip", P("nose_strip", (nx - 30, ny - 18, 60, 30), [
        path(f"M{nx - 27} {ny - 9} C{nx - 27} {ny - 15} {nx - 20} {ny - 15} {nx - 14} {ny - 12} "
             f"C{nx - 5} {ny - 9} {nx + 5} {ny - 9} {nx + 14} {ny - 12} C{nx + 20} {ny - 15} {nx + 27} {ny - 15} "
             f"{nx + 27} {ny - 9} L{nx + 27} {ny + 2} C{nx + 27} {ny + 8} {nx + 20} {ny + 8} {nx + 14} {ny + 5} "
             f"C{nx + 5} {ny + 2} {nx - 5} {ny + 2} {nx - 14} {ny + 5} C{nx - 20} {ny + 8} {nx - 27} {ny + 8} "
             f"{nx - 27} {ny + 2} Z", fill="#FFF6E8", stroke="#E3D3BB", stroke_width=1.5),
        circle(nx - 9, ny - 3, 1.3, "#E3D3BB"), circle(nx, ny - 4, 1.3, "#E3D3BB"), circle(nx + 9, ny - 3, 1.3, "#E3D3BB")]))
    face.attach("nose_hair", "nose_hair", P("nose_hair", (nx - 16, ny + 2, 32, 16), [
        stroke(f"M{nx - 6} {ny + 4} C{nx - 8} {ny + 8} {nx - 5} {ny + 10} {nx - 8} {ny + 15}", DARK, 1.8),
        stroke(f"M{nx - 3} {ny + 5} C{nx - 2} {ny + 9} {nx - 4} {ny + 11} {nx - 2} {ny + 14}", DARK, 1.8),
        stroke(f"M{nx + 4} {ny + 4} C{nx + 6} {ny + 8} {nx + 3} {ny + 10} {nx + 6} {ny + 15}", DARK, 1.8),
        stroke(f"M{nx + 7} {ny + 5} C{nx + 9} {ny + 9} {nx + 7} {ny + 11} {nx + 10} {ny + 13}", DARK, 1.8)]))

    # Dirt smudges.
    for i, (hx, hy) in enumerate(DIRT, 1):
        cx, cy = to_face(hx, hy)
        w, h = (44, 30) if i < 4 else (28, 20)
        face.attach(f"dirt_{i}", "dirt", P(f"dirt_{i}", (cx - w / 2 - 3, cy - h / 2 - 3, w + 6, h + 6), [
            path(smudge_d(cx, cy, w, h, 10 + i), fill="#8D6E63", fill_opacity=0.8),
            path(smudge_d(cx + 3, cy + 2, w * 0.5, h * 0.45, 20 + i), fill="#6D4C41", fill_opacity=0.7),
            circle(cx - w * 0.3, cy - h * 0.3, 2.2, "#6D4C41", fill_opacity=0.8)]))

    # Wounds, their medicine and bandages; a cut with its stitches; a scar.
    for i, (hx, hy) in enumerate(WOUNDS, 1):
        cx, cy = to_face(hx, hy)
        w, h = (54, 34) if i == 1 else (38, 24)
        box = (cx - w / 2 - 8, cy - h / 2 - 8, w + 16, h + 16)
        scrape = [path(smudge_d(cx, cy, w, h, 30 + i), fill="#F28B82", fill_opacity=0.75)]
        for k in range(4):
            y = cy - h * 0.25 + k * h * 0.17
            scrape.append(stroke(f"M{cx - w * 0.32} {y:.1f} L{cx + w * 0.3} {y - 3:.1f}", "#C62F3A", 2.4))
        face.attach(f"wound_{i}", "wound", P(f"wound_{i}", box, scrape + [
            circle(cx - w * 0.2, cy + h * 0.2, 2, "#8D6E63"), circle(cx + w * 0.25, cy - h * 0.1, 1.8, "#8D6E63")]))
        face.attach(f"wound_{i}", "wound_infected", P(f"wound_{i}_infected", box, [
            path(smudge_d(cx, cy, w + 6, h + 6, 40 + i), fill="#E57373", fill_opacity=0.5)] + scrape + [
            circle(cx - w * 0.18, cy, 4.5, "#D4E157"), circle(cx + w * 0.16, cy + 3, 3.8, "#D4E157"),
            circle(cx + w * 0.02, cy - h * 0.22, 3, "#C0CA33")]))
        face.attach(f"wound_{i}", "wound_clean", P(f"wound_{i}_clean", box, [
            path(smudge_d(cx, cy, w * 0.9, h * 0.8, 30 + i), fill="#F7A9A0", fill_opacity=0.6),
            stroke(f"M{cx - w * 0.25} {cy} L{cx + w * 0.25} {cy - 2}", "#E57373", 2)]))
        face.attach(f"wound_{i}", "medicine", P(f"wound_{i}_medicine", box, [
            path(smudge_d(cx, cy, w * 0.95, h * 0.9, 50 + i), fill="#F4F8EE"),
            path(smudge_d(cx - 2, cy - 2, w * 0.5, h * 0.4, 60 + i), fill=WHITE),
            circle(cx + w * 0.3, cy + h * 0.2, 2.5, "#DCE8D0")]))
        bw, bh = w + 12, h + 8
        face.attach(f"wound_{i}", "bandage", P(f"wound_{i}_bandage", box, [
            group([rect(cx - bw / 2, cy - bh / 2, bw, bh, "#F3C79B", rx=bh / 2, stroke="#E0AE80", stroke_width=1.5),
                   rect(cx - bw * 0.2, cy - bh / 2 + 2, bw * 0.4, bh - 4, "#FBE3C8", rx=3),
                   circle(cx - bw * 0.36, cy - 2, 1.2, "#E0AE80"), circle(cx - bw * 0.36, cy + 3, 1.2, "#E0AE80"),
                   circle(cx + bw * 0.36, cy - 2, 1.2, "#E0AE80"), circle(cx + bw * 0.36, cy + 3, 1.2, "#E0AE80")],
                  transform=f"rotate(-12 {cx} {cy})")]))
    cx, cy = to_face(72, 124)
    cut_box = (cx - 34, cy - 16, 68, 32)
    cut_line = f"M{cx - 26} {cy + 8} C{cx - 10} {cy + 2} {cx + 8} {cy - 4} {cx + 26} {cy - 9}"
    face.attach("cut", "cut", P("cut", cut_box, [
        stroke(cut_line, "#F28B82", 9, stroke_opacity=0.7), stroke(cut_line, "#C62F3A", 3.5)]))
    stitches = []
    for k in range(5):
        t = (k + 0.5) / 5
        x = cx - 26 + 52 * t
        y = cy + 8 - 17 * t
        stitches.append(stroke(f"M{x - 3:.1f} {y - 7:.1f} L{x + 3:.1f} {y + 7:.1f}", "#3F51B5", 2))
    face.attach("cut", "cut_stitched", P("cut_stitched", cut_box, [
        stroke(cut_line, "#F7A9A0", 6, stroke_opacity=0.8), stroke(cut_line, "#D9574F", 2)] + stitches))
    face.attach("cut", "scar", P("scar", cut_box, [stroke(cut_line, "#F2C2B5", 4, stroke_opacity=0.8)]))

    # Stray hairs to pull (brow gap and chin), each its own slot.
    for i, (sx, sy, d) in enumerate([(120, 62, "c-2 -6 3 -10 0 -16"), (112, 238, "c-4 6 2 10 -2 16"),
                                     (134, 246, "c4 5 -1 10 3 15")], 1):
        face.attach(f"stray_hair_{i}", "stray_hair", P(f"stray_hair_{i}", (sx - 10, sy - 20, 20, 40), [
            stroke(f"M{sx} {sy} {d}", DARK, 2.2)]))
    face.attach("unibrow", "unibrow", P("unibrow", (98, 60, 44, 22), [
        stroke(f"M{x} 78 l{(-1) ** x * 1.5} -10", DARK, 2.2, stroke_opacity=0.85) for x in range(104, 138, 4)]))

    # Masks over the whole face (holes for eyes and mouth), cucumbers over the eyes.
    zone = (0, 56, 240, 214)
    face.attach("mask", "mask_clay", P("mask_clay", zone, [
        path(ZONE_D + " " + HOLES_D, fill="#A5D6A7", fill_rule="evenodd"),
        circle(50, 170, 5, "#81C784"), circle(190, 180, 6, "#81C784"), circle(120, 240, 5, "#81C784"),
        circle(150, 90, 4, "#C8E6C9"), circle(88, 230, 3.5, "#C8E6C9"), circle(30, 140, 3, "#C8E6C9")]))
    face.attach("mask", "mask_mud", P("mask_mud", zone, [
        path(ZONE_D + " " + HOLES_D, fill="#8D6E63", fill_rule="evenodd"),
        ellipse(60, 178, 16, 9, "#A1887F"), ellipse(176, 232, 18, 8, "#795548"), circle(190, 160, 6, "#6D4C41"),
        circle(100, 86, 5, "#A1887F"), circle(44, 214, 4, "#6D4C41")]))
    face.attach("mask", "mask_sheet", P("mask_sheet", zone, [
        path(ZONE_D + " " + HOLES_D, fill="#F4F8FB", fill_rule="evenodd", stroke="#DCE6EE", stroke_width=2),
        stroke("M120 150 L120 172", "#DCE6EE", 2), stroke("M60 230 C80 246 96 252 104 254", "#DCE6EE", 2)]))
    for side, (ex, ey) in (("l", EYE_L), ("r", EYE_R)):
        face.attach(f"cucumber_{side}", "cucumber", P(f"cucumber_{side}", (ex - 30, ey - 28, 60, 60), [
            circle(ex, ey + 2, 28, "#7CB342"), circle(ex, ey + 2, 24, "#C5E1A5"), circle(ex, ey + 2, 19, "#DCEDC8"),
            ellipse(ex, ey - 7, 2.2, 4, "#AED581"), ellipse(ex + 9, ey + 6, 2.2, 4, "#AED581", transform=f"rotate(60 {ex + 9} {ey + 6})"),
            ellipse(ex - 9, ey + 6, 2.2, 4, "#AED581", transform=f"rotate(-60 {ex - 9} {ey + 6})"),
            circle(ex - 8, ey - 9, 4, WHITE, fill_opacity=0.5)]))

    # Foam patches (also the cleanser layer of the shower).
    for i, (hx, hy) in enumerate(FOAM, 1):
        cx, cy = to_face(hx, hy)
        w, h = (92, 72) if i < 3 else ((104, 52) if i == 3 else (56, 44))
        face.attach(f"foam_{i}", "foam", P(f"foam_{i}", (cx - w / 2 - 8, cy - h / 2 - 8, w + 16, h + 16),
                                           bubbles(cx, cy, w, h, 70 + i, 16 if i < 4 else 8)))

    # Make-up that wants removing: smeared mascara and lipstick.
    face.attach("makeup_smudge", "makeup_smudge", P("makeup_smudge", (20, 96, 200, 130), [
        path("M44 134 C52 150 50 172 56 190 C60 176 62 156 64 140 Z", fill="#4A3B45", fill_opacity=0.6),
        path("M76 136 C80 152 82 166 80 180 C86 166 88 150 86 138 Z", fill="#4A3B45", fill_opacity=0.5),
        path("M164 136 C160 152 158 166 160 180 C154 166 152 150 154 138 Z", fill="#4A3B45", fill_opacity=0.5),
        path("M196 134 C188 150 190 172 184 190 C180 176 178 156 176 140 Z", fill="#4A3B45", fill_opacity=0.6),
        ellipse(70, 134, 26, 10, "#4A3B45", fill_opacity=0.35), ellipse(170, 134, 26, 10, "#4A3B45", fill_opacity=0.35),
        path("M86 192 C100 186 112 184 124 186 C140 188 152 196 160 204 C146 216 120 222 96 214 C88 208 84 200 86 192 Z",
             fill="#D93A4F", fill_opacity=0.45)]))

    # Face paint: three designs for the right cheek.
    cx, cy = to_face(78, 104)
    heart = (f"M{cx} {cy + 16} C{cx - 22} {cy + 2} {cx - 22} {cy - 16} {cx - 10} {cy - 16} "
             f"C{cx - 4} {cy - 16} {cx} {cy - 11} {cx} {cy - 7} C{cx} {cy - 11} {cx + 4} {cy - 16} {cx + 10} {cy - 16} "
             f"C{cx + 22} {cy - 16} {cx + 22} {cy + 2} {cx} {cy + 16} Z")
    box = (cx - 26, cy - 26, 52, 52)
    face.attach("facepaint", "facepaint_heart", P("facepaint_heart", box, [
        path(heart, fill="#F06292"), ellipse(cx - 9, cy - 9, 4, 2.5, "#F8BBD0"),
        circle(cx + 16, cy - 18, 2.5, "#FFD54F"), circle(cx - 18, cy + 12, 2, "#FFD54F")]))
    star = " ".join(f"{'M' if k == 0 else 'L'}{cx + (20 if k % 2 == 0 else 8.5) * math.sin(math.pi * k / 5):.1f} "
                    f"{cy - (20 if k % 2 == 0 else 8.5) * math.cos(math.pi * k / 5):.1f}" for k in range(10)) + " Z"
    face.attach("facepaint", "facepaint_star", P("facepaint_star", box, [
        path(star, fill="#FFCA28", stroke="#F5A623", stroke_width=2, stroke_linejoin="round"),
        circle(cx - 18, cy + 16, 2.5, "#4FC3F7"), circle(cx + 18, cy - 16, 2, "#4FC3F7")]))
    petals = [ellipse(round(cx + 10 * math.cos(a), 1), round(cy + 10 * math.sin(a), 1), 8, 8, "#B39DDB")
              for a in [2 * math.pi * k / 5 - math.pi / 2 for k in range(5)]]
    face.attach("facepaint", "facepaint_flower", P("facepaint_flower", box, petals + [
        circle(cx, cy, 6.5, "#FFD54F"), stroke(f"M{cx + 12} {cy + 16} C{cx + 18} {cy + 20} {cx + 22} {cy + 18} {cx + 24} {cy + 14}", "#81C784", 3)]))

    # Lip layers over the closed mouth: three lipsticks, balm shine, dry flakes.
    for name, (c, d) in LIPSTICK.items():
        file = f"../face/lipstick_{name}.svg"
        f.picture(file, svg(64, 30, lips_items(c, d, gloss=0.45)))
        f.attach("lips", f"lipstick_{name}", file, 0, 0, 64, 30)
    f.picture("../face/lip_balm.svg", svg(64, 30, [
        path("M10 12 C18 9 24 8 28 9", fill="none", stroke=WHITE, stroke_width=2.5, stroke_linecap="round", stroke_opacity=0.8),
        ellipse(32, 21, 12, 3.5, WHITE, fill_opacity=0.6), circle(46, 19, 1.8, WHITE)]))
    f.attach("lip_balm", "lip_balm", "../face/lip_balm.svg", 0, 0, 64, 30)
    f.picture("../face/lip_flakes.svg", svg(64, 30, [
        path("M14 10 l5 -2 l2 4 z", fill="#F5E6DA"), path("M40 9 l6 -1 l0 4 z", fill="#F5E6DA"),
        path("M22 20 l6 0 l-2 4 z", fill="#F5E6DA"), path("M38 21 l5 1 l-3 3 z", fill="#F5E6DA"),
        stroke("M18 19 l2 4", "#B86A64", 1.2), stroke("M30 19 l1 5", "#B86A64", 1.2), stroke("M44 19 l-1 4", "#B86A64", 1.2),
        stroke("M25 10 l1 3", "#B86A64", 1.2)]))
    f.attach("lip_flakes", "lip_flakes", "../face/lip_flakes.svg", 0, 0, 64, 30)

    # The open grin for teeth steps (mouth slot) and what the teeth show.
    f.picture("../face/mouth_smile.svg", svg(80, 44, [
        path("M6 8 C28 12 52 12 74 8 C72 32 58 42 40 42 C22 42 8 32 6 8 Z", fill="#A8323E"),
        path(TEETH_D, fill=WHITE), ellipse(40, 35, 15, 6, "#E8737A")]))
    f.attach("mouth", "mouth_smile", "../face/mouth_smile.svg", 0, -6, 80, 44)
    seps = [stroke(f"M{x} {11.5 + abs(x - 40) * 0.06:.1f} L{x} {22 - abs(x - 40) * 0.05:.1f}", "#D9D4CF", 1.2)
            for x in (22, 31, 40, 49, 58)]
    teeth = {
        "teeth_clean": [path(TEETH_D, fill=WHITE)] + seps + [
            path("M62 6 l1.5 3 l3 1.5 l-3 1.5 l-1.5 3 l-1.5 -3 l-3 -1.5 l3 -1.5 z", fill="#FFF59D")],
        "teeth_stained": [path(TEETH_D, fill="#F1DC94")] + seps + [
            ellipse(26, 17, 4, 3, "#D7B457"), ellipse(45, 15, 5, 3, "#D7B457"), ellipse(56, 19, 3, 2.5, "#C9A14A"),
            ellipse(34, 20, 3, 2, "#C9A14A")],
        "teeth_food": [path(TEETH_D, fill=WHITE)] + seps + [
            path("M30 12 l3 0 l-1 6 z", fill="#66BB6A"), path("M48 12 l3 1 l-2 5 z", fill="#8D6E63"),
            circle(40, 20, 1.6, "#66BB6A")],
        "teeth_crooked": [path("M11 10 C13 16 14 20 16 23 L24 24 L25 12 Z", fill=WHITE),
                          group([rect(25, 11, 9, 12, WHITE, rx=2)], transform="rotate(-8 29 17)"),
                          rect(35, 12, 10, 13, "#FAFAF5", rx=2),
                          group([rect(46, 11, 9, 12, WHITE, rx=2)], transform="rotate(10 50 17)"),
                          path("M56 12 L69 10 C68 16 67 20 65 23 L57 24 Z", fill=WHITE)],
    }
    for name, items in teeth.items():
        f.picture(f"../face/{name}.svg", svg(80, 44, items))
        f.attach("teeth", name, f"../face/{name}.svg", 0, -6, 80, 44)
    for band, col in (("braces", "#B0BEC5"), ("braces_pink", "#F06292"), ("braces_blue", "#4FA3E0"),
                      ("braces_purple", "#9575CD")):
        items = [stroke("M13 16 C30 19 50 19 67 16", "#90A4AE", 1.6)]
        for x in (18, 26.5, 35.5, 44.5, 53.5, 62):
            items += [rect(x - 3, 13.5 + abs(x - 40) * 0.05, 6, 5, "#CFD8DC", rx=1.2, stroke=col, stroke_width=1.3)]
        f.picture(f"../face/{band}.svg", svg(80, 44, items))
        f.attach("braces", band, f"../face/{band}.svg", 0, -6, 80, 44)

    # Ear dirt.
    f.picture("../face/ear_dirt.svg", svg(44, 64, [
        path(smudge_d(19, 34, 16, 26, 90), fill="#8D6E63", fill_opacity=0.85), ellipse(18, 30, 4, 6, "#C9A24A"),
        circle(24, 44, 2, "#6D4C41")]))
    f.attach("ear_dirt_l", "ear_dirt", "../face/ear_dirt.svg", -118, 130, 44, 64)
    f.attach("ear_dirt_r", "ear_dirt", "../face/ear_dirt.svg", 118, 130, 44, 64, scaleX=-1)

    # Blush make-up: three colours for the cheek slots.
    for name, col in BLUSH.items():
        f.picture(f"../face/blush_{name}.svg", svg(50, 28, [ellipse(25, 14, 23, 12, col), ellipse(18, 10, 6, 3, WHITE, fill_opacity=0.35)]))
        f.attach("cheek_l", f"blush_{name}", f"../face/blush_{name}.svg", -80, 92, 50, 28)
        f.attach("cheek_r", f"blush_{name}", f"../face/blush_{name}.svg", 80, 92, 50, 28)

    # Powder: a light veil with a little shine, the same on every tone.
    face.attach("powder", "powder", P("powder", zone, [
        path(ZONE_D, fill="#FFF8F0", fill_opacity=0.28),
        circle(56, 150, 2, WHITE, fill_opacity=0.8), circle(186, 156, 2, WHITE, fill_opacity=0.8),
        circle(120, 130, 1.8, WHITE, fill_opacity=0.8), circle(90, 236, 1.6, WHITE, fill_opacity=0.8)]))

    # Peeling sunburnt skin (peel step).
    face.attach("sunburn", "sunburn", P("sunburn", zone, [
        path(ZONE_D, fill="#F08A6C", fill_opacity=0.35)] + [
        path(smudge_d(x, y, 14, 9, 100 + k), fill="#FBE9DF", stroke="#E7B7A2", stroke_width=1)
        for k, (x, y) in enumerate([(54, 150), (186, 152), (120, 118), (92, 240), (150, 244), (40, 190), (200, 196), (120, 76)])]))


TEETH_D = "M11 10 C30 13 50 13 69 10 C68 16 67 20 65 23 C48 25 32 25 15 23 C13 20 12 16 11 10 Z"
