// The UIManager's device and store helpers: version texts, store pages, the
// feedback mail, URL opening, the ratio scale and slide positions.
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/Services.h"
#include "platform/UrlOpener.h"
#include "ui/panels/UIManager.h"
#include "ui/panels/detail/UIManagerState.h"

namespace mk {

// Without a UIManager a fixed number stands in, so the version texts can be built before any
// manager exists.
int32_t UIManager::BundleVersion() {
  UIManager* inst = instance();
  return inst ? inst->bundleVersion : 1901010000;
}

std::string UIManager::AppId() {
  UIManager* inst = instance();
  return inst ? inst->appIdDROI : "com.tessle.test";
}

std::string UIManager::appVersion() { return Platform::Device().Facts().appVersion; }

// Without a manager, an appVersion of 1.2 reads "ver 1.2 build 1901010000".
std::string UIManager::appVerstionDetail() {
  return "ver " + appVersion() + " build " + std::to_string(BundleVersion());
}

std::string UIManager::urlAndroid() const {
  return "http://" + androidStoreHost + "/store/apps/details?id=" + appIdDROI;
}

std::string UIManager::urlIOS() const { return "http://" + iosStoreHost + "/app/id" + appIdIOS; }

// A product named "My Game" gives "my_game.png". Only spaces are replaced; other punctuation stays
// in the name.
std::string UIManager::screenshotFileName() {
  std::string name = Platform::Device().Facts().productName;
  for (char& c : name) {
    // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
    // can hold.
    if (c == ' ') c = '_';
    else c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return name + ".png";
}

float UIManager::scaleRatio() { return ScaleRatioFor(screenRatio()); }

// The first band whose upper bound is not exceeded wins, so the tests must stay in ascending
// order. A 4:3 screen (1.333) gets 1.12 and a 16:9 one (1.778) gets 1.0; beyond 2.06 the result is
// 1 again.
float UIManager::ScaleRatioFor(float ratio) {
  // Some bands are compared in 32 bits and some in 64, as the ratio was
  // always judged: the float nearest 1.34 lies above 1.34, the one nearest
  // 1.78 below 1.78. A ratio that is not a number falls through to 1.
  const double wide = ratio;
  if (ratio <= 1.0f) return 1.22f;
  if (wide <= 1.34) return 1.12f;
  if (wide <= 1.67) return 1.02f;
  if (wide <= 1.78) return 1.0f;
  if (ratio <= 2.0f) return 0.96f;
  if (wide <= 2.06) return 0.95f;
  return 1.0f;
}

glm::vec2 UIManager::GetPosition(RectTransform& rect, Position position) {
  try {
    // The position travels as a plain int because panels pass a UIAnimation::MovePosition to the
    // same helper, so both enumerations must number their positions alike.
    return detail::SlidePosition(rect, static_cast<int>(position));
  } catch (const std::exception& e) {
    log::Error("[UIAnimaion] GetPosition: " + rect.gameObject().name() + " " + e.what() + "\n");
    return {0.f, 0.f};
  }
}

// Works out where a panel rests or waits just off the screen. The canvas is required even for
// positions that do not use its size, so a panel without one throws here and GetPosition turns
// that into the rest position.
glm::vec2 detail::SlidePosition(RectTransform& rect, int position) {
  const glm::vec2 rest{0.f, 0.f};
  RectTransform* parent = rect.parentRect();
  if (!parent) parent = UIManager::UIContainer();
  Canvas* canvas = rect.canvas();
  // A nested canvas may cover only part of the screen, so the edges are measured on the root one.
  if (canvas) canvas = canvas->rootCanvas();
  if (!canvas) {
    // Not under a canvas yet: the first canvas below the panel's root.
    const GameObject* root = &rect.gameObject();
    while (root->parentObject()) root = root->parentObject();
    canvas = root->GetComponentInChildren<Canvas>(true);
  }
  if (!canvas) throw std::runtime_error("no canvas above or beside the panel");
  const Rect canvasRect = canvas->rect();
  const Rect own = rect.rect();
  // Half the canvas plus the panel's share on the pivot's side. With a canvas 1080 wide and a
  // panel 400 wide with pivot 0.5, x is 540 + 200 = 740, which puts the left side of a
  // centre-anchored panel exactly on the right edge at 540.
  const float x = 0.5f * canvasRect.width + own.width * rect.pivot.x;
  const float y = 0.5f * canvasRect.height + own.height * rect.pivot.y;
  switch (static_cast<UIManager::Position>(position)) {
    // Here parent is the UI container when the panel has no parent rect of its own, and may still
    // be null.
    case UIManager::Position::ParentPosition: return parent ? parent->anchoredPosition : rest;
    case UIManager::Position::LocalPosition: return rest;
    case UIManager::Position::TopScreenEdge: return {rest.x, y};
    case UIManager::Position::RightScreenEdge: return {x, rest.y};
    case UIManager::Position::BottomScreenEdge: return {rest.x, -y};
    case UIManager::Position::LeftScreenEdge: return {-x, rest.y};
  }
  // Reached only by a number outside the six positions, since each case returns.
  log::Warn("[UIAnimaion] This should not happen! DoMoveIn in UIAnimator went to the default setting!");
  return rest;
}

void UIManager::OpenUrl(const std::string& url) {
  try {
    // A refused address has been logged by the platform already.
    if (!Platform::OpenUrl(url) && Platform::IsOpenableUrl(url))
      log::Error("[UIManager] Unable to open URL: the system did not take " + url);
  } catch (const std::exception& e) {
    log::Error(std::string("[UIManager] Unable to open URL: ") + e.what());
  }
}

// Escapes byte by byte, so a UTF-8 character becomes several groups: the two bytes C3 A9 turn into
// "%C3%A9", and a line break into "%0A".
std::string UIManager::escapeURL(std::string_view url) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Three characters per byte is the worst case, so the string does not grow again in the loop.
  out.reserve(url.size() * 3);
  for (unsigned char c : url) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.') {
      out += static_cast<char>(c);
    } else if (c == ' ') {
      out += "%20";  // form escaping writes "+", which mail clients would show
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Subject and body are escaped whole, so an "&" or a line break inside data cannot end a field
// early. The mail addresses are inserted as they are and must already be valid in a URL.
std::string UIManager::FeedbackAddress(const std::string& data) {
  const DeviceFacts facts = Platform::Device().Facts();
  const std::string subject = escapeURL("Feedback from " + facts.productName);
  const std::string body = escapeURL("Please enter your message here\n\n\n\n\n" + data +
                                     "!!! Please DO NOT modify this: \n" + appVerstionDetail() +
                                     "\nDevice Model: " + facts.deviceModel +
                                     "\nSystem Memory: " + std::to_string(facts.systemMemoryMB) +
                                     "\nGraphics Memory: " + std::to_string(facts.graphicsMemoryMB) +
                                     "\nGraphics Name: " + facts.graphicsDeviceName +
                                     "\nGraphics Vendor: " + facts.graphicsDeviceVendor +
                                     "\nGraphics Version: " + facts.graphicsDeviceVersion);
  UIManager* inst = instance();
  const std::string email = inst ? inst->email : "";
  const std::string cc = inst ? inst->emailCC : "";
  // The first field follows "?" and later ones "&", so the subject's separator depends on whether
  // a cc comes before it.
  if (cc.empty()) return "mailto:" + email + "?subject=" + subject + "&body=" + body;
  return "mailto:" + email + "?cc=" + cc + "&subject=" + subject + "&body=" + body;
}

void UIManager::Feedback(const std::string& data) { OpenUrl(FeedbackAddress(data)); }

// Returns 0 when the size is unknown, which callers must tell apart from a small screen. 1080x1920
// at 400 dpi is 2.7 by 4.8 inches, about 5.5 across.
float UIManager::DeviceDiagonalSizeInInches() {
  const float dpi = Screen::dpi();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  // Written as negated comparisons so that a dpi that is not a number is caught along with zero
  // and negative values.
  if (!(dpi > 0.f) || !(w > 0.f) || !(h > 0.f)) {
    log::Warn("[UIManager] Getting device inches: unknown (screen " + std::to_string(Screen::width()) + "x" +
              std::to_string(Screen::height()) + " at " + std::to_string(dpi) + " dpi)");
    return 0.f;
  }
  const float d = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
  log::Info("[UIManager] Getting device inches: " + std::to_string(d));
  // The threshold affects only the log; the returned size is the same either way.
  if (d > 6.5f) log::Info("[UIManager] Tablets: " + std::to_string(d));
  return d;
}

}  // namespace mk
