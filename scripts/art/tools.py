"""Every treatment tool: flat SVG parts and a skeleton each, under content/skeletons/tools/.

Coordinates are the tool's own drawing coordinates (see toolkit.py): the
working point is (0, 0), y grows downwards in the drawing, and the skeleton's
root bone is the working point.
"""
from palette import BROWN, CREAM, DARK, WHITE, LIPSTICK, SHADOW, LENS, BLUSH, POLISH, HAIR, FOAM_RIM
from svg import circle, ellipse, group, path, rect, stroke, line
from toolkit import (Tool, RIM, METAL, METAL_SHADE, METAL_SHINE, WOOD, WOOD_SHADE, PINK, PINK_LIGHT, PINK_DEEP,
                     PURPLE, PURPLE_LIGHT, MINT, MINT_LIGHT, SKY, SKY_LIGHT, YELLOW, YELLOW_DEEP, WATER, WATER_LIGHT,
                     standard, wiggle, stroke_along, buzz, press, dab, variants, rot, move, scale, merge, show, fade)

TOOLS = []


def tool(fn):
    TOOLS.append(fn)
    return fn


def handle(x, y0, y1, w, fill, shade, rx=None):
    """A straight rounded handle from y0 to y1, with its shade down the right side."""
    rx = w / 2 if rx is None else rx
    return [rect(x - w / 2, y0, w, y1 - y0, fill, rx=rx, **RIM),
            rect(x + w / 2 - w * 0.3, y0 + 6, w * 0.22, y1 - y0 - 12, shade, rx=w * 0.11)]


def ferrule(x, y0, y1, w):
    return [rect(x - w / 2, y0, w, y1 - y0, METAL, rx=3, **RIM),
            rect(x - w / 2 + 4, y0 + 3, 4, y1 - y0 - 6, METAL_SHINE, rx=2)]


# -- make-up ----------------------------------------------------------------
@tool
def lipstick():
    t = Tool("lipstick", doc="lipstick in its case, the bullet up", point="the slanted tip of the bullet",
             kinds=["LIPSTICK"])
    t.bone("body", "root", 0, 0)
    t.part("case", "body", (-26, 44, 52, 130), [
        rect(-16, 48, 32, 22, "#F2C14E", rx=3, **RIM), rect(-10, 50, 5, 18, "#FFE08A", rx=2),
        rect(-22, 70, 44, 100, PINK_LIGHT, rx=8, **RIM), rect(8, 78, 8, 84, "#F0A3BE", rx=4),
        rect(-22, 112, 44, 8, PINK, rx=2)])
    variants(t, "bullet", "body", (-18, -4, 36, 56), lambda c: [
        path("M-13 50 L-13 16 L10 2 Q14 0 14 5 L14 50 Z", LIPSTICK[c][0], **RIM),
        path("M6 8 L11 5 L11 48 L6 48 Z", LIPSTICK[c][1])], ["red", "pink", "coral"])
    standard(t)
    dab(t, note="dabs along the lips")
    return t.save()


@tool
def brow_pencil():
    t = Tool("brow_pencil", doc="wooden brow and eyeliner pencil, the lead up", point="the point of the lead",
             kinds=["EYE_BROWN_LINER"])
    t.bone("body", "root", 0, 0)
    t.part("pencil", "body", (-14, -4, 28, 212), [
        path("M-10 34 L-3 6 L3 6 L10 34 Z", WOOD, **RIM),
        path("M-3 6 L0 -1 L3 6 Z", "#6D4C41"),
        rect(-10, 34, 20, 156, "#8D6E63", rx=3, **RIM), rect(3, 40, 4, 144, "#795548", rx=2),
        rect(-10, 176, 20, 8, "#F2C14E"), rect(-10, 184, 20, 20, PINK_LIGHT, rx=6, **RIM)])
    standard(t)
    stroke_along(t, dx=16, dy=-4, note="draws short strokes along the brow")
    return t.save()


@tool
def mascara():
    t = Tool("mascara", doc="mascara wand pulled from its tube", point="the middle of the bristles",
             kinds=["MASCARA", "EYESLASHES"])
    t.bone("body", "root", 0, 0)
    bristles = [stroke(f"M{-9 - (i % 2) * 2} {-22 + i * 6} L{9 + (i % 2) * 2} {-22 + i * 6}", DARK, 3) for i in range(8)]
    t.part("wand", "body", (-18, -32, 36, 250), [
        rect(-2.5, -28, 5, 96, "#9E9E9E", rx=2),
        rect(-9, -27, 18, 50, DARK, rx=8, **RIM), *bristles,
        rect(-9, 66, 18, 12, METAL, rx=2, **RIM),
        rect(-14, 76, 28, 136, PURPLE, rx=7, **RIM), rect(4, 84, 6, 120, "#7E5FBA", rx=3),
        rect(-14, 96, 28, 6, PURPLE_LIGHT)])
    standard(t)
    t.anim("action", "sweeps up through the lashes", bones={"body": merge(
        move((0, 0, 0), (0.2, -4, 10), (0.4, 4, 0), (0.6, -4, 10), (0.8, 0, 0)),
        rot((0, 0), (0.2, 6), (0.4, -6), (0.6, 6), (0.8, 0)))})
    return t.save()


def _brush(t, head, hx, hw, htop, hbot, tip=None):
    t.bone("body", "root", 0, 0)
    t.part("handle", "body", (-hw, hbot - 4, 2 * hw, 220),
           ferrule(0, hbot, hbot + 34, hw + 6) +
           [path(f"M{-hw / 2 - 2} {hbot + 30} L{hw / 2 + 2} {hbot + 30} L{hw / 2 - 4} {hbot + 206} "
                 f"Q0 {hbot + 214} {-hw / 2 + 4} {hbot + 206} Z", PINK, **RIM),
            path(f"M{hw / 2 - 5} {hbot + 38} L{hw / 2 - 8} {hbot + 200} L{hw / 2 - 13} {hbot + 200} "
                 f"L{hw / 2 - 10} {hbot + 38} Z", PINK_DEEP)])


@tool
def foundation_brush():
    t = Tool("foundation_brush", doc="flat foundation brush, the bristles up", point="the middle of the bristle edge",
             kinds=["FOUNDATION", "CONCEALER"])
    _brush(t, None, 0, 36, -4, 58)
    t.part("bristles", "body", (-26, -6, 52, 70), [
        path("M-18 60 C-22 36 -20 10 -12 0 Q0 -4 12 0 C20 10 22 36 18 60 Z", "#F3D3B5", **RIM),
        path("M-18 60 C-20 44 -20 34 -19 26 L19 26 C20 34 20 44 18 60 Z", "#8D6E63"),
        path("M6 4 C12 14 14 30 13 56 L8 56 C9 32 8 16 4 4 Z", "#E6BD98")])
    standard(t)
    wiggle(t, note="sweeps across the skin")
    return t.save()


@tool
def powder_brush():
    t = Tool("powder_brush", doc="big fluffy powder and blush brush; its skins carry the powder or one of three blushes",
             point="the middle of the bristle dome", kinds=["POWDER", "BLUSH"])
    _brush(t, None, 0, 30, -8, 78)
    tips = {"powder": ("#F6DCC2", "#EAC7A6"), "blush_pink": (BLUSH["pink"], "#F27289"),
            "blush_peach": (BLUSH["peach"], "#F2936B"), "blush_berry": (BLUSH["berry"], "#CF5A84")}
    variants(t, "bristles", "body", (-42, -12, 84, 96), lambda c: [
        path("M-22 82 C-40 62 -40 18 -20 2 Q0 -10 20 2 C40 18 40 62 22 82 Z", "#8D6E63", **RIM),
        path("M-30 40 C-32 22 -22 4 -10 0 Q0 -6 10 0 C22 4 32 22 30 40 C20 46 -20 46 -30 40 Z", tips[c][0]),
        path("M12 2 C22 8 28 20 29 36 L22 38 C22 24 18 12 10 4 Z", tips[c][1])],
        ["powder", "blush_pink", "blush_peach", "blush_berry"])
    standard(t)
    wiggle(t, angle=10, reach=12, length=1.0, note="swirls round and round (loops for powder)")
    return t.save()


@tool
def eyeshadow():
    t = Tool("eyeshadow", doc="sponge-tip eye-shadow applicator; the tip carries one of three shades",
             point="the sponge tip", kinds=["EYE_SHADOW"])
    t.bone("body", "root", 0, 0)
    t.part("stick", "body", (-12, 30, 24, 180), [
        rect(-3, 32, 6, 40, WHITE, rx=3, **RIM), *handle(0, 66, 206, 18, PURPLE_LIGHT, PURPLE)])
    variants(t, "tip", "body", (-16, -12, 32, 50), lambda c: [
        path("M0 -8 C12 -8 13 14 10 26 Q0 38 -10 26 C-13 14 -12 -8 0 -8 Z", SHADOW[c], **RIM),
        path("M4 -2 C9 2 9 14 7 22 L4 22 C5 12 5 4 2 -2 Z", WHITE, opacity=0.35)],
        ["pink", "purple", "gold"])
    standard(t)
    dab(t, note="pats the lid")
    return t.save()


@tool
def concealer():
    t = Tool("concealer", doc="doe-foot concealer wand with its cap as the handle", point="the tip of the doe foot",
             kinds=["CONCEALER"])
    t.bone("body", "root", 0, 0)
    t.part("wand", "body", (-20, -6, 40, 226), [
        rect(-2.5, 20, 5, 50, "#BDBDBD", rx=2),
        path("M0 -2 C10 -2 12 14 8 30 L-8 30 C-12 14 -10 -2 0 -2 Z", "#F3D3B5", **RIM),
        rect(-7, 66, 14, 14, "#F2C14E", rx=2, **RIM),
        rect(-16, 78, 32, 138, "#F5E1CF", rx=6, **RIM), rect(4, 86, 7, 122, "#E7C9AE", rx=3),
        rect(-16, 120, 32, 10, PINK)])
    standard(t)
    dab(t, note="dots under the eye")
    return t.save()


@tool
def lip_balm():
    t = Tool("lip_balm", doc="lip-balm stick, the balm up", point="the dome of the balm", kinds=["LIP_BAM"])
    t.bone("body", "root", 0, 0)
    t.part("stick", "body", (-28, -6, 56, 150), [
        path("M-16 30 L-16 12 Q-16 -2 0 -2 Q16 -2 16 12 L16 30 Z", "#FFE3A3", **RIM),
        path("M6 2 Q12 6 12 14 L12 30 L7 30 L7 14 Q7 8 4 4 Z", "#F5CF7A"),
        rect(-22, 30, 44, 110, MINT_LIGHT, rx=10, **RIM), rect(8, 38, 8, 94, "#7FD3C6", rx=4),
        rect(-22, 70, 44, 26, MINT), circle(0, 83, 6, WHITE)])
    standard(t)
    dab(t, note="glides along the lips")
    return t.save()


@tool
def cushion():
    t = Tool("cushion", doc="round cushion puff with its strap", point="the middle of the puff", kinds=["CUSHION"])
    t.bone("body", "root", 0, 0)
    t.part("puff", "body", (-62, -50, 124, 100), [
        ellipse(0, 6, 58, 40, "#F8D7C4", **RIM), ellipse(0, 14, 52, 30, "#EFC2A8"),
        ellipse(0, -2, 52, 30, "#FCE3D4"),
        path("M-40 -16 Q0 -48 40 -16", fill="none", stroke=PINK, stroke_width=12, stroke_linecap="round"),
        path("M-40 -16 Q0 -48 40 -16", fill="none", stroke=PINK_LIGHT, stroke_width=4, stroke_linecap="round")])
    standard(t)
    press(t, note="pats the skin twice", length=0.6)
    return t.save()


@tool
def face_paint():
    t = Tool("face_paint", doc="thin round face-paint brush; the tip carries the paint of one of three designs",
             point="the tip of the brush", kinds=["FACEPAINTING"])
    t.bone("body", "root", 0, 0)
    t.part("handle", "body", (-12, 30, 24, 196), ferrule(0, 32, 56, 12) + handle(0, 54, 222, 14, PURPLE, "#7E5FBA"))
    paint = {"heart": PINK, "star": YELLOW, "flower": PURPLE}
    variants(t, "tip", "body", (-10, -6, 20, 42), lambda c: [
        path("M0 -2 C6 8 8 22 6 34 L-6 34 C-8 22 -6 8 0 -2 Z", "#8D6E63", **RIM),
        path("M0 -2 C5 6 6 12 6 18 L-6 18 C-6 12 -5 6 0 -2 Z", paint[c])], ["heart", "star", "flower"])
    standard(t)
    dab(t, note="paints small strokes")
    return t.save()


@tool
def lashes():
    t = Tool("lashes", doc="false-lash strip held in an applicator; three strips", point="the middle of the lash band",
             kinds=["EYESLASHES"])
    t.bone("body", "root", 0, 0)
    t.part("holder", "body", (-14, 6, 28, 200), [
        path("M-8 12 L-3 200 L3 200 L8 12 Z", METAL, **RIM), rect(-10, 120, 20, 80, PINK_LIGHT, rx=8, **RIM),
        rect(2, 128, 5, 64, "#F0A3BE", rx=2)])
    def strip(kind):
        n, long_, col = {"mascara": (9, 18, DARK), "false": (11, 24, DARK), "glam": (13, 30, "#4A2C3A")}[kind]
        hairs = [stroke(f"M{-40 + i * 80 / (n - 1):.1f} {2 - abs(i - n / 2) * 0.8:.1f} "
                        f"q{-4 + i * 0.6:.1f} {-long_ * 0.6:.1f} {-8 + i * 1.2:.1f} {-long_:.1f}", col, 2.5)
                 for i in range(n)]
        return [path("M-42 4 Q0 -8 42 4", fill="none", stroke=CREAM, stroke_width=9, stroke_linecap="round"),
                *hairs, path("M-42 4 Q0 -8 42 4", fill="none", stroke=col, stroke_width=5, stroke_linecap="round")]
    variants(t, "strip", "body", (-50, -36, 100, 48), strip, ["mascara", "false", "glam"])
    standard(t)
    press(t, depth=6, note="presses the strip onto the lid")
    return t.save()


# -- skin care -------------------------------------------------------------
@tool
def sponge():
    t = Tool("sponge", doc="cleaning sponge, a soft block with pores", point="the middle of the sponge",
             kinds=["CLEAR_MASK", "MAKEUP_REMOVAL"])
    t.bone("body", "root", 0, 0)
    pores = [circle(x, y, r, "#F2B84B") for x, y, r in
             ((-34, -20, 5), (-10, -28, 4), (18, -18, 6), (36, -30, 3), (-26, 8, 4), (4, 2, 5), (30, 12, 4),
              (-38, 26, 3), (-6, 26, 4), (22, 30, 3))]
    t.part("sponge", "body", (-60, -46, 120, 92), [
        rect(-56, -42, 112, 84, YELLOW, rx=18, **RIM), rect(-56, 18, 112, 24, MINT, rx=10),
        rect(-56, 18, 112, 8, MINT_LIGHT), *pores])
    standard(t)
    wiggle(t, angle=8, reach=14, note="scrubs side to side")
    return t.save()


@tool
def cotton_pad():
    t = Tool("cotton_pad", doc="round cotton pad", point="the middle of the pad", kinds=["MAKEUP_REMOVAL", "CLEAR_MASK"])
    t.bone("body", "root", 0, 0)
    dots = [circle(x, y, 2.5, "#E3EAF0") for x, y in
            ((-20, -18), (0, -26), (20, -16), (-28, 2), (-8, -6), (12, 2), (28, 6), (-16, 20), (6, 22))]
    t.part("pad", "body", (-46, -46, 92, 92), [
        circle(0, 0, 42, WHITE, **RIM), path("M30 -26 A42 42 0 0 1 10 40 A38 38 0 0 0 30 -26 Z", "#E3EAF0"), *dots])
    standard(t)
    wiggle(t, angle=14, reach=12, note="wipes in circles")
    return t.save()


@tool
def extractor():
    t = Tool("extractor", doc="pimple extractor: a steel stick with a loop at the end", point="the middle of the loop",
             kinds=["PIMPLE_POPPING"])
    t.bone("body", "root", 0, 0)
    t.part("stick", "body", (-20, -20, 40, 240), [
        circle(0, 0, 14, "none", stroke=CREAM, stroke_width=11),
        circle(0, 0, 14, "none", stroke=METAL_SHADE, stroke_width=6),
        rect(-4, 14, 8, 40, METAL, rx=3, **RIM),
        rect(-9, 50, 18, 166, METAL, rx=8, **RIM), rect(2, 58, 4, 150, METAL_SHADE, rx=2),
        *[rect(-9, 90 + i * 12, 18, 4, METAL_SHADE) for i in range(6)]])
    standard(t)
    press(t, depth=12, length=0.4, note="presses on the spot")
    return t.save()


@tool
def tweezers():
    t = Tool("tweezers", doc="slanted tweezers; each skin holds what they pull out",
             point="the closed tips", kinds=["MAGGOTS_TWEEZERS", "LIP_SKIN", "FOREIGN_OBJ_CLIP", "HAIR_PULLING"])
    t.bone("body", "root", 0, 0)
    t.bone("arm_l", "body", -4, 190)
    t.bone("arm_r", "body", 4, 190)
    t.part("arm_l", "arm_l", (-30, -8, 34, 208), [
        path("M-5 196 L-16 4 L-9 -2 L-5 2 L4 196 Z", METAL, **RIM), path("M-13 40 L-9 0 L-7 2 L-10 40 Z", METAL_SHADE)])
    t.part("arm_r", "arm_r", (-4, -8, 34, 208), [
        path("M5 196 L16 4 L9 -2 L5 2 L-4 196 Z", METAL_SHINE, **RIM), path("M13 40 L9 0 L7 2 L10 40 Z", METAL)])
    held = {
        "maggot": [ellipse(0, -14, 9, 16, "#F5E6C8", stroke=BROWN, stroke_width=1.5),
                   *[line(-8, -20 + i * 6, 8, -20 + i * 6, "#D8C39A", 1.5) for i in range(4)], circle(-3, -26, 1.8, DARK)],
        "lip_flake": [path("M-10 -6 Q-4 -22 8 -18 Q12 -8 2 -4 Z", "#F3C1C6", stroke="#D98C95", stroke_width=1.5)],
        "splinter": [path("M-2 0 L3 -30 L6 -30 L3 0 Z", WOOD_SHADE, stroke=BROWN, stroke_width=1.2)],
        "hair": [path("M0 0 Q-10 -14 -2 -28 Q6 -40 -4 -50", fill="none", stroke=DARK, stroke_width=2.5, stroke_linecap="round")],
    }
    for skin in ("maggot", "lip_flake", "splinter", "hair"):
        t.part("held", "body", (-16, -54, 32, 58), held[skin], attachment="held", skin=skin, show=False)
    t.sk.skins["default"]["held"] = {"held": dict(t.sk.skins["maggot"]["held"]["held"])}
    standard(t)
    t.anim("action", "the tips close, pull out what they hold and open again", bones={
        "arm_l": rot((0, 0), (0.15, -2.4), (0.55, -2.4), (0.7, 0)), "arm_r": rot((0, 0), (0.15, 2.4), (0.55, 2.4), (0.7, 0)),
        "body": move((0, 0, 0), (0.15, 0, 0), (0.4, 0, -36), (0.7, 0, 0))},
        slots={"held": show((0, None), (0.15, "held"), (0.7, "held"))})
    return t.save()


@tool
def cream_tube():
    t = Tool("cream_tube", doc="ointment tube, the nozzle down", point="just below the nozzle, where the cream lands",
             kinds=["APPLY_MEDICINE"])
    t.bone("body", "root", 0, -40)
    t.part("tube", "body", (-42, -236, 84, 206), [
        path("M-34 -222 L34 -222 L26 -60 Q0 -50 -26 -60 Z", WHITE, **RIM),
        path("M18 -214 L28 -214 L21 -64 L13 -62 Z", "#E3EAF0"),
        rect(-38, -232, 76, 14, "#E3EAF0", rx=3, **RIM),
        rect(-30, -170, 58, 46, MINT, rx=6), path("M-6 -158 L6 -158 L6 -152 L12 -152 L12 -140 L6 -140 L6 -134 L-6 -134 "
                                                 "L-6 -140 L-12 -140 L-12 -152 L-6 -152 Z", WHITE),
        rect(-14, -64, 28, 18, MINT, rx=3, **RIM), path("M-7 -48 L7 -48 L4 -34 L-4 -34 Z", METAL, **RIM)])
    t.part("blob", "root", (-16, -30, 32, 34), [path("M0 -28 C6 -18 14 -10 12 -2 Q0 6 -12 -2 C-14 -10 -6 -18 0 -28 Z",
                                                     WHITE, stroke="#DDE7EE", stroke_width=2)], show=False)
    standard(t)
    t.anim("action", "squeezes out a drop of cream", bones={"body": scale((0, 1, 1), (0.2, 1.1, 0.94), (0.45, 1.1, 0.94), (0.6, 1, 1))},
           slots={"blob": show((0, None), (0.25, "blob"), (0.6, "blob"))})
    return t.save()


@tool
def dropper():
    t = Tool("dropper", doc="medicine dropper with a rubber bulb, the nozzle down", point="just below the nozzle, where the drop falls",
             kinds=["APPLY_MEDICINE"])
    t.bone("body", "root", 0, -30)
    t.bone("bulb", "body", 0, -170)
    t.part("pipette", "body", (-20, -176, 40, 150), [
        path("M-12 -170 L12 -170 L12 -70 L3 -32 L-3 -32 L-12 -70 Z", "#E1F5FE", **RIM),
        path("M-9 -110 L9 -110 L9 -72 L2 -40 L-2 -40 L-9 -72 Z", "#FFB74D"), rect(4, -164, 4, 90, WHITE, rx=2)])
    t.part("bulb", "bulb", (-22, -240, 44, 78), [
        rect(-18, -236, 36, 70, PINK_DEEP, rx=16, **RIM), rect(-16, -176, 32, 10, PINK, rx=3), rect(6, -228, 5, 44, PINK, rx=2)])
    t.part("drop", "root", (-8, -26, 16, 24), [path("M0 -24 C4 -16 7 -10 6 -6 Q0 2 -6 -6 C-7 -10 -4 -16 0 -24 Z", "#FFB74D",
                                                    stroke=CREAM, stroke_width=2)], show=False)
    standard(t)
    t.anim("action", "squeezes the bulb and lets a drop fall", bones={"bulb": scale((0, 1, 1), (0.2, 0.8, 0.9), (0.4, 0.8, 0.9), (0.6, 1, 1))},
           slots={"drop": show((0, None), (0.25, "drop"), (0.6, "drop"))})
    return t.save()


@tool
def syringe():
    t = Tool("syringe", doc="syringe, the needle down", point="the point of the needle", kinds=["BOTOX"])
    t.bone("body", "root", 0, 0)
    t.bone("plunger", "body", 0, -150)
    t.part("plunger", "plunger", (-26, -250, 52, 120), [
        rect(-4, -226, 8, 96, "#CFD8DC", **RIM), rect(-22, -244, 44, 16, SKY, rx=5, **RIM), rect(-12, -140, 24, 10, SKY, rx=3)])
    t.part("barrel", "body", (-30, -176, 60, 180), [
        rect(-1.5, -36, 3, 36, METAL_SHADE), rect(-7, -50, 14, 16, SKY, rx=2, **RIM),
        rect(-18, -160, 36, 114, "#E1F5FE", rx=5, **RIM), rect(-16, -120, 32, 72, "#A5D6A7", rx=4),
        *[rect(-18, -150 + i * 20, 12, 3, SKY) for i in range(6)],
        rect(-28, -168, 56, 10, SKY_LIGHT, rx=5, **RIM)])
    standard(t)
    t.anim("action", "pushes the plunger in", bones={"plunger": move((0, 0, 0), (0.2, 0, 0), (0.8, 0, -34), (1.0, 0, -34))})
    return t.save()


@tool
def scraper():
    t = Tool("scraper", doc="skin scraper: a slim handle with a small angled blade", point="the middle of the blade edge",
             kinds=["PEEL_SKIN"])
    t.bone("body", "root", 0, 0)
    t.part("scraper", "body", (-24, -6, 48, 230), [
        path("M-18 0 L18 0 L12 26 L-12 26 Z", METAL, **RIM), path("M-16 2 L16 2 L15 6 L-15 6 Z", METAL_SHINE),
        *handle(0, 24, 222, 16, MINT, "#3E9A90")])
    standard(t)
    stroke_along(t, dy=18, note="scrapes along the skin")
    return t.save()


@tool
def cucumber():
    t = Tool("cucumber", doc="two cucumber slices", point="between the two slices", kinds=["CUCUMBER"])
    t.bone("body", "root", 0, 0)
    def slice_(cx, cy):
        seeds = [ellipse(cx + 16 * __import__("math").cos(a / 6 * 6.283), cy + 16 * __import__("math").sin(a / 6 * 6.283),
                         3, 5, "#E8F5C8", transform=f"rotate({a * 60 + 90} {cx + 16 * __import__('math').cos(a / 6 * 6.283):.1f} "
                                                    f"{cy + 16 * __import__('math').sin(a / 6 * 6.283):.1f})") for a in range(6)]
        return [circle(cx, cy, 40, "#4E9A3E", **RIM), circle(cx, cy, 34, "#B7DD8E"), circle(cx, cy, 26, "#D7EDB0"), *seeds]
    t.part("slices", "body", (-90, -50, 180, 100), slice_(-42, 4) + slice_(42, -4))
    standard(t)
    press(t, depth=8, note="settles onto the eyes")
    return t.save()


@tool
def towel():
    t = Tool("towel", doc="rolled towel", point="the middle of the towel", kinds=["FADE_SCENE"])
    t.bone("body", "root", 0, 0)
    t.part("towel", "body", (-74, -44, 148, 88), [
        rect(-70, -40, 140, 80, SKY_LIGHT, rx=30, **RIM), rect(-70, -12, 140, 12, SKY), rect(-70, 6, 140, 5, WHITE),
        circle(46, 0, 26, "#90CAF9"), path("M46 -26 A26 26 0 0 1 46 26 A14 26 0 0 0 46 -26 Z", "#7AB8EC"),
        circle(46, 0, 10, SKY_LIGHT)])
    standard(t)
    wiggle(t, angle=6, reach=10, note="pats dry")
    return t.save()


# -- sprays, water, foam -----------------------------------------------------
def _mist(t, bone, cx, cy, name="puff", color=WHITE, rim=FOAM_RIM, spread=1.0):
    """A small cloud of droplets in front of a nozzle, shown while the tool sprays."""
    dots = [(-10, 0, 9), (-30, -10, 7), (-30, 12, 7), (-48, 0, 6), (-50, -20, 4), (-52, 20, 4), (-20, -22, 4), (-20, 22, 4)]
    items = [circle(cx + x * spread, cy + y * spread, r, color, stroke=rim, stroke_width=2, opacity=0.9) for x, y, r in dots]
    t.part(name, bone, (cx - 62 * spread, cy - 32 * spread, 64 * spread + 10, 64 * spread), items, show=False)


@tool
def spray_bottle():
    t = Tool("spray_bottle", doc="trigger spray bottle, the nozzle to the left; skins for a mask, lice lotion, foundation",
             point="70 px in front of the nozzle, where the spray lands", kinds=["SPRAY_MASK", "LICE_SPRAY", "SPRAY_FOUNDATION"])
    t.bone("body", "root", 70, 0)
    t.bone("trigger", "body", 88, 4)
    t.part("trigger", "trigger", (76, -2, 26, 50), [path("M82 2 Q98 10 96 44 L88 44 Q88 18 80 8 Z", PURPLE, **RIM)])
    liquid = {"mask": ("#C5E1A5", "#AED581"), "lice": ("#80CBC4", "#4DB6AC"), "foundation": ("#F3D3B5", "#E6BD98")}
    variants(t, "bottle", "body", (60, -34, 110, 236), lambda c: [
        path("M68 -14 L140 -14 L150 -4 L150 14 L112 22 L96 22 Z", PURPLE_LIGHT, **RIM),
        rect(64, -10, 14, 12, PURPLE, rx=3, **RIM),
        rect(104, 20, 30, 22, PURPLE_LIGHT, rx=4, **RIM),
        path("M96 40 L142 40 Q160 60 160 96 L160 184 Q160 196 148 196 L90 196 Q78 196 78 184 L78 96 Q78 60 96 40 Z",
             "#E1F5FE", **RIM),
        path("M80 110 L158 110 L158 184 Q158 194 148 194 L90 194 Q80 194 80 184 Z", liquid[c][0]),
        path("M140 114 L152 114 L152 186 L140 186 Z", liquid[c][1]), rect(88, 60, 6, 40, WHITE, rx=3)],
        ["mask", "lice", "foundation"])
    _mist(t, "body", 58, -4)
    standard(t)
    t.anim("action", "pulls the trigger: a puff of spray", bones={
        "trigger": rot((0, 0), (0.12, 14), (0.3, 0), (0.42, 14), (0.6, 0)),
        "body": move((0, 0, 0), (0.12, 4, 0), (0.3, 0, 0), (0.42, 4, 0), (0.6, 0, 0))},
        slots={"puff": show((0, None), (0.12, "puff"), (0.3, None), (0.42, "puff"), (0.6, None))})
    return t.save()


@tool
def foam_can():
    t = Tool("foam_can", doc="foam aerosol can, the nozzle to the left", point="60 px in front of the nozzle, where the foam lands",
             kinds=["FACIAL_FOAM_SPRAY"])
    t.bone("body", "root", 60, 0)
    t.bone("button", "body", 96, -14)
    t.part("button", "button", (62, -30, 56, 34), [
        path("M70 -8 L96 -8 L96 -24 L112 -24 L112 0 L70 0 Z", WHITE, **RIM), rect(62, -8, 12, 8, WHITE, rx=2, **RIM)])
    t.part("can", "body", (68, -4, 84, 218), [
        rect(80, 0, 48, 16, "#CFD8DC", rx=4, **RIM),
        rect(72, 14, 76, 196, SKY, rx=14, **RIM), rect(72, 70, 76, 62, WHITE), rect(128, 24, 10, 176, "#4A9EE8", rx=5),
        *[circle(x, y, r, SKY_LIGHT, stroke=FOAM_RIM, stroke_width=2) for x, y, r in ((96, 98, 12), (114, 88, 8), (112, 112, 7))]])
    _mist(t, "body", 58, -4, color=WHITE)
    standard(t)
    t.anim("action", "presses the button: a puff of foam", bones={
        "button": move((0, 0, 0), (0.12, 0, -6), (0.45, 0, -6), (0.6, 0, 0))},
        slots={"puff": show((0, None), (0.12, "puff"), (0.6, None))})
    return t.save()


@tool
def shower():
    t = Tool("shower", doc="hand shower head on its hose, the spray to the lower left", point="where the water lands, 90 px below the head",
             kinds=["FACIAL_SHOWER"])
    t.bone("body", "root", 40, -110)
    holes = [circle(14 + x, -86 + y, 3.5, "#1E88E5") for x, y in
             ((0, 0), (14, -6), (-12, 8), (6, 12), (22, 6), (-6, 22), (12, 24), (-18, -6), (0, -14))]
    t.part("head", "body", (-40, -160, 240, 180), [
        path("M96 -108 C130 -96 160 -40 196 12", fill="none", stroke=CREAM, stroke_width=24, stroke_linecap="round"),
        path("M96 -108 C130 -96 160 -40 196 12", fill="none", stroke=METAL, stroke_width=16, stroke_linecap="round"),
        path("M44 -124 L104 -114 L100 -96 L48 -100 Z", METAL, **RIM),
        ellipse(16, -86, 48, 34, METAL, **RIM, transform="rotate(-30 16 -86)"),
        ellipse(12, -80, 38, 25, SKY_LIGHT, transform="rotate(-30 12 -80)"), *holes])
    streams = lambda k: [stroke(f"M{-8 + i * 12} {-60 + i * 4} L{-34 + i * 14 + k * 3} {-4 + i * 2}", WATER, 4,
                                stroke_dasharray="9 7", stroke_dashoffset=k * 8) for i in range(5)]
    t.part("water", "body", (-40, -70, 100, 74), streams(0), attachment="water_a", show=False)
    t.part("water", "body", (-40, -70, 100, 74), streams(1), attachment="water_b")
    standard(t)
    t.anim("action", "water runs in streams", bones={"body": rot((0, 0), (0.3, 4), (0.6, -4), (0.8, 0))},
           slots={"water": show(*[(i * 0.1, "water_a" if i % 2 == 0 else "water_b") for i in range(8)], (0.8, None))})
    return t.save()


@tool
def hair_dryer():
    t = Tool("hair_dryer", doc="hair dryer, the nozzle to the left", point="where the warm air lands, 50 px in front of the nozzle",
             kinds=["DRYER"])
    t.bone("body", "root", 50, 0)
    t.part("dryer", "body", (30, -66, 190, 216), [
        rect(120, 30, 40, 110, PINK_DEEP, rx=14, **RIM, transform="rotate(12 140 40)"),
        rect(132, 60, 14, 22, PINK_LIGHT, rx=4, transform="rotate(12 140 40)"),
        path("M40 -22 L90 -32 L90 32 L40 22 Z", PURPLE, **RIM),
        circle(146, 0, 62, PINK, **RIM), circle(160, 0, 34, PINK_DEEP), circle(160, 0, 24, PINK_LIGHT),
        *[line(150, -14 + i * 9, 170, -14 + i * 9, PINK_DEEP, 3) for i in range(4)], rect(96, -50, 36, 10, PINK_LIGHT, rx=5)])
    air = [stroke(f"M30 {y} q-12 -8 -24 0 q-12 8 -24 0", CREAM, 8) for y in (-16, 0, 16)] + \
          [stroke(f"M30 {y} q-12 -8 -24 0 q-12 8 -24 0", "#FFB74D", 4) for y in (-16, 0, 16)]
    t.part("air", "body", (-22, -26, 56, 52), air, show=False)
    standard(t)
    buzz(t, length=0.8, amp=2, note="hums with a small shake, warm air streaming")
    t.sk.animations["action"]["slots"] = {"air": show((0, "air"), (0.8, None))}
    return t.save()


@tool
def shampoo():
    t = Tool("shampoo", doc="shampoo bottle upside down, the flip cap down", point="just below the cap, where the shampoo lands",
             kinds=["SHAMPPOO"])
    t.bone("body", "root", 0, -40)
    t.part("bottle", "body", (-52, -246, 104, 216), [
        path("M-44 -240 L44 -240 L44 -110 Q44 -80 20 -66 L-20 -66 Q-44 -80 -44 -110 Z", MINT, **RIM),
        rect(24, -232, 12, 130, "#3E9A90", rx=6), rect(-30, -200, 52, 70, WHITE, rx=10),
        *[circle(-14 + i * 14, -176 + (i % 2) * 14, 6, MINT_LIGHT, stroke=FOAM_RIM, stroke_width=1.5) for i in range(4)],
        rect(-22, -70, 44, 30, PINK, rx=6, **RIM), rect(-8, -42, 16, 8, PINK_DEEP, rx=2)])
    t.part("blob", "root", (-20, -36, 40, 40), [path("M0 -34 C8 -20 18 -12 16 -2 Q0 8 -16 -2 C-18 -12 -8 -20 0 -34 Z",
                                                     "#E0F2F1", stroke=FOAM_RIM, stroke_width=2)], show=False)
    standard(t)
    t.anim("action", "squeezes out a dollop", bones={"body": scale((0, 1, 1), (0.2, 1.08, 0.95), (0.45, 1.08, 0.95), (0.6, 1, 1))},
           slots={"blob": show((0, None), (0.25, "blob"), (0.6, "blob"))})
    return t.save()


@tool
def comb():
    t = Tool("comb", doc="wide-tooth comb, the teeth up", point="the middle of the teeth", kinds=["COMB"])
    t.bone("body", "root", 0, 0)
    teeth = [rect(-70 + i * 14, -24, 8, 40, PINK, rx=4, **RIM) for i in range(11)]
    t.part("comb", "body", (-84, -30, 168, 84), [*teeth, rect(-80, 10, 160, 40, PINK, rx=14, **RIM),
                                                 rect(-70, 18, 140, 8, PINK_LIGHT, rx=4)])
    standard(t)
    stroke_along(t, dy=-24, length=0.7, note="combs down through the hair")
    t.sk.animations["action"]["bones"]["body"] = move((0, 0, 0), (0.35, 0, -40), (0.5, 0, -40), (0.7, 0, 0))
    return t.save()


@tool
def scissors():
    t = Tool("scissors", doc="hair scissors, the blades up", point="where the blades cross, near their tips",
             kinds=["SCISSOR", "HAIR"])
    t.bone("body", "root", 0, 0)
    t.bone("blade_l", "body", 0, 70)
    t.bone("blade_r", "body", 0, 70)
    t.part("blade_l", "blade_l", (-50, -12, 72, 176), [
        path("M-4 74 L-14 -6 Q-10 -10 -6 -6 L10 74 Z", METAL, **RIM),
        circle(-18, 128, 22, "none", stroke=CREAM, stroke_width=14), circle(-18, 128, 22, "none", stroke=PINK, stroke_width=9),
        path("M2 74 L-10 108", fill="none", stroke=PINK, stroke_width=10, stroke_linecap="round")])
    t.part("blade_r", "blade_r", (-22, -12, 72, 176), [
        path("M4 74 L14 -6 Q10 -10 6 -6 L-10 74 Z", METAL_SHINE, **RIM),
        circle(18, 128, 22, "none", stroke=CREAM, stroke_width=14), circle(18, 128, 22, "none", stroke=PINK, stroke_width=9),
        path("M-2 74 L10 108", fill="none", stroke=PINK, stroke_width=10, stroke_linecap="round")])
    t.part("screw", "body", (-8, 62, 16, 16), [circle(0, 70, 5, METAL_SHADE, stroke=CREAM, stroke_width=2)])
    standard(t)
    t.anim("action", "snips twice", bones={
        "blade_l": rot((0, 0), (0.12, -14), (0.25, 0), (0.37, -14), (0.5, 0)),
        "blade_r": rot((0, 0), (0.12, 14), (0.25, 0), (0.37, 14), (0.5, 0))})
    return t.save()


@tool
def trimmer():
    t = Tool("trimmer", doc="electric beard trimmer, the comb head up", point="the middle of the cutting edge", kinds=["RAZOR"])
    t.bone("body", "root", 0, 0)
    teeth = [rect(-26 + i * 7, -2, 4, 12, METAL, rx=1) for i in range(8)]
    t.part("trimmer", "body", (-36, -6, 72, 236), [
        *teeth, rect(-30, 8, 60, 16, METAL, rx=3, **RIM),
        path("M-30 22 L30 22 L24 210 Q0 226 -24 210 Z", "#5C8FD6", **RIM), path("M14 30 L24 30 L18 204 L9 206 Z", "#4A79BE"),
        rect(-10, 70, 20, 36, SKY_LIGHT, rx=10), circle(0, 88, 5, "#4A79BE"), circle(0, 180, 4, "#A5D6A7")])
    standard(t)
    buzz(t, length=0.6, amp=2, note="buzzes as it shaves")
    return t.save()


@tool
def razor():
    t = Tool("razor", doc="safety razor, the blade head up", point="the middle of the blade edge", kinds=["RAZOR"])
    t.bone("body", "root", 0, 0)
    t.part("razor", "body", (-52, -8, 104, 236), [
        rect(-46, -4, 92, 30, "#CFD8DC", rx=8, **RIM), rect(-40, 0, 80, 6, METAL_SHINE, rx=2),
        rect(-40, 16, 80, 4, METAL_SHADE, rx=2),
        rect(-8, 24, 16, 20, "#90A4AE", rx=3, **RIM),
        *handle(0, 40, 222, 22, PINK, PINK_DEEP), *[rect(-11, 120 + i * 14, 22, 5, PINK_LIGHT, rx=2) for i in range(4)]])
    standard(t)
    stroke_along(t, dy=-22, length=0.6, note="shaves in a downward stroke")
    return t.save()


# -- teeth, eyes, nose ------------------------------------------------------
@tool
def toothbrush():
    t = Tool("toothbrush", doc="toothbrush, the head up and the bristles to the left", point="the middle of the bristles",
             kinds=["BRUSH_TEETH"])
    t.bone("body", "root", 0, 0)
    tufts = [rect(-14, -30 + i * 12, 18, 9, WHITE if i % 2 else SKY_LIGHT, rx=3) for i in range(5)]
    t.part("brush", "body", (-20, -40, 58, 300), [
        *[rect(-16, -32 + i * 12, 22, 13, CREAM, rx=4) for i in range(5)], *tufts,
        rect(2, -36, 22, 74, MINT, rx=10, **RIM),
        path("M6 34 L20 34 L24 120 L2 120 Z", MINT, **RIM),
        *handle(13, 116, 256, 30, MINT, "#3E9A90"), rect(6, 150, 14, 50, MINT_LIGHT, rx=7)])
    standard(t)
    wiggle(t, angle=4, reach=14, length=0.6, note="brushes side to side")
    return t.save()


@tool
def water_flosser():
    t = Tool("water_flosser", doc="water flosser with its thin nozzle up", point="the tip of the nozzle",
             kinds=["WATER_TOOTHPICK"])
    t.bone("body", "root", 0, 0)
    t.part("flosser", "body", (-30, -4, 60, 260), [
        path("M-2 0 L2 0 L5 70 L-5 70 Z", WHITE, **RIM), rect(-9, 66, 18, 16, SKY, rx=3, **RIM),
        path("M-22 80 L22 80 L26 240 Q0 256 -26 240 Z", WHITE, **RIM), path("M12 88 L22 88 L24 236 L14 240 Z", "#E3EAF0"),
        rect(-8, 110, 16, 28, SKY, rx=8), rect(-18, 196, 36, 30, SKY_LIGHT, rx=6)])
    jet = [stroke(f"M0 -2 L{x} -40", WATER, 3, stroke_dasharray="6 5") for x in (-6, 0, 6)]
    t.part("jet", "body", (-12, -44, 24, 46), jet, show=False)
    standard(t)
    buzz(t, length=0.6, amp=1.5, note="pulses a jet of water")
    t.sk.animations["action"]["slots"] = {"jet": show((0, "jet"), (0.6, None))}
    return t.save()


@tool
def braces():
    t = Tool("braces", doc="a set of braces held by its wire; the bands come in three colours", point="the middle of the arch",
             kinds=["BRACE"])
    t.bone("body", "root", 0, 0)
    band = {"pink": PINK, "blue": SKY, "purple": PURPLE}
    def arch(c):
        brackets = []
        for i in range(7):
            x = -54 + i * 18
            y = 4 - (9 - abs(i - 3) * 3)
            brackets += [rect(x - 6, y - 6, 12, 12, METAL, rx=2, **RIM), rect(x - 4, y - 2, 8, 4, band[c], rx=1)]
        return [path("M-62 4 Q0 -16 62 4", fill="none", stroke=CREAM, stroke_width=7),
                path("M-62 4 Q0 -16 62 4", fill="none", stroke=METAL_SHADE, stroke_width=3), *brackets]
    variants(t, "arch", "body", (-70, -20, 140, 36), arch, ["pink", "blue", "purple"])
    standard(t)
    press(t, depth=6, note="clicks onto the teeth")
    return t.save()


@tool
def lens_case():
    t = Tool("lens_case", doc="contact-lens case with a lens ready on top; three lens colours. The lens sprites "
             "for the ContactLens component are sprites/tools/lens_<colour>_{front,back}.svg",
             point="the middle of the lens on top", kinds=["CONTACT_LENS"])
    t.bone("body", "root", 0, 0)
    t.part("case", "body", (-70, 10, 140, 76), [
        rect(-64, 30, 128, 40, MINT_LIGHT, rx=20, **RIM), circle(-34, 40, 26, WHITE, **RIM), circle(34, 40, 26, WHITE, **RIM),
        circle(-34, 40, 18, "#E0F7FA"), circle(34, 40, 18, "#E0F7FA"),
        path("M-10 40 L10 40", fill="none", stroke=MINT, stroke_width=6, stroke_linecap="round")])
    variants(t, "lens", "body", (-26, -22, 52, 44), lambda c: [
        circle(0, 0, 19, LENS[c][0], opacity=0.85, stroke=CREAM, stroke_width=3), circle(0, 0, 8, LENS[c][1], opacity=0.9),
        circle(-7, -7, 4, WHITE, opacity=0.8)], ["blue", "green", "violet"])
    standard(t)
    press(t, depth=8, note="offers the lens to the eye")
    return t.save()


@tool
def nose_strip():
    t = Tool("nose_strip", doc="pore strip for the nose, its wings spread", point="the middle of the strip", kinds=["NOSE"])
    t.bone("body", "root", 0, 0)
    t.part("strip", "body", (-66, -34, 132, 68), [
        path("M-60 -26 Q-30 -32 -10 -12 Q0 -6 10 -12 Q30 -32 60 -26 Q66 0 60 26 Q30 32 10 12 Q0 6 -10 12 Q-30 32 -60 26 Q-66 0 -60 -26 Z",
             "#FFE0C2", **RIM),
        *[circle(x, y, 2, "#E8BE98") for x, y in ((-40, -8), (-30, 8), (-46, 10), (40, -8), (30, 8), (46, 10), (0, 0))]])
    standard(t)
    press(t, depth=6, note="smooths onto the nose")
    return t.save()


@tool
def nose_wax():
    t = Tool("nose_wax", doc="nose wax stick, the wax blob up", point="the wax blob", kinds=["NOSE_WAX"])
    t.bone("body", "root", 0, 0)
    t.part("stick", "body", (-22, -18, 44, 200), [
        *handle(0, 10, 176, 14, WOOD, WOOD_SHADE),
        path("M0 -14 C14 -14 18 4 12 18 Q0 28 -12 18 C-18 4 -14 -14 0 -14 Z", "#8BC34A", **RIM),
        path("M4 -8 C10 -4 12 6 9 14 L5 14 C7 6 6 0 2 -6 Z", "#C5E1A5")])
    standard(t)
    t.anim("action", "dips in and twists", bones={"body": merge(move((0, 0, 0), (0.2, 0, 10), (0.5, 0, 10), (0.7, 0, 0)),
                                                                rot((0, 0), (0.3, 12), (0.5, -12), (0.7, 0)))})
    return t.save()


# -- body care -------------------------------------------------------------
@tool
def cannula():
    t = Tool("cannula", doc="liposuction cannula with its handle and tube", point="the tip of the cannula", kinds=["LIPOSUCTION"])
    t.bone("body", "root", 0, 0)
    t.part("tube", "body", (-10, 170, 90, 100), [path("M0 190 C0 250 60 240 70 262", fill="none", stroke=CREAM, stroke_width=16,
                                                       stroke_linecap="round")], attachment="tube_rim")
    t.part("flow", "body", (-10, 170, 90, 100), [path("M0 190 C0 250 60 240 70 262", fill="none", stroke=WHITE, stroke_width=9,
                                                       stroke_linecap="round")], attachment="flow")
    t.part("cannula", "body", (-20, -6, 40, 204), [
        rect(-3.5, -2, 7, 110, METAL, rx=3, **RIM), circle(0, 10, 2, METAL_SHADE),
        rect(-14, 104, 28, 90, SKY, rx=8, **RIM), *[rect(-14, 118 + i * 14, 28, 5, "#4A9EE8") for i in range(4)]])
    standard(t)
    stroke_along(t, dy=-18, length=0.8, note="works in and out while the tube fills")
    t.sk.animations["action"]["slots"] = {"flow": fade((0, "FFFFFFFF"), (0.4, "FFE08AFF"), (0.8, "FFFFFFFF"))}
    return t.save()


@tool
def suture_needle():
    t = Tool("suture_needle", doc="curved suture needle with its thread", point="the point of the needle", kinds=["SUTURE"])
    t.bone("body", "root", 0, 0)
    t.part("needle", "body", (-16, -30, 150, 230), [
        path("M66 40 C90 90 100 150 140 196", fill="none", stroke=CREAM, stroke_width=9, stroke_linecap="round"),
        path("M66 40 C90 90 100 150 140 196", fill="none", stroke=PINK, stroke_width=5, stroke_linecap="round"),
        path("M0 0 C14 -26 62 -24 70 40", fill="none", stroke=CREAM, stroke_width=14, stroke_linecap="round"),
        path("M0 0 C14 -26 62 -24 70 40", fill="none", stroke=METAL_SHADE, stroke_width=8, stroke_linecap="round"),
        path("M8 -10 C20 -20 50 -18 58 6", fill="none", stroke=METAL_SHINE, stroke_width=2.5, stroke_linecap="round"),
        circle(70, 40, 6, METAL, stroke=CREAM, stroke_width=3)])
    standard(t)
    t.anim("action", "stitches: dips and pulls the thread through", bones={"body": merge(
        rot((0, 0), (0.25, -25), (0.5, 0), (0.75, -25), (1.0, 0)), move((0, 0, 0), (0.25, 8, -6), (0.5, 0, 0), (0.75, 8, -6), (1.0, 0, 0)))})
    return t.save()


@tool
def bandage_roll():
    t = Tool("bandage_roll", doc="bandage roll with its loose end down", point="the loose end of the bandage", kinds=["BANDAGES"])
    t.bone("body", "root", 0, 0)
    t.bone("roll", "body", 0, -60)
    t.part("tail", "body", (-34, -60, 68, 70), [rect(-30, -60, 60, 66, WHITE, rx=4, **RIM),
                                                *[line(-24, -40 + i * 14, 24, -40 + i * 14, "#E3EAF0", 2) for i in range(4)]])
    t.part("roll", "roll", (-44, -104, 88, 88), [circle(0, -60, 40, WHITE, **RIM), circle(0, -60, 28, "#EEF3F6"),
                                                  circle(0, -60, 12, CREAM, stroke="#D7CCC8", stroke_width=3)])
    standard(t)
    t.anim("action", "unrolls a turn of bandage", bones={"roll": merge(rot((0, 0), (0.8, -360)), move((0, 0, 0), (0.4, 0, 10), (0.8, 0, 0)))})
    return t.save()


@tool
def dressing():
    t = Tool("dressing", doc="adhesive wound dressing", point="the middle of the pad", kinds=["WOUND_DRESSINGS"])
    t.bone("body", "root", 0, 0)
    t.part("dressing", "body", (-74, -30, 148, 60), [
        rect(-70, -26, 140, 52, "#FFD8B5", rx=24, **RIM), rect(-26, -20, 52, 40, WHITE, rx=6),
        rect(-20, -14, 40, 28, "#FCE4EC", rx=4),
        *[circle(x, y, 2, "#EDBB92") for x in (-56, -44, 44, 56) for y in (-8, 8)]])
    standard(t)
    press(t, depth=6, note="presses the dressing on")
    return t.save()


@tool
def wax_spatula():
    t = Tool("wax_spatula", doc="wooden wax spatula with warm wax on its end", point="the middle of the waxed end",
             kinds=["WAX"])
    t.bone("body", "root", 0, 0)
    t.part("spatula", "body", (-26, -28, 52, 240), [
        rect(-18, -20, 36, 224, WOOD, rx=18, **RIM), rect(6, -8, 6, 200, WOOD_SHADE, rx=3),
        path("M-18 0 Q-18 -24 0 -24 Q18 -24 18 0 L18 30 Q8 38 0 30 Q-8 22 -18 32 Z", YELLOW_DEEP, **RIM),
        path("M4 -18 Q12 -16 13 -4 L13 14 L8 14 L8 -4 Q8 -12 2 -16 Z", "#FFE08A")])
    standard(t)
    stroke_along(t, dy=-20, length=0.7, note="spreads the wax in a stroke")
    return t.save()


@tool
def wax_strip():
    t = Tool("wax_strip", doc="cloth wax strip with a pull tab; skin `mask` is a peel-off mask sheet",
             point="the middle of the strip", kinds=["PEEL_OFF_WAX", "WAX"])
    t.bone("body", "root", 0, 0)
    t.bone("tab", "body", -60, 0)
    look = {"wax": (CREAM, YELLOW_DEEP), "mask": ("#C5E1A5", "#8BC34A")}
    variants(t, "strip", "body", (-70, -28, 150, 56), lambda c: [
        rect(-60, -24, 136, 48, look[c][0], rx=6, **RIM), rect(-30, -16, 100, 32, look[c][1], rx=4, opacity=0.8)],
        ["wax", "mask"])
    t.part("tab", "tab", (-86, -24, 34, 48), [rect(-82, -20, 28, 40, PINK, rx=6, **RIM)])
    standard(t)
    t.anim("action", "pats the strip down, then the tab lifts", bones={"body": move((0, 0, 0), (0.2, 0, -6), (0.4, 0, 0)),
                                                                         "tab": rot((0, 0), (0.4, 0), (0.7, -30), (0.9, 0))})
    return t.save()


# -- nails, hands, feet ----------------------------------------------------
@tool
def nail_clipper():
    t = Tool("nail_clipper", doc="nail clipper seen from the side, the jaws to the left", point="the jaws",
             kinds=["NAIL_CLIPPING"])
    t.bone("body", "root", 0, 0)
    t.bone("lever", "body", 120, -8)
    t.part("clipper", "body", (-10, -20, 150, 42), [
        path("M-4 -4 L130 -12 Q140 -4 130 4 L-4 12 Q-8 4 -4 -4 Z", METAL, **RIM),
        path("M-4 4 L130 -2 L130 4 L-4 12 Z", METAL_SHADE), circle(118, -4, 5, METAL_SHADE)])
    t.part("lever", "lever", (-10, -52, 154, 48), [
        path("M6 -30 Q60 -48 136 -24 Q142 -14 130 -14 Q60 -32 10 -14 Z", PINK, **RIM),
        path("M20 -30 Q60 -40 120 -26", fill="none", stroke=PINK_LIGHT, stroke_width=3, stroke_linecap="round")])
    standard(t)
    t.anim("action", "clips: the lever snaps down and springs back", bones={
        "lever": rot((0, 0), (0.1, -8), (0.2, 0), (0.45, 0)), "body": rot((0, 0), (0.1, 2), (0.2, 0), (0.45, 0))})
    return t.save()


@tool
def nail_file():
    t = Tool("nail_file", doc="emery nail file", point="the middle of the filing end", kinds=["NAIL_FILE"])
    t.bone("body", "root", 0, 0)
    grit = [circle(x, y, 1.6, "#C2185B") for x in (-6, 0, 6) for y in range(-10, 90, 12)]
    t.part("file", "body", (-20, -24, 40, 248), [rect(-14, -20, 28, 240, PINK, rx=14, **RIM), rect(-14, 100, 28, 120, PURPLE_LIGHT, rx=14),
                                                  rect(-14, 100, 28, 10, PURPLE_LIGHT), *grit])
    standard(t)
    t.anim("action", "files to and fro", bones={"body": move(*[(i * 0.1, 14 if i % 2 else -14, 0) for i in range(6)], (0.6, 0, 0))})
    t.sk.animations["action"]["bones"]["body"]["translate"][0] = {"time": 0, "x": 0, "y": 0}
    return t.save()


@tool
def nail_polish():
    t = Tool("nail_polish", doc="nail-polish brush on its cap, a drop of colour on the tip; three colours",
             point="the tip of the brush", kinds=["NAIL_PAINTING"])
    t.bone("body", "root", 0, 0)
    t.part("cap", "body", (-24, 30, 48, 150), [rect(-2, 30, 4, 40, "#9E9E9E"), rect(-18, 66, 36, 110, DARK, rx=10, **RIM),
                                               rect(-10, 74, 6, 90, "#6D5656", rx=3)])
    variants(t, "tip", "body", (-12, -6, 24, 44), lambda c: [
        path("M0 -2 C8 8 9 24 7 36 L-7 36 C-9 24 -8 8 0 -2 Z", POLISH[c][0], **RIM),
        path("M2 2 C5 10 6 20 5 30 L3 30 C3 20 2 12 0 4 Z", POLISH[c][1])], ["pink", "purple", "mint"])
    variants(t, "ring", "body", (-22, 160, 44, 22), lambda c: [rect(-18, 164, 36, 14, POLISH[c][0], rx=3, **RIM)],
             ["pink", "purple", "mint"])
    standard(t)
    stroke_along(t, dy=12, length=0.6, note="paints in two strokes")
    return t.save()


@tool
def nail_decor():
    t = Tool("nail_decor", doc="a nail decoration on a picker stick; three designs", point="the decoration", kinds=["NAIL_DECOR"])
    t.bone("body", "root", 0, 0)
    t.part("picker", "body", (-12, 6, 24, 200), handle(0, 14, 200, 10, PURPLE_LIGHT, PURPLE))
    def piece(kind):
        if kind == "heart":
            return [path("M0 14 C-24 -2 -16 -22 0 -10 C16 -22 24 -2 0 14 Z", PINK, **RIM)]
        if kind == "star":
            pts = " ".join(f"{(18 if i % 2 == 0 else 8) * __import__('math').sin(i * 0.6283):.1f},"
                           f"{-(18 if i % 2 == 0 else 8) * __import__('math').cos(i * 0.6283):.1f}" for i in range(10))
            return [path(f"M{pts.replace(' ', ' L')} Z", YELLOW, **RIM)]
        return [circle(0, 0, 16, WHITE, **RIM), *[circle(x, y, 4, c) for x, y, c in
                                                   ((-6, -6, PINK), (7, -4, SKY), (-4, 7, MINT), (6, 7, PURPLE))]]
    variants(t, "piece", "body", (-24, -26, 48, 46), piece, ["heart", "star", "dots"])
    standard(t)
    press(t, depth=6, note="sets the piece on the nail")
    return t.save()


@tool
def ring():
    t = Tool("ring", doc="finger ring; gold, pearl or gem", point="the middle of the band", kinds=["NAIL_JEWELRY"])
    t.bone("body", "root", 0, 0)
    stone = {"gold": (YELLOW, YELLOW_DEEP), "pearl": ("#FFF8EC", "#E8DCC8"), "gem": ("#BA68C8", "#8E44AD")}
    def look(c):
        band = YELLOW_DEEP if c != "pearl" else "#CFD8DC"
        return [ellipse(0, 0, 34, 16, "none", stroke=CREAM, stroke_width=14), ellipse(0, 0, 34, 16, "none", stroke=band, stroke_width=8),
                circle(0, -22, 14, stone[c][0], **RIM), circle(4, -18, 6, stone[c][1]), circle(-4, -26, 3, WHITE)]
    variants(t, "ring", "body", (-44, -40, 88, 66), look, ["gold", "pearl", "gem"])
    standard(t)
    press(t, depth=6, note="slides onto the finger")
    return t.save()


@tool
def bracelet():
    t = Tool("bracelet", doc="bracelet; beads, gold or charms", point="the middle of the bracelet", kinds=["NAIL_JEWELRY"])
    t.bone("body", "root", 0, 0)
    import math
    def look(c):
        if c == "gold":
            return [ellipse(0, 0, 52, 24, "none", stroke=CREAM, stroke_width=16), ellipse(0, 0, 52, 24, "none", stroke=YELLOW_DEEP, stroke_width=10),
                    ellipse(0, -2, 48, 21, "none", stroke="#FFE08A", stroke_width=3)]
        cols = [PINK, SKY, MINT, YELLOW, PURPLE]
        beads = [circle(52 * math.cos(a * math.pi / 7), 24 * math.sin(a * math.pi / 7), 8, cols[a % 5], stroke=CREAM, stroke_width=3)
                 for a in range(14)]
        if c == "charm":
            beads = [ellipse(0, 0, 52, 24, "none", stroke=CREAM, stroke_width=8), ellipse(0, 0, 52, 24, "none", stroke=METAL_SHADE, stroke_width=3),
                     path("M0 40 C-14 30 -10 18 0 26 C10 18 14 30 0 40 Z", PINK, **RIM), circle(-32, 30, 7, YELLOW, **RIM),
                     circle(32, 30, 7, SKY, **RIM)]
        return beads
    variants(t, "bracelet", "body", (-64, -34, 128, 80), look, ["beads", "gold", "charm"])
    standard(t)
    press(t, depth=6, note="slips over the wrist")
    return t.save()


@tool
def henna_cone():
    t = Tool("henna_cone", doc="henna cone, the fine tip up", point="the tip of the cone", kinds=["FEET_DRAW", "FACEPAINTING"])
    t.bone("body", "root", 0, 0)
    t.part("cone", "body", (-34, -6, 68, 196), [
        path("M-3 0 L3 0 L28 150 Q0 162 -28 150 Z", "#F2D0A4", **RIM), path("M3 0 L28 150 L18 154 Z", "#E3B985"),
        rect(-3, -2, 6, 10, "#8D4A2B", rx=2), path("M-26 148 Q0 160 26 148 L22 186 Q0 194 -22 186 Z", PINK, **RIM),
        path("M-20 166 Q0 172 20 166", fill="none", stroke=PINK_LIGHT, stroke_width=3)])
    standard(t)
    dab(t, note="draws small curls")
    return t.save()


# -- hair colour and decor -------------------------------------------------
@tool
def hair_dye():
    t = Tool("hair_dye", doc="hair-dye applicator bottle, the nozzle down; three dyes", point="just below the nozzle",
             kinds=["HAIR"])
    t.bone("body", "root", 0, -20)
    def look(c):
        h = HAIR[c]
        return [path("M-30 -220 L30 -220 L30 -80 Q30 -60 10 -52 L-10 -52 Q-30 -60 -30 -80 Z", WHITE, **RIM),
                rect(-30, -170, 60, 90, h["front"], rx=0), rect(14, -214, 8, 120, "#E3EAF0", rx=4),
                rect(-12, -56, 24, 16, h["back"], rx=3, **RIM), path("M-5 -40 L5 -40 L2 -22 L-2 -22 Z", h["back"], **RIM),
                rect(-34, -230, 68, 14, h["light"], rx=5, **RIM)]
    variants(t, "bottle", "body", (-40, -236, 80, 218), look, ["pink", "lavender", "mint"])
    standard(t)
    t.anim("action", "squeezes the dye through the hair", bones={"body": merge(
        scale((0, 1, 1), (0.2, 1.08, 0.95), (0.5, 1.08, 0.95), (0.7, 1, 1)), move((0, 0, 0), (0.35, 0, -16), (0.7, 0, 0)))})
    return t.save()


@tool
def hair_decor():
    t = Tool("hair_decor", doc="hair decoration; bow, flower or tiara", point="the middle of the piece", kinds=["HAIR_DECOR"])
    t.bone("body", "root", 0, 0)
    import math
    def look(c):
        if c == "bow":
            return [path("M0 0 C-20 -30 -54 -24 -50 0 C-54 24 -20 30 0 0 Z", PINK, **RIM),
                    path("M0 0 C20 -30 54 -24 50 0 C54 24 20 30 0 0 Z", PINK, **RIM),
                    path("M-6 4 L-18 32 L-8 30 L0 8 Z", PINK_DEEP), path("M6 4 L18 32 L8 30 L0 8 Z", PINK_DEEP),
                    circle(0, 0, 10, PINK_DEEP, **RIM)]
        if c == "flower":
            petals = [circle(22 * math.cos(a * 1.2566), 22 * math.sin(a * 1.2566), 16, PURPLE_LIGHT, **RIM) for a in range(5)]
            return petals + [circle(0, 0, 13, YELLOW, **RIM)]
        return [path("M-50 20 L-40 -10 L-22 10 L0 -30 L22 10 L40 -10 L50 20 Z", YELLOW, **RIM),
                circle(0, -8, 7, PINK, stroke=CREAM, stroke_width=2), circle(-30, 8, 5, SKY), circle(30, 8, 5, SKY),
                rect(-52, 16, 104, 10, YELLOW_DEEP, rx=4, **RIM)]
    variants(t, "decor", "body", (-62, -40, 124, 78), look, ["bow", "flower", "tiara"])
    standard(t)
    press(t, depth=6, note="clips into the hair")
    return t.save()
