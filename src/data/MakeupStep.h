#pragma once
// The kind of treatment a level step performs. The names double as text:
// item thumbnails are looked up by a step's name, so each name is spelled
// exactly as the game has always spelled it (typos such as SHAMPPOO included).
#include <cstdint>
#include <optional>
#include <string_view>

namespace mk {

enum class MakeupStep : int32_t {
  NONE = -1,
  FACIAL_FOAM_SPRAY = 0,
  FACIAL_SHOWER = 1,
  PIMPLE_POPPING = 2,
  SPRAY_MASK = 3,
  CLEAR_MASK = 4,
  FOUNDATION = 5,
  EYE_SHADOW = 6,
  EYE_BROWN_LINER = 7,
  MASCARA = 8,
  LIPSTICK = 9,
  BLUSH = 10,
  CUCUMBER = 11,
  LICE_SPRAY = 12,
  RAZOR = 13,
  MAGGOTS_TWEEZERS = 14,
  APPLY_MEDICINE = 15,
  FACEPAINTING = 16,
  EYESLASHES = 17,
  SPRAY_FOUNDATION = 18,
  BOTOX = 19,
  SHAMPPOO = 20,
  COMB = 21,
  SCISSOR = 22,
  CONTACT_LENS = 23,
  LIP_SKIN = 24,
  LIP_BAM = 25,
  CONCEALER = 26,
  CUSHION = 27,
  MAKEUP_REMOVAL = 28,
  BRUSH_TEETH = 29,
  WATER_TOOTHPICK = 30,
  BRACE = 31,
  LIPOSUCTION = 32,
  NOSE = 33,
  SUTURE = 34,
  PEEL_SKIN = 35,
  FADE_SCENE = 36,
  NAIL_CLIPPING = 37,
  // 38 was never assigned; saved files may still carry it as a bare number.
  FEET_DRAW = 39,
  NAIL_PAINTING = 40,
  NAIL_DECOR = 41,
  FOREIGN_OBJ_CLIP = 42,
  NAIL_FILE = 43,
  NAIL_JEWELRY = 44,
  BANDAGES = 45,
  HAIR = 46,
  HAIR_DECOR = 47,
  WOUND_DRESSINGS = 48,
  POWDER = 49,
  WAX = 50,
  PEEL_OFF_WAX = 51,
  HAIR_PULLING = 52,
  DRYER = 53,
  NOSE_WAX = 54,
};

// The value's name, or nullptr for a number outside the table (a save file
// can hold any 32-bit value in a step field).
const char* MakeupStepName(MakeupStep step);
// Exact, case-sensitive match of a name from the table.
std::optional<MakeupStep> MakeupStepFromName(std::string_view name);

}  // namespace mk
