// The save graph on top of the generic reader and encoder, both driven by the
// records' member tables: a member's name, order and C++ type say how it is
// written and where a value read by name goes. A read goes to the direct
// reader (SaveDirectRead.cpp) first; what it does not take comes here.
//
// Reading walks the records' fixed shape (GameData → list → array →
// StageData → list → array → StageStepData) and looks at nothing else, so the
// walk has a fixed depth: a reference that loops back to an ancestor meets a
// position that expects another kind of object and is dropped or reported,
// never followed forever. Shared lists and objects could make the walk visit
// the same values over and over; a budget tied to the input's size stops that.
#include "data/SaveFile.h"

#include <algorithm>
#include <limits>
#include <deque>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "data/detail/RecordMembers.h"
#include "data/detail/SaveReadPaths.h"
#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/NrbfWriter.h"
#include "engine/Utf8.h"

namespace mk::nrbf {
namespace {

using detail::ElementRecord;
using detail::ForEachMember;
using detail::ForEachMemberOwnFirst;
using detail::IsSharedPtr;
using detail::MemberIndex;
using detail::VisitMember;

class SaveReader {
 public:
  SaveReader(const Graph& g, size_t inputSize, ReadWork& work) : g_(g), work_(work), visitBudget_(inputSize) {}

  Result<GameData> Run() {
    const Node& root = g_.nodes[g_.root];
    if (root.kind != NodeKind::Class)
      return NrbfError{"root object at byte " + std::to_string(root.offset) + " is " +
                           (root.kind == NodeKind::Array ? "an array" : "a string") + ", not GameData",
                       root.offset};
    const std::string_view rootClass = g_.ClassOf(root).name;
    if (SimpleClassName(rootClass) != GameData::kName)
      return NrbfError{"root object at byte " + std::to_string(root.offset) + " is a " + PrintableName(rootClass) +
                           ", not GameData",
                       root.offset};
    GameData data;
    if (!ReadMembers(root, data)) return std::move(error_);
    return data;
  }

 private:
  struct Where {
    const Node* owner;
    std::string_view member;
  };

  const Graph& g_;
  ReadWork& work_;
  NrbfError error_;
  size_t visitBudget_;
  // Objects read for list elements held by pointer, by node: the same object
  // listed twice reads as one shared record.
  std::vector<std::shared_ptr<void>> shared_ = std::vector<std::shared_ptr<void>>(g_.nodes.size());
  // Per record type and class index: which table member each member slot
  // fills (-1: none), worked out once per class rather than once per object.
  // Per record type (a handful, searched in turn), by class index.
  std::vector<std::pair<const void*, std::vector<std::vector<int>>>> tables_;
  std::vector<std::string_view> simpleNames_ = std::vector<std::string_view>(g_.classes.size());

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

  bool Expected(const Where& w, const std::string& what, const Value& v) {
    return Fail(w, "expected " + what + ", found " + Describe(v));
  }

  // Every member and list element looked at counts against the budget.
  bool Visit(const Where& w) {
    ++work_.visited;
    if (visitBudget_ > 0) {
      --visitBudget_;
      return true;
    }
    return Fail(w, "the file shares its lists and objects more often than its size can account for");
  }

  const Node* ClassNode(const Value& v) const {
    if (v.kind != ValueKind::Node) return nullptr;
    const Node& n = g_.nodes[v.node()];
    return n.kind == NodeKind::Class ? &n : nullptr;
  }

  template <class R>
  const std::vector<int>& Table(const Node& n) {
    auto byType = std::find_if(tables_.begin(), tables_.end(), [](const auto& t) { return t.first == &R::kName; });
    if (byType == tables_.end()) {
      tables_.emplace_back(&R::kName, std::vector<std::vector<int>>(g_.classes.size()));
      byType = tables_.end() - 1;
    }
    std::vector<int>& table = byType->second[n.classIndex];
    const ClassInfo& c = g_.ClassOf(n);
    if (table.size() != c.memberCount) {
      table.resize(c.memberCount);
      for (uint32_t k = 0; k < c.memberCount; ++k) table[k] = MemberIndex<R>(g_.memberNames[c.firstMember + k]);
    }
    return table;
  }

  // Members are matched by name; those the record does not have are skipped.
  template <class R>
  bool ReadMembers(const Node& n, R& out) {
    const std::vector<int>& table = Table<R>(n);
    const ClassInfo& c = g_.ClassOf(n);
    for (uint32_t k = 0; k < c.memberCount; ++k) {
      const Where w{&n, g_.memberNames[c.firstMember + k]};
      if (!Visit(w)) return false;
      if (table[k] < 0) continue;
      const Value& v = g_.values[n.first + k];
      bool ok = true;
      VisitMember<R>(table[k], [&](auto member) { ok = ReadValue(w, v, out.*member); });
      if (!ok) return false;
    }
    return true;
  }

  bool ReadValue(const Where& w, const Value& v, int32_t& out) {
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

  bool ReadValue(const Where& w, const Value& v, bool& out) {
    if (v.kind == ValueKind::Null) return true;
    if (v.kind == ValueKind::Primitive && v.type == PrimitiveType::Boolean) {
      out = v.i != 0;
      return true;
    }
    return Expected(w, "a Boolean", v);
  }

  // Ill-formed UTF-8 becomes U+FFFD, as .NET's own decoder reads it.
  bool ReadValue(const Where& w, const Value& v, std::optional<std::string>& out) {
    if (v.kind == ValueKind::Null) {
      out.reset();
      return true;
    }
    if (v.kind == ValueKind::Primitive && v.type == PrimitiveType::String) {
      out = RepairUtf8(v.text);
      return true;
    }
    if (v.kind == ValueKind::Node && g_.nodes[v.node()].kind == NodeKind::String) {
      out = RepairUtf8(g_.nodes[v.node()].text);
      return true;
    }
    return Expected(w, "a string", v);
  }

  // Enums are boxed value types with one member `value__`; a bare integer is
  // accepted as well.
  template <class E>
    requires std::is_enum_v<E>
  bool ReadValue(const Where& w, const Value& v, E& out) {
    int32_t raw = int32_t(out);
    if (const Node* n = ClassNode(v)) {
      const Value* inner = g_.Member(*n, "value__");
      if (!inner) return Fail(w, "enum object of class " + PrintableName(g_.ClassOf(*n).name) + " has no value__");
      if (!ReadValue(Where{n, "value__"}, *inner, raw)) return false;
    } else if (!ReadValue(w, v, raw)) {
      return false;
    }
    out = static_cast<E>(raw);
    return true;
  }

  // A member holding a record: any object will do, read by member name.
  template <class R>
  bool ReadValue(const Where& w, const Value& v, std::shared_ptr<R>& out) {
    if (v.kind == ValueKind::Null) {
      out = nullptr;
      return true;
    }
    const Node* n = ClassNode(v);
    if (!n) return Expected(w, "a " + std::string(R::kName) + " object", v);
    auto record = std::make_shared<R>();
    if (!ReadMembers(*n, *record)) return false;
    out = std::move(record);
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
      if (!ReadValue(Where{list, "_size"}, *sizeValue, s)) return false;
      size = std::clamp<int64_t>(s, 0, array->length);
    }
    int64_t taken = 0;
    for (const Value& e : g_.ValuesOf(*array)) {
      if (taken >= size) break;
      if (!Visit(w)) return false;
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

  // A list of records, by value or by pointer. Elements of other classes are
  // not ours to read and are skipped, as are null elements.
  template <class E>
  bool ReadValue(const Where& w, const Value& v, std::optional<std::vector<E>>& out) {
    using X = ElementRecord<E>;
    std::vector<E> items;
    if (const Node* list = ClassNode(v))
      if (const Value* a = g_.Member(*list, "_items"); a && a->kind == ValueKind::Node)
        items.reserve(std::min<size_t>(g_.nodes[a->node()].length, g_.values.size()));
    bool isNull = false;
    const bool ok = List(w, v, isNull, [&](const Value& e) {
      const Node* n = ElementOfClass(e, X::kName);
      if (!n) return true;
      if constexpr (IsSharedPtr<E>::value) {
        std::shared_ptr<void>& known = shared_[e.node()];
        if (!known) {
          auto record = std::make_shared<X>();
          if (!ReadMembers(*n, *record)) return false;
          known = record;
        }
        items.push_back(std::static_pointer_cast<X>(known));
      } else {
        X record;
        if (!ReadMembers(*n, record)) return false;
        items.push_back(std::move(record));
      }
      return true;
    });
    if (!ok) return false;
    if (isNull) {
      out.reset();
    } else {
      out = std::move(items);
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
  explicit SaveWriter(const NrbfWriteOptions& options) : library_(options.libraryName) {}

  std::vector<uint8_t> Write(const GameData& data) {
    const size_t stages = data.stages ? data.stages->size() : 0;
    w_.bytes().reserve(1024 + stages * 160);
    const int32_t root = NextId();
    w_.Header(root);
    lib_ = NextId();
    w_.Library(lib_, library_);
    WriteRecord<GameData>(root, &data);
    // Objects go out in the order they were first referred to, as the .NET
    // formatter's queue does; strings and enums are written where they stand.
    for (size_t next = 0; next < queue_.size(); ++next) {
      const Pending p = queue_[next];
      (this->*p.write)(p.id, p.object);
    }
    w_.MessageEnd();
    return w_.Take();
  }

 private:
  using WriteFn = void (SaveWriter::*)(int32_t id, const void* object);
  struct Pending {
    int32_t id;
    const void* object;
    WriteFn write;
  };

  // What a list class of one element record needs once it is written.
  struct ListClass {
    const void* element;  // &X::kName of the element record X
    std::string name, arrayName;
    int32_t emptyArray = 0;  // the shared empty array, once there is one
  };

  std::string library_;
  NrbfWriter w_;
  int32_t nextId_ = 1;
  int32_t lib_ = 0;
  std::vector<Pending> queue_;
  std::unordered_map<const void*, int32_t> objectIds_;  // records listed by pointer, to write each once
  // The object that carried each class's metadata, by the class's static
  // name (a record's or enum's kName, a list's ListClass); a handful at most.
  std::vector<std::pair<const void*, int32_t>> meta_;
  std::deque<ListClass> lists_;  // a deque: names handed out as views stay put
  // Strings written for the record being written, so equal strings within one
  // record (a stage's id and name, typically) share one object as the game's do.
  std::vector<std::pair<std::string_view, int32_t>> strings_;

  int32_t NextId() { return nextId_++; }

  template <class X>
  ListClass& ListOf() {
    for (ListClass& l : lists_)
      if (l.element == &X::kName) return l;
    const std::string element(X::kName);
    return lists_.emplace_back(
        ListClass{&X::kName, "System.Collections.Generic.List`1[[" + element + ", " + library_ + "]]", element + "[]"});
  }

  static TypeInfo Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, 0}; }
  TypeInfo Class(std::string_view name) const { return {BinaryType::Class, PrimitiveType::None, name, lib_}; }

  // A member's declared type, from its C++ type.
  template <class T>
  TypeInfo TypeOf() {
    if constexpr (std::is_same_v<T, int32_t>) {
      return Primitive(PrimitiveType::Int32);
    } else if constexpr (std::is_same_v<T, bool>) {
      return Primitive(PrimitiveType::Boolean);
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
      return {BinaryType::String, PrimitiveType::None, {}, 0};
    } else if constexpr (std::is_enum_v<T>) {
      return Class(EnumTraits<T>::kName);
    } else if constexpr (IsSharedPtr<T>::value) {
      return Class(IsSharedPtr<T>::Element::kName);
    } else {
      static_assert(detail::IsOptional<T>::value, "a save member is a number, flag, string, enum, record or list");
      using X = ElementRecord<typename detail::IsVector<typename T::value_type>::Element>;
      return {BinaryType::SystemClass, PrimitiveType::None, ListOf<X>().name, 0};
    }
  }

  int32_t Refer(WriteFn write, const void* object) {
    const int32_t id = NextId();
    w_.Reference(id);
    queue_.push_back({id, object, write});
    return id;
  }

  // The class record the first time, ClassWithId after.
  template <class Full>
  void ClassRecord(int32_t id, const void* key, Full&& full) {
    for (const auto& [known, meta] : meta_) {
      if (known == key) {
        w_.ClassWithId(id, meta);
        return;
      }
    }
    meta_.emplace_back(key, id);
    full();
  }

  template <class R>
  void WriteRecord(int32_t id, const void* object) {
    const R& record = *static_cast<const R*>(object);
    ClassRecord(id, &R::kName, [&] {
      std::vector<MemberSpec> members;
      ForEachMemberOwnFirst<R>([&](std::string_view name, auto member) {
        using T = std::remove_cvref_t<decltype(record.*member)>;
        members.push_back({name, TypeOf<T>()});
      });
      w_.ClassWithMembersAndTypes(id, R::kName, members, lib_);
    });
    strings_.clear();
    ForEachMemberOwnFirst<R>([&](std::string_view, auto member) { WriteValue(record.*member); });
  }

  void WriteValue(int32_t v) { w_.Int32(v); }
  void WriteValue(bool v) { w_.Boolean(v); }

  void WriteValue(const std::optional<std::string>& s) {
    if (!s) {
      w_.Null();
      return;
    }
    for (const auto& [text, id] : strings_) {
      if (text == *s) {
        w_.Reference(id);
        return;
      }
    }
    const int32_t id = NextId();
    w_.String(id, *s);
    strings_.emplace_back(*s, id);
  }

  // An enum field: a boxed value type written in place, with a negative id.
  template <class E>
    requires std::is_enum_v<E>
  void WriteValue(E value) {
    const int32_t id = -NextId();
    ClassRecord(id, &EnumTraits<E>::kName, [&] {
      const MemberSpec members[] = {{"value__", Primitive(PrimitiveType::Int32)}};
      w_.ClassWithMembersAndTypes(id, EnumTraits<E>::kName, members, lib_);
    });
    w_.Int32(int32_t(value));
  }

  template <class R>
  void WriteValue(const std::shared_ptr<R>& record) {
    if (record) {
      Refer(&SaveWriter::WriteRecord<R>, record.get());
    } else {
      w_.Null();
    }
  }

  template <class E>
  void WriteValue(const std::optional<std::vector<E>>& list) {
    if (list) {
      Refer(&SaveWriter::WriteList<E>, &*list);
    } else {
      w_.Null();
    }
  }

  template <class E>
  void WriteList(int32_t id, const void* object) {
    using X = ElementRecord<E>;
    const auto& list = *static_cast<const std::vector<E>*>(object);
    ListClass& listClass = ListOf<X>();
    ClassRecord(id, &listClass, [&] {
      const MemberSpec members[] = {
          {"_items", Class(listClass.arrayName)},
          {"_size", Primitive(PrimitiveType::Int32)},
          {"_version", Primitive(PrimitiveType::Int32)},
      };
      w_.SystemClassWithMembersAndTypes(id, listClass.name, members);
    });
    // An empty List<T> holds the one shared empty T[] of its element type.
    int32_t& emptyArray = listClass.emptyArray;
    if (list.empty() && emptyArray != 0) {
      w_.Reference(emptyArray);
    } else {
      const int32_t arrayId = Refer(&SaveWriter::WriteArray<E>, object);
      if (list.empty()) emptyArray = arrayId;
    }
    w_.Int32(int32_t(list.size()));
    w_.Int32(int32_t(list.size()));  // _version: one change per element added
  }

  template <class E>
  void WriteArray(int32_t id, const void* object) {
    using X = ElementRecord<E>;
    const auto& list = *static_cast<const std::vector<E>*>(object);
    const int32_t capacity = ListCapacity(list.size());
    w_.SingleArray(id, capacity, Class(X::kName));
    uint32_t nulls = 0;
    for (const E& e : list) {
      if constexpr (IsSharedPtr<E>::value) {
        if (!e) {
          ++nulls;
          continue;
        }
        w_.Nulls(nulls);
        nulls = 0;
        if (const auto it = objectIds_.find(e.get()); it != objectIds_.end()) {
          w_.Reference(it->second);
        } else {
          objectIds_.emplace(e.get(), Refer(&SaveWriter::WriteRecord<X>, e.get()));
        }
      } else {
        Refer(&SaveWriter::WriteRecord<X>, &e);
      }
    }
    w_.Nulls(nulls + uint32_t(capacity - int32_t(list.size())));
  }
};

}  // namespace

Result<GameData> ReadGameDataThroughGraph(std::span<const uint8_t> bytes, ReadWork& work) {
  auto graph = ReadGraph(bytes, &work);
  if (!graph) return graph.error();
  return SaveReader(graph.value(), bytes.size(), work).Run();
}

Result<GameData> ReadGameData(std::span<const uint8_t> bytes, ReadWork* work) {
  ReadWork own;
  ReadWork& counted = work ? *work : own;
  if (auto direct = ReadGameDataDirect(bytes, counted)) return std::move(*direct);
  return ReadGameDataThroughGraph(bytes, counted);
}

std::vector<uint8_t> WriteGameData(const GameData& data, const NrbfWriteOptions& options) {
  return SaveWriter(options).Write(data);
}

}  // namespace mk::nrbf
