// The direct save reader: the formatter's bytes straight into the game's
// records in one pass, with no object graph in between.
//
// The formatter writes an object where a member first refers to it or, for
// objects held by reference, later, in the order the references were met. So
// a reference to an object not read yet leaves a slot behind: what the object
// has to be (the root, a list of stages, a stage in that list, a string …)
// and where it goes. When the object comes, the slots waiting for it say how
// to read it. Which member of a record a value fills comes from the record's
// member table, matched by name once per class.
//
// Anything the formatter does not write for these records (an object no one
// has referred to yet, a reference back to an object already read, one list
// under two owners, a member of an unexpected type, a malformed record) makes
// the reader give up, and the graph reader reads the file instead. Giving up
// costs only the bytes read so far: every loop here is bounded by the bytes
// it consumes, and nothing is allocated from a claimed length the bytes left
// could not hold.
#include <algorithm>
#include <bit>
#include <cstring>
#include <array>
#include <utility>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "data/detail/RecordMembers.h"
#include "data/detail/SaveReadPaths.h"
#include "data/nrbf/Bytes.h"
#include "engine/Utf8.h"

namespace mk::nrbf {
namespace {

using mk::detail::ElementRecord;
using mk::detail::ForEachMember;
using mk::detail::IsSharedPtr;

constexpr uint32_t kNone = 0xffffffffu;
constexpr uint32_t kDoneCell = 0xffffffffu;
// The records' classes have a few dozen members at most, a file has a dozen
// classes and names a library or two; more is left to the graph reader,
// whose checks scale.
constexpr uint32_t kMaxMembers = 48;
constexpr size_t kMaxLibraries = 8;
constexpr size_t kMaxClasses = 32;
// The most members a record's table may have here (SaveData and StageData: 16).
constexpr int kMaxTableMembers = 24;
// The fewest bytes an element reference takes: its record type and id.
constexpr size_t kReferenceSize = 5;

// A member or element value as the bytes give it, before it goes into a record.
struct Wire {
  enum Kind : uint8_t { Null, Signed, Unsigned, Boolean, Text, Reference, Other } kind = Null;
  bool boxed = false;  // read out of an enum's boxed value__
  int64_t i = 0;       // Signed, Boolean (0 or 1)
  uint64_t u = 0;      // Unsigned
  int32_t id = 0;      // Reference: an object not read yet
  std::string_view text;  // Text
};

struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;
};

// A class's metadata as the record that carried it wrote it.
struct Meta {
  int32_t id = 0;  // of the object whose record carried it
  std::string_view simpleName;
  uint32_t firstMember = 0;  // into names_ and types_
  uint32_t memberCount = 0;
  int32_t items = -1, size = -1, value = -1;  // where _items, _size and value__ stand, or -1
  const void* record = nullptr;  // the record (&R::kName) whose member table `firstTable` maps
  uint32_t firstTable = 0;       // into tables_: per member, the table member it fills or -1
};

class DirectReader;
using DefineFn = bool (DirectReader::*)(uint32_t firstSlot, uint8_t record);

// A place waiting for an object not read yet.
struct Slot {
  DefineFn define;  // how the object is read and where it goes
  void* dest;
  uint32_t index;  // element slots: the element's position in its vector
  int64_t take;    // array slots: how many elements the list takes, -1 for all
  uint32_t next;   // the next slot waiting for the same object
};

struct Entry {
  enum State : uint8_t { Waiting, String, Done } state = Waiting;
  std::string_view text;       // String
  uint32_t firstSlot = kNone;  // Waiting
};

bool IsClassRecord(uint8_t t) {
  return t == uint8_t(RecordType::ClassWithId) || t == uint8_t(RecordType::SystemClassWithMembersAndTypes) ||
         t == uint8_t(RecordType::ClassWithMembersAndTypes);
}

bool IsPrimitiveCode(uint8_t b) { return b >= 1 && b <= 18 && b != 4; }

// An id's table cell, stamped with the read that wrote it: a new read finds
// every cell empty without clearing the table.
struct IdCell {
  uint32_t value = 0;  // 0 while the id is unknown, kDoneCell, or the id's entry + 1
  uint32_t read = 0;
};

// The reader's tables, kept from one read to the next on the same thread:
// a read then allocates for the records it makes and little else.
struct Scratch {
  uint32_t read = 0;  // reads on this thread so far; cells of other reads are empty
  std::vector<int32_t> libraries;
  std::vector<Entry> entries;
  std::vector<Slot> slots;
  std::vector<Meta> metas;
  std::vector<std::string_view> names;
  std::vector<MemberType> types;
  std::vector<int8_t> tables;
  std::vector<IdCell> ids;  // by 2 |id|, plus 1 for a negative id

  void Begin() {
    libraries.clear();
    entries.clear();
    slots.clear();
    metas.clear();
    names.clear();
    types.clear();
    tables.clear();
    if (++read == 0) {  // the stamps came round: start the table afresh
      ids.assign(ids.size(), IdCell{});
      read = 1;
    }
  }

  // A file far larger than a save does not keep its tables alive.
  void End() {
    constexpr size_t kKeep = 256 * 1024;
    const size_t bytes = entries.capacity() * sizeof(Entry) + slots.capacity() * sizeof(Slot) +
                         ids.capacity() * sizeof(IdCell) + names.capacity() * sizeof(std::string_view);
    if (bytes > kKeep) *this = Scratch{};
  }
};

class DirectReader {
 public:
  DirectReader(std::span<const uint8_t> in, ReadWork& work, Scratch& scratch)
      : in_(in),
        work_(work),
        read_(scratch.read),
        libraries_(scratch.libraries),
        entries_(scratch.entries),
        slots_(scratch.slots),
        idLimit_(in.size() / 5 + 1),
        ids_(scratch.ids),
        metas_(scratch.metas),
        names_(scratch.names),
        types_(scratch.types),
        tables_(scratch.tables) {}

  std::optional<GameData> Read() {
    std::optional<GameData> data = Run();
    work_.records += records_;
    work_.values += values_;
    return data;
  }

 private:
  std::optional<GameData> Run() {
    // Rough shares of a typical save file; only a hint, never a claimed length.
    entries_.reserve(in_.size() / 12 + 8);
    slots_.reserve(in_.size() / 24 + 8);
    metas_.reserve(16);
    names_.reserve(64);
    types_.reserve(64);
    tables_.reserve(64);
    if (!Header()) return std::nullopt;
    for (;;) {
      uint8_t t = 0;
      if (!U8(t)) return std::nullopt;
      ++records_;
      bool ok = false;
      switch (static_cast<RecordType>(t)) {
        case RecordType::MessageEnd: return Finish();
        case RecordType::BinaryLibrary: ok = Library(); break;
        case RecordType::BinaryObjectString: {
          int32_t id = 0;
          std::string_view text;
          ok = I32(id) && Lps(text) && DefineString(id, text);
          break;
        }
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryArray:
        case RecordType::ArraySingleObject: ok = DefineObject(t); break;
        default: break;
      }
      if (!ok) return std::nullopt;
    }
  }

  // One member of a record, by its C++ type, as the graph mapping reads it.
  bool ReadMember(const MemberType& type, int32_t& out) {
    if (type.binary == BinaryType::Primitive && type.primitive == PrimitiveType::Int32 && Left() >= 4) {
      out = static_cast<int32_t>(LoadLittle32(in_.data() + pos_));
      pos_ += 4;
      return true;
    }
    Wire w;
    return ReadWire(type, false, w) && ToInt32(w, out);
  }

  bool ReadMember(const MemberType& type, bool& out) {
    if (type.binary == BinaryType::Primitive && type.primitive == PrimitiveType::Boolean && Left() >= 1) {
      out = in_[pos_++] != 0;
      return true;
    }
    Wire w;
    if (!ReadWire(type, false, w)) return false;
    if (w.kind == Wire::Null) return true;
    if (w.kind != Wire::Boolean) return false;
    out = w.i != 0;
    return true;
  }

  // Ill-formed UTF-8 becomes U+FFFD, as .NET's own decoder reads it.
  bool ReadMember(const MemberType& type, std::optional<std::string>& out) {
    // The common case first: a string object written in place.
    if (type.binary != BinaryType::Primitive && Left() > 0 && in_[pos_] == uint8_t(RecordType::BinaryObjectString)) {
      ++pos_;
      ++records_;
      int32_t id = 0;
      std::string_view text;
      if (!I32(id) || !Lps(text) || !DefineString(id, text)) return false;
      SetText(out, text);
      return true;
    }
    Wire w;
    if (!ReadWire(type, false, w)) return false;
    switch (w.kind) {
      case Wire::Null: out.reset(); return true;
      case Wire::Text: SetText(out, w.text); return true;
      case Wire::Reference: return AddSlot(w.id, &DirectReader::DefineStringSlot, &out);
      default: return false;
    }
  }

  // A boxed value type with its value__, or a bare integer.
  template <class E>
    requires std::is_enum_v<E>
  bool ReadMember(const MemberType& type, E& out) {
    static_assert(sizeof(E) == sizeof(int32_t));
    Wire w;
    if (!ReadWire(type, true, w)) return false;
    w.boxed = false;
    int32_t raw = int32_t(out);
    if (!ToInt32(w, raw)) return false;
    out = static_cast<E>(raw);
    return true;
  }

  template <class R>
  bool ReadMember(const MemberType& type, std::shared_ptr<R>& out) {
    Wire w;
    if (!ReadWire(type, false, w)) return false;
    if (w.kind == Wire::Null) {
      out = nullptr;
      return true;
    }
    return w.kind == Wire::Reference && AddSlot(w.id, &DirectReader::DefineShared<R>, &out);
  }

  template <class E>
  bool ReadMember(const MemberType& type, std::optional<std::vector<E>>& out) {
    Wire w;
    if (!ReadWire(type, false, w)) return false;
    if (w.kind == Wire::Null) {
      out.reset();
      return true;
    }
    return w.kind == Wire::Reference && AddSlot(w.id, &DirectReader::DefineList<E>, &out);
  }

  std::span<const uint8_t> in_;
  ReadWork& work_;
  // Counted here and handed to work_ at the end: a counter behind a
  // reference costs a load and a store per value.
  size_t records_ = 0, values_ = 0;
  size_t pos_ = 0;
  GameData data_;
  const uint32_t read_;  // this read's stamp on the id cells it writes
  std::vector<int32_t>& libraries_;
  std::vector<Entry>& entries_;
  std::vector<Slot>& slots_;
  // Entries by object id. The formatter counts ids up from 1, so a file's
  // ids are no larger than its size allows.
  uint64_t idLimit_;
  std::vector<IdCell>& ids_;
  size_t waiting_ = 0;  // entries with slots waiting
  std::vector<Meta>& metas_;
  std::vector<std::string_view>& names_;
  std::vector<MemberType>& types_;
  std::vector<int8_t>& tables_;

  size_t Left() const { return in_.size() - pos_; }

  // Ill-formed UTF-8 becomes U+FFFD, as .NET's own decoder reads it; plain
  // ASCII, nearly every string of a save, is copied in place.
  static void SetText(std::optional<std::string>& out, std::string_view text) {
    size_t k = 0;
    while (k < text.size() && static_cast<unsigned char>(text[k]) < 0x80) ++k;
    if (k == text.size()) {
      out.emplace(text);
    } else {
      out = RepairUtf8(text);
    }
  }

  bool U8(uint8_t& v) {
    if (pos_ >= in_.size()) return false;
    v = in_[pos_++];
    return true;
  }

  uint64_t LittleEndian(size_t n) {
    const uint64_t v = LoadLittle(in_.data() + pos_, n);
    pos_ += n;
    return v;
  }

  bool I32(int32_t& v) {
    if (Left() < 4) return false;
    v = static_cast<int32_t>(LoadLittle32(in_.data() + pos_));
    pos_ += 4;
    return true;
  }

  // LengthPrefixedString: a 7-bit variable-length byte count, then UTF-8.
  // The class name (and, for a class of a library, the library's id) that a
  // member or array element of this type carries; other types carry none.
  bool SkipClassInfo(BinaryType type) {
    std::string_view className;
    int32_t library = 0;
    if (type == BinaryType::SystemClass) return Lps(className);
    if (type == BinaryType::Class) return Lps(className) && I32(library);
    return true;
  }

  bool Lps(std::string_view& s) {
    uint32_t len = 0;
    for (int k = 0;; ++k) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      if (k == 4) {
        if (b > 0x07) return false;
        len |= uint32_t(b) << 28;
        break;
      }
      len |= uint32_t(b & 0x7f) << (7 * k);
      if (!(b & 0x80)) break;
    }
    if (len > Left()) return false;
    s = {reinterpret_cast<const char*>(in_.data() + pos_), len};
    pos_ += len;
    return true;
  }

  bool Header() {
    uint8_t t = 0;
    int32_t root = 0, headerId = 0, major = 0, minor = 0;
    if (!U8(t) || t != 0 || !I32(root) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    ++records_;
    return major == 1 && minor == 0 && AddSlot(root, &DirectReader::DefineRoot, &data_);
  }

  bool Library() {
    int32_t id = 0;
    std::string_view name;
    if (!I32(id) || !Lps(name) || libraries_.size() >= kMaxLibraries) return false;
    if (std::find(libraries_.begin(), libraries_.end(), id) != libraries_.end()) return false;
    libraries_.push_back(id);
    return true;
  }

  // Every object referred to has been read, the root among them.
  std::optional<GameData> Finish() {
    if (waiting_ != 0) return std::nullopt;
    return std::move(data_);
  }

  // The table cell of an object id: 0 while the id is unknown, kDoneCell
  // for an object read that nothing may refer to, else its entry + 1. Null
  // for an id farther out than the file's size lets the formatter count.
  uint32_t* Cell(int32_t id) {
    const uint64_t magnitude = id < 0 ? uint64_t(-int64_t(id)) : uint64_t(id);
    if (magnitude > idLimit_) return nullptr;
    const uint64_t at = 2 * magnitude + (id < 0 ? 1 : 0);
    if (at >= ids_.size())
      ids_.resize(size_t(std::min<uint64_t>(2 * idLimit_ + 2, std::max<uint64_t>({at + 1, 2 * ids_.size(), 1024}))));
    IdCell& cell = ids_[size_t(at)];
    if (cell.read != read_) cell = {0, read_};
    return &cell.value;
  }

  // The entry of a cell, or null for none (or a done object).
  Entry* EntryOf(uint32_t cell) { return cell == 0 || cell == kDoneCell ? nullptr : &entries_[cell - 1]; }

  bool AddSlot(int32_t id, DefineFn define, void* dest, uint32_t index = 0, int64_t take = -1) {
    uint32_t* cell = Cell(id);
    if (!cell || *cell == kDoneCell) return false;
    if (*cell == 0) {
      entries_.emplace_back();
      *cell = uint32_t(entries_.size());
      ++waiting_;
    }
    Entry& e = entries_[*cell - 1];
    if (e.state != Entry::Waiting) return false;
    slots_.push_back({define, dest, index, take, e.firstSlot});
    e.firstSlot = uint32_t(slots_.size() - 1);
    return true;
  }

  // An object read where it stands, that nothing has referred to yet.
  bool NewDone(int32_t id) {
    uint32_t* cell = Cell(id);
    if (!cell || *cell != 0) return false;
    *cell = kDoneCell;
    return true;
  }

  bool DefineString(int32_t id, std::string_view text) {
    uint32_t* cell = Cell(id);
    if (!cell || *cell == kDoneCell) return false;
    if (*cell == 0) {
      entries_.push_back({Entry::String, text, kNone});
      *cell = uint32_t(entries_.size());
      return true;
    }
    const uint32_t at = *cell - 1;
    if (entries_[at].state != Entry::Waiting) return false;
    for (uint32_t s = entries_[at].firstSlot; s != kNone; s = slots_[s].next) {
      if (slots_[s].define != &DirectReader::DefineStringSlot) return false;
      SetText(*static_cast<std::optional<std::string>*>(slots_[s].dest), text);
    }
    entries_[at] = {Entry::String, text, kNone};
    --waiting_;
    return true;
  }

  // A class or array record at the top level: some slot must be waiting for
  // it, and every slot waiting for it must want the same kind of object.
  bool DefineObject(uint8_t t) {
    if (Left() < 4) return false;
    const int32_t id = static_cast<int32_t>(LoadLittle32(in_.data() + pos_));
    const uint32_t* cell = Cell(id);
    Entry* e = cell ? EntryOf(*cell) : nullptr;
    if (!e || e->state != Entry::Waiting) return false;
    const uint32_t first = e->firstSlot;
    const DefineFn define = slots_[first].define;
    for (uint32_t s = slots_[first].next; s != kNone; s = slots_[s].next)
      if (slots_[s].define != define) return false;
    // Done before its members are read: a reference from inside back to it gives up.
    e->state = Entry::Done;
    --waiting_;
    return (this->*define)(first, t);
  }

  // Only ever matched, never called with an object: a string slot is filled
  // by DefineString, and any other object for it gives up.
  bool DefineStringSlot(uint32_t, uint8_t) { return false; }

  bool DefineRoot(uint32_t, uint8_t t) {
    uint32_t meta = 0;
    if (!IsClassRecord(t) || !ReadClass(t, meta)) return false;
    return metas_[meta].simpleName == GameData::kName && ReadMembers(meta, data_);
  }

  // Every member of a record has its default in the class, so a record
  // default-initialised is the record value-initialised, without zeroing
  // its block first.
  template <class R>
  static std::shared_ptr<R> NewRecord() {
    return std::make_shared_for_overwrite<R>();
  }

  // A record held by pointer, read once for the one member that holds it.
  template <class R>
  bool DefineShared(uint32_t first, uint8_t t) {
    uint32_t meta = 0;
    if (slots_[first].next != kNone || !IsClassRecord(t) || !ReadClass(t, meta)) return false;
    auto record = NewRecord<R>();
    void* dest = slots_[first].dest;
    if (!ReadMembers(meta, *record)) return false;
    *static_cast<std::shared_ptr<R>*>(dest) = std::move(record);
    return true;
  }

  // A list element: an object of the element's class (the graph mapping
  // skips others; here they give up). A stage listed twice is one record.
  template <class E>
  bool DefineElement(uint32_t first, uint8_t t) {
    using X = ElementRecord<E>;
    uint32_t meta = 0;
    if (!IsClassRecord(t) || !ReadClass(t, meta) || metas_[meta].simpleName != X::kName) return false;
    if constexpr (IsSharedPtr<E>::value) {
      auto record = NewRecord<X>();
      if (!ReadMembers(meta, *record)) return false;
      for (uint32_t s = first; s != kNone; s = slots_[s].next)
        (*static_cast<std::vector<E>*>(slots_[s].dest))[slots_[s].index] = record;
      return true;
    } else {
      // Copied into each list by value, it could stand for more work than its bytes.
      if (slots_[first].next != kNone) return false;
      return ReadMembers(meta, (*static_cast<std::vector<E>*>(slots_[first].dest))[slots_[first].index]);
    }
  }

  // A generic list: `_items` (an array read later) and `_size`.
  template <class E>
  bool DefineList(uint32_t first, uint8_t t) {
    uint32_t metaIndex = 0;
    if (slots_[first].next != kNone || !IsClassRecord(t) || !ReadClass(t, metaIndex)) return false;
    auto& list = *static_cast<std::optional<std::vector<E>>*>(slots_[first].dest);
    const Meta m = metas_[metaIndex];
    if (m.items < 0) return false;
    bool itemsNull = false, hasSize = false;
    int32_t itemsId = 0, size = 0;
    for (uint32_t k = 0; k < m.memberCount; ++k) {
      ++values_;
      Wire w;
      if (!ReadWire(types_[m.firstMember + k], false, w)) return false;
      if (int32_t(k) == m.items) {
        if (w.kind == Wire::Null) {
          itemsNull = true;
        } else if (w.kind == Wire::Reference) {
          itemsId = w.id;
        } else {
          return false;
        }
      } else if (int32_t(k) == m.size) {
        if (w.kind != Wire::Null) {
          if (!ToInt32(w, size)) return false;
          hasSize = true;
        }
      } else if (w.kind == Wire::Reference) {
        return false;
      }
    }
    list.emplace();
    if (itemsNull) return true;
    return AddSlot(itemsId, &DirectReader::DefineArray<E>, &*list, 0, hasSize ? std::max(size, 0) : -1);
  }

  // A list's array of references. One array may serve several lists only
  // while it is empty (as .NET shares one empty array among empty lists).
  template <class E>
  bool DefineArray(uint32_t first, uint8_t t) {
    int32_t id = 0, length = 0;
    if (t == uint8_t(RecordType::ArraySingleObject)) {
      if (!I32(id) || !I32(length)) return false;
    } else if (t == uint8_t(RecordType::BinaryArray)) {
      uint8_t arrayType = 0, element = 0;
      int32_t rank = 0;
      if (!I32(id) || !U8(arrayType) || !I32(rank) || !I32(length) || !U8(element)) return false;
      if (arrayType != uint8_t(BinaryArrayType::Single) || rank != 1) return false;
      const auto type = static_cast<BinaryType>(element);
      if (type != BinaryType::Object && type != BinaryType::SystemClass && type != BinaryType::Class) return false;
      if (!SkipClassInfo(type)) return false;
    } else {
      return false;
    }
    if (length < 0) return false;
    if (length == 0) return true;  // each list already holds its empty vector
    if (slots_[first].next != kNone) return false;
    auto& items = *static_cast<std::vector<E>*>(slots_[first].dest);
    const int64_t take = slots_[first].take < 0 ? length : std::min<int64_t>(slots_[first].take, length);
    // Enough that no element moves once its slot points at it.
    items.reserve(size_t(std::min<int64_t>(take, int64_t(Left() / kReferenceSize))));
    int64_t remaining = length, taken = 0;
    while (remaining > 0) {
      uint8_t r = 0;
      if (!U8(r)) return false;
      ++records_;
      if (r == uint8_t(RecordType::BinaryLibrary)) {
        if (!Library()) return false;
        continue;
      }
      ++values_;
      int32_t count = 1;
      switch (static_cast<RecordType>(r)) {
        case RecordType::ObjectNull: break;
        case RecordType::ObjectNullMultiple256: {
          uint8_t c = 0;
          if (!U8(c)) return false;
          count = c;
          break;
        }
        case RecordType::ObjectNullMultiple:
          if (!I32(count)) return false;
          break;
        case RecordType::MemberReference: {
          int32_t element = 0;
          // A reference past the list's size would leave its object unclaimed.
          if (!I32(element) || taken >= take || items.size() == items.capacity()) return false;
          const uint32_t index = uint32_t(items.size());
          items.emplace_back();
          if (!AddSlot(element, &DirectReader::DefineElement<E>, &items, index)) return false;
          break;
        }
        default: return false;
      }
      if (count < 1 || count > remaining) return false;
      remaining -= count;
      taken += count;
    }
    return true;
  }

  static bool Mark(int32_t& at, std::string_view member, std::string_view name, int32_t k) {
    if (member != name) return true;
    if (at >= 0) return false;
    at = k;
    return true;
  }

  // Class metadata, new (…WithMembersAndTypes) or earlier (ClassWithId).
  // The object's id is read and left to the caller.
  bool ReadClass(uint8_t t, uint32_t& metaIndex, int32_t* idOut = nullptr) {
    int32_t id = 0;
    if (t == uint8_t(RecordType::ClassWithId)) {
      int32_t metaId = 0;
      if (!I32(id) || !I32(metaId)) return false;
      const auto known = std::find_if(metas_.begin(), metas_.end(), [&](const Meta& m) { return m.id == metaId; });
      if (known == metas_.end()) return false;
      metaIndex = uint32_t(known - metas_.begin());
      if (idOut) *idOut = id;
      return true;
    }
    std::string_view name;
    int32_t count = 0;
    if (!I32(id) || !Lps(name) || !I32(count)) return false;
    if (count < 0 || uint32_t(count) > kMaxMembers || size_t(count) > Left()) return false;
    Meta m;
    m.simpleName = SimpleClassName(name);
    m.firstMember = uint32_t(names_.size());
    m.memberCount = uint32_t(count);
    for (int32_t k = 0; k < count; ++k) {
      std::string_view member;
      if (!Lps(member)) return false;
      names_.push_back(member);
      // Two members of one name read differently by name and by position:
      // the graph reader takes those.
      if (!Mark(m.items, member, "_items", k) || !Mark(m.size, member, "_size", k) ||
          !Mark(m.value, member, "value__", k))
        return false;
    }
    const size_t firstType = types_.size();
    for (int32_t k = 0; k < count; ++k) {
      uint8_t b = 0;
      if (!U8(b) || b > 7) return false;
      types_.push_back({static_cast<BinaryType>(b), PrimitiveType::None});
    }
    for (size_t k = firstType; k < types_.size(); ++k) {
      switch (types_[k].binary) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray: {
          uint8_t b = 0;
          if (!U8(b) || !IsPrimitiveCode(b)) return false;
          types_[k].primitive = static_cast<PrimitiveType>(b);
          break;
        }
        case BinaryType::SystemClass:
        case BinaryType::Class:
          if (!SkipClassInfo(types_[k].binary)) return false;
          break;
        default: break;
      }
    }
    if (t == uint8_t(RecordType::ClassWithMembersAndTypes)) {
      int32_t library = 0;
      if (!I32(library) || std::find(libraries_.begin(), libraries_.end(), library) == libraries_.end()) return false;
    }
    // Looked up by id one by one: a file of more classes than the records
    // have goes to the graph reader.
    if (metas_.size() >= kMaxClasses) return false;
    for (const Meta& known : metas_)
      if (known.id == id) return false;
    m.id = id;
    metaIndex = uint32_t(metas_.size());
    metas_.push_back(m);
    if (idOut) *idOut = id;
    return true;
  }

  // The record's members, each into the table member of its name; members
  // the record does not have are read and dropped.
  template <class R>
  bool ReadMembers(uint32_t metaIndex, R& out) {
    Meta& m = metas_[metaIndex];
    if (m.record != &R::kName) {
      if (m.record) return false;  // one class read as two records: not the formatter's
      m.record = &R::kName;
      m.firstTable = uint32_t(tables_.size());
      const auto& names = TableNames<R>();
      uint64_t filled = 0;
      size_t guess = 0;
      for (uint32_t k = 0; k < m.memberCount; ++k) {
        // Members come in table order but for the base's coming last, so
        // the one after the last match is nearly always the next.
        const std::string_view name = names_[m.firstMember + k];
        size_t at = guess < names.size() && names[guess] == name ? guess
                                                                  : size_t(std::find(names.begin(), names.end(), name) - names.begin());
        if (at == names.size()) {
          tables_.push_back(-1);
          continue;
        }
        // One member twice (or a table too long for the mask): the graph reader takes it.
        if (at >= 64 || (filled & (uint64_t(1) << at))) return false;
        filled |= uint64_t(1) << at;
        tables_.push_back(int8_t(at));
        guess = at + 1;
      }
    }
    const uint32_t firstMember = m.firstMember, count = m.memberCount, firstTable = m.firstTable;
    const auto& readers = MemberReaders<R>();
    for (uint32_t k = 0; k < count; ++k) {
      ++values_;
      const MemberType type = types_[firstMember + k];
      const int at = tables_[firstTable + k];
      if (at >= 0) {
        if (size_t(at) >= readers.size() || !readers[size_t(at)](*this, type, out)) return false;
        continue;
      }
      Wire w;
      if (!ReadWire(type, false, w) || w.kind == Wire::Reference) return false;
    }
    return true;
  }

  // The names of R's table members, in table order.
  template <class R>
  static const std::vector<std::string_view>& TableNames() {
    static const std::vector<std::string_view> names = [] {
      std::vector<std::string_view> v;
      ForEachMember<R>([&](std::string_view name, auto) { v.push_back(name); });
      return v;
    }();
    return names;
  }

  // One reader per member of R's table, in table order: plain functions, each
  // with its member fixed at compile time.
  template <class R>
  using MemberReader = bool (*)(DirectReader&, const MemberType&, R&);

  template <class R, int I>
  static bool ReadMemberAt(DirectReader& r, const MemberType& type, R& out) {
    bool ok = false;
    mk::detail::VisitMember<R>(I, [&](auto member) { ok = r.ReadMember(type, out.*member); });
    return ok;
  }

  template <class R, int... I>
  static constexpr std::array<MemberReader<R>, sizeof...(I)> MemberReaderTable(std::integer_sequence<int, I...>) {
    return {&ReadMemberAt<R, I>...};
  }

  template <class R>
  static const std::array<MemberReader<R>, kMaxTableMembers>& MemberReaders() {
    static constexpr auto readers = MemberReaderTable<R>(std::make_integer_sequence<int, kMaxTableMembers>());
    return readers;
  }

  static bool ToInt32(const Wire& w, int32_t& out) {
    if (w.boxed) return false;
    switch (w.kind) {
      case Wire::Null: return true;
      case Wire::Signed:
        if (w.i < std::numeric_limits<int32_t>::min() || w.i > std::numeric_limits<int32_t>::max()) return false;
        out = int32_t(w.i);
        return true;
      case Wire::Unsigned:
        if (w.u > uint64_t(std::numeric_limits<int32_t>::max())) return false;
        out = int32_t(w.u);
        return true;
      default: return false;
    }
  }

  // One value in a member's position: raw bytes for a primitive member, a
  // record otherwise. An enum's box is taken only where `box` says so.
  bool ReadWire(const MemberType& type, bool box, Wire& w) {
    if (type.binary == BinaryType::Primitive) return Primitive(type.primitive, w);
    uint8_t r = 0;
    if (!U8(r)) return false;
    ++records_;
    while (r == uint8_t(RecordType::BinaryLibrary)) {  // comes before the record that needs it
      if (!Library() || !U8(r)) return false;
      ++records_;
    }
    switch (static_cast<RecordType>(r)) {
      case RecordType::ObjectNull: w.kind = Wire::Null; return true;
      case RecordType::BinaryObjectString: {
        int32_t id = 0;
        if (!I32(id) || !Lps(w.text) || !DefineString(id, w.text)) return false;
        w.kind = Wire::Text;
        return true;
      }
      case RecordType::MemberReference: {
        if (!I32(w.id)) return false;
        const uint32_t* cell = Cell(w.id);
        if (!cell || *cell == kDoneCell) return false;
        const Entry* e = EntryOf(*cell);
        if (e && e->state == Entry::String) {
          w.kind = Wire::Text;
          w.text = e->text;
          return true;
        }
        w.kind = Wire::Reference;
        return !e || e->state == Entry::Waiting;
      }
      case RecordType::MemberPrimitiveTyped: {
        uint8_t code = 0;
        if (!U8(code) || !IsPrimitiveCode(code) || code == uint8_t(PrimitiveType::String)) return false;
        return Primitive(static_cast<PrimitiveType>(code), w);
      }
      case RecordType::ClassWithId:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes: return box && Box(r, w);
      default: return false;
    }
  }

  // An enum written in place: a value type whose one interesting member is value__.
  bool Box(uint8_t t, Wire& w) {
    uint32_t metaIndex = 0;
    int32_t id = 0;
    if (!ReadClass(t, metaIndex, &id) || !NewDone(id)) return false;
    const uint32_t first = metas_[metaIndex].firstMember, count = metas_[metaIndex].memberCount;
    const int32_t value = metas_[metaIndex].value;
    if (value < 0) return false;
    for (uint32_t k = 0; k < count; ++k) {
      Wire other;
      Wire& x = int32_t(k) == value ? w : other;
      if (!ReadWire(types_[first + k], false, x) || x.kind == Wire::Reference) return false;
    }
    w.boxed = true;
    return true;
  }

  bool Primitive(PrimitiveType t, Wire& w) {
    size_t n = 0;
    switch (t) {
      case PrimitiveType::Boolean:
        if (Left() < 1) return false;
        w.kind = Wire::Boolean;
        w.i = in_[pos_++] != 0;
        return true;
      case PrimitiveType::Byte: n = 1; break;
      case PrimitiveType::UInt16: n = 2; break;
      case PrimitiveType::UInt32: n = 4; break;
      case PrimitiveType::UInt64: n = 8; break;
      case PrimitiveType::SByte:
      case PrimitiveType::Int16:
      case PrimitiveType::Int32:
      case PrimitiveType::Int64: {
        n = t == PrimitiveType::SByte ? 1 : t == PrimitiveType::Int16 ? 2 : t == PrimitiveType::Int32 ? 4 : 8;
        if (Left() < n) return false;
        const unsigned shift = unsigned(64 - 8 * n);
        w.kind = Wire::Signed;
        w.i = static_cast<int64_t>(LittleEndian(n) << shift) >> shift;
        return true;
      }
      case PrimitiveType::Single: n = 4; w.kind = Wire::Other; break;
      case PrimitiveType::Double:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: n = 8; w.kind = Wire::Other; break;
      case PrimitiveType::Char: {
        if (Left() < 1) return false;
        const uint8_t lead = in_[pos_];
        const size_t len = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                                             : (lead & 0xf8) == 0xf0 ? 4 : 0;
        if (len == 0 || Left() < len) return false;
        for (size_t k = 1; k < len; ++k)
          if ((in_[pos_ + k] & 0xc0) != 0x80) return false;
        pos_ += len;
        w.kind = Wire::Other;
        return true;
      }
      case PrimitiveType::Decimal: w.kind = Wire::Other; return Lps(w.text);
      case PrimitiveType::String: w.kind = Wire::Text; return Lps(w.text);
      default: return false;  // Null takes no bytes: left to the graph reader's value budget
    }
    if (Left() < n) return false;
    if (w.kind == Wire::Other) {
      pos_ += n;
    } else {
      w.kind = Wire::Unsigned;
      w.u = LittleEndian(n);
    }
    return true;
  }
};

}  // namespace

std::optional<GameData> ReadGameDataDirect(std::span<const uint8_t> bytes, ReadWork& work) {
  thread_local Scratch scratch;
  scratch.Begin();
  std::optional<GameData> data = DirectReader(bytes, work, scratch).Read();
  scratch.End();
  return data;
}

}  // namespace mk::nrbf
