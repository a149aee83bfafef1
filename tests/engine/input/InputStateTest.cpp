/*
 * Checks how input events become the state that game code polls and the callbacks that components
 * receive. Pointer input enters either through Input::InjectPointer or as hand-built SDL events
 * through HandleEvent; it is queued and takes effect in the next frame, so a Frames call stands
 * between input and check. Key and window events reach components at once, without a frame. The
 * static getters answer for whichever Input is currently installed, which the last test swaps.
 */
#include <SDL.h>

#include <optional>

#include "InputTestSupport.h"
#include "engine/physics2d/BoxCollider2D.h"

namespace mk::test {
namespace {

// One frame of a scripted gesture: what goes in before it and what the getters must report after
// it.
struct Step {
  std::optional<PointerPhase> inject;  // queued before the frame
  // Serves as the injected position and as the expected pointer position; without an injection it
  // is only the latter, so it repeats the previous step's value.
  glm::vec2 at;
  // Expected readings of button 0. Down and up are true for a single frame, while held covers the
  // press frame but not the release frame.
  bool down, held, up;
  std::optional<TouchPhase> touch;  // the first touch's phase, for touch input; none: no touch
};

struct StateCase {
  const char* name;
  PointerSource source;
  std::vector<Step> steps;
};

// Plays the same gesture as mouse and as touch; only the touch column differs. Both cases share
// one engine, so each ends with an idle step that leaves nothing pressed for the next.
TEST_F(InputTest, PerFrameStateFollowsPressHoldAndRelease) {
  const std::vector<StateCase> cases = {
      {"mouse",
       PointerSource::Mouse,
       {{PointerPhase::Down, {10, 20}, true, true, false, std::nullopt},
        {std::nullopt, {10, 20}, false, true, false, std::nullopt},
        {PointerPhase::Move, {30, 40}, false, true, false, std::nullopt},
        {PointerPhase::Up, {30, 40}, false, false, true, std::nullopt},
        {std::nullopt, {30, 40}, false, false, false, std::nullopt}}},
      {"finger",
       PointerSource::Touch,
       {{PointerPhase::Down, {10, 20}, true, true, false, TouchPhase::Began},
        {std::nullopt, {10, 20}, false, true, false, TouchPhase::Stationary},
        {PointerPhase::Move, {30, 40}, false, true, false, TouchPhase::Moved},
        {PointerPhase::Up, {30, 40}, false, false, true, TouchPhase::Ended},
        {std::nullopt, {30, 40}, false, false, false, std::nullopt}}},
  };
  for (const auto& c : cases) {
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      if (s.inject) Input::InjectPointer(*s.inject, s.at, c.source);
      // The injection above is only queued; this frame applies it, or, if there was none, lets the
      // one-frame states lapse.
      Frames(1);
      const std::string where = std::string(c.name) + ", frame " + std::to_string(i);
      EXPECT_EQ(Input::GetMouseButtonDown(0), s.down) << where;
      EXPECT_EQ(Input::GetMouseButton(0), s.held) << where;
      EXPECT_EQ(Input::GetMouseButtonUp(0), s.up) << where;
      EXPECT_FALSE(Input::GetMouseButton(1)) << where << ": only the primary button exists";
      EXPECT_EQ(Input::mousePosition(), glm::vec3(s.at, 0.f)) << where;
      // After Ended the touch still counts for that frame and is gone in the next one.
      EXPECT_EQ(Input::touchCount(), s.touch ? 1 : 0) << where;
      if (s.touch) {
        EXPECT_EQ(Input::GetTouch(0).phase, *s.touch) << where;
        EXPECT_EQ(Input::GetTouch(0).position, s.at) << where;
      }
    }
  }
}

TEST_F(InputTest, APressAndReleaseInOneFrameAreBothSeen) {
  GameObject* button = Create("Button");
  button->AddComponent<BoxCollider2D>();
  button->AddComponent<Recorder>("button", &received);
  Press(ScreenOf({0, 0}));
  Lift(ScreenOf({0, 0}));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Held reports the state at the end of the frame, so it is false although both edges are true.
  EXPECT_FALSE(Input::GetMouseButton(0));
  // No drag appears, because the press was never held across a frame and did not move.
  EXPECT_EQ(Got(), (Calls{"button.down", "button.up", "button.click"}));
}

// The which argument names the mouse; SDL_TOUCH_MOUSEID there marks an event that SDL made out of
// a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 from the top-left. On the 540 x
// 960 screen (0.25, 0.75) becomes pixel (0.25 * 540, (1 - 0.75) * 960) = (135, 240).
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Feeds echoes, a second button, extra fingers and a second device alongside the real input. The
// callback lists must come out as if only the one real pointer existed.
TEST_F(InputTest, SdlMouseAndTouchBecomeOnePointerAndNoPressArrivesTwice) {
  // With both hints at "0" SDL does not synthesise mouse events from touches or the reverse. The
  // echoes below are built by hand to check that Input drops them as well.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_MOUSE_TOUCH_EVENTS), "0");
  GameObject* pad = Create("Pad");
  pad->AddComponent<BoxCollider2D>()->size = {20, 20};  // the whole screen
  pad->AddComponent<Recorder>("pad", &received);

  // Mouse: window coordinates from the top-left become screen pixels from the bottom-left.
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200));
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, SDL_TOUCH_MOUSEID));  // a touch's echo
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 200, 0, SDL_BUTTON_RIGHT));
  Frames(1);
  // 960 - 200 = 760, as y is flipped.
  EXPECT_EQ(Input::mousePosition(), glm::vec3(100, 760, 0));
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200, SDL_TOUCH_MOUSEID));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0)) << "the echoed release is ignored";
  input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 100, 200));
  Frames(1);
  // The drag comes from the second frame, in which the button was merely held: a held press gives
  // a drag per frame even without movement.
  EXPECT_EQ(Got(), (Calls{"pad.down", "pad.drag", "pad.up", "pad.click"}));
  EXPECT_EQ(Input::touchCount(), 0) << "the mouse is no touch";

  // Touch: the first finger is the pointer; a second finger changes nothing.
  received.clear();
  input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.1f));
  input.HandleEvent(Finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));  // a click's echo
  Frames(1);
  EXPECT_EQ(Input::mousePosition(), glm::vec3(135, 240, 0));
  // Three fingers went down, yet only finger 7 counts: 8 came second and 9 carries the id of a
  // touch made from the mouse.
  EXPECT_EQ(Input::touchCount(), 1);
  input.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f));
  input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f));
  // The same finger number on another touch device is another finger.
  input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.1f, 0.1f, 2));
  input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.1f, 0.1f, 2));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(135, 240, 0));
  input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(270, 480, 0));
  // The first drag is the held frame, the second the motion to (270, 480). The click survives that
  // motion because the same object handles both drag and click.
  EXPECT_EQ(Got(), (Calls{"pad.down", "pad.drag", "pad.drag", "pad.up", "pad.click"}));
  EXPECT_EQ(received[0].event.source, PointerSource::Touch);

  // With the first finger gone, the next finger down is the pointer.
  input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.25f));
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_EQ(Input::mousePosition(), glm::vec3(270, 720, 0));
}

// Writes down application callbacks in order, so that both missing and doubled ones show up.
class AppEvents : public Component {
 public:
  std::vector<std::string> seen;
  void OnApplicationFocus(bool focus) override { seen.push_back(focus ? "focus" : "blur"); }
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnBackKey() override { seen.push_back("back"); }
};

// Builds a key press; a release is made by overwriting type afterwards.
SDL_Event Key(SDL_Scancode scancode, SDL_Keycode sym, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// Five key events go in and two must count: the repeat, Backspace and the release are ignored. No
// frame is run, so the callbacks have to arrive from within HandleEvent.
TEST_F(InputTest, APhonesBackKeyAndEscapeAreTheBackKeyOncePerPress) {
  auto* app = Create("App")->AddComponent<AppEvents>();
  input.HandleEvent(Key(SDL_SCANCODE_AC_BACK, SDLK_AC_BACK));
  input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE));
  input.HandleEvent(Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true));  // held down
  input.HandleEvent(Key(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE));
  SDL_Event up = Key(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  up.type = SDL_KEYUP;
  input.HandleEvent(up);
  EXPECT_EQ(app->seen, (std::vector<std::string>{"back", "back"}));
}

SDL_Event Window(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

// Pause and resume are reported on a change only. Minimising and the background event together
// give one "pause", and two restores give one "resume".
TEST_F(InputTest, WindowEventsBecomeFocusPauseAndQuit) {
  auto* app = Create("App")->AddComponent<AppEvents>();
  input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_LOST));
  input.HandleEvent(Window(SDL_WINDOWEVENT_MINIMIZED));
  SDL_Event background{};
  background.type = SDL_APP_WILLENTERBACKGROUND;  // a phone says it twice over
  input.HandleEvent(background);
  input.HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
  input.HandleEvent(Window(SDL_WINDOWEVENT_RESTORED));
  input.HandleEvent(Window(SDL_WINDOWEVENT_FOCUS_GAINED));
  EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
  EXPECT_FALSE(engine->quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  input.HandleEvent(quit);
  // Quitting only sets a flag on the engine; the test reads it without running a frame.
  EXPECT_TRUE(engine->quitRequested());
}

// Swaps in a second Input for a while and checks that each instance keeps its own pointer state.
TEST_F(InputTest, TheInputInstalledOnTheEngineIsCurrentUntilItGoes) {
  Press({5, 5});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButton(0));
  {
    Input other;
    EXPECT_EQ(Input::Current(), &input) << "made is not installed";
    other.Install(*engine);
    EXPECT_EQ(Input::Current(), &other);
    EXPECT_FALSE(Input::GetMouseButton(0));
  }
  // The destructor of other cleared the current pointer; it does not bring back the Input that was
  // installed before.
  EXPECT_EQ(Input::Current(), nullptr) << "the engine is left with no input, not with a freed one";
  // A frame must also run with no Input installed.
  Frames(1);
  input.Install(*engine);
  // The press from the start is still held, because it lives in input and saw no release while
  // another one was current.
  EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace mk::test
