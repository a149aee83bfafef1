#pragma once
// A headless renderer of 200 x 200 pixels over a fresh engine, with a main
// camera of size 1 at the origin: one world unit is 100 pixels and the
// world origin is the screen's centre (100, 100).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "EngineFixture.h"
#include "engine/Paths.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"

namespace mk::test {

// The render tests' content folder is the data folder next to them.
class RenderDataContent : public testing::Environment {
 public:
  void SetUp() override { Paths::SetContentDir((SourceDir() / "tests/engine/render/data").string()); }
  void TearDown() override { Paths::SetContentDir(""); }
};
inline testing::Environment* const kRenderDataContent = testing::AddGlobalTestEnvironment(new RenderDataContent);

// A picture of that folder, as content names it.
inline std::string RenderData(const std::string& name) { return name; }

class RenderTest : public EngineTest {
 protected:
  static constexpr int kSize = 200;

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = kSize, .height = kSize});
    ASSERT_TRUE(renderer->ok());
    renderer->Install(*engine);
    GameObject* camObject = Create("Main Camera");
    camObject->SetTag("MainCamera");
    camObject->transform().SetLocalPosition({0, 0, -10});
    camera = camObject->AddComponent<Camera>();
    camera->orthographicSize = 1.f;
    camera->backgroundColor = {0, 0, 0, 1};
  }

  // A square of `units` world units showing `picture`, tinted.
  SpriteRenderer* AddSprite(const char* name, const std::string& picture, float pixelsPerUnit, glm::vec4 color = glm::vec4(1.f)) {
    GameObject* o = Create(name);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite.path = picture;
    sr->sprite.pixelsPerUnit = pixelsPerUnit;
    sr->color = color;
    return sr;
  }
  RgbaImage Render() {
    Frames(1);
    return renderer->ReadFrame();
  }

  std::unique_ptr<Renderer> renderer;
  Camera* camera = nullptr;
};

inline testing::AssertionResult ColorNear(glm::u8vec4 actual, glm::u8vec4 expected, int tolerance = 2) {
  for (int i = 0; i < 4; ++i)
    if (std::abs(int(actual[i]) - int(expected[i])) > tolerance)
      return testing::AssertionFailure() << "got (" << int(actual.r) << "," << int(actual.g) << "," << int(actual.b)
                                         << "," << int(actual.a) << "), expected (" << int(expected.r) << ","
                                         << int(expected.g) << "," << int(expected.b) << "," << int(expected.a) << ")";
  return testing::AssertionSuccess();
}

constexpr glm::u8vec4 kRed{255, 0, 0, 255};
constexpr glm::u8vec4 kGreen{0, 255, 0, 255};
constexpr glm::u8vec4 kBlue{0, 0, 255, 255};
constexpr glm::u8vec4 kYellow{255, 255, 0, 255};
constexpr glm::u8vec4 kBlack{0, 0, 0, 255};
constexpr glm::u8vec4 kMagenta{255, 0, 255, 255};

}  // namespace mk::test
