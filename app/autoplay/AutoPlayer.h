#pragma once
// The autoplay bot: plays levels as a player would, through the same
// pointer input a finger uses. It drags each tool onto each target, rubs
// ERASE areas and paints RESTORE areas until they are done, waits out
// automatic steps, traces DRAW shapes and peels CURL pages. The answers the
// in-game interface gives (an item picked, confirmed or compared, the
// special step accepted or skipped) it posts on the bus as that interface
// does, chosen by its seed. After each win it starts the next stage of its
// range; when the range has been played `passes` times it asks the engine
// to stop. After each pass it reports the process's resident memory.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace mk {
class LevelMakeUp;
struct MakeupStepData;
}  // namespace mk

namespace mk::app {

class AutoPlayer : public Component {
 public:
  struct Result {
    int32_t stage = 0;
    std::string name;
    int32_t steps = 0;
    double seconds = 0;
    bool won = false;
  };

  int32_t firstStage = 0;
  int32_t lastStage = 0;
  uint64_t seed = 1;
  int32_t passes = 1;  // times the whole range is played, one after the other
  double levelTimeLimit = 900;  // simulated seconds before a level counts as stuck

  const std::vector<Result>& results() const { return results_; }
  bool done() const { return done_; }
  bool allWon() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Later(double seconds, std::function<void()> action);
  void NewLevel(LevelMakeUp* level);
  void EndLevel(bool won);
  void StartStage(int32_t stage);
  void Play(LevelMakeUp& level, MakeupStepData& step);
  // Answers what covers the level (a simulated advert, the review dialog, the rate offer); true when it did.
  bool AnswerPopup();
  // Moves the held finger so the step's working point heads for `goal` (world).
  void Steer(MakeupStepData& step, glm::vec3 goal, float speed);
  bool Press(glm::vec3 world);
  void MoveFinger(glm::vec3 world);
  void Release();
  glm::vec2 ToScreen(glm::vec3 world) const;
  glm::vec3 NextScribblePoint(MakeupStepData& step);
  std::vector<glm::vec3> DrawPath(MakeupStepData& step, int attempt);

  std::vector<EventConnection> handlers_;
  std::vector<Result> results_;
  std::mt19937_64 rng_;
  Ref<LevelMakeUp> level_;
  int32_t stage_ = 0;
  int32_t pass_ = 0;  // passes finished
  double levelStart_ = 0;
  bool won_ = false;
  bool done_ = false;
  bool started_ = false;
  bool comparedItem_ = false;
  int itemCount_ = 1;  // items of the choice on offer
  bool tapUp_ = false;  // a tap's finger is down, to lift next frame
  int rateTaps_ = 0;    // taps on the rate offer that did not close it
  static constexpr double kNoNetworkLimit = 30;  // real seconds behind the no-internet popup before stopping
  static constexpr double kRetryEvery = 5;
  double noNetworkSince_ = -1;
  double nextRetry_ = 0;
  double nextPlayTap_ = 0;  // home's Play is tapped again after a while if the tap did not take
  glm::vec2 tapAt_{0.f};
  int specialAsked_ = 0;  // special-step questions answered so far

  // The finger.
  bool down_ = false;
  glm::vec3 finger_{0.f};
  int heldStep_ = -1;
  glm::vec2 lastWork_{0.f};
  int stalled_ = 0;

  // Rubbing: a zig-zag over the current area's box.
  int scribbleArea_ = -1;
  float scribbleT_ = 0;

  // Tracing: the stroke under way and the attempts made for this step.
  std::vector<glm::vec3> stroke_;
  size_t strokeAt_ = 0;
  int drawAttempts_ = 0;
  double drawWaitUntil_ = 0;
  int drawStep_ = -1;

  // Peeling.
  int curlFrames_ = -1;
  double curlWaitUntil_ = 0;

  struct Pending {
    double at;
    std::function<void()> action;
  };
  std::vector<Pending> pending_;
};

void RegisterAutoPlayerTypes();

}  // namespace mk::app
