/*
 * Checks how a camera maps between screen pixels and world units, and which camera counts as the
 * main one. MakeCamera builds a camera object in the fixture's scene, and the tests set the shared
 * Screen size that the mapping depends on. The conversions are tested in both directions, from a
 * table of known points and over a grid covering the whole screen.
 */
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace mk::test {
namespace {

class CameraTest : public EngineTest {
 protected:
  // The screen size is static and outlives the fixture, so it is put back to the reference size
  // for whatever test runs next.
  void TearDown() override { Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight); }

  Camera* MakeCamera(glm::vec3 position, float ortho, float rotation = 0.f, const char* tag = "MainCamera") {
    GameObject* o = Create("Camera");
    o->SetTag(tag);
    o->transform().SetLocalPosition(position);
    o->transform().SetLocalRotation(rotation);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = ortho;
    return cam;
  }
};

// One tolerance serves both world units and pixels. The text names the case, since the failing
// line is the same for all of them.
void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The screen z is a distance in front of the camera: with the camera at z -10, screen z 9 gives
// world z -1.
struct ScreenToWorldCase {
  const char* name;
  int width, height;
  glm::vec3 cameraPosition;
  float ortho;
  float rotation;
  glm::vec3 screen;
  glm::vec3 world;
};

TEST_F(CameraTest, ScreenToWorldFollowsSizePositionRotationAndDepth) {
  // The orthographic size is half the visible height, so pixels per unit are the screen height
  // divided by twice the size. In the half-size case that is 960 / 5 = 192, and the right edge,
  // 270 px from the centre, lies at x = 1.40625.
  const std::vector<ScreenToWorldCase> cases = {
      // A 1080 x 1920 phone at the game's base size 7.5: the screen is 15 units tall, 8.4375 wide.
      {"centre", 1080, 1920, {0, 0, -10}, 7.5f, 0, {540, 960, 0}, {0, 0, -10}},
      {"bottom-left corner", 1080, 1920, {0, 0, -10}, 7.5f, 0, {0, 0, 0}, {-4.21875f, -7.5f, -10}},
      {"top-right corner", 1080, 1920, {0, 0, -10}, 7.5f, 0, {1080, 1920, 0}, {4.21875f, 7.5f, -10}},
      {"depth in front of the camera", 1080, 1920, {0, 0, -10}, 7.5f, 0, {540, 960, 9}, {0, 0, -1}},
      {"moved camera", 540, 960, {2, 1, -10}, 5.f, 0, {270, 480, 0}, {2, 1, -10}},
      {"zoomed in (half size)", 540, 960, {0, 0, -10}, 2.5f, 0, {540, 480, 0}, {1.40625f, 0, -10}},
      // A 3:4 tablet at size 10: 1536 px are 15 units, so 102.4 px per unit.
      {"tablet", 1536, 2048, {0, 0, -10}, 10.f, 0, {768 + 102.4f, 1024 - 204.8f, 0}, {1, -2, -10}},
      // Turned a quarter counter-clockwise, the screen's right points along world +y.
      {"rotated camera", 540, 960, {0, 0, -10}, 5.f, 90.f, {270 + 96, 480, 0}, {0, 1, -10}},
  };
  for (const auto& c : cases) {
    Screen::SetSize(c.width, c.height);
    Camera* cam = MakeCamera(c.cameraPosition, c.ortho, c.rotation);
    ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
    ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, std::string(c.name) + " (back)");
    // Each case starts without the previous camera.
    scene().DestroyImmediate(&cam->gameObject());
  }
}

// The camera is moved and turned at once, so a wrong order of the two in either direction shows
// up. The steps of 90 and 160 divide the screen evenly and reach its corners.
TEST_F(CameraTest, WorldToScreenUndoesScreenToWorldAcrossTheScreen) {
  Screen::SetSize(720, 1280);
  Camera* cam = MakeCamera({-3.5f, 2.25f, -10}, 6.f, 30.f);
  for (float x = 0; x <= 720; x += 90)
    for (float y = 0; y <= 1280; y += 160) {
      glm::vec3 screen(x, y, 4.f);
      ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen,
                 "at " + std::to_string(x) + "," + std::to_string(y));
    }
}

// The numbers follow from the screen: 1080 / 2400 = 0.45, and 2400 px over 2 x 9.375 units is 128
// px per unit.
TEST_F(CameraTest, AspectAndPixelSizeFollowTheScreen) {
  Screen::SetSize(1080, 2400);
  Camera* cam = MakeCamera({0, 0, -10}, 9.375f);
  EXPECT_EQ(cam->pixelWidth(), 1080);
  EXPECT_EQ(cam->pixelHeight(), 2400);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.45f);
  EXPECT_FLOAT_EQ(cam->View().pixelsPerUnit(), 128.f);
}

// The answer must follow the present state after each change: a tagged camera wins over an older
// untagged one, an inactive object or a disabled component drops out, and reactivating the object
// brings its camera back.
TEST_F(CameraTest, MainPrefersTheTaggedCameraAndForgetsInactiveOnes) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = MakeCamera({0, 0, -10}, 5.f, 0.f, "Untagged");
  EXPECT_EQ(Camera::main(), other) << "an untagged camera stands in when no camera is tagged";
  Camera* tagged = MakeCamera({0, 0, -10}, 5.f, 0.f, "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  other->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  tagged->gameObject().SetActive(true);
  EXPECT_EQ(Camera::main(), tagged);
}

}  // namespace
}  // namespace mk::test
