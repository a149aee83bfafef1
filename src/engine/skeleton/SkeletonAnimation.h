#pragma once
// A skeleton in the scene: its data set (loaded by path under content/), the
// pose, an animation state advanced by scaled time in Update, drawn through
// the renderer with slot colours and draw order.
#include <memory>
#include <string>

#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/Drawable.h"
#include "engine/skeleton/AnimationReference.h"

namespace mk {

class AnimationState;
class Skeleton;
class SkeletonData;

// A content field naming a skeleton data file; loaded (and checked, with its
// pictures) when the content file is loaded, shared between users.
struct SkeletonDataRef {
  std::string path;
  std::shared_ptr<const SkeletonData> data;
  explicit operator bool() const { return data != nullptr; }
  // Loads from the content roots through the current engine's cache (released with the
  // engine; uncached without one); errors carry file and place. Main thread.
  static SkeletonDataRef Load(const std::string& path, std::vector<std::string>* errors = nullptr);
  // One "file: place: picture …" line for each picture of `data` (named
  // under the content roots) that leads outside them or is not there.
  static std::vector<std::string> PictureProblems(const SkeletonData& data);
};

class SkeletonAnimation : public Drawable {
 public:
  SkeletonAnimation();
  ~SkeletonAnimation() override;

  SkeletonDataRef skeletonData;
  std::string initialSkinName;
  std::string animationName;  // played on track 0 when the component wakes
  bool loop = true;
  float timeScale = 1;
  float pixelsPerUnit = 100;  // skeleton pixels per world unit
  glm::vec4 color{1.f};

  // Null until the data is set (Awake, or SetSkeletonData).
  Skeleton* skeleton() const { return skeleton_.get(); }
  AnimationState* state() const { return state_.get(); }
  const SkeletonData* data() const { return skeletonData.data.get(); }
  void SetSkeletonData(SkeletonDataRef ref);
  // Applies the animation state and updates world transforms now, so the
  // pose is right before the next Update (after a skin or slot change).
  void RefreshPose();

  void Draw(RenderContext& ctx) override;
  static void Describe(Fields<SkeletonAnimation>& f);

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Build();
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
};

// An animation reference asset in content: {"name": "...", "skeleton": "skeletons/girl/girl.json", "animation": "blink"}.
struct AnimationReferenceRef {
  std::shared_ptr<AnimationReference> ref;
  explicit operator bool() const { return ref != nullptr; }
};

void RegisterSkeletonTypes();

}  // namespace mk
