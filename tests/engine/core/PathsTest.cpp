// The content roots' one gate: a reference read from a content file becomes
// a file under a root, or a refusal, whatever it spells and wherever its
// symbolic links lead.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "engine/Paths.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

class ContentPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* dir : {"first/sprites", "second/data", "outside"}) fs::create_directories(temp.path / dir);
    Touch("first/sprites/face.png");
    Touch("second/data/Stages.json");
    Touch("outside/secret.png");
    fs::create_symlink(temp.path / "outside/secret.png", temp.path / "first/sprites/away.png");
    fs::create_symlink(temp.path / "outside", temp.path / "first/elsewhere");
    fs::create_symlink("face.png", temp.path / "first/sprites/alias.png");
    fs::create_symlink(temp.path / "outside/none.png", temp.path / "first/sprites/dangling.png");
    fs::create_symlink("gone.png", temp.path / "first/sprites/gone_alias.png");
    Paths::SetContentRoots({(temp.path / "first").string(), (temp.path / "second").string()});
  }
  void TearDown() override { Paths::SetContentDir(""); }
  void Touch(const std::string& rel) { std::ofstream(temp.path / rel) << "x"; }

  TempDir temp;
};

TEST_F(ContentPaths, ReferencesResolveUnderTheirRootOrAreRefused) {
  struct Case {
    const char* reference;
    const char* root;   // where it resolves, when allowed
    const char* error;  // the start of the refusal, when not
  };
  const Case cases[] = {
      {"sprites/face.png", "first", ""},
      {"./sprites/face.png", "first", ""},
      {"data/Stages.json", "second", ""},
      {"sprites/alias.png", "first", ""},  // a link that stays inside
      {"sprites/not_there.png", "first", ""},  // allowed; the reader reports it missing
      {"sprites/gone_alias.png", "first", ""},  // a dangling link to a missing file inside, the same
      {"", "", "is empty"},
      {"/etc/passwd", "", "must be relative"},
      {"//sprites/face.png", "", "must be relative"},
      {"../outside/secret.png", "", "must not contain \"..\""},
      {"sprites/../sprites/face.png", "", "must not contain \"..\""},
      {"sprites/..", "", "must not contain \"..\""},
      {"sprites/away.png", "", "leads outside the content folder"},
      {"elsewhere/secret.png", "", "leads outside the content folder"},
      {"sprites/dangling.png", "", "leads outside the content folder"},  // once its target appears
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reference);
    Paths::ContentFile file = Paths::ResolveContent(c.reference);
    if (*c.error) {
      EXPECT_FALSE(file);
      EXPECT_EQ(file.error.rfind(c.error, 0), 0u) << file.error;
      EXPECT_TRUE(file.path.empty());
    } else {
      ASSERT_TRUE(file) << file.error;
      EXPECT_EQ(fs::path(file.path), temp.path / c.root / c.reference);
    }
  }
}

TEST_F(ContentPaths, CodeNamedPathsComeFromTheFirstRootThatHasThem) {
  EXPECT_EQ(fs::path(Paths::Content("data/Stages.json")), temp.path / "second/data/Stages.json");
  EXPECT_EQ(fs::path(Paths::Content("fonts")), temp.path / "first/fonts");
  EXPECT_EQ(fs::path(Paths::ContentDir()), temp.path / "first");
}

}  // namespace
}  // namespace mk::test
