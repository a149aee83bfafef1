// `makeover preview` and `makeover thumbnails`: a level rendered as it looks
// with its first steps done. Both go through the game's own resume: a save
// file saying those steps were finished, then the level opened headless, so
// a preview never shows a look that play would not reach.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cctype>
#include <fstream>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <stdlib.h>

#include "Run.h"
#include "data/MakeupStep.h"
#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/LevelManager.h"
#include "level/LevelMakeUp.h"
#include "level/SlotChange.h"

namespace mk::app {

namespace {

using Json = nlohmann::json;

// Simulated seconds a preview may take before it gives up: a replay of nine
// steps and the win sequence take well under this.
constexpr double kPreviewLimitSeconds = 30;
// The win sequence (zoom, fade out and in) ends with WinLevel about this
// long after the replay; the final look is taken a little after it.
constexpr double kWinSettleSeconds = 3.6;

struct Stage {
  std::string name;
  int32_t index = 0;
  std::string background;
};

std::optional<Json> ReadContentJson(const std::string& reference, std::string& error) {
  Paths::ContentFile file = Paths::ResolveContent(reference);
  if (!file) {
    error = reference + ": " + file.error;
    return std::nullopt;
  }
  auto text = ReadTextFile(file.path);
  if (!text) {
    error = reference + ": cannot open: " + text.error().What();
    return std::nullopt;
  }
  Json j = Json::parse(*text, nullptr, false);
  if (j.is_discarded()) {
    error = reference + ": not valid JSON";
    return std::nullopt;
  }
  return j;
}

std::optional<std::vector<Stage>> ReadStages(std::string& error) {
  auto j = ReadContentJson("data/Stages.json", error);
  if (!j) return std::nullopt;
  std::vector<Stage> out;
  if (!j->contains("list") || !(*j)["list"].is_array()) {
    error = "data/Stages.json: no stage list";
    return std::nullopt;
  }
  for (const Json& s : (*j)["list"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string() || !s.contains("index") ||
        !s["index"].is_number_integer())
      continue;
    Stage st{s["name"].get<std::string>(), s["index"].get<int32_t>(), ""};
    if (s.contains("background") && s["background"].is_string()) st.background = s["background"].get<std::string>();
    out.push_back(st);
  }
  return out;
}

struct StepFacts {
  MakeupStep kind = MakeupStep::NONE;
  bool multiple = false, mainSub = false, special = false;
};

std::optional<std::vector<StepFacts>> ReadSteps(const std::string& stage, std::string& error) {
  // Stage names become file names: keep them to the names levels have.
  for (char c : stage)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) {
      error = "\"" + stage + "\" is not a level name";
      return std::nullopt;
    }
  const std::string file = "levels/" + stage + ".level.json";
  auto j = ReadContentJson(file, error);
  if (!j) return std::nullopt;
  const Json* steps = nullptr;
  if (j->contains("components") && (*j)["components"].is_array())
    for (const Json& c : (*j)["components"])
      if (c.is_object() && c.value("type", "") == "LevelMakeUp" && c.contains("stepDatas") && c["stepDatas"].is_array())
        steps = &c["stepDatas"];
  if (!steps) {
    error = file + ": no LevelMakeUp with steps on its root";
    return std::nullopt;
  }
  std::vector<StepFacts> out;
  for (const Json& s : *steps) {
    StepFacts f;
    if (s.contains("makeupStep")) {
      const Json& k = s["makeupStep"];
      if (k.is_string()) f.kind = MakeupStepFromName(k.get<std::string>()).value_or(MakeupStep::NONE);
      else if (k.is_number_integer()) f.kind = static_cast<MakeupStep>(k.get<int32_t>());
    }
    f.multiple = s.value("multipleStep", false);
    f.mainSub = s.value("mainSubStep", false);
    f.special = s.value("specialStep", false);
    out.push_back(f);
  }
  return out;
}

// The save records of the first `count` steps as play would have written them:
// a choice counts once (its first item), the special step is taken where it
// stands, and a main/sub group keeps the variant that answer leads to, the
// other variant gone from the list so later indices move up.
// `pickGroup` names a choice group by its first record; its item `pickItem` is the one played there.
std::vector<std::pair<int32_t, MakeupStep>> SavedStepsFor(const std::vector<StepFacts>& steps, size_t count,
                                                          size_t pickGroup = SIZE_MAX, size_t pickItem = 0) {
  std::vector<std::pair<int32_t, MakeupStep>> out;
  bool specialTaken = false;
  int32_t removed = 0;
  size_t played = 0;
  for (size_t i = 0; i < steps.size() && played < count;) {
    const StepFacts& s = steps[i];
    size_t end = i + 1;
    while (end < steps.size() && steps[end].kind == s.kind && (s.multiple || s.mainSub)) ++end;
    if (s.multiple) {
      const size_t item = i == pickGroup ? std::min(pickItem, end - i - 1) : 0;
      out.emplace_back(static_cast<int32_t>(i + item) - removed, s.kind);
      ++played;
    } else if (s.mainSub) {
      const size_t c = end - i, accepted = c / 2;
      const size_t kept = specialTaken ? accepted : c - accepted;
      for (size_t k = 0; k < kept && played < count; ++k, ++played)
        out.emplace_back(static_cast<int32_t>(i + k) - removed, s.kind);
      removed += static_cast<int32_t>(c - kept);
    } else {
      specialTaken = specialTaken || s.special;
      out.emplace_back(static_cast<int32_t>(i) - removed, s.kind);
      ++played;
    }
    i = s.multiple || s.mainSub ? end : i + 1;
  }
  return out;
}

size_t PlayStepCount(const std::vector<StepFacts>& steps) { return SavedStepsFor(steps, steps.size()).size(); }

// Play steps up to and including the one that starts at record `first`.
size_t PlayStepsThrough(const std::vector<StepFacts>& steps, size_t first) {
  size_t n = 0;
  for (size_t i = 0; i < steps.size() && i <= first;) {
    size_t end = i + 1;
    while (end < steps.size() && steps[end].kind == steps[i].kind && (steps[i].multiple || steps[i].mainSub)) ++end;
    ++n;  // a choice or a main/sub group of two is one step played
    i = steps[i].multiple || steps[i].mainSub ? end : i + 1;
  }
  return n;
}

// A data folder holding a save in which `stage` is current with those steps done.
bool WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

bool WriteSave(const std::filesystem::path& dir, const Stage& stage, const std::vector<std::pair<int32_t, MakeupStep>>& done,
               std::string& error) {
  Json steps = Json::array();
  for (auto& [index, kind] : done) steps.push_back({{"index", index}, {"step", static_cast<int32_t>(kind)}});
  Json st = {{"name", stage.name},   {"id", stage.name},       {"idThumb", nullptr},  {"index", stage.index},
             {"description", nullptr}, {"unlockType", 4},     {"unlockPrice", 0},     {"isUnlocked", true},
             {"isSelected", true},   {"count", 0},             {"countHit", 0},        {"unlockPay", 0},
             {"level", stage.index + 1}, {"successCount", 0},  {"background", stage.background},
             {"saveStep", done.empty() ? Json(nullptr) : steps}};
  Json game = {{"user", Json::object()}, {"stages", Json::array({st})}, {"typeMap", -1}, {"isSetupRemoteConfig", false}};
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path json = dir / "preview-save.json";
  if (!WriteTextFile(json.string(), game.dump())) {
    error = "cannot write " + json.string();
    return false;
  }
  if (SaveWrite(json.string(), (dir / "GameData.gd").string()) != 0) {
    error = "cannot write the save file in " + dir.string();
    return false;
  }
  return true;
}

// Halves the picture (2 × 2 pixels averaged), for thumbnails.
RgbaImage Half(const RgbaImage& in) {
  RgbaImage out;
  out.width = in.width / 2;
  out.height = in.height / 2;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      glm::uvec4 sum(0);
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) sum += glm::uvec4(in.pixels[static_cast<size_t>((2 * y + dy) * in.width + 2 * x + dx)]);
      out.pixels[static_cast<size_t>(y * out.width + x)] = glm::u8vec4(sum / 4u);
    }
  return out;
}

enum class Look { Before, Steps, Final, Item };

// The picture is the level's alone: the screens over it (splash, HUD, win
// controls) and the win screen's before picture are put away for the shot.
void HideScreens(Engine& engine) {
  LevelMakeUp* level = engine.scene().FindObjectOfType<LevelMakeUp>(false);
  for (const auto& root : engine.scene().roots())
    for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(false))
      if (!level || !canvas->transform().IsChildOf(level->transform())) canvas->gameObject().SetActive(false);
  if (LevelManager* levels = engine.scene().FindObjectOfType<LevelManager>(true))
    if (SpriteRenderer* before = levels->before.Get()) before->gameObject().SetActive(false);
}

// One headless run of `stage` with `count` steps done, its last frame written to `file`.
// A square of the picture around `centre` (screen pixels, origin bottom-left), `side` pixels wide.
RgbaImage Crop(const RgbaImage& in, glm::vec2 centre, int side) {
  RgbaImage out;
  side = std::min({side, in.width, in.height});
  const int x0 = std::clamp(static_cast<int>(centre.x) - side / 2, 0, in.width - side);
  const int top = std::clamp(in.height - static_cast<int>(centre.y) - side / 2, 0, in.height - side);
  out.width = out.height = side;
  out.pixels.resize(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      out.pixels[static_cast<size_t>(y * side + x)] = in.pixels[static_cast<size_t>((top + y) * in.width + x0 + x)];
  return out;
}

bool Render(const Stage& stage, const std::vector<StepFacts>& steps, size_t count, Look look, const std::string& file,
            bool half, const std::filesystem::path& dataDir, size_t pickGroup = SIZE_MAX, size_t pickItem = 0) {
  std::string error;
  std::error_code ec;
  std::filesystem::remove_all(dataDir, ec);
  const auto saved = SavedStepsFor(steps, count, pickGroup, pickItem);
  if (!WriteSave(dataDir, stage, saved, error)) {
    std::fprintf(stderr, "makeover preview: %s\n", error.c_str());
    return false;
  }
  Options o;
  o.headless = true;
  o.level = stage.index;
  o.dataDir = dataDir.string();
  o.seconds = kPreviewLimitSeconds;
  o.quiet = true;
  double readyAt = -1;
  bool shown = false, screensHidden = false;
  glm::vec2 focus(Screen::kReferenceWidth / 2.f, Screen::kReferenceHeight / 2.f);
  o.until = [&](Engine& engine) {
    LevelMakeUp* level = engine.scene().FindObjectOfType<LevelMakeUp>(false);
    if (!level || level->isSetup) return false;
    const double now = engine.time().unscaledTime;
    if (readyAt < 0) {
      readyAt = now;
      // The problems come with the first step's intro; the before picture shows them without it.
      if (look == Look::Before && !level->stepDatas.empty())
        ApplySlotChanges(level->character.Get(), level->stepDatas.front().changeSlotBefore, "preview");
    }
    const double wait = look == Look::Final ? kWinSettleSeconds : 0.05;
    if (now - readyAt < wait) return false;
    // An item's picture is the part of the look its step works on: around that step's zoom centre.
    if (look == Look::Item && !saved.empty() && !screensHidden) {
      const size_t at = static_cast<size_t>(saved.back().first);
      if (at < level->stepDatas.size())
        if (GameObject* centre = level->stepDatas[at].zoomInPos.Get())
          if (Camera* cam = Camera::main()) focus = glm::vec2(cam->WorldToScreenPoint(centre->transform().position()));
    }
    // Put away now, gone from the next frame drawn: that one is the shot.
    if (!screensHidden) {
      HideScreens(engine);
      screensHidden = true;
      return false;
    }
    return shown = true;
  };
  o.writeShot = [&](Renderer& renderer) {
    RgbaImage image = renderer.ReadFrame();
    if (!image) return false;
    if (look == Look::Item) image = Crop(image, focus, 300);
    return Renderer::SavePng(half ? Half(image) : image, file);
  };
  o.screenshot = file;
  const int rc = RunGame(o);
  std::filesystem::remove_all(dataDir, ec);
  if (rc != 0) return false;
  if (!shown) {
    std::fprintf(stderr, "makeover preview: %s did not get ready in %.0f s\n", stage.name.c_str(), kPreviewLimitSeconds);
    return false;
  }
  return true;
}

// A folder of its own for each run, made by mkdtemp: two previews of one data
// folder at once must not replay each other's saves, and a fixed name in the
// temporary folder could be taken by someone else first. Gone with the run.
class WorkDir {
 public:
  explicit WorkDir(const std::string& what) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = ".";
    std::string pattern = (base / ("makeover-" + what + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::fprintf(stderr, "makeover %s: cannot make a work folder in %s: %s\n", what.c_str(), base.c_str(),
                   std::strerror(errno));
      return;
    }
    root_ = pattern;
  }
  ~WorkDir() {
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  explicit operator bool() const { return !root_.empty(); }
  std::filesystem::path data() const { return root_ / "data"; }

 private:
  std::filesystem::path root_;
};

}  // namespace

int Preview(const std::string& stageName, std::optional<int32_t> step, const std::string& screenshot) {
  if (screenshot.empty()) {
    std::fprintf(stderr, "makeover preview: --screenshot FILE is needed\n");
    return 2;
  }
  std::string error;
  auto stages = ReadStages(error);
  if (!stages) {
    std::fprintf(stderr, "makeover preview: %s\n", error.c_str());
    return 1;
  }
  auto it = std::find_if(stages->begin(), stages->end(), [&](const Stage& s) { return s.name == stageName; });
  if (it == stages->end()) {
    std::fprintf(stderr, "makeover preview: no stage named \"%s\" in data/Stages.json\n", stageName.c_str());
    return 1;
  }
  auto steps = ReadSteps(stageName, error);
  if (!steps) {
    std::fprintf(stderr, "makeover preview: %s\n", error.c_str());
    return 1;
  }
  const size_t total = PlayStepCount(*steps);
  const size_t count = step ? std::min<size_t>(static_cast<size_t>(*step), total) : total;
  const Look look = count >= total ? Look::Final : (count == 0 ? Look::Before : Look::Steps);
  WorkDir work("preview");
  if (!work || !Render(*it, *steps, count, look, screenshot, false, work.data())) return 1;
  std::printf("makeover preview: %s with %zu of %zu steps done: %s\n", stageName.c_str(), count, total,
              screenshot.c_str());
  return 0;
}

int Thumbnails() {
  std::string error;
  auto stages = ReadStages(error);
  if (!stages) {
    std::fprintf(stderr, "makeover thumbnails: %s\n", error.c_str());
    return 1;
  }
  // Into the content root that holds the picture catalogue (the source tree's content/).
  Paths::ContentFile catalogue = Paths::ResolveContent("data/Thumbnails.json");
  if (!catalogue) {
    std::fprintf(stderr, "makeover thumbnails: data/Thumbnails.json: %s\n", catalogue.error.c_str());
    return 1;
  }
  const std::filesystem::path root = std::filesystem::path(catalogue.path).parent_path().parent_path();
  std::error_code ec;
  std::filesystem::create_directories(root / "sprites" / "thumbnails", ec);
  std::filesystem::create_directories(root / "sprites" / "before", ec);
  std::filesystem::create_directories(root / "sprites" / "items", ec);
  WorkDir work("thumbnails");
  if (!work) return 1;
  int failed = 0;
  for (const Stage& s : *stages) {
    auto steps = ReadSteps(s.name, error);
    if (!steps) {
      std::fprintf(stderr, "makeover thumbnails: %s\n", error.c_str());
      ++failed;
      continue;
    }
    const std::string thumb = (root / "sprites" / "thumbnails" / (s.name + ".png")).string();
    const std::string before = (root / "sprites" / "before" / (s.name + ".png")).string();
    const bool ok = Render(s, *steps, steps->size(), Look::Final, thumb, true, work.data()) &&
                    Render(s, *steps, 0, Look::Before, before, true, work.data());
    bool itemsOk = true;
    int items = 0;
    for (size_t g = 0; g < steps->size(); ++g) {
      const StepFacts& f = (*steps)[g];
      if (!f.multiple || (g > 0 && (*steps)[g - 1].multiple && (*steps)[g - 1].kind == f.kind)) continue;
      size_t n = 1;
      while (g + n < steps->size() && (*steps)[g + n].multiple && (*steps)[g + n].kind == f.kind) ++n;
      for (size_t k = 0; k < n; ++k, ++items) {
        const std::string name = s.name + "_" + MakeupStepName(f.kind) + "_" + std::to_string(k) + ".png";
        itemsOk = Render(s, *steps, PlayStepsThrough(*steps, g), Look::Item, (root / "sprites" / "items" / name).string(),
                         true, work.data(), g, k) && itemsOk;
      }
    }
    if (!ok || !itemsOk) ++failed;
    std::printf("makeover thumbnails: %s %s (%d item pictures)\n", s.name.c_str(), ok && itemsOk ? "done" : "FAILED", items);
  }
  return failed ? 1 : 0;
}

}  // namespace mk::app
