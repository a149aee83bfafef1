#pragma once
// The plain records of the game's data: catalogue entries (SaveData and the
// per-level StageData), the save-file root (GameData) and the tunable
// settings (GameConfig). They validate nothing; readers of a save file
// tolerate missing members and none values, so every field has a default.
//
// Each record declares its stored members once, in `Members`: name, member
// pointer and order, the wire type following from the member's C++ type.
// That one table drives the save file in both directions, its JSON form and
// the catalogue files (see detail/RecordMembers.h). A record built on another
// lists the base first, as C++ lays it out; the save file writes a record's
// own members before its base's, as the .NET formatter does.
//
// A visitor `v` takes `v.template Base<B>()` and `v.Member(name, &R::field)`.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/MakeupStep.h"

namespace mk {

// What unlocks a catalogue entry. A save file may hold any 32-bit value here.
enum class UnlockType : int32_t { None = 0, Gold = 1, Gem = 2, Ads = 3, Star = 4, All = 9999 };

// The name authors and logs use for a kind of payment ("Star"); "?" for a
// number outside the enumeration.
const char* UnlockTypeName(UnlockType type);
std::optional<UnlockType> UnlockTypeFromName(std::string_view name);

// The class name an enumeration has in the save file, and how authors may
// name its values in catalogue files.
template <class E>
struct EnumTraits;
template <>
struct EnumTraits<UnlockType> {
  static constexpr std::string_view kName = "UnlockType";
  static constexpr std::string_view kWhat = "unlock type";
  static std::optional<UnlockType> FromName(std::string_view n) { return UnlockTypeFromName(n); }
};
template <>
struct EnumTraits<MakeupStep> {
  static constexpr std::string_view kName = "MakeupStep";
  static constexpr std::string_view kWhat = "step";
  static std::optional<MakeupStep> FromName(std::string_view n) { return MakeupStepFromName(n); }
};

// Base record of every catalogue entry. Strings may be absent (none), which
// is not the same as empty: both survive a save.
struct SaveData {
  std::optional<std::string> name;  // for a stage, its level's content address ("Level_1")
  std::optional<std::string> id;    // for a stage, equal to name
  std::optional<std::string> idThumb;
  int32_t index = 0;
  std::optional<std::string> description;
  UnlockType unlockType = UnlockType::Star;
  int32_t unlockPrice = 1;
  bool isUnlocked = false;
  bool isSelected = false;
  int32_t count = 0;
  int32_t countHit = 0;
  int32_t unlockPay = 0;

  SaveData() = default;
  // Applies the defaults, then sets these eight fields.
  SaveData(int32_t index, std::optional<std::string> id, std::optional<std::string> name,
           std::optional<std::string> description, bool isSelected, bool isUnlocked, int32_t unlockPrice,
           UnlockType unlockType);
  // Catalogues may hold entries through a SaveData pointer.
  virtual ~SaveData() = default;
  SaveData(const SaveData&) = default;
  SaveData(SaveData&&) = default;
  SaveData& operator=(const SaveData&) = default;
  SaveData& operator=(SaveData&&) = default;

  // Every entry can be unlocked today; kept as a hook for the unlock rules.
  bool isCanUnlock() const { return true; }

  bool operator==(const SaveData&) const = default;

  static constexpr std::string_view kName = "SaveData";
  template <class V>
  static void Members(V& v) {
    v.Member("name", &SaveData::name);
    v.Member("id", &SaveData::id);
    v.Member("idThumb", &SaveData::idThumb);
    v.Member("index", &SaveData::index);
    v.Member("description", &SaveData::description);
    v.Member("unlockType", &SaveData::unlockType);
    v.Member("unlockPrice", &SaveData::unlockPrice);
    v.Member("isUnlocked", &SaveData::isUnlocked);
    v.Member("isSelected", &SaveData::isSelected);
    v.Member("count", &SaveData::count);
    v.Member("countHit", &SaveData::countHit);
    v.Member("unlockPay", &SaveData::unlockPay);
  }
};

struct ItemExtend {
  static bool IsCanUnlock(const SaveData& item);
};

// One finished step of a level in progress.
struct StageStepData {
  int32_t index = 0;  // position of the step in the level's step list
  MakeupStep step = MakeupStep::FACIAL_FOAM_SPRAY;  // the value 0, as a new record has it

  bool operator==(const StageStepData&) const = default;

  static constexpr std::string_view kName = "StageStepData";
  template <class V>
  static void Members(V& v) {
    v.Member("index", &StageStepData::index);
    v.Member("step", &StageStepData::step);
  }
};

struct StageData : SaveData {
  int32_t level = 0;  // the number shown to the player, from 1
  int32_t successCount = 0;
  std::optional<std::string> background;  // name stem of the win background picture
  // Finished steps while the level is in progress; none when it has not been
  // started or has been won.
  std::optional<std::vector<StageStepData>> saveStep;

  using SaveData::SaveData;
  StageData() = default;

  bool operator==(const StageData&) const = default;

  static constexpr std::string_view kName = "StageData";
  template <class V>
  static void Members(V& v) {
    v.template Base<SaveData>();
    v.Member("level", &StageData::level);
    v.Member("successCount", &StageData::successCount);
    v.Member("background", &StageData::background);
    v.Member("saveStep", &StageData::saveStep);
  }
};

// Reserved for player-wide data; empty today.
struct UserData {
  bool operator==(const UserData&) const = default;

  static constexpr std::string_view kName = "UserData";
  template <class V>
  static void Members(V&) {}
};

// Root of the save file.
struct GameData {
  // Null only when a file says so; a new record always has one.
  std::shared_ptr<UserData> user = std::make_shared<UserData>();
  // The stages are the catalogue's own records, shared with it so a save
  // writes their current values. A list read from a file or JSON never holds
  // null elements (they are dropped); one built in memory may, and is then
  // written with null elements.
  std::optional<std::vector<std::shared_ptr<StageData>>> stages = std::vector<std::shared_ptr<StageData>>{};
  int32_t typeMap = -1;
  bool isSetupRemoteConfig = false;

  static constexpr std::string_view kName = "GameData";
  template <class V>
  static void Members(V& v) {
    v.Member("user", &GameData::user);
    v.Member("stages", &GameData::stages);
    v.Member("typeMap", &GameData::typeMap);
    v.Member("isSetupRemoteConfig", &GameData::isSetupRemoteConfig);
  }
};

// Tunable settings; the remote configuration overwrites some at run time. Not
// part of the save file.
struct GameConfig {
  int32_t timePlayToShowAds = 30;  // seconds between interstitials
  int32_t timePlayToShowAdsLong = 45;
  bool isShowRate = false;
  int32_t showRateLevel = 3;  // offered when the current stage's level is showRateLevel + 1
  bool isShowAOA = false;
  bool isSwitchApp = false;
  int32_t backgroundImage = 0;
  int32_t levelStartCheck = 10;
  int32_t levelCountdown = 3;

  bool operator==(const GameConfig&) const = default;

  static constexpr std::string_view kName = "GameConfig";
  template <class V>
  static void Members(V& v) {
    v.Member("timePlayToShowAds", &GameConfig::timePlayToShowAds);
    v.Member("timePlayToShowAdsLong", &GameConfig::timePlayToShowAdsLong);
    v.Member("isShowRate", &GameConfig::isShowRate);
    v.Member("showRateLevel", &GameConfig::showRateLevel);
    v.Member("isShowAOA", &GameConfig::isShowAOA);
    v.Member("isSwitchApp", &GameConfig::isSwitchApp);
    v.Member("backgroundImage", &GameConfig::backgroundImage);
    v.Member("levelStartCheck", &GameConfig::levelStartCheck);
    v.Member("levelCountdown", &GameConfig::levelCountdown);
  }
};

}  // namespace mk
