"""Every treatment the levels are made of: one entry per step kind.

A treatment says how its step is played (DRAG, ERASE, RESTORE, AUTO, DRAW,
CURL), which tool does it, where its target areas lie on the character (slot
names of content/art/layers.md, so the positions follow the art), which
scratch surface it rubs, which problem it treats (`before`, shown from the
start of a level) and the finished look (`after`). `variants` are the items
of a choice: text replaced in the step's copy for each item.
"""

TREATMENTS = {}


def treatment(kind, type_, tool, on="face", id=None, **kw):
    t = dict(id=id or kind, kind=kind, type=type_, tool=tool, on=on, skin=None, targets=[], surfaces=[], before=[], intro=[],
             after=[], variants=None, wince=False, distance=0.45, ratio=0.8, brush=0.3, zoom=1.6, focus=None,
             sound_types=None, hide_tool=False, shape=None, only=None, tint=None)
    t.update(kw)
    TREATMENTS[t["id"]] = t
    return t


def slots(*names):
    return list(names)


def clear(*names):
    return [(n, "") for n in names]


# -- cleansing -------------------------------------------------------------
treatment("FACIAL_FOAM_SPRAY", "DRAG", "foam_can",
          targets=slots("dirt_1", "dirt_2", "dirt_3", "dirt_4", "pimple_5", "pimple_6"),
          before=[("dirt_1", "dirt"), ("dirt_2", "dirt"), ("dirt_3", "dirt"), ("dirt_4", "dirt")],
          after=[("foam_1", "foam"), ("foam_2", "foam"), ("foam_3", "foam"), ("foam_4", "foam")],
          focus="face")
treatment("FACIAL_SHOWER", "DRAG", "shower",
          targets=slots("dirt_1", "dirt_2", "dirt_3", "dirt_4"),
          before=[("foam_1", "foam"), ("foam_2", "foam"), ("foam_3", "foam"), ("foam_4", "foam")],
          after=clear("foam_1", "foam_2", "foam_3", "foam_4", "dirt_1", "dirt_2", "dirt_3", "dirt_4"),
          focus="face")
treatment("MAKEUP_REMOVAL", "ERASE", "cotton_pad",
          surfaces=[("makeup_smudge", "skeletons/face/makeup_smudge.svg", 1)],
          before=[("makeup_smudge", "makeup_smudge")], after=clear("makeup_smudge"), ratio=0.75, brush=0.32)
treatment("CLEAR_MASK", "ERASE", "sponge",
          surfaces=[("mask", "skeletons/face/mask_clay.svg", 1)],
          before=[("mask", "mask_clay")], after=clear("mask"), ratio=0.75, brush=0.35)
treatment("SPRAY_MASK", "RESTORE", "spray_bottle", skin="mask",
          surfaces=[("mask", "skeletons/face/mask_clay.svg", 1)],
          after=[("mask", "mask_clay")], ratio=0.75, brush=0.35,
          variants=[{}, {"mask_clay": "mask_mud"}, {"mask_clay": "mask_sheet"}])
treatment("CUCUMBER", "AUTO", "cucumber", after=clear("cucumber_l", "cucumber_r"),
          intro=[("cucumber_l", "cucumber"), ("cucumber_r", "cucumber")])
treatment("PEEL_SKIN", "ERASE", "scraper", surfaces=[("sunburn", "skeletons/face/sunburn.svg", 1)],
          before=[("sunburn", "sunburn")], after=clear("sunburn"), ratio=0.75, brush=0.35)

# -- skin care -------------------------------------------------------------
treatment("PIMPLE_POPPING", "DRAG", "extractor", targets=slots("pimple_1", "pimple_2", "pimple_3", "pimple_4"),
          before=[("pimple_%d" % i, "pimple") for i in range(1, 5)],
          after=[("pimple_%d" % i, "pimple_popped") for i in range(1, 5)], wince=True, sound_types=[0, 1, 2, 0],
          distance=0.3, zoom=1.8, focus="face")
treatment("APPLY_MEDICINE", "DRAG", "cream_tube", targets=slots("wound_1", "wound_2"),
          before=[("wound_1", "wound"), ("wound_2", "wound")],
          after=[("wound_1", "medicine"), ("wound_2", "medicine")], distance=0.35, focus="face")
# The worked example of content/README.md.
treatment("APPLY_MEDICINE", "DRAG", "cream_tube", id="EYE_CREAM",
          targets=slots("dark_circle_l", "dark_circle_r"),
          before=[("dark_circle_l", "dark_circle"), ("dark_circle_r", "dark_circle")],
          after=clear("dark_circle_l", "dark_circle_r"), distance=0.3, zoom=2.0, focus="eyes")
treatment("BANDAGES", "DRAG", "bandage_roll", targets=slots("wound_1", "wound_2"),
          before=[("wound_1", "wound_clean"), ("wound_2", "wound_clean")],
          after=[("wound_1", "bandage"), ("wound_2", "bandage")], distance=0.35, focus="face")
treatment("MAGGOTS_TWEEZERS", "DRAG", "tweezers", skin="maggot", targets=slots("wound_1", "wound_2"),
          before=[("wound_1", "wound_infected"), ("wound_2", "wound_infected")],
          after=[("wound_1", "wound_clean"), ("wound_2", "wound_clean")], wince=True, distance=0.35, focus="face")
treatment("WOUND_DRESSINGS", "DRAG", "dressing", targets=slots("cut"),
          before=[("cut", "cut")], after=[("cut", "scar")], distance=0.35, focus="face")
treatment("SUTURE", "DRAG", "suture_needle", targets=slots("cut"), before=[("cut", "cut")],
          after=[("cut", "cut_stitched")], wince=True, distance=0.3, focus="face")
treatment("BOTOX", "DRAG", "syringe", targets=slots("wrinkles"), extra_targets=[(-0.5, 0.55), (0.5, 0.55)],
          before=[("wrinkles", "wrinkles")], after=clear("wrinkles"), wince=True, distance=0.35, focus="face")
treatment("LIPOSUCTION", "DRAG", "cannula", targets=slots("chin_fat"), before=[("chin_fat", "double_chin")],
          after=clear("chin_fat"), distance=0.4, focus="face")
treatment("NOSE", "DRAG", "nose_strip", targets=slots("blackheads"), before=[("blackheads", "blackheads")],
          after=clear("blackheads"), distance=0.35, focus="face")
treatment("NOSE_WAX", "DRAG", "nose_wax", targets=slots("nose_hair"), before=[("nose_hair", "nose_hair")],
          after=clear("nose_hair"), wince=True, distance=0.35, focus="face")
treatment("HAIR_PULLING", "DRAG", "tweezers", skin="hair",
          targets=slots("stray_hair_1", "stray_hair_2", "stray_hair_3"),
          before=[("stray_hair_%d" % i, "stray_hair") for i in range(1, 4)],
          after=clear("stray_hair_1", "stray_hair_2", "stray_hair_3"), wince=True, distance=0.3, focus="face")
treatment("LIP_SKIN", "DRAG", "tweezers", skin="lip_flake", targets=slots("lip_flakes"),
          extra_targets=[(-0.18, 0), (0.18, 0)], before=[("lip_flakes", "lip_flakes")], after=clear("lip_flakes"),
          wince=True, distance=0.25, zoom=2.2, focus="mouth")
treatment("LIP_BAM", "DRAG", "lip_balm", targets=slots("lips"), extra_targets=[(-0.2, 0), (0.2, 0)],
          after=[("lip_balm", "lip_balm")], distance=0.25, zoom=2.2, focus="mouth")
treatment("FOUNDATION", "DRAG", "foundation_brush",
          targets=slots("dirt_3", "dirt_2", "dirt_4", "dirt_1"), before=[("redness", "redness")],
          after=[("foundation", "foundation"), ("redness", "")], distance=0.4, focus="face")
treatment("SPRAY_FOUNDATION", "RESTORE", "spray_bottle", skin="foundation",
          surfaces=[("foundation", "skeletons/face/foundation_light.svg", 1)], before=[("redness", "redness")],
          after=[("foundation", "foundation"), ("redness", "")], ratio=0.75, brush=0.4)
treatment("CUSHION", "RESTORE", "cushion", surfaces=[("foundation", "skeletons/face/foundation_light.svg", 1)],
          before=[("redness", "redness")], after=[("foundation", "foundation"), ("redness", "")], ratio=0.75,
          brush=0.4)
treatment("CONCEALER", "RESTORE", "concealer",
          surfaces=[("concealer_l", "skeletons/face/concealer_l_light.svg", 1),
                    ("concealer_r", "skeletons/face/concealer_r_light.svg", 1)],
          before=[("dark_circle_l", "dark_circle"), ("dark_circle_r", "dark_circle")],
          after=[("concealer_l", "concealer"), ("concealer_r", "concealer"), ("dark_circle_l", ""),
                 ("dark_circle_r", "")], ratio=0.6, brush=0.1, zoom=2.0, focus="eyes")
treatment("POWDER", "RESTORE", "powder_brush", skin="powder",
          surfaces=[("powder", "skeletons/face/powder.svg", 1)], after=[("powder", "powder")], ratio=0.75, brush=0.4)

# -- make-up ---------------------------------------------------------------
treatment("LIPSTICK", "RESTORE", "lipstick", skin="red", surfaces=[("lips", "skeletons/face/lipstick_red.svg", 1)],
          after=[("lips", "lipstick_red")], ratio=0.6, brush=0.1, zoom=2.4, focus="mouth",
          variants=[{}, {"lipstick_red": "lipstick_pink", "@red": "pink"},
                    {"lipstick_red": "lipstick_coral", "@red": "coral"}])
treatment("EYE_SHADOW", "RESTORE", "eyeshadow", skin="pink",
          surfaces=[("shadow_l", "skeletons/face/shadow_pink.svg", 1),
                    ("shadow_r", "skeletons/face/shadow_pink.svg", -1)],
          after=[("shadow_l", "shadow_pink"), ("shadow_r", "shadow_pink")], ratio=0.6, brush=0.1, zoom=2.0,
          focus="eyes",
          variants=[{}, {"shadow_pink": "shadow_purple", "@pink": "purple"},
                    {"shadow_pink": "shadow_gold", "@pink": "gold"}])
treatment("BLUSH", "RESTORE", "powder_brush", skin="blush_pink",
          surfaces=[("cheek_l", "skeletons/face/blush_pink.svg", 1), ("cheek_r", "skeletons/face/blush_pink.svg", 1)],
          after=[("cheek_l", "blush_pink"), ("cheek_r", "blush_pink")], ratio=0.6, brush=0.08, zoom=2.0,
          focus="face", tint=[("cheek_l", [1, 1, 1, 1]), ("cheek_r", [1, 1, 1, 1])],
          variants=[{}, {"blush_pink": "blush_peach"}, {"blush_pink": "blush_berry"}])
treatment("EYE_BROWN_LINER", "DRAG", "brow_pencil",
          targets=slots("brow_l", "brow_r"), extra_targets=[], before=[("brow_l", "brow_sparse"),
                                                                       ("brow_r", "brow_sparse")],
          after=[("brow_l", "brow_lined"), ("brow_r", "brow_lined")], distance=0.25, zoom=2.0, focus="eyes")
treatment("MASCARA", "DRAG", "mascara", targets=slots("eye_l", "eye_r"),
          after=[("lash_l", "lashes_mascara"), ("lash_r", "lashes_mascara")], distance=0.25, zoom=2.0,
          focus="eyes")
treatment("EYESLASHES", "DRAG", "lashes", skin="false", targets=slots("eye_l", "eye_r"),
          after=[("lash_l", "lashes_false"), ("lash_r", "lashes_false")], distance=0.25, zoom=2.0, focus="eyes",
          variants=[{}, {"lashes_false": "lashes_glam", "@false": "glam"},
                    {"lashes_false": "lashes_mascara", "@false": "mascara"}])
treatment("CONTACT_LENS", "DRAG", "lens_case", skin="blue", targets=slots("eye_l", "eye_r"),
          after=[("lens_l", "lens_blue"), ("lens_r", "lens_blue")], distance=0.25, zoom=2.0, focus="eyes",
          variants=[{}, {"lens_blue": "lens_green", "@blue": "green"},
                    {"lens_blue": "lens_violet", "@blue": "violet"}])
treatment("FACEPAINTING", "DRAW", "face_paint", skin="heart", targets=slots("facepaint"), shape="heart",
          after=[("facepaint", "facepaint_heart")], zoom=2.4, focus="facepaint",
          variants=[{}, {"facepaint_heart": "facepaint_star", "shape_heart": "shape_star", "@heart": "star"}])

# -- teeth -----------------------------------------------------------------
MOUTH_OPEN = [("mouth", "mouth_smile")]
treatment("BRUSH_TEETH", "DRAG", "toothbrush", targets=slots("teeth"), extra_targets=[(-0.22, 0), (0.22, 0)],
          intro=MOUTH_OPEN + [("teeth", "teeth_stained")], after=[("teeth", "teeth_clean")], distance=0.25,
          zoom=2.2, focus="mouth")
treatment("WATER_TOOTHPICK", "DRAG", "water_flosser", targets=slots("teeth"), extra_targets=[(-0.22, 0), (0.22, 0)],
          intro=MOUTH_OPEN + [("teeth", "teeth_food")], after=[("teeth", "teeth_clean")], distance=0.25, zoom=2.2,
          focus="mouth")
treatment("BRACE", "DRAG", "braces", skin="pink", targets=slots("teeth"), extra_targets=[(-0.2, 0), (0.2, 0)],
          intro=MOUTH_OPEN + [("teeth", "teeth_clean")],
          after=[("braces", "braces_pink"), ("mouth", "mouth_neutral"), ("teeth", "")], distance=0.25, zoom=2.2,
          focus="mouth",
          variants=[{}, {"braces_pink": "braces_blue", "@pink": "blue"},
                    {"braces_pink": "braces_purple", "@pink": "purple"}])

# -- hair ------------------------------------------------------------------
treatment("LICE_SPRAY", "DRAG", "spray_bottle", skin="lice", targets=slots("lice_1", "lice_2", "lice_3", "lice_4"),
          before=[("lice_%d" % i, "louse") for i in range(1, 5)], after=clear("lice_1", "lice_2", "lice_3", "lice_4"),
          distance=0.4, focus="hair")
treatment("SHAMPPOO", "DRAG", "shampoo", targets=slots("lice_1", "lice_2", "lice_3", "lice_4"),
          before=[("hair_front", "hair_front_messy"), ("hair_back", "hair_back_messy")],
          after=[("hair_front", "hair_front_wet"), ("hair_back", "hair_back_wet")], distance=0.45, focus="hair")
treatment("DRYER", "DRAG", "hair_dryer", targets=slots("lice_1", "lice_3", "lice_4"),
          before=[("hair_front", "hair_front_wet"), ("hair_back", "hair_back_wet")],
          after=[("hair_front", "hair_front_messy"), ("hair_back", "hair_back_messy")], distance=0.45, focus="hair")
treatment("COMB", "DRAG", "comb", targets=slots("lice_1", "lice_2", "lice_3", "lice_4"),
          before=[("hair_front", "hair_front_messy"), ("hair_back", "hair_back_messy")],
          after=[("hair_front", "hair_front"), ("hair_back", "hair_back")], distance=0.45, focus="hair")
treatment("HAIR", "DRAG", "hair_dye", skin="pink", targets=slots("lice_1", "lice_3", "lice_4"),
          after=[("hair_front", "hair_front_pink"), ("hair_back", "hair_back_pink")], distance=0.45, focus="hair",
          variants=[{}, {"_pink": "_lavender", "@pink": "lavender"}, {"_pink": "_mint", "@pink": "mint"}])
treatment("HAIR_DECOR", "DRAG", "hair_decor", skin="bow", targets=slots("hair_decor"),
          after=[("hair_decor", "decor_bow")], distance=0.45, focus="hair",
          variants=[{}, {"decor_bow": "decor_flower", "@bow": "flower"},
                    {"decor_bow": "decor_tiara", "@bow": "tiara"}])
treatment("SCISSOR", "ERASE", "scissors", only="girl", surfaces=[("hair_ends", "skeletons/girl/hair_ends_brown.svg", 1)],
          before=[("hair_ends", "hair_ends")], after=clear("hair_ends"), ratio=0.7, brush=0.35, zoom=1.4,
          focus="ends")
treatment("RAZOR", "ERASE", "razor", only="boy", surfaces=[("stubble", "skeletons/face/stubble.svg", 1)],
          before=[("stubble", "stubble")], after=clear("stubble"), ratio=0.75, brush=0.3, focus="face")

# -- hands and feet (close-ups: the character is the hand or the feet) ------
NAILS = ["thumb", "index", "middle", "ring", "pinky"]
treatment("NAIL_CLIPPING", "DRAG", "nail_clipper", on="hands", targets=["nail_" + n for n in NAILS],
          before=[("nail_" + n, "nail_long_dirty") for n in NAILS], after=[("nail_" + n, "nail_clipped") for n in NAILS],
          sound_types=[0, 1, 0, 1, 0], distance=0.35, zoom=1.3, focus="nails")
treatment("NAIL_FILE", "DRAG", "nail_file", on="hands", targets=["nail_" + n for n in NAILS],
          before=[("nail_" + n, "nail_clipped") for n in NAILS], after=[("nail_" + n, "nail") for n in NAILS],
          distance=0.35, zoom=1.3, focus="nails")
treatment("NAIL_PAINTING", "DRAG", "nail_polish", on="hands", skin="pink", targets=["nail_" + n for n in NAILS],
          after=[("polish_" + n, "polish_pink") for n in NAILS], distance=0.35, zoom=1.3, focus="nails",
          variants=[{}, {"polish_pink": "polish_purple", "@pink": "purple"},
                    {"polish_pink": "polish_mint", "@pink": "mint"}])
treatment("NAIL_DECOR", "DRAG", "nail_decor", on="hands", skin="heart", targets=["nail_" + n for n in NAILS[1:4]],
          after=[("decor_" + n, "decor_heart") for n in NAILS[1:4]], distance=0.35, zoom=1.3, focus="nails",
          variants=[{}, {"decor_heart": "decor_star", "@heart": "star"}, {"decor_heart": "decor_dots", "@heart": "dots"}])
treatment("NAIL_JEWELRY", "DRAG", "ring", on="hands", skin="gold", targets=slots("ring"),
          after=[("ring", "ring_gold")], distance=0.4, zoom=1.3, focus="nails",
          variants=[{}, {"ring_gold": "ring_pearl", "@gold": "pearl"}, {"ring_gold": "ring_gem", "@gold": "gem"}])
treatment("FOREIGN_OBJ_CLIP", "DRAG", "tweezers", on="hands", skin="splinter",
          targets=slots("splinter_1", "splinter_2", "splinter_3"),
          before=[("splinter_%d" % i, "splinter") for i in range(1, 4)],
          after=clear("splinter_1", "splinter_2", "splinter_3"), wince=True, sound_types=[0, 1, 2], distance=0.35,
          zoom=1.3, focus="palm")
treatment("WAX", "RESTORE", "wax_spatula", on="hands", surfaces=[("arm_wax", "skeletons/hands/arm_wax.svg", 1)],
          before=[("arm_hair", "arm_hair")], after=[("arm_wax", "arm_wax")], ratio=0.7, brush=0.4, zoom=1.2,
          focus="arm")
treatment("PEEL_OFF_WAX", "CURL", "wax_strip", on="hands", skin="wax",
          before=[("arm_hair", "arm_hair")], intro=[("arm_wax", "arm_wax")], after=clear("arm_wax", "arm_hair"),
          wince=True, zoom=1.2, focus="arm")
treatment("PEEL_SKIN", "ERASE", "scraper", on="feet", id="FEET_SCRUB",
          surfaces=[("callus_l", "skeletons/feet/callus.svg", 1), ("callus_r", "skeletons/feet/callus.svg", -1)],
          before=[("callus_l", "callus"), ("callus_r", "callus")], after=clear("callus_l", "callus_r"), ratio=0.75,
          brush=0.3, zoom=1.3, focus="feet")
treatment("FEET_DRAW", "DRAW", "henna_cone", on="feet", targets=slots("drawing_l"), shape="heart",
          after=[("drawing_l", "drawing_heart"), ("drawing_r", "drawing_heart")], zoom=1.3, focus="foot_l",
          variants=[{}, {"drawing_heart": "drawing_star", "shape_heart": "shape_star"}])
treatment("FACIAL_SHOWER", "DRAG", "shower", on="feet", id="FEET_WASH",
          targets=slots("feet_dirt_l", "feet_dirt_r"), extra_targets=[(0, 1.0), (2.4, 1.0), (2.4, 0)],
          before=[("feet_dirt_l", "feet_dirt"), ("feet_dirt_r", "feet_dirt")], after=clear("feet_dirt_l", "feet_dirt_r"),
          distance=0.45, zoom=1.2, focus="feet")
treatment("NAIL_PAINTING", "DRAG", "nail_polish", on="feet", id="TOENAIL_PAINTING", skin="pink",
          targets=slots("toenails_l", "toenails_r"), extra_targets=[(-0.5, 0), (2.5, 0)],
          after=[("toenails_l", "toenails_pink"), ("toenails_r", "toenails_pink")], distance=0.35, zoom=1.3,
          focus="toes",
          variants=[{}, {"toenails_pink": "toenails_purple", "@pink": "purple"},
                    {"toenails_pink": "toenails_mint", "@pink": "mint"}])
treatment("FADE_SCENE", "AUTO", "towel", after=[("cape", "towel")])
