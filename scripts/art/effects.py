"""Effects: the hint marker, what follows a working tool (mist, foam, drops, sparkles), the pop of a
finished area, the win burst, the countdown bell, the fade sprite and the contact-lens sprites.

Each animated effect is a skeleton under skeletons/effects/ with one animation, and a prefab under
prefabs/effects/ (the hint marker: prefabs/Hint.prefab.json) that plays it, ready to be a spawn
template of AutoSpawnObject, the level's hint template or the countdown's bell.
"""
import math

from palette import CREAM, FOAM_RIM, LENS, WHITE
from svg import circle, ellipse, path, rect, stroke, svg, write, write_json
from toolkit import (Tool, PINK, PINK_LIGHT, WATER, WATER_LIGHT, YELLOW, YELLOW_DEEP, merge, move, rot, scale, fade)

EFFECTS = []


def effect(fn):
    EFFECTS.append(fn)
    return fn


def star(cx, cy, r, fill, inner=0.38, **kw):
    pts = []
    for i in range(8):
        rr = r if i % 2 == 0 else r * inner
        a = i * math.pi / 4
        pts.append(f"{cx + rr * math.sin(a):.1f} {cy - rr * math.cos(a):.1f}")
    return path("M" + " L".join(pts) + " Z", fill, **kw)


def opacity(*pairs):
    return fade(*[(t, f"FFFFFF{round(a * 255):02X}") for t, a in pairs])


@effect
def hint():
    t = Tool("hint", folder="effects", doc="hint marker: a soft ring that breathes, a ripple going out from it",
             point="the target point (its middle)")
    t.bone("ring", "root", 0, 0)
    t.bone("ripple", "root", 0, 0)
    t.part("ripple", "ripple", (-44, -44, 88, 88), [circle(0, 0, 38, "none", stroke=WHITE, stroke_width=5)])
    t.part("ring", "ring", (-44, -44, 88, 88), [
        circle(0, 0, 36, "none", stroke=CREAM, stroke_width=10), circle(0, 0, 36, "none", stroke=PINK, stroke_width=5,
                                                                         stroke_dasharray="14 8"),
        circle(0, 0, 12, PINK_LIGHT, stroke=WHITE, stroke_width=3)])
    t.anim("idle", "the ring breathes; a ripple grows from it and fades", loop=True,
           bones={"ring": merge(scale((0, 1, 1), (0.6, 0.86, 0.86), (1.2, 1, 1)), rot((0, 0), (0.6, -15), (1.2, 0))),
                  "ripple": scale((0, 0.9, 0.9), (1.2, 1.6, 1.6))},
           # The ripple starts again unseen: it fades in from under the ring.
           slots={"ripple": opacity((0, 0), (0.12, 0.9), (1.2, 0))})
    return t.save()


@effect
def mist():
    t = Tool("mist", folder="effects", doc="spray mist: a puff of droplets that spreads and fades", point="the middle of the puff")
    t.bone("puff", "root", 0, 0)
    dots = [(0, 0, 10), (-18, -10, 7), (16, -12, 8), (-12, 14, 8), (14, 12, 6), (-28, 4, 5), (28, 2, 5), (0, -24, 5), (2, 24, 5)]
    t.part("puff", "puff", (-40, -36, 80, 72), [circle(x, y, r, WHITE, stroke=FOAM_RIM, stroke_width=2, opacity=0.85)
                                                for x, y, r in dots])
    t.anim("play", "spreads from half size to 1.5 and fades out", bones={"puff": scale((0, 0.5, 0.5), (0.6, 1.5, 1.5))},
           slots={"puff": opacity((0, 1), (0.25, 0.9), (0.6, 0))})
    return t.save()


@effect
def foam():
    t = Tool("foam", folder="effects", doc="foam bubbles: a cluster that swells, then pops away", point="the middle of the cluster")
    t.bone("bubbles", "root", 0, 0)
    bub = [(0, 0, 16), (-20, 8, 11), (18, 10, 12), (-8, -18, 10), (14, -14, 8), (-26, -10, 6), (30, -4, 6)]
    items = []
    for x, y, r in bub:
        items += [circle(x, y, r, WHITE, stroke=FOAM_RIM, stroke_width=3), circle(x - r * 0.35, y - r * 0.35, r * 0.25, "#E3F2FD")]
    t.part("bubbles", "bubbles", (-40, -34, 80, 64), items)
    t.anim("play", "swells from nothing, holds, then pops and fades", bones={
        "bubbles": scale((0, 0.2, 0.2), (0.25, 1.05, 1.05), (0.6, 1, 1), (0.8, 1.3, 1.3))},
        slots={"bubbles": opacity((0, 1), (0.6, 1), (0.8, 0))})
    return t.save()


@effect
def drops():
    t = Tool("drops", folder="effects", doc="water drops that fall and fade", point="where the drops start")
    t.bone("drops", "root", 0, 0)
    def drop(x, y, s):
        return path(f"M{x} {y - 12 * s} C{x + 5 * s} {y - 4 * s} {x + 8 * s} {y + 2 * s} {x + 7 * s} {y + 5 * s} "
                    f"Q{x} {y + 13 * s} {x - 7 * s} {y + 5 * s} C{x - 8 * s} {y + 2 * s} {x - 5 * s} {y - 4 * s} {x} {y - 12 * s} Z",
                    WATER, stroke=WHITE, stroke_width=2.5)
    t.part("drops", "drops", (-30, -24, 60, 56), [drop(-14, 0, 1.0), drop(10, -8, 0.8), drop(4, 16, 0.9), drop(-18, 20, 0.6)])
    t.anim("play", "falls 40 px and fades", bones={"drops": move((0, 0, 0), (0.6, 0, -40))},
           slots={"drops": opacity((0, 1), (0.35, 1), (0.6, 0))})
    return t.save()


@effect
def sparkle():
    t = Tool("sparkle", folder="effects", doc="sparkle: two stars that twinkle on and off", point="the middle of the big star")
    t.bone("star", "root", 0, 0)
    t.part("star", "star", (-34, -34, 68, 68), [star(0, 0, 26, YELLOW, stroke=WHITE, stroke_width=3),
                                                 star(20, -20, 9, WHITE, stroke=YELLOW, stroke_width=1.5)])
    t.anim("play", "grows, turns a little and shrinks away", bones={
        "star": merge(scale((0, 0.1, 0.1), (0.2, 1.1, 1.1), (0.6, 0.1, 0.1)), rot((0, 0), (0.6, 45)))},
        slots={"star": opacity((0, 1), (0.45, 1), (0.6, 0))})
    return t.save()


@effect
def pop():
    t = Tool("pop", folder="effects", doc="pop for a finished area: a ring bursts out with short rays", point="the area's middle")
    t.bone("ring", "root", 0, 0)
    t.bone("rays", "root", 0, 0)
    t.part("ring", "ring", (-40, -40, 80, 80), [circle(0, 0, 30, "none", stroke=WHITE, stroke_width=6),
                                                 circle(0, 0, 30, "none", stroke=PINK_LIGHT, stroke_width=3)])
    rays = []
    for i in range(8):
        a = i * math.pi / 4
        x0, y0, x1, y1 = 40 * math.sin(a), -40 * math.cos(a), 56 * math.sin(a), -56 * math.cos(a)
        rays.append(stroke(f"M{x0:.1f} {y0:.1f} L{x1:.1f} {y1:.1f}", YELLOW if i % 2 else PINK, 6))
    t.part("rays", "rays", (-62, -62, 124, 124), rays)
    t.anim("play", "the ring bursts from small to big; the rays fly out and fade", bones={
        "ring": scale((0, 0.3, 0.3), (0.5, 1.4, 1.4)), "rays": scale((0, 0.5, 0.5), (0.5, 1.3, 1.3))},
        slots={"ring": opacity((0, 1), (0.5, 0)), "rays": opacity((0, 0), (0.1, 1), (0.5, 0))})
    return t.save()


@effect
def win_burst():
    t = Tool("win_burst", folder="effects", doc="win burst: a ring of sparkles thrown out over the final look",
             point="the middle of the burst")
    colours = [YELLOW, PINK, WHITE, "#B39DDB", YELLOW, "#81D4FA", PINK, WHITE, YELLOW, "#A5D6A7"]
    keys_b, keys_s = {}, {}
    for i, c in enumerate(colours):
        a = i * 2 * math.pi / len(colours)
        r = 24 if i % 2 == 0 else 16
        name = f"star_{i}"
        t.bone(name, "root", 0, 0)
        t.part(name, name, (-r - 4, -r - 4, 2 * r + 8, 2 * r + 8),
               [star(0, 0, r, c, stroke=YELLOW_DEEP if c == WHITE else WHITE, stroke_width=2.5)], attachment=f"star_{i}")
        d = 170 + (i % 3) * 40
        dx, dy = round(d * math.sin(a), 1), round(d * math.cos(a), 1)
        delay = (i % 3) * 0.08
        keys_b[name] = merge(move((0, 0, 0), (delay, 0, 0), (delay + 0.7, dx, dy), (1.2, dx * 1.1, dy * 1.1 - 30)),
                             scale((0, 0, 0), (delay, 0.2, 0.2), (delay + 0.3, 1.2, 1.2), (1.2, 0.4, 0.4)),
                             rot((0, 0), (1.2, 90 if i % 2 else -90)))
        keys_s[name] = opacity((0, 1), (0.8, 1), (1.2, 0))
    t.box = [-260, -260, 260, 260]
    t.anim("play", "ten sparkles fly out from the middle, turn and fade", bones=keys_b, slots=keys_s)
    return t.save()


@effect
def bell():
    t = Tool("bell", folder="effects", doc="countdown bell, shown when the cucumber countdown reaches 0", point="the top of the bell (its hanger)")
    t.bone("bell", "root", 0, 0)
    t.part("bell", "bell", (-48, -6, 96, 100), [
        circle(0, 6, 7, YELLOW, stroke=YELLOW_DEEP, stroke_width=3),
        path("M0 10 C-20 10 -24 30 -24 46 C-24 58 -30 62 -36 70 L36 70 C30 62 24 58 24 46 C24 30 20 10 0 10 Z", YELLOW,
             stroke=YELLOW_DEEP, stroke_width=4, stroke_linejoin="round"),
        path("M-12 24 C-15 32 -15 42 -15 50", fill="none", stroke="#FFF3C4", stroke_width=5, stroke_linecap="round"),
        rect(-40, 66, 80, 10, YELLOW_DEEP, rx=5), circle(0, 84, 8, "#5D4037")])
    t.anim("idle", "hangs still, a slight sway", loop=True, bones={"bell": rot((0, 0), (1, 3), (2, 0))})
    t.anim("ring", "rings: swings 18 degrees each way, twice a second", loop=True,
           bones={"bell": rot((0, 0), (0.125, 18), (0.375, -18), (0.5, 0))})
    return t.save()


@effect
def confetti():
    """Falls for ever without a seam: each piece starts part-way down its fall, drops to below the
    view, jumps back above it in one step (out of sight) and falls on to where it began."""
    import random
    rnd = random.Random(13)
    t = Tool("confetti", folder="effects", doc="win confetti: paper bits that rain over the whole view, turning as they fall",
             point="the middle of the view (the rain covers 600 x 1100 around it)")
    colours = [PINK, YELLOW, "#4DB6AC", "#B39DDB", "#81D4FA", PINK_LIGHT, "#FF8A65", WHITE]
    length, top, bottom = 3.0, 560.0, -560.0
    bones, slots = {}, {}
    for i in range(40):
        name = f"bit_{i}"
        c = colours[i % len(colours)]
        x = round(-290 + 580 * (i + rnd.random() * 0.8) / 40, 1)
        t.bone(name, "root", x, 0)
        w, h = rnd.choice([(18, 28), (16, 24), (20, 20), (13, 32)])
        shape = circle(0, 0, w / 2 + 1, c) if i % 5 == 0 else rect(-w / 2, -h / 2, w, h, c, rx=3)
        t.part(name, name, (-w / 2 - 2, -h / 2 - 2, w + 4, h + 4), [shape], attachment=name)
        phase = (i * 0.37) % 1.0
        start = top + (bottom - top) * phase
        land = (1 - phase) * length  # when it reaches the bottom
        sway = rnd.uniform(12, 30)
        keys = [(0, 0, start)]
        if land > 0.01:
            keys.append((land, 0, bottom))
        keys += [(min(land + 0.001, length), 0, top), (length, 0, start)]
        spin = rnd.choice([-1, 1]) * 360
        bones[name] = merge(move(*keys), rot((0, 0), (length, spin)),
                            {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": length / 4, "x": 0.4, "y": 1},
                                       {"time": length / 2, "x": 1, "y": 1}, {"time": length * 3 / 4, "x": 0.4, "y": 1},
                                       {"time": length, "x": 1, "y": 1}]})
        bones[name]["translate"] = [dict(k, x=round(sway * math.sin(2 * math.pi * k["time"] / length), 1)) for k in bones[name]["translate"]]
    t.box = [-300, -560, 300, 560]
    t.anim("play", "40 paper bits fall through the view, turn and flutter; loops without a seam", bones=bones, loop=True)
    return t.save()


def sprites():
    """Plain sprites: the fade (white, tinted black by the level) and the contact lenses."""
    write("sprites/effects/fade.svg", svg(64, 64, [rect(0, 0, 64, 64, WHITE)]))
    out = ["sprites/effects/fade.svg"]
    for c, (main, dark) in LENS.items():
        write(f"sprites/tools/lens_{c}.svg", svg(52, 52, [circle(26, 26, 21, main, opacity=0.85, stroke=CREAM, stroke_width=3),
                                                          circle(26, 26, 9, dark, opacity=0.9), circle(19, 19, 4, WHITE, opacity=0.8)]))
        write(f"sprites/tools/lens_{c}_back.svg", svg(44, 44, [circle(22, 22, 20, main, opacity=0.55),
                                                               circle(22, 22, 9, dark, opacity=0.6)]))
        write(f"sprites/tools/lens_{c}_front.svg", svg(44, 44, [path("M6 16 A18 18 0 0 1 30 5", fill="none", stroke=WHITE,
                                                                     stroke_width=4, stroke_linecap="round", opacity=0.8)]))
        out += [f"sprites/tools/lens_{c}{k}.svg" for k in ("", "_back", "_front")]
    return out


def prefabs(built):
    """One prefab per effect: a skeleton on the Front layer playing its animation once (the hint and bell loop)."""
    files = {}
    for e in built:
        anim = {"hint": "idle", "bell": "ring"}.get(e.name, "play")
        name = "".join(w.capitalize() for w in e.name.split("_"))
        rel = "prefabs/Hint.prefab.json" if e.name == "hint" else f"prefabs/effects/{name}.prefab.json"
        write_json(rel, {"name": name, "components": [{
            "type": "SkeletonAnimation", "skeletonData": f"{e.sk.folder}/{e.name}.json", "animationName": anim,
            "loop": anim != "play" or anim in e.loops, "sortingLayer": "Front"}]}, compact_depth=4)
        files[e.name] = rel
    return files
