#pragma once
// Content names of TextAnchor, shared by every type with an alignment field
// so that all of them load the same spellings.
#include "engine/content/Describe.h"
#include "engine/ui/TextAnchor.h"

namespace mk {

template <>
struct EnumNames<TextAnchor> {
  static std::vector<std::pair<std::string_view, TextAnchor>> Get() {
    return {{"UpperLeft", TextAnchor::UpperLeft},       {"UpperCenter", TextAnchor::UpperCenter},
            {"UpperRight", TextAnchor::UpperRight},     {"MiddleLeft", TextAnchor::MiddleLeft},
            {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
            {"LowerLeft", TextAnchor::LowerLeft},       {"LowerCenter", TextAnchor::LowerCenter},
            {"LowerRight", TextAnchor::LowerRight}};
  }
};

}  // namespace mk
