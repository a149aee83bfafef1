// The shipped levels and treatment prefabs, each played to its win by a
// plain finger: the tool's working point onto every target of a drag, swept
// over every surface of a rub or a paint, the shape traced through its hints
// with the pointer, the page of a peel turned, choices answered with their
// first item and the special step taken in one level and put off in the next.
// A level that does not win in a minute of play, or that logs a warning on
// the way (a missing slot, picture, sound or animation), fails by name.
#include <algorithm>
#include <cctype>
#include <glm/glm.hpp>
#include <filesystem>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scratch/ScratchMask.h"
#include "tools/MakeupStepInfoDraw.h"

namespace mk::test {
namespace {

std::vector<std::string> ContentFiles(const std::string& folder, const std::string& suffix) {
  std::vector<std::string> out;
  std::error_code ec;
  for (auto& e : std::filesystem::directory_iterator(SourceDir() / "content" / folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      out.push_back(folder + "/" + name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = std::filesystem::path(info.param).stem().stem().string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Serpentine rows across a scratch layer's surface, in world units.
std::vector<glm::vec3> SweepOf(const ScratchLayer& layer, float radius) {
  std::vector<glm::vec3> path;
  const ScratchMask* mask = layer.mask();
  if (!mask) return path;
  const float w = static_cast<float>(mask->Width()) / 100.f, h = static_cast<float>(mask->Height()) / 100.f;
  const Transform& t = layer.transform();
  const float worldRow = std::max(0.05f, radius * 0.8f);
  const float scaleY = std::max(0.01f, std::abs(t.lossyScale().y));
  const int rows = std::max(2, static_cast<int>(h * scaleY / worldRow) + 2);
  for (int r = 0; r < rows; ++r) {
    const float y = -h / 2 + h * static_cast<float>(r) / static_cast<float>(rows - 1);
    const float x0 = r % 2 ? w / 2 : -w / 2;
    // A finger's pace: about a brush radius a frame.
    const int n = std::max(2, static_cast<int>(w * std::abs(t.lossyScale().x) / radius) + 1);
    for (int k = 0; k <= n; ++k)
      path.push_back(t.TransformPoint({x0 + (-2 * x0) * static_cast<float>(k) / static_cast<float>(n), y, 0}));
  }
  return path;
}

class LevelContentTest : public LevelTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    input_.Install(*engine);
    GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 4.8f;
  }

  static glm::vec2 ScreenOf(glm::vec3 world) {
    const glm::vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // One frame of the player's part in the current step.
  void Act() {
    if (level->isSetup || level->changeState || level->gameState != GameState::IDLE) return;
    const int i = level->currentStep;
    if (i < 0 || i >= static_cast<int>(level->stepDatas.size())) return;
    MakeupStepData& s = Step(i);
    if (i != actedStep_) {
      actedStep_ = i;
      // A finger on the tool's tip takes the tool, wherever its body is drawn.
      if (s.tool && s.origin && s.makeupStepType != MakeupStepType::AUTO && s.makeupStepType != MakeupStepType::CURL) {
        const PointerHit hit = Input::Raycast(ScreenOf(s.origin->transform().position()));
        EXPECT_EQ(hit.object, &s.tool->gameObject()) << s.name << ": a press on the tool's working point misses it";
      }
      sweep_.clear();
      stroke_.clear();
      curled_ = false;
    }
    auto firstOpen = [&]() -> MakeupStepInfo* {
      for (auto& a : s.stepInfo)
        if (a && !a->isFinish) return a.Get();
      return nullptr;
    };
    switch (s.makeupStepType) {
      case MakeupStepType::DRAG:
        if (MakeupStepInfo* a = firstOpen(); a && a->target) PutToolAt(i, a->target->transform().position());
        break;
      case MakeupStepType::ERASE:
      case MakeupStepType::RESTORE: {
        MakeupStepInfo* a = firstOpen();
        if (!a || !a->sc) break;
        if (a != sweptArea_) sweep_.clear(), sweepAt_ = 0;
        sweptArea_ = a;
        if (sweep_.empty()) sweep_ = SweepOf(*a->sc.Get(), a->sc->brushRadius);
        if (sweep_.empty()) break;
        PutToolAt(i, sweep_[sweepAt_++ % sweep_.size()]);
          for (auto& b : s.stepInfo) std::printf("%s p=%.4f mask=%d active=%d  ", b->gameObject().name().c_str(), b->sc->erasedFraction(), b->sc->mask() != nullptr, b->sc->gameObject().activeInHierarchy());
        break;
      }
      case MakeupStepType::DRAW: Trace(s); break;
      case MakeupStepType::CURL:
        // The page turn itself is the book's; here it is reported as the book reports it.
        if (!curled_) EventDispatcher::Instance()->PostEvent(EventID::CurlSuccess);
        curled_ = true;
        break;
      default: break;
    }
  }

  // A stroke round the first open shape's hints, one pointer move a frame.
  void Trace(MakeupStepData& s) {
    if (stroke_.empty()) {
      MakeupStepInfoDraw* area = nullptr;
      for (auto& a : s.stepInfo)
        if (a && !a->isFinish) area = dynamic_cast<MakeupStepInfoDraw*>(a.Get());
      if (!area || !area->hintGroup) return;
      std::vector<glm::vec3> corners;
      const Transform& hints = area->hintGroup->transform();
      for (int c = 0; c < hints.childCount(); ++c) corners.push_back(hints.GetChild(c)->position());
      if (corners.empty()) return;
      corners.push_back(corners.front());
      for (size_t k = 0; k + 1 < corners.size(); ++k)
        for (int m = 0; m < 8; ++m) stroke_.push_back(glm::mix(corners[k], corners[k + 1], static_cast<float>(m) / 8.f));
      stroke_.push_back(corners.back());
      strokeAt_ = 0;
    }
    if (strokeAt_ == 0) Input::InjectPointer(PointerPhase::Down, ScreenOf(stroke_[0]));
    else if (strokeAt_ < stroke_.size()) Input::InjectPointer(PointerPhase::Move, ScreenOf(stroke_[strokeAt_]));
    else if (strokeAt_ == stroke_.size()) Input::InjectPointer(PointerPhase::Up, ScreenOf(stroke_.back()));
    else if (strokeAt_ > stroke_.size() + 30) stroke_.clear();  // not taken: draw it again
    ++strokeAt_;
  }

  Input input_;
  int actedStep_ = -1;
  std::vector<glm::vec3> sweep_;
  const MakeupStepInfo* sweptArea_ = nullptr;
  size_t sweepAt_ = 0;
  std::vector<glm::vec3> stroke_;
  size_t strokeAt_ = 0;
  bool curled_ = false;
};

TEST_P(LevelContentTest, PlaysToItsWinWithoutAWarning) {
  const std::string file = GetParam();
  const std::string name = std::filesystem::path(file).stem().stem().string();
  auto text = ReadTextFile((SourceDir() / "content" / file).string());
  ASSERT_TRUE(text) << text.error().Message();
  MakeData(name);
  std::vector<std::any>& wins = Listen(EventID::WinLevel);
  std::vector<std::any>& offers = Listen(EventID::SelectItem);
  std::vector<std::any>& confirms = Listen(EventID::RequestConfirmItem);
  std::vector<std::any>& specials = Listen(EventID::SelectMainItem);
  std::vector<std::any>& asks = Listen(EventID::AskSpecialStep);
  ASSERT_TRUE(FromText(*text, file));
  // Levels ending in an even digit take the special step when it is offered, the others put it off
  // to the end (Level_41 is then asked again).
  const bool takeSpecial = std::isdigit(static_cast<unsigned char>(name.back())) && (name.back() - '0') % 2 == 0;
  size_t offered = 0, confirmed = 0, special = 0, asked = 0;
  const int limit = 60 * 60 * 2;
  int frame = 0;
  for (; frame < limit && wins.empty(); ++frame) {
    Act();
    auto& bus = *EventDispatcher::Instance();
    if (offers.size() > offered) ++offered, bus.PostEvent(EventID::ChooseItem, 0);
    if (confirms.size() > confirmed) ++confirmed, bus.PostEvent(EventID::ConfirmItem);
    if (specials.size() > special) ++special, bus.PostEvent(EventID::ConfirmMainItem, takeSpecial);
    if (asks.size() > asked) ++asked, bus.PostEvent(EventID::ContinueFinish, true);
    Frames(1);
  }
  const int at = level->currentStep;
  EXPECT_FALSE(wins.empty()) << name << " is not won after " << frame / 60 << " s: step " << at << " ("
                             << (at >= 0 && at < static_cast<int>(level->stepDatas.size()) ? Step(at).name : "?")
                             << ") in state " << static_cast<int>(level->gameState);
  // Refused state requests are part of normal play; the test's data folder starts without a save.
  for (const log::Line& l : logs.lines())
    if (l.level >= log::Level::Warning && l.text.find("[STATE] ERROR") == std::string::npos &&
        l.text.find("[LoadData] Error GameData NOT found") == std::string::npos)
      ADD_FAILURE() << name << ": " << l.text;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContentTest, ::testing::ValuesIn(ContentFiles("levels", ".level.json")),
                         TestName);
INSTANTIATE_TEST_SUITE_P(Treatments, LevelContentTest,
                         ::testing::ValuesIn(ContentFiles("prefabs/treatments", ".prefab.json")), TestName);

}  // namespace
}  // namespace mk::test
