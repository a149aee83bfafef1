// The headless renderer's own triangle filler draws the picture SDL's filler
// drew: the showcase (skeletons, sprites, the book, a scratch layer, lines and
// the UI) after the same scripted play, and a level the bot is playing, both
// ways, pixel by pixel.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Run.h"
#include "TestSupport.h"
#include "engine/Paths.h"
#include "engine/render/ImageCompare.h"

namespace mk::test {
namespace {

RgbaImage Shot(const TempDir& dir, const std::string& name, bool sdlFiller, double seconds,
               std::optional<int32_t> level = std::nullopt) {
  app::Options o;
  o.headless = true;
  o.quiet = true;
  o.offline = true;
  o.scene = level ? "scenes/Game.scene.json" : "scenes/Showcase.scene.json";
  o.autoplay = level.has_value();
  o.level = level;
  o.lastLevel = level;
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
    RgbaImage ours = Shot(dir, "ours" + at, false, seconds);
    RgbaImage sdl = Shot(dir, "sdl" + at, true, seconds);
    ASSERT_TRUE(ours && sdl);
    // Each channel within 24 of SDL's, but for a few edge pixels (the book's
    // fold, about 0.08 %, where SDL draws some of its strips as copies): under 0.2 %.
    const ImageDiff diff = CompareImages(ours, sdl, 3 * 24 * 24);
    EXPECT_LT(diff.differing, ours.width * ours.height / 500) << "at " << seconds << " s";
  }
  Paths::SetContentDir("");
}

// A level in play, the bot's tool over the character: the whole background,
// the skeleton's turned attachments, the tool and the interface.
TEST(FillerPicture, ALevelLooksTheSameWithEitherFiller) {
  Paths::SetContentDir((SourceDir() / "content").string());
  TempDir dir;
  RgbaImage ours = Shot(dir, "level-ours", false, 9.0, 17);
  RgbaImage sdl = Shot(dir, "level-sdl", true, 9.0, 17);
  ASSERT_TRUE(ours && sdl);
  // The edges of turned pictures fall a texel apart here and there (about
  // 0.3 % of the pixels, the tool's outline): under 0.5 %.
  const ImageDiff diff = CompareImages(ours, sdl, 3 * 24 * 24);
  EXPECT_LT(diff.differing, ours.width * ours.height / 200);
  Paths::SetContentDir("");
}

}  // namespace
}  // namespace mk::test
