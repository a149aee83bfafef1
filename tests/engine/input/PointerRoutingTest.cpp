/*
 * Checks who receives a pointer press and everything that follows it. A press is offered to UI
 * sinks first, then UI raycasters are asked, then world colliders in drawing order; from the
 * object hit, each kind of callback climbs the tree to its first enabled handler. Whoever took the
 * press keeps its drags and release, wherever the pointer goes. The tests clear the received log
 * between gestures, so every expected list describes a single gesture or a short series.
 */
#include <SDL.h>

#include <glm/geometric.hpp>
#include <new>

#include "InputTestSupport.h"
#include "engine/input/UiPointerSink.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"

namespace mk::test {
namespace {

// One press and release on the same spot, with the UI element set up in a given way.
struct UiCase {
  const char* name;
  bool uiHasHandler;
  bool uiBlocks;
  glm::vec2 press;  // screen pixels
  Calls expected;
};

// Runs all cases against one collider and one UI element; only the element's handler and its
// blocks flag change in between.
TEST_F(InputTest, UiElementsTakeThePressBeforeWorldCollidersBeneathThem) {
  // A 2 x 2 unit collider at the origin (screen 174..366, 384..576) and a UI
  // element over the middle of it (200..340, 400..560).
  GameObject* world = Create("Tool");
  world->AddComponent<BoxCollider2D>()->size = {2, 2};
  world->AddComponent<Recorder>("world", &received);
  GameObject* button = Create("Button");
  FakeUi ui;
  // Position and then size: x runs from 200 to 340, y from 400 to 560.
  ui.rect = {200, 400, 140, 160};
  ui.element = button;
  Input::AddUiRaycaster(*engine, ui);

  // (350, 480) lies right of the element's edge at 340 but inside the collider, which ends at 366;
  // (20, 20) lies outside both.
  const std::vector<UiCase> cases = {
      {"the UI element wins over the collider", true, true, {270, 480}, {"ui.down", "ui.up", "ui.click"}},
      {"a UI element without handlers still blocks", false, true, {270, 480}, {}},
      {"an opacity group that does not block lets the world have it", true, false, {270, 480},
       {"world.down", "world.up", "world.click"}},
      {"beside the UI element the collider gets it", true, true, {350, 480}, {"world.down", "world.up", "world.click"}},
      {"nothing under the pointer", true, true, {20, 20}, {}},
  };
  for (const auto& c : cases) {
    received.clear();
    // Added for this case only and destroyed at its end, so that the next case starts with a bare
    // element.
    Recorder* handler = c.uiHasHandler ? button->AddComponent<Recorder>("ui", &received) : nullptr;
    ui.blocks = c.uiBlocks;
    Press(c.press);
    Frames(1);
    // Depends on blocking and position alone: an element without handlers still counts as UI.
    EXPECT_EQ(Input::IsPointerOverUi(), c.uiBlocks && ui.rect.Contains(c.press)) << c.name;
    Lift(c.press);
    Frames(1);
    EXPECT_EQ(Got(), c.expected) << c.name;
    // An empty list has no received[0] to look at.
    if (!c.expected.empty()) {
      EXPECT_EQ(received[0].event.pressedUi, c.expected[0].starts_with("ui")) << c.name;
      EXPECT_EQ(received[0].event.pressed.Get(), c.expected[0].starts_with("ui") ? button : world) << c.name;
    }
    if (handler) scene().Destroy(handler);
  }
}

// Both fakes cover the whole screen, so only sorting order and registration decide between them.
TEST_F(InputTest, BetweenUiRaycastersTheHigherOrderWins) {
  GameObject* low = Create("Low");
  GameObject* high = Create("High");
  low->AddComponent<Recorder>("low", &received);
  high->AddComponent<Recorder>("high", &received);
  FakeUi a, b;
  a.rect = b.rect = {0, 0, 540, 960};
  a.element = high;
  // The winner is registered first on purpose: if registration alone counted, low would win here.
  a.order = 5;
  b.element = low;
  b.order = 1;
  UiHookId first = Input::AddUiRaycaster(*engine, a);
  UiHookId second = Input::AddUiRaycaster(*engine, b);
  EXPECT_EQ(Input::Raycast({10, 10}).object, high);
  b.order = 5;  // a tie goes to the later registered
  EXPECT_EQ(Input::Raycast({10, 10}).object, low);
  Input::RemoveUiRaycaster(*engine, first);
  Input::RemoveUiRaycaster(*engine, second);
  EXPECT_EQ(Input::Raycast({10, 10}).object, nullptr);
}

// A UI toolkit with its own dispatch, taking presses inside `rect`.
class FakeSink : public IUiPointerSink {
 public:
  explicit FakeSink(std::vector<Received>* log) : out(log) {}
  // The result says whether the sink takes the press. The offer is logged either way, so a refused
  // press shows as "offer" with nothing after it.
  bool PointerDown(glm::vec2 p) override {
    Note("offer");
    return rect.Contains(p);
  }
  void PointerMove(glm::vec2) override { Note("move"); }
  void PointerUp(glm::vec2) override { Note("up"); }
  void Cancel() override { Note("cancel"); }
  // Not logged, so hover queries do not disturb the expected call lists.
  bool IsOverUi(glm::vec2 p) override { return rect.Contains(p); }
  ScreenRect rect{0, 0, 540, 100};  // a bar along the bottom of the screen
  std::vector<Received>* out;

 private:
  void Note(const char* what) { out->push_back({"sink", what, {}}); }
};

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Follows three situations: a press the sink takes, one it refuses, and presses cut short by the
// background.
TEST_F(InputTest, AUiSinkThatTakesAPressKeepsAllOfIt) {
  GameObject* world = Create("Tool");
  world->AddComponent<BoxCollider2D>()->size = {20, 20};  // the whole screen
  world->AddComponent<Recorder>("world", &received);
  FakeSink sink(&received);
  Input::AddUiPointerSink(*engine, sink);

  Press({100, 50});
  Frames(1);
  // The press at y = 50 is inside the bar, which is 100 pixels high.
  EXPECT_TRUE(Input::IsPointerOverUi());
  EXPECT_TRUE(Input::Raycast({100, 50}).ui);
  // y = 300 is outside the bar, above the world collider, yet the rest of the press must still go
  // to the sink.
  MoveTo({100, 300});
  Frames(3);  // held: the sink keeps its own time, no drags per frame
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the pointer state is the same whoever took the press";
  Lift({100, 300});
  Frames(1);
  // Three frames were run but there is one "move", for the one movement; the world hears nothing.
  EXPECT_EQ(Got(), (Calls{"sink.offer", "sink.move", "sink.up"}));

  received.clear();
  // The whole gesture fits in one frame; its events are still handed out one by one and in order.
  Press({100, 500});  // above the bar: the world's
  MoveTo({100, 520});
  Lift({100, 520});
  Frames(1);
  EXPECT_EQ(Got(), (Calls{"sink.offer", "world.down", "world.drag", "world.up", "world.click"}));

  // Going to the background ends a press without a click, whoever has it.
  received.clear();
  Press({100, 50});
  Frames(1);
  // Ends the sink's press with Cancel, where a world object gets OnPointerUp without a click.
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED));
  Press({100, 500});
  Frames(1);
  input.HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
  Lift({100, 500});  // the lift that arrives late is ignored
  Frames(1);
  // The first two entries are the sink's press. The rest is the world's, whose "up" comes from
  // minimising and not from the late Lift.
  EXPECT_EQ(Got(), (Calls{"sink.offer", "sink.cancel", "sink.offer", "world.down", "world.up"}));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

// Builds a second sink at the exact address of a removed one while a press is still open. If the
// taker were recognised by address alone, the new sink would get the old press's move and release.
TEST_F(InputTest, ASinkMadeWhereAGoneOneWasDoesNotInheritItsPress) {
  // Raw storage allows both sinks to be constructed in the same place.
  alignas(FakeSink) unsigned char storage[sizeof(FakeSink)];
  auto* first = new (storage) FakeSink(&received);
  UiHookId id = Input::AddUiPointerSink(*engine, *first);
  Press({100, 50});
  Frames(1);
  // Unregistered before it is destroyed, so the engine holds no reference to a dead sink.
  Input::RemoveUiPointerSink(*engine, id);
  first->~FakeSink();
  auto* second = new (storage) FakeSink(&received);
  // The test proves something only if the addresses are equal, so it stops here if they differ.
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  Input::AddUiPointerSink(*engine, *second);
  received.clear();
  MoveTo({100, 60});
  Lift({100, 60});
  Frames(1);
  EXPECT_EQ(Got(), Calls{}) << "the rest of the first sink's press reaches nobody";
  // A fresh press shows that the new sink works normally once the orphaned one has ended.
  Press({100, 50});
  Lift({100, 50});
  Frames(1);
  EXPECT_EQ(Got(), (Calls{"sink.offer", "sink.up"}));
  // Placement new needs an explicit destructor call.
  second->~FakeSink();
}

// Two overlapping colliders and how each is drawn; expectedTop names the one that must get the
// press.
struct StackCase {
  const char* name;
  // For the first and the second collider in scene order: sprite layer and
  // order, or no sprite when the layer is null; the sprite may sit on a child.
  const char* layerA;
  int orderA;
  bool spriteOnChildA;
  const char* layerB;
  int orderB;
  const char* expectedTop;
};

// Two circles of radius 1 at x = -0.5 and 0.5 both cover the origin, where drawing order has to
// decide. Layer is compared before order in layer, and scene order breaks ties.
TEST_F(InputTest, APressGoesToTheTopmostColliderAsDrawn) {
  const std::vector<StackCase> cases = {
      {"without sprites the later in the scene", nullptr, 0, false, nullptr, 0, "B"},
      {"higher order in layer", "Default", 5, false, "Default", 0, "A"},
      {"same order: the later in the scene", "Default", 3, false, "Default", 3, "B"},
      {"a front layer beats a high order", "Front", -10, false, "Default", 100, "A"},
      {"a sprite below the collider's object counts", "Tools", 0, true, "Character", 50, "A"},
      {"an object without a sprite sorts as Default 0", nullptr, 0, false, "Background", 99, "A"},
  };
  for (const auto& c : cases) {
    received.clear();
    // Builds one collider object. With onChild the sprite goes on a child while collider and
    // handler stay on the parent.
    auto make = [&](const char* id, const char* layer, int order, bool onChild, float x) {
      GameObject* o = Create(id);
      o->transform().SetLocalPosition({x, 0, 0});
      o->AddComponent<CircleCollider2D>()->radius = 1.f;
      o->AddComponent<Recorder>(id, &received);
      if (layer) {
        GameObject* holder = onChild ? Create("Sprite", &o->transform()) : o;
        auto* sr = holder->AddComponent<SpriteRenderer>();
        sr->sortingLayer = layer;
        sr->sortingOrder = order;
      }
      return o;
    };
    // A is created before B, which makes B the later one in the scene.
    GameObject* a = make("A", c.layerA, c.orderA, c.spriteOnChildA, -0.5f);
    GameObject* b = make("B", c.layerB, c.orderB, false, 0.5f);
    const glm::vec2 overlap = ScreenOf({0, 0});
    Press(overlap);
    Lift(overlap);
    Frames(1);
    // The loser must hear nothing at all, not merely hear it later.
    EXPECT_EQ(Got(), (Calls{std::string(c.expectedTop) + ".down", std::string(c.expectedTop) + ".up",
                            std::string(c.expectedTop) + ".click"}))
        << c.name;
    // Away from the overlap each one is the only hit.
    EXPECT_EQ(Input::Raycast(ScreenOf({-1.2f, 0})).object, a) << c.name;
    // A covers x from -1.5 to 0.5 and B from -0.5 to 1.5, so -1.2 and 1.2 each lie in one circle
    // only.
    EXPECT_EQ(Input::Raycast(ScreenOf({1.2f, 0})).object, b) << c.name;
    // Removed at once, so that the next case's press cannot hit these circles.
    scene().DestroyImmediate(a);
    scene().DestroyImmediate(b);
  }
}

// The only collider is on the innermost object, so callbacks have to climb from there. Handlers on
// the same object share a callback, and the climb ends at the first object that has an enabled
// one.
TEST_F(InputTest, EachKindOfCallbackGoesToTheFirstHandlerUpTheTree) {
  // Tool (handles everything) > Grip (disabled handler) > Tip (collider only).
  GameObject* tool = Create("Tool");
  tool->AddComponent<Recorder>("tool", &received);
  GameObject* grip = Create("Grip", &tool->transform());
  // Disabled, so the climb passes over it to tool.
  grip->AddComponent<Recorder>("grip", &received)->SetEnabled(false);
  GameObject* tip = Create("Tip", &grip->transform());
  // The handler need not sit on the object with the collider.
  tip->AddComponent<BoxCollider2D>();
  Press(ScreenOf({0, 0}));
  Frames(1);
  Lift(ScreenOf({0, 0}));
  Frames(1);
  EXPECT_EQ(Got(), (Calls{"tool.down", "tool.up", "tool.click"}));
  EXPECT_EQ(received[0].event.pressed.Get(), tip) << "the event names the object that was hit";

  // Two handlers on one object both hear it, even when the first one throws.
  received.clear();
  auto* first = tip->AddComponent<Recorder>("tip1", &received);
  first->throwOnDown = true;
  tip->AddComponent<Recorder>("tip2", &received);
  Press(ScreenOf({0, 0}));
  Lift(ScreenOf({0, 0}));
  Frames(1);
  // With handlers on the tip itself, tool no longer hears anything, and tip1's exception stops
  // neither tip2 nor the later callbacks.
  EXPECT_EQ(Got(), (Calls{"tip1.down", "tip2.down", "tip1.up", "tip2.up", "tip1.click", "tip2.click"}));
  // Logged once, since only the down callback throws; the path names the object from the root
  // down.
  EXPECT_EQ(logs.Count("OnPointerDown of Recorder on Tool/Grip/Tip threw: handler failed"), 1);
}

struct ScrollCase {
  const char* name;
  float moveBy;  // pixels, straight up
  bool clicked;
};

// Click and drag have different takers here: cell gets the click and list the drag. Once list has
// taken a drag, cell must not be clicked.
TEST_F(InputTest, ADragTakenByAParentCancelsTheClickOfTheButtonBelow) {
  // A scrolling list (drag only) holding a button (click only), as a level grid does.
  GameObject* list = Create("List");
  list->AddComponent<DragOnly>("list", &received);
  GameObject* cell = Create("Cell", &list->transform());
  cell->AddComponent<ClickOnly>("cell", &received);
  // 3 units are 288 pixels, 144 to each side of the centre, so even the 60 pixel scroll stays over
  // the cell.
  cell->AddComponent<BoxCollider2D>()->size = {3, 3};
  const std::vector<ScrollCase> cases = {
      {"a tap", 0.f, true},
      {"a wobble within the drag threshold", 6.f, true},
      {"a scroll", 60.f, false},
  };
  for (const auto& c : cases) {
    received.clear();
    const glm::vec2 start = ScreenOf({0, 0});
    Press(start);
    Frames(1);
    MoveTo(start + glm::vec2(0, c.moveBy));
    // Ending where it began means that a missing click can only come from the drag in between, not
    // from leaving the cell or from the net distance.
    Lift(start);  // back over the cell
    Frames(1);
    const bool clicked = !Got().empty() && Got().back() == "cell.click";
    EXPECT_EQ(clicked, c.clicked) << c.name;
    // Holds for whatever number of drags a case gives, including none.
    for (auto& r : received)
      if (r.what == "drag") {
        EXPECT_EQ(r.who, "list") << c.name;
      }
  }
}

// Drags a 1 x 1 tool far away from itself, holds still, and lets go; the same press is then
// repeated with the tool destroyed halfway.
TEST_F(InputTest, ThePressedObjectKeepsTheDragAndReleaseAfterThePointerLeavesIt) {
  GameObject* tool = Create("Tool");
  tool->AddComponent<BoxCollider2D>();  // 1 x 1 unit
  tool->AddComponent<Recorder>("tool", &received);
  const glm::vec2 start = ScreenOf({0.1f, 0.1f});
  Press(start);
  Frames(1);
  // The first point is already outside the box, which ends 0.5 units from the centre. The last is
  // pixel (558, 768), past the 540 pixel wide screen, and is still followed.
  const glm::vec2 path[] = {ScreenOf({1, 0.5f}), ScreenOf({2, 1}), ScreenOf({3, 3})};
  for (glm::vec2 p : path) {
    MoveTo(p);
    Frames(1);
  }
  Frames(2);  // held still: one drag per frame, no movement
  Lift(path[2]);
  Frames(1);
  // Three drags come from the moves and two from the still frames.
  EXPECT_EQ(Got(), (Calls{"tool.down", "tool.drag", "tool.drag", "tool.drag", "tool.drag", "tool.drag", "tool.up"}))
      << "no click: released away from the tool";

  glm::vec2 travelled(0.f);
  // Deltas must add up to the whole way, 558 - 279.6 = 278.4 pixels in x, so no movement is lost
  // or counted twice between events.
  for (auto& r : received) travelled += r.event.delta;
  EXPECT_NEAR(travelled.x, path[2].x - start.x, 1e-3f);
  EXPECT_NEAR(travelled.y, path[2].y - start.y, 1e-3f);
  // Index 0 is the press and 1 to 3 are the moves, so 4 is the first drag without movement.
  EXPECT_EQ(received[4].event.delta, glm::vec2(0.f));
  const PointerEvent& last = received[3].event;
  EXPECT_NEAR(last.worldPosition.x, 3.f, 1e-4f);
  EXPECT_NEAR(last.worldPosition.y, 3.f, 1e-4f);
  EXPECT_NEAR(last.worldPosition.z, -10.f, 1e-4f) << "screen depth 0 is the camera's plane";
  EXPECT_EQ(last.pressPosition, start);

  // A target destroyed mid-drag just stops hearing; the press still ends cleanly.
  received.clear();
  Press(start);
  Frames(1);
  // Destroyed between frames while it still owns the press; the later events must not reach the
  // dead object.
  scene().DestroyImmediate(tool);
  MoveTo(path[0]);
  Lift(path[0]);
  Frames(1);
  EXPECT_EQ(Got(), (Calls{"tool.down"}));
  // The button state follows the pointer, not the target, so the release counts even with nobody
  // to hear it.
  EXPECT_FALSE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace mk::test
