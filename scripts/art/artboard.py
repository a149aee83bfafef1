"""The art board scene: one page per group of looks, layers, close-ups and backgrounds."""
from svg import write_json


def character(name, skel, skin, pos, scale, attachments=(), animation="", time=0.0, idle=False):
    comps = [{"type": "SkeletonAnimation", "skeletonData": f"skeletons/{skel}/{skel}.json",
              "initialSkinName": "" if skin == "default" else skin, "animationName": "idle" if idle else "",
              "sortingLayer": "Character"}]
    if attachments or animation:
        c = {"type": "SlotPreview", "attachments": list(attachments)}
        if animation:
            c["animation"] = animation
            c["animationTime"] = time
        comps.append(c)
    return {"name": name, "transform": {"position": list(pos), "scale": scale}, "components": comps}


def sprite(name, file, pos, scale=1.0, layer="Background"):
    return {"name": name, "transform": {"position": list(pos), "scale": scale},
            "components": [{"type": "SpriteRenderer", "sprite": file, "sortingLayer": layer}]}


def grid4(skel, items, skins=None):
    """Four heads in two rows: items are (label, attachments[, animation, time])."""
    spots = [(-1.35, 0.55), (1.35, 0.55), (-1.35, -3.75), (1.35, -3.75)]
    out = []
    for i, it in enumerate(items):
        label, atts = it[0], it[1]
        anim, t = (it[2], it[3]) if len(it) > 2 else ("", 0.0)
        skin = skins[i] if skins else "default"
        out.append(character(label, skel, skin, spots[i], 0.6, atts, anim, t))
    return out


def page(name, children):
    return {"name": name, "active": False, "children": children}


def write_board(name, pages, caption_size, caption_color):
    """A board scene: the camera, the pages turned by an ArtBoard and the caption over them."""
    scene = {"name": name, "children": [
        {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
         "components": [{"type": "Camera", "orthographicSize": 4.8, "backgroundColor": "#FCE4EC"}]},
        {"name": "Pages", "components": [{"type": "ArtBoard", "secondsPerPage": 2.0, "caption": "Canvas/Caption"}],
         "children": pages},
        {"name": "Canvas", "components": [
            {"type": "Canvas", "sortingOrder": 0},
            {"type": "CanvasScaler", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}],
         "children": [{"name": "Caption", "components": [
             {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "anchoredPosition": [0, -16],
              "sizeDelta": [-40, 70], "pivot": [0.5, 1]},
             {"type": "Text", "text": "", "fontSize": caption_size, "color": caption_color, "alignment": "MiddleCenter",
              "raycastTarget": False}]}]},
    ]}
    write_json(f"scenes/{name}.scene.json", scene, compact_depth=7)


def pimples(att):
    return [f"pimple_{i}={att}" for i in range(1, 7)]


def build(girl_looks, boy_looks, backgrounds, closeups):
    pages = []
    spots6 = [(-1.8, 1.0), (0, 1.0), (1.8, 1.0), (-1.8, -3.0), (0, -3.0), (1.8, -3.0)]
    pages.append(page("Girl: looks", [character(l[0], "girl", l[0], spots6[i], 0.4, idle=True)
                                      for i, l in enumerate(girl_looks)]))
    spots4 = [(-1.35, 0.55), (1.35, 0.55), (-1.35, -3.75), (1.35, -3.75)]
    pages.append(page("Boy: looks", [character(l[0], "boy", l[0], spots4[i], 0.6, idle=True)
                                     for i, l in enumerate(boy_looks)]))
    pages.append(page("Skin: pimples, dirt, foam", grid4("girl", [
        ("pimples", pimples("pimple") + ["blackheads=blackheads"]),
        ("popped", pimples("pimple_popped") + [f"pimple_{i}=pimple_cream" for i in (2, 4)]),
        ("dirt", [f"dirt_{i}=dirt" for i in range(1, 5)] + ["ear_dirt_l=ear_dirt", "ear_dirt_r=ear_dirt"]),
        ("foam", [f"foam_{i}=foam" for i in range(1, 5)])])))
    pages.append(page("Skin: wounds", grid4("girl", [
        ("wounds", ["wound_1=wound", "wound_2=wound", "cut=cut"]),
        ("infected", ["wound_1=wound_infected", "wound_2=wound_infected"]),
        ("treated", ["wound_1=medicine", "wound_2=wound_clean", "cut=cut_stitched"]),
        ("dressed", ["wound_1=bandage", "wound_2=bandage", "cut=scar"])], ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Skin: tone layers", grid4("girl", [
        ("uneven", ["redness=redness", "dark_circle_l=dark_circle", "dark_circle_r=dark_circle", "wrinkles=wrinkles"]),
        ("covered", ["redness=redness", "foundation=foundation", "concealer_l=concealer", "concealer_r=concealer",
                     "powder=powder"]),
        ("sunburn", ["sunburn=sunburn"]),
        ("hairs", ["chin_fat=double_chin", "nose_hair=nose_hair", "unibrow=unibrow"] +
         [f"stray_hair_{i}=stray_hair" for i in range(1, 4)])], ["default", "default", "honey", "cocoa"])))
    pages.append(page("Skin: tone layers, deep", grid4("girl", [
        ("uneven", ["redness=redness", "dark_circle_l=dark_circle", "dark_circle_r=dark_circle"]),
        ("covered", ["redness=redness", "foundation=foundation", "concealer_l=concealer", "concealer_r=concealer"]),
        ("uneven", ["redness=redness", "dark_circle_l=dark_circle", "dark_circle_r=dark_circle", "wrinkles=wrinkles"]),
        ("covered", ["redness=redness", "foundation=foundation", "concealer_l=concealer", "concealer_r=concealer",
                     "powder=powder"])], ["cocoa", "cocoa", "berry", "berry"])))
    pages.append(page("Masks", grid4("girl", [
        ("clay", ["mask=mask_clay"]), ("mud", ["mask=mask_mud", "cucumber_l=cucumber", "cucumber_r=cucumber"]),
        ("sheet", ["mask=mask_sheet"]), ("strip", ["nose_strip=nose_strip", "makeup_smudge=makeup_smudge"])],
        ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Make-up", grid4("girl", [
        ("pink", ["shadow_l=shadow_pink", "shadow_r=shadow_pink", "lash_l=lashes_mascara", "lash_r=lashes_mascara",
                  "lips=lipstick_pink", "cheek_l=blush_pink", "cheek_r=blush_pink", "brow_l=brow_lined", "brow_r=brow_lined"]),
        ("purple", ["shadow_l=shadow_purple", "shadow_r=shadow_purple", "lash_l=lashes_false", "lash_r=lashes_false",
                    "lips=lipstick_red", "cheek_l=blush_berry", "cheek_r=blush_berry"]),
        ("gold", ["shadow_l=shadow_gold", "shadow_r=shadow_gold", "lash_l=lashes_glam", "lash_r=lashes_glam",
                  "lips=lipstick_coral", "cheek_l=blush_peach", "cheek_r=blush_peach"]),
        ("sparse", ["brow_l=brow_sparse", "brow_r=brow_sparse", "lip_flakes=lip_flakes"])],
        ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Paint, lenses, balm", grid4("girl", [
        ("heart", ["facepaint=facepaint_heart", "lens_l=lens_blue", "lens_r=lens_blue"]),
        ("star", ["facepaint=facepaint_star", "lens_l=lens_green", "lens_r=lens_green"]),
        ("flower", ["facepaint=facepaint_flower", "lens_l=lens_violet", "lens_r=lens_violet"]),
        ("balm", ["lips=lipstick_pink", "lip_balm=lip_balm"])], ["default", "redhead", "lilac", "cocoa"])))
    pages.append(page("Teeth", grid4("girl", [
        ("stained", ["mouth=mouth_smile", "teeth=teeth_stained"]),
        ("food", ["mouth=mouth_smile", "teeth=teeth_food"]),
        ("crooked", ["mouth=mouth_smile", "teeth=teeth_crooked", "braces=braces"]),
        ("clean", ["mouth=mouth_smile", "teeth=teeth_clean", "braces=braces_pink"])],
        ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Hair: care", grid4("girl", [
        ("messy", ["hair_front=hair_front_messy", "hair_back=hair_back_messy", "hair_ends=hair_ends"]),
        ("wet", ["hair_front=hair_front_wet", "hair_back=hair_back_wet"]),
        ("shampoo", ["shampoo=shampoo", "cape=towel"]),
        ("lice", [f"lice_{i}=louse" for i in range(1, 5)] + ["hair_front=hair_front_messy", "hair_back=hair_back_messy"])],
        ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Hair: colour, decor", grid4("girl", [
        ("pink", ["hair_front=hair_front_pink", "hair_back=hair_back_pink", "hair_decor=decor_bow"]),
        ("lavender", ["hair_front=hair_front_lavender", "hair_back=hair_back_lavender", "hair_decor=decor_flower"]),
        ("mint", ["hair_front=hair_front_mint", "hair_back=hair_back_mint", "hair_decor=decor_tiara"]),
        ("curly pink", ["hair_front=hair_front_pink", "hair_back=hair_back_pink", "hair_decor=decor_bow"])],
        ["default", "honey", "redhead", "cocoa"])))
    pages.append(page("Wraps", grid4("girl", [
        ("cape", ["cape=cape_salon"]), ("towel", ["cape=towel"]), ("robe", ["cape=robe"]),
        ("curly messy", ["hair_front=hair_front_messy", "hair_back=hair_back_messy"])],
        ["default", "cocoa", "berry", "lilac"])))
    pages.append(page("Boy: beard", grid4("boy", [
        ("stubble", ["stubble=stubble"]), ("beard", ["beard=beard"]),
        ("foam", ["stubble=stubble", "shave_foam=shave_foam"]), ("trimmed", ["beard=beard_trimmed"])],
        ["default", "sunny", "night", "mintfresh"])))
    pages.append(page("Boy: care", grid4("boy", [
        ("messy", ["hair_front=hair_front_messy", "pimple_5=pimple", "pimple_1=pimple", "dirt_2=dirt"]),
        ("wet", ["hair_front=hair_front_wet", "hair_back=hair_back_wet", "cape=towel"]),
        ("dye", ["hair_front=hair_front_mint", "hair_back=hair_back_mint", "mouth=mouth_smile", "teeth=teeth_clean",
                 "braces=braces_blue"]),
        ("mask", ["mask=mask_clay", "cucumber_l=cucumber", "cucumber_r=cucumber"])],
        ["default", "sunny", "night", "mintfresh"])))
    pages.append(page("Expressions", grid4("girl", [
        ("smile", [], "smile", 0.7), ("wince", [], "wince", 0.2), ("finish", [], "finish", 0.2),
        ("blink", [], "blink", 2.8)], ["default", "honey", "cocoa", "berry"])))
    pages.append(page("Expressions: boy", grid4("boy", [
        ("smile", [], "smile", 0.7), ("wince", [], "wince", 0.2), ("finish", [], "finish", 0.6),
        ("blink", [], "blink", 2.8)], ["default", "sunny", "night", "mintfresh"])))
    pages += closeups
    # Each background as a level shows it (scale 1, centred), the girl where a level puts her;
    # then all of them whole, to see the margins kept for taller and wider screens.
    for name, file in backgrounds:
        kids = [sprite("background", file, (0, 0))]
        if name not in ("home", "win"):
            kids.append(character("girl", "girl", "default", (0, -3.0), 1.0, idle=True))
        pages.append(page(f"Background: {name}", kids))
    spots = [(-1.2, 3.0), (1.2, 3.0), (-1.2, -0.15), (1.2, -0.15), (-1.2, -3.3), (1.2, -3.3)]
    pages.append(page("Backgrounds: whole", [sprite(name, file, spots[i], 0.24) for i, (name, file) in enumerate(backgrounds)]))

    write_board("ArtBoard", pages, 44, "#C2185B")
    return [p["name"] for p in pages]


def closeup_pages(closeups):
    fingers = list(closeups.FINGERS)
    spots = [(-1.35, 0.2), (1.35, 0.2), (-1.35, -4.4), (1.35, -4.4)]

    def hands(label, items, skins):
        return page(label, [character(f"{label} {i}", "hands", skins[i], spots[i], 0.55, atts)
                            for i, (_, atts) in enumerate(items)])
    every = lambda slot, att: [f"{slot}_{f}={att}" for f in fingers]
    skins = [l[0] for l in closeups.LOOKS]
    out = [
        hands("Hands: nails", [("dirty", every("nail", "nail_long_dirty") + ["hand_dirt=hand_dirt"]),
                               ("long", every("nail", "nail_long")), ("clipped", every("nail", "nail_clipped")),
                               ("filed", [])], skins),
        hands("Hands: polish, decor", [("pink", every("polish", "polish_pink") + every("decor", "decor_heart")),
                                       ("purple", every("polish", "polish_purple") + every("decor", "decor_star")),
                                       ("mint", every("polish", "polish_mint") + every("decor", "decor_dots")),
                                       ("plain", every("polish", "polish_pink"))], skins),
        hands("Hands: jewellery, skin", [("gold", ["ring=ring_gold", "bracelet=bracelet_gold"]),
                                         ("pearl", ["ring=ring_pearl", "bracelet=bracelet_beads"]),
                                         ("gem", ["ring=ring_gem", "bracelet=bracelet_charm"]),
                                         ("hair", ["arm_hair=arm_hair"] + [f"splinter_{i}=splinter" for i in (1, 2, 3)])],
              skins),
        hands("Hands: wax", [("wax", ["arm_hair=arm_hair", "arm_wax=arm_wax"]), ("waxed", []), ("", []), ("", [])][:2],
              skins),
    ]
    feet_spots = [(-1.4, 0.6), (1.4, 0.6), (-1.4, -4.0), (1.4, -4.0)]
    feet = [("dirty", ["feet_dirt_l=feet_dirt", "feet_dirt_r=feet_dirt"]),
            ("flower", ["drawing_l=drawing_flower", "drawing_r=drawing_flower", "toenails_l=toenails_pink", "toenails_r=toenails_pink"]),
            ("heart", ["drawing_l=drawing_heart", "drawing_r=drawing_heart", "toenails_l=toenails_purple", "toenails_r=toenails_purple"]),
            ("star", ["drawing_l=drawing_star", "drawing_r=drawing_star", "toenails_l=toenails_mint", "toenails_r=toenails_mint"])]
    out.append(page("Feet", [character(f"feet {label}", "feet", skins[i], feet_spots[i], 0.5, atts)
                             for i, (label, atts) in enumerate(feet)]))
    return out
