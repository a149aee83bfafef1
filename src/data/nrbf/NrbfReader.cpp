// Reads the records of one binary-formatter graph into a neutral Graph.
//
// The input is hostile until proven otherwise, so three rules hold
// throughout: nothing is allocated from a claimed length unless the bytes
// left could hold it; nesting is followed with an explicit stack of open
// containers, never with recursion; and the number of values made is capped
// by the input's size, so no record can stand for more work than its bytes.
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "data/nrbf/NrbfReader.h"
#include "data/nrbf/Bytes.h"
#include "data/nrbf/IdMap.h"

namespace mk::nrbf {

namespace {

// Bounds what one array record can add to Graph::dims: at most 32 pairs, or 64 numbers.
constexpr uint32_t kMaxRank = 32;

// Code 4 is a gap in PrimitiveType. Null (17) and String (18) pass here, and MemberPrimitiveTyped
// refuses them on its own.
bool IsPrimitiveCode(uint8_t b) { return b >= 1 && b <= 18 && b != 4; }

// The fewest bytes one untyped value of the type takes.
size_t MinSize(PrimitiveType t) {
  // For the numeric types this is the exact width, and ReadPrimitive reads by it. Char, Decimal
  // and String have at least a lead or length byte, hence 1. Null takes 0, so callers must not
  // divide by the result unchecked.
  switch (t) {
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16: return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single: return 4;
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime: return 8;
    case PrimitiveType::Null: return 0;
    default: return 1;
  }
}

// The records that make a node and register an object id. Run and ReadValueRecord both use this to
// decide what goes to ReadObjectRecord.
bool IsObjectRecord(uint8_t t) {
  switch (static_cast<RecordType>(t)) {
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: return true;
    default: return false;
  }
}

// A container being read: its node and how far into its values.
struct Frame {
  // An index and not a pointer, because nodes grows while the container is open.
  uint32_t node = 0;
  uint32_t base = 0;       // where this container's values start in scratch_
  // Counts elements, not stored values: a run of 10 nulls takes 10 off here but adds one value to
  // scratch_.
  uint64_t remaining = 0;  // members or elements still to read
  uint32_t member = 0;     // classes: the next member's index
  uint32_t firstMember = 0;  // classes: the class's first member in Graph::memberNames and memberTypes
  bool isArray = false;
  TypeInfo element;        // arrays: element type
  // Kept with start so that Step can name the container again after a child's records have
  // overwritten recType_ and recStart_.
  uint8_t record = 0;      // for error messages
  size_t start = 0;
};

// New nodes and frames start as copies of these: a copy is a few moves,
// where building one field by field zeroes it first with a slow string store.
const Node kBlankNode{};
const Frame kBlankFrame{};

// A single-use reader over one input. pos_ moves forward through the bytes, frames_ holds the open
// containers, and scratch_ holds their unfinished values. Methods returning bool leave the reason
// in error_ when they return false, and the caller must then stop, since the graph is half built.
class Reader {
 public:
  // The value budget is the input's length in bytes. It has to be a count of its own because Null
  // elements of a primitive array take no bytes at all.
  Reader(std::span<const uint8_t> in, ReadWork& work)
      : in_(in), work_(work), nodeById_(in.size()), classById_(in.size()), valueBudget_(in.size()) {}

  // Reads the header, then records until MessageEnd, then resolves references. That last step
  // waits for the end because a reference may name an object defined later in the file.
  Result<Graph> Run() {
    // Rough shares of a typical save file; only a hint, never a claimed length.
    g_.nodes.reserve(in_.size() / 24 + 4);
    g_.values.reserve(in_.size() / 4 + 4);
    scratch_.reserve(64);
    if (!ReadHeader()) return TakeError();
    for (;;) {
      // While a container is open the next bytes belong to it, so records between objects are
      // looked at only once frames_ is empty.
      if (!frames_.empty()) {
        if (!Step()) return TakeError();
        continue;
      }
      const size_t start = pos_;
      if (pos_ >= in_.size()) {
        error_ = {"input ends at byte " + std::to_string(pos_) + " before MessageEnd", pos_};
        return TakeError();
      }
      const uint8_t t = in_[pos_++];
      ++work_.records;
      Begin(t, start);
      // Bytes after MessageEnd are not read.
      if (t == uint8_t(RecordType::MessageEnd)) break;
      if (t == uint8_t(RecordType::BinaryLibrary)) {
        if (!ReadLibrary()) return TakeError();
      } else if (IsObjectRecord(t)) {
        if (!ReadObjectRecord(t, start, false)) return TakeError();
      } else if (!RejectRecord(t, "it cannot stand between objects")) {
        return TakeError();
      }
    }
    if (!Resolve()) return TakeError();
    return std::move(g_);
  }

 private:

  std::span<const uint8_t> in_;
  ReadWork& work_;
  // Stays at or below in_.size(), which Left() relies on: its subtraction is unsigned and would
  // wrap.
  size_t pos_ = 0;
  uint8_t recType_ = 0;  // the record being read, for error messages
  size_t recStart_ = 0;
  std::string_view member_;  // the member being read, if any
  NrbfError error_;

  Graph g_;
  std::vector<Value> scratch_;  // values of the open containers, innermost last
  std::vector<Frame> frames_;
  IdMap nodeById_;
  // Object id to index in Graph::classes. It is separate from nodeById_ because the same id leads
  // to a node there and to class metadata here, which ClassWithId looks up.
  IdMap classById_;
  size_t valuesMade_ = 0;
  size_t valueBudget_;
  // Taken from the header, but looked up only in Resolve, when the objects exist.
  int32_t rootId_ = 0;

  // Moves the error out, so it is the last thing a failing Run does.
  Result<Graph> TakeError() { return std::move(error_); }

  // Sets the context that Fail reports. Clearing member_ keeps a child record's error from naming
  // its parent's member.
  void Begin(uint8_t type, size_t start) {
    recType_ = type;
    recStart_ = start;
    member_ = {};
  }

  size_t Left() const { return in_.size() - pos_; }

  // Returns false on every call so that a caller can fail and leave in one expression. The message
  // has the form "BinaryArray at byte 40 (member 'x'): reason", without the parenthesis when
  // member_ is empty.
  bool Fail(const std::string& what) {
    std::string msg = RecordTypeName(recType_);
    msg += " at byte " + std::to_string(recStart_);
    if (!member_.empty()) msg += " (member '" + PrintableName(member_) + "')";
    msg += ": " + what;
    error_ = {std::move(msg), recStart_};
    return false;
  }

  bool Truncated() { return Fail("input ends inside the record (at byte " + std::to_string(in_.size()) + ")"); }

  // Checks without advancing. Comparing with the bytes left, instead of adding n to pos_, cannot
  // overflow for a huge n.
  bool Need(size_t n) { return Left() >= n || Truncated(); }

  bool U8(uint8_t& v) {
    if (!Need(1)) return false;
    v = in_[pos_++];
    return true;
  }

  // Does no check of its own: the caller must have called Need(n), and n must be at most 8.
  uint64_t LittleEndian(size_t n) {
    const uint64_t v = LoadLittle(in_.data() + pos_, n);
    pos_ += n;
    return v;
  }

  bool I32(int32_t& v) {
    if (!Need(4)) return false;
    v = static_cast<int32_t>(LoadLittle32(in_.data() + pos_));
    pos_ += 4;
    return true;
  }

  // For lengths and counts, which the format stores as signed numbers. Past this check a cast to
  // an unsigned type keeps the value.
  bool Count(int32_t& v, const char* what) {
    if (!I32(v)) return false;
    return v >= 0 || Fail(std::string(what) + " is negative (" + std::to_string(v) + ")");
  }

  // LengthPrefixedString: a 7-bit variable-length byte count, then UTF-8.
  bool Lps(std::string_view& s) {
    uint32_t len = 0;
    for (int k = 0;; ++k) {
      uint8_t b = 0;
      if (!U8(b)) return false;
      // Four bytes have given 28 bits, so the fifth may add three more, for a largest length of
      // 2^31 - 1. The test also refuses a fifth byte with its continuation bit set, which ends the
      // loop here at the latest.
      if (k == 4) {
        if (b > 0x07) return Fail("string length does not fit 31 bits");
        len |= uint32_t(b) << 28;
        break;
      }
      // The low seven bits come first: bytes 0x96 0x01 give 0x16 + (1 << 7) = 22 + 128 = 150.
      len |= uint32_t(b & 0x7f) << (7 * k);
      if (!(b & 0x80)) break;
    }
    if (len > Left())
      return Fail("string claims " + std::to_string(len) + " bytes but only " + std::to_string(Left()) + " remain");
    // A view into the input, not a copy. The bytes are not checked to be UTF-8, so names must go
    // through PrintableName before they enter a message.
    s = {reinterpret_cast<const char*>(in_.data() + pos_), len};
    pos_ += len;
    return true;
  }

  bool PrimitiveCode(PrimitiveType& t) {
    uint8_t b = 0;
    if (!U8(b)) return false;
    if (!IsPrimitiveCode(b)) return Fail("invalid primitive type " + std::to_string(b));
    t = static_cast<PrimitiveType>(b);
    return true;
  }

  // Reads a bare value with no record byte before it; the type comes from the member, the array or
  // a MemberPrimitiveTyped record. Expects a fresh v and fills the union member or text that
  // belongs to t.
  bool ReadPrimitive(PrimitiveType t, Value& v) {
    v.kind = ValueKind::Primitive;
    v.type = t;
    const size_t n = MinSize(t);
    switch (t) {
      case PrimitiveType::Boolean:
        if (!Need(1)) return false;
        // Any nonzero byte counts as true and is stored as 1.
        v.i = in_[pos_++] != 0;
        return true;
      case PrimitiveType::Byte:
      case PrimitiveType::UInt16:
      case PrimitiveType::UInt32:
      case PrimitiveType::UInt64:
        if (!Need(n)) return false;
        v.u = LittleEndian(n);
        return true;
      case PrimitiveType::SByte:
      case PrimitiveType::Int16:
      case PrimitiveType::Int32:
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime: {
        if (!Need(n)) return false;
        const uint64_t raw = LittleEndian(n);
        const unsigned shift = unsigned(64 - 8 * n);
        // The value's top bit is moved to bit 63 and shifted back arithmetically. For an Int16 of
        // 0xfffe the shift is 48 and the result is -2; for eight-byte types the shift is 0.
        v.i = static_cast<int64_t>(raw << shift) >> shift;  // sign-extend
        return true;
      }
      case PrimitiveType::Single: {
        if (!Need(4)) return false;
        const uint32_t raw = static_cast<uint32_t>(LittleEndian(4));
        float f;
        static_assert(sizeof f == 4);
        std::memcpy(&f, &raw, 4);
        v.f = f;
        return true;
      }
      case PrimitiveType::Double: {
        if (!Need(8)) return false;
        const uint64_t raw = LittleEndian(8);
        std::memcpy(&v.f, &raw, 8);
        return true;
      }
      case PrimitiveType::Char: {
        // One UTF-8 encoded character; its lead byte gives the length.
        if (!Need(1)) return false;
        const uint8_t lead = in_[pos_];
        // The high bits of the lead byte give the length: 0xe2 & 0xf0 is 0xe0, so three bytes. A
        // continuation byte such as 0x80 matches no pattern and gives 0.
        const size_t len = lead < 0x80 ? 1 : (lead & 0xe0) == 0xc0 ? 2 : (lead & 0xf0) == 0xe0 ? 3
                                             : (lead & 0xf8) == 0xf0 ? 4 : 0;
        if (len == 0) return Fail("Char value starts with an invalid UTF-8 byte");
        if (!Need(len)) return false;
        for (size_t k = 1; k < len; ++k)
          if ((in_[pos_ + k] & 0xc0) != 0x80) return Fail("Char value is not valid UTF-8");
        v.text = {reinterpret_cast<const char*>(in_.data() + pos_), len};
        pos_ += len;
        return true;
      }
      case PrimitiveType::Decimal:
      case PrimitiveType::String: return Lps(v.text);
      // Takes no bytes and becomes an ordinary null, so consumers see the same kind as for an
      // ObjectNull record.
      case PrimitiveType::Null: v.kind = ValueKind::Null; return true;
      case PrimitiveType::None: break;
    }
    return Fail("invalid primitive type");
  }

  // Reads what follows a type code: a primitive code, a class name, or a class name and library
  // id. The other kinds carry nothing more, so leaving pos_ where it is is right for them.
  bool TypeDetails(BinaryType bt, TypeInfo& ti) {
    ti.binaryType = bt;
    switch (bt) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray: return PrimitiveCode(ti.primitive);
      case BinaryType::SystemClass: return Lps(ti.className);
      case BinaryType::Class: return Lps(ti.className) && I32(ti.libraryId);
      default: return true;
    }
  }

  bool BinaryTypeCode(BinaryType& bt) {
    uint8_t b = 0;
    if (!U8(b)) return false;
    if (b > 7) return Fail("invalid member type " + std::to_string(b));
    bt = static_cast<BinaryType>(b);
    return true;
  }

  bool KnownLibrary(int32_t id) {
    for (const Library& l : g_.libraries)
      if (l.id == id) return true;
    return Fail("library id " + std::to_string(id) + " was not defined before");
  }

  // Called both between objects and from inside a container, so the ids share one list and a
  // repeat is an error wherever it stands.
  bool ReadLibrary() {
    Library lib;
    if (!I32(lib.id) || !Lps(lib.name)) return false;
    for (const Library& l : g_.libraries)
      if (l.id == lib.id) return Fail("library id " + std::to_string(lib.id) + " is defined twice");
    g_.libraries.push_back(lib);
    return true;
  }

  // The header is 17 bytes: the type byte and four 32-bit numbers. The header id is read to step
  // over it and is not used.
  bool ReadHeader() {
    Begin(0, 0);
    if (in_.empty()) return Fail("input is empty");
    uint8_t t = 0;
    if (!U8(t)) return false;
    if (t != 0) {
      // Switches the context to the record found, so the message names that one and not the
      // expected header.
      Begin(t, 0);
      return Fail("input does not start with a SerializationHeader");
    }
    int32_t headerId = 0, major = 0, minor = 0;
    if (!I32(rootId_) || !I32(headerId) || !I32(major) || !I32(minor)) return false;
    if (major != 1 || minor != 0)
      return Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    return true;
  }

  // Chooses the wording for a record that has no place here and returns false on every path. Begin
  // must have run for this record, as recStart_ goes into the message.
  bool RejectRecord(uint8_t t, const char* where) {
    if (t == uint8_t(RecordType::MethodCall) || t == uint8_t(RecordType::MethodReturn))
      return Fail("remoting method calls and returns are not object graphs");
    // Wrapped in a string_view to compare the text; two const char* would compare addresses. The
    // error is set directly because Fail would put "unknown record" in front without the number.
    if (std::string_view(RecordTypeName(t)) == "unknown record") {
      error_ = {"unknown record type " + std::to_string(t) + " at byte " + std::to_string(recStart_), recStart_};
      return false;
    }
    return Fail(std::string("not allowed here: ") + where);
  }

  // A new value after the open containers' values, filled in place (a value
  // built elsewhere and copied in costs a stalled copy per value), or null
  // past the input's budget.
  Value* NewValue() {
    ++work_.values;
    // Counts before comparing, so an input of 100 bytes may make exactly 100 values and the next
    // one fails.
    if (++valuesMade_ > valueBudget_) {
      Fail("more values than the input's size can account for");
      return nullptr;
    }
    // A default Value is already Null. The pointer holds only until scratch_ changes again, so
    // callers fill it at once.
    return &scratch_.emplace_back();
  }

  bool Register(int32_t id, uint32_t node) {
    if (!nodeById_.Insert(id, node)) return Fail("object id " + std::to_string(id) + " is defined twice");
    return true;
  }

  // Reads class metadata in wire order: id, name, member names, type codes, type details, library
  // id. Which of the last three are present depends on the record type.
  bool ReadClassInfo(uint8_t t, uint32_t& classIndex, int32_t& objectId) {
    const bool withTypes = t == uint8_t(RecordType::ClassWithMembersAndTypes) ||
                           t == uint8_t(RecordType::SystemClassWithMembersAndTypes);
    const bool withLibrary =
        t == uint8_t(RecordType::ClassWithMembersAndTypes) || t == uint8_t(RecordType::ClassWithMembers);
    ClassInfo c;
    int32_t memberCount = 0;
    if (!I32(objectId) || !Lps(c.name) || !Count(memberCount, "member count")) return false;
    // Each member needs at least a one-byte name.
    if (size_t(memberCount) > Left())
      return Fail("claims " + std::to_string(memberCount) + " members but only " + std::to_string(Left()) +
                  " bytes remain");
    c.objectId = objectId;
    c.hasTypes = withTypes;
    // The members take one unbroken range of memberNames, since no other class can be read before
    // this one is finished.
    c.firstMember = uint32_t(g_.memberNames.size());
    c.memberCount = uint32_t(memberCount);
    for (int32_t k = 0; k < memberCount; ++k) {
      std::string_view name;
      if (!Lps(name)) return false;
      g_.memberNames.push_back(name);
    }
    const size_t firstType = g_.memberTypes.size();
    // Grown even when the record carries no types, so that one index serves both memberNames and
    // memberTypes. The default entries are BinaryType::Object, which makes Step expect a full
    // record for each such member.
    g_.memberTypes.resize(firstType + size_t(memberCount));
    if (withTypes) {
      if (!Need(size_t(memberCount))) return false;
      // The type codes of all members come first and their details after, so this takes two loops;
      // merging them would read the bytes in the wrong order.
      for (int32_t k = 0; k < memberCount; ++k)
        if (!BinaryTypeCode(g_.memberTypes[firstType + size_t(k)].binaryType)) return false;
      for (int32_t k = 0; k < memberCount; ++k) {
        TypeInfo& ti = g_.memberTypes[firstType + size_t(k)];
        member_ = g_.memberNames[c.firstMember + uint32_t(k)];
        if (!TypeDetails(ti.binaryType, ti)) return false;
      }
      member_ = {};
    }
    // Records without a library keep libraryId at -1. With one, the BinaryLibrary record must have
    // come earlier.
    if (withLibrary && (!I32(c.libraryId) || !KnownLibrary(c.libraryId))) return false;
    classIndex = uint32_t(g_.classes.size());
    if (!classById_.Insert(objectId, classIndex))
      return Fail("object id " + std::to_string(objectId) + " is defined twice");
    g_.classes.push_back(c);
    return true;
  }

  // A class, array or string record whose type byte was just read. In a
  // value position its node becomes the parent's next value.
  bool ReadObjectRecord(uint8_t t, size_t start, bool asValue) {
    Begin(t, start);
    // Taken before the node is added, so it is the new node's own index.
    const uint32_t index = uint32_t(g_.nodes.size());
    // Built in place; a record that fails leaves it behind in a graph that is thrown away.
    Node& n = g_.nodes.emplace_back(kBlankNode);
    n.record = static_cast<RecordType>(t);
    n.offset = start;
    uint64_t toRead = 0;
    switch (static_cast<RecordType>(t)) {
      case RecordType::BinaryObjectString:
        n.kind = NodeKind::String;
        if (!I32(n.id) || !Lps(n.text)) return false;
        break;
      case RecordType::ClassWithId: {
        int32_t metadataId = 0;
        if (!I32(n.id) || !I32(metadataId)) return false;
        const int64_t meta = classById_.Find(metadataId);
        if (meta < 0)
          return Fail("refers to class metadata of object " + std::to_string(metadataId) + ", never defined before");
        n.classIndex = uint32_t(meta);
        // This record carries no member list of its own; the count, and later the names and types,
        // come from the class it refers to.
        toRead = g_.classes[n.classIndex].memberCount;
        break;
      }
      case RecordType::SystemClassWithMembers:
      case RecordType::ClassWithMembers:
      case RecordType::SystemClassWithMembersAndTypes:
      case RecordType::ClassWithMembersAndTypes:
        if (!ReadClassInfo(t, n.classIndex, n.id)) return false;
        toRead = g_.classes[n.classIndex].memberCount;
        break;
      case RecordType::BinaryArray:
        n.kind = NodeKind::Array;
        if (!ReadBinaryArray(n)) return false;
        toRead = n.length;
        break;
      case RecordType::ArraySinglePrimitive:
      case RecordType::ArraySingleObject:
      case RecordType::ArraySingleString: {
        n.kind = NodeKind::Array;
        int32_t length = 0;
        if (!I32(n.id) || !Count(length, "array length")) return false;
        n.length = uint32_t(length);
        n.firstDim = uint32_t(g_.dims.size());
        g_.dims.push_back(length);
        g_.dims.push_back(0);
        if (t == uint8_t(RecordType::ArraySinglePrimitive)) {
          n.element.binaryType = BinaryType::Primitive;
          // Only primitive arrays are held to the bytes left. An object array may be far longer
          // than that, as one five-byte ObjectNullMultiple can fill a million elements, and its
          // length is only counted down, not allocated.
          if (!PrimitiveCode(n.element.primitive) || !PrimitiveArrayFits(n)) return false;
        } else {
          n.element.binaryType = t == uint8_t(RecordType::ArraySingleObject) ? BinaryType::Object : BinaryType::String;
        }
        toRead = n.length;
        break;
      }
      default: return Fail("not an object record");
    }
    if (!Register(n.id, index)) return false;
    if (asValue) {
      // Must come before the frame is opened. The value belongs to the parent, and f.base is taken
      // from scratch_.size() just below, so the other order would put it among the child's values.
      Value* v = NewValue();
      if (!v) return false;
      v->kind = ValueKind::Node;
      v->aux = index;
    }
    if (toRead > 0) {
      Frame& f = frames_.emplace_back(kBlankFrame);
      f.node = index;
      f.base = uint32_t(scratch_.size());
      f.remaining = toRead;
      f.isArray = n.kind == NodeKind::Array;
      if (!f.isArray) f.firstMember = g_.classes[n.classIndex].firstMember;
      f.element = n.element;
      f.record = t;
      f.start = start;
    } else {
      // An object with no members or an array of length 0 gets no frame, so its empty value range
      // is set here instead of in Step.
      Node& done = g_.nodes[index];
      done.first = uint32_t(g_.values.size());
      done.count = 0;
    }
    return true;
  }

  bool PrimitiveArrayFits(const Node& n) {
    const size_t each = MinSize(n.element.primitive);
    // Dividing avoids an overflowing product: five Doubles with 39 bytes left fail because 39 / 8
    // is 4. The test for 0 lets Null arrays through without a division by zero; NewValue's budget
    // limits those.
    if (each > 0 && n.length > Left() / each)
      return Fail("claims " + std::to_string(n.length) + " " + PrimitiveTypeName(n.element.primitive) +
                  " elements but only " + std::to_string(Left()) + " bytes remain");
    return true;
  }

  // Handles arrays of any rank as one flat run of elements: lengths 3 and 4 give n.length 12. The
  // caller sets the node's kind and opens the frame.
  bool ReadBinaryArray(Node& n) {
    uint8_t arrayType = 0;
    int32_t rank = 0;
    if (!I32(n.id) || !U8(arrayType) || !I32(rank)) return false;
    if (arrayType > 5) return Fail("invalid array type " + std::to_string(arrayType));
    if (rank < 1 || uint32_t(rank) > kMaxRank) return Fail("invalid rank " + std::to_string(rank));
    n.arrayType = static_cast<BinaryArrayType>(arrayType);
    n.rank = uint32_t(rank);
    const bool offsets = n.arrayType == BinaryArrayType::SingleOffset || n.arrayType == BinaryArrayType::JaggedOffset ||
                         n.arrayType == BinaryArrayType::RectangularOffset;
    n.firstDim = uint32_t(g_.dims.size());
    uint64_t total = 1;
    for (int32_t k = 0; k < rank; ++k) {
      int32_t len = 0;
      if (!Count(len, "array length")) return false;
      // Both factors are below 2^31, so the product fits 64 bits before it is checked. A zero
      // dimension makes the whole array empty.
      total *= uint64_t(len);
      if (total > uint64_t(std::numeric_limits<int32_t>::max()))
        return Fail("claims more than 2^31 elements in all");
      g_.dims.push_back(len);
      g_.dims.push_back(0);
    }
    // The lower bounds follow after all the lengths, so they are filled into the second half of
    // each pair in a pass of their own.
    if (offsets)
      for (int32_t k = 0; k < rank; ++k)
        if (!I32(g_.dims[n.firstDim + 2 * uint32_t(k) + 1])) return false;
    n.length = uint32_t(total);
    BinaryType bt{};
    if (!BinaryTypeCode(bt) || !TypeDetails(bt, n.element)) return false;
    return n.element.binaryType != BinaryType::Primitive || PrimitiveArrayFits(n);
  }

  // Called after a value has been read or its record accepted. A class goes one member at a time,
  // so n is 1 there; an array can pass a whole null run.
  void Advance(Frame& f, uint64_t n) {
    f.remaining -= n;
    if (!f.isArray) ++f.member;
  }

  // Reads the next member or element of the innermost open container, or
  // closes it when it is complete.
  bool Step() {
    const size_t fi = frames_.size() - 1;
    Frame& f = frames_[fi];
    // Children close before their parents, so each range in values stays unbroken. For members a,
    // child {x, y}, b: scratch_ grows to a, child, x, y; closing the child moves x, y to values 0
    // and 1; b is then added, and the parent's three values start at 2.
    if (f.remaining == 0) {
      Node& n = g_.nodes[f.node];
      n.first = uint32_t(g_.values.size());
      n.count = uint32_t(scratch_.size() - f.base);
      work_.copied += n.count;
      g_.values.insert(g_.values.end(), scratch_.begin() + f.base, scratch_.end());
      // Drops this container's values so that the parent's are the last ones again and its next
      // value follows them directly.
      scratch_.resize(f.base);
      frames_.pop_back();
      return true;
    }
    // Points error messages back at the container, since a child read in between has changed the
    // context.
    Begin(f.record, f.start);
    const TypeInfo* type = &f.element;
    if (!f.isArray) {
      type = &g_.memberTypes[f.firstMember + f.member];
      member_ = g_.memberNames[f.firstMember + f.member];
    }
    // A member or element declared primitive has no record byte in front; every other declared
    // type is written as a record, even a null.
    if (type->binaryType == BinaryType::Primitive) {
      Value* v = NewValue();
      if (!v || !ReadPrimitive(type->primitive, *v)) return false;
      Advance(frames_[fi], 1);
      return true;
    }
    return ReadValueRecord(fi);
  }

  bool ReadValueRecord(size_t fi) {
    const size_t start = pos_;
    uint8_t t = 0;
    if (!U8(t)) return false;
    ++work_.records;
    Frame& f = frames_[fi];
    // Saved because Begin overwrites both, and the MessageEnd error names the container that was
    // left open.
    const uint8_t parent = recType_;
    const size_t parentStart = recStart_;
    switch (static_cast<RecordType>(t)) {
      case RecordType::BinaryLibrary:
        Begin(t, start);
        // Returns without Advance, so the next Step reads a record for the same member or element.
        return ReadLibrary();  // comes before the record that needs it; not a value itself
      case RecordType::ObjectNull:
        if (!NewValue()) return false;
        Advance(f, 1);
        return true;
      // The two forms differ in the width of the count: one byte here, a 32-bit number for the
      // other.
      case RecordType::ObjectNullMultiple256:
      case RecordType::ObjectNullMultiple: {
        Begin(t, start);
        if (!f.isArray) return Fail("a run of nulls can only stand inside an array");
        int32_t count = 0;
        if (t == uint8_t(RecordType::ObjectNullMultiple256)) {
          uint8_t c = 0;
          if (!U8(c)) return false;
          count = c;
        } else if (!Count(count, "null count")) {
          return false;
        }
        if (count == 0) return Fail("a run of zero nulls");
        // Checked before Advance, whose unsigned subtraction would otherwise wrap and keep the
        // array open far past its end.
        if (uint64_t(count) > f.remaining)
          return Fail("a run of " + std::to_string(count) + " nulls overruns the array's remaining " +
                      std::to_string(f.remaining) + " elements");
        // A run is stored as one value whatever its length, so a thousand nulls cost one unit of
        // the budget.
        Value* v = NewValue();
        if (!v) return false;
        v->kind = ValueKind::NullRun;
        v->aux = uint32_t(count);
        Advance(f, uint64_t(count));
        return true;
      }
      case RecordType::MemberReference: {
        Begin(t, start);
        int32_t id = 0;
        if (!I32(id)) return false;
        Value* v = NewValue();
        if (!v) return false;
        v->kind = ValueKind::Reference;
        v->aux = static_cast<uint32_t>(id);
        // Keeps the record's offset in u until Resolve, which needs it if the id turns out to be
        // undefined. The id's bits go into aux, so a negative id survives the cast back.
        v->u = start;
        Advance(f, 1);
        return true;
      }
      case RecordType::MemberPrimitiveTyped: {
        Begin(t, start);
        PrimitiveType pt{};
        if (!PrimitiveCode(pt)) return false;
        if (pt == PrimitiveType::Null || pt == PrimitiveType::String)
          return Fail(std::string("cannot carry a ") + PrimitiveTypeName(pt));
        Value* v = NewValue();
        if (!v || !ReadPrimitive(pt, *v)) return false;
        Advance(f, 1);
        return true;
      }
      case RecordType::MessageEnd:
        Begin(t, start);
        return Fail("comes inside " + std::string(RecordTypeName(parent)) + " at byte " + std::to_string(parentStart));
      default:
        if (IsObjectRecord(t)) {
          Advance(f, 1);  // before the child's frame goes on the stack and f dangles
          return ReadObjectRecord(t, start, true);
        }
        Begin(t, start);
        return RejectRecord(t, "it cannot stand for a member or element value");
    }
  }

  // Runs when every container is closed, so all values have left scratch_ and one pass over
  // g_.values reaches each reference. Cycles need no special care, because a reference just
  // becomes an index.
  bool Resolve() {
    for (Value& v : g_.values) {
      if (v.kind != ValueKind::Reference) continue;
      const int32_t id = static_cast<int32_t>(v.aux);
      const int64_t node = nodeById_.Find(id);
      if (node < 0) {
        error_ = {"MemberReference at byte " + std::to_string(v.u) + ": object id " + std::to_string(id) +
                      " is never defined",
                  size_t(v.u)};
        return false;
      }
      v.kind = ValueKind::Node;
      v.aux = uint32_t(node);
      v.u = 0;
    }
    // The root may be any kind of node, also an array or a string; a caller that wants an object
    // has to check the kind.
    const int64_t root = nodeById_.Find(rootId_);
    if (root < 0) {
      error_ = {"SerializationHeader at byte 0: root object id " + std::to_string(rootId_) + " is never defined", 0};
      return false;
    }
    g_.root = uint32_t(root);
    return true;
  }
};

}  // namespace

// The graph's names and strings point into bytes, which must outlive it. Without a work counter
// the counts go to a local one and are dropped.
Result<Graph> ReadGraph(std::span<const uint8_t> bytes, ReadWork* work) {
  ReadWork own;
  return Reader(bytes, work ? *work : own).Run();
}

}  // namespace mk::nrbf
