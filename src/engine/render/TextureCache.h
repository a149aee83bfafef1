#pragma once
// Pictures by path (PNG or SVG, under content/ unless absolute), decoded once
// and kept for the renderer's life. SVG is rasterised at the size it is
// shown at, in steps of a factor sqrt(2), so a tween that grows a picture
// re-rasterises a handful of times rather than every frame. An SVG that
// states its size is checked and measured when first asked about, but only
// rasterised when first drawn: a headless run that draws nothing never pays
// for it. A missing or broken picture logs "[Render] missing picture <path>"
// once and draws as a magenta and black checker. Main thread only.
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mk {

class Renderer;
class Texture;

// One picture as the cache knows it, for drawing code that needs all of it.
struct Picture {
  Texture* texture = nullptr;  // the placeholder when missing; null without a renderer
  glm::ivec2 size{0, 0};       // authored size in pixels (the placeholder's when missing)
  bool missing = false;
};

class TextureCache {
 public:
  // Without a renderer the cache only answers sizes (logic tests, tools).
  explicit TextureCache(Renderer* renderer);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The cache of the current engine's renderer; without a renderer the
  // engine's own size-only cache (and without an engine, the thread's).
  static TextureCache& Current();

  // Size in pixels as authored (SVG: its own width and height); a missing
  // picture has the placeholder's 100 x 100.
  glm::ivec2 Size(std::string_view path);
  bool IsMissing(std::string_view path);
  // The texture to draw `path` with at about `shownPixels` on screen (only
  // SVG uses it). Never null while a renderer exists; null without one.
  Texture* Get(std::string_view path, glm::vec2 shownPixels = {0.f, 0.f}) { return Resolve(path, shownPixels).texture; }
  // Texture, size and state in one look-up.
  Picture Resolve(std::string_view path, glm::vec2 shownPixels = {0.f, 0.f});
  Texture* Placeholder();
  // Drops every texture (the next Get reloads); missing paths log again.
  void Clear();
  // Textures held, SVG sizes counted separately; for tests.
  int textureCount() const;

  static constexpr int kPlaceholderSize = 100;
  // The largest raster an SVG is drawn from, in pixels per side.
  static constexpr int kMaxSvgSide = 4096;

 private:
  struct Entry;
  Entry& Find(std::string_view path);
  void Load(const std::string& path, Entry& e);
  void Rasterise(const std::string& path, Entry& e);

  Renderer* renderer_;
  std::map<std::string, std::unique_ptr<Entry>, std::less<>> entries_;
  std::unique_ptr<Texture> placeholder_;
};

// The size SDL_image rasterises an SVG at by default, read from its one <svg>
// element's width and height when both are plain pixel numbers; nullopt
// when only a full parse can tell (units, nested <svg>, a comment first…).
std::optional<glm::ivec2> SvgStatedSize(std::string_view text);

}  // namespace mk
