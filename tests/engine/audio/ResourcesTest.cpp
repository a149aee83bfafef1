/*
 * Checks how Resources turns names into assets: single loads without an extension, whole folders
 * in a fixed order, text files, and folders merged over several content roots. Most tests fill a
 * scratch content folder with small sounds or texts, load them through Resources and compare
 * names, paths and log lines. Paths given to Resources start below the Resources directory, while
 * the paths of loaded assets include it. The last test reads the game's own sounds instead of
 * scratch files.
 */
#include "AudioTestSupport.h"
#include "engine/audio/Resources.h"

namespace mk::test {
namespace {

// The scratch folder is a member, so it is already the content folder when SetUp starts the audio,
// and each test begins with an empty one.
class ResourcesTest : public AudioTest {
 protected:
  ScratchContent content;
};

TEST_F(ResourcesTest, LoadAllTakesTheFolderItselfInNameOrder) {
  // 441 frames at 44100 Hz make a clip of 0.01 s, enough for a readable file.
  WriteWav(content.dir / "Resources/Sounds/b_step.wav", 44100, 1, 16, 441);
  WriteWav(content.dir / "Resources/Sounds/Button.wav", 44100, 1, 16, 441);
  WriteWav(content.dir / "Resources/Sounds/a_intro.wav", 44100, 1, 16, 441);
  content.Copy("Resources/Music/Theme.ogg", "Resources/Sounds/a_intro.ogg");
  WriteWav(content.dir / "Resources/Sounds/GamePlay/xit_kem_nen.wav", 44100, 1, 16, 441);
  content.Write("Resources/Sounds/readme.txt", "not a sound");
  // Has a sound's extension but no WAV data, so it is tried, logged and left out. The .txt file
  // above is passed over without a log line.
  content.Write("Resources/Sounds/Broken.wav", "junk");

  std::vector<std::string> names, paths;
  for (auto& clip : Resources::LoadAll<AudioClip>("Sounds")) {
    names.push_back(clip->name());
    paths.push_back(clip->path());
  }
  // Capitals sort before small letters, which puts Button ahead of a_intro. The clip in the
  // GamePlay subfolder is absent because LoadAll does not descend.
  EXPECT_EQ(names, (std::vector<std::string>{"Button", "a_intro", "a_intro", "b_step"}));
  EXPECT_EQ(paths[1], "Resources/Sounds/a_intro.wav");  // .wav before .ogg for one name
  EXPECT_EQ(paths[2], "Resources/Sounds/a_intro.ogg");
  EXPECT_EQ(logs.Count("[Audio] cannot read clip Resources/Sounds/Broken.wav"), 1);

  ASSERT_EQ(Resources::LoadAll<AudioClip>("Sounds/GamePlay").size(), 1u);
  EXPECT_TRUE(Resources::LoadAll<AudioClip>("Nowhere").empty());
  EXPECT_TRUE(Resources::IsFolder("Sounds/GamePlay"));
  EXPECT_FALSE(Resources::IsFolder("Nowhere"));
  EXPECT_FALSE(Resources::IsFolder("Sounds/Button.wav"));
}

TEST_F(ResourcesTest, LoadFindsAnAssetByPathWithoutExtension) {
  // Hint exists in both formats, and the case table expects the .wav to win.
  WriteWav(content.dir / "Resources/Sounds/Hint.wav", 44100, 1, 16, 441);
  content.Copy("Resources/Music/Theme.ogg", "Resources/Sounds/Hint.ogg");
  content.Copy("Resources/Music/Theme.ogg", "Resources/Music/Theme.ogg");
  struct Case {
    const char* path;
    const char* expected;  // null: none
  } cases[] = {
      {"Sounds/Hint", "Resources/Sounds/Hint.wav"},
      {"Music/Theme", "Resources/Music/Theme.ogg"},
      {"Sounds/hint", nullptr},  // names are case-sensitive
      {"Sounds/Hint.wav", nullptr},
      {"Sounds/Missing", nullptr},
  };
  for (const Case& c : cases) {
    auto clip = Resources::Load<AudioClip>(c.path);
    if (!c.expected) {
      EXPECT_EQ(clip, nullptr) << c.path;
      // The remaining checks dereference the clip, so a case that expects none stops here.
      continue;
    }
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_EQ(clip->path(), c.expected);
    // Compares pointers, not contents: loading by resource name and by full content path must give
    // the same object.
    EXPECT_EQ(clip, AudioClip::Load(c.expected));  // the one cached clip
  }
  EXPECT_EQ(logs.lines().size(), 0u);  // a missing resource is the caller's to report
}

TEST_F(ResourcesTest, TextAssetsLoadOneOrAllOfAFolder) {
  content.Write("Resources/Localization/Localization.csv", "Key,English,Vietnamese\nplay,Play,Chơi\n");
  content.Write("Resources/Localization/Extra.txt", "extra");
  content.Write("Resources/Localization/Extra.json", "{}");
  content.Write("Resources/Localization/image.png", "png");

  auto table = Resources::LoadText("Localization/Localization");
  ASSERT_TRUE(table);
  EXPECT_EQ(*table, "Key,English,Vietnamese\nplay,Play,Chơi\n");
  EXPECT_FALSE(Resources::LoadText("Localization/Missing"));
  // Names that lead out of the content folder find nothing there.
  std::ofstream(content.dir.parent_path() / "outside.txt") << "secret";
  // Counted from the Resources directory, two steps up lead past the content folder to its parent,
  // where outside.txt has just been written.
  EXPECT_FALSE(Resources::LoadText("../../outside"));
  EXPECT_TRUE(Resources::LoadAll<TextAsset>("../..").empty());

  std::vector<std::string> found;
  for (auto& asset : Resources::LoadAll<TextAsset>("Localization")) found.push_back(asset->path + "=" + asset->text);
  // Assets are ordered by name first. For the two named Extra, .txt precedes .json, so extensions
  // follow a set order and not the alphabet. The .png is not a text asset and is left out.
  EXPECT_EQ(found, (std::vector<std::string>{"Resources/Localization/Extra.txt=extra",
                                             "Resources/Localization/Extra.json={}",
                                             "Resources/Localization/Localization.csv=Key,English,Vietnamese\nplay,Play,Chơi\n"}));
}

// A folder of Resources is the union over the content roots (an overlay
// root with one replaced sound still plays all the others); of one file
// name, the first root's is the one read.
TEST_F(ResourcesTest, AFolderListsTheFilesOfEveryContentRoot) {
  TempDir second;
  WriteWav(content.dir / "Resources/Sounds/Button.wav", 44100, 1, 16, 441);
  // The differing sample rate shows which root's Button was read: 44100 for the first root, 22050
  // for this one.
  WriteWav(second.path / "Resources/Sounds/Button.wav", 22050, 1, 16, 441);
  WriteWav(second.path / "Resources/Sounds/Win.wav", 44100, 1, 16, 441);
  WriteWav(second.path / "Resources/Sounds/GamePlay/foam.wav", 44100, 1, 16, 441);
  // An empty folder that exists only in the first root, while GamePlay exists only in the second;
  // ListFolders must report both.
  std::filesystem::create_directories(content.dir / "Resources/Sounds/Extra");
  Paths::SetContentRoots({content.dir.string(), second.path.string()});
  std::vector<std::string> names;
  int buttonRate = 0;
  for (auto& clip : Resources::LoadAll<AudioClip>("Sounds")) {
    names.push_back(clip->name());
    if (clip->name() == "Button") buttonRate = clip->frequency();
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Button", "Win"}));
  EXPECT_EQ(buttonRate, 44100);
  EXPECT_EQ(Resources::ListFolders("Sounds"), (std::vector<std::string>{"Extra", "GamePlay"}));
  EXPECT_EQ(Resources::LoadAll<AudioClip>("Sounds/GamePlay").size(), 1u);
}

// The shipped game sounds are readable and short enough for interface clicks.
TEST(ShippedSounds, InterfaceSoundsAndMusicLoad) {
  // Drops clips that earlier tests may have loaded under the same content paths.
  AudioClip::ClearCache();
  auto button = Resources::Load<AudioClip>("Sounds/Button");
  auto hint = Resources::Load<AudioClip>("Sounds/Hint");
  ASSERT_NE(button, nullptr);
  ASSERT_NE(hint, nullptr);
  EXPECT_LT(button->length(), 0.2);
  EXPECT_LT(hint->length(), 2.0);
  auto music = Resources::LoadAll<AudioClip>("Music");
  // Without this check an empty folder would let the loop below pass with nothing tested.
  ASSERT_FALSE(music.empty());
  for (auto& track : music) {
    EXPECT_TRUE(track->streamed());
    EXPECT_GT(track->length(), 4.0);
  }
}

}  // namespace
}  // namespace mk::test
