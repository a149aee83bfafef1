"""A character in its finished look as one flat picture: the skeleton's setup pose with chosen
attachments, each part's own SVG inlined at its bone (the rasteriser knows no nested pictures).
The home screen shows it, so it is always the game's own character and never drifts from her."""
import json
import math
import os
import re

from svg import CONTENT, fmt

_OPEN = re.compile(r"<svg\b([^>]*)>", re.S)


def _attr(tag, name):
    m = re.search(rf'\b{name}="([^"]*)"', tag)
    return m.group(1) if m else None


def _part(path):
    """The inner items and the view box of one part's picture."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    m = _OPEN.search(text)
    if not m:
        raise ValueError(f"{path}: no <svg> element")
    tag = m.group(1)
    box = _attr(tag, "viewBox")
    if box:
        x0, y0, w, h = (float(v) for v in box.replace(",", " ").split())
    else:
        x0, y0, w, h = 0.0, 0.0, float(_attr(tag, "width")), float(_attr(tag, "height"))
    body = text[m.end():text.rindex("</svg>")]
    return body.strip(), (x0, y0, w, h)


def compose(skeleton, skin="default", extra=None, hidden=()):
    """Items drawing the skeleton's setup pose with the origin at its root bone, y down.

    extra: slot -> attachment name shown over the setup pose (lipstick, lashes, a bow);
    hidden: slots left empty. Returns (items, (x_min, y_min, x_max, y_max))."""
    folder = os.path.join(CONTENT, "skeletons", skeleton)
    with open(os.path.join(folder, skeleton + ".json"), encoding="utf-8") as f:
        data = json.load(f)
    bones = {}
    for b in data["bones"]:
        px, py = bones.get(b.get("parent"), (0.0, 0.0))
        bones[b["name"]] = (px + b.get("x", 0.0), py + b.get("y", 0.0))
    skins = {s["name"]: s["attachments"] for s in data["skins"]}
    base, look = skins.get("default", {}), skins.get(skin, {})
    extra = extra or {}
    items, lo, hi = [], [math.inf, math.inf], [-math.inf, -math.inf]
    for slot in data["slots"]:
        name = slot["name"]
        if name in hidden:
            continue
        att_name = extra.get(name, slot.get("attachment"))
        if not att_name:
            continue
        att = look.get(name, {}).get(att_name) or base.get(name, {}).get(att_name)
        if att is None:
            raise KeyError(f"{skeleton}: slot {name} has no attachment {att_name} in skin {skin}")
        inner, (x0, y0, vw, vh) = _part(os.path.normpath(os.path.join(folder, att["path"])))
        bx, by = bones[slot["bone"]]
        cx, cy = bx + att.get("x", 0.0), -(by + att.get("y", 0.0))
        w, h = att["width"], att["height"]
        sx = att.get("scaleX", 1.0)
        rot = att.get("rotation", 0.0)
        t = (f"translate({fmt(cx)} {fmt(cy)}) rotate({fmt(-rot)}) scale({fmt(sx * w / vw)} {fmt(h / vh)}) "
             f"translate({fmt(-x0 - vw / 2)} {fmt(-y0 - vh / 2)})")
        opacity = None
        color = slot.get("color")
        if color and len(color) == 8:
            opacity = int(color[6:], 16) / 255
        attrs = f' transform="{t}"' + (f' opacity="{opacity:.2f}"' if opacity is not None else "")
        items.append(f"<g{attrs}>{inner}</g>")
        # The part's corners after its rotation, for the picture's bounds.
        a = math.radians(-rot)
        for ux, uy in ((-w / 2, -h / 2), (w / 2, -h / 2), (-w / 2, h / 2), (w / 2, h / 2)):
            px, py = cx + ux * math.cos(a) - uy * math.sin(a), cy + ux * math.sin(a) + uy * math.cos(a)
            lo, hi = [min(lo[0], px), min(lo[1], py)], [max(hi[0], px), max(hi[1], py)]
    return items, (lo[0], lo[1], hi[0], hi[1])
