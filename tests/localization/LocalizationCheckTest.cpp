/*
 * Runs the two reports of LocalizationCheck on small made-up input. One takes the CSV text of a
 * table and names what each language lacks; the other walks a tree of game objects and names
 * labels whose text does not fit or whose key is in no table. Both give back plain lines, compared
 * here in order, so wording and order are part of the contract.
 */
#include "EngineFixture.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationCheck.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationText.h"

namespace mk::test {
namespace {

class LocalizationCheckTest : public EngineTest {};

TEST_F(LocalizationCheckTest, ATableNamesEveryKeyALanguageLacks) {
  const std::string header = "Key,English,Vietnamese,Russian,Spanish,Italian,Japanese,German,Chinese,Korean\n";
  auto problems = LocalizationCheck::TableProblems(
      header + "Play,Play,Chơi,Играть,Jugar,Gioca,プレイ,Spielen,开始,플레이\n" +
          "Next,Next,Tiếp,Далее,Siguiente,Avanti,次へ,Weiter,下一关,  \n" + "Home,Home,Trang chủ\n",
      "Interface.csv");
  // The missing French column is reported once, at the header, and not again for each key. The
  // Korean cell of "Next" holds two spaces, which count as no text.
  std::vector<std::string> expected = {"Interface.csv: row 1: no column for French",
                                       "Interface.csv: row 3: \"Next\" has no Korean text"};
  // "Home" stops after Vietnamese, so the seven later columns are named one by one in header
  // order.
  for (const char* lang : {"Russian", "Spanish", "Italian", "Japanese", "German", "Chinese", "Korean"})
    expected.push_back(std::string("Interface.csv: row 4: \"Home\" has no ") + lang + " text");
  EXPECT_EQ(problems, expected);
}

TEST_F(LocalizationCheckTest, ALabelTooSmallForOneLanguageIsNamedWithIt) {
  LocalizationTable::ReadTable("Key,English,Russian\nOk,OK,Хорошо хорошо хорошо\nMissing,Gone,\n", "T.csv");
  GameObject* root = Create("Popup");
  root->AddComponent<RectTransform>();
  GameObject* o = Create("Label", &root->transform());
  auto* rect = o->AddComponent<RectTransform>();
  rect->sizeDelta = {200, 60};
  auto* text = o->AddComponent<Text>();
  text->fontSize = 40;
  o->AddComponent<LocalizationText>()->localizationID = "Ok";
  GameObject* other = Create("Other", &root->transform());
  other->AddComponent<RectTransform>()->sizeDelta = {400, 60};
  other->AddComponent<Text>();
  other->AddComponent<LocalizationText>()->localizationID = "Nowhere";

  auto problems = LocalizationCheck::LabelProblems(*root, "prefabs/P.prefab.json");
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].find("prefabs/P.prefab.json: Popup/Label: \"Ok\" does not fit its 200 x 60 box in Russian"),
            std::string::npos)
      << problems[0];
  EXPECT_EQ(problems[1], "prefabs/P.prefab.json: Popup/Other: no table has the key \"Nowhere\"");
  // Best fit may shrink it into place.
  text->resizeTextForBestFit = true;
  text->resizeTextMaxSize = 40;
  text->resizeTextMinSize = 8;
  // With best fit between 8 and 40 the Russian text fits, which leaves the unknown key as the one
  // problem.
  EXPECT_EQ(LocalizationCheck::LabelProblems(*root, "P").size(), 1u);
}

}  // namespace
}  // namespace mk::test
