/*
 * Translates between step values and their names by scanning one constant table in both
 * directions, so the two look-ups cannot disagree.
 */
#include "data/MakeupStep.h"

#include <array>

namespace mk {
namespace {

struct NamedStep {
  MakeupStep step;
  const char* name;
};

// The enumerator itself becomes the text: MK_STEP(WAX) gives {MakeupStep::WAX, "WAX"}, so renaming
// an enumerator also changes the name looked up.
#define MK_STEP(n) NamedStep{MakeupStep::n, #n}
// A step left out here still compiles, but then has no name in either direction.
constexpr std::array kSteps = {
    MK_STEP(NONE),
    MK_STEP(FACIAL_FOAM_SPRAY), MK_STEP(FACIAL_SHOWER), MK_STEP(PIMPLE_POPPING), MK_STEP(SPRAY_MASK),
    MK_STEP(CLEAR_MASK), MK_STEP(FOUNDATION), MK_STEP(EYE_SHADOW), MK_STEP(EYE_BROWN_LINER),
    MK_STEP(MASCARA), MK_STEP(LIPSTICK), MK_STEP(BLUSH), MK_STEP(CUCUMBER), MK_STEP(LICE_SPRAY),
    MK_STEP(RAZOR), MK_STEP(MAGGOTS_TWEEZERS), MK_STEP(APPLY_MEDICINE), MK_STEP(FACEPAINTING),
    MK_STEP(EYESLASHES), MK_STEP(SPRAY_FOUNDATION), MK_STEP(BOTOX), MK_STEP(SHAMPPOO), MK_STEP(COMB),
    MK_STEP(SCISSOR), MK_STEP(CONTACT_LENS), MK_STEP(LIP_SKIN), MK_STEP(LIP_BAM), MK_STEP(CONCEALER),
    MK_STEP(CUSHION), MK_STEP(MAKEUP_REMOVAL), MK_STEP(BRUSH_TEETH), MK_STEP(WATER_TOOTHPICK),
    MK_STEP(BRACE), MK_STEP(LIPOSUCTION), MK_STEP(NOSE), MK_STEP(SUTURE), MK_STEP(PEEL_SKIN),
    MK_STEP(FADE_SCENE), MK_STEP(NAIL_CLIPPING), MK_STEP(FEET_DRAW), MK_STEP(NAIL_PAINTING),
    MK_STEP(NAIL_DECOR), MK_STEP(FOREIGN_OBJ_CLIP), MK_STEP(NAIL_FILE), MK_STEP(NAIL_JEWELRY),
    MK_STEP(BANDAGES), MK_STEP(HAIR), MK_STEP(HAIR_DECOR), MK_STEP(WOUND_DRESSINGS), MK_STEP(POWDER),
    MK_STEP(WAX), MK_STEP(PEEL_OFF_WAX), MK_STEP(HAIR_PULLING), MK_STEP(DRYER), MK_STEP(NOSE_WAX),
};
#undef MK_STEP

}  // namespace

const char* MakeupStepName(MakeupStep step) {
  for (const auto& s : kSteps)
    if (s.step == step) return s.name;
  // Reached for 38 or 55, which no entry carries; NONE (-1) has an entry and gives "NONE".
  return nullptr;
}

std::optional<MakeupStep> MakeupStepFromName(std::string_view name) {
  // Compares contents, not pointers, so the argument needs no terminating null.
  for (const auto& s : kSteps)
    if (name == s.name) return s.step;
  return std::nullopt;
}

}  // namespace mk
