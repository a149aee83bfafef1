#pragma once
#include <memory>

namespace mk {
class IAudioBackend;
namespace detail {
// SDL_mixer on the default audio device; null (and a logged reason) when no
// device opens.
std::unique_ptr<IAudioBackend> OpenSdlMixerBackend();
}  // namespace detail
}  // namespace mk
