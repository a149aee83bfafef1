#pragma once
// Walking a record's member table (its static `Members`, see SaveRecords.h).
// The table's visitor protocol is small on purpose: a base to take in, and
// members by name and member pointer. Everything that stores a record walks
// the table through these helpers, so no codec repeats the member list.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace mk::detail {

// A class with a member table.
template <class T>
concept Record = requires { T::kName; };

template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
  using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
  using Value = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
  using Element = T;
};

// The record a list element stands for: StageData for shared_ptr<StageData>.
template <class E>
struct ElementRecordOf {
  using type = E;
};
template <class T>
struct ElementRecordOf<std::shared_ptr<T>> {
  using type = T;
};
template <class E>
using ElementRecord = typename ElementRecordOf<E>::type;

template <class R, class Fn>
void ForEachMember(Fn&& fn);
template <class R, class Fn>
void ForEachMemberOwnFirst(Fn&& fn);

template <class Fn>
struct InTableOrder {
  Fn& fn;
  template <class B>
  void Base() {
    ForEachMember<B>(fn);
  }
  template <class T, class C>
  void Member(std::string_view name, T C::*member) {
    fn(name, member);
  }
};

template <class Fn>
struct OwnMembersFirst {
  Fn& fn;
  void (*base)(Fn&) = nullptr;
  template <class B>
  void Base() {
    base = [](Fn& f) { ForEachMemberOwnFirst<B>(f); };
  }
  template <class T, class C>
  void Member(std::string_view name, T C::*member) {
    fn(name, member);
  }
};

// fn(name, memberPointer) for every member in table order, a base's members
// where the table takes the base in (first, for the records we have).
template <class R, class Fn>
void ForEachMember(Fn&& fn) {
  InTableOrder<std::remove_reference_t<Fn>> visitor{fn};
  R::Members(visitor);
}

// The same members with a record's own ones first and its base's after: the
// order in which the .NET formatter writes a derived class.
template <class R, class Fn>
void ForEachMemberOwnFirst(Fn&& fn) {
  OwnMembersFirst<std::remove_reference_t<Fn>> visitor{fn};
  R::Members(visitor);
  if (visitor.base) visitor.base(fn);
}

// Position of the member called `name` in table order, or -1.
template <class R>
int MemberIndex(std::string_view name) {
  int at = 0, found = -1;
  ForEachMember<R>([&](std::string_view n, auto) {
    if (found < 0 && n == name) found = at;
    ++at;
  });
  return found;
}

// fn(memberPointer) for the member at `index` in table order.
template <class R, class Fn>
void VisitMember(int index, Fn&& fn) {
  int at = 0;
  ForEachMember<R>([&](std::string_view, auto member) {
    if (at++ == index) fn(member);
  });
}

}  // namespace mk::detail
