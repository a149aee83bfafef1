/*
 * Wraps an SDL texture whose handle is usable only while its renderer lives, which a weak pointer
 * tells. Access goes through handle(), so calls after the renderer's end do nothing or report
 * failure. Update also keeps the ARGB copy of the pixels in step when there is one.
 */
#include "engine/render/Texture.h"

#include <SDL.h>

namespace mk {

Texture::Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> rendererLife)
    : handle_(handle), width_(width), height_(height), rendererLife_(std::move(rendererLife)) {}

Texture::~Texture() {
  // Once the renderer is gone SDL has freed the handle, and destroying it here would free it
  // twice.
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
  if (SDL_UpdateTexture(t, area ? &r : nullptr, rgba, pitch) != 0) return false;
  if (!pixels_.empty()) {
    SDL_Rect whole{0, 0, width_, height_}, part = whole;
    // An area wholly outside the texture leaves the copy as it is.
    if (area && !SDL_IntersectRect(&r, &whole, &part)) return true;
    // The bytes start at the area's first pixel, as SDL_UpdateTexture reads them.
    const int skipX = part.x - (area ? r.x : 0), skipY = part.y - (area ? r.y : 0);
    // For an area at x = -2, part.x is 0 and skipX is 2, so reading starts 8 bytes into the row.
    const auto* src = static_cast<const uint8_t*>(rgba) + static_cast<ptrdiff_t>(skipY) * pitch + skipX * 4;
    SDL_ConvertPixels(part.w, part.h, SDL_PIXELFORMAT_RGBA32, src, pitch, SDL_PIXELFORMAT_ARGB8888,
                      pixels_.data() + static_cast<size_t>(part.y) * static_cast<size_t>(width_) + static_cast<size_t>(part.x),
                      width_ * 4);
  }
  return true;
}

}  // namespace mk
