/*
 * Linear scans over the current engine's ordered components, which pick out live colliders by
 * dynamic_cast and ask each for its own overlap test. Without a current engine, the probes report
 * nothing.
 */
#include "engine/physics2d/Physics2D.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/physics2d/Collider2D.h"

namespace mk {

int Physics2D::OverlapPointNonAlloc(glm::vec2 worldPoint, std::vector<Collider2D*>& results) {
  // Cleared before the engine check, so hits of an earlier probe do not survive an early return.
  results.clear();
  Engine* engine = Engine::Current();
  if (!engine) return 0;
  for (Component* c : engine->scene().OrderedComponents()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider2D*>(c); collider && collider->OverlapPoint(worldPoint))
      results.push_back(collider);
  }
  return static_cast<int>(results.size());
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 worldPoint) {
  std::vector<Collider2D*> results;
  OverlapPointNonAlloc(worldPoint, results);
  return results;
}

// Stops at the first hit, so it needs no result vector and skips the remaining shape tests.
Collider2D* Physics2D::OverlapPoint(glm::vec2 worldPoint) {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  for (Component* c : engine->scene().OrderedComponents()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* collider = dynamic_cast<Collider2D*>(c); collider && collider->OverlapPoint(worldPoint)) return collider;
  }
  return nullptr;
}

}  // namespace mk
