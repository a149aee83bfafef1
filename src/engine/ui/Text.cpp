/*
 * Turns a label's string into a cached picture and one quad. AppendDrawCommands works out the box
 * in whole pixels, Render rebuilds the picture when something it was made from has changed, and
 * the quad then carries the surface and its id. Layout measuring takes a separate path through
 * LayoutPreferredSize, with a cache of its own and no picture. Both caches compare the chain's
 * serial, so a chain with another serial makes them stale.
 */
#include "engine/ui/Text.h"

#include <SDL_surface.h>

#include <algorithm>
#include <cmath>

#include <atomic>

#include "engine/Engine.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/text/FontChain.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/detail/TextAnchorNames.h"

namespace mk {

template <>
struct EnumNames<HorizontalWrapMode> {
  static std::vector<std::pair<std::string_view, HorizontalWrapMode>> Get() {
    return {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}};
  }
};

namespace {

// Picture ids only ever grow, so the bridge's texture of one picture is never taken for another's.
std::atomic<uint64_t> nextPictureId{1};

// The chain an engine's labels draw with: the game's, opened on first use, or one a test installed.
struct LabelFonts : EngineModule {
  std::unique_ptr<FontChain> game;
  std::shared_ptr<FontChain> installed;

  // An installed chain wins but leaves `game` in place, so resetting it to null returns to a game
  // chain that is already open.
  FontChain& Chain() {
    if (installed) return *installed;
    if (!game) game = std::make_unique<FontChain>(FontChain::DefaultFiles(Paths::Content("fonts")));
    return *game;
  }
};

FontChain& ChainOf(Engine* engine) {
  if (engine) return engine->Module<LabelFonts>().Chain();
  // Labels measured with no engine running (tools).
  thread_local LabelFonts outside;
  return outside.Chain();
}

// Part of the cache test in Render: a setting that SettingsAt fills but this does not compare
// would leave an old picture on screen.
bool SameSettings(const TextSettings& a, const TextSettings& b) {
  return a.fontSize == b.fontSize && a.boxSize == b.boxSize && a.wrap == b.wrap && a.horizontal == b.horizontal &&
         a.vertical == b.vertical && a.lineSpacing == b.lineSpacing && a.bestFit == b.bestFit &&
         a.minFontSize == b.minFontSize;
}

// Rounds to whole pixels and stays at 1 or more: 36 at scale 1.5 gives 54, 10 at scale 0.04 gives
// 1.
int ScaledSize(int size, float scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

}  // namespace

Text::Text() { color = {0.196f, 0.196f, 0.196f, 1.f}; }
Text::~Text() = default;

void Text::Describe(Fields<Text>& f) {
  f.Inherit<Graphic>()
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("horizontalOverflow", &Text::horizontalOverflow)
      .Field("resizeTextForBestFit", &Text::resizeTextForBestFit)
      .Field("resizeTextMinSize", &Text::resizeTextMinSize)
      .Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

FontChain& Text::fontChain() { return ChainOf(Engine::Current()); }

void Text::SetFontChain(std::shared_ptr<FontChain> chain) {
  if (Engine* e = Engine::Current()) e->Module<LabelFonts>().installed = std::move(chain);
}

// Goes by the engine of the label's own scene, where fontChain() goes by the current one.
FontChain& Text::Chain() const { return ChainOf(gameObject().scene().engine()); }

TextSettings Text::SettingsAt(float scale, glm::vec2 box) const {
  TextSettings s;
  s.bestFit = resizeTextForBestFit;
  // With best fit the layout starts from the largest allowed size, and fontSize plays no part.
  s.fontSize = ScaledSize(resizeTextForBestFit ? resizeTextMaxSize : fontSize, scale);
  // Keeps the minimum from exceeding the size above: a minimum of 50 with a maximum of 40 becomes
  // 40 at scale 1.
  s.minFontSize = std::min(s.fontSize, ScaledSize(resizeTextMinSize, scale));
  s.boxSize = box;
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  glm::vec2 a = AnchorFractions(alignment);
  // The fractions are exactly 0, 0.5 or 1, so comparing floats for equality works here.
  s.horizontal = a.x == 0.f   ? HorizontalAlignment::Left
                 : a.x == 1.f ? HorizontalAlignment::Right
                              : HorizontalAlignment::Center;
  s.vertical = a.y == 0.f ? VerticalAlignment::Top : a.y == 1.f ? VerticalAlignment::Bottom : VerticalAlignment::Middle;
  s.lineSpacing = lineSpacing;
  return s;
}

void Text::Render(float scale, glm::vec2 boxPixels) {
  FontChain& chain = Chain();
  TextSettings settings = SettingsAt(scale, boxPixels);
  if (cache_ && cache_->chain == chain.serial() && cache_->scale == scale && cache_->text == text &&
      SameSettings(cache_->settings, settings))
    return;
  if (!cache_) cache_ = std::make_unique<Cache>();
  TextLayout layout = TextLayout::Build(chain, text, settings);
  // White glyphs: the draw colour tints them, so colour changes need no new picture.
  cache_->picture = TextRenderer::Render(chain, layout, glm::u8vec4(255));
  cache_->text = text;
  cache_->settings = settings;
  cache_->scale = scale;
  cache_->chain = chain.serial();
  // Taken from the layout, not the settings, because best fit may have chosen a smaller size.
  cache_->usedFontSize = layout.fontSize;
  // The bridge looks textures up by this id; keeping the old one would go on showing the old
  // picture.
  cache_->id = nextPictureId++;
  ++renderCount_;
}

// Undoes the canvas scale: 54 pixels at scale 1.5 reads as 36. It is 0 before the first rendering.
float Text::renderedFontSize() const {
  if (!cache_ || cache_->scale <= 0.f) return 0.f;
  return static_cast<float>(cache_->usedFontSize) / cache_->scale;
}

void Text::AppendDrawCommands(const UiDrawContext& ctx) {
  if (text.empty()) return;
  UiDrawCommand proto;
  proto.kind = UiDrawKind::Text;
  proto.color = DrawColor(ctx.groupAlpha);
  proto.source = this;
  if (proto.color.a <= 0.f) return;  // invisible: not worth rendering
  // The divisions below need a positive scale.
  const float scale = ctx.canvasScale > 0.f ? ctx.canvasScale : 1.f;
  Rect r = rectTransform().rect();
  // Whole pixels, so that sub-pixel jitter of a layout does not re-render.
  glm::vec2 box(std::round(r.width * scale), std::round(r.height * scale));
  Render(scale, glm::max(box, glm::vec2(0.f)));
  SDL_Surface* surface = cache_->picture.surface.get();
  if (!surface) return;
  proto.textSurface = surface;
  proto.textId = cache_->id;
  // boxOrigin is where the layout box starts inside the surface, in pixels from its top left. With
  // scale 2, origin (4, 6), xMin 10 and yMax 50, the surface's left edge lands at 8 and its top at
  // 53, so the box itself still meets the rectangle.
  const glm::vec2 origin(cache_->picture.boxOrigin);
  const float w = static_cast<float>(surface->w) / scale, h = static_cast<float>(surface->h) / scale;
  const float left = r.xMin() - origin.x / scale, top = r.yMax() + origin.y / scale;
  ctx.AddQuad(proto, Rect{left, top - h, w, h}, {0.f, 0.f, 1.f, 1.f});
}

float Text::preferredWidth() { return LayoutPreferredSize(Axis::Horizontal); }
float Text::preferredHeight() { return LayoutPreferredSize(Axis::Vertical); }

float Text::LayoutPreferredSize(Axis axis) {
  FontChain& chain = Chain();
  if (measure_.text != text || measure_.fontSize != fontSize || measure_.lineSpacing != lineSpacing ||
      measure_.chain != chain.serial()) {
    // The -1 values mean not measured yet; each size is filled in when first asked for.
    measure_ = Measure{text, fontSize, lineSpacing, chain.serial(), -1.f, glm::vec2(-1.f), -1.f};
  }
  // Scale 1 gives canvas units, and best fit is switched off so that the preferred size follows
  // fontSize, not the current rectangle.
  TextSettings s = SettingsAt(1.f, glm::vec2(0.f));
  s.bestFit = false;
  s.fontSize = std::max(1, fontSize);
  if (measure_.unwrapped.x < 0.f) measure_.unwrapped = TextLayout::PreferredSize(chain, text, s);
  if (axis == Axis::Horizontal || horizontalOverflow == HorizontalWrapMode::Overflow)
    return measure_.unwrapped[static_cast<int>(axis)];
  const float width = rectTransform().rect().width;
  // Without a width there is nothing to wrap to, so the unwrapped height stands in.
  if (width <= 0.f) return measure_.unwrapped.y;
  // The height depends on the rectangle's current width, so a layout has to set widths before it
  // asks for heights. A new width re-measures this value alone.
  if (measure_.forWidth != width) {
    measure_.forWidth = width;
    measure_.wrappedHeight = TextLayout::PreferredHeight(chain, text, s, width);
  }
  return measure_.wrappedHeight;
}

}  // namespace mk
