"""The HUD board: every piece of the screens' kit on a page of its kind, at the size a 540x960 view shows it."""
from artboard import page, sprite, write_board

SCALE = 0.5  # kit pixels are 1080x1920 canvas pixels; the board's view is 540 wide


def grid(files, cols, top, step_x, step_y, scale=SCALE, layer="Character"):
    kids = []
    x0 = -step_x * (cols - 1) / 2
    for i, f in enumerate(files):
        x, y = x0 + (i % cols) * step_x, top - (i // cols) * step_y
        kids.append(sprite(f.split("/")[-1][:-4], f, (round(x, 3), round(y, 3)), scale, layer=layer))
    return kids


def build(kit):
    named = {f.split("/")[-1][:-4]: f for f in kit}
    buttons = [f for n, f in named.items() if n.startswith("button_")]
    pills = [f for n, f in named.items() if n.startswith("pill_")]
    light = [f for n, f in named.items() if n.startswith("icon_") and not n.endswith("_dark")]
    dark = [f for n, f in named.items() if n.endswith("_dark")]
    back = sprite("backdrop", "sprites/backgrounds/home.svg", (0, 0), 1.0, layer="Background")
    card = sprite("card", "sprites/ui/card_900x1100.svg", (0, 0), SCALE * 4, layer="Background")
    pages = [
        page("HUD: round buttons, pills", [back] + grid(buttons, 4, 3.5, 1.15, 1.05) + grid(pills, 2, -2.0, 2.5, 1.0)),
        page("HUD: glyphs over pink", [sprite("pink", named["pill_purple"], (0, 0.6), 4.0)] + grid(light, 6, 3.0, 0.8, 0.8, 0.5)),
        page("HUD: glyphs over a card", [card] + grid(dark, 5, 2.2, 0.8, 0.9, 0.5)),
        page("HUD: item bar, level cells, loading bar", [back,
             sprite("item_bar", named["item_bar"], (0, 2.6), SCALE, layer="Character"),
             sprite("slot_1", named["item_slot_selected"], (-1.6, 2.6), SCALE, layer="Front"),
             sprite("slot_2", named["item_slot"], (0, 2.6), SCALE, layer="Front"),
             sprite("slot_3", named["item_slot"], (1.6, 2.6), SCALE, layer="Front"),
             sprite("badge_2", named["badge_video"], (0.45, 3.1), SCALE, layer="Front"),
             sprite("badge_3", named["badge_video"], (2.05, 3.1), SCALE, layer="Front"),
             sprite("cell_1", named["level_cell"], (-1.7, -0.2), SCALE, layer="Character"),
             sprite("cell_1_ring", named["level_current"], (-1.7, -0.18), SCALE, layer="Front"),
             sprite("cell_2", named["level_cell"], (0, -0.2), SCALE, layer="Character"),
             sprite("cell_3", named["level_cell"], (1.7, -0.2), SCALE, layer="Character"),
             sprite("cell_3_veil", named["level_locked"], (1.7, -0.18), SCALE, layer="Front"),
             sprite("cell_3_lock", named["lock_badge"], (1.7, 0.1), SCALE, layer="Front"),
             sprite("bar_track", named["bar_track"], (0, -3.0), SCALE, layer="Character"),
             sprite("bar_fill", named["bar_fill"], (0, -3.0), SCALE, layer="Front")]),
        page("Splash emblem", [sprite("logo", named["splash_logo"], (0, 1.0), SCALE, layer="Character"),
                        sprite("bar_track", named["bar_track"], (0, -3.0), SCALE, layer="Character"),
                        sprite("bar_fill", named["bar_fill"], (-0.6, -3.0), SCALE, layer="Front")]),
        page("Win: banner over the win background", [sprite("win", "sprites/backgrounds/win.svg", (0, 0), 1.0, layer="Background"),
                                                     sprite("banner", named["win_banner"], (0, 2.6), SCALE, layer="Character"),
                                                     sprite("next", named["button_next"], (0.9, -3.4), SCALE, layer="Character"),
                                                     sprite("replay", named["button_replay"], (-0.9, -3.4), SCALE, layer="Character")]),
    ]
    write_board("UiBoard", pages, 34, "#5D4037")
