/*
 * Checks UI events from both sources of listeners: those added in code, which belong to an owner
 * object, and those wired in prefab content, which name an action and a target. The first tests
 * invoke bare events and compare the order of what was heard while listeners and owners come and
 * go. The others load prefabs from text and follow button clicks to the registered action,
 * including what a copy keeps.
 */
#include "UiTestSupport.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiEvent.h"

namespace mk::test {
namespace {

using UiEventTest = UiTest;

TEST_F(UiEventTest, ListenersRunInOrderAndChangesDuringARunApplyNextTime) {
  UiEvent<int> event;
  std::vector<std::string> heard;
  // Declared ahead of its listener because the lambda removes itself by this id; it is captured by
  // reference and read only when the event runs, after AddListener has returned it.
  UiListenerId second = 0;
  event.AddListener(*canvasObject, [&](int v) { heard.push_back("first " + std::to_string(v)); });
  second = event.AddListener(*canvasObject, [&](int v) {
    heard.push_back("second " + std::to_string(v));
    event.RemoveListener(second);
    event.AddListener(*canvasObject, [&](int w) { heard.push_back("added " + std::to_string(w)); });
  });
  UiListenerId third = event.AddListener(*canvasObject, [&](int v) { heard.push_back("third " + std::to_string(v)); });
  // This one runs after the third and writes nothing, so the third is heard in the first run and
  // gone from the second.
  event.AddListener(*canvasObject, [&](int) { event.RemoveListener(third); });

  event.Invoke(1);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "second 1", "third 1", "first 2", "added 2"}));
  // Left are the first, the silent fourth and the one added during the first run.
  EXPECT_EQ(event.listenerCount(), 3);

  event.RemoveAllListeners();
  heard.clear();
  event.Invoke(3);
  EXPECT_TRUE(heard.empty());
}

TEST_F(UiEventTest, AListenerNeverRunsOnceItsOwnerIsDestroyed) {
  UiEvent<> event;
  std::vector<std::string> heard;
  GameObject* panel = Create("Panel");
  GameObject* popup = Create("Popup");
  GameObject* toast = Create("Toast");
  // Each owner's listener writes into its owner's name, as a screen's `this` would.
  event.AddListener(*panel, [&, toastRef = Ref<GameObject>(toast)] {
    heard.push_back("panel");
    scene().Destroy(toastRef.Get());  // an earlier listener destroys a later one's owner mid-run
  });
  event.AddListener(*popup->AddComponent<RectTransform>(), [&] { heard.push_back("popup"); });
  event.AddListener(*toast, [&] { heard.push_back("toast " + toast->name()); });
  EXPECT_EQ(event.listenerCount(), 3);

  event.Invoke();
  // No frame has run yet, so the toast's listener is skipped as soon as its owner is marked
  // destroyed, not when the memory is freed.
  EXPECT_EQ(heard, (std::vector<std::string>{"panel", "popup"}));

  scene().Destroy(popup->GetComponent<RectTransform>());  // a component owner
  Frames(1);  // the owners' memory goes
  heard.clear();
  event.Invoke();
  EXPECT_EQ(heard, (std::vector<std::string>{"panel"}));
  // The panel's listener is the only one whose owner still lives.
  EXPECT_EQ(event.listenerCount(), 1);
}

TEST_F(UiEventTest, ContentWiredClicksCallActionsOnTheCopysOwnObjects) {
  std::vector<GameObject*> called;
  // Registered before the prefab is read, since an action unknown at that point is a load error.
  UiActions::Register("Test.Remember", [&](GameObject& target) { called.push_back(&target); });
  PrefabResult prefab = Prefabs::FromText(R"({
    "name": "Cell",
    "components": [
      {"type": "RectTransform", "sizeDelta": [200, 100]},
      {"type": "Image", "color": [1, 1, 1, 1]},
      {"type": "Button", "onClick": [{"target": "Label", "action": "Test.Remember"}]}
    ],
    "children": [{"name": "Label", "components": [{"type": "RectTransform"}]}]
  })",
                                          "cell.prefab.json");
  ASSERT_TRUE(prefab) << (prefab.errors.empty() ? "" : prefab.errors[0]);
  GameObject* left = Prefabs::Instantiate(*prefab.root, &canvasObject->transform());
  GameObject* right = Prefabs::Instantiate(*prefab.root, &canvasObject->transform());
  // At 200 wide and 300 to either side the two cells do not overlap, so each tap hits one of them.
  left->GetComponent<RectTransform>()->anchoredPosition = {-300, 0};
  right->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
  int codeListener = 0;
  right->GetComponent<Button>()->onClick.AddListener(*right, [&] { ++codeListener; });

  Tap(Screen({300, 0}));
  Tap(Screen({-300, 0}));
  GameObject* rightLabel = &right->transform().Find("Label")->gameObject();
  GameObject* leftLabel = &left->transform().Find("Label")->gameObject();
  // The name "Label" is looked up inside each copy, so the two clicks report different objects, in
  // the order of the taps.
  EXPECT_EQ(called, (std::vector<GameObject*>{rightLabel, leftLabel}));
  EXPECT_EQ(codeListener, 1);

  // Removing the listeners added in code leaves the wiring from content.
  Button* b = right->GetComponent<Button>();
  b->onClick.RemoveAllListeners();
  // Press fires the click without a pointer: the action is called a third time, while the removed
  // code listener stays at 1.
  b->Press();
  EXPECT_EQ(called.size(), 3u);
  EXPECT_EQ(codeListener, 1);

  // Copies get the content wiring but not the code listeners.
  b->onClick.AddListener(*b, [&] { ++codeListener; });
  GameObject* copy = scene().Instantiate(*right, &canvasObject->transform());
  // The count covers listeners added in code only, so it is 0 even though the copy's content
  // wiring works below.
  EXPECT_EQ(copy->GetComponent<Button>()->onClick.listenerCount(), 0);
  copy->GetComponent<Button>()->Press();
  EXPECT_EQ(called.back(), &copy->transform().Find("Label")->gameObject());
}

TEST_F(UiEventTest, AnUnknownActionIsALoadError) {
  PrefabResult prefab = Prefabs::FromText(R"({
    "name": "Cell",
    "components": [{"type": "Button", "onClick": [{"target": "", "action": "Nobody.Knows"}]}]
  })",
                                          "bad.prefab.json");
  EXPECT_FALSE(prefab);
  // Stops the test here if there is no message, because the next lines read the first one.
  ASSERT_FALSE(prefab.errors.empty());
  // The message has to name both the action and the field it stands in, so that a content author
  // can find it.
  EXPECT_NE(prefab.errors[0].find("unknown action \"Nobody.Knows\""), std::string::npos) << prefab.errors[0];
  EXPECT_NE(prefab.errors[0].find("onClick"), std::string::npos) << prefab.errors[0];
}

}  // namespace
}  // namespace mk::test
