#pragma once
// Where a panel stands in its show/hide cycle. Shared by the panels and the
// toast overlay; values are stored in scenes and keep their numbers.
#include <cstdint>

namespace mk {

enum class UIAnimStatus : int32_t { IsHide = 0, IsAnimationShow = 1, IsAnimationHide = 2, IsShow = 3 };

const char* UIAnimStatusName(UIAnimStatus status);

}  // namespace mk
