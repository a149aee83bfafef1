/*
 * Places 2D colliders in a scene and probes them with points, checking both the collider's own
 * answer and the scene-wide query. The box, circle and polygon tests share one path: a table of
 * cases goes through Place, which builds a parent and child with the given transforms, then the
 * test sets the shape's fields, and Check probes the points and removes the objects. The other
 * tests cover what the queries return when several colliders overlap, the bounds of transformed
 * shapes, and colliders loaded from prefab text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/content/Prefab.h"

namespace mk::test {
namespace {

struct Placement {
  glm::vec3 position{0.f};
  float rotation = 0.f;
  glm::vec3 scale{1.f};
};

// A world-space point and whether the shape must contain it.
struct Probe {
  glm::vec2 point;
  bool inside;
};

// The parent and child placements are kept apart so that a case can put a position, rotation or
// scale on either level. Empty braces mean the identity placement from the defaults above.
struct ShapeCase {
  const char* name;
  Placement parent;
  Placement self;
  std::vector<Probe> probes;
};

class ColliderTest : public EngineTest {
 protected:
  // A collider on a child of a placed parent, so every case also checks the chain of transforms.
  template <class C>
  C* Place(const ShapeCase& c) {
    GameObject* parent = Create("parent");
    parent->transform().SetLocalPosition(c.parent.position);
    parent->transform().SetLocalRotation(c.parent.rotation);
    parent->transform().SetLocalScale(c.parent.scale);
    GameObject* o = Create("shape", &parent->transform());
    o->transform().SetLocalPosition(c.self.position);
    o->transform().SetLocalRotation(c.self.rotation);
    o->transform().SetLocalScale(c.self.scale);
    // The collider comes back with its default shape. The caller sets size, radius or points
    // before Check, because the probes read those fields as they stand.
    return o->AddComponent<C>();
  }
  // Takes the collider Place returned, still with its parent, and leaves the scene without either.
  template <class C>
  void Check(const ShapeCase& c, C* collider) {
    for (const Probe& p : c.probes) {
      EXPECT_EQ(collider->OverlapPoint(p.point), p.inside) << c.name << " at (" << p.point.x << ", " << p.point.y << ")";
      // For an outside point this only demands that the query does not return this collider.
      EXPECT_EQ(Physics2D::OverlapPoint(p.point) == collider, p.inside) << c.name << " (probe)";
    }
    // A shape left over from an earlier case would come first in scene order and answer the next
    // case's probes in place of the new collider.
    scene().DestroyImmediate(collider->gameObject().parentObject());
  }
};

// Untransformed, the box spans x 0 to 2 and y -0.5 to 0.5, and its corner (2, 0.5) counts as
// inside. Parent scale (2, 3, 0) stretches that to x 0 to 4 and y -1.5 to 1.5, so a zero z scale
// does no harm, while a zero x scale leaves nothing to hit, not even the origin.
TEST_F(ColliderTest, BoxRespectsOffsetPositionRotationAndScale) {
  // Box of size (2, 1) with offset (1, 0).
  const std::vector<ShapeCase> cases = {
      {"plain", {}, {}, {{{1, 0}, true}, {{1.99f, 0.49f}, true}, {{2, 0.5f}, true}, {{2.01f, 0}, false}, {{-0.01f, 0}, false}}},
      {"moved parent", {{3, -2, 0}}, {}, {{{4, -2}, true}, {{1, 0}, false}, {{5.1f, -2}, false}}},
      // Turned 90 degrees: the offset now points up and the long side is vertical.
      {"rotated", {}, {{0, 0, 0}, 90.f}, {{{0, 1}, true}, {{0, 1.95f}, true}, {{0.45f, 1}, true}, {{0.6f, 1}, false}, {{1, 0}, false}}},
      {"scaled by the parent", {{0, 0, 0}, 0, {2, 3, 0}}, {}, {{{2, 0}, true}, {{3.9f, 1.4f}, true}, {{4.1f, 0}, false}, {{2, 1.6f}, false}}},
      {"mirrored", {}, {{0, 0, 0}, 0, {-1, 1, 1}}, {{{-1, 0}, true}, {{1, 0}, false}}},
      {"squashed to nothing", {}, {{0, 0, 0}, 0, {0, 1, 1}}, {{{0, 0}, false}, {{1, 0}, false}}},
  };
  for (const auto& c : cases) {
    auto* box = Place<BoxCollider2D>(c);
    box->size = {2, 1};
    box->offset = {1, 0};
    Check(c, box);
  }
}

// The points on the diagonal tell a circle from its bounding square: (0.7, 1.7) is 0.99 from the
// centre and inside, (0.75, 1.75) is 1.06 away and outside. Under scale (3, 1) the centre is (5,
// 1) and the radius 3, so the top edge lies at y = 4, between the probes at 3.9 and 4.1.
TEST_F(ColliderTest, CircleStaysRoundUnderUnevenScale) {
  // Radius 1 around offset (0, 1).
  const std::vector<ShapeCase> cases = {
      {"plain", {}, {}, {{{0, 1}, true}, {{0, 2}, true}, {{0.7f, 1.7f}, true}, {{0.75f, 1.75f}, false}, {{0, -0.01f}, false}}},
      // Scale (3, 1): the offset stretches with y only, the radius with the larger factor.
      {"uneven scale", {}, {{5, 0, 0}, 0, {3, 1, 1}}, {{{5, 1}, true}, {{5, 3.9f}, true}, {{5, 4.1f}, false}, {{7.9f, 1}, true}}},
      {"rotated parent", {{0, 0, 0}, 180.f}, {}, {{{0, -1}, true}, {{0, 1}, false}}},
  };
  for (const auto& c : cases) {
    auto* circle = Place<CircleCollider2D>(c);
    circle->radius = 1.f;
    circle->offset = {0, 1};
    Check(c, circle);
  }
}

// In the placed case a local point (x, y) lands at (10 + 2y, -2x). So (11, -1) is local (0.5,
// 0.5), inside, and (13, -3) is local (1.5, 1.5), in the notch.
TEST_F(ColliderTest, PolygonHitsItsInsideAndEdgesButNotItsNotch) {
  // An L: the square (0..2, 0..2) without its top-right quarter (1..2, 1..2).
  const std::vector<ShapeCase> cases = {
      {"plain", {}, {}, {{{0.5f, 0.5f}, true}, {{1.5f, 0.5f}, true}, {{0.5f, 1.5f}, true}, {{1.5f, 1.5f}, false},
                         {{2, 0.5f}, true}, {{1, 1.5f}, true}, {{-0.1f, 1}, false}, {{2.5f, 0.5f}, false}}},
      {"placed", {{10, 0, 0}}, {{0, 0, 0}, -90.f, {2, 2, 1}}, {{{11, -1}, true}, {{13, -3}, false}, {{11, -3}, true}}},
  };
  for (const auto& c : cases) {
    auto* poly = Place<PolygonCollider2D>(c);
    // The outline is concave at (1, 1), and the last point joins back to the first without being
    // repeated.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    Check(c, poly);
  }
  // Two points enclose no area, so even the middle of the segment between them is not a hit.
  auto* degenerate = Create("line")->AddComponent<PolygonCollider2D>();
  degenerate->points = {{0, 0}, {1, 1}};
  EXPECT_FALSE(degenerate->OverlapPoint({0.5f, 0.5f}));
}

TEST_F(ColliderTest, ProbesSeeLiveCollidersInSceneOrder) {
  auto* a = Create("a")->AddComponent<BoxCollider2D>();
  GameObject* bObject = Create("b");
  bObject->SetTag("Wall");
  auto* b = bObject->AddComponent<CircleCollider2D>();
  auto* c = Create("c")->AddComponent<BoxCollider2D>();
  c->offset = {5, 0};
  auto* d = Create("d")->AddComponent<BoxCollider2D>();

  // c is missing because its offset puts it around (5, 0). The rest come in the order their
  // objects were created.
  EXPECT_EQ(Physics2D::OverlapPointAll(glm::vec2(0.1f, 0.1f)), (std::vector<Collider2D*>{a, b, d}));
  EXPECT_EQ(Physics2D::OverlapPoint(glm::vec3(0.1f, 0.1f, -7.f)), a) << "z plays no part";
  EXPECT_TRUE(Physics2D::OverlapPointAll(glm::vec2(0.1f, 0.1f))[1]->gameObject().CompareTag("Wall"));

  // Two ways of dropping out are covered: a is disabled as a component, d through its inactive
  // object. That leaves b as the only hit.
  a->SetEnabled(false);
  d->gameObject().SetActive(false);
  // Stale entries, more than there are hits, show that the call replaces the content and shrinks
  // the vector to the count it returns.
  std::vector<Collider2D*> results{c, c, c};
  EXPECT_EQ(Physics2D::OverlapPointNonAlloc({0.1f, 0.1f}, results), 1);
  EXPECT_EQ(results, (std::vector<Collider2D*>{b}));
  EXPECT_EQ(Physics2D::OverlapPoint(glm::vec2(5, 0)), c);
  EXPECT_EQ(Physics2D::OverlapPoint(glm::vec2(50, 50)), nullptr);
}

// A 4 x 2 box turned by 90 degrees needs bounds 2 wide and 4 tall. The circle then takes the
// larger scale factor on both axes: radius 0.5 times 3 is 1.5, so 3 across.
TEST_F(ColliderTest, BoundsEncloseTheTransformedShape) {
  GameObject* o = Create("o");
  o->transform().SetLocalPosition({1, 2, 3});
  o->transform().SetLocalRotation(90.f);
  auto* box = o->AddComponent<BoxCollider2D>();
  box->size = {4, 2};
  Bounds b = box->bounds();
  EXPECT_NEAR(b.center.x, 1, 1e-5f);
  EXPECT_NEAR(b.center.y, 2, 1e-5f);
  EXPECT_NEAR(b.size.x, 2, 1e-5f);
  EXPECT_NEAR(b.size.y, 4, 1e-5f);
  auto* circle = o->AddComponent<CircleCollider2D>();
  circle->radius = 0.5f;
  o->transform().SetLocalScale({1, 3, 1});
  b = circle->bounds();
  EXPECT_NEAR(b.size.x, 3, 1e-5f);
  EXPECT_NEAR(b.size.y, 3, 1e-5f);
}

TEST_F(ColliderTest, CollidersLoadFromContentAndCopyWithInstantiate) {
  // The component names in the text below must be registered before it is parsed.
  RegisterPhysics2DTypes();
  PrefabResult areas = Prefabs::FromText(R"({
    "name": "Areas",
    "children": [
      {"name": "Hint", "tag": "Hint", "components": [{"type": "CircleCollider2D", "radius": 0.25, "offset": [1, 0], "isTrigger": true}]},
      {"name": "Wall", "tag": "Wall", "components": [{"type": "BoxCollider2D", "size": [4, 0.5]}]},
      {"name": "Lip", "components": [{"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]], "offset": [5, 5]}]}
    ]})", "prefabs/Areas.prefab.json");
  ASSERT_TRUE(areas) << (areas.errors.empty() ? "" : areas.errors[0]);
  Prefabs::Instantiate(*areas.root);
  // This point lies in the wall too, which spans x -2 to 2 and y -0.25 to 0.25. Hint is returned
  // because it comes first among the children.
  Collider2D* hint = Physics2D::OverlapPoint(glm::vec2(1.2f, 0));
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->gameObject().CompareTag("Hint"));
  EXPECT_TRUE(hint->isTrigger);
  EXPECT_TRUE(Physics2D::OverlapPoint(glm::vec2(-1.9f, 0.2f))->gameObject().CompareTag("Wall"));
  EXPECT_EQ(Physics2D::OverlapPoint(glm::vec2(5.2f, 5.2f))->gameObject().name(), "Lip");
  // The point is inside the triangle's bounding square but past its slanted side: 0.8 + 0.8 is
  // more than 1.
  EXPECT_EQ(Physics2D::OverlapPoint(glm::vec2(5.8f, 5.8f)), nullptr);
}

}  // namespace
}  // namespace mk::test
