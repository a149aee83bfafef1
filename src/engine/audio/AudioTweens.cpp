/*
 * Builds a tween that reads and writes the source's volume through lambdas, with the source set as
 * its target.
 */
#include "engine/audio/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace mk::Tweens {

Tween Volume(AudioSource& s, float end, float duration) {
  return To([&s] { return s.volume; }, [&s](float v) { s.volume = v; }, end, duration).SetTarget(s);
}

}  // namespace mk::Tweens
