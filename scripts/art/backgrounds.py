"""In-game and home backgrounds: 800 x 1280 (8 x 12.8 world units at 100 px a unit), centred.

The reference 540 x 960 frame is the middle (x 130..670, y 160..1120); the rest
is there for taller and wider screens. The character stands in the middle, so
the detail sits at the sides, the top and the floor, in soft flat colours.
"""
import math

from svg import circle, ellipse, group, path, rect, stroke, svg, write

W, H = 800, 1280


def bulbs(cx, cy, r, n, col):
    return [circle(round(cx + r * math.cos(2 * math.pi * k / n), 1), round(cy + r * math.sin(2 * math.pi * k / n), 1), 7, col)
            for k in range(n)]


def bottle(x, y, w, h, col, cap):
    return [rect(x, y, w, h, col, rx=w * 0.3), rect(x + w * 0.25, y - h * 0.22, w * 0.5, h * 0.24, cap, rx=3),
            rect(x + w * 0.18, y + h * 0.3, w * 0.64, h * 0.3, "#FFFFFF", rx=3, fill_opacity=0.6)]


def plant(x, y, s, pot, leaf):
    return [path(f"M{x} {y} C{x - 40 * s} {y - 60 * s} {x - 50 * s} {y - 110 * s} {x - 20 * s} {y - 140 * s} "
                 f"C{x - 16 * s} {y - 90 * s} {x - 6 * s} {y - 50 * s} {x} {y} Z", fill=leaf),
            path(f"M{x} {y} C{x + 40 * s} {y - 60 * s} {x + 54 * s} {y - 100 * s} {x + 30 * s} {y - 130 * s} "
                 f"C{x + 22 * s} {y - 84 * s} {x + 8 * s} {y - 46 * s} {x} {y} Z", fill=leaf),
            path(f"M{x} {y} C{x - 8 * s} {y - 70 * s} {x} {y - 130 * s} {x + 6 * s} {y - 170 * s} "
                 f"C{x + 14 * s} {y - 120 * s} {x + 10 * s} {y - 60 * s} {x} {y} Z", fill=leaf),
            path(f"M{x - 34 * s} {y - 4 * s} L{x + 34 * s} {y - 4 * s} L{x + 26 * s} {y + 50 * s} L{x - 26 * s} {y + 50 * s} Z", fill=pot)]


def sparkle(x, y, r, col):
    return path(f"M{x} {y - r} C{x + r * 0.15} {y - r * 0.15} {x + r * 0.15} {y - r * 0.15} {x + r} {y} "
                f"C{x + r * 0.15} {y + r * 0.15} {x + r * 0.15} {y + r * 0.15} {x} {y + r} "
                f"C{x - r * 0.15} {y + r * 0.15} {x - r * 0.15} {y + r * 0.15} {x - r} {y} "
                f"C{x - r * 0.15} {y - r * 0.15} {x - r * 0.15} {y - r * 0.15} {x} {y - r} Z", fill=col)


def heart(x, y, s, col, **kw):
    return path(f"M{x} {y + 30 * s} C{x - 40 * s} {y + 4 * s} {x - 40 * s} {y - 26 * s} {x - 18 * s} {y - 26 * s} "
                f"C{x - 8 * s} {y - 26 * s} {x} {y - 18 * s} {x} {y - 10 * s} C{x} {y - 18 * s} {x + 8 * s} {y - 26 * s} "
                f"{x + 18 * s} {y - 26 * s} C{x + 40 * s} {y - 26 * s} {x + 40 * s} {y + 4 * s} {x} {y + 30 * s} Z", fill=col, **kw)


def salon():
    items = [rect(0, 0, W, H, "#F9DCE6")]
    items += [rect(x, 0, 40, 1040, "#FBE6EE") for x in range(20, W, 100)]
    for cx in (90, 710):  # round mirrors with bulbs, half off the reference frame
        items += [circle(cx, 330, 130, "#F3C6D6"), circle(cx, 330, 112, "#FDF3F7"),
                  path(f"M{cx - 60} {290} C{cx - 40} {250} {cx - 10} {236} {cx + 20} {236}", stroke="#FFFFFF", stroke_width=14,
                       stroke_linecap="round", fill="none")]
        items += bulbs(cx, 330, 146, 14, "#FFF3C4")
    for x0 in (0, 560):  # shelves with bottles
        items += [rect(x0, 640, 240, 16, "#E9B8C9", rx=6)]
        items += bottle(x0 + 40, 570, 34, 70, "#F06292", "#C2185B") + bottle(x0 + 96, 590, 30, 50, "#B39DDB", "#7E57C2")
        items += bottle(x0 + 146, 560, 38, 80, "#80CBC4", "#4DB6AC") + bottle(x0 + 196, 596, 26, 44, "#FFCC80", "#FFB74D")
    items += [rect(0, 1040, W, 240, "#EEC1D1"), rect(0, 1040, W, 22, "#F4D0DD")]
    items += plant(70, 990, 0.9, "#F06292", "#A5D6A7") + plant(730, 990, 0.9, "#F06292", "#A5D6A7")
    return items


def bathroom():
    items = [rect(0, 0, W, H, "#DDF2EE")]
    items += [stroke(f"M0 {y} L{W} {y}", "#C8E8E2", 4) for y in range(40, 1000, 80)]
    items += [stroke(f"M{x} 0 L{x} 1000", "#C8E8E2", 4) for x in range(40, W, 80)]
    items += [rect(0, 1000, W, 280, "#BFE3DC"), rect(0, 1000, W, 18, "#D2EDE8")]
    # window with a soft sky, top left
    items += [rect(20, 150, 200, 250, "#FFFFFF", rx=20), rect(34, 164, 172, 222, "#CFEAF8", rx=12),
              ellipse(96, 260, 40, 18, "#FFFFFF"), ellipse(140, 300, 30, 12, "#FFFFFF"), rect(116, 164, 8, 222, "#FFFFFF")]
    # towel rail, right
    items += [rect(600, 420, 200, 10, "#B0BEC5", rx=5), rect(620, 430, 130, 200, "#F8BBD0", rx=10),
              rect(620, 590, 130, 14, "#F06292", rx=6), rect(640, 430, 130, 150, "#FFFFFF", rx=10, fill_opacity=0.5)]
    # bubbles and a duck at the floor
    items += [circle(x, y, r, "#FFFFFF", stroke="#B7C7D3", stroke_width=3, fill_opacity=0.8)
              for x, y, r in ((70, 940, 26), (120, 900, 16), (700, 880, 22), (740, 930, 14), (60, 860, 12))]
    items += [ellipse(690, 1070, 50, 34, "#FFD54F"), circle(720, 1030, 26, "#FFD54F"), path("M742 1030 L770 1036 L742 1044 Z", fill="#FF8A65"),
              circle(726, 1022, 4, "#5D4037")]
    return items


def spa():
    items = [rect(0, 0, W, H, "#ECE4F7")]
    items += [path("M250 1040 L250 330 C250 200 550 200 550 330 L550 1040 Z", fill="#F3EEFA")]
    for x in (40, 80, 720, 760):  # bamboo
        items += [rect(x - 9, 120, 18, 960, "#B5D8A8", rx=9)] + [rect(x - 11, y, 22, 8, "#9CC68E", rx=4) for y in range(200, 1080, 140)]
        items += [path(f"M{x} {y} C{x + 30} {y - 20} {x + 50} {y - 10} {x + 64} {y}  C{x + 44} {y + 8} {x + 24} {y + 8} {x} {y} Z",
                       fill="#A5D6A7") for y in (300, 620)]
    items += [rect(0, 1040, W, 240, "#DCD0EE"), rect(0, 1040, W, 20, "#E6DCF3")]
    for x0 in (90, 640):  # stones with a candle
        items += [ellipse(x0 + 30, 1010, 70, 24, "#B8AFC9"), ellipse(x0 + 30, 972, 52, 18, "#CCC4DA"), ellipse(x0 + 30, 942, 36, 14, "#DED7E8"),
                  rect(x0 + 14, 880, 32, 54, "#FFF8E1", rx=6), path(f"M{x0 + 30} 846 C{x0 + 40} 862 {x0 + 38} 876 {x0 + 30} 878 "
                                                                     f"C{x0 + 22} 876 {x0 + 20} 862 {x0 + 30} 846 Z", fill="#FFCA5F")]
    items += [circle(x, y, 5, "#FFFFFF", fill_opacity=0.8) for x, y in ((180, 260), (620, 220), (700, 420), (120, 520))]
    return items


def bedroom():
    items = [rect(0, 0, W, H, "#FBF0E4")]
    items += [circle(x, y, 5, "#F3E2CF") for x in range(30, W, 60) for y in range(30, 1040, 60)]
    # window with curtains, top right
    items += [rect(560, 150, 220, 280, "#FFFFFF", rx=16), rect(574, 164, 192, 252, "#D6EAF8", rx=10),
              circle(700, 230, 26, "#FFF3C4"), rect(666, 164, 8, 252, "#FFFFFF"),
              path("M540 130 C560 260 580 380 548 470 L600 470 C610 360 600 240 600 130 Z", fill="#F8BBD0"),
              path("M800 130 C780 260 760 380 792 470 L740 470 C730 360 740 240 740 130 Z", fill="#F8BBD0"),
              rect(520, 120, 280, 16, "#E57398", rx=8)]
    # fairy lights across the top
    items.append(path("M0 110 C200 170 400 170 800 100", stroke="#C9AE94", stroke_width=3, fill="none"))
    for k in range(12):
        t = k / 11
        x = 800 * t
        y = 110 + 240 * t * (1 - t) * (1 - 0.2 * t) - 10 * t
        items.append(circle(round(x, 1), round(y + 12, 1), 9, ["#FFCA5F", "#F48FB1", "#B39DDB", "#80CBC4"][k % 4]))
    # shelf with a plush and books, left
    items += [rect(0, 560, 230, 16, "#E0C3A6", rx=6), rect(30, 470, 26, 90, "#9575CD", rx=4), rect(60, 490, 22, 70, "#F06292", rx=4),
              rect(86, 480, 24, 80, "#4DB6AC", rx=4), circle(170, 514, 34, "#FFE0B2"), circle(146, 482, 14, "#FFE0B2"),
              circle(194, 482, 14, "#FFE0B2"), circle(158, 510, 4, "#5D4037"), circle(182, 510, 4, "#5D4037"),
              ellipse(170, 526, 8, 5, "#F48FB1")]
    items += [rect(0, 1040, W, 240, "#EBD5C0"), rect(0, 1040, W, 20, "#F2E1D0")]
    items += [ellipse(400, 1150, 300, 60, "#F8BBD0", fill_opacity=0.6)]
    return items


def home():
    items = [rect(0, 0, W, H, "#FCE4EC")]
    items += [circle(x, y, r, "#F8D0DE") for x, y, r in ((100, 220, 150), (720, 360, 180), (80, 1080, 200), (700, 1160, 170))]
    items += [heart(x, y, s, "#F8BBD0") for x, y, s in ((200, 300, 1.4), (620, 180, 1.0), (640, 900, 1.6), (170, 960, 1.1))]
    items += [heart(x, y, s, "#F48FB1", fill_opacity=0.5) for x, y, s in ((560, 560, 0.7), (260, 680, 0.6), (690, 680, 0.5))]
    items += [sparkle(x, y, r, "#FFFFFF") for x, y, r in ((330, 230, 16), (520, 330, 12), (250, 860, 14), (560, 1020, 18), (150, 560, 10))]
    items += [sparkle(x, y, r, "#FFE082") for x, y, r in ((440, 200, 10), (660, 760, 12), (180, 760, 9))]
    return items


def win():
    items = [rect(0, 0, W, H, "#FFF0F5")]
    for k in range(16):
        a = 2 * math.pi * k / 16
        x1, y1 = 400 + 900 * math.cos(a), 560 + 900 * math.sin(a)
        x2, y2 = 400 + 900 * math.cos(a + 0.12), 560 + 900 * math.sin(a + 0.12)
        items.append(path(f"M400 560 L{x1:.0f} {y1:.0f} L{x2:.0f} {y2:.0f} Z", fill="#FCE0EA"))
    items += [sparkle(x, y, r, "#FFE082") for x, y, r in ((200, 260, 18), (600, 220, 14), (660, 820, 20), (150, 900, 14), (420, 160, 10))]
    items += [heart(x, y, s, "#F8BBD0") for x, y, s in ((140, 520, 0.9), (680, 520, 1.1))]
    return items


BACKGROUNDS = [("salon", salon), ("bathroom", bathroom), ("spa", spa), ("bedroom", bedroom), ("home", home), ("win", win)]


def build():
    out = []
    for name, fn in BACKGROUNDS:
        write(f"sprites/backgrounds/{name}.svg", svg(W, H, fn()))
        out.append((name, f"sprites/backgrounds/{name}.svg"))
    return out
