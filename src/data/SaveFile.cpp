// The save graph on top of the generic reader and encoder.
//
// Reading walks a fixed shape (GameData → list → array → StageData → list →
// array → StageStepData) and looks at nothing else, so the walk has a fixed
// depth: a reference that loops back to an ancestor meets a position that
// expects another kind of object and is dropped or reported, never followed
// forever. Shared step lists are copied into each stage, which a hostile file
// could use to multiply work; a budget tied to the input's size stops that.
#include "data/SaveFile.h"

#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/NrbfWriter.h"

namespace mk::nrbf {
namespace {

// Length of the UTF-8 sequence at i; `valid` tells whether it is well
// formed. An ill-formed one is its maximal subpart: the lead byte plus the
// continuation bytes that still fitted its ranges.
size_t Utf8Sequence(std::string_view s, size_t i, bool& valid) {
  const uint8_t b = uint8_t(s[i]);
  valid = b < 0x80;
  if (valid) return 1;
  size_t need = 0;
  uint8_t lo = 0x80, hi = 0xbf;  // range of the first continuation byte
  if (b >= 0xc2 && b <= 0xdf) {
    need = 1;
  } else if (b == 0xe0) {
    need = 2, lo = 0xa0;
  } else if ((b >= 0xe1 && b <= 0xec) || b == 0xee || b == 0xef) {
    need = 2;
  } else if (b == 0xed) {
    need = 2, hi = 0x9f;  // no surrogates
  } else if (b == 0xf0) {
    need = 3, lo = 0x90;
  } else if (b >= 0xf1 && b <= 0xf3) {
    need = 3;
  } else if (b == 0xf4) {
    need = 3, hi = 0x8f;  // nothing above U+10FFFF
  } else {
    return 1;
  }
  for (size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return k;
    const uint8_t c = uint8_t(s[i + k]);
    if (c < (k == 1 ? lo : 0x80) || c > (k == 1 ? hi : 0xbf)) return k;
  }
  valid = true;
  return need + 1;
}

// Well-formed UTF-8 is copied as it is; each ill-formed subpart becomes
// U+FFFD, as .NET's own decoder reads it.
std::string ToUtf8(std::string_view s) {
  size_t i = 0;
  bool valid = true;
  while (i < s.size()) {
    const size_t n = Utf8Sequence(s, i, valid);
    if (!valid) break;
    i += n;
  }
  if (i == s.size()) return std::string(s);
  std::string out(s.substr(0, i));
  while (i < s.size()) {
    const size_t n = Utf8Sequence(s, i, valid);
    if (valid) {
      out.append(s.substr(i, n));
    } else {
      out.append("\xef\xbf\xbd");
    }
    i += n;
  }
  return out;
}

enum class StageField : uint8_t {
  Unknown, Level, SuccessCount, Background, SaveStep, Name, Id, IdThumb, Index, Description,
  UnlockType, UnlockPrice, IsUnlocked, IsSelected, Count, CountHit, UnlockPay,
};

StageField StageFieldOf(std::string_view name) {
  static const std::pair<std::string_view, StageField> kFields[] = {
      {"level", StageField::Level},           {"successCount", StageField::SuccessCount},
      {"background", StageField::Background}, {"saveStep", StageField::SaveStep},
      {"name", StageField::Name},             {"id", StageField::Id},
      {"idThumb", StageField::IdThumb},       {"index", StageField::Index},
      {"description", StageField::Description}, {"unlockType", StageField::UnlockType},
      {"unlockPrice", StageField::UnlockPrice}, {"isUnlocked", StageField::IsUnlocked},
      {"isSelected", StageField::IsSelected}, {"count", StageField::Count},
      {"countHit", StageField::CountHit},     {"unlockPay", StageField::UnlockPay},
  };
  for (const auto& [n, f] : kFields)
    if (n == name) return f;
  return StageField::Unknown;
}

class SaveReader {
 public:
  SaveReader(const Graph& g, size_t inputSize)
      : g_(g), stepBudget_(inputSize), stageTables_(g.classes.size()), simpleNames_(g.classes.size()) {}

  Result<GameData> Run() {
    const Node& root = g_.nodes[g_.root];
    if (root.kind != NodeKind::Class)
      return NrbfError{"root object at byte " + std::to_string(root.offset) + " is " +
                           (root.kind == NodeKind::Array ? "an array" : "a string") + ", not GameData",
                       root.offset};
    const std::string_view rootClass = g_.ClassOf(root).name;
    if (SimpleClassName(rootClass) != "GameData")
      return NrbfError{"root object at byte " + std::to_string(root.offset) + " is a " + PrintableName(rootClass) +
                           ", not GameData",
                       root.offset};
    GameData data;
    const ClassInfo& c = g_.ClassOf(root);
    for (uint32_t k = 0; k < c.memberCount; ++k) {
      const std::string_view name = g_.memberNames[c.firstMember + k];
      const Value& v = g_.values[root.first + k];
      Where where{&root, name};
      bool ok = true;
      if (name == "user") {
        ok = User(where, v, data.user);
      } else if (name == "stages") {
        ok = Stages(where, v, data.stages);
      } else if (name == "typeMap") {
        ok = Int(where, v, data.typeMap);
      } else if (name == "isSetupRemoteConfig") {
        ok = Bool(where, v, data.isSetupRemoteConfig);
      }
      if (!ok) return std::move(error_);
    }
    return data;
  }

 private:
  struct Where {
    const Node* owner;
    std::string_view member;
  };

  const Graph& g_;
  NrbfError error_;
  size_t stepBudget_;
  std::unordered_map<uint32_t, std::shared_ptr<StageData>> stageByNode_;
  // Per class index: which StageData field each member slot fills, worked
  // out once per class rather than once per stage.
  std::vector<std::vector<StageField>> stageTables_;
  std::vector<std::string_view> simpleNames_;  // per class index, filled on first use

  std::string Describe(const Value& v) const {
    switch (v.kind) {
      case ValueKind::Null:
      case ValueKind::NullRun: return "null";
      case ValueKind::Primitive: return std::string("a value of type ") + PrimitiveTypeName(v.type);
      case ValueKind::Reference: return "an unresolved reference";
      case ValueKind::Node: break;
    }
    const Node& n = g_.nodes[v.node()];
    if (n.kind == NodeKind::String) return "a string";
    if (n.kind == NodeKind::Array) return "an array";
    return "an object of class " + PrintableName(g_.ClassOf(n).name);
  }

  bool Fail(const Where& w, const std::string& what) {
    const std::string_view cls = SimpleClassName(g_.ClassOf(*w.owner).name);
    error_ = {PrintableName(cls) + " at byte " + std::to_string(w.owner->offset) + ", member '" +
                  PrintableName(w.member) + "': " + what,
              w.owner->offset};
    return false;
  }

  bool Expected(const Where& w, const char* what, const Value& v) {
    return Fail(w, std::string("expected ") + what + ", found " + Describe(v));
  }

  const Node* ClassNode(const Value& v) const {
    if (v.kind != ValueKind::Node) return nullptr;
    const Node& n = g_.nodes[v.node()];
    return n.kind == NodeKind::Class ? &n : nullptr;
  }

  bool Int(const Where& w, const Value& v, int32_t& out) {
    if (v.kind == ValueKind::Null) return true;
    if (v.IsSignedInteger()) {
      if (v.i < std::numeric_limits<int32_t>::min() || v.i > std::numeric_limits<int32_t>::max())
        return Fail(w, "value " + std::to_string(v.i) + " does not fit a 32-bit integer");
      out = int32_t(v.i);
      return true;
    }
    if (v.IsUnsignedInteger()) {
      if (v.u > uint64_t(std::numeric_limits<int32_t>::max()))
        return Fail(w, "value " + std::to_string(v.u) + " does not fit a 32-bit integer");
      out = int32_t(v.u);
      return true;
    }
    return Expected(w, "an integer", v);
  }

  bool Bool(const Where& w, const Value& v, bool& out) {
    if (v.kind == ValueKind::Null) return true;
    if (v.kind == ValueKind::Primitive && v.type == PrimitiveType::Boolean) {
      out = v.i != 0;
      return true;
    }
    return Expected(w, "a Boolean", v);
  }

  bool Str(const Where& w, const Value& v, std::optional<std::string>& out) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return true;
    }
    if (v.kind == ValueKind::Primitive && v.type == PrimitiveType::String) {
      out = ToUtf8(v.text);
      return true;
    }
    if (v.kind == ValueKind::Node && g_.nodes[v.node()].kind == NodeKind::String) {
      out = ToUtf8(g_.nodes[v.node()].text);
      return true;
    }
    return Expected(w, "a string", v);
  }

  // Enums are boxed value types with one member `value__`; a bare integer is
  // accepted as well.
  bool Enum(const Where& w, const Value& v, int32_t& out) {
    if (const Node* n = ClassNode(v)) {
      const Value* inner = g_.Member(*n, "value__");
      if (!inner) return Fail(w, "enum object of class " + PrintableName(g_.ClassOf(*n).name) + " has no value__");
      return Int(Where{n, "value__"}, *inner, out);
    }
    return Int(w, v, out);
  }

  bool User(const Where& w, const Value& v, std::shared_ptr<UserData>& out) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return true;
    }
    if (!ClassNode(v)) return Expected(w, "a UserData object", v);
    out = std::make_shared<UserData>();
    return true;
  }

  // A generic list: its first `_size` elements of `_items`, handed to `each`
  // one by one (null runs skipped without expanding them). A missing `_size`
  // takes the whole array; an out-of-range one is clamped to it.
  template <class Each>
  bool List(const Where& w, const Value& v, bool& isNull, Each&& each) {
    isNull = v.kind == ValueKind::Null;
    if (isNull) return true;
    const Node* list = ClassNode(v);
    if (!list) return Expected(w, "a list", v);
    const Value* items = g_.Member(*list, "_items");
    if (!items) return Fail(w, "the list object of class " + PrintableName(g_.ClassOf(*list).name) + " has no _items");
    if (items->kind == ValueKind::Null) return true;
    const Node* array = items->kind == ValueKind::Node ? &g_.nodes[items->node()] : nullptr;
    if (!array || array->kind != NodeKind::Array) return Expected(Where{list, "_items"}, "an array", *items);
    int64_t size = array->length;
    if (const Value* sizeValue = g_.Member(*list, "_size"); sizeValue && sizeValue->kind != ValueKind::Null) {
      int32_t s = 0;
      if (!Int(Where{list, "_size"}, *sizeValue, s)) return false;
      size = std::clamp<int64_t>(s, 0, array->length);
    }
    int64_t taken = 0;
    for (const Value& e : g_.ValuesOf(*array)) {
      if (taken >= size) break;
      taken += e.span();
      if (e.kind == ValueKind::NullRun || e.kind == ValueKind::Null) continue;
      if (!each(e)) return false;
    }
    return true;
  }

  const Node* ElementOfClass(const Value& e, std::string_view simpleName) {
    const Node* n = ClassNode(e);
    if (!n) return nullptr;
    std::string_view& known = simpleNames_[n->classIndex];
    if (known.empty()) known = SimpleClassName(g_.ClassOf(*n).name);
    return known == simpleName ? n : nullptr;
  }

  bool Stages(const Where& w, const Value& v, std::optional<std::vector<std::shared_ptr<StageData>>>& out) {
    std::vector<std::shared_ptr<StageData>> stages;
    bool isNull = false;
    const bool ok = List(w, v, isNull, [&](const Value& e) {
      const Node* n = ElementOfClass(e, "StageData");
      if (!n) return true;  // another kind of object: not ours to read
      auto& known = stageByNode_[e.node()];
      if (!known) {
        known = std::make_shared<StageData>();
        if (!Stage(*n, *known)) return false;
      }
      stages.push_back(known);
      return true;
    });
    if (!ok) return false;
    if (isNull) {
      out.reset();
    } else {
      out = std::move(stages);
    }
    return true;
  }

  const std::vector<StageField>& StageTable(const Node& n) {
    auto& table = stageTables_[n.classIndex];
    const ClassInfo& c = g_.ClassOf(n);
    if (table.size() != c.memberCount) {
      table.resize(c.memberCount);
      for (uint32_t k = 0; k < c.memberCount; ++k) table[k] = StageFieldOf(g_.memberNames[c.firstMember + k]);
    }
    return table;
  }

  bool Stage(const Node& n, StageData& s) {
    const auto& table = StageTable(n);
    const ClassInfo& c = g_.ClassOf(n);
    for (uint32_t k = 0; k < c.memberCount; ++k) {
      const Value& v = g_.values[n.first + k];
      const Where w{&n, g_.memberNames[c.firstMember + k]};
      bool ok = true;
      switch (table[k]) {
        case StageField::Unknown: break;
        case StageField::Level: ok = Int(w, v, s.level); break;
        case StageField::SuccessCount: ok = Int(w, v, s.successCount); break;
        case StageField::Background: ok = Str(w, v, s.background); break;
        case StageField::SaveStep: ok = Steps(w, v, s.saveStep); break;
        case StageField::Name: ok = Str(w, v, s.name); break;
        case StageField::Id: ok = Str(w, v, s.id); break;
        case StageField::IdThumb: ok = Str(w, v, s.idThumb); break;
        case StageField::Index: ok = Int(w, v, s.index); break;
        case StageField::Description: ok = Str(w, v, s.description); break;
        case StageField::UnlockType: {
          int32_t raw = int32_t(s.unlockType);
          ok = Enum(w, v, raw);
          s.unlockType = static_cast<UnlockType>(raw);
          break;
        }
        case StageField::UnlockPrice: ok = Int(w, v, s.unlockPrice); break;
        case StageField::IsUnlocked: ok = Bool(w, v, s.isUnlocked); break;
        case StageField::IsSelected: ok = Bool(w, v, s.isSelected); break;
        case StageField::Count: ok = Int(w, v, s.count); break;
        case StageField::CountHit: ok = Int(w, v, s.countHit); break;
        case StageField::UnlockPay: ok = Int(w, v, s.unlockPay); break;
      }
      if (!ok) return false;
    }
    return true;
  }

  bool Steps(const Where& w, const Value& v, std::optional<std::vector<StageStepData>>& out) {
    std::vector<StageStepData> steps;
    bool isNull = false;
    const bool ok = List(w, v, isNull, [&](const Value& e) {
      const Node* n = ElementOfClass(e, "StageStepData");
      if (!n) return true;
      if (stepBudget_ == 0)
        return Fail(w, "the file shares step lists more often than its size can account for");
      --stepBudget_;
      StageStepData step;
      const ClassInfo& c = g_.ClassOf(*n);
      for (uint32_t k = 0; k < c.memberCount; ++k) {
        const std::string_view name = g_.memberNames[c.firstMember + k];
        const Value& mv = g_.values[n->first + k];
        const Where mw{n, name};
        if (name == "index") {
          if (!Int(mw, mv, step.index)) return false;
        } else if (name == "step") {
          int32_t raw = int32_t(step.step);
          if (!Enum(mw, mv, raw)) return false;
          step.step = static_cast<MakeupStep>(raw);
        }
      }
      steps.push_back(step);
      return true;
    });
    if (!ok) return false;
    if (isNull) {
      out.reset();
    } else {
      out = std::move(steps);
    }
    return true;
  }
};

// The capacity a List<T> reaches when its elements are added one by one.
int32_t ListCapacity(size_t size) {
  if (size == 0) return 0;
  size_t c = 4;
  while (c < size && c <= size_t(std::numeric_limits<int32_t>::max()) / 2) c *= 2;
  return int32_t(std::max(c, size));
}

class SaveWriter {
 public:
  explicit SaveWriter(const NrbfWriteOptions& options)
      : library_(options.libraryName),
        stageListName_("System.Collections.Generic.List`1[[StageData, " + library_ + "]]"),
        stepListName_("System.Collections.Generic.List`1[[StageStepData, " + library_ + "]]") {}

  std::vector<uint8_t> Write(const GameData& data) {
    const size_t stages = data.stages ? data.stages->size() : 0;
    w_.bytes().reserve(1024 + stages * 160);
    const int32_t root = NextId();
    w_.Header(root);
    lib_ = NextId();
    w_.Library(lib_, library_);

    const MemberSpec gameMembers[] = {
        {"user", Class("UserData")},
        {"stages", SystemClass(stageListName_)},
        {"typeMap", Primitive(PrimitiveType::Int32)},
        {"isSetupRemoteConfig", Primitive(PrimitiveType::Boolean)},
    };
    w_.ClassWithMembersAndTypes(root, "GameData", gameMembers, lib_);
    if (data.user) {
      Refer(Pending::User, nullptr);
    } else {
      w_.Null();
    }
    if (data.stages) {
      Refer(Pending::StageList, &*data.stages);
    } else {
      w_.Null();
    }
    w_.Int32(data.typeMap);
    w_.Boolean(data.isSetupRemoteConfig);

    // Objects go out in the order they were first referred to, as the .NET
    // formatter's queue does; strings and enums are written where they stand.
    for (size_t next = 0; next < queue_.size(); ++next) {
      const Pending p = queue_[next];
      switch (p.kind) {
        case Pending::User: WriteUser(p.id); break;
        case Pending::StageList: WriteStageList(p); break;
        case Pending::StageArray: WriteStageArray(p); break;
        case Pending::Stage: WriteStage(p.id, *static_cast<const StageData*>(p.object)); break;
        case Pending::StepList: WriteStepList(p); break;
        case Pending::StepArray: WriteStepArray(p); break;
        case Pending::Step: WriteStep(p.id, *static_cast<const StageStepData*>(p.object)); break;
      }
    }
    w_.MessageEnd();
    return w_.Take();
  }

 private:
  struct Pending {
    enum Kind : uint8_t { User, StageList, StageArray, Stage, StepList, StepArray, Step } kind;
    int32_t id;
    const void* object;
  };

  std::string library_;
  std::string stageListName_;
  std::string stepListName_;
  NrbfWriter w_;
  int32_t nextId_ = 1;
  int32_t lib_ = 0;
  std::vector<Pending> queue_;
  std::unordered_map<const StageData*, int32_t> stageIds_;
  // Object ids of the records that carried each class's metadata; 0 until written.
  int32_t userMeta_ = 0, stageListMeta_ = 0, stageMeta_ = 0, stepListMeta_ = 0, stepMeta_ = 0;
  int32_t unlockTypeMeta_ = 0, makeupStepMeta_ = 0;
  int32_t emptyStageArray_ = 0, emptyStepArray_ = 0;
  // Strings written for the stage being written, so equal strings within one
  // stage (id and name, typically) share one object as the game's do.
  std::vector<std::pair<std::string_view, int32_t>> stageStrings_;

  int32_t NextId() { return nextId_++; }

  TypeInfo Primitive(PrimitiveType t) const { return {BinaryType::Primitive, t, {}, 0}; }
  TypeInfo Class(std::string_view name) const { return {BinaryType::Class, PrimitiveType::None, name, lib_}; }
  TypeInfo SystemClass(std::string_view name) const {
    return {BinaryType::SystemClass, PrimitiveType::None, name, 0};
  }
  static TypeInfo StringType() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }

  int32_t Refer(Pending::Kind kind, const void* object) {
    const int32_t id = NextId();
    w_.Reference(id);
    queue_.push_back({kind, id, object});
    return id;
  }

  // The class record the first time, ClassWithId after.
  template <class Full>
  void ClassRecord(int32_t id, int32_t& meta, Full&& full) {
    if (meta != 0) {
      w_.ClassWithId(id, meta);
    } else {
      meta = id;
      full();
    }
  }

  void WriteUser(int32_t id) {
    ClassRecord(id, userMeta_, [&] { w_.ClassWithMembersAndTypes(id, "UserData", {}, lib_); });
  }

  void ListRecord(int32_t id, int32_t& meta, std::string_view listName, std::string_view arrayName, size_t size,
                  Pending::Kind arrayKind, const void* list) {
    ClassRecord(id, meta, [&] {
      const MemberSpec members[] = {
          {"_items", Class(arrayName)},
          {"_size", Primitive(PrimitiveType::Int32)},
          {"_version", Primitive(PrimitiveType::Int32)},
      };
      w_.SystemClassWithMembersAndTypes(id, listName, members);
    });
    // An empty List<T> holds the one shared empty T[] of its element type.
    int32_t& emptyArray = arrayKind == Pending::StageArray ? emptyStageArray_ : emptyStepArray_;
    if (size == 0 && emptyArray != 0) {
      w_.Reference(emptyArray);
    } else {
      const int32_t arrayId = Refer(arrayKind, list);
      if (size == 0) emptyArray = arrayId;
    }
    w_.Int32(int32_t(size));
    w_.Int32(int32_t(size));  // _version: one change per element added
  }

  void WriteStageList(const Pending& p) {
    const auto& stages = *static_cast<const std::vector<std::shared_ptr<StageData>>*>(p.object);
    ListRecord(p.id, stageListMeta_, stageListName_, "StageData[]", stages.size(), Pending::StageArray, p.object);
  }

  void WriteStepList(const Pending& p) {
    const auto& steps = *static_cast<const std::vector<StageStepData>*>(p.object);
    ListRecord(p.id, stepListMeta_, stepListName_, "StageStepData[]", steps.size(), Pending::StepArray, p.object);
  }

  void WriteStageArray(const Pending& p) {
    const auto& stages = *static_cast<const std::vector<std::shared_ptr<StageData>>*>(p.object);
    const int32_t capacity = ListCapacity(stages.size());
    w_.SingleArray(p.id, capacity, Class("StageData"));
    uint32_t nulls = 0;
    for (const auto& s : stages) {
      if (!s) {
        ++nulls;
        continue;
      }
      w_.Nulls(nulls);
      nulls = 0;
      if (const auto it = stageIds_.find(s.get()); it != stageIds_.end()) {
        w_.Reference(it->second);
      } else {
        stageIds_.emplace(s.get(), Refer(Pending::Stage, s.get()));
      }
    }
    w_.Nulls(nulls + uint32_t(capacity - int32_t(stages.size())));
  }

  void WriteStepArray(const Pending& p) {
    const auto& steps = *static_cast<const std::vector<StageStepData>*>(p.object);
    const int32_t capacity = ListCapacity(steps.size());
    w_.SingleArray(p.id, capacity, Class("StageStepData"));
    for (const auto& s : steps) Refer(Pending::Step, &s);
    w_.Nulls(uint32_t(capacity - int32_t(steps.size())));
  }

  void WriteString(const std::optional<std::string>& s) {
    if (!s) {
      w_.Null();
      return;
    }
    for (const auto& [text, id] : stageStrings_) {
      if (text == *s) {
        w_.Reference(id);
        return;
      }
    }
    const int32_t id = NextId();
    w_.String(id, *s);
    stageStrings_.emplace_back(*s, id);
  }

  // An enum field: a boxed value type written in place, with a negative id.
  void WriteEnum(const char* className, int32_t& meta, int32_t value) {
    const int32_t id = -NextId();
    ClassRecord(id, meta, [&] {
      const MemberSpec members[] = {{"value__", Primitive(PrimitiveType::Int32)}};
      w_.ClassWithMembersAndTypes(id, className, members, lib_);
    });
    w_.Int32(value);
  }

  void WriteStage(int32_t id, const StageData& s) {
    ClassRecord(id, stageMeta_, [&] {
      const MemberSpec members[] = {
          {"level", Primitive(PrimitiveType::Int32)},
          {"successCount", Primitive(PrimitiveType::Int32)},
          {"background", StringType()},
          {"saveStep", SystemClass(stepListName_)},
          {"name", StringType()},
          {"id", StringType()},
          {"idThumb", StringType()},
          {"index", Primitive(PrimitiveType::Int32)},
          {"description", StringType()},
          {"unlockType", Class("UnlockType")},
          {"unlockPrice", Primitive(PrimitiveType::Int32)},
          {"isUnlocked", Primitive(PrimitiveType::Boolean)},
          {"isSelected", Primitive(PrimitiveType::Boolean)},
          {"count", Primitive(PrimitiveType::Int32)},
          {"countHit", Primitive(PrimitiveType::Int32)},
          {"unlockPay", Primitive(PrimitiveType::Int32)},
      };
      w_.ClassWithMembersAndTypes(id, "StageData", members, lib_);
    });
    stageStrings_.clear();
    w_.Int32(s.level);
    w_.Int32(s.successCount);
    WriteString(s.background);
    if (s.saveStep) {
      Refer(Pending::StepList, &*s.saveStep);
    } else {
      w_.Null();
    }
    WriteString(s.name);
    WriteString(s.id);
    WriteString(s.idThumb);
    w_.Int32(s.index);
    WriteString(s.description);
    WriteEnum("UnlockType", unlockTypeMeta_, int32_t(s.unlockType));
    w_.Int32(s.unlockPrice);
    w_.Boolean(s.isUnlocked);
    w_.Boolean(s.isSelected);
    w_.Int32(s.count);
    w_.Int32(s.countHit);
    w_.Int32(s.unlockPay);
  }

  void WriteStep(int32_t id, const StageStepData& s) {
    ClassRecord(id, stepMeta_, [&] {
      const MemberSpec members[] = {
          {"index", Primitive(PrimitiveType::Int32)},
          {"step", Class("MakeupStep")},
      };
      w_.ClassWithMembersAndTypes(id, "StageStepData", members, lib_);
    });
    w_.Int32(s.index);
    WriteEnum("MakeupStep", makeupStepMeta_, int32_t(s.step));
  }
};

}  // namespace

Result<GameData> ReadGameData(std::span<const uint8_t> bytes) {
  auto graph = ReadGraph(bytes);
  if (!graph) return graph.error();
  return SaveReader(graph.value(), bytes.size()).Run();
}

std::vector<uint8_t> WriteGameData(const GameData& data, const NrbfWriteOptions& options) {
  return SaveWriter(options).Write(data);
}

}  // namespace mk::nrbf
