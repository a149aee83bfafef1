#pragma once
// The renderer: an SDL2 window and renderer (or, headless, SDL's software
// renderer drawing into an image), the world pass over the scene's
// drawables through the main camera, the screen passes on top (the UI
// canvas), screenshots, and the low-level draw API every drawing library
// uses. Owned by the app or the test and installed on one engine; either may
// go first. Main thread.
//
// Draw API coordinates are screen pixels with the origin at the bottom-left
// and y up, as everywhere in the engine; the renderer flips for SDL.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <span>
#include <string>

#include "engine/render/DrawTypes.h"
#include "engine/render/Screen.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;

namespace mk {

class Engine;
class Texture;
class TextureCache;
struct RenderContext;

struct RendererOptions {
  // Headless: the "dummy" video driver and a software renderer into an image.
  bool headless = false;
  // Window size in points (its pixels may be more on high-DPI screens), or the image size headless.
  int width = Screen::kReferenceWidth;
  int height = Screen::kReferenceHeight;
  std::string title = "Makeover";
  bool vsync = true;
};

class Renderer {
 public:
  explicit Renderer(RendererOptions options = {});
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer installed on the current engine, or null.
  static Renderer* Current();
  // The renderer installed on `engine`, or null.
  static Renderer* Of(const Engine& engine);
  // False when SDL could not make the window or renderer (already logged);
  // the app may then retry headless. A failed renderer draws nothing.
  bool ok() const { return sdl_ != nullptr; }
  bool headless() const { return options_.headless; }

  // Becomes `engine`'s renderer: draws a frame at its render phase and keeps
  // its Screen. Safe whichever of the two dies first; installing on another
  // engine leaves the first.
  void Install(Engine& engine);
  // One frame: clear with the main camera's background, the world pass
  // (the installed engine's scene), the screen passes, present.
  void RenderFrame();
  // Headless only: draw every `frames`th engine frame, or none when 0 (a
  // screenshot still draws the scene as it stands). Nothing in the game
  // depends on drawing, so a run nobody watches need not draw. A window
  // draws every frame whatever this says. The default is every frame.
  void SetRenderEvery(int frames);
  int renderEvery() const { return renderEvery_; }

  // The last frame as RGBA; windowed, the scene is drawn again as it
  // stands, since a presented back buffer cannot be read back.
  RgbaImage ReadFrame();
  // Writes the last frame as PNG (via a temporary file); logs and returns false on failure.
  bool SaveScreenshot(const std::string& path);
  static bool SavePng(const RgbaImage& image, const std::string& path);

  // Output size in pixels (the drawable size of a high-DPI window).
  glm::ivec2 outputSize() const { return output_; }
  // Output pixels per window coordinate (2 on a 2x display; 1 headless).
  float pixelsPerPoint() const { return pixelsPerPoint_; }
  // Re-reads the output size and the display's density after a window
  // resize or a move to another display, and updates Screen.
  void RefreshOutputSize();

  TextureCache& textures() { return *textures_; }
  // Never the same for two renderers of one process, unlike an address.
  uint64_t serial() const { return serial_; }
  // For libraries that must talk to SDL directly; null when !ok().
  SDL_Renderer* sdlRenderer() const { return sdl_; }
  SDL_Window* window() const { return window_; }

  // Textures for generated pictures (text, masks). Null on failure (logged).
  std::unique_ptr<Texture> CreateTexture(SDL_Surface& surface);
  std::unique_ptr<Texture> CreateTexture(const RgbaImage& rgba);
  // RGBA texture whose pixels Texture::Update replaces (scratch layers).
  std::unique_ptr<Texture> CreateStreamingTexture(int width, int height);

  // Low-level draw API, valid between the start and the end of RenderFrame.
  // Triangles (every three indices, or every three vertices without indices),
  // textured when `texture` is given, per-vertex colour, alpha blended.
  void DrawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices = {});
  // `uv`: u0, v0, u1, v1 of the texture shown (v = 0 at its top row).
  void DrawTexture(const Texture& texture, ScreenRect dst, glm::vec4 color = glm::vec4(1.f),
                   glm::vec4 uv = {0.f, 0.f, 1.f, 1.f});
  void FillRect(ScreenRect rect, glm::vec4 color);
  void DrawLine(glm::vec2 a, glm::vec2 b, float width, glm::vec4 color);
  // A joined strip through `points` (mitred corners, limited to twice the
  // width at sharp turns); repeated points are skipped.
  void DrawPolyline(std::span<const glm::vec2> points, float width, glm::vec4 color);
  // Clips later draws to `rect` until it is cleared with null; reset after every pass.
  void SetClipRect(const ScreenRect* rect);

  // Screen passes run after the world pass, lowest order first, then in the
  // order added. They belong to the engine, so that a canvas can register
  // before any renderer exists; the id removes the pass.
  using ScreenPass = std::function<void(RenderContext&)>;
  static int AddScreenPass(Engine& engine, ScreenPass pass, int order = 0);
  static void RemoveScreenPass(Engine& engine, int id);

  // Headless: triangles are filled by our own filler rather than SDL's (the
  // same picture, several times faster). On by default; off draws
  // everything through SDL, the baseline the frame benchmark compares against.
  void SetOwnFiller(bool on) { ownFiller_ = on; }

  struct Stats {
    int drawables = 0;      // drawn by the world pass
    int geometryCalls = 0;  // DrawGeometry and the helpers built on it
    int triangles = 0;
    double drawMs = 0.0;  // wall time of the last RenderFrame
    // The same in this thread's processor time, which a busy machine does not
    // stretch by handing the core to others (the wall time where unknown).
    double drawCpuMs = 0.0;
  };
  const Stats& lastFrameStats() const { return stats_; }
  uint64_t framesRendered() const { return framesRendered_; }

 private:
  struct Impl;
  friend struct RendererSlot;
  // The engine's render phase: RenderFrame, unless this frame is skipped.
  void RenderPhase();
  void DrawScene();
  void Uninstall();
  void Flip(std::span<const Vertex> vertices);
  bool UseOwnFiller(const Texture* texture) const;

  RendererOptions options_;
  std::unique_ptr<Impl> impl_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;  // headless target
  SDL_Renderer* sdl_ = nullptr;
  bool videoInit_ = false;
  bool software_ = false;  // SDL's software renderer, whose triangle filler has integer limits
  glm::ivec2 output_{0, 0};
  float pixelsPerPoint_ = 1.f;
  float dpi_ = 0.f;  // of the window's display; 0 when unknown
  bool dpiWarned_ = false;
  // The engine it is installed on; that engine clears it if it goes first.
  Engine* engine_ = nullptr;
  uint64_t serial_ = 0;
  std::unique_ptr<TextureCache> textures_;
  // Expires when the renderer goes; textures and the engine hook check it.
  std::shared_ptr<int> life_;
  Stats stats_;
  uint64_t framesRendered_ = 0;
  int renderEvery_ = 1;
  uint64_t phases_ = 0;
  bool frameCurrent_ = false;  // the image shows the scene as the last frame left it
  bool ownFiller_ = true;
  bool sdlQueued_ = false;  // SDL holds drawing it has not done yet
  struct ClipBox {
    int x = 0, y = 0, w = 0, h = 0;  // from the top-left
  } clip_;
};

}  // namespace mk
