"""Small helpers for writing flat SVG pictures and skeleton files.

Every picture declares its width and height (the size it is shown at) and a
viewBox, so a part can be drawn in the coordinates of the thing it sits on
(a face layer in face coordinates) and cropped to its own box.
"""
import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
CONTENT = os.path.join(ROOT, "content")

_written = set()


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.2f}".rstrip("0").rstrip(".")
        return s if s not in ("-0", "") else "0"
    return str(v)


def el(tag, **attrs):
    """One element; attribute names use _ for - (stroke_width -> stroke-width)."""
    parts = [tag]
    for k, v in attrs.items():
        if v is None:
            continue
        parts.append(f'{k.rstrip("_").replace("_", "-")}="{fmt(v)}"')
    return "<" + " ".join(parts) + "/>"


def path(d, fill="none", **kw):
    return el("path", d=d, fill=fill, **kw)


def circle(cx, cy, r, fill, **kw):
    return el("circle", cx=cx, cy=cy, r=r, fill=fill, **kw)


def ellipse(cx, cy, rx, ry, fill, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **kw)


def rect(x, y, w, h, fill, rx=None, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, **kw)


def line(x1, y1, x2, y2, stroke, width, **kw):
    return el("line", x1=x1, y1=y1, x2=x2, y2=y2, stroke=stroke, stroke_width=width,
              stroke_linecap="round", **kw)


def stroke(d, color, width, **kw):
    return el("path", d=d, fill="none", stroke=color, stroke_width=width,
              stroke_linecap="round", stroke_linejoin="round", **kw)


def group(items, **attrs):
    head = el("g", **attrs)[:-2] + ">"
    return head + "".join(items) + "</g>"


def svg(w, h, items, box=None):
    """A picture of w x h pixels; box = (x0, y0) is where its viewBox starts."""
    x0, y0 = box if box else (0, 0)
    body = "\n  ".join(items)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" '
            f'viewBox="{fmt(x0)} {fmt(y0)} {fmt(w)} {fmt(h)}">\n  {body}\n</svg>\n')


def write(rel, text):
    full = os.path.join(CONTENT, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    _written.add(os.path.normpath(full))
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def write_json(rel, data, compact_depth=3):
    write(rel, dumps(data, compact_depth) + "\n")


def dumps(data, compact_depth=3, depth=0, indent="  "):
    """JSON with the outer levels spread over lines and the inner ones on one line."""
    if depth >= compact_depth or not isinstance(data, (dict, list)) or not data:
        return json.dumps(data, ensure_ascii=False)
    pad = indent * (depth + 1)
    if isinstance(data, dict):
        items = [f"{pad}{json.dumps(k)}: {dumps(v, compact_depth, depth + 1)}" for k, v in data.items()]
        return "{\n" + ",\n".join(items) + "\n" + indent * depth + "}"
    items = [pad + dumps(v, compact_depth, depth + 1) for v in data]
    return "[\n" + ",\n".join(items) + "\n" + indent * depth + "]"


def written():
    return set(_written)


def remove_stale(folders):
    """Deletes pictures in the generated folders that this run did not write.

    Links are left alone: the level script makes them (a stage's win background
    names a picture drawn here) and runs after this one."""
    for rel in folders:
        full = os.path.join(CONTENT, rel)
        if not os.path.isdir(full):
            continue
        for name in os.listdir(full):
            p = os.path.normpath(os.path.join(full, name))
            if name.endswith((".svg", ".json")) and p not in _written and not os.path.islink(p):
                os.remove(p)
