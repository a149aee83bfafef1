/*
 * Each call appends its bytes to one buffer, so the order of calls is the order of the stream, and
 * nothing already written is revisited. A record method writes its one-byte record type, then its
 * fields through the untyped value methods. The two class records that carry types share one
 * member table, and that table and the array header describe types through the same helper.
 */
#include "data/nrbf/NrbfWriter.h"

#include <algorithm>

namespace mk::nrbf {

// Shifting puts the low byte first whatever the host's byte order: 0x01020304 goes out as 04 03 02
// 01.
void NrbfWriter::U32(uint32_t v) {
  for (int k = 0; k < 4; ++k) out_.push_back(uint8_t(v >> (8 * k)));
}

void NrbfWriter::U64(uint64_t v) {
  for (int k = 0; k < 8; ++k) out_.push_back(uint8_t(v >> (8 * k)));
}

void NrbfWriter::Int32(int32_t v) { U32(static_cast<uint32_t>(v)); }

void NrbfWriter::Boolean(bool v) { out_.push_back(v ? 1 : 0); }

// The length counts bytes, not characters, in groups of seven bits, lowest first; the high bit
// says another group follows. A length of 300 becomes AC 02.
void NrbfWriter::LengthPrefixed(std::string_view text) {
  uint32_t len = uint32_t(text.size());
  // The test comes last so that an empty text still writes its one zero length byte.
  do {
    uint8_t b = len & 0x7f;
    len >>= 7;
    if (len) b |= 0x80;
    out_.push_back(b);
  } while (len);
  out_.insert(out_.end(), text.begin(), text.end());
}

void NrbfWriter::Header(int32_t rootId, int32_t headerId) {
  U8(uint8_t(RecordType::SerializedStreamHeader));
  Int32(rootId);
  Int32(headerId);
  // The format's major and minor version, 1 and 0.
  Int32(1);
  Int32(0);
}

void NrbfWriter::Library(int32_t id, std::string_view name) {
  U8(uint8_t(RecordType::BinaryLibrary));
  Int32(id);
  LengthPrefixed(name);
}

void NrbfWriter::TypeDetails(const TypeInfo& t) {
  switch (t.binaryType) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray: U8(uint8_t(t.primitive)); break;
    case BinaryType::SystemClass: LengthPrefixed(t.className); break;
    case BinaryType::Class:
      LengthPrefixed(t.className);
      Int32(t.libraryId);
      break;
    // The other kinds are complete with their type byte, so nothing may follow it.
    default: break;
  }
}

void NrbfWriter::Members(std::span<const MemberSpec> members) {
  Int32(int32_t(members.size()));
  // Three passes, because the format groups all names, then all type bytes, then all details; a
  // reader would misparse them interleaved.
  for (const auto& m : members) LengthPrefixed(m.name);
  for (const auto& m : members) U8(uint8_t(m.type.binaryType));
  for (const auto& m : members) TypeDetails(m.type);
}

void NrbfWriter::ClassWithMembersAndTypes(int32_t id, std::string_view className,
                                          std::span<const MemberSpec> members, int32_t libraryId) {
  U8(uint8_t(RecordType::ClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(className);
  Members(members);
  Int32(libraryId);
}

void NrbfWriter::SystemClassWithMembersAndTypes(int32_t id, std::string_view className,
                                                std::span<const MemberSpec> members) {
  U8(uint8_t(RecordType::SystemClassWithMembersAndTypes));
  Int32(id);
  LengthPrefixed(className);
  Members(members);
}

void NrbfWriter::ClassWithId(int32_t id, int32_t metadataId) {
  U8(uint8_t(RecordType::ClassWithId));
  Int32(id);
  Int32(metadataId);
}

void NrbfWriter::String(int32_t id, std::string_view text) {
  U8(uint8_t(RecordType::BinaryObjectString));
  Int32(id);
  LengthPrefixed(text);
}

void NrbfWriter::Reference(int32_t id) {
  U8(uint8_t(RecordType::MemberReference));
  Int32(id);
}

void NrbfWriter::Null() { U8(uint8_t(RecordType::ObjectNull)); }

void NrbfWriter::Nulls(uint32_t count) {
  // As the .NET formatter does: one ObjectNull, a one-byte run below 256, a
  // four-byte run above.
  while (count > 0) {
    // Capped so that the run length stays positive as an int32: a count of 0x80000000 becomes a
    // run of 0x7fffffff and one single null.
    const uint32_t n = std::min<uint32_t>(count, 0x7fffffff);
    if (n == 1) {
      Null();
    } else if (n < 256) {
      U8(uint8_t(RecordType::ObjectNullMultiple256));
      U8(uint8_t(n));
    } else {
      U8(uint8_t(RecordType::ObjectNullMultiple));
      Int32(int32_t(n));
    }
    count -= n;
  }
}

void NrbfWriter::SingleArray(int32_t id, int32_t length, const TypeInfo& element) {
  U8(uint8_t(RecordType::BinaryArray));
  Int32(id);
  U8(uint8_t(BinaryArrayType::Single));
  // The rank; one length follows for the one dimension.
  Int32(1);
  Int32(length);
  U8(uint8_t(element.binaryType));
  TypeDetails(element);
}

void NrbfWriter::MessageEnd() { U8(uint8_t(RecordType::MessageEnd)); }

}  // namespace mk::nrbf
