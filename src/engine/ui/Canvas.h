#pragma once
// A screen-space canvas: the root of a UI tree, drawn over the world.
// Its rectangle is the screen divided by the scale of its CanvasScaler
// (on the same object); its children are laid out in canvas units.
//
// Once per frame the renderer asks every root canvas for its draw
// commands; that runs the layout (groups, fitters), syncs transforms,
// updates control tints and lists the visible quads in hierarchy order.
// Pointer input asks the canvases for the topmost element under a point.
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiDrawCommand.h"

namespace mk {

class Engine;
class Graphic;
class ILayoutController;
class Selectable;

class Canvas : public Component {
 public:
  int sortingOrder = 0;  // among root canvases: higher draws later and is hit first

  // Screen pixels per canvas unit (1 without a scaler).
  float scaleFactor() const;
  // The screen in pixels (the render Screen's size).
  glm::vec2 screenSize() const;
  // The canvas in canvas units: screen size / scale factor.
  glm::vec2 size() const;
  // The canvas rectangle in its own space; the origin is its centre.
  Rect rect() const;
  // Canvas space to screen pixels.
  glm::mat4 CanvasToScreenMatrix() const;
  // A canvas inside another canvas is part of that one's tree, not a root.
  bool isRootCanvas() const;
  Canvas* rootCanvas();

  // Layout groups and fitters, transform sync and control tints, for this tree.
  void UpdateLayout();
  // Updates the layout, then lists the quads to draw. The list (and what it
  // points to) stays valid until the next call.
  const std::vector<UiDrawCommand>& BuildDrawCommands();
  // The topmost graphic under the screen point that takes touches: active,
  // raycastTarget on, inside any mask, with every group around it blocking
  // raycasts. A control drawn smaller than a finger (48 dp, Screen::
  // MinTouchPixels) takes touches over that much about its centre, where no
  // other picture lies over it. Null when none.
  Graphic* Raycast(glm::vec2 screenPoint);

  // Live root canvases of the current engine (or of `engine`) in draw order
  // (sorting order, then the order they were enabled). Rebuilt on each call.
  static const std::vector<Canvas*>& RootCanvases();
  static const std::vector<Canvas*>& RootCanvases(Engine& engine);
  // The topmost hit over every root canvas of the current engine.
  static Graphic* RaycastAll(glm::vec2 screenPoint);
  // Every root canvas's draw commands, in draw order, appended to `out`.
  static void BuildAllDrawCommands(Engine& engine, std::vector<UiDrawCommand>& out);
  static void ForceUpdateCanvases();

  static void Describe(Fields<Canvas>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // Puts the canvas object's transform where the canvas sits on the screen.
  void PlaceOnScreen();
  void RunLayout();

  std::vector<UiDrawCommand> commands_;
  // Reused by every layout pass of this canvas, so a steady UI allocates nothing.
  std::vector<ILayoutController*> layoutControllers_;
  std::vector<Selectable*> layoutSelectables_;
};

}  // namespace mk
