#pragma once
// Text drawn in the world under the main camera, like a sprite (a countdown
// over the character, a number on a tool). Laid out over the same font chain
// as the UI labels and rendered at the size it is shown at; the picture is
// kept until the text or that size changes, and colour is applied when
// drawn, so fades cost no re-rendering.
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/render/Drawable.h"
#include "engine/ui/TextAnchor.h"

namespace mk {

class TextMesh : public Drawable {
 public:
  TextMesh();
  ~TextMesh() override;

  std::string text;
  float characterSize = 1.f;  // em height in the object's units (its scale applies)
  // The point of the text that sits on the object's position; also how lines align.
  TextAnchor anchor = TextAnchor::MiddleCenter;
  float lineSpacing = 1.f;
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};

  // Times the picture was rendered; for tests of the cache.
  int renderCount() const { return renderCount_; }

  void Draw(RenderContext& ctx) override;
  static void Describe(Fields<TextMesh>& f);

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
  int renderCount_ = 0;
};

}  // namespace mk
