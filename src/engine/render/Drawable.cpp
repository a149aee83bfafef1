/*
 * Resolves a drawable's layer name to the index the renderer sorts by, and describes both sorting
 * fields for content.
 */
#include "engine/render/Drawable.h"

#include "engine/content/Describe.h"
#include "engine/render/SortingLayers.h"

namespace mk {

int Drawable::sortingLayerIndex() const { return SortingLayers::IndexOf(sortingLayer); }

void Drawable::Describe(Fields<Drawable>& f) {
  f.Field("sortingLayer", &Drawable::sortingLayer).Field("sortingOrder", &Drawable::sortingOrder);
}

}  // namespace mk
