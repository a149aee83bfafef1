/*
 * Turns record and primitive codes into words for messages, answers questions about single values,
 * and finds members by name in a finished graph. Member goes from a node to its class, then pairs
 * the class's name range with the node's value range by position. The two name helpers work on
 * text from the file alone: one shortens a class name for matching, the other escapes it for
 * display. Nothing here changes a graph.
 */
#include "data/nrbf/NrbfGraph.h"

namespace mk::nrbf {

const char* RecordTypeName(uint8_t type) {
  switch (type) {
    case 0: return "SerializationHeader";
    case 1: return "ClassWithId";
    case 2: return "SystemClassWithMembers";
    case 3: return "ClassWithMembers";
    case 4: return "SystemClassWithMembersAndTypes";
    case 5: return "ClassWithMembersAndTypes";
    case 6: return "BinaryObjectString";
    case 7: return "BinaryArray";
    case 8: return "MemberPrimitiveTyped";
    case 9: return "MemberReference";
    case 10: return "ObjectNull";
    case 11: return "MessageEnd";
    case 12: return "BinaryLibrary";
    case 13: return "ObjectNullMultiple256";
    case 14: return "ObjectNullMultiple";
    case 15: return "ArraySinglePrimitive";
    case 16: return "ArraySingleObject";
    case 17: return "ArraySingleString";
    case 21: return "BinaryMethodCall";
    case 22: return "BinaryMethodReturn";
    default: return "unknown record";
  }
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean: return "Boolean";
    case PrimitiveType::Byte: return "Byte";
    case PrimitiveType::Char: return "Char";
    case PrimitiveType::Decimal: return "Decimal";
    case PrimitiveType::Double: return "Double";
    case PrimitiveType::Int16: return "Int16";
    case PrimitiveType::Int32: return "Int32";
    case PrimitiveType::Int64: return "Int64";
    case PrimitiveType::SByte: return "SByte";
    case PrimitiveType::Single: return "Single";
    case PrimitiveType::TimeSpan: return "TimeSpan";
    case PrimitiveType::DateTime: return "DateTime";
    case PrimitiveType::UInt16: return "UInt16";
    case PrimitiveType::UInt32: return "UInt32";
    case PrimitiveType::UInt64: return "UInt64";
    case PrimitiveType::Null: return "Null";
    case PrimitiveType::String: return "String";
    case PrimitiveType::None: break;
  }
  return "not a primitive";
}

// True means the number is in i, sign-extended. Boolean, TimeSpan and DateTime are stored in i too
// but do not count as integers here.
bool Value::IsSignedInteger() const {
  if (kind != ValueKind::Primitive) return false;
  switch (type) {
    case PrimitiveType::SByte:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64: return true;
    default: return false;
  }
}

// The counterpart for numbers held in u; a Char keeps text and is not counted.
bool Value::IsUnsignedInteger() const {
  if (kind != ValueKind::Primitive) return false;
  switch (type) {
    case PrimitiveType::Byte:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64: return true;
    default: return false;
  }
}

// A linear search in which the first of two equal names wins. The result points into values, so it
// dies when that vector grows.
const Value* Graph::Member(const Node& n, std::string_view name) const {
  if (n.kind != NodeKind::Class) return nullptr;
  const ClassInfo& c = ClassOf(n);
  for (uint32_t i = 0; i < c.memberCount && i < n.count; ++i)
    if (memberNames[c.firstMember + i] == name) return &values[n.first + i];
  return nullptr;
}

std::string_view SimpleClassName(std::string_view fullName) {
  // A plain loop: find_first_of looks each character up in the set with a call.
  size_t end = 0;
  while (end < fullName.size() && fullName[end] != '[' && fullName[end] != ',') ++end;
  // Cutting before the search for dots matters: in "A.B`1[[C.D, Lib]]" the last dot belongs to the
  // argument, and searching the whole name would give "D, Lib]]" instead of "B`1".
  std::string_view s = fullName.substr(0, end);
  const size_t cut = s.find_last_of(".+");
  return cut == std::string_view::npos ? s : s.substr(cut + 1);
}

// The limit counts output characters, so 30 unprintable bytes are cut after 25 escapes of four
// characters each.
std::string PrintableName(std::string_view name) {
  constexpr size_t kLimit = 100;
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t k = 0; k < name.size(); ++k) {
    if (out.size() >= kLimit) {
      out += "...";
      break;
    }
    // Plain char may be signed; without the cast a byte such as 0xc3 could be negative and index
    // outside kHex.
    const auto c = static_cast<unsigned char>(name[k]);
    if (c >= 0x20 && c < 0x7f) {
      out += char(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace mk::nrbf
