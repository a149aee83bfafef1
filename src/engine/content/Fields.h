#pragma once
// Light forward declarations for component headers: a component type
// declares its fields once with
//   static void Describe(mk::Fields<MyComponent>& f);
// and defines it in its .cpp with engine/content/Describe.h. That one
// declaration drives loading, defaults, validation and copying.
namespace mk {
template <class T>
class Fields;
}  // namespace mk
