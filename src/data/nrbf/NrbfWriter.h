#pragma once
// Low-level encoder of binary-formatter records. It writes what it is told,
// in the order it is told: choosing object ids, metadata reuse and the order
// of objects is the caller's job (see SaveFile.cpp for the save graph).
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "data/nrbf/NrbfGraph.h"

namespace mk::nrbf {

// One member of a class record with types.
struct MemberSpec {
  std::string_view name;
  TypeInfo type;
};

class NrbfWriter {
 public:
  void Header(int32_t rootId, int32_t headerId = -1);
  void Library(int32_t id, std::string_view name);
  void ClassWithMembersAndTypes(int32_t id, std::string_view className, std::span<const MemberSpec> members,
                                int32_t libraryId);
  void SystemClassWithMembersAndTypes(int32_t id, std::string_view className, std::span<const MemberSpec> members);
  // An object whose class record came earlier with object metadataId.
  void ClassWithId(int32_t id, int32_t metadataId);
  void String(int32_t id, std::string_view text);
  void Reference(int32_t id);
  void Null();
  // `count` null elements of an array in the fewest bytes.
  void Nulls(uint32_t count);
  // A one-dimensional, zero-based BinaryArray header; the caller writes the elements.
  void SingleArray(int32_t id, int32_t length, const TypeInfo& element);
  void MessageEnd();

  // Untyped member or element values.
  void Int32(int32_t v);
  void Boolean(bool v);
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v);
  void U64(uint64_t v);
  void LengthPrefixed(std::string_view text);

  std::vector<uint8_t>& bytes() { return out_; }
  std::vector<uint8_t> Take() { return std::move(out_); }

 private:
  void Members(std::span<const MemberSpec> members);
  void TypeDetails(const TypeInfo& t);
  std::vector<uint8_t> out_;
};

}  // namespace mk::nrbf
