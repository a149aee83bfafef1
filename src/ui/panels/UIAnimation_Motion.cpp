// The motion helpers any element can use: scale pops, z moves, turns, fades,
// shakes and counting numbers.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "ui/panels/UIAnimation.h"

namespace mk {

namespace {

void Missing(const char* helper) { log::Error(std::string("[UIAnimation] ") + helper + ":  NULL"); }

// `fomat` with the number as its argument; a broken format shows the bare number.
std::string FormatNumber(const std::string& fomat, int value) {
  // An empty format means the plain number, so 12 shows as "12".
  if (fomat.empty()) return std::to_string(value);
  try {
    // The format arrives at run time, so fmt cannot check it while compiling; a bad one throws
    // format_error, caught below. With "x{}", 12 becomes "x12".
    return fmt::format(fmt::runtime(fomat), value);
  } catch (const fmt::format_error&) {
    return std::to_string(value);
  }
}

}  // namespace

// With autoRevese, 35% of the time goes to reaching scaleTo and 65% to settling at scale 1,
// whatever the scale was before: 1 s splits into 0.35 s and 0.65 s. Without it the first leg alone
// runs, still at 35% of the time.
Tween UIAnimation::DoScale(Transform* tran, float scaleTo, float timeAnimation, float delayTime, bool autoRevese) {
  if (!tran) {
    Missing("DoScale");
    return {};
  }
  // Motions on the same transform share one target, so starting this one also ends a z move or
  // turn begun by the helpers below.
  Tweens::KillTarget(static_cast<const void*>(tran));
  if (!autoRevese) return Tweens::Scale(*tran, scaleTo, 0.35f * timeAnimation).SetEase(Ease::InCubic);
  Sequence s = Tweens::NewSequence().SetTarget(*tran).SetDelay(delayTime);
  s.Append(Tweens::Scale(*tran, scaleTo, 0.35f * timeAnimation).SetEase(Ease::InCubic))
      .Append(Tweens::Scale(*tran, 1.f, 0.65f * timeAnimation).SetEase(Ease::OutCubic));
  return s;
}

Tween UIAnimation::DoMoveZ(Transform* tran, float from, float to, float timeAnimation, float delayTime,
                           bool autoRevese, Callback onDone) {
  if (!tran) {
    Missing("DoScale");
    return {};
  }
  Tweens::KillTarget(static_cast<const void*>(tran));
  // The move begins at the transform's current z; `from` serves as the place the return leg goes
  // to. Over 1 s the way out takes 0.7 s and the way back 0.3 s.
  Sequence s = Tweens::NewSequence().SetTarget(*tran).SetDelay(delayTime);
  if (autoRevese) {
    s.Append(Tweens::LocalMoveZ(*tran, to, 0.7f * timeAnimation).SetEase(Ease::InCubic))
        .Append(Tweens::LocalMoveZ(*tran, from, 0.3f * timeAnimation).SetEase(Ease::OutCubic));
  } else {
    s.Append(Tweens::LocalMoveZ(*tran, to, timeAnimation).SetEase(Ease::OutCubic));
  }
  // Appended last, so it runs after the return leg when there is one.
  if (onDone) s.AppendCallback(std::move(onDone));
  return s;
}

Tween UIAnimation::DoRotateZ(Transform* tran, float to, float timeAnimation, float delayTime, Callback onDone) {
  if (!tran) {
    log::Error("[UIAnimation] DoRotateZ:  NULL");
    return {};
  }
  Tweens::KillTarget(static_cast<const void*>(tran));
  // The turn takes 70% of the time asked for: 1 s gives 0.7 s of motion after the delay.
  Tween t = Tweens::LocalRotateZ(*tran, to, 0.7f * timeAnimation).SetEase(Ease::InOutCubic).SetDelay(delayTime);
  if (onDone) t.OnComplete(std::move(onDone));
  return t;
}

Tween UIAnimation::DoAlpha(Graphic* img, float from, float to, float timeAnimation, float delayTime, bool autoRevese,
                           Callback onDone) {
  if (!img) {
    Missing("DoScale");
    return {};
  }
  Tweens::KillTarget(img);
  // Written at once, before any tween step, so the graphic already has the `from` opacity while a
  // delay runs.
  img->color.a = from;
  if (!autoRevese) {
    Tween t = Tweens::Fade(*img, to, timeAnimation).SetEase(Ease::OutCubic);
    if (onDone) t.OnComplete(std::move(onDone));
    return t;
  }
  Sequence s = Tweens::NewSequence().SetTarget(*img).SetDelay(delayTime);
  s.Append(Tweens::Fade(*img, to, 0.7f * timeAnimation).SetEase(Ease::InCubic))
      .Append(Tweens::Fade(*img, from, 0.3f * timeAnimation).SetEase(Ease::OutCubic));
  if (onDone) s.AppendCallback(std::move(onDone));
  return s;
}

Tween UIAnimation::DoShakeScreen(Transform* tran, float timeAnimation, float strength, float timeDelay,
                                 Callback onDone) {
  if (!tran) {
    Missing("DoScale");
    return {};
  }
  // The shake fills the whole timeAnimation, unlike the scale and turn helpers, which take a share
  // of it.
  Tween t = Tweens::ShakePosition(*tran, timeAnimation, strength, 10, 90.f, true).SetDelay(timeDelay);
  if (onDone) t.OnComplete(std::move(onDone));
  return t;
}

// At scale 0.01 an endValue of 100 takes 1 s, 10 is raised to 0.25 s and 500 is cut to 1.5 s. The
// start value plays no part, so 90 to 100 lasts as long as 0 to 100.
float UIAnimation::NumberDuration(int endValue, float timeAnimationScale) {
  float d = static_cast<float>(endValue) * timeAnimationScale;
  // Comparisons with NaN are false, so the negated test catches it where a plain "less than" would
  // let it through. Negative end values land here too.
  if (!(d >= 0.25f)) return 0.25f;  // also a scale that is not a number
  return std::min(d, 1.5f);
}

Tween UIAnimation::DoNumber(Text* text, int startValue, int endValue, const std::string& fomat, Callback onDone) {
  return DoNumber(text, startValue, endValue, fomat, 0.01f, std::move(onDone));
}

Tween UIAnimation::DoNumber(Text* text, int startValue, int endValue, const std::string& fomat,
                            float timeAnimationScale, Callback onDone) {
  if (!text) {
    Missing("DoScale");
    return {};
  }
  text->text = std::to_string(startValue);
  // Holds the last number written. It is shared because a callable may be copied, and each copy
  // must see the same value.
  auto shown = std::make_shared<int>(startValue);
  return Tweens::Float(static_cast<float>(startValue), static_cast<float>(endValue),
                       NumberDuration(endValue, timeAnimationScale),
                       [text, shown, fomat](float v) {
                         // Floor shows a number once it is fully reached when counting up: 4.9
                         // still reads 4.
                         int n = static_cast<int>(std::floor(v));
                         // Skips the formatting and the text change on steps that stay within the
                         // same whole number.
                         if (n == *shown) return;
                         *shown = n;
                         text->text = FormatNumber(fomat, n);
                       })
      .SetTarget(*text)
      .OnComplete([text, endValue, fomat, onDone] {
        // Writes the exact integer, since floats stop holding each whole number above 16777216.
        // When start and end are equal, this is what applies the format.
        text->text = FormatNumber(fomat, endValue);
        if (onDone) onDone();
      });
}

}  // namespace mk
