#pragma once
// Ready-made tweens of an audio player. Each is bound to the player and
// ends quietly when it is destroyed.
#include "engine/tween/Tween.h"

namespace mk {
class AudioSource;
}  // namespace mk

namespace mk::Tweens {

Tween Volume(AudioSource& source, float end, float duration);

}  // namespace mk::Tweens
