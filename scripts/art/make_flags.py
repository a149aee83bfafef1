#!/usr/bin/env python3
"""Writes the ten language flags (content/sprites/ui/flags/LANGUAGE.svg).

The game's SVG rasteriser knows no clip paths, so every part of a flag that
reaches its edge is cut to the flag's rounded outline here, as a polygon: the
outline is convex, so each part is clipped against it edge by edge. Parts well
inside (the sun, the stars, the trigrams) are drawn as they are. A faint warm
rim keeps the white flags apart from the cream panels they sit on.

Run from anywhere: python3 scripts/art/make_flags.py. The output is committed.
"""
import math
import os

OUT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content", "sprites", "ui", "flags"))
W, H, R = 120, 80, 14  # the flag and its corner radius (the icons' one radius at this size)
RIM = "#3b2b2b"
INK = "#3b2b2b"  # the darkest line colour of the game, in place of black


def rounded_outline(x0=0.0, y0=0.0, x1=W, y1=H, r=R, steps=10):
    """The rounded rectangle as a convex polygon, clockwise on screen."""
    pts = []
    corners = [(x1 - r, y0 + r, -90), (x1 - r, y1 - r, 0), (x0 + r, y1 - r, 90), (x0 + r, y0 + r, 180)]
    for cx, cy, start in corners:
        for i in range(steps + 1):
            a = math.radians(start + 90 * i / steps)
            pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


OUTLINE = rounded_outline()


def clip(poly, window=OUTLINE):
    """Sutherland-Hodgman: the part of `poly` inside the convex `window`."""
    def inside(p, a, b):
        return (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) >= 0

    def cross(p, q, a, b):
        dx, dy = q[0] - p[0], q[1] - p[1]
        ex, ey = b[0] - a[0], b[1] - a[1]
        t = ((a[0] - p[0]) * ey - (a[1] - p[1]) * ex) / (dx * ey - dy * ex)
        return (p[0] + t * dx, p[1] + t * dy)

    out = list(poly)
    for i in range(len(window)):
        a, b = window[i], window[(i + 1) % len(window)]
        src, out = out, []
        for j in range(len(src)):
            p, q = src[j - 1], src[j]
            if inside(q, a, b):
                if not inside(p, a, b):
                    out.append(cross(p, q, a, b))
                out.append(q)
            elif inside(p, a, b):
                out.append(cross(p, q, a, b))
        if not out:
            break
    return out


def num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def poly(points, fill, cut=True):
    pts = clip(points) if cut else points
    if len(pts) < 3:
        return ""
    d = "M" + " L".join(f"{num(x)} {num(y)}" for x, y in pts) + " Z"
    return f'<path d="{d}" fill="{fill}"/>'


def box(x, y, w, h, fill):
    return poly([(x, y), (x + w, y), (x + w, y + h), (x, y + h)], fill)


def bar(x0, y0, x1, y1, width, fill, cut=True):
    """A straight band of `width` from one point to the other (square ends)."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * width / 2, dx / n * width / 2
    return poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], fill, cut)


def star(cx, cy, r, fill, turn=0.0):
    """A five-pointed star; `turn` in degrees from pointing straight up."""
    pts = []
    for i in range(10):
        a = math.radians(-90 + turn + 36 * i)
        rr = r if i % 2 == 0 else r * 0.382
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill, cut=False)


def circle(cx, cy, r, fill):
    return f'<circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" fill="{fill}"/>'


def stripes(colors, across=False):
    """Equal bands top to bottom, or left to right when `across`."""
    n = len(colors)
    return [box(W * i / n, 0, W / n, H, c) if across else box(0, H * i / n, W, H / n, c)
            for i, c in enumerate(colors)]


def whole(fill):
    return poly(OUTLINE, fill, cut=False)


def english():
    parts = [whole("#1f3f8f")]
    for a, b in (((-10, -10 * H / W), (W + 10, H + 10 * H / W)), ((W + 10, -10 * H / W), (-10, H + 10 * H / W))):
        parts.append(bar(*a, *b, 16, "#ffffff"))
        parts.append(bar(*a, *b, 6, "#d32f2f"))
    for w, c in ((24, "#ffffff"), (13, "#d32f2f")):
        parts.append(bar(W / 2, -5, W / 2, H + 5, w, c))
        parts.append(bar(-5, H / 2, W + 5, H / 2, w, c))
    return parts


def chinese():
    big = (24, 28)
    parts = [whole("#de2910"), star(*big, 17, "#ffde00")]
    for x, y in ((48, 10), (56, 21), (56, 35), (48, 45)):
        # Each small star points at the big one.
        turn = math.degrees(math.atan2(big[1] - y, big[0] - x)) + 90
        parts.append(star(x, y, 5.5, "#ffde00", turn))
    return parts


def korean():
    cx, cy, r = 60, 40, 18
    parts = [whole("#ffffff"),
             f'<path d="M{cx - r} {cy} A{r} {r} 0 0 1 {cx + r} {cy} Z" fill="#cd2e3a"/>',
             f'<path d="M{cx - r} {cy} A{r} {r} 0 0 0 {cx + r} {cy} Z" fill="#0047a0"/>',
             circle(cx - r / 2, cy, r / 2, "#cd2e3a"), circle(cx + r / 2, cy, r / 2, "#0047a0")]
    # The four trigrams on the diagonals, each bar whole (1) or broken (0),
    # counted from the centre outwards: heaven, water, fire, earth.
    trigrams = (((-1, -1), (1, 1, 1)), ((1, -1), (0, 1, 0)), ((-1, 1), (1, 0, 1)), ((1, 1), (0, 0, 0)))
    length, thick, gap = 15, 3.6, 2.6
    for (sx, sy), bars in trigrams:
        ux, uy = sx * W, sy * H
        n = math.hypot(ux, uy)
        ux, uy = ux / n, uy / n     # towards the corner
        vx, vy = -uy, ux            # along a bar
        for k, whole_bar in enumerate(bars):
            d = 30 + k * 6
            mx, my = cx + ux * d, cy + uy * d
            if whole_bar:
                parts.append(bar(mx - vx * length / 2, my - vy * length / 2, mx + vx * length / 2, my + vy * length / 2,
                                 thick, INK, cut=False))
            else:
                for side in (-1, 1):
                    a, b = gap / 2, length / 2
                    parts.append(bar(mx + side * vx * a, my + side * vy * a, mx + side * vx * b, my + side * vy * b,
                                     thick, INK, cut=False))
    return parts


FLAGS = {
    "English": english,
    "Vietnamese": lambda: [whole("#da251d"), star(60, 41, 23, "#ffeb3b")],
    "Russian": lambda: stripes(["#ffffff", "#1e50a0", "#d52b1e"]),
    "Spanish": lambda: [whole("#c60b1e"), box(0, 20, W, 40, "#ffc400")],
    "Italian": lambda: stripes(["#009246", "#ffffff", "#ce2b37"], across=True),
    "Japanese": lambda: [whole("#ffffff"), circle(60, 40, 24, "#bc002d")],
    "German": lambda: stripes([INK, "#dd0000", "#ffce00"]),
    "Chinese": chinese,
    "Korean": korean,
    "French": lambda: stripes(["#0055a4", "#ffffff", "#ef4135"], across=True),
}


def build(name):
    rim = (f'<rect x="1" y="1" width="{W - 2}" height="{H - 2}" rx="{R - 1}" fill="none" stroke="{RIM}" '
           f'stroke-opacity="0.22" stroke-width="2"/>')
    body = "".join(p for p in FLAGS[name]() if p)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">'
            f"{body}{rim}</svg>\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in FLAGS:
        with open(os.path.join(OUT, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(build(name))


if __name__ == "__main__":
    main()
