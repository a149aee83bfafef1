/*
 * Checks how pictures are found by sprite name and how the picture lists are loaded from JSON
 * text. The lookup tests fill the manager's lists directly and compare the file of the picture
 * returned; a name that is not found gives the first picture of its list, and an empty list gives
 * null. The loading test goes through FromJsonText, which returns null on bad input and reports
 * the reason through the caller's error list.
 */
#include <gtest/gtest.h>

#include "data/ThumbnailManager.h"

namespace mk::test {
namespace {

// Keeps the order given, which matters because the first picture of a list is the fallback.
std::vector<PictureRef> Pictures(std::initializer_list<const char*> files) {
  std::vector<PictureRef> out;
  for (const char* f : files) out.push_back(PictureRef::FromFile(f));
  return out;
}

TEST(Thumbnails, LookUpsBuildTheSpriteNameAndFallBackToTheFirstPicture) {
  ThumbnailManager t;
  t.thumbnailsLevel = Pictures({"thumbs/Level_1.png", "thumbs/Level_2.png"});
  // The in-game background stands second, so finding it cannot be mistaken for the fallback to
  // beach_bg.
  t.backgroundLevel = Pictures({"bg/beach_bg.png", "bg/bg_ingame.png", "bg/room_bg.png"});
  t.beforeLevel = Pictures({"before/Level_1.png", "before/Level_2.png"});
  t.thumbnailItem = Pictures({"items/Level_1.png", "items/Level_1_1.png", "items/Level_1_LIPSTICK_1.png",
                              "items/Level_1_LIPSTICK_1.svg"});
  struct Case {
    const char* what;
    const PictureRef* got;
    const char* file;
  };
  // The expected files show how names are built: "room" is looked up as "room_bg", and an item
  // joins its non-empty parts with underscores, so "Level_1", "" and "1" give "Level_1_1". The
  // pointers are taken here and read in the loop, so the list is changed only after it.
  const Case cases[] = {
      {"thumbnail", t.GetSpriteByLevel("Level_2"), "thumbs/Level_2.png"},
      {"thumbnail, missing", t.GetSpriteByLevel("Level_9"), "thumbs/Level_1.png"},
      {"thumbnail, case matters", t.GetSpriteByLevel("level_2"), "thumbs/Level_1.png"},
      {"win background", t.GetBgByLevel("room"), "bg/room_bg.png"},
      {"win background of a stage without one", t.GetBgByLevel(""), "bg/beach_bg.png"},
      {"in-game background", t.GetGamePlayBg(), "bg/bg_ingame.png"},
      {"before picture", t.GetBeforeByLevel("Level_2"), "before/Level_2.png"},
      {"item with step and position", t.GetSpriteItem("Level_1", "LIPSTICK", "1"), "items/Level_1_LIPSTICK_1.png"},
      {"item without step", t.GetSpriteItem("Level_1", "", "1"), "items/Level_1_1.png"},
      {"main item", t.GetSpriteItem("Level_1", "", ""), "items/Level_1.png"},
      {"missing item", t.GetSpriteItem("Level_1", "POWDER", "0"), "items/Level_1.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.got, nullptr);
    EXPECT_EQ(c.got->file, c.file);
  }
  // Two sprites of one name (a .png and an .svg): the first in list order wins.
  t.thumbnailItem.erase(t.thumbnailItem.begin());
  // With the first item gone the fallback would be Level_1_1.png, so this result can only come
  // from a match by name.
  EXPECT_EQ(t.GetSpriteItem("Level_1", "LIPSTICK", "1")->file, "items/Level_1_LIPSTICK_1.png");
}

// With no first picture to fall back to, each lookup returns null, so a caller has to check before
// using the result.
TEST(Thumbnails, EmptyListsYieldNoPicture) {
  ThumbnailManager t;
  EXPECT_EQ(t.GetSpriteByLevel("Level_1"), nullptr);
  EXPECT_EQ(t.GetBgByLevel("Level_1"), nullptr);
  EXPECT_EQ(t.GetGamePlayBg(), nullptr);
  EXPECT_EQ(t.GetBeforeByLevel("Level_1"), nullptr);
  EXPECT_EQ(t.GetSpriteItem("Level_1", "LIPSTICK", "0"), nullptr);
}

TEST(Thumbnails, CatalogueFileNamesEachPictureAfterItsFile) {
  std::vector<std::string> errors;
  auto t = ThumbnailManager::FromJsonText(
      R"({"thumbnailsLevel": ["sprites/a/Level_1.png"], "backgroundLevel": ["bg_ingame.svg"], "beforeLevel": []})",
      "data/T.json", errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
  // The name is the file name without folder and extension, while the path is kept whole. That is
  // why bg_ingame.svg is found below just as a .png would be.
  EXPECT_EQ(t->thumbnailsLevel[0].name, "Level_1");
  EXPECT_EQ(t->thumbnailsLevel[0].file, "sprites/a/Level_1.png");
  EXPECT_EQ(t->GetGamePlayBg()->name, "bg_ingame");
  // The text has no "thumbnailItem" member; a list left out is empty and not an error.
  EXPECT_TRUE(t->thumbnailItem.empty());

  struct Bad {
    const char* text;
    const char* error;
  };
  // Each message starts with the label passed in, then gives the member and, for an element, its
  // index from zero: the 3 in ["a.png", 3] is reported as beforeLevel[1].
  const Bad bad[] = {
      {"[1]", "data/T.json: expected an object"},
      {"{", "data/T.json: not valid JSON"},
      {R"({"pictures": []})", "data/T.json: pictures: unknown field"},
      {R"({"beforeLevel": "a.png"})", "data/T.json: beforeLevel: expected an array of picture files"},
      {R"({"beforeLevel": ["a.png", 3]})", "data/T.json: beforeLevel[1]: expected a picture file"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.text);
    // The error list is shared by all cases, so it is emptied to make the count below that of the
    // current case alone.
    errors.clear();
    EXPECT_EQ(ThumbnailManager::FromJsonText(b.text, "data/T.json", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], b.error);
  }
}

}  // namespace
}  // namespace mk::test
