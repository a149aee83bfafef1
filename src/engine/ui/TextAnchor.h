#pragma once
// Where content sits inside a box: a label's text, a layout group's children.
#include <glm/vec2.hpp>

namespace mk {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};

// The anchor as fractions of the free space: x from the left (0, 0.5, 1),
// y from the top (0, 0.5, 1), the way layout measures its positions.
inline glm::vec2 AnchorFractions(TextAnchor a) {
  int i = static_cast<int>(a);
  return {static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

}  // namespace mk
