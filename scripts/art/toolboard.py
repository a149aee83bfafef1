"""The tool board scene: every tool at rest and mid-action, every effect, page by page.

Tools stand on bands of the four skin tones, so the rim can be judged over
each; the pages use the art board's components (ArtBoard, SlotPreview).
"""
from artboard import character, page, sprite, write_board
from palette import TONES
from svg import rect, svg, write

COLUMNS = (-1.8, 0.0, 1.8)
ROWS = (1.75, -2.45)  # at rest, mid-action


def bands():
    tones = [TONES[k]["skin"] for k in ("light", "medium", "brown", "deep")]
    items = [rect(i * 135, 0, 135, 960, c) for i, c in enumerate(tones)]
    write("sprites/toolboard/skin_bands.svg", svg(540, 960, items))
    return "sprites/toolboard/skin_bands.svg"


def placed(tool, skin, cell, scale, animation, time):
    """A tool centred on its cell by its drawing box (the root is its working point, not its middle)."""
    x0, y0, x1, y1 = tool.box
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    pos = (round(cell[0] - cx * scale / 100, 3), round(cell[1] + cy * scale / 100, 3))
    c = character(f"{tool.name} {skin} {animation or 'rest'}", "x", skin, pos, scale, (), animation, time)
    c["components"][0]["skeletonData"] = f"{tool.sk.folder}/{tool.name}.json"
    c["components"][0]["sortingLayer"] = "Tools"
    if not animation:
        c["components"][0]["animationName"] = "idle"
    return c


def fit(tool):
    x0, y0, x1, y1 = tool.box
    return round(min(1.0, 150 / max(1, x1 - x0), 330 / max(1, y1 - y0)), 3)


def build(tools, effect_pages):
    back = bands()
    entries = []  # (tool, skin) in board order: every tool, then every further skin
    for t in tools:
        skins = [s for s in t.sk.skins if s != "default"] or ["default"]
        entries += [(t, s) for s in skins]
    pages = []
    for k in range(0, len(entries), 3):
        group = entries[k:k + 3]
        kids = [sprite("skin tones", back, (0, 0), 1.0)]
        for i, (t, skin) in enumerate(group):
            s = fit(t)
            kids.append(placed(t, skin, (COLUMNS[i], ROWS[0]), s, "", 0))
            kids.append(placed(t, skin, (COLUMNS[i], ROWS[1]), s, "action", round(t.length("action") * 0.45, 3)))
        names = ", ".join(t.name if s == "default" else f"{t.name} ({s})" for t, s in group)
        pages.append(page(f"Tools: {names}", kids))
    pages += effect_pages
    write_board("ToolBoard", pages, 34, "#5D4037")
    return [p["name"] for p in pages]


def effect_pages(effects, lens_sprites):
    back = bands()
    pages = []
    for k in range(0, len(effects), 3):
        group = effects[k:k + 3]
        kids = [sprite("skin tones", back, (0, 0), 1.0)]
        for i, e in enumerate(group):
            anim = next(iter(e.sk.animations))
            if "play" in e.sk.animations:
                anim = "play"
            elif "ring" in e.sk.animations:
                anim = "ring"
            s = min(1.0, 160 / max(1, e.box[2] - e.box[0]))
            for row, share in ((ROWS[0], 0.25), (ROWS[1], 0.6)):
                kids.append(placed(e, "default", (COLUMNS[i], row), s, anim, round(e.length(anim) * share, 3)))
        pages.append(page("Effects: " + ", ".join(e.name for e in group) + " (a quarter and three fifths in)", kids))
    lens = [sprite(f.split("/")[-1], f, (COLUMNS[i % 3], 1.6 - (i // 3) * 1.6), 1.6, layer="Tools")
            for i, f in enumerate(lens_sprites) if "lens_" in f]
    fadeobj = sprite("fade at half", "sprites/effects/fade.svg", (0, -3.2), 3.0, layer="Front")
    fadeobj["components"][0]["color"] = [0, 0, 0, 0.5]
    pages.append(page("Lens sprites (on the tool, behind, in front) and the fade at half", [sprite("skin tones", back, (0, 0), 1.0)] + lens + [fadeobj]))
    return pages
