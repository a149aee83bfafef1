/*
 * Keeps a size and density record per engine; the setters correct bad values before storing them,
 * so the getters return them unchecked, or a constant default when no record is found.
 */
#include "engine/render/Screen.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mk {

namespace {
struct ScreenState : EngineModule {
  int width = Screen::kReferenceWidth;
  int height = Screen::kReferenceHeight;
  float dpi = Screen::kReferenceDpi;
};
const ScreenState kNoEngine;

const ScreenState& Read() {
  const ScreenState* s = Engine::FindCurrentModule<ScreenState>();
  return s ? *s : kNoEngine;
}
}  // namespace

int Screen::width() { return Read().width; }
int Screen::height() { return Read().height; }
float Screen::dpi() { return Read().dpi; }

void Screen::SetSize(Engine& engine, int width, int height) {
  // A minimised window reports 0 x 0; keep the maths of cameras finite.
  ScreenState& s = engine.Module<ScreenState>();
  s.width = std::max(1, width);
  s.height = std::max(1, height);
}

// At 320 dpi, 48 dp gives 48 * 320 / 160 = 96 pixels.
float Screen::DpToPixels(float dp) { return dp * dpi() / kReferenceDpi; }

void Screen::SetDpi(Engine& engine, float dpi) {
  // NaN fails both range comparisons, so it too is stored as 160.
  engine.Module<ScreenState>().dpi = PlausibleDpi(dpi) ? dpi : kReferenceDpi;
}

void Screen::SetSize(int width, int height) {
  // Without a current engine the size is dropped, and reads stay at 540 x 960.
  if (Engine* e = Engine::Current()) SetSize(*e, width, height);
}

void Screen::SetDpi(float dpi) {
  if (Engine* e = Engine::Current()) SetDpi(*e, dpi);
}

}  // namespace mk
