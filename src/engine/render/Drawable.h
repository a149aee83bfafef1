#pragma once
// Base of everything the world pass draws (sprites, lines, skeletons,
// scratch layers, the book). The renderer draws live drawables by sorting
// layer, then order in layer, then scene order.
#include <string>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

struct RenderContext;

class Drawable : public Component {
 public:
  std::string sortingLayer = "Default";  // a name of SortingLayers::Names()
  int sortingOrder = 0;                  // higher draws later, on top

  // Called once per frame while live, on the main thread, inside the world pass.
  virtual void Draw(RenderContext& ctx) = 0;
  int sortingLayerIndex() const;

  static void Describe(Fields<Drawable>& f);
};

}  // namespace mk
