/*
 * Specialises EnumNames for four panel enumerations, each supplying a list that pairs a text with
 * its value. The texts are a file format: changing one breaks content that uses the old spelling,
 * while enumerators can be renamed freely in code. The views point at string literals, so they
 * stay valid after the returned vector is gone.
 */
#pragma once
// Names of the panel enumerations as content files write them.
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/Describe.h"
#include "ui/panels/UIAnimation.h"

namespace mk {

template <>
struct EnumNames<UIAnimation::Type> {
  static std::vector<std::pair<std::string_view, UIAnimation::Type>> Get() {
    using T = UIAnimation::Type;
    return {{"None", T::None}, {"SlideIn", T::SlideIn}, {"SlideOut", T::SlideOut}, {"FadeIn", T::FadeIn},
            {"FadeOut", T::FadeOut}};
  }
};

template <>
struct EnumNames<UIAnimation::MovePosition> {
  static std::vector<std::pair<std::string_view, UIAnimation::MovePosition>> Get() {
    using P = UIAnimation::MovePosition;
    // A position added to the enumeration needs a pair here and a case in SlidePosition, which
    // otherwise warns and returns the rest position.
    return {{"ParentPosition", P::ParentPosition},     {"LocalPosition", P::LocalPosition},
            {"TopScreenEdge", P::TopScreenEdge},       {"RightScreenEdge", P::RightScreenEdge},
            {"BottomScreenEdge", P::BottomScreenEdge}, {"LeftScreenEdge", P::LeftScreenEdge}};
  }
};

template <>
struct EnumNames<UIAnimation::NavigationType> {
  static std::vector<std::pair<std::string_view, UIAnimation::NavigationType>> Get() {
    using N = UIAnimation::NavigationType;
    // "None" also names a UIAnimation::Type; the lists are separate, so the two do not clash.
    return {{"None", N::None}, {"Screen", N::Screen}, {"Menu", N::Menu}, {"Popup", N::Popup}, {"Toast", N::Toast}};
  }
};

template <>
struct EnumNames<UIAnimStatus> {
  static std::vector<std::pair<std::string_view, UIAnimStatus>> Get() {
    return {{"IsHide", UIAnimStatus::IsHide},
            {"IsAnimationShow", UIAnimStatus::IsAnimationShow},
            {"IsAnimationHide", UIAnimStatus::IsAnimationHide},
            {"IsShow", UIAnimStatus::IsShow}};
  }
};

}  // namespace mk
