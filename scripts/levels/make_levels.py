#!/usr/bin/env python3
"""Writes the treatment prefabs and composes the levels from them.

    scripts/make-levels              both: prefabs from treatments.py, then the levels from the prefabs
    scripts/make-levels prefabs      only content/prefabs/treatments/*.prefab.json
    scripts/make-levels levels       only content/levels/Level_*.level.json and content/data/Stages.json

A treatment prefab is a level of one step (the character, the fade, the step's
target areas and its tool), so each can be validated and looked at alone.
A level takes the step of each prefab it names (record, target areas, tool),
gives them names of their own, rewrites the paths, swaps the character's
look and the items of a choice, and gathers every problem the level treats
into its first step, so the level opens with all of them on show. Edit a
prefab by hand and run `scripts/make-levels levels` to carry it into the
levels; edit treatments.py or plan.py and run both.
"""
import copy
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
CONTENT = os.path.join(ROOT, "content")
sys.path.insert(0, HERE)

from treatments import TREATMENTS  # noqa: E402
from plan import LEVELS, LOOKS  # noqa: E402

IN_GAME_BACKGROUND = "salon.svg"  # behind every level while it is played
LIFT = float(os.environ.get("LIFT", "1.85"))
CAMERA_SIZE = 4.8  # half the view's height at zoom 1 (scenes/Game.scene.json)
VIEW_HALF_WIDTH = 2.7

# Where each body stands and how large: the face is in the middle third.
# `lift` raises the whole level (its root) so that the win, which zooms about
# the world's origin, frames the finished look between the HUD and the win's
# buttons, above the end screen's advert; the steps zoom onto their own focus
# points and follow the lift.
BODIES = {
    "girl": dict(skeleton="skeletons/girl/girl.json", pos=(0.0, -2.9), scale=0.8, lift=LIFT),
    "boy": dict(skeleton="skeletons/boy/boy.json", pos=(0.0, -2.9), scale=0.8, lift=LIFT),
    "hands": dict(skeleton="skeletons/hands/hands.json", pos=(0.0, -4.9), scale=0.75, lift=LIFT),
    "feet": dict(skeleton="skeletons/feet/feet.json", pos=(0.0, -4.3), scale=0.8, lift=LIFT),
}
# The win's zoom (about the origin), relative to the screen fit's camera: the finished look
# framed from the hair to the chest (the hand from the fingertips to the cuff), as the
# thumbnails show it.
WIN_ZOOM = 1.5
# Zoom centres in skeleton pixels.
FOCUS = {"face": (0, 290), "eyes": (0, 330), "mouth": (0, 240), "hair": (0, 410), "ends": (0, 160),
         "facepaint": (78, 274), "nails": (-20, 600), "palm": (0, 420), "arm": (0, 180), "foot_l": (-60, 420),
         "feet": (0, 420), "toes": (0, 560)}
# Hint points of the outlines in sprites/draw (shape-local units at scale 1).
# Round the outline, so a stroke through them spans the figure (its box against the picture's must pass 0.2).
SHAPES = {"heart": [(0, -0.5), (-0.44, 0.16), (-0.25, 0.58), (0.25, 0.58), (0.44, 0.16)],
          "star": [(0, 0.58), (0.457, 0.248), (0.282, -0.288), (-0.282, -0.288), (-0.457, 0.248)]}
SHAPE_SPAN = {"heart": 1.1, "star": 0.92}  # width of the figure in units at scale 1


TWEEZERS = "skeletons/tools/tweezers/tweezers.json"


def content_has(path):
    return os.path.isfile(os.path.join(CONTENT, path))


# -- the art's slot table ---------------------------------------------------
def read_layers():
    slots, skel = {}, None
    with open(os.path.join(CONTENT, "art", "layers.md"), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"### `(\w+)`", line)
            if m:
                skel = m.group(1)
                slots[skel] = {}
                continue
            m = re.match(r"\| `(\w+)` \| `\w+` \| (.*?) \|", line)
            if m and skel:
                atts = {}
                for a in m.group(2).split("<br>"):
                    am = re.match(r"\**(\w+)\** \((-?[\d.]+), (-?[\d.]+); (\d+)×(\d+)\)", a.strip())
                    if am:
                        atts[am.group(1)] = tuple(float(am.group(i)) for i in range(2, 6))
                slots[skel][m.group(1)] = atts
    return slots


SLOTS = read_layers()


def slot_centre(body, slot):
    atts = SLOTS[body].get(slot)
    if not atts:
        raise SystemExit("make-levels: %s has no slot %s" % (body, slot))
    x, y, w, h = next(iter(atts.values()))
    return x, y, w, h


def world(body, x, y):
    b = BODIES[body]
    return [round(b["pos"][0] + b["scale"] * x / 100, 3), round(b["pos"][1] + b["scale"] * y / 100, 3)]


# -- small object builders --------------------------------------------------
def obj(name, pos=(0, 0), components=None, children=None, scale=None, active=None, tag=None):
    o = {"name": name}
    if active is not None:
        o["active"] = active
    if tag:
        o["tag"] = tag
    o["transform"] = {"position": [round(pos[0], 3), round(pos[1], 3)]}
    if scale is not None:
        o["transform"]["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def sprite(path, layer="Front", order=0, color=None):
    c = {"type": "SpriteRenderer", "sprite": path, "sortingLayer": layer}
    if order:
        c["sortingOrder"] = order
    if color:
        c["color"] = color
    return c


def anim_ref(skeleton, animation):
    return {"name": animation, "skeleton": skeleton, "animation": animation}


def slot_changes(pairs):
    return [{"slotChange": s, "slotAttachment": a} for s, a in pairs]


def tool_bounds(skeleton_path, skin):
    """The tool's drawn extent in units around its working point (x0, y0, x1, y1)."""
    with open(os.path.join(CONTENT, skeleton_path), encoding="utf-8") as f:
        d = json.load(f)
    bones = {b["name"]: b for b in d.get("bones", [])}

    def bone_xy(name):
        x = y = 0.0
        while name:
            b = bones.get(name, {})
            x += b.get("x", 0)
            y += b.get("y", 0)
            name = b.get("parent")
        return x, y

    slot_bone = {s["name"]: s["bone"] for s in d.get("slots", [])}
    shown = {s["name"]: s.get("attachment") for s in d.get("slots", [])}
    xs, ys = [], []
    for sk in d.get("skins", []):
        if sk["name"] not in ("default", skin):
            continue
        for slot, atts in sk.get("attachments", {}).items():
            for name, a in atts.items():
                if shown.get(slot) != name or "width" not in a:
                    continue
                bx, by = bone_xy(slot_bone.get(slot))
                cx, cy = bx + a.get("x", 0), by + a.get("y", 0)
                xs += [cx - a["width"] / 2, cx + a["width"] / 2]
                ys += [cy - a["height"] / 2, cy + a["height"] / 2]
    if not xs:
        return (-0.5, -1.0, 0.5, 0.2)
    return (min(xs) / 100, min(ys) / 100, max(xs) / 100, max(ys) / 100)


def make_tool(name, t, focus, zoom):
    """The tool object: its skeleton (or a stand-in sprite), a grip, DragDrop; Tip first, Origin the working point."""
    hh, hw = CAMERA_SIZE / zoom, VIEW_HALF_WIDTH / zoom
    rest = (focus[0] + 0.55 * hw, focus[1] - 0.5 * hh)
    skel = "skeletons/tools/%s/%s.json" % (t["tool"], t["tool"]) if t["tool"] else None
    comps = []
    record = {}
    if skel and content_has(skel):
        x0, y0, x1, y1 = tool_bounds(skel, t["skin"])
        # The grip takes in the working point too: a finger on the tip takes the tool, as one on its body does.
        x0, y0, x1, y1 = min(x0, -0.15), min(y0, -0.15), max(x1, 0.15), max(y1, 0.15)
        height = max(y1 - y0, x1 - x0, 0.3)
        scale = round(min(1.0, 0.42 * hh / height), 3)
        comps.append({"type": "SkeletonAnimation", "skeletonData": skel, "initialSkinName": t["skin"] or "",
                      "animationName": "idle", "loop": True, "sortingLayer": "Tools"})
        comps.append({"type": "BoxCollider2D", "size": [round(max(x1 - x0, 0.5), 3), round(max(y1 - y0, 0.5), 3)],
                      "offset": [round((x0 + x1) / 2, 3), round((y0 + y1) / 2, 3)]})
        record = {"toolIdleAnim": anim_ref(skel, "idle"), "toolActionAnim": anim_ref(skel, "action"),
                  "toolIntroAnim": anim_ref(skel, "intro")}
        # The grip sits below the working point, so rest the tool with its tip in view.
        rest = (rest[0] - scale * (x0 + x1) / 2 * 0.5, rest[1] - scale * y0 * 0.3)
    else:
        scale = round(0.5 / zoom * 1.6, 3)
        comps.append(sprite("sprites/level/brush.svg", "Tools"))
        comps.append({"type": "CircleCollider2D", "radius": 0.45, "offset": [0, -0.35]})
    comps.append({"type": "DragDrop"})
    tool = obj(name, rest, comps, [obj("Tip"), obj("Origin")], scale=scale)
    return tool, record


# -- one treatment as a one-step level --------------------------------------
def body_for(t, look_body=None):
    if t["on"] in ("hands", "feet"):
        return t["on"]
    return look_body or t["only"] or "girl"


def area_children(extra=None):
    kids = [obj("Point", children=[obj("Spot")]), obj("Mark")]
    return kids + (extra or [])


def build_treatment(t, body):
    """The step of treatment t on body: (record, step object, tool object, character extra objects)."""
    kind = t["kind"]
    step_name = kind.title().replace("_", "")
    base = "Steps/" + step_name
    b = BODIES[body]
    fx, fy = FOCUS.get(t["focus"] or "face", (0, 290))
    focus = world(body, fx, fy)
    zoom = t["zoom"] if t["type"] != "CURL" else 1.0
    areas, area_paths, hide_final, extra = [], [], [], []
    record = {"name": step_name, "makeupStep": kind, "makeupStepType": t["type"]}

    char_skel = b["skeleton"]
    wince = [{"skeleton": "Character", "animation": anim_ref(char_skel, "wince")}] if t["wince"] else []

    if t["type"] == "DRAG":
        points = []
        for s in t["targets"]:
            x, y, w, h = slot_centre(body, s)
            points.append(world(body, x, y))
        if t.get("extra_targets") is not None and points:
            px, py = points[0]
            points += [[round(px + dx * b["scale"], 3), round(py + dy * b["scale"], 3)] for dx, dy in t["extra_targets"]]
        for i, p in enumerate(points):
            name = "Area%d" % (i + 1)
            info = {"type": "MakeupStepInfo", "distance": t["distance"]}
            if t["sound_types"]:
                info["soundType"] = t["sound_types"][i % len(t["sound_types"])]
            anims = []
            if kind in ("MAGGOTS_TWEEZERS", "LIP_SKIN"):
                tool_skel = "skeletons/tools/tweezers/tweezers.json"
                if content_has(tool_skel):
                    anims.append({"skeleton": base + "/" + name + "/Pick",
                                  "animation": anim_ref(tool_skel, "idle")})
            anims += wince
            if anims:
                info["makeupAnimation"] = anims
            kids = area_children()
            if kind in ("MAGGOTS_TWEEZERS", "LIP_SKIN") and content_has("skeletons/tools/tweezers/tweezers.json"):
                # What the tweezers lift: the tool takes this skin when it closes on the area.
                kids.append(obj("Pick", components=[{
                    "type": "SkeletonAnimation", "skeletonData": "skeletons/tools/tweezers/tweezers.json",
                    "initialSkinName": t["skin"], "color": [1, 1, 1, 0], "sortingLayer": "Tools"}]))
            areas.append(obj(name, p, [info], kids))
            area_paths.append(base + "/" + name)
    elif t["type"] in ("ERASE", "RESTORE"):
        for i, (slot, picture, flip) in enumerate(t["surfaces"]):
            x, y, w, h = slot_centre(body, slot)
            name = "Area%d" % (i + 1)
            info = {"type": "MakeupStepInfo", "ratio": t["ratio"], "sc": base + "/" + name + "/Layer"}
            if wince:
                info["makeupAnimation"] = wince
            layer = obj("Layer", scale=[b["scale"] * flip, b["scale"]], components=[{
                "type": "ScratchLayer", "sprite": picture, "sortingLayer": "Front", "brushRadius": t["brush"]}])
            areas.append(obj(name, world(body, x, y), [info], area_children([layer])))
            area_paths.append(base + "/" + name)
            if t["type"] == "RESTORE":
                hide_final.append(base + "/" + name + "/Layer")
        if t["type"] == "ERASE":
            # The surface takes over from the slot while it is rubbed away.
            record["changeSlotBefore"] = slot_changes([(s, "") for s, _, _ in t["surfaces"]])
    elif t["type"] == "DRAW":
        slot = t["targets"][0]
        x, y, w, h = slot_centre(body, slot)
        shape = t["shape"]
        scale = round(b["scale"] * w / 100 / SHAPE_SPAN[shape], 3)
        pic = "sprites/draw/shape_%s.svg" % shape
        hints = [obj("Hint%d" % i, (hx, hy), [sprite("sprites/level/dot.svg", "Front", 2),
                                               {"type": "CircleCollider2D", "radius": 0.22}], tag="Hint")
                 for i, (hx, hy) in enumerate(SHAPES[shape])]
        name = "Area1"
        areas.append(obj(name, world(body, x, y), [
            {"type": "MakeupStepInfoDraw", "drawObject": base + "/" + name + "/Shape",
             "hintGroup": base + "/" + name + "/Hints"},
            {"type": "DrawCondition", "lineTemplate": {"prefab": "prefabs/level/DrawLine.prefab.json"}}],
            area_children([obj("Shape", components=[sprite(pic)]),
                           obj("Guide", components=[sprite(pic, "Front", 1)]),
                           obj("Hints", children=hints)]), scale=scale))
        area_paths.append(base + "/" + name)
        hide_final.append(base + "/" + name + "/Guide")
    elif t["type"] == "CURL":
        papers = [{"front": "sprites/book/wax_strip_front.svg", "back": "sprites/book/wax_strip_back.svg"}]
        x, y, w, h = slot_centre(body, "arm_wax")
        wx, wy = world(body, x, y)
        # The canvas is 1080 × 1920 over the screen fit's view at zoom 1 (a camera
        # size of 7.5, 8.4375 × 15 units, centred): 128 canvas units a world unit.
        book = obj("Area1", (wx * 128, wy * 128), [
            {"type": "MakeupStepInfo"},
            {"type": "PageCurlBook", "pageSize": [480, 214], "papers": papers}], area_children())
        areas.append(obj("Curl", components=[
            {"type": "Canvas", "sortingOrder": 1},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
            children=[book]))
        area_paths.append(base + "/Curl/Area1")
        # The strip is peeled off: it goes with the step.
        hide_final.append(base + "/Curl")
    elif kind == "CUCUMBER":
        bell = "sprites/playground/bell.svg"
        countdown = obj("Countdown", (focus[0], focus[1] + 1.1), [
            {"type": "TimerGamePlay", "bell": base + "/Countdown/Bell", "text": base + "/Countdown/Number"}],
            [obj("Number", components=[{"type": "TextMesh", "text": "3", "characterSize": 0.9,
                                        "color": "#f06292", "sortingLayer": "UI"}]),
             obj("Bell", scale=0.9, active=False, components=[sprite(bell, "UI")])], active=False)
        areas.append(countdown)
        record["timerGamePlay"] = base + "/Countdown"
    elif kind == "FADE_SCENE":
        sparkles = [obj("Sparkle%d" % i, world(body, sx, sy), [sprite("sprites/level/sparkle.svg", "Front", 3)],
                        scale=0.8) for i, (sx, sy) in enumerate([(-120, 420), (130, 380), (100, 150)])]
        areas.append(obj("Glow", children=sparkles))
        record["afterFadeShowGroup"] = base + "/Glow"

    tool_name = step_name + "Tool"
    tool, tool_record = make_tool(tool_name, t, focus, zoom)
    record["stepInfo"] = [p for p in area_paths]
    record["tool"] = "Tools/" + tool_name
    record["origin"] = "Tools/" + tool_name + "/Origin"
    record.update(tool_record)
    record["zoomIn"] = zoom
    if zoom != 1.0:
        record["zoomInPos"] = base + "/Focus"
        areas.append(obj("Focus", focus))
    if t["intro"]:
        record["changeSlotBefore"] = record.get("changeSlotBefore", []) + slot_changes(t["intro"])
    if t["before"]:
        record["problems"] = slot_changes(t["before"])
    record["changeSlot"] = slot_changes(t["after"])
    if t["tint"]:
        record["colorSlot"] = [{"slotChange": s, "color": c} for s, c in t["tint"]]
    if t["wince"]:
        # A reaction on the character stops its breathing; it breathes again once the step is done.
        record["finalAnimData"] = [{"skeleton": "Character", "animation": anim_ref(char_skel, "idle"), "isLoop": True}]
        record["passTimeFinal"] = True
    if hide_final:
        record["hideFinalObject"] = hide_final
    step = obj(step_name, children=areas)
    return record, step, tool


def level_shell(name, body, skin, records, steps, tools, special=False):
    b = BODIES[body]
    root = {"name": name, "transform": {"position": [0, b["lift"]]}, "components": [{
        "type": "LevelMakeUp", "stepDatas": records, "character": "Character",
        "finishAnim": anim_ref(b["skeleton"], "finish"), "fadeWin": "Fade", "zoomFinish": WIN_ZOOM}]}
    if special:
        root["components"][0]["hasSpecialStep"] = True
    char = {"type": "SkeletonAnimation", "skeletonData": b["skeleton"], "animationName": "idle", "loop": True,
            "sortingLayer": "Character"}
    if skin and skin != "default":
        char["initialSkinName"] = skin
    root["children"] = [
        obj("Fade", scale=[120, 200], components=[sprite("sprites/level/black.svg", "UI", 10, [0, 0, 0, 0])]),
        obj("Character", b["pos"], [char], scale=b["scale"]),
        obj("Steps", children=steps),
        obj("Tools", children=tools)]
    return root


def finish_records(records):
    """Moves every step's problems into the first step, unless an earlier step makes that slot itself."""
    made, hoisted = set(), []
    for r in records:
        for p in r.pop("problems", []):
            if p["slotChange"] not in made and p not in hoisted:
                hoisted.append(p)
        for c in r.get("changeSlot", []):
            made.add(c["slotChange"])
    if hoisted:
        first = records[0]
        first["changeSlotBefore"] = hoisted + first.get("changeSlotBefore", [])
    return records


# What a treatment leaves on the skin (a popped pimple's mark, a dab of ointment), and the steps
# that cover or soothe it when they come later in the level: a foundation, a concealer, a powder,
# a face mask wiped off, the finale's fade.
MARKS = {"pimple_popped", "medicine"}
COVERS = {"FOUNDATION", "SPRAY_FOUNDATION", "CUSHION", "CONCEALER", "POWDER", "CLEAR_MASK", "FADE_SCENE"}


def cover_marks(records):
    """Each covering step also clears the marks the steps before it left, so the finished look is clear skin."""
    shown = {}
    for r in records:
        if r["makeupStep"] in COVERS:
            changed = {c["slotChange"] for c in r.get("changeSlot", [])}
            clears = [{"slotChange": s, "slotAttachment": ""} for s, a in shown.items() if a in MARKS and s not in changed]
            if clears:
                r["changeSlot"] = r.get("changeSlot", []) + clears
        for c in r.get("changeSlot", []):
            shown[c["slotChange"]] = c["slotAttachment"]
    return records


def write_json(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def write_prefabs():
    out = os.path.join(CONTENT, "prefabs", "treatments")
    for kind, t in TREATMENTS.items():
        if t["kind"] in ("MAGGOTS_TWEEZERS", "LIP_SKIN") and not content_has(TWEEZERS):
            print("make-levels: %s waits for %s" % (kind, TWEEZERS))
            continue
        body = body_for(t)
        record, step, tool = build_treatment(t, body)
        records = finish_records([record])
        write_json(os.path.join(out, kind + ".prefab.json"), level_shell(kind, body, None, records, [step], [tool]))
    print("make-levels: %d treatment prefabs in content/prefabs/treatments" % len(TREATMENTS))


# -- levels composed from the prefabs ---------------------------------------
def load_prefab(kind):
    path = os.path.join(CONTENT, "prefabs", "treatments", kind + ".prefab.json")
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def rename_paths(value, old, new):
    if isinstance(value, str):
        for o, n in zip(old, new):
            if value == o or value.startswith(o + "/"):
                return n + value[len(o):]
        return value
    if isinstance(value, list):
        return [rename_paths(v, old, new) for v in value]
    if isinstance(value, dict):
        return {k: rename_paths(v, old, new) for k, v in value.items()}
    return value


def replace_text(value, swaps):
    """Item and look swaps: "a": "b" replaces text inside strings, "@a": "b" whole strings only."""
    if isinstance(value, str):
        for a, b in swaps.items():
            if a.startswith("@"):
                if value == a[1:]:
                    return b
            else:
                value = value.replace(a, b)
        return value
    if isinstance(value, list):
        return [replace_text(v, swaps) for v in value]
    if isinstance(value, dict):
        return {k: replace_text(v, swaps) for k, v in value.items()}
    return value


def step_from_prefab(kind, new_name, swaps):
    """The record, step object and tool of a treatment prefab, renamed and with its swaps applied."""
    p = load_prefab(kind)
    record = copy.deepcopy(p["components"][0]["stepDatas"][0])
    kids = {c["name"]: c for c in p["children"]}
    step = copy.deepcopy(kids["Steps"]["children"][0])
    tool = copy.deepcopy(kids["Tools"]["children"][0])
    old_step, old_tool = "Steps/" + step["name"], "Tools/" + tool["name"]
    new_step, new_tool = "Steps/" + new_name, "Tools/" + new_name + "Tool"
    record = rename_paths(record, [old_step, old_tool], [new_step, new_tool])
    step = rename_paths(step, [old_step], [new_step])
    record["name"], step["name"], tool["name"] = new_name, new_name, new_name + "Tool"
    # Problems go to the level's first step; the prefab shows them on its own first (and only) step.
    record["problems"] = [c for c in record.get("changeSlotBefore", []) if c["slotAttachment"]
                          and c not in slot_changes(TREATMENTS[kind]["intro"])]
    record["changeSlotBefore"] = [c for c in record.get("changeSlotBefore", []) if c not in record["problems"]]
    if not record["changeSlotBefore"]:
        del record["changeSlotBefore"]
    if swaps:
        record, step, tool = replace_text(record, swaps), replace_text(step, swaps), replace_text(tool, swaps)
    return record, step, tool


TONE = {"girl": {"default": "light", "redhead": "light", "honey": "medium", "cocoa": "brown", "berry": "deep",
                 "lilac": "medium"},
        "boy": {"default": "medium", "sunny": "light", "night": "deep", "mintfresh": "brown"},
        "hands": {"default": "light", "honey": "medium", "cocoa": "brown", "deep": "deep"},
        "feet": {"default": "light", "honey": "medium", "cocoa": "brown", "deep": "deep"}}
HAIR = {"default": "brown", "redhead": "red", "honey": "blonde", "cocoa": "black", "berry": "pink", "lilac": "lavender"}


def look_swaps(body, skin):
    swaps = {}
    tone = TONE[body].get(skin, "light")
    if tone != "light":
        swaps["foundation_light"] = "foundation_" + tone
        swaps["concealer_l_light"] = "concealer_l_" + tone
        swaps["concealer_r_light"] = "concealer_r_" + tone
    if body == "girl" and HAIR.get(skin, "brown") != "brown":
        swaps["hair_ends_brown"] = "hair_ends_" + HAIR[skin]
    return swaps


def write_levels():
    stages = []
    for n, level_plan in enumerate(LEVELS, start=1):
        name = "Level_%d" % n
        body, skin = LOOKS[level_plan["look"]]
        records, steps, tools = [], [], []
        special = False
        for entry in level_plan["steps"]:
            kind, opts = (entry, {}) if isinstance(entry, str) else (entry[0], entry[1])
            t = TREATMENTS[kind]
            if t["kind"] in ("MAGGOTS_TWEEZERS", "LIP_SKIN") and not content_has(TWEEZERS):
                # These hand the area's skin to the tool's skeleton; without it the step cannot play.
                print("make-levels: %s: %s left out until %s exists" % (name, kind, TWEEZERS))
                continue
            items = opts.get("choice", 1)
            group = opts.get("mainsub")
            variants = t["variants"] or [{}]
            picks = list(range(items)) if not group else group
            if items > 1:  # the item bar's pictures, which `makeover thumbnails` renders
                ITEM_PICTURES.extend("%s_%s_%d" % (name, t["kind"], k) for k in range(items))
            for k, v in enumerate(picks):
                swaps = dict(look_swaps(body, skin))
                swaps.update(variants[v % len(variants)])
                suffix = "" if len(picks) == 1 else str(k + 1)
                new_name = "S%d_%s%s" % (len(records) + 1, kind.title().replace("_", ""), suffix)
                record, step, tool = step_from_prefab(kind, new_name, swaps)
                for field in ("changeSlot", "changeSlotBefore", "problems", "colorSlot"):
                    if field in record:  # a treatment written for another body keeps what fits this one
                        record[field] = [c for c in record[field] if c["slotChange"] in SLOTS[body]]
                if items > 1:
                    record["multipleStep"] = True
                if group:
                    record["mainSubStep"] = True
                if opts.get("special"):
                    record["specialStep"] = True
                    special = True
                records.append(record)
                steps.append(step)
                tools.append(tool)
        finish_records(records)
        cover_marks(records)
        write_json(os.path.join(CONTENT, "levels", name + ".level.json"),
                   level_shell(name, body, skin, records, steps, tools, special))
        stages.append((name, level_plan["background"]))
    write_stages(stages, ITEM_PICTURES)
    print("make-levels: %d levels in content/levels, listed in content/data/Stages.json" % len(stages))


ITEM_PICTURES = []


def write_stages(stages, item_pictures):
    path = os.path.join(CONTENT, "data", "Stages.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    template = data["list"][0]
    old = {s["name"]: s for s in data["list"]}
    out = []
    for i, (name, background) in enumerate(stages):
        s = copy.deepcopy(old.get(name, template))
        s.update({"name": name, "id": name, "index": i, "level": i + 1, "isUnlocked": i == 0,
                  "unlockPrice": 2 * i, "background": background, "saveStep": None})
        out.append(s)
    data["list"] = out
    write_json(path, data)
    write_catalogue([name for name, _ in stages], sorted({b for _, b in stages}), item_pictures)


def write_catalogue(names, backgrounds, item_pictures):
    """The picture catalogue names what `makeover thumbnails` renders (a thumbnail and a before picture per
    level, one per item of each choice) and the backgrounds: `NAME_bg` for a stage's win, `bg_ingame` behind
    play. Those are links to the art's backgrounds, so they follow the art."""
    path = os.path.join(CONTENT, "data", "Thumbnails.json")
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    data["thumbnailsLevel"] = ["sprites/thumbnails/%s.png" % n for n in names]
    data["beforeLevel"] = ["sprites/before/%s.png" % n for n in names]
    data["thumbnailItem"] = ["sprites/items/%s.png" % n for n in item_pictures]
    folder = os.path.join(CONTENT, "sprites", "backgrounds")
    links = [("%s_bg.svg" % b, "%s.svg" % b) for b in backgrounds] + [("bg_ingame.svg", IN_GAME_BACKGROUND)]
    for link, art in links:
        if not os.path.isfile(os.path.join(folder, art)):
            raise SystemExit("make-levels: no background sprites/backgrounds/" + art)
        at = os.path.join(folder, link)
        if os.path.lexists(at):
            os.remove(at)
        os.symlink(art, at)
    data["backgroundLevel"] = ["sprites/backgrounds/" + link for link, _ in links]
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def main(argv):
    what = argv[1] if len(argv) > 1 else "all"
    if what not in ("all", "prefabs", "levels"):
        print(__doc__)
        return 2
    if what in ("all", "prefabs"):
        write_prefabs()
    if what in ("all", "levels"):
        write_levels()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
