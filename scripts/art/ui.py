"""The screens' kit beside the popups' plates (sprites/ui, scripts/make-ui-prefabs): round and
pill buttons with their glyphs, the item bar with its slots and video badge, the level cell with
its lock and current ring, the loading bar, the splash and the win banner, under
content/sprites/hud/.

Sizes are the pixels of the 1080x1920 reference canvas. The look is the popups' one: plates
with a corner radius of RADIUS and their shadow RAISE px lower in the deeper tone of the fill,
round buttons like the popups' close button, white glyphs on pink and warm brown on cream.
"""
import math

from palette import BROWN, CREAM, DARK, WHITE
from portrait import compose
from svg import circle, ellipse, group, path, rect, stroke, svg, write

PINK, PINK_LIGHT, PINK_DEEP, ROSE = "#F06292", "#F8BBD0", "#C2185B", "#FF8FA3"
BUTTON, BUTTON_DEEP = "#D81B60", "#AD1457"  # behind white text: 4.9:1
PURPLE, PURPLE_DEEP, PURPLE_LIGHT = "#9575CD", "#7E5FBA", "#CDBDEB"
MINT, MINT_DEEP = "#4DB6AC", "#3A9C93"
GOLD, GOLD_DEEP = "#FFCA5F", "#F0A830"
GREY, GREY_DEEP = "#CFC4C0", "#B3A6A1"
CREAM_DEEP = "#EADFCB"
RADIUS = 40
RAISE = 10
RAISE_ROUND = 8

PURPLE_TEXT, PURPLE_TEXT_DEEP = PURPLE_DEEP, "#664A9C"  # behind white text: 5:1
FILLS = {"pink": (PINK, PINK_DEEP), "button": (BUTTON, BUTTON_DEEP), "purple": (PURPLE, PURPLE_DEEP), "mint": (MINT, MINT_DEEP),
         "gold": (GOLD, GOLD_DEEP), "grey": (GREY, GREY_DEEP), "cream": (CREAM, CREAM_DEEP)}

_files = []


def put(name, w, h, items, box=None):
    rel = f"sprites/hud/{name}.svg"
    write(rel, svg(w, h, items, box=box))
    _files.append(rel)
    return rel


def files():
    return list(_files)


# -- the pressable shapes ------------------------------------------------------
def raised_rect(w, h, fill, deep, r=RADIUS, shine=True):
    """A rounded shape with its shadow below: drawn in a (w, h + RAISE) picture."""
    items = [rect(0, RAISE, w, h, deep, rx=r), rect(0, 0, w, h, fill, rx=r)]
    if shine:
        items.append(rect(r * 0.6, h * 0.12, w - r * 1.2, h * 0.16, WHITE, rx=h * 0.08, fill_opacity=0.28))
    return items


def raised_circle(d, fill, deep):
    r = d / 2
    return [circle(r, r + RAISE_ROUND, r, deep), circle(r, r, r, fill),
            ellipse(r, r * 0.42, r * 0.55, r * 0.16, WHITE, fill_opacity=0.28)]


# -- glyphs in a 100 x 100 box ---------------------------------------------------
def g_play(c):
    return [path("M34 22 Q30 20 30 26 L30 74 Q30 80 35 77 L76 53 Q80 50 76 47 Z", c)]


def g_next(c):
    return [stroke("M30 24 L56 50 L30 76", c, 13), stroke("M54 24 L80 50 L54 76", c, 13)]


def g_back(c):
    return [stroke("M46 24 L20 50 L46 76", c, 13), stroke("M22 50 L80 50", c, 13)]


def g_replay(c):
    return [stroke("M74 36 A28 28 0 1 0 78 58", c, 12), path("M62 18 L84 40 L58 46 Z", c, stroke=c,
                                                             stroke_width=4, stroke_linejoin="round")]


def g_home(c):
    return [path("M50 16 L88 48 Q91 52 86 52 L80 52 L80 82 Q80 86 76 86 L60 86 L60 64 L40 64 L40 86 L24 86 "
                 "Q20 86 20 82 L20 52 L14 52 Q9 52 12 48 Z", c, stroke=c, stroke_width=4, stroke_linejoin="round")]


def gear_d(cx, cy, r_out, r_in, teeth):
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        r = r_out if i % 4 in (1, 2) else r_in
        pts.append(f"{cx + r * math.sin(a):.1f} {cy - r * math.cos(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def g_settings(c, hole=None):
    hole = hole or PINK
    return [path(gear_d(50, 50, 40, 31, 8), c, stroke=c, stroke_width=5, stroke_linejoin="round"),
            circle(50, 50, 13, hole)]


def g_list(c):
    return [rect(x, y, 30, 30, c, rx=9) for x in (16, 54) for y in (16, 54)]


def g_close(c):
    return [stroke("M26 26 L74 74", c, 14), stroke("M74 26 L26 74", c, 14)]


def g_check(c):
    return [stroke("M20 52 L42 74 L82 28", c, 14)]


def g_hint(c, glow=None):
    return [path("M50 12 C30 12 20 28 20 42 C20 56 32 62 34 72 L66 72 C68 62 80 56 80 42 C80 28 70 12 50 12 Z", c),
            rect(36, 76, 28, 8, c, rx=4), rect(40, 86, 20, 7, c, rx=3.5),
            stroke("M40 38 C42 30 48 26 54 26", glow or PINK_LIGHT, 6)]


def note_items(c):
    return [ellipse(30, 74, 14, 11, c, transform="rotate(-20 30 74)"), ellipse(70, 64, 14, 11, c, transform="rotate(-20 70 64)"),
            rect(38, 22, 8, 52, c, rx=3), rect(78, 12, 8, 52, c, rx=3), path("M38 22 L86 12 L86 28 L38 38 Z", c)]


def slash(c, under):
    return [stroke("M18 16 L84 86", under, 20), stroke("M18 16 L84 86", c, 10)]


def g_music(c):
    return note_items(c)


def g_music_off(c, under=PINK):
    return note_items(c) + slash(c, under)


def speaker(c):
    return [path("M14 38 L32 38 L54 18 Q58 16 58 22 L58 78 Q58 84 54 82 L32 62 L14 62 Q10 62 10 58 L10 42 Q10 38 14 38 Z", c)]


def g_sound(c):
    return speaker(c) + [stroke("M68 36 Q76 50 68 64", c, 8), stroke("M78 26 Q92 50 78 74", c, 8)]


def g_sound_off(c):
    return speaker(c) + [stroke("M68 38 L88 62", c, 9), stroke("M88 38 L68 62", c, 9)]


def phone(c, hole):
    return [rect(32, 14, 36, 72, c, rx=9), rect(38, 22, 24, 50, hole, rx=4), circle(50, 79, 3, hole)]


def g_vibrate(c, hole=PINK):
    return phone(c, hole) + [stroke("M20 36 L14 44 L20 52 L14 60", c, 6), stroke("M80 36 L86 44 L80 52 L86 60", c, 6)]


def g_vibrate_off(c, hole=PINK):
    return phone(c, hole) + slash(c, hole)


def g_language(c, hole=PINK):
    return [circle(50, 50, 36, c), ellipse(50, 50, 14, 34, "none", stroke=hole, stroke_width=6),
            stroke("M16 50 L84 50", hole, 6), stroke("M22 32 Q50 40 78 32", hole, 5), stroke("M22 68 Q50 60 78 68", hole, 5)]


def padlock(body, shackle, keyhole, open_=False):
    arc = "M30 48 L30 34 C30 8 70 8 70 30" if open_ else "M30 48 L30 34 C30 8 70 8 70 34 L70 48"
    return [stroke(arc, shackle, 11), rect(18, 44, 64, 46, body, rx=14),
            circle(50, 62, 7, keyhole), rect(46.5, 62, 7, 16, keyhole, rx=3.5)]


def star_d(cx, cy, r, inner=0.5, points=5):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = i * math.pi / points
        pts.append(f"{cx + rr * math.sin(a):.1f} {cy - rr * math.cos(a):.1f}")
    return "M" + " L".join(pts) + " Z"


def g_star(fill, shade):
    return [path(star_d(50, 54, 44), fill, stroke=fill, stroke_width=8, stroke_linejoin="round"),
            path(star_d(50, 54, 44), "none", stroke=shade, stroke_width=3, stroke_linejoin="round"),
            path("M50 22 L58 42 L72 43", "none", stroke=WHITE, stroke_width=5, stroke_linecap="round",
                 stroke_opacity=0.55)]


def g_video(c, hole=PURPLE):
    return [rect(10, 28, 58, 46, c, rx=12), path("M70 44 L90 30 Q94 28 94 33 L94 69 Q94 74 90 72 L70 58 Z", c),
            path("M30 40 L50 51 L30 62 Z", hole, stroke=hole, stroke_width=4, stroke_linejoin="round")]


def g_heart(c):
    return [path("M50 86 C20 64 8 48 8 32 C8 18 20 10 32 10 C40 10 46 14 50 22 C54 14 60 10 68 10 "
                 "C80 10 92 18 92 32 C92 48 80 64 50 86 Z", c)]


GLYPHS = {
    "play": g_play, "next": g_next, "back": g_back, "replay": g_replay, "home": g_home, "settings": g_settings,
    "list": g_list, "close": g_close, "check": g_check, "hint": g_hint, "music": g_music, "music_off": g_music_off,
    "sound": g_sound, "sound_off": g_sound_off, "vibrate": g_vibrate, "vibrate_off": g_vibrate_off,
    "language": g_language, "video": g_video,
}


def placed(items, x, y, size):
    """A 100-box glyph drawn at (x, y) with the given size."""
    return group(items, transform=f"translate({x:g} {y:g}) scale({size / 100:g})")


# -- the kit -------------------------------------------------------------------------
def buttons():
    # Round buttons: pink with a cream glyph (the HUD and home); one purple for the hint.
    round_ = {"play": "pink", "next": "pink", "replay": "purple", "home": "pink", "settings": "pink", "list": "pink",
              "back": "pink", "close": "pink", "hint": "gold", "check": "mint", "music": "pink", "sound": "pink",
              "vibrate": "pink", "language": "pink", "video": "purple"}
    for name, colour in round_.items():
        fill, deep = FILLS[colour]
        d = 150
        fn = GLYPHS[name]
        try:
            glyph = fn(WHITE, fill)
        except TypeError:
            glyph = fn(WHITE)
        put(f"button_{name}", d, d + RAISE_ROUND, raised_circle(d, fill, deep) + [placed(glyph, 33, 31, 84)])
    # Pill buttons: the label is a text of the canvas over them, so the fills behind white text
    # are deep enough for it (4.5:1); shown nine-sliced, the corners keep their radius at any size.
    for colour in ("button", "purple", "mint", "grey", "cream"):
        fill, deep = (PURPLE_TEXT, PURPLE_TEXT_DEEP) if colour == "purple" else FILLS[colour]
        put(f"pill_{colour}", 420, 140 + RAISE, raised_rect(420, 140, fill, deep, r=RADIUS))
    # A pill with the video glyph on its left, for "watch to unlock".
    fill, deep = FILLS["purple"]
    put("pill_video", 420, 140 + RAISE, raised_rect(420, 140, fill, deep) + [placed(g_video(WHITE, fill), 30, 28, 84)])


def icons():
    # Loose glyphs: white (over pink) and brown (over cream panels).
    for name, fn in GLYPHS.items():
        for tone, c, under in (("", WHITE, PINK), ("_dark", BROWN, CREAM)):
            try:
                items = fn(c, under)
            except TypeError:
                items = fn(c)
            put(f"icon_{name}{tone}", 100, 100, items)
    put("icon_lock", 100, 100, padlock(GOLD, "#C9B8B2", BROWN))
    put("icon_unlock", 100, 100, padlock(GOLD, "#C9B8B2", BROWN, open_=True))
    put("icon_tick", 100, 100, [circle(50, 50, 44, MINT)] + [placed(g_check(WHITE), 16, 16, 68)])


def panels():
    # The item bar: a cream plate with three slots; the video badge marks an item an advert unlocks.
    put("item_bar", 1000, 290 + RAISE, [rect(0, RAISE, 1000, 290, PINK_LIGHT, rx=RADIUS * 1.2),
                                        rect(0, 0, 1000, 290, CREAM, rx=RADIUS * 1.2, fill_opacity=0.92)])
    put("item_slot", 250, 250 + RAISE, raised_rect(250, 250, WHITE, PINK_LIGHT, shine=False) +
        [rect(12, 12, 226, 226, "none", rx=RADIUS - 8, stroke=PINK_LIGHT, stroke_width=5)])
    put("item_slot_selected", 250, 250 + RAISE, raised_rect(250, 250, WHITE, BUTTON_DEEP, shine=False) +
        [rect(6, 6, 238, 238, "none", rx=RADIUS - 4, stroke=BUTTON, stroke_width=10)])
    put("badge_video", 110, 80 + RAISE_ROUND, [rect(0, RAISE_ROUND, 110, 80, PURPLE_DEEP, rx=26), rect(0, 0, 110, 80, PURPLE, rx=26),
                                               placed(g_video(WHITE, PURPLE), 20, 5, 70)])
    # The loading bar of the splash.
    put("bar_track", 640, 56, [rect(0, 0, 640, 56, CREAM_DEEP, rx=28), rect(6, 6, 628, 44, CREAM, rx=22)])
    put("bar_fill", 628, 44, [rect(0, 0, 628, 44, PINK, rx=22), rect(16, 8, 596, 10, WHITE, rx=5, fill_opacity=0.35)])


def level_cell():
    """A cell of the level grid: a portrait frame round the level's thumbnail (the window's shape)
    with its caption below, the current level's ring, the locked veil over the thumbnail with its
    lock."""
    w, h = 280, 504  # three abreast in the narrowest window (20:9)
    inset, thumb_h = 13, 410
    put("level_cell", w, h + RAISE, raised_rect(w, h, WHITE, PINK_LIGHT, shine=False) +
        [rect(inset, inset, w - 2 * inset, thumb_h, CREAM, rx=RADIUS - 12)])
    put("level_current", w + 24, h + RAISE + 24,
        [rect(4, 4, w + 16, h + RAISE + 16, "none", rx=RADIUS + 10, stroke=PINK, stroke_width=10),
         path(star_d((w + 24) / 2, 22, 22, 0.5), GOLD, stroke=CREAM, stroke_width=4, stroke_linejoin="round")])
    put("level_locked", w - 2 * inset, thumb_h, [rect(0, 0, w - 2 * inset, thumb_h, "#5D4037", rx=RADIUS - 12,
                                                      fill_opacity=0.4)])
    put("lock_badge", 120, 128, [circle(60, 68, 58, "#C9B8B2"), circle(60, 60, 58, CREAM),
                                 placed(padlock(GOLD, "#BFAEA8", BROWN), 18, 16, 84)])


def sparkle():
    """A four-pointed sparkle to pop over a finished look or a lit star."""
    sp = path("M50 0 C54 36 64 46 100 50 C64 54 54 64 50 100 C46 64 36 54 0 50 C36 46 46 36 50 0 Z", WHITE)
    put("sparkle", 100, 100, [sp])


def build():
    buttons()
    icons()
    panels()
    level_cell()
    sparkle()
    splash()
    home()
    before_frame()
    win()
    return files()


def splash():
    """The splash emblem: a hand mirror, a lipstick, a brush and sparkles, to stand over the
    splash's backdrop above the game's name (a text)."""
    sp = "M0 -1 C0.08 -0.28 0.28 -0.08 1 0 C0.28 0.08 0.08 0.28 0 1 C-0.08 0.28 -0.28 0.08 -1 0 C-0.28 -0.08 -0.08 -0.28 0 -1 Z"
    logo = [
        # the mirror: handle, frame with its shade, glass with a shine
        rect(286, 420, 68, 190, PINK_DEEP, rx=30), rect(292, 420, 56, 182, PINK, rx=26),
        circle(320, 272, 200, PINK_DEEP), circle(320, 262, 200, PINK), circle(320, 262, 160, "#E3F2F8"),
        path("M220 200 C240 150 290 122 340 124", "none", stroke=WHITE, stroke_width=22, stroke_linecap="round"),
        path("M214 250 C214 236 218 226 222 218", "none", stroke=WHITE, stroke_width=22, stroke_linecap="round"),
        # the lipstick, leaning on the frame
        group([rect(-30, 40, 60, 150, PURPLE, rx=10), rect(-30, 40, 60, 18, PURPLE_LIGHT, rx=6),
               rect(-22, 0, 44, 44, GOLD, rx=6), path("M-18 2 L-18 -60 L16 -84 Q22 -88 22 -80 L22 2 Z", "#D93A4F"),
               rect(6, -70, 8, 68, "#B82A40", rx=4)], transform="translate(510 420) rotate(18)"),
        # the brush, from the other side
        group([rect(-14, 0, 28, 200, MINT, rx=12), rect(-18, -36, 36, 40, "#B8C6CE", rx=6),
               path("M-22 -34 C-30 -90 -8 -130 0 -134 C8 -130 30 -90 22 -34 Z", ROSE),
               path("M-8 -40 C-10 -80 -4 -110 0 -118", "none", stroke=PINK_LIGHT, stroke_width=8, stroke_linecap="round")],
              transform="translate(118 440) rotate(-20)"),
    ]
    for x, y, s in ((470, 90, 34), (530, 170, 20), (140, 150, 26), (560, 300, 16)):
        logo.append(path(sp, GOLD, transform=f"translate({x} {y}) scale({s})"))
    logo.append(group(g_heart(PINK), transform="translate(280 222) scale(0.8)"))
    put("splash_logo", 640, 640, logo)


def before_frame():
    """The white mount behind the win's before picture (270 x 480, the window's shape)."""
    m, w, h = 12, 270, 480
    put("before_frame", w + 2 * m, h + 2 * m + 8, [rect(0, 8, w + 2 * m, h + 2 * m, PINK_LIGHT, rx=18),
                                                   rect(0, 0, w + 2 * m, h + 2 * m, WHITE, rx=18)])


def win():
    """The win banner: three stars over a ribbon (the level number is a text on the ribbon)."""
    items = [path("M0 150 L110 150 L110 270 L0 270 L44 210 Z", PINK_DEEP),
             path("M760 150 L650 150 L650 270 L760 270 L716 210 Z", PINK_DEEP),
             path("M80 240 L110 270 L110 240 Z", "#B8346A"), path("M680 240 L650 270 L650 240 Z", "#B8346A"),
             rect(80, 130, 600, 120, PINK, rx=RADIUS), rect(110, 144, 540, 16, WHITE, rx=8, fill_opacity=0.28)]
    for x, y, s in ((150, 40, 130), (310, 0, 150), (480, 40, 130)):
        items.append(placed(g_star(GOLD, GOLD_DEEP), x, y, s))
    put("win_banner", 760, 280, items)


def home():
    """The home screen's picture: the game's girl in a finished look (lipstick, lashes, shadow,
    blush, a bow) in front of a round vanity mirror, her shoulders behind a dresser top with a
    few cosmetics, sparkles round her. Drawn from the skeleton's own parts."""
    girl, _ = compose("girl", extra={"lips": "lipstick_pink", "lash_l": "lashes_mascara", "lash_r": "lashes_mascara",
                                     "shadow_l": "shadow_pink", "shadow_r": "shadow_pink", "hair_decor": "decor_bow"})
    w, h = 760, 860
    cx = w / 2
    # The skeleton's root sits at the figure's waist: her face lands in the mirror's middle.
    at = f"translate({cx:g} 600) scale(1.06)"
    sp = ("M0 -1 C0.08 -0.28 0.28 -0.08 1 0 C0.28 0.08 0.08 0.28 0 1 C-0.08 0.28 -0.28 0.08 -1 0 "
          "C-0.28 -0.08 -0.08 -0.28 0 -1 Z")
    items = [
        # the mirror: a pink frame with its deeper shade, pale glass, a shine
        circle(cx, 312, 300, PINK_DEEP), circle(cx, 300, 300, PINK), circle(cx, 300, 262, "#FDEEF3"),
        path(f"M{cx - 190:g} 170 C{cx - 150:g} 110 {cx - 80:g} 70 {cx:g} 64", "none", stroke=WHITE, stroke_width=26,
             stroke_linecap="round"),
        group(girl, transform=at),
        # the dresser top over her shoulders
        rect(20, 690, w - 40, 170, PINK_LIGHT, rx=RADIUS), rect(20, 680, w - 40, 160, CREAM, rx=RADIUS),
        rect(60, 700, w - 120, 18, WHITE, rx=9, fill_opacity=0.6),
        # a lipstick and a bottle on it
        group([rect(-22, 0, 44, 90, PURPLE, rx=8), rect(-16, -26, 32, 30, GOLD, rx=5),
               path("M-13 -24 L-13 -70 L11 -88 Q15 -90 15 -84 L15 -24 Z", "#D93A4F")], transform="translate(110 700)"),
        group([rect(-40, -10, 80, 110, MINT, rx=22), rect(-16, -44, 32, 36, "#B8C6CE", rx=6),
               rect(-24, 24, 48, 40, WHITE, rx=10, fill_opacity=0.85), circle(0, 44, 9, PINK_LIGHT)],
              transform="translate(650 690)"),
    ]
    for x, y, s in ((110, 120, 34), (660, 150, 26), (70, 420, 20), (700, 470, 30), (600, 60, 16)):
        items.append(path(sp, GOLD, transform=f"translate({x} {y}) scale({s})"))
    items.append(group(g_heart(ROSE), transform="translate(640 300) scale(0.5)"))
    items.append(group(g_heart(ROSE), transform="translate(76 270) scale(0.36)"))
    put("home_emblem", w, h, items)
