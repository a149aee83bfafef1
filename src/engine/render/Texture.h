#pragma once
// A picture uploaded to the renderer. Made by the Renderer (or its texture
// cache); it may outlive the renderer safely, reading as empty from then on.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Texture;

namespace mk {

enum class TextureFilter { Nearest, Linear };

// An area of a texture in pixels from its top-left corner.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

class Texture {
 public:
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // Null once the renderer that made it is gone.
  SDL_Texture* handle() const;
  void SetFilter(TextureFilter filter);
  // Streaming textures only (Renderer::CreateStreamingTexture): replaces the
  // pixels of `area` (the whole texture when null) with RGBA bytes, `pitch`
  // bytes per row. Main thread; false (logged by the caller) on failure.
  bool Update(const void* rgba, int pitch, const PixelRect* area = nullptr);
  // The pixels as ARGB8888 rows, kept for the headless renderer's own
  // triangle filler; empty for other renderers.
  const std::vector<uint32_t>& pixels() const { return pixels_; }

 private:
  friend class Renderer;
  Texture(SDL_Texture* handle, int width, int height, std::weak_ptr<void> rendererLife);

  SDL_Texture* handle_;
  int width_;
  int height_;
  // SDL frees every texture with its renderer; this says whether ours still exists.
  std::weak_ptr<void> rendererLife_;
  std::vector<uint32_t> pixels_;
};

}  // namespace mk
