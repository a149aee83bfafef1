/*
 * Tweens a scratch layer's alpha through lambdas that hold the layer by reference, so they must
 * not run after it is gone.
 */
#include "engine/scratch/ScratchTweens.h"

#include "engine/scratch/ScratchLayer.h"
#include "engine/tween/Tweens.h"

namespace mk::Tweens {

Tween Fade(ScratchLayer& l, float alpha, float duration) {
  return To([&l] { return l.color.a; }, [&l](float a) { l.color.a = a; }, alpha, duration).SetTarget(l);
}

}  // namespace mk::Tweens
