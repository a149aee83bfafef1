/*
 * Checks how the UI manager fits camera and canvas to the screen, how it judges device size, and
 * how it builds version, store and feedback texts. The ratio and fit calculations are static and
 * tested with plain numbers, while the resize test lets a live manager apply them to a camera and
 * a canvas scaler over a few frames. Screen, Platform and the manager's results are static, so a
 * test sets the size, density or fake service first and reads the answer afterwards.
 */
#include <cmath>
#include <limits>

#include "PanelTestSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"

namespace mk::test {
namespace {

using UIManagerTest = PanelTest;

TEST(UIManagerRatio, ScaleFollowsTheShapeBands) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float ratio, scale;
  };
  // The ratio is the long side over the short one for a portrait screen. The scale does not simply
  // fall as screens get taller: it is 1 at 1.78, 0.96 at 1.79, 0.95 at 2.05 and 1 again at 2.1.
  // NaN compares false with every bound and must end at the neutral scale of 1.
  const Case cases[] = {{0.75f, 1.22f}, {1.f, 1.22f},  {1.2f, 1.12f},  {1.34f, 1.02f}, {1.5f, 1.02f},
                        {1.7f, 1.f},    {1.78f, 1.f},  {1.79f, 0.96f}, {2.f, 0.96f},   {2.05f, 0.95f},
                        {2.1f, 1.f},    {2.22f, 1.f},  {nan, 1.f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(UIManager::ScaleRatioFor(c.ratio), c.scale) << c.ratio;
}

TEST(UIManagerRatio, CameraFitKeepsTheWidthOfTallScreensAndTheHeightOfWideOnes) {
  struct Case {
    int w, h;
    float ortho;
    bool matchHeight;
  };
  // The reference is 1080 x 1920 at size 7.5, and only the shape counts, so 540 x 960 gives the
  // same. Taller screens grow with the height: 7.5 x 2400 / 1920 = 9.375. Wider ones use the
  // reference ratio over their own: 1.7778 / 1.3333 x 7.5 = 10 for 1536 x 2048, and 1.7778 /
  // 0.5625 = 3.1604938 times 7.5 for 1280 x 720.
  const Case cases[] = {{1080, 1920, 7.5f, false}, {1080, 2400, 9.375f, false}, {1536, 2048, 10.f, true},
                        {540, 960, 7.5f, false},   {1280, 720, 7.5f * 3.1604938f, true}};
  for (const Case& c : cases) {
    auto fit = UIManager::FitFor(c.w, c.h);
    // Stops here when there is no fit, because the next lines read through it.
    ASSERT_TRUE(fit) << c.w << "x" << c.h;
    EXPECT_NEAR(fit->orthographicSize, c.ortho, 1e-3f) << c.w << "x" << c.h;
    EXPECT_EQ(fit->matchHeight, c.matchHeight) << c.w << "x" << c.h;
  }
  // A screen without width (a window minimised to nothing) has no fit, and nothing is divided by it.
  EXPECT_FALSE(UIManager::FitFor(0, 1920));
  EXPECT_FALSE(UIManager::FitFor(1080, 0));
}

TEST_F(UIManagerTest, FitsTheCameraAndCanvasAndFitsThemAgainOnResize) {
  GameObject* camObject = Create("Main Camera");
  camObject->SetTag("MainCamera");
  auto* camera = camObject->AddComponent<Camera>();
  // Set before the first frame so that the manager can take it as the scene's own factor, which it
  // must bring back later.
  scaler->matchWidthOrHeight = 0.25f;
  GameObject* scaled = Create("Scaled", &canvasObject->transform());
  manager->scaleRatioTransform.emplace_back(scaled);
  int sizeChanges = 0;
  UIManager::AddOnSizeChanged(*manager, [&] { ++sizeChanges; });
  Frames(3);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 7.5f);
  EXPECT_FLOAT_EQ(UIManager::originOrthoByScreen(), 7.5f);
  EXPECT_NEAR(UIManager::screenRatio(), 1920.f / 1080.f, 1e-4f);
  EXPECT_EQ(UIManager::currentOrientation(), UIManager::Orientation::Portrait);
  // Three frames have run but the size was fitted once, so there is one notification and not one
  // per frame.
  EXPECT_EQ(sizeChanges, 1);

  // The level zooms in; the window becomes a tablet: the zoom is kept in
  // proportion and the canvas matches the height.
  camera->orthographicSize = 6.f;
  // The zoom was 6 / 7.5 = 0.8 of the fitted size; the new fit is 10, so the camera should end at
  // 8.
  Screen::SetSize(1536, 2048);
  Frames(2);
  EXPECT_NEAR(UIManager::originOrthoByScreen(), 10.f, 1e-4f);
  EXPECT_NEAR(camera->orthographicSize, 8.f, 1e-4f);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 1.f);
  EXPECT_FLOAT_EQ(scaled->transform().localScale().x, UIManager::scaleRatio());
  // 2048 / 1536 is about 1.333, just under the 1.34 that the band table above puts at 1.02, so the
  // scale is still 1.12.
  EXPECT_FLOAT_EQ(UIManager::scaleRatio(), 1.12f);

  // Back to a tall phone: the scene's own match factor returns.
  Screen::SetSize(1080, 2400);
  Frames(2);
  EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.25f);
  EXPECT_NEAR(UIManager::originOrthoByScreen(), 9.375f, 1e-4f);
  // One for the first fit and one for each of the two resizes; more are accepted.
  EXPECT_GE(sizeChanges, 3);
}

TEST_F(UIManagerTest, DeviceSizeNeedsADensity) {
  Screen::SetSize(1080, 1920);
  Screen::SetDpi(480);
  // At 480 dots per inch the screen is 1080 / 480 = 2.25 by 1920 / 480 = 4 inches, about 4.6
  // across, and no tablet line is logged.
  EXPECT_NEAR(UIManager::DeviceDiagonalSizeInInches(), std::sqrt(2.25f * 2.25f + 4.f * 4.f), 1e-4f);
  EXPECT_EQ(logs.Count("Tablets: "), 0);
  Screen::SetDpi(160);
  // The same pixels at 160 dots per inch make 6.75 by 12 inches, about 13.8 across, which logs the
  // tablet line once.
  EXPECT_GT(UIManager::DeviceDiagonalSizeInInches(), 6.5f);
  EXPECT_EQ(logs.Count("Tablets: "), 1);
  // An unknown density counts as the phone baseline, never as a division by 0.
  Screen::SetDpi(0);
  EXPECT_NEAR(UIManager::DeviceDiagonalSizeInInches(), std::sqrt(6.75f * 6.75f + 12.f * 12.f), 1e-3f);
}

TEST_F(UIManagerTest, VersionStoreAndFeedbackTexts) {
  auto device = std::make_unique<FakeDevice>();
  // The facts are filled in before the device is handed over, since the pointer is empty after the
  // move.
  device->facts.appVersion = "1.2";
  device->facts.productName = "My Game";
  Platform::SetDevice(std::move(device));
  EXPECT_EQ(UIManager::appVerstionDetail(), "ver 1.2 build 1901010000");
  EXPECT_EQ(UIManager::screenshotFileName(), "my_game.png");
  EXPECT_EQ(UIManager::escapeURL("a b"), "a%20b");
  // The plus sign has to be escaped as well, or a reader that takes "+" for a space would change
  // the text.
  EXPECT_EQ(UIManager::escapeURL("1+1=2&x"), "1%2B1%3D2%26x");
  EXPECT_EQ(manager->urlAndroid(), "http://play.google.com/store/apps/details?id=com.tessle.test");
  EXPECT_EQ(manager->urlIOS(), "http://apps.apple.com/app/id123456789");

  manager->email = "team@example.com";
  std::string mail = UIManager::FeedbackAddress("hello");
  // rfind with position 0 can match only at the very start, so this is a prefix check. The product
  // name goes into the subject with its space escaped.
  EXPECT_EQ(mail.rfind("mailto:team@example.com?subject=Feedback%20from%20My%20Game&body=", 0), 0u) << mail;
  EXPECT_EQ(mail.find("?cc="), std::string::npos);
  EXPECT_NE(mail.find("ver%201.2%20build%201901010000"), std::string::npos);
  manager->emailCC = "boss@example.com";
  // With a copy address, cc takes the "?" as the first parameter and the subject follows with "&".
  EXPECT_EQ(UIManager::FeedbackAddress("").rfind("mailto:team@example.com?cc=boss@example.com&subject=", 0), 0u);

  auto opener = std::make_unique<FakeUrlOpener>();
  FakeUrlOpener* fake = opener.get();
  Platform::SetUrlOpener(std::move(opener));
  UIManager::Feedback("hi");
  UIManager::OpenUrl(manager->urlAndroid());
  // Only web and mail addresses are handed on.
  UIManager::OpenUrl("file:///etc/passwd");
  // The scheme is accepted elsewhere in this test, but the line break inside the address gets it
  // refused.
  UIManager::OpenUrl("https://example.com/\nrm");
  // The two opened are the feedback mail and the store page; the two refused never reach the
  // opener.
  EXPECT_EQ(fake->opened.size(), 2u);
  EXPECT_EQ(logs.Count("refused to open"), 2);
  // From here the opener reports failure, which must be logged as a different message from a
  // refusal.
  fake->succeed = false;
  UIManager::OpenUrl("https://example.com");
  EXPECT_EQ(logs.Count("Unable to open URL: "), 1);
  // Takes the fakes out of the static Platform so that later tests don't meet them; the raw opener
  // pointer must not be used after this.
  Platform::SetUrlOpener(nullptr);
  Platform::SetDevice(nullptr);
}

}  // namespace
}  // namespace mk::test
