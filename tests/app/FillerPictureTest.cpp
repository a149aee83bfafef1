// The headless renderer's own triangle filler draws the picture SDL's filler
// drew: the showcase (skeletons, sprites, the book, a scratch layer, lines and
// the UI) after the same scripted play, both ways, pixel by pixel.
#include <gtest/gtest.h>

#include <string>

#include "Run.h"
#include "TestSupport.h"
#include "engine/Paths.h"
#include "engine/render/ImageCompare.h"

namespace mk::test {
namespace {

RgbaImage Showcase(const TempDir& dir, const std::string& name, bool sdlFiller, double seconds) {
  app::Options o;
  o.headless = true;
  o.quiet = true;
  o.scene = "scenes/Showcase.scene.json";
  o.seconds = seconds;
  o.sdlFiller = sdlFiller;
  o.dataDir = dir.File("data-" + name);
  o.screenshot = dir.File(name + ".png");
  EXPECT_EQ(app::RunGame(o), 0) << name;
  return LoadImageFile(o.screenshot);
}

TEST(FillerPicture, TheShowcaseLooksTheSameWithEitherFiller) {
  Paths::SetContentDir((SourceDir() / "content").string());
  TempDir dir;
  // Mid-way through the scripted play (the page half peeled, the mask half rubbed) and at its end.
  for (double seconds : {1.5, 4.0}) {
    const std::string at = std::to_string(static_cast<int>(seconds * 10));
    RgbaImage ours = Showcase(dir, "ours" + at, false, seconds);
    RgbaImage sdl = Showcase(dir, "sdl" + at, true, seconds);
    ASSERT_TRUE(ours && sdl);
    // Each channel within 24 of SDL's, but for a few edge pixels (the book's
    // fold, about 0.08 %, where SDL draws some of its strips as copies): under 0.2 %.
    const ImageDiff diff = CompareImages(ours, sdl, 3 * 24 * 24);
    EXPECT_LT(diff.differing, ours.width * ours.height / 500) << "at " << seconds << " s";
  }
  Paths::SetContentDir("");
}

}  // namespace
}  // namespace mk::test
