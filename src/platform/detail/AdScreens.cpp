/*
 * Draws the simulated adverts and the review dialog as UI objects under one canvas root, and
 * passes button presses on to the callbacks handed in with them. Each panel is built when first
 * shown and after that only switched on or off, so its active flag is the record of whether it is
 * shown. A press does not hide a panel: whoever gets the callback has to call HideFullScreen or
 * HideReview. The countdown and the close button follow run time, so they move only when Update is
 * called.
 */
#include "platform/detail/AdScreens.h"

#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/ServiceTrace.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

// Above every canvas the game makes, so the panels take every touch.
constexpr int kSortingOrder = 32000;

// The size adds to the span between the anchors. With equal anchors it is the whole size; with
// anchors from 0 to 1 a size of 0 fills the parent, as the banner's width does.
RectTransform* Rect(GameObject& o, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pos, glm::vec2 size,
                    glm::vec2 pivot = {0.5f, 0.5f}) {
  auto* rt = o.GetComponent<RectTransform>();
  if (!rt) rt = o.AddComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

Image* Fill(GameObject& o, glm::vec4 color, bool takesTouches = true) {
  auto* img = o.AddComponent<Image>();
  img->color = color;
  img->raycastTarget = takesTouches;
  return img;
}

// The text takes no touches, so a tap on a button's caption reaches the button below it. The
// anchors are fixed at the parent's centre, and the caller fills in the text.
Text* Label(Scene& scene, GameObject& parent, const char* name, glm::vec2 pos, glm::vec2 size, int fontSize,
            glm::vec4 color = {1, 1, 1, 1}) {
  GameObject* o = scene.CreateObject(name, &parent.transform());
  Rect(*o, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  auto* t = o->AddComponent<Text>();
  t->fontSize = fontSize;
  t->alignment = TextAnchor::MiddleCenter;
  t->color = color;
  t->raycastTarget = false;
  return t;
}

// Rounds up, so a countdown reads 0 only when the time is over: 2.1 gives "3". The small
// subtraction keeps rounding noise from adding a second, so 3.0000000001 gives "3" and not "4".
// Negative times give "0".
std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", static_cast<int>(std::ceil(std::max(0.0, s) - 1e-9)));
  return buf;
}

}  // namespace

AdScreens::AdScreens(SimulatorHub& hub) : hub_(hub) {}

AdScreens::~AdScreens() = default;

// Only the root is destroyed, as every panel hangs below it. Clearing the refs makes the next show
// build its panel anew, and clearing shown_ and reviewDone_ lets go of callbacks that belong to
// the old simulators.
void AdScreens::Reset() {
  if (GameObject* root = root_.Get()) hub_.engine().scene().Destroy(root);
  root_ = {};
  full_ = banner_ = mrec_ = review_ = {};
  closeButton_ = {};
  title_ = details_ = countdown_ = bannerText_ = mrecText_ = {};
  shown_ = {};
  reviewDone_ = {};
}

// Makes the canvas again whenever the ref no longer leads to a live object, so callers ask for it
// each time and do not keep the pointer.
GameObject* AdScreens::Root() {
  if (GameObject* r = root_.Get()) return r;
  Scene& scene = hub_.engine().scene();
  GameObject* root = scene.CreateObject("SimulatedServices");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->matchWidthOrHeight = 0.5f;
  root_ = Ref<GameObject>(root);
  return root;
}

GameObject* AdScreens::Panel(const char* name) {
  GameObject* o = hub_.engine().scene().CreateObject(name, &Root()->transform(), false);
  return o;
}

// Keeps refs to just those parts that change later: title, details, countdown and close button.
// full_ is set last and marks the panel as built.
void AdScreens::BuildFullScreen() {
  if (full_.Get()) return;
  Scene& scene = hub_.engine().scene();
  GameObject* panel = Panel("FullScreenAdvert");
  Rect(*panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Fill(*panel, {0.08f, 0.06f, 0.12f, 0.96f});  // takes every touch below it
  title_ = Ref<Text>(Label(scene, *panel, "Title", {0, 560}, {1000, 120}, 64));
  details_ = Ref<Text>(Label(scene, *panel, "Details", {0, 420}, {1000, 160}, 36, {0.85f, 0.85f, 0.9f, 1}));

  GameObject* advert = scene.CreateObject("Advert", &panel->transform());
  Rect(*advert, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {760, 560});
  Fill(*advert, {0.95f, 0.55f, 0.7f, 1});
  // The lambda holds a plain pointer to this AdScreens, which therefore has to outlive the button.
  advert->AddComponent<Button>()->onClick.AddListener(*advert, [this] { PressAdvert(); });
  Label(scene, *advert, "AdvertText", {0, 0}, {700, 300}, 48, {0.2f, 0.1f, 0.2f, 1})->text =
      "TEST ADVERT\nnothing to buy here";

  countdown_ = Ref<Text>(Label(scene, *panel, "Countdown", {0, -420}, {1000, 100}, 44));

  GameObject* close = scene.CreateObject("Close", &panel->transform());
  // Hangs on the top right corner. The centre lies 90 units in and half the button is 60, which
  // leaves a margin of 30.
  Rect(*close, {1, 1}, {1, 1}, {-90, -90}, {120, 120});
  Fill(*close, {1, 1, 1, 0.9f});
  close->AddComponent<Button>()->onClick.AddListener(*close, [this] { PressClose(); });
  Label(scene, *close, "X", {0, 0}, {120, 120}, 64, {0.1f, 0.1f, 0.1f, 1})->text = "X";
  closeButton_ = Ref<GameObject>(close);
  full_ = Ref<GameObject>(panel);
}

void AdScreens::BuildBanner() {
  if (banner_.Get()) return;
  Scene& scene = hub_.engine().scene();
  // Three canvas units stand for one dp here, so 50 dp become 150. The pivot on the lower edge
  // makes the strip grow upwards from the bottom of the screen.
  GameObject* strip = Panel("Banner");
  // The strip a phone's adaptive-off banner takes: full width, 50 dp high.
  Rect(*strip, {0, 0}, {1, 0}, {0, 0}, {0, 150}, {0.5f, 0});
  Fill(*strip, {0, 0, 0, 1});
  GameObject* text = scene.CreateObject("Text", &strip->transform());
  // Stretched over the whole strip, which Label cannot do with its fixed centre anchors.
  Rect(*text, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* t = text->AddComponent<Text>();
  t->fontSize = 36;
  t->alignment = TextAnchor::MiddleCenter;
  t->raycastTarget = false;
  bannerText_ = Ref<Text>(t);
  banner_ = Ref<GameObject>(strip);
}

// Same scale as the banner: 300 x 250 dp become 900 x 750 units, with the lower edge 20 units
// above the bottom.
void AdScreens::BuildMrec() {
  if (mrec_.Get()) return;
  Scene& scene = hub_.engine().scene();
  GameObject* box = Panel("Mrec");
  // 300 x 250 dp at the bottom centre.
  Rect(*box, {0.5f, 0}, {0.5f, 0}, {0, 20}, {900, 750}, {0.5f, 0});
  Fill(*box, {0.55f, 0.75f, 0.95f, 1});
  mrecText_ = Ref<Text>(Label(scene, *box, "Text", {0, 0}, {860, 700}, 44, {0.1f, 0.15f, 0.3f, 1}));
  mrec_ = Ref<GameObject>(box);
}

// The half-transparent shade covers the screen and takes touches, so the game below gets none
// while the dialog is open.
void AdScreens::BuildReview() {
  if (review_.Get()) return;
  Scene& scene = hub_.engine().scene();
  GameObject* shade = Panel("ReviewDialog");
  Rect(*shade, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Fill(*shade, {0, 0, 0, 0.5f});
  GameObject* box = scene.CreateObject("Box", &shade->transform());
  Rect(*box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {860, 520});
  Fill(*box, {1, 1, 1, 1});
  Label(scene, *box, "Title", {0, 150}, {800, 100}, 48, {0.1f, 0.1f, 0.1f, 1})->text = "Rate this app (test store)";
  Label(scene, *box, "Stars", {0, 20}, {800, 120}, 72, {0.95f, 0.7f, 0.1f, 1})->text = "* * * * *";
  GameObject* submit = scene.CreateObject("Submit", &box->transform());
  Rect(*submit, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -160}, {360, 110});
  Fill(*submit, {0.2f, 0.55f, 0.3f, 1});
  submit->AddComponent<Button>()->onClick.AddListener(*submit, [this] { PressReview(); });
  Label(scene, *submit, "Text", {0, 0}, {360, 110}, 40)->text = "Submit";
  review_ = Ref<GameObject>(shade);
}

void AdScreens::ShowFullScreen(FullScreen advert) {
  BuildFullScreen();
  shown_ = std::move(advert);
  // A negative rewardAt, the default, means an advert without a reward; a reward due at run time 0
  // still counts as one.
  rewarded_ = shown_.rewardAt >= 0;
  rewardEarned_ = false;
  if (Text* t = title_.Get()) t->text = shown_.kind;
  if (Text* t = details_.Get())
    t->text = "placement: " + (shown_.placement.empty() ? std::string("-") : shown_.placement) + "\nnetwork: " +
              shown_.network;
  if (GameObject* p = full_.Get()) {
    // An index far beyond the number of panels puts this one last among its siblings, in front of
    // the banner and the MREC.
    p->transform().SetSiblingIndex(1 << 20);
    p->SetActive(true);
  }
  // Has to come after SetActive, since Update returns at once for a hidden panel. It replaces the
  // countdown and close button state left by the previous advert.
  Update(hub_.Now());
}

// The text changes at the next Update. Reaching rewardAt is not enough by itself: the countdown
// stays at 0 until this is called.
void AdScreens::RewardEarned() { rewardEarned_ = true; }

// Also drops the advert's callbacks and whatever they captured, so a later press finds nothing to
// call.
void AdScreens::HideFullScreen() {
  if (GameObject* p = full_.Get()) p->SetActive(false);
  shown_ = {};
}

bool AdScreens::FullScreenShown() const {
  const GameObject* p = full_.Get();
  return p && p->activeSelf();
}

// Hiding a banner that was never built returns early, so no canvas is made just to hide something.
void AdScreens::SetBanner(bool visible, const std::string& network) {
  if (!visible && !banner_.Get()) return;
  BuildBanner();
  if (Text* t = bannerText_.Get()) t->text = "Test banner - " + network;
  if (GameObject* b = banner_.Get()) b->SetActive(visible);
}

void AdScreens::SetMrec(bool visible, const std::string& placement, const std::string& network) {
  if (!visible && !mrec_.Get()) return;
  BuildMrec();
  if (Text* t = mrecText_.Get()) t->text = "Test MREC\n" + placement + "\n" + network;
  if (GameObject* m = mrec_.Get()) m->SetActive(visible);
}

bool AdScreens::BannerShown() const {
  const GameObject* b = banner_.Get();
  return b && b->activeSelf();
}

bool AdScreens::MrecShown() const {
  const GameObject* m = mrec_.Get();
  return m && m->activeSelf();
}

// A second call replaces the earlier onDone without running it.
void AdScreens::ShowReview(std::function<void()> onDone) {
  BuildReview();
  reviewDone_ = std::move(onDone);
  if (GameObject* r = review_.Get()) {
    r->transform().SetSiblingIndex(1 << 20);
    r->SetActive(true);
  }
}

void AdScreens::HideReview() {
  if (GameObject* r = review_.Get()) r->SetActive(false);
  reviewDone_ = {};
}

bool AdScreens::ReviewShown() const {
  const GameObject* r = review_.Get();
  return r && r->activeSelf();
}

// The reward and the close button have separate times, so a rewarded advert may be closed before
// its reward. With closeAt 12 and now 9.5, an advert without a reward reads "Close in 3 s".
void AdScreens::Update(double now) {
  if (!FullScreenShown()) return;
  const bool canClose = now >= shown_.closeAt - 1e-9;
  if (GameObject* c = closeButton_.Get()) c->SetActive(canClose);
  if (Text* t = countdown_.Get()) {
    if (rewarded_) {
      t->text = rewardEarned_ ? "Reward earned - close when you like"
                              : "Reward in " + Seconds(shown_.rewardAt - now) + " s (closing now gives nothing)";
    } else {
      t->text = canClose ? "" : "Close in " + Seconds(shown_.closeAt - now) + " s";
    }
  }
}

// Checks the time again because tests and the scripted player call this without the button. The
// tolerance matches Update's, so a visible button also works.
void AdScreens::PressClose() {
  if (!FullScreenShown() || hub_.Now() < shown_.closeAt - 1e-9) return;
  // The handler may show the next advert; keep ours until it has run.
  auto onClose = shown_.onClose;
  if (onClose) onClose();
}

void AdScreens::PressAdvert() {
  if (!FullScreenShown()) return;
  auto onClick = shown_.onClick;
  if (onClick) onClick();
}

// Runs a copy, because the handler may call HideReview, which clears reviewDone_ while the call is
// still going on.
void AdScreens::PressReview() {
  if (!ReviewShown()) return;
  auto done = reviewDone_;
  if (done) done();
}

}  // namespace mk::detail
