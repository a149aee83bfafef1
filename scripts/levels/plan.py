"""The levels: who is treated, where, and which treatments in which order.

A step is a treatment id (treatments.py) or (id, options):
  choice=N      N items (2 or 3) to pick from, each a variant of the treatment
  special=True  the special step, offered to perform now or at the end
  mainsub=[a, b] a main/sub group: variant a if the special step was taken, b if not
Levels grow gently: the first three teach drag, rub and paint; choices come
in from the fourth; special steps from the tenth.
"""

LOOKS = {
    "girl": ("girl", "default"), "redhead": ("girl", "redhead"), "honey": ("girl", "honey"),
    "cocoa": ("girl", "cocoa"), "berry": ("girl", "berry"), "lilac": ("girl", "lilac"),
    "boy": ("boy", "default"), "sunny": ("boy", "sunny"), "night": ("boy", "night"), "mint": ("boy", "mintfresh"),
    "hand": ("hands", "default"), "hand_honey": ("hands", "honey"), "hand_cocoa": ("hands", "cocoa"),
    "hand_deep": ("hands", "deep"), "feet": ("feet", "default"), "feet_cocoa": ("feet", "cocoa"),
}


def level(look, background, *steps):
    return {"look": look, "background": background, "steps": list(steps)}


C2 = {"choice": 2}
C3 = {"choice": 3}
SP = {"special": True}

LEVELS = [
    # 1-3: drag, rub, paint
    level("girl", "bathroom", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "PIMPLE_POPPING", "APPLY_MEDICINE",
          "FADE_SCENE"),
    level("honey", "bathroom", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "MAKEUP_REMOVAL", "CLEAR_MASK", "FOUNDATION"),
    level("cocoa", "salon", "MAKEUP_REMOVAL", "CONCEALER", "BLUSH", "LIPSTICK", "FADE_SCENE"),
    # 4-9: choices come in
    level("redhead", "salon", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "FOUNDATION", ("LIPSTICK", C2), "MASCARA"),
    level("boy", "bathroom", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "RAZOR", "NOSE", ("CONTACT_LENS", C2)),
    level("hand", "spa", "FOREIGN_OBJ_CLIP", "NAIL_CLIPPING", "NAIL_FILE", ("NAIL_PAINTING", C3), "NAIL_JEWELRY"),
    level("berry", "spa", "SPRAY_MASK", "CUCUMBER", "CLEAR_MASK", "CONCEALER", ("EYE_SHADOW", C3)),
    level("lilac", "bedroom", "MAKEUP_REMOVAL", "PIMPLE_POPPING", "APPLY_MEDICINE", "POWDER", ("BLUSH", C2),
          "EYESLASHES"),
    level("sunny", "salon", "SHAMPPOO", "DRYER", "COMB", ("HAIR", C3), "BRUSH_TEETH"),
    # 10-19: special steps and main/sub groups
    level("girl", "salon", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", ("HAIR_DECOR", SP), "FOUNDATION",
          ("LIPSTICK", {"mainsub": [0, 1]}), "MASCARA"),
    level("night", "bathroom", "PEEL_SKIN", "NOSE_WAX", "HAIR_PULLING", "BRUSH_TEETH", ("BRACE", C3)),
    level("feet", "spa", "FEET_WASH", "FEET_SCRUB", ("TOENAIL_PAINTING", C3), ("FEET_DRAW", C2), "FADE_SCENE"),
    level("honey", "bedroom", "MAKEUP_REMOVAL", "LIP_SKIN", "LIP_BAM", ("CONTACT_LENS", SP), "EYE_BROWN_LINER",
          ("EYE_SHADOW", {"mainsub": [2, 0]})),
    level("mint", "bathroom", "LICE_SPRAY", "SHAMPPOO", "DRYER", "COMB", ("HAIR", C2), "CUCUMBER"),
    level("cocoa", "spa", "SPRAY_MASK", "CUCUMBER", "CLEAR_MASK", "BOTOX", "LIPOSUCTION", ("LIPSTICK", C3)),
    level("hand_honey", "salon", "NAIL_CLIPPING", "NAIL_FILE", ("NAIL_PAINTING", C2), ("NAIL_DECOR", C3),
          "FADE_SCENE"),
    level("redhead", "bedroom", "MAGGOTS_TWEEZERS", "APPLY_MEDICINE", "BANDAGES", "CONCEALER", ("FACEPAINTING", SP),
          ("BLUSH", {"mainsub": [0, 1]})),
    level("boy", "salon", "SHAMPPOO", "DRYER", "RAZOR", "SUTURE", "WOUND_DRESSINGS",
          ("CONTACT_LENS", C3)),
    level("lilac", "salon", "SHAMPPOO", "DRYER", "SCISSOR", "COMB", ("HAIR", C3), ("HAIR_DECOR", C2)),
    # 20-29: longer, mixed
    level("girl", "spa", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "PIMPLE_POPPING", "APPLY_MEDICINE", "SPRAY_MASK",
          "CUCUMBER", "CLEAR_MASK"),
    level("hand_cocoa", "spa", "WAX", "PEEL_OFF_WAX", "FOREIGN_OBJ_CLIP", "NAIL_CLIPPING", ("NAIL_PAINTING", C3)),
    level("sunny", "bathroom", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "NOSE", "HAIR_PULLING", ("BRACE", SP),
          "WATER_TOOTHPICK", ("CONTACT_LENS", {"mainsub": [1, 0]})),
    level("berry", "salon", "PEEL_SKIN", "SPRAY_FOUNDATION", "CONCEALER", "EYE_BROWN_LINER", ("EYE_SHADOW", C2),
          ("LIPSTICK", C3)),
    level("honey", "spa", "LIP_SKIN", "BRUSH_TEETH", "WATER_TOOTHPICK", "LIP_BAM", ("EYESLASHES", C3), "POWDER"),
    level("night", "salon", "LICE_SPRAY", "SHAMPPOO", "DRYER", "COMB", "RAZOR", ("HAIR", C3)),
    level("redhead", "bathroom", "MAKEUP_REMOVAL", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "CUSHION",
          ("HAIR_DECOR", SP), ("BLUSH", {"mainsub": [1, 2]}), "MASCARA"),
    level("feet_cocoa", "bedroom", "FEET_WASH", "FEET_SCRUB", ("TOENAIL_PAINTING", C2), ("FEET_DRAW", C2), "FADE_SCENE"),
    level("cocoa", "bedroom", "MAGGOTS_TWEEZERS", "APPLY_MEDICINE", "SUTURE", "BANDAGES", "CONCEALER",
          ("FACEPAINTING", C2)),
    level("mint", "spa", "SPRAY_MASK", "CUCUMBER", "CLEAR_MASK", "NOSE_WAX", "BOTOX", ("BRACE", C2)),
    level("lilac", "bedroom", "MAKEUP_REMOVAL", "PIMPLE_POPPING", "APPLY_MEDICINE", "FOUNDATION", "CONCEALER",
          ("EYE_SHADOW", C3), "EYE_BROWN_LINER"),
    # 30-41: the full treatments
    level("hand_deep", "salon", "WAX", "PEEL_OFF_WAX", "NAIL_CLIPPING", "NAIL_FILE", ("NAIL_PAINTING", C3),
          ("NAIL_JEWELRY", SP)),
    level("boy", "spa", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "PIMPLE_POPPING", "APPLY_MEDICINE", "RAZOR",
          "LIPOSUCTION", ("CONTACT_LENS", C2)),
    level("berry", "bathroom", "LIP_SKIN", "BRUSH_TEETH", "WATER_TOOTHPICK", ("BRACE", SP), "LIP_BAM",
          ("LIPSTICK", {"mainsub": [2, 1]}), "BLUSH"),
    level("honey", "bedroom", "PEEL_SKIN", "HAIR_PULLING", "NOSE", "SPRAY_FOUNDATION", "CONCEALER", ("EYESLASHES", C3),
          "POWDER"),
    level("night", "spa", "PEEL_SKIN", "SPRAY_MASK", "CUCUMBER", "CLEAR_MASK", "BOTOX", "NOSE_WAX",
          ("CONTACT_LENS", C3)),
    level("hand", "bedroom", "FOREIGN_OBJ_CLIP", "WAX", "PEEL_OFF_WAX", "NAIL_CLIPPING", "NAIL_FILE",
          ("NAIL_PAINTING", C2), ("NAIL_DECOR", C2)),
    level("redhead", "salon", "MAKEUP_REMOVAL", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "PIMPLE_POPPING", "FOUNDATION",
          ("EYE_SHADOW", C3), ("LIPSTICK", C3)),
    level("cocoa", "salon", "LICE_SPRAY", "SHAMPPOO", "DRYER", "SCISSOR", "COMB", ("HAIR", C3), ("HAIR_DECOR", SP)),
    level("sunny", "bedroom", "MAGGOTS_TWEEZERS", "APPLY_MEDICINE", "SUTURE", "WOUND_DRESSINGS", "NOSE", "BOTOX",
          ("BRACE", C3)),
    level("lilac", "spa", "MAKEUP_REMOVAL", "SPRAY_MASK", "CUCUMBER", "CLEAR_MASK", "CUSHION", "CONCEALER",
          ("EYESLASHES", C2), "MASCARA"),
    # 41: the special step is asked for again at the end if it was put off
    level("girl", "bedroom", "FACIAL_FOAM_SPRAY", "FACIAL_SHOWER", "PIMPLE_POPPING", "APPLY_MEDICINE",
          ("FACEPAINTING", SP), "FOUNDATION", ("LIPSTICK", C3), "MASCARA"),
]
