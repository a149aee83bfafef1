#pragma once
// The interface's scene-wide service, one component on the root object of
// the interface (the one that also carries the canvas and its scaler),
// reached through static members:
// - the registry of screens and popups (each animated panel of kind Screen
//   or Popup enters it on its first play) and the current one of each kind;
// - the host of every panel's show and hide routines;
// - the fit of the main camera and the canvas to the screen's shape, done
//   after start-up and again whenever the window changes size, and the
//   aspect-dependent scale of a list of transforms;
// - small device and store helpers (version text, store pages, feedback
//   mail, URL opening, the screen's physical size).
// The registry and the measurements belong to the running engine. Main thread.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class Camera;
class CanvasScaler;
class GameObject;
class RectTransform;
class Text;
class UIAnimation;

// The interface rectangle as last measured.
struct UIScreenRect {
  glm::vec2 size{0.f, 0.f};
  glm::vec2 position{0.f, 0.f};
};

class UIManager : public Component {
 public:
  enum class Orientation : int32_t { Landscape = 0, Portrait = 1, Unknown = 2 };
  // Same values and meaning as UIAnimation::MovePosition.
  enum class Position : int32_t {
    ParentPosition = 0,
    LocalPosition = 1,
    TopScreenEdge = 2,
    RightScreenEdge = 3,
    BottomScreenEdge = 4,
    LeftScreenEdge = 5
  };

  // Root rectangle of the interface; empty: this object's own rectangle.
  Ref<RectTransform> uiContainer;
  int32_t bundleVersion = 1901010000;
  std::vector<Ref<Text>> versionBuildTexts;  // receive the version text at start
  std::string appIdDROI = "com.tessle.test";
  std::string appIdIOS = "123456789";
  std::string email;
  std::string emailCC;  // empty: no copy
  std::vector<Ref<GameObject>> androidList;  // deactivated at start on Android
  std::vector<Ref<GameObject>> iOSList;      // deactivated at start on iOS
  // Objects whose local scale follows scaleRatio whenever the rectangle is measured.
  std::vector<Ref<GameObject>> scaleRatioTransform;
  // The stores' public web hosts (configuration).
  std::string androidStoreHost = "play.google.com";
  std::string iosStoreHost = "apps.apple.com";
  // The container's rectangle as the per-frame check last captured it.
  Rect uiRect;

  // The live instance of the current engine, or null.
  static UIManager* instance();
  static CanvasScaler* canvasScaler();
  static Camera* mainCamera();

  static UIAnimation* CurScreen();
  // Stores the value only when it differs.
  static void SetCurScreen(UIAnimation* screen);
  static UIAnimation* CurPopup();
  static void SetCurPopup(UIAnimation* popup);
  // Registered panels in order of first play, without duplicates. Empty without an engine.
  static std::vector<Ref<UIAnimation>>& listScreen();
  static std::vector<Ref<UIAnimation>>& listPopup();
  // The container rectangle (filled from the instance's own object when empty).
  static RectTransform* UIContainer();
  static void SetUIContainer(RectTransform* container);

  // Starts `routine` on the instance, ending also with `owner`; without an
  // instance it does nothing and returns an empty handle.
  static RoutineHandle DoStartRoutine(Routine routine, const Object& owner);
  static void DoStopRoutine(RoutineHandle routine);
  // Hides every registered popup, then every screen (in list order), then
  // calls `actionOnDone` without waiting for the animations.
  static void ResetAllUIAnimaion(std::function<void()> actionOnDone = {});
  // Raised after the interface rectangle was measured anew; the listener
  // lives while `owner` does.
  static UiListenerId AddOnSizeChanged(const Object& owner, std::function<void()> callback);
  static void RemoveOnSizeChanged(UiListenerId id);

  static int32_t BundleVersion();
  static std::string AppId();
  static std::string appVersion();
  // "ver " + version + " build " + bundle version.
  static std::string appVerstionDetail();
  std::string urlAndroid() const;
  std::string urlIOS() const;
  // The product name, blanks as "_", lower case, ".png".
  static std::string screenshotFileName();
  // The scale for the last measured height / width (table of ratio bands).
  static float scaleRatio();
  static float ScaleRatioFor(float screenRatio);
  // Rest and off-screen positions of any layout rectangle, as for panels.
  static glm::vec2 GetPosition(RectTransform& rect, Position position);
  // Hands the address to the platform; failures are logged, never thrown.
  static void OpenUrl(const std::string& url);
  // Form escaping with blanks as %20.
  static std::string escapeURL(std::string_view url);
  // The mailto address of a prepared feedback mail with `data` in its body.
  static std::string FeedbackAddress(const std::string& data);
  static void Feedback(const std::string& data);
  // The screen's diagonal in inches; 0 (logged) when the density or size is unknown.
  static float DeviceDiagonalSizeInInches();
  static void ChangeOrientation(Orientation orientation);

  static const UIScreenRect& uiScreenRect();
  // Height / width of the last measured interface rectangle.
  static float screenRatio();
  // The main camera's orthographic size chosen by the last fit (zooms are relative to it).
  static float originOrthoByScreen();
  static Orientation currentOrientation();
  static bool firstPass();

  // The fit for a screen of this many pixels: the camera's orthographic size
  // and whether the canvas matches the height (screens wider than 9:16).
  // Empty for a screen without width or height.
  struct CameraFit {
    float orthographicSize = 7.5f;
    bool matchHeight = false;
  };
  static std::optional<CameraFit> FitFor(int width, int height);

  static void Describe(Fields<UIManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  Routine GetScreenSize();
  Routine GetOrientation();
  void UpdateUIScreenRect();
  void CheckDeviceOrientation();
  // Fits the camera and the canvas to the screen; later fits keep a zoom in
  // proportion.
  void FitCamera();
  Rect ContainerRect();

  float sceneMatch_ = 0.f;  // the scaler's own match factor, restored for tall screens
  bool sceneMatchKnown_ = false;
};

const char* OrientationName(UIManager::Orientation orientation);

}  // namespace mk
