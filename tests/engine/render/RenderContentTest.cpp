/*
 * Loads renderers and cameras from prefab text and checks the fields that arrive, then feeds in
 * faulty text and checks the errors. The fixture registers the render types first, since the text
 * refers to components by type name. Good text goes through Prefabs::FromText and
 * Prefabs::Instantiate, and the fields are read from the copy, so a field lost in parsing or in
 * copying fails the same test.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/content/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteRenderer.h"

namespace mk::test {
namespace {

class RenderContent : public EngineTest {
 protected:
  void SetUp() override { RegisterRenderTypes(); }
};

// The text uses both notations for a sprite and for a colour: a plain path or an object, and a hex
// string or an array of numbers. Positions may have two or three numbers.
TEST_F(RenderContent, RenderersLoadFromContentAndCopyWithInstantiate) {
  PrefabResult stroke = Prefabs::FromText(R"({
    "name": "Stroke",
    "children": [
      {"name": "Line", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 2, 3]], "width": 0.3,
                                       "color": "#FF000080", "sortingLayer": "Front", "sortingOrder": 4}]},
      {"name": "Face", "components": [{"type": "SpriteRenderer", "sprite": "sprites/face.png", "flipX": true}]},
      {"name": "Eye", "components": [{"type": "SpriteRenderer", "color": [1, 1, 1, 0.5],
                                      "sprite": {"path": "sprites/atlas.png", "pixelsPerUnit": 50,
                                                 "pivot": [0.5, 0], "rect": [10, 20, 30, 40]}}]},
      {"name": "Cam", "components": [{"type": "Camera", "orthographicSize": 7.5}]}
    ]})", "prefabs/Stroke.prefab.json");
  // Stops here on a failed load, because the root is dereferenced next.
  ASSERT_TRUE(stroke) << (stroke.errors.empty() ? "" : stroke.errors[0]);

  GameObject* copy = Prefabs::Instantiate(*stroke.root);
  auto* line = copy->transform().Find("Line")->gameObject().GetComponent<LineRenderer>();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), glm::vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(line->width, 0.3f);
  // The last two hex digits of the colour are its alpha: 80 is 128 of 255.
  EXPECT_NEAR(line->color.a, 128.f / 255.f, 1e-6f);
  EXPECT_EQ(line->sortingLayer, "Front");
  EXPECT_EQ(line->sortingOrder, 4);

  auto* face = copy->transform().Find("Face")->gameObject().GetComponent<SpriteRenderer>();
  EXPECT_EQ(face->sprite.path, "sprites/face.png");
  // A sprite given as a bare path takes the default of 100 pixels per unit.
  EXPECT_FLOAT_EQ(face->sprite.pixelsPerUnit, 100.f);
  EXPECT_TRUE(face->flipX);
  auto* eye = copy->transform().Find("Eye")->gameObject().GetComponent<SpriteRenderer>();
  EXPECT_EQ(eye->sprite.pivot, glm::vec2(0.5f, 0.f));
  EXPECT_EQ(eye->sprite.rect, glm::vec4(10, 20, 30, 40));
  // Only the last two numbers of the rect count for the size: 30 / 50 = 0.6 and 40 / 50 = 0.8
  // units.
  EXPECT_EQ(eye->sprite.WorldSize(), glm::vec2(0.6f, 0.8f)) << "a rect needs no picture to measure";
  EXPECT_FLOAT_EQ(copy->transform().Find("Cam")->gameObject().GetComponent<Camera>()->orthographicSize, 7.5f);
}

// The error is a fragment that must occur in a message, not the whole message.
struct BadCase {
  const char* json;
  const char* error;
};

// The cases are a value of the wrong type, a number out of range, a key that does not exist and a
// position with four numbers. Each must make the load fail instead of falling back to a default.
TEST_F(RenderContent, BadFieldsAreErrorsNamingTheField) {
  const std::vector<BadCase> cases = {
      {R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": 3}]})",
       "SpriteRenderer.sprite: expected a picture path or a sprite object"},
      {R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": {"path": "a.png", "pixelsPerUnit": 0}}]})",
       "pixelsPerUnit must be greater than 0"},
      {R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": {"path": "a.png", "ppu": 10}}]})",
       "unknown field"},
      {R"({"name": "S", "components": [{"type": "LineRenderer", "positions": [[0, 0, 0, 0]]}]})", "LineRenderer.positions[0]"},
  };
  for (const auto& c : cases) {
    PrefabResult r = Prefabs::FromText(c.json, "bad.json");
    EXPECT_FALSE(r) << c.json;
    bool found = false;
    // The loader may report several errors, so the fragment may be in any one of them.
    for (auto& e : r.errors) found = found || e.find(c.error) != std::string::npos;
    EXPECT_TRUE(found) << c.json << " -> " << (r.errors.empty() ? "(no error)" : r.errors[0]);
  }
}

}  // namespace
}  // namespace mk::test
