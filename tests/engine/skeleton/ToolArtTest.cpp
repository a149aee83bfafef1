// The game's tool and effect skeletons (content/skeletons/tools, content/skeletons/effects) and
// the screens' kit (content/sprites/hud): they load cleanly, their pictures draw at their
// shown size, every tool has the animations a step wires to it, and no animation jumps where a
// routine hands over to the next one.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Paths.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> SkeletonFiles(const std::string& folder) {
  std::vector<fs::path> out;
  for (const auto& dir : fs::directory_iterator(Paths::Content(folder))) {
    if (dir.is_directory()) out.push_back(dir.path() / (dir.path().filename().string() + ".json"));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The SVG loader rasterises a picture at its declared size and draws no text, linked
// images, styles or clip paths; a picture leaning on them comes out blank or wrong.
void ExpectPlainPicture(const fs::path& file, float width, float height) {
  static const std::regex size(R"re(<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)")re");
  const std::string svg = ReadText(file);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(svg, m, size)) << file;
  if (width > 0) {
    EXPECT_EQ(std::stof(m[1]), width) << file;
    EXPECT_EQ(std::stof(m[2]), height) << file;
  }
  for (const char* banned : {"<text", "<image", "href", "<style", "font", "url(", "<use", "clip", "#FF00FF", "magenta"}) {
    EXPECT_EQ(svg.find(banned), std::string::npos) << file << " has " << banned;
  }
}

struct Pose {
  std::vector<float> bones;  // x, y, rotation, scaleX, scaleY of each bone
  std::vector<float> colors;  // r, g, b, a of each slot
};

Pose At(const std::shared_ptr<const SkeletonData>& data, const Animation* animation, float time) {
  Skeleton skeleton(data);
  if (animation) animation->Apply(skeleton, time, false);
  Pose pose;
  for (const Bone& b : skeleton.Bones()) pose.bones.insert(pose.bones.end(), {b.x, b.y, b.rotation, b.scaleX, b.scaleY});
  for (const Slot& s : skeleton.Slots()) pose.colors.insert(pose.colors.end(), {s.color.r, s.color.g, s.color.b, s.color.a});
  return pose;
}

void ExpectSamePose(const Pose& a, const Pose& b, const std::string& what) {
  ASSERT_EQ(a.bones.size(), b.bones.size());
  for (size_t i = 0; i < a.bones.size(); ++i) {
    float d = a.bones[i] - b.bones[i];
    if (i % 5 == 2) d = std::remainder(d, 360.f);  // a full turn is no jump
    EXPECT_NEAR(d, 0.f, 0.01f) << what << ", bone value " << i;
  }
  for (size_t i = 0; i < a.colors.size(); ++i) EXPECT_NEAR(a.colors[i], b.colors[i], 0.01f) << what << ", slot colour " << i;
}

TEST(ToolArt, EveryToolAndEffectLoadsWithPlainPicturesAtTheirShownSize) {
  int tools = 0;
  for (const char* folder : {"skeletons/tools", "skeletons/effects"}) {
    for (const fs::path& file : SkeletonFiles(folder)) {
      auto result = SkeletonJson::Load(file.string());
      EXPECT_THAT(result.errors, ::testing::IsEmpty()) << file;
      ASSERT_NE(result.data, nullptr) << file;
      EXPECT_THAT(result.data->MissingPictures([](const std::string& p) { return fs::is_regular_file(p); }),
                  ::testing::IsEmpty())
          << file;
      for (const SkinData& skin : result.data->skins) {
        for (const auto& bySlot : skin.attachments) {
          for (const auto& [name, attachment] : bySlot) ExpectPlainPicture(attachment.picture, attachment.width, attachment.height);
        }
      }
      tools += std::string(folder) == "skeletons/tools";
    }
  }
  // One tool or more for each of the 54 treatment kinds; some tools serve several.
  EXPECT_GE(tools, 45);
}

TEST(ToolArt, ToolsHaveTheStepAnimationsAndHandOverWithoutAJump) {
  for (const fs::path& file : SkeletonFiles("skeletons/tools")) {
    auto data = SkeletonJson::Load(file.string()).data;
    ASSERT_NE(data, nullptr) << file;
    const std::string name = file.stem().string();
    for (const char* anim : {"idle", "setup", "intro", "action"}) EXPECT_NE(data->FindAnimation(anim), nullptr) << name << " " << anim;
    const Pose rest = At(data, nullptr, 0.f);
    // Looping animations come back to where they started; intro and action end at rest,
    // where the idle that follows them starts.
    for (const char* anim : {"idle", "setup"}) {
      const Animation* a = data->FindAnimation(anim);
      if (a) ExpectSamePose(At(data, a, 0.f), At(data, a, a->duration), name + " " + anim + " loops");
    }
    for (const char* anim : {"idle", "intro", "action"}) {
      const Animation* a = data->FindAnimation(anim);
      if (!a) continue;
      ExpectSamePose(rest, At(data, a, 0.f), name + " " + anim + " starts at rest");
      // The botox syringe stays pushed in: its step plays no idle after the action.
      if (name == "syringe" && std::string(anim) == "action") continue;
      ExpectSamePose(rest, At(data, a, a->duration), name + " " + anim + " ends at rest");
    }
  }
}

TEST(ToolArt, LoopingEffectsComeBackToWhereTheyStarted) {
  const struct {
    const char* effect;
    const char* animation;
    const char* restarts;  // a bone that may start again while its picture is fully faded
  } loops[] = {{"hint", "idle", "ripple"}, {"bell", "idle", ""}, {"bell", "ring", ""}, {"confetti", "play", ""}};
  for (const auto& l : loops) {
    const std::string file = Paths::Content(std::string("skeletons/effects/") + l.effect + "/" + l.effect + ".json");
    auto data = SkeletonJson::Load(file).data;
    ASSERT_NE(data, nullptr) << file;
    const Animation* a = data->FindAnimation(l.animation);
    ASSERT_NE(a, nullptr) << l.effect << " " << l.animation;
    Pose start = At(data, a, 0.f), end = At(data, a, a->duration);
    for (size_t b = 0; b < data->bones.size(); ++b) {
      if (data->bones[b].name != l.restarts) continue;
      std::fill_n(start.bones.begin() + static_cast<long>(5 * b), 5, 0.f);
      std::fill_n(end.bones.begin() + static_cast<long>(5 * b), 5, 0.f);
    }
    ExpectSamePose(start, end, std::string(l.effect) + " " + l.animation + " loops");
  }
}

TEST(ToolArt, ScreenKitPicturesArePlainSvg) {
  int pictures = 0;
  for (const auto& entry : fs::directory_iterator(Paths::Content("sprites/hud"))) {
    if (entry.path().extension() != ".svg") continue;
    ExpectPlainPicture(entry.path(), 0, 0);
    ++pictures;
  }
  EXPECT_GT(pictures, 0);
}

}  // namespace
}  // namespace mk
