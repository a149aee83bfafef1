#pragma once
// A text label: UTF-8 text laid out in its rectangle over the game's font
// chain (wrapping, alignment, best fit), drawn as one picture. The picture
// is rendered at screen resolution and kept until the text, its size, its
// box or the canvas scale change; colour and alpha are applied when drawn,
// so fades and colour tweens cost no re-rendering.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/text/TextLayout.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"

namespace mk {

class FontChain;

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Graphic, public ILayoutElement {
 public:
  Text();
  ~Text() override;

  std::string text;
  int fontSize = 36;  // canvas units; the largest size with best fit
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.f;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  // Shrinks the text (down to resizeTextMinSize, up to resizeTextMaxSize) until it fits the rectangle.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  // Size of the text on one line per explicit line break, at fontSize.
  float preferredWidth();
  // Height of the text wrapped to the rectangle's width (unwrapped with Overflow).
  float preferredHeight();

  // The chain the current engine's labels draw with; by default the game's
  // chain in content/fonts, opened on first use in that engine. Tests may
  // install their own (the engine holds it; null restores the default).
  static FontChain& fontChain();
  static void SetFontChain(std::shared_ptr<FontChain> chain);

  // Times the picture was rendered; for tests of the cache.
  int renderCount() const { return renderCount_; }
  // The font size the last rendering used (after best fit), in canvas units.
  float renderedFontSize() const;

  void AppendDrawCommands(const UiDrawContext& ctx) override;
  float LayoutMinSize(Axis) override { return 0.f; }
  float LayoutPreferredSize(Axis axis) override;

  static void Describe(Fields<Text>& f);

 private:
  // The chain of this label's engine.
  FontChain& Chain() const;
  TextSettings SettingsAt(float scale, glm::vec2 box) const;
  void Render(float scale, glm::vec2 boxPixels);

  // The picture and what it was rendered from.
  struct Cache {
    std::string text;
    TextSettings settings;
    float scale = 0.f;
    uint64_t chain = 0;  // the chain's serial
    RenderedText picture;
    int usedFontSize = 0;
    uint64_t id = 0;
  };
  std::unique_ptr<Cache> cache_;
  int renderCount_ = 0;

  // Preferred sizes, kept until the text or its settings change.
  struct Measure {
    std::string text;
    int fontSize = 0;
    float lineSpacing = 0.f;
    uint64_t chain = 0;  // the chain's serial
    float forWidth = -1.f;
    glm::vec2 unwrapped{-1.f};
    float wrappedHeight = -1.f;
  };
  Measure measure_;
};

}  // namespace mk
