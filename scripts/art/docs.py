"""Writes content/art/layers.md: every skeleton's slots and attachments with their places."""
from svg import write

# Which treatment kinds (MakeupStep names) use a slot, by slot name or its prefix.
KINDS = [
    ("hair_back", "HAIR (dye), COMB, DRYER, SHAMPPOO"), ("hair_front", "HAIR (dye), COMB, DRYER, SHAMPPOO"),
    ("hair_ends", "SCISSOR"), ("body", "the look's outfit"), ("cape", "SHAMPPOO, SCISSOR, spa steps (a wrap)"),
    ("ear_dirt", "FACIAL_SHOWER (ears)"), ("face", "the look's skin"), ("chin_fat", "LIPOSUCTION"),
    ("wrinkles", "BOTOX"), ("redness", "FOUNDATION, SPRAY_FOUNDATION, CUSHION"), ("sunburn", "PEEL_SKIN"),
    ("dark_circle", "CONCEALER"), ("foundation", "FOUNDATION, SPRAY_FOUNDATION, CUSHION"), ("concealer", "CONCEALER"),
    ("powder", "POWDER"), ("cheek", "BLUSH"), ("nose", "the look's skin"), ("blackheads", "NOSE"),
    ("nose_hair", "NOSE_WAX"), ("nose_strip", "NOSE"), ("stubble", "RAZOR"), ("beard", "RAZOR, SCISSOR"),
    ("shave_foam", "RAZOR (foam)"), ("cut", "SUTURE"), ("wound", "APPLY_MEDICINE, BANDAGES, WOUND_DRESSINGS, MAGGOTS_TWEEZERS"),
    ("pimple", "PIMPLE_POPPING, APPLY_MEDICINE"), ("dirt", "FACIAL_FOAM_SPRAY, FACIAL_SHOWER, MAKEUP_REMOVAL"),
    ("stray_hair", "HAIR_PULLING"), ("facepaint", "FACEPAINTING"), ("makeup_smudge", "MAKEUP_REMOVAL"),
    ("mouth", "BRUSH_TEETH, WATER_TOOTHPICK, BRACE (the open grin)"), ("teeth", "BRUSH_TEETH, WATER_TOOTHPICK, BRACE"),
    ("braces", "BRACE"), ("lips", "LIPSTICK"), ("lip_balm", "LIP_BAM"), ("lip_flakes", "LIP_SKIN"),
    ("shadow", "EYE_SHADOW"), ("eye", "the look's eyes"), ("lens", "CONTACT_LENS"), ("lash", "MASCARA, EYESLASHES"),
    ("brow", "EYE_BROWN_LINER"), ("unibrow", "HAIR_PULLING, WAX"), ("mask", "SPRAY_MASK, CLEAR_MASK"),
    ("foam", "FACIAL_FOAM_SPRAY, FACIAL_SHOWER"), ("cucumber", "CUCUMBER"), ("shampoo", "SHAMPPOO"),
    ("lice", "LICE_SPRAY"), ("hair_decor", "HAIR_DECOR"),
    ("arm_hair", "WAX, PEEL_OFF_WAX, RAZOR"), ("arm_wax", "WAX"), ("hand_dirt", "FACIAL_SHOWER (hands)"),
    ("nail", "NAIL_CLIPPING, NAIL_FILE"), ("polish", "NAIL_PAINTING"), ("decor", "NAIL_DECOR"), ("ring", "NAIL_JEWELRY"),
    ("bracelet", "NAIL_JEWELRY"), ("splinter", "FOREIGN_OBJ_CLIP"), ("sleeve", "the look's outfit"),
    ("arm", "the look's skin"), ("hand", "the look's skin"), ("foot", "the look's skin"), ("feet_dirt", "FEET_DRAW (wash first)"), ("callus", "PEEL_SKIN (feet)"),
    ("toenails", "NAIL_PAINTING (toes)"), ("drawing", "FEET_DRAW"), ("neck", "the look's skin"), ("ear", "the look's skin"),
]


def kinds_of(slot):
    best = ""
    for prefix, kinds in KINDS:
        if (slot == prefix or slot.startswith(prefix + "_")) and len(prefix) > len(best):
            best, found = prefix, kinds
    return found if best else ""


def bone_positions(skel):
    pos = {}
    for b in skel.bones:
        px, py = pos.get(b.get("parent"), (0, 0))
        pos[b["name"]] = (px + b.get("x", 0), py + b.get("y", 0))
    return pos


def skeleton_table(skel):
    pos = bone_positions(skel)
    default = skel.skins["default"]
    bone_of = {s["name"]: s["bone"] for s in skel.slots}
    setup = {s["name"]: s.get("attachment") for s in skel.slots}
    lines = [f"### `{skel.name}` — skins: " + ", ".join(f"`{n}`" for n in skel.skins), "",
             "Slots in draw order, back to front. Centre and size are in skeleton pixels of the setup pose "
             "(x right, y up, root at 0, 0); the setup attachment is in bold.", "",
             "| Slot | Bone | Attachments (centre x, y; width × height) | Used by |", "|---|---|---|---|"]
    for s in skel.slots:
        name = s["name"]
        bx, by = pos[bone_of[name]]
        cells = []
        for att, a in default.get(name, {}).items():
            x, y = bx + a.get("x", 0), by + a.get("y", 0)
            label = f"**{att}**" if att == setup[name] else att
            cells.append(f"{label} ({x:g}, {y:g}; {a['width']:g}×{a['height']:g})")
        lines.append(f"| `{name}` | `{bone_of[name]}` | {'<br>'.join(cells)} | {kinds_of(name)} |")
    lines += ["", "Animations: " + ", ".join(f"`{n}`" for n in skel.animations), ""]
    return lines


def write_layers(skeletons):
    out = ["# Art layers: every slot and attachment", "",
           "Written by `scripts/art/make_art.py` from the same tables that draw the pictures; do not edit by hand.",
           "`content/art/README.md` explains how to use them.", "",
           "A point (x, y) in skeleton pixels lies at world `position + scale × (x, y) / 100` for a character "
           "placed at `position` with uniform `scale`.", ""]
    for s in skeletons:
        out += skeleton_table(s)
    write("art/layers.md", "\n".join(out) + "\n")


# The routine a DRAG step of each kind runs, and what that means for its tool (ERASE and RESTORE
# kinds that have side routines are named too); every other kind runs the common action.
ROUTINE = {
    **{k: "action, not waited for" for k in ("FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "SHAMPPOO", "COMB", "BRUSH_TEETH",
                                             "WATER_TOOTHPICK")},
    "PIMPLE_POPPING": "moves onto the target, action, flies back",
    "LICE_SPRAY": "moves onto the target's first child, action",
    "MAGGOTS_TWEEZERS": "takes the target skeleton's initial skin, moves onto the target's first child, action",
    "LIP_SKIN": "takes the target skeleton's initial skin, moves onto the target's first child, action",
    "CONTACT_LENS": "hides its lens sprite, action",
    "LIPOSUCTION": "moves onto the target's first child, action",
    **{k: "hidden while the target plays (stays hidden after a single target)" for k in (
        "FACEPAINTING", "EYESLASHES", "NOSE", "NAIL_CLIPPING", "NAIL_DECOR", "FOREIGN_OBJ_CLIP", "NAIL_JEWELRY",
        "BANDAGES", "HAIR", "HAIR_DECOR", "HAIR_PULLING", "NOSE_WAX")},
    **{k: "ERASE: action on every rub" for k in ("RAZOR", "SCISSOR", "PEEL_SKIN", "NAIL_FILE")},
    "POWDER": "RESTORE/ERASE: action on every rub, looping",
    "BOTOX": "keeps its action pose (no idle after the action)",
    "CUCUMBER": "AUTO countdown: the tool only sets the scene",
    "FADE_SCENE": "AUTO fade: no tool action",
}


def write_tools(tools, effects):
    by_kind = {}
    for t in tools:
        for k in t.kinds:
            by_kind.setdefault(k, []).append(t)
    out = ["# Tools and effects", "",
           "Written by `scripts/art/make_tools.py` from the same code that draws them; do not edit by hand.",
           "", "Each tool is `skeletons/tools/NAME/NAME.json`. Its root bone is the working point: put the step's "
           "`origin` at (0, 0) of the tool object. Every tool has the four animations a step wires to it: "
           "`toolSetupAnim` = `setup` (loops while it drops in), `toolIntroAnim` = `intro` (once, on landing), "
           "`toolIdleAnim` = `idle` (loops at rest) and `toolActionAnim` = `action` (once per target).", "",
           "## Tool per step kind", "", "| Step kind | Tool | Skins | What its routine does with it |", "|---|---|---|---|"]
    for k in sorted(by_kind):
        for t in by_kind[k]:
            skins = ", ".join(f"`{s}`" for s in t.sk.skins if s != "default") or "—"
            out.append(f"| `{k}` | `{t.name}` | {skins} | {ROUTINE.get(k, 'action, then idle')} |")
    out += ["", "## Every tool", "", "| Tool | What it is | Working point | Animations (length s; loop) |", "|---|---|---|---|"]
    for t in tools:
        anims = "<br>".join(f"`{n}` {t.length(n):g}{'; loop' if n in t.loops else ''}: {t.notes.get(n, '')}"
                            for n in t.sk.animations)
        out.append(f"| `{t.name}` | {t.doc} | {t.point} | {anims} |")
    out += ["", "## Effects", "", "Each is `skeletons/effects/NAME/NAME.json` with a prefab under `prefabs/effects/` "
            "(the hint marker: `prefabs/Hint.prefab.json`).", "",
            "| Effect | What it is | Animations (length s; loop) |", "|---|---|---|"]
    for e in effects:
        anims = "<br>".join(f"`{n}` {e.length(n):g}{'; loop' if n in e.loops else ''}: {e.notes.get(n, '')}"
                            for n in e.sk.animations)
        out.append(f"| `{e.name}` | {e.doc} | {anims} |")
    write("art/tools.md", "\n".join(out) + "\n")
