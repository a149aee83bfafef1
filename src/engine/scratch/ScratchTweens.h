#pragma once
// Ready-made tweens for scratch layers; each dies with its layer.
#include "engine/tween/Tween.h"

namespace mk {
class ScratchLayer;
}  // namespace mk

namespace mk::Tweens {

// The layer's alpha (its colour's a), the mask left as it is.
Tween Fade(ScratchLayer& layer, float alpha, float duration);

}  // namespace mk::Tweens
