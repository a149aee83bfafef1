// Skeleton files come from content authors' tools: any bytes must load or
// report errors, and loaded data must play without faults.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto r = mk::SkeletonJson::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!r.data) return 0;
  mk::Skeleton skeleton(r.data);
  mk::AnimationState state(r.data);
  for (const auto& animation : r.data->animations) {
    state.SetAnimation(0, &animation, true);
    for (int i = 0; i < 4; ++i) {
      state.Update(0.37f);
      state.Apply(skeleton);
      skeleton.UpdateWorldTransform();
      (void)skeleton.DrawList();
    }
  }
  return 0;
}
