#pragma once
// The authored catalogue of unlockable entries: an ordered list with one
// current (selected) entry, unlock rules by kind of payment with their price
// formulas, and the conversions between the catalogue and saved entries.
// The game uses the current-entry logic and the look-ups; the price rules,
// renumbering and bulk operations are for the content authors (the
// `makeover stages` tool).
#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/SaveRecords.h"
#include "engine/Component.h"  // TypeNameOf
#include "engine/Log.h"
#include "engine/Random.h"

namespace mk {

template <class T>
class BaseAsset {
  static_assert(std::is_base_of_v<SaveData, T>, "catalogue entries are SaveData records");

 public:
  using Entry = std::shared_ptr<T>;
  using List = std::vector<Entry>;
  // (the new current entry, the unlocked entries)
  using ChangedCallback = std::function<void(const Entry& current, const List& unlocked)>;

  int32_t unlockCoinBase = 100;  // price of the first coin-priced entry; lower bound
  float unlockCoinScale = 1;
  int32_t unlockCoinMax = 300;
  int32_t unlockAdsBase = 3;  // adverts to watch for the first advert-priced entry; lower bound
  float unlockAdsScale = 1;
  int32_t unlockAdsMax = 5;
  int32_t unlockLevelBase = 3;     // authored; no rule reads it
  float unlockLevelScale = 3;      // authored; no rule reads it
  int32_t unlockStarBase = 1;
  float unlockStarScale = 0.5f;
  bool useRandom = false;          // authored; no rule reads it
  Entry current;                   // not saved with the catalogue
  List list;                       // never holds null entries
  Entry lastCheck;                 // latest result of GetCanUnlock

  // The price settings a catalogue file holds; the entry list is written by
  // the catalogue after its own settings.
  template <class V>
  static void Members(V& v) {
    v.Member("unlockCoinBase", &BaseAsset::unlockCoinBase);
    v.Member("unlockCoinScale", &BaseAsset::unlockCoinScale);
    v.Member("unlockCoinMax", &BaseAsset::unlockCoinMax);
    v.Member("unlockAdsBase", &BaseAsset::unlockAdsBase);
    v.Member("unlockAdsScale", &BaseAsset::unlockAdsScale);
    v.Member("unlockAdsMax", &BaseAsset::unlockAdsMax);
    v.Member("unlockLevelBase", &BaseAsset::unlockLevelBase);
    v.Member("unlockLevelScale", &BaseAsset::unlockLevelScale);
    v.Member("unlockStarBase", &BaseAsset::unlockStarBase);
    v.Member("unlockStarScale", &BaseAsset::unlockStarScale);
    v.Member("useRandom", &BaseAsset::useRandom);
  }

  BaseAsset() = default;
  BaseAsset(const BaseAsset&) = default;
  BaseAsset& operator=(const BaseAsset&) = default;
  virtual ~BaseAsset() = default;

  // The current entry. A catalogue without a usable one falls back to the
  // last selected and unlocked entry, else makes its first entry current,
  // unlocked and selected. Null only for an empty list.
  Entry Current() {
    if (!current || NameOf(*current).empty()) current = LastSelectedUnlocked();
    if (current && !NameOf(*current).empty()) return current;
    current = list.empty() ? nullptr : list.front();
    if (current) {
      current->isUnlocked = true;
      current->isSelected = true;
    }
    return current;
  }

  // Moves the selection to `v` (not null) and tells the OnChanged listeners.
  void SetCurrent(const Entry& v) {
    if (v == current) return;
    if (current) current->isSelected = false;
    current = v;
    if (v) v->isSelected = true;
    Notify(current);
  }

  // The first entry in list order whose index is greater than `index`.
  Entry GetNext(int index) const {
    for (const Entry& e : list)
      if (e->index > index) return e;
    return nullptr;
  }

  // The first entry whose index equals `index`.
  Entry GetCurrent(int index) const {
    for (const Entry& e : list)
      if (e->index == index) return e;
    return nullptr;
  }

  // Back to the authored state: counters and selection cleared, only the
  // first entry unlocked, no current entry.
  virtual void ResetData() {
    for (size_t i = 0; i < list.size(); ++i) {
      T& e = *list[i];
      e.count = 0;
      e.countHit = 0;
      e.isSelected = false;
      e.isUnlocked = (i == 0);
      e.unlockPay = 0;
    }
    current = nullptr;
  }

  // Unlocked entries with a price that is not negative, in list order.
  List UnlockedList() const {
    List out;
    for (const Entry& e : list)
      if (e->isUnlocked && e->unlockPrice >= 0) out.push_back(e);
    return out;
  }

  // Short records of the entries worth saving (unlocked, or partly paid).
  std::vector<std::shared_ptr<SaveData>> ItemSaveList() const {
    std::vector<std::shared_ptr<SaveData>> out;
    for (const Entry& e : list) {
      if (!e->isUnlocked && e->unlockPay <= 0) continue;
      auto s = std::make_shared<SaveData>();
      s->id = e->id;
      s->isUnlocked = e->isUnlocked;
      s->isSelected = e->isSelected;
      s->count = e->count;
      s->unlockPay = e->unlockPay;
      out.push_back(std::move(s));
    }
    return out;
  }

  // Takes saved short records over, matched by id. Flags are only raised.
  void ConvertToData(const std::vector<std::shared_ptr<SaveData>>& saved) {
    for (const auto& s : saved) {
      if (!s) continue;
      Entry e = FindById(s->id);
      if (!e) continue;
      e->count = s->count;
      e->unlockPay = s->unlockPay;
      if (s->isUnlocked) e->isUnlocked = true;
      if (s->isSelected) e->isSelected = true;
    }
  }

  // Takes saved stages over, matched by id; a saved stage the catalogue
  // lacks is appended. One broken record is logged and skipped. Renumbers
  // the list at the end.
  void ConvertToData(const std::vector<std::shared_ptr<StageData>>& saved) {
    for (const auto& s : saved) {
      try {
        if (!s) throw std::runtime_error("a saved stage is null");
        Entry e = FindById(s->id);
        StageData* stage = e ? AsStage(e.get()) : nullptr;
        if (stage) {
          stage->index = s->index;
          stage->unlockPay = s->unlockPay;
          stage->level = s->level;
          if (s->isUnlocked) stage->isUnlocked = true;
          if (s->isSelected) stage->isSelected = true;
        } else if constexpr (std::is_convertible_v<std::shared_ptr<StageData>, Entry>) {
          list.push_back(s);
        } else {
          throw std::runtime_error("a saved stage cannot join a catalogue of " + TypeNameOf(typeid(T)));
        }
      } catch (const std::exception& ex) {
        log::Error(std::string("[BaseAsset] ConvertToData: ") + ex.what());
      }
    }
    UpdateIndex();
  }

  // A locked entry of this kind of payment affordable with `value`, other
  // than the previous result; picked at random or the first in list order.
  Entry GetCanUnlock(UnlockType unlockType, int value, bool random) {
    try {
      List candidates;
      for (const Entry& e : list) {
        if (e->isUnlocked || e->unlockType != unlockType || e->unlockPrice > value) continue;
        if (lastCheck && e->id == lastCheck->id) continue;
        candidates.push_back(e);
      }
      Entry found;
      if (!candidates.empty())
        found = random ? candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))]
                       : candidates.front();
      if (found) lastCheck = found;
      return found;
    } catch (const std::exception& ex) {
      log::Error(std::string("GetCanUnlockRandom: ") + ex.what());
      return nullptr;
    }
  }

  // Tells the OnChanged listeners about `data` without moving the selection.
  void SetChanged(const Entry& data) { Notify(data); }

  // Authoring: id = name without "'" and with "_" for " ".
  void UpdateIdByName() {
    for (const Entry& e : list) {
      if (!e->name) {
        e->id.reset();
        continue;
      }
      std::string id;
      for (char c : *e->name) {
        if (c == '\'') continue;
        id += (c == ' ') ? '_' : c;
      }
      e->id = std::move(id);
    }
    LogDuplicates();
    log::Info("Update Id By Name");
  }

  // Authoring: index = position in the list.
  void UpdateIndex() {
    for (size_t i = 0; i < list.size(); ++i) list[i]->index = static_cast<int32_t>(i);
    LogDuplicates();
  }

  // Authoring: stable sort by index. (Spelled as the authors know it.)
  void OderByIndex() {
    std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a->index < b->index; });
    LogDuplicates();
  }

  // Authoring: reprices the whole list. Every entry becomes star-priced first,
  // so in effect entry i costs i × round(starScale + starBase) stars and only
  // the first one is unlocked.
  void UpdateCost() {
    log::Info("UPDATE COST " + TypeNameOf(typeid(T)));
    for (size_t i = 0; i < list.size(); ++i) {
      T& e = *list[i];
      e.isUnlocked = (i == 0);
      e.unlockPrice = 0;
      e.unlockType = UnlockType::Star;
    }
    int adsBefore = 0, coinsBefore = 0;
    for (size_t i = 0; i < list.size(); ++i) {
      T& e = *list[i];
      if (e.unlockType == UnlockType::Ads || e.unlockType == UnlockType::Gold) {
        const bool ads = e.unlockType == UnlockType::Ads;
        const int base = ads ? unlockAdsBase : unlockCoinBase;
        const int max = ads ? unlockAdsMax : unlockCoinMax;
        const float scale = ads ? unlockAdsScale : unlockCoinScale;
        int& before = ads ? adsBefore : coinsBefore;
        int price = static_cast<int>(std::floor(scale * static_cast<float>(base * before) + static_cast<float>(base)));
        e.unlockPrice = std::clamp(price, base, std::max(base, max));
        ++before;
        log::Info(std::to_string(e.index) + " " + UnlockTypeName(e.unlockType) + " " + std::to_string(e.unlockPrice) +
                  " " + e.id.value_or(""));
      } else {
        if (i == 0 && e.unlockType == UnlockType::Star) e.isUnlocked = true;
        e.unlockPrice = static_cast<int32_t>(i) * RoundHalfEven(unlockStarScale + static_cast<float>(unlockStarBase));
      }
    }
  }

  // Authoring: unlocks everything, or locks everything when all were
  // unlocked; the first entry stays unlocked either way.
  void UnlockAll() {
    bool anyLocked = false;
    for (const Entry& e : list) anyLocked |= !e->isUnlocked;
    for (const Entry& e : list) e->isUnlocked = anyLocked;
    if (!list.empty()) list.front()->isUnlocked = true;
  }

  void ClearLog() {}

  // Listeners live for the whole run; the handle is for owners that go away
  // sooner (tests, tools).
  static int AddOnChanged(ChangedCallback cb) {
    static int next = 0;
    Callbacks().push_back({++next, std::move(cb)});
    return next;
  }
  static void RemoveOnChanged(int handle) {
    auto& cbs = Callbacks();
    cbs.erase(std::remove_if(cbs.begin(), cbs.end(), [handle](const auto& c) { return c.first == handle; }), cbs.end());
  }
  static size_t OnChangedCount() { return Callbacks().size(); }

 protected:
  Entry FindById(const std::optional<std::string>& id) const {
    for (const Entry& e : list)
      if (e->id == id) return e;
    return nullptr;
  }

 private:
  static std::vector<std::pair<int, ChangedCallback>>& Callbacks() {
    static std::vector<std::pair<int, ChangedCallback>> callbacks;
    return callbacks;
  }

  void Notify(const Entry& data) {
    if (Callbacks().empty()) return;
    // A listener may add or remove listeners.
    auto snapshot = Callbacks();
    List unlocked = UnlockedList();
    for (auto& [handle, cb] : snapshot) cb(data, unlocked);
  }

  static const std::string& NameOf(const T& e) {
    static const std::string empty;
    return e.name ? *e.name : empty;
  }

  Entry LastSelectedUnlocked() const {
    Entry found;
    for (const Entry& e : list)
      if (e->isSelected && e->isUnlocked) found = e;
    return found;
  }

  static StageData* AsStage(T* e) {
    if constexpr (std::is_base_of_v<StageData, T>) return e;
    else if constexpr (std::is_polymorphic_v<T>) return dynamic_cast<StageData*>(e);
    else return nullptr;
  }

  // Half-way cases go to the even neighbour, as the authors' tools always did.
  static int32_t RoundHalfEven(float x) {
    double v = static_cast<double>(x);
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) r = 2.0 * std::round(v / 2.0);
    return static_cast<int32_t>(r);
  }

  void LogDuplicates() const {
    for (const Entry& e : list) {
      int same = 0;
      for (const Entry& o : list) same += (o->id == e->id);
      if (same > 1) log::Error(std::to_string(e->index) + " " + e->id.value_or("") + " is Duplicated");
    }
  }
};

}  // namespace mk
