"""The frame every tool and effect skeleton is built on.

A tool is drawn in one coordinate system, SVG-like (x right, y down), whose
origin (0, 0) is the tool's working point: the tip, the bristles, the spot a
spray lands on. The skeleton's root bone sits there, so a level puts the
step's `origin` transform at (0, 0) of the tool object. Each part is drawn in
those coordinates inside its own box (x0, y0, w, h); the picture's viewBox is
that box, and the attachment centre follows from it.
"""
from palette import CREAM
from skeleton import Skeleton
from svg import svg

RIM = dict(stroke=CREAM, stroke_width=4, stroke_linejoin="round")  # the light rim around a tool's outline

# Tool materials beside the palette: metal, its shade and shine; plastic and wood.
METAL, METAL_SHADE, METAL_SHINE = "#B8C6CE", "#90A4AE", "#ECF1F4"
WOOD, WOOD_SHADE = "#D9A577", "#C28A5C"
PINK, PINK_LIGHT, PINK_DEEP = "#F06292", "#F8BBD0", "#D94A7C"
PURPLE, PURPLE_LIGHT = "#9575CD", "#CDBDEB"
MINT, MINT_LIGHT = "#4DB6AC", "#A2E6DA"
SKY, SKY_LIGHT = "#64B5F6", "#BBDEFB"
YELLOW, YELLOW_DEEP = "#FFCA5F", "#F0B444"
WATER, WATER_LIGHT = "#81D4FA", "#E1F5FE"


class Tool:
    """One skeleton: bones placed in drawing coordinates, parts in boxes, animations by name."""

    def __init__(self, name, folder="tools", doc="", point="", kinds=()):
        self.name = name
        self.sk = Skeleton(name, 0, 0)
        self.sk.folder = f"skeletons/{folder}/{name}"
        self.doc, self.point, self.kinds = doc, point, list(kinds)
        self.where = {}  # bone -> position in drawing coordinates
        self.box = [0, 0, 0, 0]
        self.notes = {}  # animation -> what it does
        self.loops = set()
        self.bone("root", None, 0, 0)

    # -- structure -------------------------------------------------------
    def bone(self, name, parent, x, y):
        px, py = self.where[parent] if parent else (0, 0)
        self.where[name] = (x, y)
        self.sk.bone(name, parent, x=round(x - px, 2), y=round(py - y, 2))

    def part(self, slot, bone, box, items, attachment=None, skin="default", show=True, color=None):
        """Draws one picture and attaches it; the first skin to name a slot creates it."""
        attachment = attachment or slot
        x0, y0, w, h = box
        file = f"{attachment}.svg" if skin == "default" else f"{attachment}_{skin}.svg"
        self.sk.picture(file, svg(w, h, items, box=(x0, y0)))
        bx, by = self.where[bone]
        if slot not in [s["name"] for s in self.sk.slots]:
            self.sk.slot(slot, bone, attachment if show else None, color=color)
        self.sk.attach(slot, attachment, file, x0 + w / 2 - bx, by - (y0 + h / 2), w, h, skin=skin)
        if skin == "default":
            self._grow(box)

    def _grow(self, box):
        x0, y0, w, h = box
        b = self.box
        if b[2] == 0:
            self.box = [x0, y0, x0 + w, y0 + h]
        else:
            self.box = [min(b[0], x0), min(b[1], y0), max(b[2], x0 + w), max(b[3], y0 + h)]

    # -- animations ------------------------------------------------------
    def anim(self, name, note, bones=None, slots=None, loop=False, events=None):
        a = {}
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        if events:
            a["events"] = events
        self.sk.animations[name] = a
        self.notes[name] = note
        if loop:
            self.loops.add(name)

    def length(self, name):
        a = self.sk.animations[name]
        t = 0.0
        for timelines in list(a.get("bones", {}).values()) + list(a.get("slots", {}).values()):
            for keys in timelines.values():
                t = max(t, max(k.get("time", 0) for k in keys))
        for e in a.get("events", []):
            t = max(t, e.get("time", 0))
        return t

    def save(self):
        x0, y0, x1, y1 = self.box
        self.sk.meta.update(width=round(x1 - x0), height=round(y1 - y0))
        self.sk.save()
        return self


# -- key helpers ----------------------------------------------------------
def keys(times, values, field="value"):
    """[(t, v)] keys for rotate (value) or translate/scale (x, y tuples)."""
    out = []
    for t, v in zip(times, values):
        k = {"time": round(t, 3)}
        if isinstance(v, tuple):
            k["x"], k["y"] = v
        else:
            k[field] = v
        out.append(k)
    return out


def rot(*pairs):
    return {"rotate": [{"time": round(t, 3), "value": v} for t, v in pairs]}


def move(*triples):
    return {"translate": [{"time": round(t, 3), "x": x, "y": y} for t, x, y in triples]}


def scale(*triples):
    return {"scale": [{"time": round(t, 3), "x": x, "y": y} for t, x, y in triples]}


def merge(*timelines):
    out = {}
    for t in timelines:
        out.update(t)
    return out


def show(*pairs):
    """Attachment keys: (time, name or None)."""
    return {"attachment": [{"time": round(t, 3), "name": n} for t, n in pairs]}


def fade(*pairs):
    return {"color": [{"time": round(t, 3), "color": c} for t, c in pairs]}


# -- the animations most tools share ----------------------------------------
def standard(tool, body="body"):
    """idle, setup and intro on the body bone: a tool at rest breathes, sways as it falls, pops as it lands."""
    tool.anim("idle", "rests: bobs 4 px and tilts 2 degrees", loop=True, bones={body: merge(
        rot((0, 0), (0.5, 2), (1.0, 0), (1.5, -2), (2.0, 0)),
        move((0, 0, 0), (0.5, 0, 4), (1.0, 0, 0), (1.5, 0, 4), (2.0, 0, 0)))})
    tool.anim("setup", "sways while it drops in", loop=True, bones={body: rot((0, 0), (0.15, -7), (0.45, 7), (0.6, 0))})
    tool.anim("intro", "lands with a little pop", bones={body: scale((0, 1, 1), (0.12, 1.14, 0.9), (0.28, 0.95, 1.06), (0.45, 1, 1))})


def wiggle(tool, body="body", angle=12, reach=10, length=0.8, note="rubs to and fro"):
    n = 4
    step = length / n
    r = [(0, 0)] + [(step * (i + 0.5), angle if i % 2 == 0 else -angle) for i in range(n)] + [(length, 0)]
    m = [(0, 0, 0)] + [(step * (i + 0.5), reach if i % 2 == 0 else -reach, 0) for i in range(n)] + [(length, 0, 0)]
    tool.anim("action", note, bones={body: merge(rot(*r), move(*m))})


def stroke_along(tool, body="body", dx=0, dy=16, length=0.6, note="strokes along its blade"):
    tool.anim("action", note, bones={body: move((0, 0, 0), (length * 0.25, dx, dy), (length * 0.5, 0, 0),
                                                (length * 0.75, dx, dy), (length, 0, 0))})


def buzz(tool, body="body", length=0.6, amp=2.5, note="buzzes: a fast shake"):
    n = int(length / 0.04)
    m = [(0, 0, 0)] + [(0.04 * (i + 1), amp if i % 2 == 0 else -amp, amp / 2 if i % 3 == 0 else 0) for i in range(n - 1)]
    m.append((length, 0, 0))
    tool.anim("action", note, bones={body: move(*m)})


def press(tool, body="body", depth=10, length=0.5, note="presses down and lifts"):
    tool.anim("action", note, bones={body: merge(
        move((0, 0, 0), (length * 0.3, 0, -depth), (length * 0.6, 0, -depth), (length, 0, 0)),
        scale((0, 1, 1), (length * 0.3, 1.05, 0.93), (length * 0.6, 1.05, 0.93), (length, 1, 1)))})


def dab(tool, body="body", length=0.6, note="dabs in small circles"):
    pts = [(0, 0, 0), (0.15, 6, 4), (0.3, 0, 8), (0.45, -6, 4), (length, 0, 0)]
    tool.anim("action", note, bones={body: merge(move(*pts), rot((0, 0), (0.15, -5), (0.45, 5), (length, 0)))})


def variants(tool, slot, bone, box, draw, names, attachment=None):
    """One part in several skins (a choice's three colours); the default skin shows the first."""
    attachment = attachment or slot
    for n in names:
        tool.part(slot, bone, box, draw(n), attachment=attachment, skin=n)
    first = tool.sk.skins[names[0]][slot][attachment]
    tool.sk.skins["default"].setdefault(slot, {})[attachment] = dict(first)
    tool._grow(box)
