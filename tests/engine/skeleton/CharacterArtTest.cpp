// The game's own character and close-up skeletons under content/skeletons:
// they load cleanly, their pictures draw at the size they are shown, every
// look uses the names the default look has, and no expression undoes what a
// treatment swapped in.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Paths.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {
namespace {

const char* const kSkeletons[] = {"girl", "boy", "hands", "feet"};

std::shared_ptr<const SkeletonData> Load(const std::string& name) {
  static std::map<std::string, std::shared_ptr<const SkeletonData>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  auto result = SkeletonJson::Load(Paths::Content("skeletons/" + name + "/" + name + ".json"));
  for (const auto& e : result.errors) ADD_FAILURE() << e;
  return cache[name] = result.data;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string PictureOf(Skeleton& skeleton, const char* slot) {
  const Slot* s = skeleton.FindSlot(slot);
  return s && s->attachment ? std::filesystem::path(s->attachment->picture).filename().string() : "";
}

TEST(CharacterArt, EverySkeletonLoadsAndItsPicturesDrawAtTheirShownSize) {
  // The SVG loader rasterises a picture at its declared size, so that size
  // must be the attachment's; and it draws no text, linked images or styles.
  const std::regex size(R"re(<svg[^>]*\swidth="([\d.]+)"[^>]*\sheight="([\d.]+)")re");
  for (const char* name : kSkeletons) {
    auto data = Load(name);
    ASSERT_NE(data, nullptr) << name;
    EXPECT_THAT(data->MissingPictures([](const std::string& p) { return std::filesystem::is_regular_file(p); }),
                ::testing::IsEmpty());
    std::set<std::string> checked;
    for (const SkinData& skin : data->skins) {
      for (const auto& bySlot : skin.attachments) {
        for (const auto& [attachmentName, attachment] : bySlot) {
          const std::string svg = ReadText(attachment.picture);
          std::smatch m;
          ASSERT_TRUE(std::regex_search(svg, m, size)) << attachment.picture;
          EXPECT_EQ(std::stof(m[1]), attachment.width) << attachment.place;
          EXPECT_EQ(std::stof(m[2]), attachment.height) << attachment.place;
          if (!checked.insert(attachment.picture).second) continue;
          for (const char* banned : {"<text", "<image", "href", "<style", "font", "url(", "<use", "magenta", "#FF00FF"}) {
            EXPECT_EQ(svg.find(banned), std::string::npos) << attachment.picture << " has " << banned;
          }
        }
      }
    }
  }
}

TEST(CharacterArt, LooksOnlyRedrawWhatTheDefaultLookHas) {
  // Steps name slots and attachments once for every look; a look that adds a
  // name of its own would show it only in that look.
  for (const char* name : kSkeletons) {
    auto data = Load(name);
    ASSERT_NE(data, nullptr);
    const SkinData* base = data->FindSkin("default");
    ASSERT_NE(base, nullptr) << name;
    EXPECT_GE(data->skins.size(), 4u) << name << " has fewer than four looks";
    for (const SkinData& skin : data->skins) {
      for (size_t slot = 0; slot < skin.attachments.size(); ++slot) {
        for (const auto& [attachmentName, attachment] : skin.attachments[slot]) {
          EXPECT_NE(base->Find(static_cast<int>(slot), attachmentName), nullptr)
              << name << " skin " << skin.name << ", slot " << data->slots[slot].name << ": " << attachmentName;
        }
      }
    }
  }
}

TEST(CharacterArt, AnimationsMoveBonesAndNeverSwapPictures) {
  // A treatment's result is an attachment swapped into a slot; an animation
  // keying attachments would put the setup picture back over it.
  for (const char* name : kSkeletons) {
    auto data = Load(name);
    ASSERT_NE(data, nullptr);
    for (const char* anim : {"idle", "wince", "finish"}) EXPECT_NE(data->FindAnimation(anim), nullptr) << name << " " << anim;
    for (const Animation& a : data->animations) {
      for (const SlotTimeline& t : a.slots) {
        EXPECT_TRUE(t.attachment.empty()) << name << " " << a.name << " swaps " << data->slots[t.slot].name;
      }
    }
  }
}

TEST(CharacterArt, ExpressionsDoWhatTheirNamesSayAndTheWinceEndsAtRest) {
  for (const char* name : {"girl", "boy"}) {
    auto data = Load(name);
    ASSERT_NE(data, nullptr);
    struct Sample {
      const char* animation;
      float time;
      const char* bone;
      float scaleY;  // of that bone, relative to its setup scale
    };
    const Sample samples[] = {
        {"blink", 0.5f, "eye_l", 1.f},   {"blink", 2.8f, "eye_l", 0.08f}, {"blink", 2.8f, "eye_r", 0.08f},
        {"blink", 5.8f, "eye_r", 0.08f}, {"blink", 2.95f, "eye_l", 1.f},  {"wince", 0.2f, "squint_l", 0.18f},
        {"wince", 0.7f, "squint_l", 1.f}, {"smile", 0.4f, "mouth", 1.12f}, {"finish", 0.2f, "squint_r", 0.85f},
    };
    for (const Sample& s : samples) {
      Skeleton skeleton(data);
      AnimationState state(data);
      state.SetAnimation(0, s.animation, s.animation != std::string("wince"));
      state.Update(s.time);
      state.Apply(skeleton);
      const Bone* bone = skeleton.FindBone(s.bone);
      ASSERT_NE(bone, nullptr) << s.bone;
      EXPECT_GT(bone->scaleY, s.scaleY - 0.05f) << name << " " << s.animation << " at " << s.time << ": " << s.bone;
      EXPECT_LT(bone->scaleY, s.scaleY + 0.05f) << name << " " << s.animation << " at " << s.time << ": " << s.bone;
    }

    // Played once, the wince leaves every bone as it found it.
    Skeleton skeleton(data);
    const Animation* wince = data->FindAnimation("wince");
    ASSERT_NE(wince, nullptr);
    wince->Apply(skeleton, wince->duration, false);
    for (const Bone& b : skeleton.Bones()) {
      EXPECT_NEAR(b.rotation, b.data->rotation, 1e-3f) << name << " " << b.Name();
      EXPECT_NEAR(b.scaleY, b.data->scaleY, 1e-3f) << name << " " << b.Name();
      EXPECT_NEAR(b.x, b.data->x, 1e-3f) << name << " " << b.Name();
      EXPECT_NEAR(b.y, b.data->y, 1e-3f) << name << " " << b.Name();
    }
  }
}

TEST(CharacterArt, CharactersStandOnTheRootWithTheFaceAboveAndNoTreatmentShowing) {
  for (const char* name : {"girl", "boy"}) {
    auto data = Load(name);
    ASSERT_NE(data, nullptr);
    Skeleton skeleton(data);
    const auto& items = skeleton.DrawList();
    ASSERT_FALSE(items.empty());
    float low = 1e9f, high = -1e9f;
    for (const DrawItem& item : items) {
      for (glm::vec2 c : item.corners) {
        low = std::min(low, c.y);
        high = std::max(high, c.y);
      }
    }
    // Head and shoulders about five units tall above the root; the body goes
    // on below it so no screen shows where it ends.
    EXPECT_NEAR(high, 500.f, 50.f) << name;
    EXPECT_LT(low, -250.f) << name;
    EXPECT_EQ(items.front().slot->Name(), "hair_back");
    EXPECT_EQ(items.back().slot->Name(), "hair_front");
    std::set<std::string> shown;
    for (const DrawItem& item : items) shown.insert(item.slot->Name());
    EXPECT_THAT(shown, ::testing::UnorderedElementsAre("hair_back", "neck", "body", "ear_l", "ear_r", "face", "cheek_l",
                                                       "cheek_r", "nose", "mouth", "eye_l", "eye_r", "brow_l", "brow_r",
                                                       "hair_front"))
        << name;
  }
}

TEST(CharacterArt, RedheadSkinChangesHairShirtFaceAndBrowsAndKeepsTheRest) {
  auto data = Load("girl");
  ASSERT_NE(data, nullptr);
  Skeleton skeleton(data);
  skeleton.SetSkin("redhead");
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(PictureOf(skeleton, "hair_back"), "hair_long_red_back.svg");
  EXPECT_EQ(PictureOf(skeleton, "hair_front"), "hair_long_red_front.svg");
  EXPECT_EQ(PictureOf(skeleton, "body"), "top_green.svg");
  EXPECT_EQ(PictureOf(skeleton, "brow_r"), "brow_red.svg");
  EXPECT_EQ(PictureOf(skeleton, "face"), "face_light_freckles.svg");
  EXPECT_EQ(PictureOf(skeleton, "eye_l"), "eye_open.svg");
  // A treatment's swap takes the look's version where the look has one.
  skeleton.SetAttachment("hair_front", "hair_front_messy");
  EXPECT_EQ(PictureOf(skeleton, "hair_front"), "hair_long_red_front_messy.svg");
  skeleton.SetAttachment("pimple_1", "pimple");
  EXPECT_EQ(PictureOf(skeleton, "pimple_1"), "pimple_1.svg");
  skeleton.SetSkin("cocoa");
  skeleton.SetSlotsToSetupPose();
  skeleton.SetAttachment("foundation", "foundation");
  EXPECT_EQ(PictureOf(skeleton, "foundation"), "foundation_brown.svg");
}

}  // namespace
}  // namespace mk
