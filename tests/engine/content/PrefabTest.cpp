/*
 * Exercises loading of prefab and level files: JSON text becomes a template object tree, and
 * instantiating it puts live copies into the scene. The test components describe their fields by
 * name and member pointer, and the loader fills those fields, resolving object paths, enum names
 * and nested prefabs. The fixture points the content folder at a temporary directory, so files
 * must be written there before a load by path or address. The later tests cover refusals, which
 * yield error text and no object, and asynchronous loads, whose callbacks run during a frame after
 * the background work is done.
 */
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Paths.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"

namespace mk {

enum class Mode { Erase, Restore };
// This table is what lets a file spell the enum as text: "Restore" in kLevel arrives as
// Mode::Restore, while "Paint", which is not listed, is refused as an unknown value.
template <>
struct EnumNames<Mode> {
  static std::vector<std::pair<std::string_view, Mode>> Get() { return {{"Erase", Mode::Erase}, {"Restore", Mode::Restore}}; }
};

namespace test {
namespace {

// An element of Level::steps, described like a component so that the loader can fill a list of
// plain structs. A key left out of the file keeps its initializer: the "foam" entry in kLevel has
// no time, so it stays at 1.5.
struct Step {
  std::string name;
  float time = 1.5f;
  Ref<GameObject> target;
  static void Describe(Fields<Step>& f) { f.Field("name", &Step::name).Field("time", &Step::time).Field("target", &Step::target); }
};

// Counts its own Awake calls, so a test can tell an object that has woken from one that is a
// template or still inactive.
class Marker : public Component {
 public:
  int awakeCount = 0;
  static void Describe(Fields<Marker>&) {}

 protected:
  void Awake() override { ++awakeCount; }
};

// Has one field of each kind the loader must handle: numbers, text, enum, color, references to an
// object, to a component and to a prefab, and a list of structs. The initializers matter, since a
// key missing from the file must leave them as they are.
class Level : public Component {
 public:
  int count = 3;
  float speed = 2.f;
  std::string title = "untitled";
  Mode mode = Mode::Erase;
  glm::vec4 color{1, 1, 1, 1};
  Ref<GameObject> tool;
  Ref<Marker> marker;
  Ref<GameObject> hint;  // a prefab template
  std::vector<Step> steps;
  // Starts at -1, so a test can tell an Awake that never ran from one that ran without a tool (0)
  // or with it (1). It is left out of Describe, so a file cannot set it.
  int awakeSawTool = -1;
  static void Describe(Fields<Level>& f) {
    f.Field("count", &Level::count)
        .Field("speed", &Level::speed)
        .Field("title", &Level::title)
        .Field("mode", &Level::mode)
        .Field("color", &Level::color)
        .Field("tool", &Level::tool)
        .Field("marker", &Level::marker)
        .Field("hint", &Level::hint)
        .Field("steps", &Level::steps);
  }

 protected:
  void Awake() override { awakeSawTool = tool ? 1 : 0; }
};

// Gives each test its own content folder with "prefabs" and "levels" in it, and one small prefab
// for others to refer to.
class Content : public EngineTest {
 protected:
  void SetUp() override {
    RegisterComponent<Level>("Level");
    RegisterComponent<Marker>("Marker");
    dir = Temp();
    std::filesystem::create_directories(dir / "prefabs");
    std::filesystem::create_directories(dir / "levels");
    Paths::SetContentDir(dir.string());
    Write("prefabs/Hint.prefab.json", R"({"name": "Hint", "components": [{"type": "Marker"}]})");
  }
  // The content folder is set through a static call and not through the engine, so it has to be
  // reset here or the next test would inherit this one's directory.
  void TearDown() override { Paths::SetContentDir(""); }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before
  // the next line loads it. Writing the same path again replaces the old content. The parent
  // directory must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }

  std::filesystem::path dir;
};

// "tool" and "marker" hold the same path on purpose: the type of the field decides whether the
// object or its component is stored. Tool is inactive, which the Awake checks below depend on.
// "speed" is absent to test the default.
const char* kLevel = R"({
  "name": "Level_1", "tag": "Level",
  "transform": {"position": [1, 2], "rotation": 90, "scale": 2},
  "components": [{"type": "Level", "count": 7, "title": "Tiếng Việt", "mode": "Restore",
                  "color": "#FF000080", "tool": "Steps/Tool", "marker": "Steps/Tool",
                  "hint": {"prefab": "prefabs/Hint.prefab.json"},
                  "steps": [{"name": "foam", "target": "Steps"}, {"name": "mask", "time": 3}]}],
  "children": [{"name": "Steps", "children": [{"name": "Tool", "active": false, "components": [{"type": "Marker"}]}]}]
})";

TEST_F(Content, LoadsFieldsDefaultsAndReferencesThenInstantiatesFreshCopies) {
  // The second argument names the text in error messages; no such file is written by this test.
  PrefabResult r = Prefabs::FromText(kLevel, "levels/Level_1.json");
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  GameObject* copy = Prefabs::Instantiate(*r.root);
  auto* level = copy->GetComponent<Level>();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->count, 7);
  EXPECT_EQ(level->speed, 2.f);  // default kept
  EXPECT_EQ(level->title, "Tiếng Việt");
  EXPECT_EQ(level->mode, Mode::Restore);
  // The last two hex digits are alpha: 0x80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(level->color.a, 128 / 255.f, 1e-6);
  EXPECT_EQ(copy->tag(), "Level");
  EXPECT_EQ(copy->transform().localScale(), glm::vec3(2));
  EXPECT_EQ(level->awakeSawTool, 1);  // references resolved before Awake
  // References point into the copy, not the template.
  EXPECT_EQ(level->tool.Get(), copy->transform().Find("Steps/Tool") ? &copy->transform().Find("Steps/Tool")->gameObject() : nullptr);
  // The same path as "tool", but resolved to the Marker on that object.
  EXPECT_EQ(&level->marker->gameObject(), level->tool.Get());
  ASSERT_EQ(level->steps.size(), 2u);
  EXPECT_EQ(level->steps[0].target.Get(), &copy->transform().Find("Steps")->gameObject());
  EXPECT_EQ(level->steps[1].time, 3.f);
  // The prefab field stays a template (not copied into the level).
  ASSERT_TRUE(level->hint);
  // A template lives in a scene that runs no callbacks, which tells it apart from the copy.
  EXPECT_FALSE(level->hint->scene().runsCallbacks());
  EXPECT_EQ(level->tool->GetComponent<Marker>()->awakeCount, 0);  // inactive copy: Awake deferred
  level->tool->SetActive(true);
  EXPECT_EQ(level->tool->GetComponent<Marker>()->awakeCount, 1);
  GameObject* second = Prefabs::Instantiate(*r.root);
  // Each copy gets references into its own tree, so two copies of one template never share a tool.
  EXPECT_NE(second->GetComponent<Level>()->tool.Get(), level->tool.Get());
}

// Each case is one faulty file and a piece of the message it must produce, enough to lead an
// author to the object and the field, down to the list index as in "steps[1].time".
TEST_F(Content, BadFilesReportFileObjectPathAndFieldAndYieldNoObject) {
  const std::string hint = (dir / "prefabs/Hint.prefab.json").string();
  struct Case {
    std::string json;
    std::string expected;
  } cases[] = {
      {R"({"name": "L", "components": [{"type": "Level", "cuont": 1}]})", "levels/x.json: L: Level.cuont: unknown field"},
      {R"({"name": "L", "components": [{"type": "Level", "count": "3"}]})", "L: Level.count: expected an integer, got a string"},
      {R"({"name": "L", "children": [{"name": "A", "components": [{"type": "Level", "tool": "A/Nope"}]}]})",
       "L/A: Level.tool: dangling path \"A/Nope\""},
      {R"({"name": "L", "components": [{"type": "Level", "steps": [{"name": "a"}, {"time": true}]}]})",
       "L: Level.steps[1].time: expected a number"},
      {R"({"name": "L", "components": [{"type": "Levle"}]})", "unknown component type \"Levle\""},
      {R"({"name": "L", "components": [{"type": "Level", "hint": {"prefab": "prefabs/Missing.json"}}]})",
       "prefabs/Missing.json: cannot open"},
      {R"({"name": "L", "components": [{"type": "Level", "mode": "Paint"}]})", "Level.mode: unknown value \"Paint\""},
      {R"({"name": "L", "children": [{"name": "A"},)", "levels/x.json: broken JSON at byte"},
      {R"({"name": "L", "colour": 1})", "L: colour: unknown field"},
      {R"({"name": "L", "components": [{"type": "Level", "speed": 1e999}]})", "levels/x.json: broken JSON"},
      {R"({"name": "L", "components": [{"type": "Level", "hint": {"prefab": "../prefabs/Hint.prefab.json"}}]})",
       "L: Level.hint: prefab \"../prefabs/Hint.prefab.json\" must not contain \"..\""},
      {R"({"name": "L", "components": [{"type": "Level", "hint": {"prefab": ")" + hint + R"("}}]})",
       "L: Level.hint: prefab \"" + hint + "\" must be relative to the content folder"},
  };
  for (auto& c : cases) {
    PrefabResult r = Prefabs::FromText(c.json, "levels/x.json");
    SCOPED_TRACE(c.json);
    EXPECT_FALSE(r) << c.json;
    bool found = false;
    // Any of the reported errors may hold the expected text, so a case does not depend on how many
    // errors there are or on their order.
    for (auto& e : r.errors) found |= e.find(c.expected) != std::string::npos;
    EXPECT_TRUE(found) << c.json << "\n first error: " << (r.errors.empty() ? "<none>" : r.errors[0]);
  }
  EXPECT_TRUE(engine->templates().roots().empty());  // nothing half-built is left behind
}

// Scenes and prefabs named by code are read through the same gate as the
// references inside files: nothing outside the content folder, even through
// a symbolic link placed inside it.
TEST_F(Content, ScenesAndPrefabsAreReadOnlyFromInsideTheContentFolder) {
  const TempDir outside;
  const std::string secret = outside.File("Secret.scene.json");
  std::ofstream(secret) << R"({"name": "Secret"})";
  std::filesystem::create_symlink(secret, dir / "prefabs/Link.prefab.json");
  // The way from the content folder to the outside file climbs out through "..", so this path
  // really leads to an existing file and is refused for its spelling, not for being missing.
  const std::string up = std::filesystem::relative(secret, dir).string();
  struct Case {
    std::string path;
    const char* error;
  } cases[] = {
      {up, "must not contain \"..\""},
      {secret, "must be relative to the content folder"},
      {"prefabs/Link.prefab.json", "leads outside the content folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    PrefabResult scene = Prefabs::LoadScene(c.path);
    PrefabResult prefab = Prefabs::Load(c.path);
    EXPECT_FALSE(scene);
    EXPECT_FALSE(prefab);
    for (const PrefabResult* r : {&scene, &prefab}) {
      ASSERT_EQ(r->errors.size(), 1u);
      // Searching backwards from position 0 can match only at the very start, so this checks that
      // the message begins with the path and the reason.
      EXPECT_EQ(r->errors[0].rfind(c.path + ": " + c.error, 0), 0u) << r->errors[0];
    }
    EXPECT_TRUE(logs.Contains("[Content] " + c.path + ": " + c.error));
  }
  EXPECT_FALSE(ContentLoader::Resolve("prefabs/Link.prefab.json"));
}

// nested(n) wraps a leaf in n objects, so the tree is n + 1 deep: 998 gives 999 levels and loads,
// 1000 gives 1001 and is refused. At 100000 the loader must still answer with a single error.
TEST_F(Content, ObjectsNestedAbsurdlyDeepAreRefusedNotBuilt) {
  auto nested = [](int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
  };
  EXPECT_TRUE(Prefabs::FromText(nested(998), "deep.prefab.json")) << "a thousand levels still load";
  for (int depth : {1000, 100000}) {
    PrefabResult r = Prefabs::FromText(nested(depth), "deep.prefab.json");
    EXPECT_FALSE(r);
    ASSERT_EQ(r.errors.size(), 1u);
    EXPECT_NE(r.errors[0].find("children: objects nested more than 1000 deep"), std::string::npos) << r.errors[0];
  }
}

// The root's own inactive flag is copied too, so Awake does not run on the copy.
TEST_F(Content, InactiveTemplateRootGivesInactiveCopies) {
  PrefabResult r = Prefabs::FromText(R"({"name": "H", "active": false, "components": [{"type": "Marker"}]})", "h.json");
  ASSERT_TRUE(r);
  GameObject* copy = Prefabs::Instantiate(*r.root);
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(copy->GetComponent<Marker>()->awakeCount, 0);
}

TEST_F(Content, AsyncLoadCompletesOnMainThreadAndReportsUnknownAddresses) {
  Write("levels/Level_2.json", R"({"name": "Level_2", "components": [{"type": "Marker"}]})");
  std::vector<std::string> failures;
  ContentLoader::SetFailureHandler([&](const std::string& a, ContentFailure kind, const std::string&) {
    failures.push_back(a + (kind == ContentFailure::UnknownAddress ? ":unknown" : ":broken"));
  });
  GameObject* loaded = nullptr;
  bool missingDone = false;
  GameObject* requester = Create("Loader");
  ContentLoader::LoadAsync(*requester, "Level_2", [&](GameObject* t) { loaded = t; });
  // The callback still runs for an address that is not found, with a null template, so a requester
  // is not left waiting.
  ContentLoader::LoadAsync(*requester, "Level_99", [&](GameObject* t) { missingDone = (t == nullptr); });
  // Waits for the background work only; the callbacks are held until a frame runs.
  ContentLoader::WaitIdle();
  EXPECT_EQ(loaded, nullptr);  // not before the main thread's turn
  Frames(1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->name(), "Level_2");
  EXPECT_TRUE(missingDone);
  EXPECT_EQ(failures, (std::vector<std::string>{"Level_99:unknown"}));
  // Addresses stay inside the content folder.
  EXPECT_FALSE(ContentLoader::Resolve("../levels/Level_2.json"));
  EXPECT_FALSE(ContentLoader::Resolve((dir / "levels/Level_2.json").string()));
}

TEST_F(Content, ACompletionWhoseRequesterIsGoneIsDroppedAndTheTemplateStaysKept) {
  Write("levels/Level_3.json", R"({"name": "Level_3", "components": [{"type": "Marker"}]})");
  GameObject* gone = Create("LevelManager");
  bool goneCalled = false;
  ContentLoader::LoadAsync(*gone, "Level_3", [&](GameObject*) { goneCalled = true; });
  ContentLoader::WaitIdle();
  // The file has been read but its callback has not run yet, so the requester dies exactly between
  // the two.
  scene().Destroy(gone);
  Frames(2);
  EXPECT_FALSE(goneCalled);
  ASSERT_EQ(engine->templates().roots().size(), 1u);
  // Kept to compare identity: the next load must return this very pointer.
  GameObject* kept = engine->templates().roots()[0].get();

  // The next requester gets that same template, not a new read of the file.
  Write("levels/Level_3.json", R"({"name": "Level_3"})");
  GameObject* other = Create("Other");
  GameObject* got = nullptr;
  ContentLoader::LoadAsync(*other, "Level_3", [&](GameObject* t) { got = t; });
  // One frame is enough without WaitIdle, since the template is already held.
  Frames(1);
  EXPECT_EQ(got, kept);

  // Released, the template is gone; a new load reads the file again.
  Ref<GameObject> keptRef(kept);
  ContentLoader::Release("Level_3");
  Frames(1);
  EXPECT_FALSE(keptRef);
  // Its memory goes with the frame, as the live scene's destroyed objects do: a
  // long run that loads and releases level after level holds no more than one.
  EXPECT_TRUE(engine->templates().roots().empty());
  // Cleared so that the old pointer cannot pass for the result of the new load.
  got = nullptr;
  ContentLoader::LoadAsync(*other, "Level_3", [&](GameObject* t) { got = t; });
  ContentLoader::WaitIdle();
  Frames(1);
  ASSERT_NE(got, nullptr);
  // The rewritten file has no Marker, so its absence proves the file was read again.
  EXPECT_EQ(got->GetComponent<Marker>(), nullptr);
}

}  // namespace
}  // namespace test
}  // namespace mk
