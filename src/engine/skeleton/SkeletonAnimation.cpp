/*
 * Loads skeleton data through a cache of the engine and runs one skeleton and its animation state
 * as a scene component. Build creates both from the data, with the initial skin and animation,
 * either in Awake or when SetSkeletonData is called. Each Update then advances the state and
 * refreshes the pose, and Draw only reads the result, scales it to world units and sends one quad
 * per visible slot to the renderer.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <filesystem>
#include <glm/geometric.hpp>
#include <map>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonFields.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {

namespace {
// An engine's skeleton data sets by path, shared by every skeleton that shows one.
struct SkeletonCache : EngineModule {
  // Shared ownership lets a skeleton keep its data after the cache is gone.
  std::map<std::string, std::shared_ptr<const SkeletonData>> byPath;
};
}  // namespace

SkeletonDataRef SkeletonDataRef::Load(const std::string& path, std::vector<std::string>* errors) {
  SkeletonCache* cache = Engine::CurrentModule<SkeletonCache>();
  if (cache)
    if (auto it = cache->byPath.find(path); it != cache->byPath.end()) return {path, it->second};
  SkeletonLoadResult r;
  if (Paths::ContentFile file = Paths::ResolveContent(path); !file) {
    r.errors.push_back(path + ": " + file.error);
  } else if (auto text = ReadTextFile(file.path); !text) {
    r.errors.push_back(path + ": cannot read the file (" + text.error().What() + ")");
  } else {
    // Named by its content path, so its pictures come out as content paths too.
    r = SkeletonJson::Parse(*text, path);
  }
  std::vector<std::string> problems = r.errors;
  if (r.data) {
    auto pictures = PictureProblems(*r.data);
    problems.insert(problems.end(), pictures.begin(), pictures.end());
  }
  // Picture problems are reported, but the data is still used and cached, so a later hit on the
  // cache doesn't report them again. A load without data isn't cached, and the next call tries
  // again.
  if (!problems.empty()) {
    if (errors) *errors = problems;
    for (auto& e : problems) log::Error("[Skeleton] " + e);
    if (!r.data) return {path, nullptr};
  }
  if (cache) cache->byPath[path] = r.data;
  return {path, r.data};
}

std::vector<std::string> SkeletonDataRef::PictureProblems(const SkeletonData& data) {
  std::vector<std::string> problems;
  for (const PictureUse& use : data.Pictures()) {
    Paths::ContentFile file = Paths::ResolveContent(use.path);
    std::error_code ec;
    if (!file) problems.push_back(data.file + ": " + use.place + ": picture \"" + use.path + "\" " + file.error);
    else if (!std::filesystem::is_regular_file(file.path, ec))
      problems.push_back(data.file + ": " + use.place + ": missing picture \"" + use.path + "\"");
  }
  return problems;
}

SkeletonAnimation::SkeletonAnimation() { sortingLayer = "Character"; }
// Defined here because the header only declares Skeleton and AnimationState, and unique_ptr needs
// the full types to delete them.
SkeletonAnimation::~SkeletonAnimation() = default;

void SkeletonAnimation::Describe(Fields<SkeletonAnimation>& f) {
  f.Inherit<Drawable>()
      .Field("skeletonData", &SkeletonAnimation::skeletonData)
      .Field("initialSkinName", &SkeletonAnimation::initialSkinName)
      .Field("animationName", &SkeletonAnimation::animationName)
      .Field("loop", &SkeletonAnimation::loop)
      .Field("timeScale", &SkeletonAnimation::timeScale)
      .Field("pixelsPerUnit", &SkeletonAnimation::pixelsPerUnit)
      .Field("color", &SkeletonAnimation::color);
}

void SkeletonAnimation::SetSkeletonData(SkeletonDataRef ref) {
  skeletonData = std::move(ref);
  Build();
}

// Replaces both objects, so pointers got earlier from skeleton() and state() become invalid, and
// skins or animations set since the last build are lost.
void SkeletonAnimation::Build() {
  skeleton_.reset();
  state_.reset();
  if (!skeletonData) return;
  skeleton_ = std::make_unique<Skeleton>(skeletonData.data);
  state_ = std::make_unique<AnimationState>(skeletonData.data);
  try {
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    else if (skeletonData.data->DefaultSkin()) skeleton_->SetSkin("default");
    // Must follow SetSkin, which only swaps attachments already shown: a slot whose setup
    // attachment exists in the chosen skin alone is still empty until now.
    skeleton_->SetSlotsToSetupPose();
    if (!animationName.empty()) state_->SetAnimation(0, animationName, loop);
  } catch (const std::exception& e) {
    // An unknown skin or animation name leaves the component alive with what was set up before the
    // throw.
    log::Error("[Skeleton] " + gameObject().Path() + ": " + e.what());
  }
  RefreshPose();
}

void SkeletonAnimation::Awake() {
  // A skeleton built earlier by SetSkeletonData is kept, with the changes made to it since.
  if (!skeleton_) Build();
}

void SkeletonAnimation::RefreshPose() {
  if (!skeleton_ || !state_) return;
  // Apply writes the local bone values that the world transforms are computed from, so it goes
  // first. It may also call onEvent, but a repeated refresh without an Update finds no new events.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransform();
}

void SkeletonAnimation::Update() {
  if (!skeleton_ || !state_) return;
  state_->Update(Time::deltaTime() * timeScale);
  RefreshPose();
}

void SkeletonAnimation::Draw(RenderContext& ctx) {
  // DrawList doesn't know the component's own colour, so its alpha is tested here.
  if (!skeleton_ || color.a <= 0.f) return;
  const glm::mat4 m = transform().WorldMatrix();
  // At 100 pixels per unit a skeleton pixel is 0.01 world units; that is also the fallback for 0
  // or less, which can't be divided by.
  const float unit = pixelsPerUnit > 0 ? 1.f / pixelsPerUnit : 0.01f;
  TextureCache& cache = ctx.renderer.textures();
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  for (const DrawItem& item : skeleton_->DrawList()) {
    glm::vec2 screen[4];
    for (int i = 0; i < 4; ++i)
      screen[i] = ctx.WorldToScreen(glm::vec3(m * glm::vec4(item.corners[static_cast<size_t>(i)] * unit, 0.f, 1.f)));
    // The on-screen size is taken from the lengths of the top and left edges, so rotation doesn't
    // distort it.
    glm::vec2 shown(glm::length(screen[1] - screen[0]), glm::length(screen[3] - screen[0]));
    Picture picture = cache.Resolve(item.picture, shown);
    if (!picture.texture) continue;
    const glm::u8vec4 c = ToColor32(item.color * color);
    // Corners: top-left, top-right, bottom-right, bottom-left of the picture.
    const Vertex quad[4] = {{screen[0], c, {0.f, 0.f}},
                            {screen[1], c, {1.f, 0.f}},
                            {screen[2], c, {1.f, 1.f}},
                            {screen[3], c, {0.f, 1.f}}};
    ctx.renderer.DrawGeometry(picture.texture, quad, kIndices);
  }
}

void RegisterSkeletonTypes() { RegisterComponent<SkeletonAnimation>("SkeletonAnimation"); }

}  // namespace mk
