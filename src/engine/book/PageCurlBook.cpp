/*
 * Shows a stack of papers as a book whose top page can be dragged over by its free edge. BeginDrag
 * leads from Idle to Dragging, EndDrag goes on to TurningForward or FallingBack, and Update runs
 * that animation until FinishAnimation returns to Idle; TurnForward starts a turn without a drag.
 * All of them work on fold_, which holds the page size, the resting point and the held point in
 * page coordinates, and Draw cuts the visible parts out of it. Screen points come in through
 * ScreenToPage, the inverse of the map that drawing uses.
 */
#include "engine/book/PageCurlBook.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteField.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

namespace mk {

namespace {

// The camera's world-to-screen map is affine; read it off three points.
glm::mat4 ViewMatrix(const CameraView& view) {
  // The image of the origin is the translation; the images of the two unit points, less the
  // origin's, are the columns for x and y.
  const glm::vec2 o(view.WorldToScreen({0.f, 0.f, 0.f}));
  const glm::vec2 x = glm::vec2(view.WorldToScreen({1.f, 0.f, 0.f})) - o;
  const glm::vec2 y = glm::vec2(view.WorldToScreen({0.f, 1.f, 0.f})) - o;
  glm::mat4 m(1.f);
  m[0] = {x, 0.f, 0.f};
  m[1] = {y, 0.f, 0.f};
  m[3] = {o, 0.f, 1.f};
  return m;
}

// Out-quad, the engine's default ease: quick off the finger, settling softly.
float EaseOut(float t) { return 1.f - (1.f - t) * (1.f - t); }

}  // namespace

void BookPaper::Describe(Fields<BookPaper>& f) { f.Field("front", &BookPaper::front).Field("back", &BookPaper::back); }

PageCurlBook::PageCurlBook() { sortingLayer = "UI"; }

PageCurlBook::~PageCurlBook() = default;

void PageCurlBook::Describe(Fields<PageCurlBook>& f) {
  f.Inherit<Drawable>()
      .Field("papers", &PageCurlBook::papers)
      .Field("pageSize", &PageCurlBook::pageSize)
      .Field("pivot", &PageCurlBook::pivot)
      .Field("color", &PageCurlBook::color)
      .Field("grabZone", &PageCurlBook::grabZone)
      .Field("turnThreshold", &PageCurlBook::turnThreshold)
      .Field("turnDuration", &PageCurlBook::turnDuration)
      .Field("fallBackDuration", &PageCurlBook::fallBackDuration)
      .Field("shadowAlpha", &PageCurlBook::shadowAlpha)
      .Field("showTurnedPaper", &PageCurlBook::showTurnedPaper)
      .Field("interactable", &PageCurlBook::interactable);
}

void PageCurlBook::OnEnable() {
  // Owned by the book: a book destroyed without being disabled leaves nothing behind.
  if (Engine* e = gameObject().scene().engine()) raycaster_ = Input::AddUiRaycaster(*e, *this, this);
  // A turn interrupted by disabling still needs its fold, so only an idle book starts afresh.
  ResetFoldIfIdle();
}

// With a turnDuration of 0, a drag past the threshold completes inside this call, so listeners may
// run from here.
void PageCurlBook::OnDisable() {
  if (Engine* e = gameObject().scene().engine()) Input::RemoveUiRaycaster(*e, raycaster_);
  raycaster_ = 0;
  // The finger's release will not reach a disabled book: let go now. A
  // turn or fall in flight resumes when the book is enabled again.
  if (state_ == PageCurlState::Dragging) EndDrag();
  pointerDrag_ = false;
}

// The explicit size counts only if both sides are positive. Otherwise the first paper's front
// picture sets it, and without one the size is zero, which keeps the book from being drawn or
// grabbed.
glm::vec2 PageCurlBook::PageSize() const {
  if (pageSize.x > 0.f && pageSize.y > 0.f) return pageSize;
  if (papers.empty() || papers.front().front.empty()) return {0.f, 0.f};
  return papers.front().front.PixelSize();
}

// Returns the screen position of page corner (0, 0) and the screen steps of one page unit along x
// and y. Matrices of outer objects are multiplied on the left while the walk goes up the parents.
PageCurlBook::ScreenMap PageCurlBook::PageToScreen() const {
  // Up through the transforms to the root canvas, as the UI toolkit maps its
  // elements; the canvas's own transform may be stale, its matrix is not.
  glm::mat4 m(1.f);
  bool onCanvas = false;
  for (GameObject* o = &gameObject(); o; o = o->parentObject()) {
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) {
      m = c->CanvasToScreenMatrix() * m;
      onCanvas = true;
      break;
    }
    if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->SyncTransform();
    m = o->transform().LocalMatrix() * m;
  }
  // Without an enabled root canvas the book stands in the world, and the main camera takes it to
  // the screen.
  if (!onCanvas) {
    if (const Camera* cam = Camera::main()) {
      CameraView view = cam->View();
      view.screenSize = {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
      m = ViewMatrix(view) * m;
    }
  }
  // Local coordinates are centred on the pivot, page coordinates start at the corner: a pivot of
  // 0.5 puts that corner at minus half the page size.
  const glm::vec2 origin = -pivot * PageSize();
  ScreenMap a;
  a.x = glm::vec2(m[0]);
  a.y = glm::vec2(m[1]);
  a.origin = glm::vec2(m * glm::vec4(origin, 0.f, 1.f));
  return a;
}

std::optional<glm::vec2> PageCurlBook::ScreenToPage(glm::vec2 screenPoint) const {
  const ScreenMap a = PageToScreen();
  // The determinant of the two page axes, used to solve for the page point by Cramer's rule. It
  // nears zero when the axes are parallel or have no length.
  const float det = a.x.x * a.y.y - a.y.x * a.x.y;
  if (std::abs(det) < 1e-12f) return std::nullopt;  // flattened to a line: nothing to hit
  const glm::vec2 d = screenPoint - a.origin;
  return glm::vec2((d.x * a.y.y - d.y * a.y.x) / det, (a.x.x * d.y - a.x.y * d.x) / det);
}

std::array<glm::vec2, 4> PageCurlBook::PageCornersOnScreen() const {
  const ScreenMap a = PageToScreen();
  const glm::vec2 s = PageSize();
  // The corners go round the page in the order (0, 0), (0, h), (w, h), (w, 0).
  return {a({0.f, 0.f}), a({0.f, s.y}), a(s), a({s.x, 0.f})};
}

std::optional<ScreenFold> PageCurlBook::FoldOnScreen() const {
  if (!fold_.folded()) return std::nullopt;
  const ScreenMap a = PageToScreen();
  const FoldLine line = fold_.Line();
  // The fold's normal turned by 90 degrees. Being a direction, it is mapped by the axes alone,
  // without the origin, and normalised afterwards because the map may scale it.
  const glm::vec2 along(-line.normal.y, line.normal.x);
  ScreenFold f;
  f.point = a(line.point);
  f.direction = glm::normalize(a.x * along.x + a.y * along.y);
  f.restPoint = a(fold_.rest);
  f.heldPoint = a(fold_.follow);
  return f;
}

bool PageCurlBook::CanGrab(glm::vec2 p) const {
  const glm::vec2 s = PageSize();
  if (state_ != PageCurlState::Idle || current_ >= static_cast<int>(papers.size())) return false;
  if (s.x <= 0.f || s.y <= 0.f) return false;
  // A hair of slack so that a press exactly on the edge or a corner counts after rounding.
  const float e = 1e-3f * std::max(s.x, s.y);
  // grabZone is a share of the width measured from the free edge: 0.25 on a page 200 wide accepts
  // x from 150 to 200, plus the slack.
  return p.x >= s.x * (1.f - std::clamp(grabZone, 0.f, 1.f)) - e && p.x <= s.x + e && p.y >= -e && p.y <= s.y + e;
}

bool PageCurlBook::BeginDrag(glm::vec2 screenPoint) {
  const std::optional<glm::vec2> p = ScreenToPage(screenPoint);
  if (!p || !CanGrab(*p)) return false;
  // The player holds the free edge at the height of the press, so a press
  // inside the page moves the edge by the finger's motion, without a jump.
  const glm::vec2 s = PageSize();
  fold_.size = s;
  // A press at (180, 40) on a 200 by 100 page makes (200, 40) the resting point and (20, 0) the
  // grab offset.
  fold_.rest = {s.x, std::clamp(p->y, 0.f, s.y)};
  fold_.follow = fold_.rest;
  grabOffset_ = fold_.rest - *p;
  state_ = PageCurlState::Dragging;
  return true;
}

void PageCurlBook::DragTo(glm::vec2 screenPoint) {
  if (state_ != PageCurlState::Dragging) return;
  // The offset from the press is added back, so the edge keeps its distance from the finger. If
  // the point cannot be mapped, the fold stays as it was.
  if (const std::optional<glm::vec2> p = ScreenToPage(screenPoint)) fold_.follow = fold_.Reach(*p + grabOffset_);
}

void PageCurlBook::EndDrag() {
  if (state_ != PageCurlState::Dragging) return;
  // A press that never lifted the page ends at once, with no animation and no call to the
  // listeners.
  if (!fold_.folded()) {
    state_ = PageCurlState::Idle;
    ResetFold();
  } else if (fold_.Progress() > turnThreshold) {
    StartAnimation(PageCurlState::TurningForward, fold_.TurnedPoint(), turnDuration);
  } else {
    StartAnimation(PageCurlState::FallingBack, fold_.rest, fallBackDuration);
  }
}

bool PageCurlBook::TurnForward() {
  const glm::vec2 s = PageSize();
  if (state_ != PageCurlState::Idle || current_ >= static_cast<int>(papers.size()) || s.x <= 0.f || s.y <= 0.f)
    return false;
  // Without a press to give a height, the page is lifted by its corner at y = 0.
  fold_ = {s, {s.x, 0.f}, {s.x, 0.f}};
  StartAnimation(PageCurlState::TurningForward, fold_.TurnedPoint(), turnDuration);
  return true;
}

// Cuts off any drag or animation without telling the listeners. An index equal to the number of
// papers is valid and means that all of them are turned.
void PageCurlBook::SetCurrentPaper(int index) {
  current_ = std::clamp(index, 0, static_cast<int>(papers.size()));
  state_ = PageCurlState::Idle;
  pointerDrag_ = false;
  ResetFold();
}

void PageCurlBook::StartAnimation(PageCurlState state, glm::vec2 to, float duration) {
  state_ = state;
  // The animation starts from the point held now, so fold_ must be set up before this call.
  animFrom_ = fold_.follow;
  animTo_ = to;
  animTime_ = 0.f;
  animDuration_ = std::max(duration, 0.f);
  // Finishing here keeps Update from dividing by zero. It also means that the index may have moved
  // on and listeners may have run by the time the caller continues.
  if (animDuration_ == 0.f) FinishAnimation();
}

void PageCurlBook::Update() {
  if (state_ != PageCurlState::TurningForward && state_ != PageCurlState::FallingBack) return;
  animTime_ += Time::deltaTime();
  // Halfway through the duration t is 0.5, and the ease has already covered 0.75 of the path.
  const float t = std::min(1.f, animTime_ / animDuration_);
  // Both ends are reachable and the reach is convex: the path stays valid.
  fold_.follow = fold_.Reach(animFrom_ + (animTo_ - animFrom_) * EaseOut(t));
  if (t >= 1.f) FinishAnimation();
}

void PageCurlBook::FinishAnimation() {
  // Read before the state is cleared, as only a forward turn moves the index on.
  const bool forward = state_ == PageCurlState::TurningForward;
  // State, fold and index are settled before any listener runs, so a listener finds the book idle
  // and can start the next turn.
  state_ = PageCurlState::Idle;
  ResetFold();
  if (!forward) return;
  // Listeners get the index of the paper just turned, taken before current_ moves on.
  const int turned = current_;
  current_ = std::min(current_ + 1, static_cast<int>(papers.size()));
  turnedFrame_ = Time::frameCount();
  turnedOnce_ = true;
  // A copy: a listener may add or remove listeners.
  const std::vector<Listener> listeners = listeners_;
  // Because the copy is walked, a listener removed by an earlier one in this round is still called
  // this time.
  for (const Listener& l : listeners)
    gameObject().scene().Guard(*this, "turn finished listener", [&] { l.fn(turned); });
}

void PageCurlBook::ResetFold() {
  const glm::vec2 s = PageSize();
  // With the held point on the resting point, the page lies flat.
  fold_ = {s, {s.x, 0.f}, {s.x, 0.f}};
}

void PageCurlBook::ResetFoldIfIdle() {
  if (state_ == PageCurlState::Idle) ResetFold();
}

// turnedOnce_ covers the time before the first turn, when turnedFrame_ does not stand for any
// turn.
bool PageCurlBook::TurnedThisFrame() const { return turnedOnce_ && turnedFrame_ == Time::frameCount(); }

int PageCurlBook::AddTurnFinishedListener(std::function<void(int)> listener) {
  // Ids count up, so removing an old id does not hit a listener added later.
  const int id = nextListenerId_++;
  listeners_.push_back({id, std::move(listener)});
  return id;
}

void PageCurlBook::RemoveTurnFinishedListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

// Reports a hit only where a drag could begin, so the rest of the page, and all of it while a page
// is moving, gives none. The hit is left untouched in that case.
bool PageCurlBook::Raycast(glm::vec2 screenPosition, UiRaycastHit& hit) {
  if (!interactable || !isActiveAndEnabled()) return false;
  const std::optional<glm::vec2> p = ScreenToPage(screenPosition);
  if (!p || !CanGrab(*p)) return false;
  hit.object = &gameObject();
  Canvas* c = canvas();
  // Under a canvas the root canvas's order counts, not the book's own.
  hit.sortingOrder = c ? c->rootCanvas()->sortingOrder : sortingOrder;
  return true;
}

void PageCurlBook::OnPointerDown(const PointerEvent& e) {
  // pointerDrag_ marks drags begun by the pointer, so one begun by calling BeginDrag directly is
  // neither moved nor ended by pointer events.
  if (interactable && BeginDrag(e.position)) pointerDrag_ = true;
}

void PageCurlBook::OnDrag(const PointerEvent& e) {
  if (pointerDrag_) DragTo(e.position);
}

void PageCurlBook::OnPointerUp(const PointerEvent&) {
  if (!pointerDrag_) return;
  // Cleared before EndDrag, which can run listeners when the turn takes no time.
  pointerDrag_ = false;
  EndDrag();
}

// Finds the nearest enabled canvas going up, which need not be the root canvas that PageToScreen
// looks for.
Canvas* PageCurlBook::canvas() const {
  for (GameObject* o = &gameObject(); o; o = o->parentObject())
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
  return nullptr;
}

CanvasScaler* PageCurlBook::canvasScaler() const {
  // The scaler is looked for only on that canvas's own object, not further up.
  Canvas* c = canvas();
  return c ? c->gameObject().GetComponent<CanvasScaler>() : nullptr;
}

float PageCurlBook::matchWidthOrHeight() const {
  const CanvasScaler* s = canvasScaler();
  return s ? s->matchWidthOrHeight : 0.f;
}

void PageCurlBook::SetMatchWidthOrHeight(float match) {
  // Without a scaler the value is dropped, and matchWidthOrHeight keeps returning 0.
  if (CanvasScaler* s = canvasScaler()) s->matchWidthOrHeight = match;
}

Bounds PageCurlBook::FirstBackPictureBounds() const {
  if (papers.empty() || papers.front().back.empty()) return {};
  const Sprite& back = papers.front().back;
  const glm::vec2 size = back.WorldSize();
  // The centre is measured from the sprite's pivot: a 4 by 6 picture with its pivot at (0, 0) has
  // it at (2, 3).
  return {glm::vec3((glm::vec2(0.5f) - back.pivot) * size, 0.f), glm::vec3(size, 0.f)};
}

float PageCurlBook::UniformScaleFor(float orthographicSize, glm::vec2 screenPixels) const {
  if (matchWidthOrHeight() == 1.f) return 1.f;
  const float b = FirstBackPictureBounds().size.x;
  if (b <= 0.f || screenPixels.y <= 0.f) return 1.f;
  // The world width the camera shows, divided by the picture's width and by 1.3. With
  // orthographicSize 5, a 1920 by 1080 screen and a picture 10 wide, that is 17.78 / 10 / 1.3,
  // about 1.37.
  return (2.f * orthographicSize / screenPixels.y * screenPixels.x) / b / 1.3f;
}

// Reads x alone, which stands for all axes as long as the scale was set through SetUniformScale.
float PageCurlBook::uniformScale() const { return transform().localScale().x; }

void PageCurlBook::SetUniformScale(float scale) { transform().SetLocalScale(glm::vec3(scale)); }

void PageCurlBook::Draw(RenderContext& ctx) {
  const glm::vec2 s = PageSize();
  if (papers.empty() || color.a <= 0.f || s.x <= 0.f || s.y <= 0.f) return;
  ResetFoldIfIdle();  // the page size may have changed since the last frame
  // Has to be set before the first DrawPicture, which places its vertices and judges the shown
  // size with it.
  toScreen_ = PageToScreen();
  Renderer& r = ctx.renderer;
  const int count = static_cast<int>(papers.size());

  // The last turned paper, face down left of the spine.
  if (showTurnedPaper && current_ > 0) {
    // Here x runs from -w to 0, and the u offset of 1 brings that to 0 to 1 across the picture.
    const ConvexPolygon left = ConvexPolygon::Rectangle({-s.x, 0.f}, {0.f, s.y});
    DrawPicture(r, papers[static_cast<size_t>(current_ - 1)].back, left, left, 1.f, 1.f);
  }
  // When every paper is turned, there is nothing to draw right of the spine.
  if (current_ >= count) return;
  const BookPaper& top = papers[static_cast<size_t>(current_)];
  if (!fold_.folded()) {
    const ConvexPolygon page = ConvexPolygon::Rectangle({0.f, 0.f}, s);
    DrawPicture(r, top.front, page, page, 1.f, 0.f);
    return;
  }

  const FoldLine line = fold_.Line();
  const ConvexPolygon lifted = fold_.LiftedPart();
  // The flap is the lifted part mirrored at the fold. Its points keep their order, so point i of
  // lifted tells where on the page point i of the flap comes from.
  ConvexPolygon flap = lifted;
  for (int i = 0; i < flap.count; ++i)
    flap.points[static_cast<size_t>(i)] = line.Reflect(lifted.points[static_cast<size_t>(i)]);
  // Narrow while the fold is small, so a slight lift casts a slight shadow.
  const float shade = std::min(0.12f * s.x, 0.5f * glm::distance(fold_.rest, fold_.follow));

  // Back to front: what the lifted flap uncovers and the shadow the flap
  // casts there, the page part still lying flat, then the flap showing its
  // back, darkened where it bends.
  if (current_ + 1 < count) DrawPicture(r, papers[static_cast<size_t>(current_ + 1)].front, lifted, lifted, 1.f, 0.f);
  if (shadowAlpha > 0.f && shade > 0.f) {
    const Shade cast{line, shade, shadowAlpha};
    // Distances from the line are positive on the lifted side and negative on the side the flap
    // falls to, hence 0 to shade here and -shade to 0 for the bend.
    const ConvexPolygon band = ClipToBand(lifted, line, 0.f, shade);
    DrawPicture(r, top.front, band, band, 1.f, 0.f, &cast);
  }
  const ConvexPolygon flat = fold_.FlatPart();
  DrawPicture(r, top.front, flat, flat, 1.f, 0.f);
  // The back is seen mirrored: u is 1 - x / w, so the free edge at x = w shows the picture's left
  // edge, as it does once the paper lies turned.
  DrawPicture(r, top.back, flap, lifted, -1.f, 1.f);
  if (shadowAlpha > 0.f && shade > 0.f) {
    const Shade bend{line, shade, 0.5f * shadowAlpha};
    const ConvexPolygon band = ClipToBand(flap, line, -shade, 0.f);
    // The band is cut from the flap where it lies now. Reflecting its points back gives their
    // places on the unfolded page, which the texture coordinates need.
    ConvexPolygon source = band;
    for (int i = 0; i < band.count; ++i)
      source.points[static_cast<size_t>(i)] = line.Reflect(band.points[static_cast<size_t>(i)]);
    DrawPicture(r, top.back, band, source, -1.f, 1.f, &bend);
  }
}

// Positions and uvSource are both in page coordinates and matched point by point, so they need the
// same count. With a shade, the vertices are black with a fading alpha and not tinted.
void PageCurlBook::DrawPicture(Renderer& renderer, const Sprite& sprite, const ConvexPolygon& positions,
                               const ConvexPolygon& uvSource, float uScale, float uOffset, const Shade* shade) {
  if (sprite.empty() || positions.empty()) return;
  // The fold's own size comes first, because its parts were cut at that size.
  const glm::vec2 s = fold_.size.x > 0.f ? fold_.size : PageSize();
  TextureCache& cache = renderer.textures();
  // An SVG is rasterised at the size the whole picture is shown at.
  const glm::vec2 whole(cache.Size(sprite.path));
  const glm::vec2 part = sprite.rect ? glm::vec2(sprite.rect->z, sprite.rect->w) : whole;
  const glm::vec2 shown(glm::length(toScreen_.x) * s.x, glm::length(toScreen_.y) * s.y);
  // If the sprite is a part of a larger picture, the whole is asked for at a matching scale: a
  // part 100 wide out of 400, shown at 200, needs the whole at 800.
  const Picture picture = cache.Resolve(sprite.path, part.x > 0.f && part.y > 0.f ? shown * whole / part : shown);
  if (!picture.texture) return;
  // A missing picture shows the whole placeholder whatever part was asked for.
  glm::vec4 uv(0.f, 0.f, 1.f, 1.f);
  if (sprite.rect && !picture.missing && whole.x > 0.f && whole.y > 0.f)
    uv = glm::vec4(sprite.rect->x, sprite.rect->y, sprite.rect->x + sprite.rect->z, sprite.rect->y + sprite.rect->w) /
         glm::vec4(whole, whole);

  const glm::u8vec4 tint = ToColor32(color);
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < positions.count; ++i) {
    const glm::vec2 p = positions.points[static_cast<size_t>(i)];
    const glm::vec2 q = uvSource.points[static_cast<size_t>(i)];
    // Page y grows upwards and v downwards, so y = 0 takes v = 1.
    const float fu = uScale * q.x / s.x + uOffset, fv = 1.f - q.y / s.y;
    glm::u8vec4 c = tint;
    if (shade) {
      // Linear in the distance from the fold, so the triangles interpolate it exactly.
      const float k = std::clamp(1.f - std::abs(shade->line.Distance(p)) / shade->width, 0.f, 1.f);
      c = ToColor32({0.f, 0.f, 0.f, shade->alpha * color.a * k});
    }
    vertices_.push_back({toScreen_(p), c, {uv.x + (uv.z - uv.x) * fu, uv.y + (uv.w - uv.y) * fv}});
  }
  // A fan around point 0, which fills the shape because it is convex: five points give 0-1-2,
  // 0-2-3 and 0-3-4, and fewer than three give no triangle.
  for (int i = 1; i + 1 < positions.count; ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  renderer.DrawGeometry(picture.texture, vertices_, indices_);
}

void RegisterBookTypes() { RegisterComponent<PageCurlBook>("PageCurlBook"); }

}  // namespace mk
