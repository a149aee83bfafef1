// Rules of the unlockable catalogue and the stage catalogue.
#include <gtest/gtest.h>

#include <set>

#include "data/StagesAsset.h"
#include "engine/Log.h"
#include "engine/Random.h"

namespace mk::test {
namespace {

using Stage = std::shared_ptr<StageData>;

// `i` counts from zero while the name and level count from one: MakeStage(1) has index 1, level 2
// and the name and id Level_2.
Stage MakeStage(int i, bool unlocked = false, bool selected = false) {
  auto s = std::make_shared<StageData>();
  s->name = "Level_" + std::to_string(i + 1);
  s->id = s->name;
  s->index = i;
  s->level = i + 1;
  s->isUnlocked = unlocked;
  s->isSelected = selected;
  return s;
}

// A fresh authored catalogue of `n` stages: only the first unlocked.
StagesAsset Catalogue(int n) {
  StagesAsset a;
  for (int i = 0; i < n; ++i) a.list.push_back(MakeStage(i, i == 0));
  return a;
}

// Reduces a list to its index values, so order and content can be checked in one comparison whose
// failure message is readable.
std::vector<int> Indices(const StagesAsset::List& l) {
  std::vector<int> out;
  for (auto& s : l) out.push_back(s->index);
  return out;
}

std::vector<int> Prices(const StagesAsset& a) {
  std::vector<int> out;
  for (auto& s : a.list) out.push_back(s->unlockPrice);
  return out;
}

// Flags in list order; the expected vectors in the tests are therefore position by position.
std::vector<bool> Unlocked(const StagesAsset& a) {
  std::vector<bool> out;
  for (auto& s : a.list) out.push_back(s->isUnlocked);
  return out;
}

// Counts OnChanged calls for the life of one test.
struct ChangedSpy {
  int calls = 0;
  Stage last;
  std::vector<int> lastUnlocked;
  // The handler captures `this` and is registered with the class, not with one catalogue, so it
  // hears changes of whichever StagesAsset the test uses. The spy must not be copied or moved, and
  // the fields the handler writes are declared above this one so that they exist before it is
  // registered.
  int handle = StagesAsset::AddOnChanged([this](const Stage& s, const StagesAsset::List& unlocked) {
    ++calls;
    last = s;
    lastUnlocked = Indices(unlocked);
  });
  // Without this the static handler list would go on calling into a spy that has left its scope,
  // in this test or a later one.
  ~ChangedSpy() { StagesAsset::RemoveOnChanged(handle); }
};

TEST(Catalogue, CurrentFallsBackToTheFirstEntryAndMakesItUnlockedAndSelected) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, bool>> flags;  // (unlocked, selected) per entry
    int expected;
    std::vector<bool> selectedAfter;
  };
  // An entry counts as current only if it is both unlocked and selected. In the second case the
  // selected entry is locked, so entry 0 is taken, unlocked and selected, while the locked one
  // keeps its flag. In the third, entries 0 and 2 both qualify and the later one wins. Reading
  // never clears the selection of another entry.
  const Case cases[] = {
      {"nothing selected", {{false, false}, {false, false}}, 0, {true, false}},
      {"only the selected entry is locked", {{false, false}, {false, true}}, 0, {true, true}},
      {"the last selected and unlocked entry wins",
       {{true, true}, {true, false}, {true, true}},
       2,
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StagesAsset a;
    for (size_t i = 0; i < c.flags.size(); ++i)
      a.list.push_back(MakeStage(static_cast<int>(i), c.flags[i].first, c.flags[i].second));
    Stage cur = a.Current();
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur, a.list[static_cast<size_t>(c.expected)]);
    EXPECT_TRUE(cur->isUnlocked);
    for (size_t i = 0; i < a.list.size(); ++i) EXPECT_EQ(a.list[i]->isSelected, c.selectedAfter[i]) << i;
    // The first read may have changed flags, so a second one must still arrive at the same record.
    EXPECT_EQ(a.Current(), cur);  // stable on later reads
  }
  StagesAsset empty;
  EXPECT_EQ(empty.Current(), nullptr);
}

// The remembered record is trusted only if it has a name. This one has none, so the list is
// searched again and the selected, unlocked entry 1 is found.
TEST(Catalogue, CurrentWithoutANameIsLookedUpAgain) {
  StagesAsset a = Catalogue(3);
  a.list[1]->isUnlocked = a.list[1]->isSelected = true;
  a.current = std::make_shared<StageData>();  // a stray record without a name
  EXPECT_EQ(a.Current(), a.list[1]);
}

TEST(Catalogue, WritingCurrentMovesTheSelectionAndNotifiesOnlyOnAChange) {
  StagesAsset a = Catalogue(3);
  a.list[2]->isUnlocked = true;
  // Entries 0 and 2 are both unlocked at this point, yet the handler is later given only index 0:
  // a price of -1 keeps an entry out of the unlocked list.
  a.list[2]->unlockPrice = -1;  // unlocked but not listed as unlocked
  ChangedSpy spy;
  Stage first = a.Current();
  // Picking the first entry through a read selects it but does not raise the event.
  EXPECT_EQ(spy.calls, 0);
  a.SetCurrent(first);
  // Writing the record that is already current is not a change.
  EXPECT_EQ(spy.calls, 0);
  a.SetCurrent(a.list[1]);
  EXPECT_EQ(spy.calls, 1);
  EXPECT_EQ(spy.last, a.list[1]);
  // Entry 1 is now current but was never unlocked, so it is missing from the list: selecting an
  // entry does not unlock it.
  EXPECT_EQ(spy.lastUnlocked, (std::vector<int>{0}));
  EXPECT_FALSE(first->isSelected);
  EXPECT_TRUE(a.list[1]->isSelected);
  a.SetChanged(a.list[2]);
  EXPECT_EQ(spy.calls, 2);
  EXPECT_EQ(spy.last, a.list[2]);
  EXPECT_EQ(a.Current(), a.list[1]);  // SetChanged does not select
}

TEST(Catalogue, LookUpsByIndexFollowListOrder) {
  StagesAsset a = Catalogue(4);
  a.list[1]->index = 7;  // out of order on purpose
  struct Case {
    int arg;
    int next;     // position in list of GetNext, -1 for none
    int current;  // position in list of GetCurrent, -1 for none
  };
  // The index values in list order are 0, 7, 2, 3. GetNext takes the first entry in that order
  // with a greater index, not the nearest one: for 0 it gives position 1, whose index is 7,
  // although index 2 would be closer. GetCurrent needs an exact match, so -1 and 9 find nothing.
  const Case cases[] = {{-1, 0, -1}, {0, 1, 0}, {2, 1, 2}, {7, -1, 1}, {3, 1, 3}, {9, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arg);
    EXPECT_EQ(a.GetNext(c.arg), c.next < 0 ? nullptr : a.list[static_cast<size_t>(c.next)]);
    EXPECT_EQ(a.GetCurrent(c.arg), c.current < 0 ? nullptr : a.list[static_cast<size_t>(c.current)]);
  }
}

TEST(Catalogue, UpdateCostWithDefaultsPricesEntryIAtTwiceIStarsAndUnlocksOnlyTheFirst) {
  log::Capture logs;
  StagesAsset a = Catalogue(5);
  // Each entry starts with the wrong flag, kind and price, so the results below can only come from
  // UpdateCost. That includes locking entries that were already unlocked.
  for (auto& s : a.list) {
    s->isUnlocked = true;
    s->unlockType = UnlockType::Ads;
    s->unlockPrice = 99;
  }
  a.UpdateCost();
  EXPECT_EQ(Prices(a), (std::vector<int>{0, 2, 4, 6, 8}));
  EXPECT_EQ(Unlocked(a), (std::vector<bool>{true, false, false, false, false}));
  for (auto& s : a.list) EXPECT_EQ(s->unlockType, UnlockType::Star);
  // Logged once per call, not once per entry.
  EXPECT_EQ(logs.Count("UPDATE COST StageData"), 1);
}

TEST(Catalogue, UpdateCostRoundsTheStarStepHalfToEven) {
  struct Case {
    int base;
    float scale;
    int step;
  };
  // The step is base plus scale, rounded with ties going to the even number: 1.5 gives 2, 2.5
  // gives 2 and 3.5 gives 4. Rounding comes before the multiplication by position. With 2 and 0.5
  // the prices are 0, 2, 4; rounding afterwards would make the last one 5.
  const Case cases[] = {{1, 0.5f, 2}, {2, 0.5f, 2}, {3, 0.5f, 4}, {1, 0.4f, 1}, {1, 0.6f, 2}, {0, 0.f, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.base) + " + " + std::to_string(c.scale));
    StagesAsset a = Catalogue(3);
    a.unlockStarBase = c.base;
    a.unlockStarScale = c.scale;
    a.UpdateCost();
    EXPECT_EQ(Prices(a), (std::vector<int>{0, c.step, 2 * c.step}));
  }
}

TEST(Catalogue, GetCanUnlockFiltersByKindAndPriceAndSkipsThePreviousResult) {
  StagesAsset a = Catalogue(5);
  // 0 unlocked; 1 star 2; 2 star 5; 3 gold 1; 4 star 1
  a.list[1]->unlockPrice = 2;
  a.list[2]->unlockPrice = 5;
  a.list[3]->unlockType = UnlockType::Gold;
  a.list[4]->unlockPrice = 1;
  // With a budget of 1 only entry 4 is affordable among the star entries. Entry 3 costs no more
  // but is of another kind.
  EXPECT_EQ(a.GetCanUnlock(UnlockType::Star, 1, false), a.list[4]);
  EXPECT_EQ(a.lastCheck, a.list[4]);
  EXPECT_EQ(a.GetCanUnlock(UnlockType::Star, 1, false), nullptr);  // the only candidate was the last result
  EXPECT_EQ(a.lastCheck, a.list[4]);                                // unchanged by a miss
  // Entry 1 costs 2 and fits a budget of 4, entry 2 costs 5 and does not, and entry 4 is left out
  // as the previous result.
  EXPECT_EQ(a.GetCanUnlock(UnlockType::Star, 4, false), a.list[1]);
  EXPECT_EQ(a.GetCanUnlock(UnlockType::Gold, 1, false), a.list[3]);
  EXPECT_EQ(a.GetCanUnlock(UnlockType::Ads, 100, true), nullptr);

  // A fixed seed makes the draws repeatable. Clearing the last result lets the first draw choose
  // among all three star entries, whose prices 2, 5 and 1 are within the budget of 10. Later draws
  // each leave out the one before, so with three candidates there is always something to return.
  Random::Seed(7);
  a.lastCheck = nullptr;
  std::set<int> picked;
  for (int i = 0; i < 40; ++i) {
    Stage s = a.GetCanUnlock(UnlockType::Star, 10, true);
    ASSERT_TRUE(s);
    EXPECT_NE(s->index, 3);
    picked.insert(s->index);
  }
  // Over forty draws each candidate has to turn up, which a pick that always took the first match
  // would fail.
  EXPECT_EQ(picked, (std::set<int>{1, 2, 4}));
}

TEST(Catalogue, RenumberingAndIdOperationsReportDuplicatedIds) {
  log::Capture logs;
  StagesAsset a = Catalogue(4);
  a.list[0]->name = "Tom's room";
  a.list[1]->name = "Toms room";
  a.list[2]->name = "Level 3";
  a.list[3]->name.reset();
  // Apostrophes are dropped and spaces become underscores, so the first two names, though
  // different, end in the same id. Both entries are reported, each with its position. An entry
  // without a name gets no id and is not counted as a duplicate.
  a.UpdateIdByName();
  EXPECT_EQ(a.list[0]->id, "Toms_room");
  EXPECT_EQ(a.list[1]->id, "Toms_room");
  EXPECT_EQ(a.list[2]->id, "Level_3");
  EXPECT_EQ(a.list[3]->id, std::nullopt);
  EXPECT_EQ(logs.Count("0 Toms_room is Duplicated", log::Level::Error), 1);
  EXPECT_EQ(logs.Count("1 Toms_room is Duplicated", log::Level::Error), 1);
  EXPECT_EQ(logs.Count("is Duplicated"), 2);
  EXPECT_EQ(logs.Count("Update Id By Name"), 1);

  logs.Clear();
  // Parts the two equal ids, so that no duplicate may be reported after the reordering.
  a.list[1]->id = "other";
  // Indices 3, 1, 1, 0 sort stably to positions 3, 1, 2, 0.
  std::vector<Stage> before = a.list;
  a.list[0]->index = 3;
  a.list[1]->index = 1;
  a.list[2]->index = 1;
  a.list[3]->index = 0;
  a.OderByIndex();
  EXPECT_EQ(a.list, (std::vector<Stage>{before[3], before[1], before[2], before[0]}));
  EXPECT_EQ(logs.Count("is Duplicated"), 0);
  // Sorting moves the entries but leaves their index values at 0, 1, 1, 3. This second call turns
  // them into positions.
  a.UpdateIndex();
  EXPECT_EQ(Indices(a.list), (std::vector<int>{0, 1, 2, 3}));
}

// The first call unlocks the locked entries, and the second, finding everything unlocked, locks
// all but entry 0. An empty catalogue is accepted, although there is no first entry to keep.
TEST(Catalogue, UnlockAllTogglesAndKeepsTheFirstEntryUnlocked) {
  StagesAsset a = Catalogue(3);
  a.UnlockAll();
  EXPECT_EQ(Unlocked(a), (std::vector<bool>{true, true, true}));
  a.UnlockAll();
  EXPECT_EQ(Unlocked(a), (std::vector<bool>{true, false, false}));
  StagesAsset empty;
  empty.UnlockAll();
}

TEST(Catalogue, SavedShortRecordsOnlyRaiseFlags) {
  StagesAsset a = Catalogue(3);
  a.list[1]->isUnlocked = a.list[1]->isSelected = true;
  // Entry 2 stays locked; the part payment alone is what earns it a saved record.
  a.list[2]->unlockPay = 2;
  auto saved = a.ItemSaveList();
  ASSERT_EQ(saved.size(), 3u);  // 0 and 1 unlocked, 2 partly paid
  EXPECT_EQ(saved[2]->id, "Level_3");
  EXPECT_EQ(saved[2]->unlockPay, 2);
  EXPECT_FALSE(saved[2]->isUnlocked);
  EXPECT_EQ(saved[2]->name, std::nullopt);  // only the saved members are carried

  StagesAsset b = Catalogue(3);
  b.list[0]->isSelected = true;
  // This record leaves both flags unset although entry 0 is unlocked and selected. Its counters
  // are copied over, while the flags can only be raised by a record, never lowered.
  auto rec = std::make_shared<SaveData>();
  rec->id = "Level_1";
  rec->count = 4;
  rec->unlockPay = 1;
  auto up = std::make_shared<SaveData>();
  up->id = "Level_3";
  up->isUnlocked = up->isSelected = true;
  auto unknown = std::make_shared<SaveData>();
  unknown->id = "Level_9";
  // Records are matched by id. The one with an unknown id adds no entry, and the null pointer is
  // passed over.
  b.ConvertToData(std::vector<std::shared_ptr<SaveData>>{rec, up, unknown, nullptr});
  EXPECT_EQ(b.list[0]->count, 4);
  EXPECT_EQ(b.list[0]->unlockPay, 1);
  EXPECT_TRUE(b.list[0]->isUnlocked);  // not cleared by a record that says false
  EXPECT_TRUE(b.list[0]->isSelected);
  EXPECT_TRUE(b.list[2]->isUnlocked);
  EXPECT_TRUE(b.list[2]->isSelected);
  EXPECT_EQ(b.list.size(), 3u);
}

TEST(Catalogue, SavedStagesAreMatchedByIdOrAppendedThenRenumbered) {
  log::Capture logs;
  StagesAsset a = Catalogue(3);
  Stage known = MakeStage(1, true, false);
  // A stored index that disagrees with the list. The level and payment are taken over from this
  // record, but the index is replaced by the final renumbering.
  known->index = 42;
  known->level = 9;
  known->unlockPay = 3;
  Stage extra = MakeStage(5, true);
  extra->name = extra->id = "Level_bonus";
  // Level_2 matches entry 1 and updates it. Level_bonus matches nothing, so that very record, not
  // a copy, is put at the end, where its index changes from 5 to 3. The null between them shows
  // that one bad record does not end the merge.
  a.ConvertToData(std::vector<Stage>{known, nullptr, extra});
  ASSERT_EQ(a.list.size(), 4u);
  EXPECT_EQ(a.list[1]->level, 9);
  EXPECT_EQ(a.list[1]->unlockPay, 3);
  EXPECT_TRUE(a.list[1]->isUnlocked);
  EXPECT_EQ(a.list[3], extra);
  EXPECT_EQ(Indices(a.list), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(logs.Count("ConvertToData", log::Level::Error), 1);  // the null record, and the loop went on
}

TEST(Catalogue, ResetRestoresTheAuthoredState) {
  log::Capture logs;
  StagesAsset a = Catalogue(3);
  for (auto& s : a.list) {
    s->isUnlocked = true;
    s->count = s->countHit = s->unlockPay = 5;
    s->successCount = 2;
    s->saveStep = std::vector<StageStepData>{{0, MakeupStep::LIPSTICK}};
    s->index = 10;
    s->level = 20;
  }
  // Gives the reset both a remembered current record and a selected flag to clear.
  a.SetCurrent(a.list[2]);
  a.ResetData();
  // Has to be checked before Current() is called, since that call chooses and selects a stage
  // again.
  EXPECT_EQ(a.current, nullptr);
  EXPECT_EQ(Unlocked(a), (std::vector<bool>{true, false, false}));
  for (size_t i = 0; i < a.list.size(); ++i) {
    const StageData& s = *a.list[i];
    EXPECT_EQ(s.index, static_cast<int>(i));
    EXPECT_EQ(s.level, static_cast<int>(i) + 1);
    EXPECT_FALSE(s.isSelected);
    // A sum will do here because none of the counters was given a negative value.
    EXPECT_EQ(s.count + s.countHit + s.unlockPay + s.successCount, 0);
    EXPECT_EQ(s.saveStep, std::nullopt);
  }
  EXPECT_EQ(logs.Count("Reset Level "), 1);
  EXPECT_EQ(a.Current(), a.list[0]);
}

TEST(StageCatalogue, LookUpsByIndexAndName) {
  StagesAsset a = Catalogue(4);
  EXPECT_EQ(a.StageStatus(2), a.list[2]);
  // An unknown index falls back to the first stage, unlike GetCurrent, which returns null. Only an
  // empty catalogue gives null here.
  EXPECT_EQ(a.StageStatus(99), a.list[0]);
  EXPECT_EQ(StagesAsset().StageStatus(0), nullptr);

  struct Case {
    const char* name;
    int min, max;
    int found;  // -1 for none
  };
  // Both bounds are inclusive: 1..1 still finds Level_2 and 2..3 misses it. A reversed range finds
  // nothing, an upper bound past the end is allowed, and the name is compared with case.
  const Case cases[] = {{"Level_2", 0, 3, 1}, {"Level_2", 1, 1, 1}, {"Level_2", 2, 3, -1},
                        {"Level_2", 3, 0, -1}, {"level_2", 0, 3, -1}, {"Level_9", 0, 9, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.min) + ".." + std::to_string(c.max));
    EXPECT_EQ(a.FindStage(c.name, c.min, c.max), c.found < 0 ? nullptr : a.list[static_cast<size_t>(c.found)]);
  }
}

TEST(StageCatalogue, SelectionAndTheFurthestUnlockedStage) {
  StagesAsset a = Catalogue(4);
  for (auto& s : a.list) s->isUnlocked = false;
  // No stage unlocked and none current: the first becomes current, unlocked and selected.
  EXPECT_EQ(a.MaxStageUnlock(), a.list[0]);
  EXPECT_TRUE(a.list[0]->isUnlocked);
  a.list[2]->isUnlocked = true;
  // Entry 0 is still the selected one, so this answer comes from the unlocked flags and not from
  // the selection.
  EXPECT_EQ(a.MaxStageUnlock(), a.list[2]);

  EXPECT_EQ(a.StageSelect(2), a.list[2]);
  EXPECT_TRUE(a.list[2]->isSelected);
  EXPECT_FALSE(a.list[0]->isSelected);
  EXPECT_EQ(a.StageSelect(77), a.list[2]);  // unknown index: unchanged

  // Next: the next unlocked stage after the current one.
  a.StageSelect(0);
  // Entry 1 is locked and is skipped.
  EXPECT_EQ(a.Next(), a.list[2]);
  EXPECT_EQ(a.Next(), a.list[2]);  // nothing further unlocked
}

TEST(StageCatalogue, TheSavedStageWithTheSameLevelTakesOverItsProgress) {
  StagesAsset a = Catalogue(8);
  a.list[0]->background = "authored";
  ChangedSpy spy;
  // The saved records match the catalogue only by level; the name, id and index are deliberately
  // wrong. Only level 5 is marked as selected, so just one change event is expected out of the
  // five loads.
  for (int level = 1; level <= 5; ++level) {
    StageData saved = *MakeStage(level - 1, true, level == 5);
    saved.name = saved.id = "renamed";  // name, id, index and level stay the catalogue's
    saved.index = 30 + level;
    saved.successCount = level;
    saved.background = level == 1 ? std::optional<std::string>() : "bg" + std::to_string(level);
    if (level == 5) saved.saveStep = std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}, {1, MakeupStep::POWDER}};
    a.LoadLevelFromData(saved);
  }
  // Its level is 41 in a catalogue of eight. It matches nothing, and this call does not append it.
  StageData appended = *MakeStage(40, true, false);  // appended at run time past the authored list
  a.LoadLevelFromData(appended);

  EXPECT_EQ(a.list.size(), 8u);
  EXPECT_EQ(Unlocked(a), (std::vector<bool>{true, true, true, true, true, false, false, false}));
  EXPECT_EQ(a.Current(), a.list[4]);
  EXPECT_EQ(spy.calls, 1);
  int selected = 0;
  // Adds one for each selected entry; merging must leave exactly one.
  for (auto& s : a.list) selected += s->isSelected;
  EXPECT_EQ(selected, 1);
  for (int i = 0; i < 5; ++i) {
    const StageData& s = *a.list[static_cast<size_t>(i)];
    EXPECT_EQ(s.name, "Level_" + std::to_string(i + 1));
    EXPECT_EQ(s.id, s.name);
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.level, i + 1);
    EXPECT_EQ(s.successCount, i + 1);
  }
  EXPECT_EQ(a.list[0]->background, std::nullopt);  // the saved absent background replaces the authored one
  EXPECT_EQ(a.list[1]->background, "bg2");
  EXPECT_EQ(a.list[4]->saveStep->size(), 2u);
}

TEST(StageCatalogue, AuthoringAddsAndUpdatesStages) {
  log::Capture logs;
  StagesAsset a = Catalogue(2);
  // The argument is the length to reach, not the number to add: two stages grow to four. A smaller
  // target leaves the list as it is and does not cut it.
  a.AddLevel(4);
  ASSERT_EQ(a.list.size(), 4u);
  EXPECT_EQ(a.list[3]->name, "Level_4");
  EXPECT_EQ(a.list[3]->id, "Level_4");
  EXPECT_EQ(a.list[3]->level, 4);
  EXPECT_EQ(a.list[3]->index, 0);  // until renumbered
  EXPECT_FALSE(a.list[3]->isUnlocked);
  a.AddLevel(3);  // already that long
  EXPECT_EQ(a.list.size(), 4u);

  // Gives the entry progress to lose: an update of the authored data also drops its saved steps,
  // back to no list at all.
  a.list[1]->saveStep = std::vector<StageStepData>{};
  a.UpdateData(1, "Level_20", "beach");
  EXPECT_EQ(a.list[1]->name, "Level_20");
  EXPECT_EQ(a.list[1]->id, "Level_20");
  EXPECT_EQ(a.list[1]->background, "beach");
  EXPECT_EQ(a.list[1]->saveStep, std::nullopt);
  // There is no entry 9, so the call only logs.
  a.UpdateData(9, "Level_9", "x");
  EXPECT_EQ(logs.Count("Update Failed Level 9"), 1);
}

}  // namespace
}  // namespace mk::test
