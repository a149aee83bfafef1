#pragma once
// How content files write the level's enumerations: by name ("ERASE",
// "FOUNDATION") or by number. Include only from .cpp files that declare
// fields (it pulls in the JSON library).
#include "data/MakeupStep.h"
#include "engine/content/Describe.h"
#include "level/MakeupStepType.h"

namespace mk {

template <>
struct EnumNames<MakeupStep> {
  static std::vector<std::pair<std::string_view, MakeupStep>> Get() {
    std::vector<std::pair<std::string_view, MakeupStep>> out;
    for (int32_t v = -1; v <= 54; ++v)
      if (const char* name = MakeupStepName(static_cast<MakeupStep>(v))) out.emplace_back(name, static_cast<MakeupStep>(v));
    return out;
  }
};

template <>
struct EnumNames<MakeupStepType> {
  static std::vector<std::pair<std::string_view, MakeupStepType>> Get() {
    return {{"DRAG", MakeupStepType::DRAG}, {"ERASE", MakeupStepType::ERASE},     {"RESTORE", MakeupStepType::RESTORE},
            {"AUTO", MakeupStepType::AUTO}, {"DRAW", MakeupStepType::DRAW},       {"CURL", MakeupStepType::CURL}};
  }
};

template <>
struct EnumNames<GameState> {
  static std::vector<std::pair<std::string_view, GameState>> Get() {
    return {{"NONE", GameState::NONE}, {"INTRO", GameState::INTRO}, {"IDLE", GameState::IDLE},
            {"ACTION", GameState::ACTION}, {"FINAL", GameState::FINAL}, {"PAUSE", GameState::PAUSE}};
  }
};

}  // namespace mk
