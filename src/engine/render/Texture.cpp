#include "engine/render/Texture.h"

#include <SDL.h>

namespace mk {

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> rendererLife)
    : handle_(handle), width_(width), height_(height), rendererLife_(std::move(rendererLife)) {}

Texture::~Texture() {
  if (handle_ && !rendererLife_.expired()) SDL_DestroyTexture(handle_);
}

SDL_Texture* Texture::handle() const { return rendererLife_.expired() ? nullptr : handle_; }

void Texture::SetFilter(TextureFilter filter) {
  if (SDL_Texture* t = handle())
    SDL_SetTextureScaleMode(t, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

bool Texture::Update(const void* rgba, int pitch, const PixelRect* area) {
  SDL_Texture* t = handle();
  if (!t || !rgba) return false;
  SDL_Rect r;
  if (area) r = {area->x, area->y, area->width, area->height};
  return SDL_UpdateTexture(t, area ? &r : nullptr, rgba, pitch) == 0;
}

}  // namespace mk
