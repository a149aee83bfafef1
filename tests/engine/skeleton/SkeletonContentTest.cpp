// Skeleton files read from the content roots: their pictures come out as
// content paths (what the renderer reads), and a skeleton or picture path
// that leads outside the roots is an error with its place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

class SkeletonContent : public EngineTest {
 protected:
  void SetUp() override {
    fs::create_directories(Temp() / "content/skeletons/rig");
    Paths::SetContentDir((Temp() / "content").string());
    Put("skeletons/rig/face.svg", "<svg/>");
    Put("../outside.svg", "<svg/>");
    fs::create_symlink(Temp() / "outside.svg", Temp() / "content/skeletons/rig/link.svg");
  }
  void TearDown() override { Paths::SetContentDir(""); }
  void Put(const std::string& rel, const std::string& text) { std::ofstream(Temp() / "content" / rel) << text; }
  // A skeleton of one slot showing `picture`, under a name of its own (loads are cached by path).
  std::string Skeleton(const std::string& name, const std::string& picture) {
    const std::string rel = "skeletons/rig/" + name + ".json";
    Put(rel, R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
                 "skins": [{"name": "default", "attachments": {"s": {"a": {"path": ")" +
                 picture + R"(", "width": 1, "height": 1}}}}]})");
    return rel;
  }
};

TEST_F(SkeletonContent, PicturesAreContentPathsBesideTheirSkeleton) {
  std::vector<std::string> errors;
  SkeletonDataRef ref = SkeletonDataRef::Load(Skeleton("good", "face.svg"), &errors);
  ASSERT_TRUE(ref) << ::testing::PrintToString(errors);
  EXPECT_TRUE(errors.empty());
  ASSERT_EQ(ref.data->Pictures().size(), 1u);
  EXPECT_EQ(ref.data->Pictures()[0].path, "skeletons/rig/face.svg");
}

TEST_F(SkeletonContent, PathsLeadingOutAreErrorsWithTheirPlace) {
  const std::string place = ": skins[0] \"default\", slot \"s\", attachment \"a\": ";
  struct Case {
    std::string skeleton;
    std::string error;
  };
  const Case cases[] = {
      {Skeleton("up", "../../../outside.svg"), "skeletons/rig/up.json" + place + "picture \"../outside.svg\" must not contain \"..\""},
      {Skeleton("link", "link.svg"), "skeletons/rig/link.json" + place + "picture \"skeletons/rig/link.svg\" leads outside"},
      {Skeleton("missing", "nose.svg"), "skeletons/rig/missing.json" + place + "missing picture \"skeletons/rig/nose.svg\""},
      {"../outside.json", "../outside.json: must not contain \"..\""},
      {(Temp() / "content/skeletons/rig/good2.json").string(), "must be relative to the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skeleton);
    std::vector<std::string> errors;
    SkeletonDataRef::Load(c.skeleton, &errors);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace mk::test
