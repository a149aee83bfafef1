#pragma once
// Save graphs written record by record, for shapes our own writer never
// produces: other member sets, orders and types, odd list contents.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "data/nrbf/NrbfWriter.h"

namespace mk::test {

using nrbf::BinaryType;
using nrbf::MemberSpec;
using nrbf::NrbfWriter;
using nrbf::PrimitiveType;
using nrbf::TypeInfo;

constexpr int32_t kLib = 2;

inline TypeInfo Prim(PrimitiveType t) { return {BinaryType::Primitive, t, {}, 0}; }
inline TypeInfo Str() { return {BinaryType::String, PrimitiveType::None, {}, 0}; }
inline TypeInfo Obj() { return {BinaryType::Object, PrimitiveType::None, {}, 0}; }
inline TypeInfo Cls(std::string_view name) { return {BinaryType::Class, PrimitiveType::None, name, kLib}; }

// A GameData (id 1) whose stage list (id 4) has `_items` (id 5) of the given
// length, filled by `elements`; `objects` then writes the records they refer
// to. Ids from 10 up are free for the test.
inline std::vector<uint8_t> SaveWithStages(int32_t length, std::optional<int32_t> size,
                                           const std::function<void(NrbfWriter&)>& elements,
                                           const std::function<void(NrbfWriter&)>& objects = {}) {
  NrbfWriter w;
  w.Header(1);
  w.Library(kLib, "Lib");
  const MemberSpec game[] = {{"user", Cls("UserData")}, {"stages", Obj()}};
  w.ClassWithMembersAndTypes(1, "GameData", game, kLib);
  w.Reference(3);
  w.Reference(4);
  w.ClassWithMembersAndTypes(3, "UserData", {}, kLib);
  if (size) {
    const MemberSpec list[] = {{"_items", Obj()}, {"_size", Prim(PrimitiveType::Int32)}};
    w.SystemClassWithMembersAndTypes(4, "System.Collections.Generic.List`1[[StageData, Lib]]", list);
    w.Reference(5);
    w.Int32(*size);
  } else {
    const MemberSpec list[] = {{"_items", Obj()}};
    w.SystemClassWithMembersAndTypes(4, "System.Collections.Generic.List`1[[StageData, Lib]]", list);
    w.Reference(5);
  }
  w.SingleArray(5, length, Cls("StageData"));
  elements(w);
  if (objects) objects(w);
  w.MessageEnd();
  return w.Take();
}

// A StageData with only a level, so each stage is easy to tell apart.
inline void LevelOnlyStage(NrbfWriter& w, int32_t id, int32_t level, bool first) {
  if (first) {
    const MemberSpec members[] = {{"level", Prim(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(id, "StageData", members, kLib);
  } else {
    w.ClassWithId(id, 10);
  }
  w.Int32(level);
}

}  // namespace mk::test
