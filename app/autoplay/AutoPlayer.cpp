#include "autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <unistd.h>

#include "data/DataManager.h"
#include "data/StagesAsset.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/book/PageCurlBook.h"
#include "engine/content/Describe.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "level/LevelMakeUp.h"
#include "level/SelectItemInfo.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/MakeupStepInfoDraw.h"
#include "ui/UIHome.h"
#include "ui/UIPopups.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Button.h"

namespace mk::app {

namespace {
constexpr double kAnswerDelay = 0.6;    // a player's moment to look at an offer
constexpr double kNextLevelDelay = 1.5;  // after the win, before the next-level button
constexpr float kDragSpeed = 0.35f;      // world units a frame towards a target
constexpr float kRubSpeed = 0.22f;
// The resident set of this process, from /proc (0 where there is none).
long ResidentKiB() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  long size = 0, resident = 0;
  const int got = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  if (got != 2) return 0;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace

bool AutoPlayer::allWon() const {
  if (results_.empty()) return false;
  return std::all_of(results_.begin(), results_.end(), [](const Result& r) { return r.won; });
}

void AutoPlayer::OnEnable() {
  rng_.seed(seed);
  auto& bus = *EventDispatcher::Instance();
  auto on = [&](EventID id, std::function<void(const EventParam&)> f) {
    handlers_.push_back(bus.RegisterListener(id, EventCallback::Custom(this, "AutoPlayer", std::move(f))));
  };
  on(EventID::SelectItem, [this](const EventParam& p) {
    const auto* info = std::any_cast<SelectItemInfo>(&p);
    const int count = info ? std::max(1, info->multipleCount) : 1;
    comparedItem_ = false;
    itemCount_ = count;
    const int pick = static_cast<int>(rng_() % static_cast<uint64_t>(count));
    Later(kAnswerDelay, [pick] { EventDispatcher::Instance()->PostEvent(EventID::ChooseItem, pick); });
  });
  on(EventID::RequestConfirmItem, [this](const EventParam&) {
    // Now and then the player looks at another item before confirming.
    if (!comparedItem_ && itemCount_ > 1 && (rng_() % 2) == 0) {
      comparedItem_ = true;
      const int other = static_cast<int>(rng_() % static_cast<uint64_t>(itemCount_));
      Later(kAnswerDelay, [other] { EventDispatcher::Instance()->PostEvent(EventID::ChooseItem, other); });
      return;
    }
    Later(kAnswerDelay, [] { EventDispatcher::Instance()->PostEvent(EventID::ConfirmItem); });
  });
  // The special step is taken or skipped by the seed's parity, so two runs with seeds 1 and 2 go both ways.
  on(EventID::SelectMainItem, [this](const EventParam&) {
    const bool accept = (seed + static_cast<uint64_t>(specialAsked_++)) % 2 == 1;
    Later(kAnswerDelay, [accept] { EventDispatcher::Instance()->PostEvent(EventID::ConfirmMainItem, accept); });
  });
  on(EventID::AskSpecialStep, [this](const EventParam&) {
    const bool perform = (seed + static_cast<uint64_t>(specialAsked_++)) % 2 == 1;
    Later(kAnswerDelay, [perform] { EventDispatcher::Instance()->PostEvent(EventID::ContinueFinish, perform); });
  });
  on(EventID::WinLevel, [this](const EventParam&) { won_ = true; });
}

void AutoPlayer::OnDisable() { handlers_.clear(); }

void AutoPlayer::Later(double seconds, std::function<void()> action) {
  pending_.push_back({Time::unscaledTime() + seconds, std::move(action)});
}

void AutoPlayer::StartStage(int32_t stage) {
  stage_ = stage;
  if (DataManager::HasInstance()) {
    DataManager* data = DataManager::Instance();
    if (data->stagesAsset && data->stagesAsset->GetCurrent(stage)) data->stagesAsset->StageSelect(stage);
    else log::Warn("[AutoPlay] no stage has index " + std::to_string(stage));
  }
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
}

void AutoPlayer::NewLevel(LevelMakeUp* level) {
  level_ = level;
  levelStart_ = Time::time();
  won_ = false;
  Release();
  heldStep_ = -1;
  scribbleArea_ = -1;
  stroke_.clear();
  drawAttempts_ = 0;
  drawStep_ = -1;
  curlFrames_ = -1;
}

void AutoPlayer::EndLevel(bool won) {
  Result r;
  r.stage = stage_;
  LevelMakeUp* level = level_.Get();
  r.name = level ? level->gameObject().name() : "?";
  r.steps = level ? static_cast<int32_t>(level->stepDatas.size()) : 0;
  r.seconds = Time::time() - levelStart_;
  r.won = won;
  results_.push_back(r);
  std::printf("autoplay: stage %d %s: %d steps, %.3f simulated s, %s\n", r.stage, r.name.c_str(), r.steps, r.seconds,
              won ? "won" : "NOT won");
  std::fflush(stdout);
  if (Trace::On())
    Trace::Line("autoplay").Int("stage", r.stage).Str("level", r.name).Int("steps", r.steps).Num("seconds", r.seconds).Bool("won", won);
  Release();
  level_ = nullptr;
  int32_t next = stage_ + 1;
  if (stage_ >= lastStage) {
    ++pass_;
    const long rssKiB = ResidentKiB();
    std::printf("autoplay: pass %d of %d done, rss %ld KiB\n", pass_, passes, rssKiB);
    std::fflush(stdout);
    // The memory figure stays out of the trace: a run repeated with one seed leaves the same trace.
    if (Trace::On()) Trace::Line("autoplay").Int("pass", pass_);
    if (pass_ >= passes || firstStage < 0) {
      done_ = true;
      if (Engine* e = gameObject().scene().engine()) e->RequestQuit();
      return;
    }
    next = firstStage;
  }
  Later(kNextLevelDelay, [this, next] { StartStage(next); });
}

void AutoPlayer::Update() {
  if (done_) return;
  // Answers that are due.
  const double now = Time::unscaledTime();
  for (size_t i = 0; i < pending_.size();) {
    if (pending_[i].at <= now) {
      auto action = std::move(pending_[i].action);
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
      action();
    } else {
      ++i;
    }
  }
  if (done_) return;
  if (!started_) {
    // The level manager starts the first stage itself once the data is loaded.
    started_ = true;
    stage_ = firstStage;
  }
  if (AnswerPopup()) return;
  LevelMakeUp* level = gameObject().scene().FindObjectOfType<LevelMakeUp>();
  if (level != level_.Get() && level) NewLevel(level);
  level = level_.Get();
  if (!level) return;
  if (won_) {
    won_ = false;
    EndLevel(true);
    return;
  }
  if (Time::time() - levelStart_ > levelTimeLimit) {
    log::Warn("[AutoPlay] " + level->gameObject().name() + " is not won after " + std::to_string(levelTimeLimit) +
              " s; given up");
    EndLevel(false);
    return;
  }
  MakeupStepData* step = level->CurrentRecord();
  if (!step || level->isSetup || level->changeState || level->gameState != GameState::IDLE) {
    Release();
    return;
  }
  Play(*level, *step);
}

bool AutoPlayer::AnswerPopup() {
  if (tapUp_) {
    // The second half of a tap: the finger lifts where it came down.
    Input::InjectPointer(PointerPhase::Up, tapAt_);
    tapUp_ = false;
    return true;
  }
  // In a window a full-screen advert stays until its close button is pressed, and the store's review
  // dialog until it is submitted: the bot taps them as a player does, once they show.
  Scene& scene = gameObject().scene();
  for (const char* path : {"SimulatedServices/FullScreenAdvert/Close", "SimulatedServices/ReviewDialog/Box/Submit"}) {
    GameObject* button = scene.Find(path);
    RectTransform* rt = button && button->activeInHierarchy() ? button->GetComponent<RectTransform>() : nullptr;
    if (!rt) continue;
    const auto corners = rt->ScreenCorners();
    Release();
    tapAt_ = (corners[0] + corners[2]) * 0.5f;
    Input::InjectPointer(PointerPhase::Down, tapAt_);
    tapUp_ = true;
    return true;
  }
  // Started without --level the game opens on home: the bot presses Play, as a player would, and plays
  // the level the save goes on with.
  UIHome* home = scene.FindObjectOfType<UIHome>();
  if (home && home->gameObject().activeInHierarchy() && home->state() == UIAnimStatus::IsShow && !level_.Get()) {
    Button* play = home->btnPlay.Get();
    RectTransform* rt = play && play->gameObject().activeInHierarchy() ? play->gameObject().GetComponent<RectTransform>()
                                                                       : nullptr;
    const double now = Time::unscaledTime();
    if (rt && now >= nextPlayTap_) {
      nextPlayTap_ = now + 2;
      Release();
      const auto corners = rt->ScreenCorners();
      tapAt_ = (corners[0] + corners[2]) * 0.5f;
      Input::InjectPointer(PointerPhase::Down, tapAt_);
      tapUp_ = true;
      return true;
    }
  }
  // Without a network the no-internet popup stays over the level until a retry finds one. The bot taps
  // retry now and then, as a player would; when the network has not come back after a while, no level
  // of this run can be played any more, so it stops and says why instead of waiting out every level.
  UIPopupInternet* noNetwork = scene.FindObjectOfType<UIPopupInternet>();
  if (noNetwork && noNetwork->gameObject().activeInHierarchy() && noNetwork->state() == UIAnimStatus::IsShow) {
    const double now = Time::unscaledTime();
    if (noNetworkSince_ < 0) noNetworkSince_ = now;
    Release();
    if (now - noNetworkSince_ > kNoNetworkLimit) {
      log::Warn("[AutoPlay] no network for " + std::to_string(static_cast<int>(kNoNetworkLimit)) +
                " s: the no-internet popup stays, so the run stops here");
      EndLevel(false);
      done_ = true;
      if (Engine* e = gameObject().scene().engine()) e->RequestQuit();
      return true;
    }
    Button* retry = noNetwork->btnRetry.Get();
    RectTransform* rt = retry ? retry->gameObject().GetComponent<RectTransform>() : nullptr;
    if (rt && now >= nextRetry_) {
      nextRetry_ = now + kRetryEvery;
      const auto corners = rt->ScreenCorners();
      tapAt_ = (corners[0] + corners[2]) * 0.5f;
      Input::InjectPointer(PointerPhase::Down, tapAt_);
      tapUp_ = true;
    }
    return true;
  }
  noNetworkSince_ = -1;
  // The rate offer covers the level after some wins and takes every touch: a player taps a star and goes
  // on. Should a tap not reach its star (something drawn over it), the star's button is pressed directly.
  UIPopupRate* rate = scene.FindObjectOfType<UIPopupRate>();
  if (!rate || !rate->gameObject().activeInHierarchy() || rate->state() != UIAnimStatus::IsShow || rate->pending()) {
    rateTaps_ = 0;
    return false;
  }
  if (rate->starButtons.empty()) return false;
  const size_t star = static_cast<size_t>(rng_() % rate->starButtons.size());
  Button* button = rate->starButtons[star].Get();
  if (!button) return false;
  Release();
  if (Trace::On()) Trace::Line("autoplay").Str("op", "rate").Int("stars", static_cast<int>(star) + 1);
  RectTransform* rt = button->gameObject().GetComponent<RectTransform>();
  if (rt && rateTaps_++ < 3) {
    const auto corners = rt->ScreenCorners();
    tapAt_ = (corners[0] + corners[2]) * 0.5f;
    Input::InjectPointer(PointerPhase::Down, tapAt_);
    tapUp_ = true;
    return true;
  }
  button->onClick.Invoke();
  return true;
}

glm::vec2 AutoPlayer::ToScreen(glm::vec3 world) const {
  Camera* cam = Camera::main();
  return cam ? glm::vec2(cam->WorldToScreenPoint(world)) : glm::vec2(0.f);
}

bool AutoPlayer::Press(glm::vec3 world) {
  Release();
  finger_ = world;
  Input::InjectPointer(PointerPhase::Down, ToScreen(world));
  down_ = true;
  return true;
}

void AutoPlayer::MoveFinger(glm::vec3 world) {
  finger_ = world;
  Input::InjectPointer(PointerPhase::Move, ToScreen(world));
}

void AutoPlayer::Release() {
  if (!down_) return;
  Input::InjectPointer(PointerPhase::Up, ToScreen(finger_));
  down_ = false;
}

void AutoPlayer::Steer(MakeupStepData& step, glm::vec3 goal, float speed) {
  LevelMakeUp* level = level_.Get();
  DragDrop* tool = step.tool.Get();
  if (!level || !tool) return;
  const int index = level->currentStep;
  if (down_ && !tool->isDragging) {
    // The press came while the tool was still locked: lift the finger and take it again.
    Release();
    return;
  }
  if (!down_ || heldStep_ != index) {
    // Take the tool by its grip: the middle of its collider, wherever on the tool that is.
    glm::vec3 grip = tool->transform().position();
    if (auto* c = tool->gameObject().GetComponentInChildren<Collider2D>()) grip = glm::vec3(glm::vec2(c->bounds().center), 0.f);
    Press(grip);
    heldStep_ = index;
    return;
  }
  float wx = 0, wy = 0;
  if (!level->WorkingPoint(step, wx, wy)) return;
  // A tool that does not follow (a move of its own under way, a press that did not take) is let go and taken again.
  if (std::hypot(wx - lastWork_.x, wy - lastWork_.y) > 0.01f) {
    lastWork_ = glm::vec2(wx, wy);
    stalled_ = 0;
  } else if (++stalled_ > 20) {
    stalled_ = 0;
    Release();
    return;
  }
  glm::vec2 error(goal.x - wx, goal.y - wy);
  const float length = std::hypot(error.x, error.y);
  if (length > speed) error *= speed / length;
  MoveFinger(finger_ + glm::vec3(error, 0.f));
}

glm::vec3 AutoPlayer::NextScribblePoint(MakeupStepData& step) {
  // The first area still to finish; its layer's box, swept row by row.
  for (size_t i = 0; i < step.stepInfo.size(); ++i) {
    MakeupStepInfo* area = step.stepInfo[i].Get();
    if (!area || area->isFinish) continue;
    ScratchLayer* sc = area->sc.Get();
    glm::vec3 centre = sc ? sc->transform().position() : (area->target ? area->target->transform().position() : area->transform().position());
    glm::vec2 half(0.6f, 0.6f);
    float brush = 0.3f;
    if (sc) {
      half = glm::abs(sc->sprite.WorldSize() * 0.5f * glm::vec2(sc->transform().lossyScale()));
      brush = std::max(0.05f, sc->brushRadius);
    }
    // A layer smaller than the brush (or one whose picture has no size) is still swept, around its middle.
    half = glm::max(half, glm::vec2(brush));
    if (static_cast<int>(i) != scribbleArea_) {
      scribbleArea_ = static_cast<int>(i);
      scribbleT_ = 0;
    }
    // Rows a brush apart; the row's x goes back and forth.
    const float rowGap = brush * 1.2f;
    const int rows = std::max(1, static_cast<int>(std::ceil(2 * half.y / rowGap)));
    const float rowLength = 2 * half.x;
    const float total = rows * rowLength;
    scribbleT_ += kRubSpeed;
    if (scribbleT_ > total) scribbleT_ -= total;
    const int row = std::min(rows - 1, static_cast<int>(scribbleT_ / rowLength));
    float along = scribbleT_ - row * rowLength;
    if (row % 2) along = rowLength - along;
    const float y = centre.y + half.y - brush * 0.6f - row * rowGap;
    return glm::vec3(centre.x - half.x + along, std::max(y, centre.y - half.y), 0.f);
  }
  return glm::vec3(0.f);
}

std::vector<glm::vec3> AutoPlayer::DrawPath(MakeupStepData& step, int attempt) {
  std::vector<glm::vec3> path;
  for (const auto& ref : step.stepInfo) {
    auto* area = dynamic_cast<MakeupStepInfoDraw*>(ref.Get());
    if (!area || area->isFinish) continue;
    Bounds shape;
    bool haveShape = false;
    if (SpriteRenderer* s = area->drawObject.Get()) {
      shape = s->bounds();
      haveShape = shape.size.x > 0 && shape.size.y > 0;
    }
    if (attempt == 0) {
      // Through the shape's hints in order, closed.
      for (const auto& h : area->hints)
        if (h) path.push_back(h->transform().position());
      if (path.size() >= 3) {
        path.push_back(path.front());
        return path;
      }
      path.clear();
    }
    if (!haveShape) {
      shape.center = area->target ? area->target->transform().position() : area->transform().position();
      shape.size = glm::vec3(1.5f, 1.5f, 0.f);
    }
    // An ellipse inside the shape's box, smaller on each further attempt.
    const float scale = attempt <= 1 ? 0.9f : attempt == 2 ? 0.7f : 1.0f;
    for (int i = 0; i <= 48; ++i) {
      const float a = static_cast<float>(i) / 48.f * 6.2831853f;
      path.emplace_back(shape.center.x + std::cos(a) * shape.size.x * 0.5f * scale,
                        shape.center.y + std::sin(a) * shape.size.y * 0.5f * scale, 0.f);
    }
    return path;
  }
  return path;
}

void AutoPlayer::Play(LevelMakeUp& level, MakeupStepData& step) {
  const int index = level.currentStep;
  switch (step.makeupStepType) {
    case MakeupStepType::DRAG: {
      for (const auto& ref : step.stepInfo) {
        MakeupStepInfo* area = ref.Get();
        if (!area || area->isFinish || !area->target) continue;
        Steer(step, area->target->transform().position(), kDragSpeed);
        return;
      }
      Release();
      return;
    }
    case MakeupStepType::ERASE:
    case MakeupStepType::RESTORE: Steer(step, NextScribblePoint(step), kRubSpeed); return;
    case MakeupStepType::AUTO: Release(); return;
    case MakeupStepType::DRAW: {
      if (drawStep_ != index) {
        drawStep_ = index;
        drawAttempts_ = 0;
        stroke_.clear();
        drawWaitUntil_ = 0;
      }
      if (!stroke_.empty()) {
        if (strokeAt_ < stroke_.size()) {
          MoveFinger(stroke_[strokeAt_++]);
        } else {
          Release();
          stroke_.clear();
          drawWaitUntil_ = Time::unscaledTime() + 0.8;
        }
        return;
      }
      if (Time::unscaledTime() < drawWaitUntil_) return;
      // The last stroke did not pass (or none was made): try the next way of tracing.
      stroke_ = DrawPath(step, drawAttempts_ % 4);
      ++drawAttempts_;
      if (stroke_.size() < 2) {
        stroke_.clear();
        return;
      }
      // Densify so the line follows every part of the path.
      std::vector<glm::vec3> dense;
      for (size_t i = 1; i < stroke_.size(); ++i) {
        const glm::vec3 a = stroke_[i - 1], b = stroke_[i];
        const int n = std::max(1, static_cast<int>(glm::length(glm::vec2(b - a)) / 0.12f));
        for (int k = 0; k < n; ++k) dense.push_back(a + (b - a) * (static_cast<float>(k) / n));
      }
      dense.push_back(stroke_.back());
      stroke_ = dense;
      Press(stroke_.front());
      strokeAt_ = 1;
      return;
    }
    case MakeupStepType::CURL: {
      PageCurlBook* book = step.book.Get();
      if (!book) return;
      if (Time::unscaledTime() < curlWaitUntil_) return;
      // Corners: bottom-left, top-left, top-right, bottom-right. The free edge is taken a little
      // inside, half way up, and drawn over the spine to where the turned page lies: a page let go
      // short of half way (at the spine) falls back.
      auto corners = book->PageCornersOnScreen();
      const glm::vec2 from = corners[3] + (corners[2] - corners[3]) * 0.5f + (corners[0] - corners[3]) * 0.04f;
      const glm::vec2 spine = corners[0] + (corners[1] - corners[0]) * 0.5f;
      Camera* cam = Camera::main();
      if (!cam) return;
      auto world = [cam](glm::vec2 s) { return cam->ScreenToWorldPoint(glm::vec3(s, 0.f)); };
      if (curlFrames_ < 0) {
        if (book->IsPageMoving()) return;
        Press(world(from));
        curlFrames_ = 0;
        return;
      }
      ++curlFrames_;
      const float t = std::min(1.f, curlFrames_ / 45.f);
      MoveFinger(world(from + (spine - from) * (1.7f * t)));
      if (t >= 1.f) {
        Release();
        curlFrames_ = -1;
        curlWaitUntil_ = Time::unscaledTime() + 1.5;
      }
      return;
    }
  }
}

void RegisterAutoPlayerTypes() {}

}  // namespace mk::app
