#pragma once
// A page-curl book: a stack of papers, each with a front and a back
// picture, whose top paper the player peels over its spine by dragging.
// Released past the middle of the turn the page finishes turning forward,
// otherwise it falls back; the turned paper then lies face down left of
// the spine and the next paper is on top.
//
// Place it under a canvas (the usual case: its parent carries the Canvas
// and CanvasScaler): its local units are then canvas units, one picture
// pixel each, and it draws and is hit in screen pixels through the canvas.
// Without a canvas it lies in the world, seen through the main camera.
// It draws in the world pass (a drawable, on the "UI" sorting layer by
// default), so it shows over the world and under every canvas's widgets.
//
// Pointer input: while enabled it is a UI raycaster (hit before the world's
// colliders) over the free part of its top page, and its pointer callbacks
// drive the same BeginDrag / DragTo / EndDrag that scripts call. The UI
// toolkit sees presses first, so a widget that takes touches over the book
// (on any canvas) wins the press.
//
// The book knows no game events: game code reads IsPageMoving() (to play
// a drag sound) and listens for finished turns.
#include <array>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <vector>

#include "engine/Bounds.h"
#include "engine/book/PageFold.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/UiRaycaster.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace mk {

class Canvas;
class CanvasScaler;
class Renderer;

struct BookPaper {
  Sprite front;
  // As seen once the paper lies turned over left of the spine: the
  // picture's left edge is the paper's free edge, its right edge the spine.
  Sprite back;

  static void Describe(Fields<BookPaper>& f);
};

enum class PageCurlState {
  Idle,            // the top page lies flat (or every paper is turned)
  Dragging,        // the page follows a finger or a script
  TurningForward,  // released past the middle: animating to the turned side
  FallingBack,     // released before the middle: animating back flat
};

// The fold as drawn, in screen pixels.
struct ScreenFold {
  glm::vec2 point{0.f};           // on the fold line
  glm::vec2 direction{0.f, 1.f};  // along it, unit length
  glm::vec2 restPoint{0.f};       // the held point of the paper where it lies flat
  glm::vec2 heldPoint{0.f};       // where that point is now (under the finger while within reach)
};

class PageCurlBook : public Drawable, public IPointerHandler, public IUiRaycaster {
 public:
  PageCurlBook();
  ~PageCurlBook() override;

  std::vector<BookPaper> papers;
  // The page in local units; zero: the first paper's front picture in pixels.
  glm::vec2 pageSize{0.f};
  // Where the object's origin lies in the page, as fractions from its
  // bottom-left (spine at the left, free edge at the right).
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec4 color{1.f};  // multiplies every picture
  // The part of the page, from the free edge, where a press takes the page
  // (fraction of its width; 1: anywhere on it).
  float grabZone = 1.f;
  // Fraction of the turn past which a release finishes it (0.5: the held
  // point has crossed the spine).
  float turnThreshold = 0.5f;
  float turnDuration = 0.4f;      // seconds of game time to finish a turn
  float fallBackDuration = 0.3f;  // seconds of game time to fall back flat
  float shadowAlpha = 0.35f;      // darkness of the soft shadow along the fold; 0: none
  bool showTurnedPaper = true;    // draw the last turned paper's back left of the spine
  bool interactable = true;       // takes presses; scripts may drag regardless

  // Drags in screen pixels (origin bottom-left), for the pointer and for
  // scripts alike. BeginDrag takes the page when the point is on the top
  // page's grab zone while it lies flat; the paper point under it then
  // follows every DragTo, as far as the spine lets it. EndDrag releases:
  // past the turn threshold the turn finishes, else the page falls back.
  bool BeginDrag(glm::vec2 screenPoint);
  void DragTo(glm::vec2 screenPoint);
  void EndDrag();
  // Turns the top page forward without a finger (animated); false when it
  // cannot (no page left, or it is already moving).
  bool TurnForward();
  // Puts paper `index` on top, everything lying flat at once (no signal).
  void SetCurrentPaper(int index);

  PageCurlState state() const { return state_; }
  bool IsDragging() const { return state_ == PageCurlState::Dragging; }
  // The page is held or animating: true for every frame the page moves or
  // could move under the finger.
  bool IsPageMoving() const { return state_ != PageCurlState::Idle; }
  // A forward turn finished in this frame (set from the book's Update on).
  bool TurnedThisFrame() const;
  // The paper on top; papers.size() once every paper is turned.
  int currentPaper() const { return current_; }

  // Called when a forward turn has finished, with the turned paper's index,
  // after the next paper is on top. Returns an id for removal; a listener
  // that captures a component removes itself in that component's OnDisable.
  int AddTurnFinishedListener(std::function<void(int turnedPaper)> listener);
  void RemoveTurnFinishedListener(int id);

  // What the level's CURL set-up reads and sets. The canvas the book is
  // drawn through (the nearest enabled one on its object or above) and the
  // scaler on that canvas's object; null when none.
  Canvas* canvas() const;
  CanvasScaler* canvasScaler() const;
  // The scaler's match between width (0) and height (1); 0 without a scaler.
  float matchWidthOrHeight() const;
  void SetMatchWidthOrHeight(float match);
  // The first paper's back picture's sprite bounds: picture pixels over
  // pixels per unit, around the sprite's pivot, before any transform.
  // Zero-size when there is no such picture.
  Bounds FirstBackPictureBounds() const;
  // The uniform scale the set-up gives the book: 1 when the scaler matches
  // the height exactly, otherwise the world width the main camera shows
  // (2 x its orthographic size x width / height) over the width of
  // FirstBackPictureBounds(), over 1.3. 1 when that width is zero.
  float UniformScaleFor(float orthographicSize, glm::vec2 screenPixels) const;
  float uniformScale() const;
  // The same scale on x, y and z of the book's transform.
  void SetUniformScale(float scale);

  // Geometry as drawn this frame. The page size in local units (pageSize,
  // else the first front picture's pixel size).
  glm::vec2 PageSize() const;
  // The top page's corners in screen pixels: spine bottom, spine top, free top, free bottom.
  std::array<glm::vec2, 4> PageCornersOnScreen() const;
  // The fold while the page is off its rest place.
  std::optional<ScreenFold> FoldOnScreen() const;
  // The page maths in page space (see PageFold).
  const PageFold& fold() const { return fold_; }

  void Draw(RenderContext& ctx) override;
  bool Raycast(glm::vec2 screenPosition, UiRaycastHit& hit) override;
  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  static void Describe(Fields<PageCurlBook>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Listener {
    int id;
    std::function<void(int)> fn;
  };
  struct ScreenMap {
    glm::vec2 x{1.f, 0.f}, y{0.f, 1.f}, origin{0.f};
    glm::vec2 operator()(glm::vec2 p) const { return origin + x * p.x + y * p.y; }
  };
  // Page space to screen pixels, through the canvas or the main camera.
  ScreenMap PageToScreen() const;
  std::optional<glm::vec2> ScreenToPage(glm::vec2 screenPoint) const;
  bool CanGrab(glm::vec2 pagePoint) const;
  void StartAnimation(PageCurlState state, glm::vec2 to, float duration);
  void FinishAnimation();
  void ResetFold();
  void ResetFoldIfIdle();

  // Darkness fading from `alpha` at the fold to nothing `width` away.
  struct Shade {
    FoldLine line;
    float width = 0.f;
    float alpha = 0.f;
  };
  // Draws in page space mapped through `toScreen_`: a picture over
  // `positions`, its texture coordinates taken at `uvSource` (the same
  // points before the flap's reflection): u = uScale * x / width + uOffset.
  // With a shade the picture is drawn black, with the shade's alpha times
  // the picture's, so shadows keep the paper's outline.
  void DrawPicture(Renderer& renderer, const Sprite& sprite, const ConvexPolygon& positions,
                   const ConvexPolygon& uvSource, float uScale, float uOffset, const Shade* shade = nullptr);

  PageCurlState state_ = PageCurlState::Idle;
  UiHookId raycaster_ = 0;  // while enabled
  PageFold fold_;
  int current_ = 0;
  glm::vec2 grabOffset_{0.f};  // held rest point minus the pressed point, page space
  glm::vec2 animFrom_{0.f}, animTo_{0.f};
  float animTime_ = 0.f, animDuration_ = 0.f;
  uint64_t turnedFrame_ = 0;
  bool turnedOnce_ = false;
  std::vector<Listener> listeners_;
  int nextListenerId_ = 1;
  bool pointerDrag_ = false;  // the current drag came from the pointer callbacks

  // Kept between frames so that drawing allocates nothing once warm.
  ScreenMap toScreen_;
  std::vector<Vertex> vertices_;
  std::vector<int> indices_;
};

void RegisterBookTypes();

}  // namespace mk
