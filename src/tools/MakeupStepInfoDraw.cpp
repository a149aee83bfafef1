/*
 * Judges finished strokes for one draw area. Enabling it subscribes to CheckDraw and makes the
 * guide sprites transparent. Each reported stroke must then pass the probe flags first and
 * PassSize second before WinDraw is posted. Disabling ends the subscription, so an inactive area
 * judges nothing.
 */
#include "tools/MakeupStepInfoDraw.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonFields.h"
#include "tools/CheckData.h"

namespace mk {

namespace {
// A stroke's side is never measured below this, so a tap has a size.
constexpr float kMinSide = 0.15f;
}  // namespace

void MakeupStepInfoDraw::Describe(Fields<MakeupStepInfoDraw>& f) {
  f.Inherit<MakeupStepInfo>()
      .Field("drawObject", &MakeupStepInfoDraw::drawObject)
      .Field("lineEnterWall", &MakeupStepInfoDraw::lineEnterWall)
      .Field("hintGroup", &MakeupStepInfoDraw::hintGroup)
      .Field("hints", &MakeupStepInfoDraw::hints)
      .Field("originColor", &MakeupStepInfoDraw::originColor)
      .Field("hideColor", &MakeupStepInfoDraw::hideColor)
      .Field("minArea", &MakeupStepInfoDraw::minArea)
      .Field("maxArea", &MakeupStepInfoDraw::maxArea);
}

void MakeupStepInfoDraw::OnEnable() {
  if (EventDispatcher* bus = EventDispatcher::Instance())
    checkDraw_ =
        bus->RegisterListener(EventID::CheckDraw, EventCallback::Of(this, &MakeupStepInfoDraw::OnCheckLevelDrawHandler));
  // The shape and its hints are guides for the recogniser, not pictures to show.
  if (SpriteRenderer* shape = drawObject.Get()) shape->color = glm::vec4(0.f);
  // Rebuilt on each activation, so enabling the area again does not list a hint twice.
  hints.clear();
  if (GameObject* group = hintGroup.Get()) {
    for (SpriteRenderer* hint : group->GetComponentsInChildren<SpriteRenderer>(true)) {
      hint->color = glm::vec4(0.f);
      hints.emplace_back(hint);
    }
  }
}

void MakeupStepInfoDraw::OnDisable() { checkDraw_.Disconnect(); }

void MakeupStepInfoDraw::OnCheckLevelDrawHandler(const EventParam& param) {
  // The pointer form of any_cast gives null for an empty or different payload instead of throwing,
  // so such a post is ignored by the test below.
  const CheckData* data = std::any_cast<CheckData>(&param);
  if (!data || !data->touchHint || data->touchWall) return;
  if (!PassSize(data->lineRenderer.Get())) return;
  EventDispatcher::Instance()->PostEvent(EventID::WinDraw);
}

bool MakeupStepInfoDraw::PassSize(const LineRenderer* line) {
  if (!line || line->positionCount() == 0) return false;
  const SpriteRenderer* shape = drawObject.Get();
  const glm::vec3 size = shape ? shape->bounds().size : glm::vec3(0.f);
  const float shapeArea = size.x * size.y;
  // The negated comparison also refuses a NaN area, which a plain "<= 0" would let through. Zero
  // and infinity are refused too, as no useful ratio can come from dividing by them.
  if (!(shapeArea > 0.f) || !std::isfinite(shapeArea)) {
    if (!warnedShape_) {
      warnedShape_ = true;
      log::Warn("[MakeupStepInfoDraw] " + gameObject().Path() +
                (shape ? ": drawObject has no size; no stroke can match it" : ": no drawObject; no stroke can match it"));
    }
    return false;
  }
  // The stroke's own bounding box, from its first point: a stroke lying wholly
  // left of or below the world origin measures its true size.
  auto world = [line](glm::vec3 p) { return glm::vec2(line->useWorldSpace ? p : line->transform().TransformPoint(p)); };
  glm::vec2 lo = world(line->GetPosition(0)), hi = lo;
  for (const glm::vec3& p : line->positions()) {
    lo = glm::min(lo, world(p));
    hi = glm::max(hi, world(p));
  }
  const float w = std::max(hi.x - lo.x, kMinSide);
  const float h = std::max(hi.y - lo.y, kMinSide);
  // Only the areas are compared, not the outlines. Against a 2 by 1 shape with the default limits,
  // a 1 by 1 stroke gives 0.5 and passes, while a 2 by 2 stroke gives exactly 2 and fails. A flat
  // stroke 1 long counts as 1 by 0.15, gives 0.075 and fails.
  const float areaRatio = w * h / shapeArea;
  return minArea < areaRatio && areaRatio < maxArea;
}

void MakeupStepInfoDraw::OnChildTriggerEnter(Collider2D*) { lineEnterWall = true; }
void MakeupStepInfoDraw::OnChildTriggerExit(Collider2D*) { lineEnterWall = false; }

}  // namespace mk
