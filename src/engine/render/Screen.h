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
  // Pixels that `dp` density-independent pixels take (one pixel per dp at 160 dpi).
  static float DpToPixels(float dp);
  // The shortest side a touch target may have, in pixels: 48 dp.
  static float MinTouchPixels() { return DpToPixels(kMinTouchDp); }
  // Whether a density the platform reports can be believed; outside this
  // range (0, a driver's placeholder) the baseline stands in.
  static bool PlausibleDpi(float dpi) { return dpi >= kMinPlausibleDpi && dpi <= kMaxPlausibleDpi; }
  // Tests set the current engine's screen to model devices.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);
  // The renderer sets its own engine's screen on installation and resize;
  // a density that is not plausible becomes the baseline.
  static void SetSize(Engine& engine, int width, int height);
  static void SetDpi(Engine& engine, float dpi);

  static constexpr int kReferenceWidth = 540;
  static constexpr int kReferenceHeight = 960;
  static constexpr float kReferenceDpi = 160.f;
  static constexpr float kMinTouchDp = 48.f;
  static constexpr float kMinPlausibleDpi = 50.f;
  static constexpr float kMaxPlausibleDpi = 1200.f;
};

}  // namespace mk
