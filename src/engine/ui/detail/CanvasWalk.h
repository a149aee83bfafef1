#pragma once
// The walks over a canvas's tree: layout, transform sync, drawing and hit
// testing, all in hierarchy order over active objects.
#include <glm/vec2.hpp>
#include <vector>

#include "engine/ui/UiDrawCommand.h"

namespace mk {
class Canvas;
class Graphic;
class ILayoutController;
class Selectable;
}  // namespace mk

namespace mk::detail {

// Layout controllers (parents first; horizontal, then vertical) and control
// tints; the two lists are empty scratch space the caller lends.
void RunLayout(Canvas& canvas, std::vector<ILayoutController*>& controllers, std::vector<Selectable*>& selectables);
// Writes every element's layout position into its transform.
void SyncTransforms(Canvas& canvas);
// Appends the canvas's quads in draw order (syncing transforms on the way).
void DrawCanvas(Canvas& canvas, std::vector<UiDrawCommand>& out);
// The last graphic in draw order that takes a touch at the point; a control
// (an interactable button, toggle or slider) drawn smaller than 48 dp takes
// it over a 48 dp area about its centre, unless another picture is over it.
Graphic* RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint);

}  // namespace mk::detail
