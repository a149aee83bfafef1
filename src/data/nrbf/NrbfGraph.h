#pragma once
// The .NET binary formatter's object graph, read into neutral form: objects
// (class name plus named member values), arrays, strings and primitive
// values, with references already resolved to node indices. Nothing of the
// game is known here; the save-file mapping reads the game's records out of
// this graph by member name.
//
// The graph views into the input bytes (names, strings, decimals): keep the
// input alive while the graph is used.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mk::nrbf {

enum class RecordType : uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
  None = 0,  // not a primitive; never on the wire
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

enum class BinaryArrayType : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// The record's name as the format calls it, or "unknown record" for bytes
// that name no record.
const char* RecordTypeName(uint8_t type);
const char* PrimitiveTypeName(PrimitiveType type);

// The declared type of a member or of an array's elements.
struct TypeInfo {
  BinaryType binaryType = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::None;  // Primitive and PrimitiveArray
  std::string_view className;                     // SystemClass and Class
  int32_t libraryId = 0;                          // Class
};

enum class ValueKind : uint8_t {
  Null,       // ObjectNull, a null primitive, or a null member
  NullRun,    // ObjectNullMultiple(256) inside an array: runLength nulls
  Primitive,  // see type
  Node,       // an object, array or string: node is its index
  Reference,  // only while reading; ReadGraph resolves every one to Node
};

// A member or element value. Integers of every width are held sign- or
// zero-extended; Single is widened to double; DateTime and TimeSpan keep
// their raw 64-bit form (ticks, with the kind in the top two bits of a
// DateTime); Char, Decimal and String primitives keep their text.
struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType type = PrimitiveType::None;
  uint32_t aux = 0;  // Node: node index; NullRun: run length; Reference: the object id's bits
  union {
    int64_t i;   // Boolean (0/1), signed integers, DateTime, TimeSpan
    uint64_t u;  // unsigned integers; Reference: byte offset of its record
    double f;    // Double, Single
  };
  std::string_view text;  // Char, Decimal, String

  Value() : i(0) {}
  uint32_t node() const { return aux; }
  uint32_t runLength() const { return aux; }
  // Elements this value stands for inside an array.
  uint32_t span() const { return kind == ValueKind::NullRun ? aux : 1; }
  bool IsSignedInteger() const;
  bool IsUnsignedInteger() const;
};

enum class NodeKind : uint8_t { Class, Array, String };

struct Node {
  NodeKind kind = NodeKind::Class;
  RecordType record = RecordType::ClassWithMembersAndTypes;  // the record that defined it
  int32_t id = 0;     // object id; negative for value types written inline
  size_t offset = 0;  // byte offset of its record
  uint32_t classIndex = 0;  // Class: index into Graph::classes
  // Class: its member values, parallel to the class's member names. Array:
  // its stored element values, in which a NullRun stands for several.
  uint32_t first = 0;
  uint32_t count = 0;
  // Array only.
  uint32_t length = 0;  // elements, every dimension multiplied out, null runs expanded
  BinaryArrayType arrayType = BinaryArrayType::Single;
  uint32_t firstDim = 0;  // into Graph::dims: rank pairs of (length, lower bound)
  uint32_t rank = 1;
  TypeInfo element;
  std::string_view text;  // String: its value
};

struct ClassInfo {
  std::string_view name;   // full name as written, namespace and generic arguments included
  int32_t objectId = 0;    // the object whose record carried this metadata
  int32_t libraryId = -1;  // -1 for system classes
  bool hasTypes = false;   // member types were written (…AndTypes records)
  uint32_t firstMember = 0;  // into Graph::memberNames and Graph::memberTypes
  uint32_t memberCount = 0;
};

struct Library {
  int32_t id = 0;
  std::string_view name;
};

struct Graph {
  std::vector<Node> nodes;
  std::vector<Value> values;
  std::vector<ClassInfo> classes;
  std::vector<std::string_view> memberNames;
  std::vector<TypeInfo> memberTypes;  // BinaryType::Object where the record carried no types
  std::vector<Library> libraries;
  std::vector<int32_t> dims;
  uint32_t root = 0;  // index of the root node named by the header

  const ClassInfo& ClassOf(const Node& n) const { return classes[n.classIndex]; }
  std::span<const Value> ValuesOf(const Node& n) const { return {values.data() + n.first, n.count}; }
  std::span<const std::string_view> MemberNamesOf(const ClassInfo& c) const {
    return {memberNames.data() + c.firstMember, c.memberCount};
  }
  // The member's value, or nullptr when the class has no such member.
  const Value* Member(const Node& n, std::string_view name) const;
};

// The class name without namespace, enclosing class, generic arguments or
// assembly: "System.Collections.Generic.List`1[[StageData, Lib]]" gives
// "List`1", "Game.Data+StageData" gives "StageData".
std::string_view SimpleClassName(std::string_view fullName);

// A name read from the file, made safe for an error message: bytes outside
// printable ASCII escaped as \xNN, and cut short past 100 characters.
std::string PrintableName(std::string_view name);

}  // namespace mk::nrbf
