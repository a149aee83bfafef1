/*
 * Checks the girl skeleton shipped in the content folder against what the game expects of it:
 * bones, picture files, size, skins and animations. Girl() loads the JSON once and the tests share
 * that read-only data, while each test builds its own Skeleton to pose. PictureOf turns a slot's
 * current attachment into a bare file name, so expectations don't depend on the content folder.
 * Animations are driven through AnimationState or applied directly, and the resulting slots and
 * bones are then read back.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Paths.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {
namespace {

const std::string kGirl = Paths::Content("skeletons/girl/girl.json");

// The static is filled by the first call, so load errors are reported in whichever test runs
// first. Later tests get the same pointer, and their null check stops them if loading gave no
// data.
std::shared_ptr<const SkeletonData> Girl() {
  static const auto data = [] {
    auto result = SkeletonJson::Load(kGirl);
    for (const auto& e : result.errors) ADD_FAILURE() << e;
    return result.data;
  }();
  return data;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// An unknown slot and a slot with no attachment give the same result, so a failure here can also
// mean a misspelled slot name.
std::string PictureOf(Skeleton& skeleton, const char* slot) {
  const Slot* s = skeleton.FindSlot(slot);
  return s && s->attachment ? std::filesystem::path(s->attachment->picture).filename().string() : "";
}

TEST(SkeletonGirl, LoadsAndEveryPictureExists) {
  ASSERT_NE(Girl(), nullptr);
  EXPECT_THAT(Girl()->MissingPictures([](const std::string& p) { return std::filesystem::is_regular_file(p); }),
              ::testing::IsEmpty());
  for (const char* bone : {"root", "body", "neck", "head", "eye_l", "eye_r", "mouth", "hair"}) {
    EXPECT_NE(Girl()->FindBone(bone), nullptr) << bone;
  }
}

TEST(SkeletonGirl, PicturesAreSelfContainedAndDeclareTheirShownSize) {
  ASSERT_NE(Girl(), nullptr);
  // The SVG loader rasterises a picture at its declared size, so that size
  // must be the size the attachment shows it at; and it draws no text,
  // linked images or styles.
  const std::regex size(R"re(<svg[^>]*\swidth="(\d+)"[^>]*\sheight="(\d+)")re");
  for (const SkinData& skin : Girl()->skins) {
    for (const auto& bySlot : skin.attachments) {
      for (const auto& [name, attachment] : bySlot) {
        const std::string svg = ReadText(attachment.picture);
        std::smatch m;
        // The pattern wants width before height, both as bare whole numbers: "120" matches,
        // "120px" and "120.5" don't. An unreadable file gives no match either. The captures are
        // used below, so the test must stop here.
        ASSERT_TRUE(std::regex_search(svg, m, size)) << attachment.picture;
        EXPECT_EQ(std::stof(m[1]), attachment.width) << attachment.place;
        EXPECT_EQ(std::stof(m[2]), attachment.height) << attachment.place;
        // These are plain substring searches over the whole file, so even an SVG comment
        // containing one of the words fails.
        for (const char* banned : {"<text", "<image", "href", "<style", "font", "url(", "<use"}) {
          EXPECT_EQ(svg.find(banned), std::string::npos) << attachment.picture << " has " << banned;
        }
      }
    }
  }
}

TEST(SkeletonGirl, SetupPoseIsAboutFiveUnitsTallBetweenBackAndFrontHair) {
  ASSERT_NE(Girl(), nullptr);
  Skeleton skeleton(Girl());
  const auto& items = skeleton.DrawList();
  ASSERT_FALSE(items.empty());
  float low = 1e9f, high = -1e9f;
  for (const DrawItem& item : items) {
    for (glm::vec2 c : item.corners) {
      low = std::min(low, c.y);
      high = std::max(high, c.y);
    }
  }
  // Any height from 450 to 550 pixels passes, which is 4.5 to 5.5 units.
  EXPECT_NEAR(high - low, 500.f, 50.f) << "at 100 pixels per unit";
  EXPECT_EQ(items.front().slot->Name(), "hair_back");
  EXPECT_EQ(items.back().slot->Name(), "hair_front");
}

TEST(SkeletonGirl, RedheadSkinChangesHairShirtAndBrowsAndKeepsTheRest) {
  ASSERT_NE(Girl(), nullptr);
  Skeleton skeleton(Girl());
  skeleton.SetSkin("redhead");
  skeleton.SetSlotsToSetupPose();
  EXPECT_EQ(PictureOf(skeleton, "hair_back"), "hair_back_red.svg");
  EXPECT_EQ(PictureOf(skeleton, "hair_front"), "hair_front_red.svg");
  EXPECT_EQ(PictureOf(skeleton, "body"), "shirt_green.svg");
  EXPECT_EQ(PictureOf(skeleton, "brow_r"), "brow_red.svg");
  EXPECT_EQ(PictureOf(skeleton, "face"), "face.svg");
  EXPECT_EQ(PictureOf(skeleton, "eye_l"), "eye_open.svg");
  skeleton.SetAttachment("mouth", "mouth_smile");
  EXPECT_EQ(PictureOf(skeleton, "mouth"), "mouth_smile.svg");
}

TEST(SkeletonGirl, AnimationsLoopAndDoWhatTheirNamesSay) {
  ASSERT_NE(Girl(), nullptr);
  struct Sample {
    const char* animation;
    float time;
    const char* slot;
    const char* picture;
  };
  const Sample samples[] = {
      {"blink", 0.f, "eye_l", "eye_open.svg"},    {"blink", 2.75f, "eye_l", "eye_closed.svg"},
      {"blink", 2.75f, "eye_r", "eye_closed.svg"}, {"blink", 2.95f, "eye_r", "eye_open.svg"},
      {"blink", 5.75f, "eye_l", "eye_closed.svg"}, {"smile", 0.5f, "mouth", "mouth_smile.svg"},
      {"smile", 7.f, "mouth", "mouth_smile.svg"},  {"idle", 1.f, "mouth", "mouth_neutral.svg"},
  };
  for (const Sample& s : samples) {
    // A fresh skeleton and state for each sample keep a picture left by one animation from
    // satisfying the next.
    Skeleton skeleton(Girl());
    AnimationState state(Girl());
    state.SetAnimation(0, s.animation, true);
    state.Update(s.time);
    state.Apply(skeleton);
    EXPECT_EQ(PictureOf(skeleton, s.slot), s.picture) << s.animation << " at " << s.time;
  }

  // Idle nods the head and comes back to where it started at the loop's end.
  Skeleton skeleton(Girl());
  const Animation* idle = Girl()->FindAnimation("idle");
  ASSERT_NE(idle, nullptr);
  const auto headAt = [&](float t) {
    idle->Apply(skeleton, t, true);
    return skeleton.FindBone("head")->rotation;
  };
  const float start = headAt(0.f);
  EXPECT_GT(std::fabs(headAt(idle->duration * 0.25f) - start), 1.f);
  // Sampling a millisecond before the end stays inside the first pass, so the last pose is
  // compared with the first instead of risking a wrap back to time 0.
  EXPECT_NEAR(headAt(idle->duration - 1e-3f), start, 0.05f);
}

}  // namespace
}  // namespace mk
