#pragma once
// The output the game draws into: size in pixels (the drawable size, so
// high-DPI windows report real pixels) and density. The renderer keeps it
// current; without a renderer it holds the portrait reference 540 x 960.
namespace mk {

class Screen {
 public:
  static int width();
  static int height();
  // Dots per inch of the display; 160 (the phone baseline) when unknown.
  static float dpi();
  // Called by the renderer on creation and resize; tests set it to model devices.
  static void SetSize(int width, int height);
  static void SetDpi(float dpi);

  static constexpr int kReferenceWidth = 540;
  static constexpr int kReferenceHeight = 960;
};

}  // namespace mk
