#pragma once
// The output the game draws into: size in pixels (the drawable size, so
// high-DPI windows report real pixels) and density. Each engine has its own;
// the renderer installed on it keeps it current. Without a renderer (and
// without an engine) it holds the portrait reference 540 x 960.
namespace mk {

class Engine;

class Screen {
 public:
  // The current engine's screen.
  static int width();
  static int height();
  // Dots per inch of the display; 160 (the phone baseline) when unknown.
  static float dpi();
  // Tests set the current engine's screen to model devices.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // The renderer sets its own engine's screen on installation and resize.
  static void SetSize(Engine& engine, int width, int height);
  static void SetDpi(Engine& engine, float dpi);

  static constexpr int kReferenceWidth = 540;
  static constexpr int kReferenceHeight = 960;
  static constexpr float kReferenceDpi = 160.f;
};

}  // namespace mk
