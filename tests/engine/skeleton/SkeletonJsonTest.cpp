/*
 * Feeds skeleton JSON to the parser and checks both what it accepts and how it words its
 * complaints. Most texts go straight to SkeletonJson::Parse with kFile as a pretend path, which
 * supplies the prefix of error messages and the folder that pictures are resolved against. File()
 * builds a valid document that a case can bend in one spot. The remaining tests read from disk:
 * the example in the authors' guide, and a path that doesn't exist.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Paths.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk {
namespace {

using ::testing::HasSubstr;

// Parse gets its text as an argument, so nothing has to exist at this path. Expected errors and
// picture paths are built from it, so changing the folder means changing the paths in the picture
// test too.
constexpr const char* kFile = "content/skeletons/test/test.json";

// A valid file, with `extra` spliced in after the slots (so a case can add
// skins or animations) and `bones` replacing the bone list.
std::string File(const std::string& extra, const std::string& bones = R"([{"name": "root"}, {"name": "head", "parent": "root"}])") {
  // The extra text lands at the top level of the object, so it must be one or more whole members
  // such as "ik": []. The comma goes in only when there is extra text, because a trailing comma
  // would be broken JSON. A replacement bone list needs a bone called head, since both slots hang
  // on it, unless the case is meant to fail.
  return R"({"bones": )" + bones + R"(,
  "slots": [{"name": "face", "bone": "head", "attachment": "face"}, {"name": "eye", "bone": "head"}],
  "skins": [{"name": "default", "attachments": {"face": {"face": {"width": 10, "height": 10}}, "eye": {"open": {"width": 2, "height": 2}}}}])" +
         (extra.empty() ? "" : ",\n  " + extra) + "\n}";
}

TEST(SkeletonJson, BadDataIsReportedWithFileAndPlace) {
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // Errors about content start with the file and a colon, then the place from the outside in, such
  // as skin, slot, attachment. Syntax errors put a line number after the file instead.
  const std::string f = std::string(kFile) + ": ";
  // In the truncated case the text is 11 characters long, so the error points at column 12, one
  // past the end. List entries are named by index and name, as in skins[0] "default", while the
  // object form of skins has no index and gives skins "red". The integer case uses 2 to the 64th
  // minus 1, which a careless cast to a signed type would turn into -1.
  const Case cases[] = {
      {"broken JSON", "{\n  \"bones\": [\n    {\"name\": \"root\",}\n  ]\n}", std::string(kFile) + ":3:"},
      {"truncated", R"({"bones": [)", std::string(kFile) + ":1:12: broken JSON"},
      {"number too large", R"({"bones": [{"name": "root", "x": 1e999}]})", f + "broken JSON: number overflow"},
      {"not an object", "[1, 2]", f + "the file must hold one JSON object"},
      {"no bones", R"({"slots": []})", f + "\"bones\" must list at least one bone"},
      {"wrong type", File("", R"([{"name": "root", "x": "ten"}, {"name": "head", "parent": "root"}])"),
       f + "bones[0] \"root\": \"x\" must be a number"},
      {"unknown parent", File("", R"([{"name": "root"}, {"name": "head", "parent": "neck"}])"),
       f + "bones[1] \"head\": unknown bone \"neck\""},
      {"parent listed later", File("", R"([{"name": "root"}, {"name": "head", "parent": "neck"}, {"name": "neck", "parent": "root"}])"),
       f + "bones[1] \"head\": parent \"neck\" must be listed before this bone"},
      {"second root", File("", R"([{"name": "root"}, {"name": "head"}])"), f + "bones[1] \"head\": \"parent\" is missing"},
      {"duplicate bone", File("", R"([{"name": "root"}, {"name": "head", "parent": "root"}, {"name": "head", "parent": "root"}])"),
       f + "bones[2] \"head\": another bone has the same name"},
      {"unsupported bone field", File("", R"([{"name": "root", "shearX": 3}, {"name": "head", "parent": "root"}])"),
       f + "bones[0] \"root\": field \"shearX\" is not part of the supported subset"},
      {"unknown bone of a slot", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}, {"name": "eye_l", "bone": "head2"}]})",
       f + "slots[1] \"eye_l\": unknown bone \"head2\""},
      {"bad colour", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root", "color": "red"}]})",
       f + "slots[0] \"a\": \"color\" must be a colour"},
      {"unknown setup attachment", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root", "attachment": "hat"}]})",
       f + "slots[0] \"a\": unknown attachment \"hat\""},
      {"unknown slot in a skin", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
         "skins": [{"name": "default", "attachments": {"ear": {"ear": {"width": 3, "height": 3}}}}]})",
       f + "skins[0] \"default\": unknown slot \"ear\""},
      {"unknown slot in a named skin", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
         "skins": {"default": {}, "red": {"hat": {}}}})",
       f + "skins \"red\": unknown slot \"hat\""},
      {"missing size", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
         "skins": [{"name": "default", "attachments": {"a": {"hat": {"width": 3}}}}]})",
       f + "skins[0] \"default\", slot \"a\", attachment \"hat\": \"height\" is missing"},
      {"mesh attachment", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
         "skins": [{"name": "default", "attachments": {"a": {"hat": {"type": "mesh", "width": 3, "height": 3}}}}]})",
       f + "skins[0] \"default\", slot \"a\", attachment \"hat\": attachment type \"mesh\" is not supported"},
      {"absolute picture", R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}],
         "skins": [{"name": "default", "attachments": {"a": {"hat": {"path": "/tmp/hat.png", "width": 3, "height": 3}}}}]})",
       f + "skins[0] \"default\", slot \"a\", attachment \"hat\": picture \"/tmp/hat.png\" must be a path relative"},
      {"integer that would wrap", File(R"("events": {"pop": {"int": 18446744073709551615}})"),
       f + "events \"pop\": \"int\" must be a whole number"},
      {"unknown bone in an animation", File(R"("animations": {"nod": {"bones": {"neck": {"rotate": [{"value": 5}]}}}})"),
       f + "animations \"nod\": unknown bone \"neck\""},
      {"unknown slot in an animation", File(R"("animations": {"wink": {"slots": {"eye_l": {"attachment": [{"name": "open"}]}}}})"),
       f + "animations \"wink\": unknown slot \"eye_l\""},
      {"unknown attachment in an animation", File(R"("animations": {"wink": {"slots": {"eye": {"attachment": [{"time": 0}, {"time": 1, "name": "shut"}]}}}})"),
       f + "animations \"wink\", slot \"eye\", attachment[1]: unknown attachment \"shut\""},
      {"bezier curve", File(R"("animations": {"nod": {"bones": {"head": {"rotate": [{"value": 5, "curve": [0.2, 0, 0.8, 1]}, {"time": 1}]}}}})"),
       f + "animations \"nod\", bone \"head\", rotate[0]: \"curve\" must be \"stepped\" or \"linear\""},
      {"keys out of order", File(R"("animations": {"nod": {"bones": {"head": {"translate": [{"time": 1}, {"time": 0.5}]}}}})"),
       f + "animations \"nod\", bone \"head\", translate[1]: time 0.5 comes before the previous key's 1"},
      {"wrong key type", File(R"("animations": {"nod": {"bones": {"head": {"scale": [{"time": "soon"}]}}}})"),
       f + "animations \"nod\", bone \"head\", scale[0]: \"time\" must be a number"},
      {"unsupported timeline", File(R"("animations": {"nod": {"bones": {"head": {"shear": []}}}})"),
       f + "animations \"nod\", bone \"head\": field \"shear\" is not part of the supported subset"},
      {"unsupported section", File(R"("ik": [])"), f + "field \"ik\" is not part of the supported subset"},
      {"event without a name", File(R"("animations": {"pop": {"events": [{"time": 1}]}})"),
       f + "animations \"pop\", events[0]: \"name\" is missing"},
  };
  for (const Case& c : cases) {
    const SkeletonLoadResult result = SkeletonJson::Parse(c.text, kFile);
    EXPECT_FALSE(result) << c.name;
    // One mistake may lead to further errors, so the expected text has to appear in one of them,
    // and the number of errors is left open.
    EXPECT_THAT(result.errors, ::testing::Contains(HasSubstr(c.error))) << c.name;
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the message begins with the file path.
    for (const std::string& e : result.errors) EXPECT_EQ(e.rfind(kFile, 0), 0u) << c.name << ": " << e;
  }
}

TEST(SkeletonJson, EveryProblemOfAFileIsReportedInOnePass) {
  const auto result = SkeletonJson::Parse(
      R"({"bones": [{"name": "root", "x": true}], "slots": [{"name": "a", "bone": "b"}, {"name": "c", "bone": "root", "blend": "screen"}]})",
      kFile);
  // The three mistakes are the boolean x of the root, the unknown bone b of slot a, and the blend
  // mode of slot c. Getting all three shows that the parser carries on after a bad entry and still
  // reaches the later slots.
  EXPECT_EQ(result.errors.size(), 3u) << ::testing::PrintToString(result.errors);
}

TEST(SkeletonJson, ReadsTheSubsetAndBothSkinForms) {
  // The older layout writes skins as an object of skin names, keys with
  // "angle" and colour timelines as "rgba"; both read the same.
  const std::string bones = R"([{"name": "root", "scaleX": 2}, {"name": "head", "parent": "root", "x": 1, "y": 2, "rotation": 30, "length": 40, "color": "AABBCCFF"}])";
  const std::string arrayForm = File(R"("animations": {"a": {"bones": {"head": {"rotate": [{"value": 10}]}}, "slots": {"face": {"color": [{"color": "FF0000FF"}]}}}})", bones);
  const std::string objectForm = R"({"bones": )" + bones + R"(,
    "slots": [{"name": "face", "bone": "head", "attachment": "face"}, {"name": "eye", "bone": "head"}],
    "skins": {"default": {"face": {"face": {"width": 10, "height": 10}}, "eye": {"open": {"width": 2, "height": 2}}}},
    "animations": {"a": {"bones": {"head": {"rotate": [{"angle": 10}]}}, "slots": {"face": {"rgba": [{"color": "FF0000FF"}]}}}}})";
  // Both layouts must pass the same expectations, so a check added here has to hold for the array
  // text and the object text alike.
  for (const std::string& text : {arrayForm, objectForm}) {
    const auto result = SkeletonJson::Parse(text, kFile);
    ASSERT_TRUE(result) << ::testing::PrintToString(result.errors);
    const SkeletonData& data = *result.data;
    // Parents are stored as indices into the bone list, so 0 is the root.
    EXPECT_EQ(data.bones[1].parent, 0);
    EXPECT_FLOAT_EQ(data.bones[1].rotation, 30.f);
    EXPECT_FLOAT_EQ(data.bones[1].length, 40.f);
    EXPECT_FLOAT_EQ(data.bones[0].scaleX, 2.f);
    ASSERT_NE(data.DefaultSkin(), nullptr);
    // The skin is searched by slot index and attachment name. Slot 1 is the eye, the second slot
    // in both texts.
    ASSERT_NE(data.DefaultSkin()->Find(1, "open"), nullptr);
    const Animation& a = *data.FindAnimation("a");
    // An animation holds entries just for the bones and slots it keys. The file has two bones, but
    // entry 0 here is the head, not the root.
    ASSERT_EQ(a.bones.size(), 1u);
    EXPECT_FLOAT_EQ(a.bones[0].rotate[0].value, 10.f);
    ASSERT_EQ(a.slots.size(), 1u);
    // Each pair of hex digits is divided by 255. FF and 00 become exactly 1 and 0, so an exact
    // comparison works here, while other digits would need a tolerance.
    EXPECT_EQ(a.slots[0].color[0].value, glm::vec4(1.f, 0.f, 0.f, 1.f));
  }
}

TEST(SkeletonJson, PicturesAreResolvedAgainstTheFilesFolder) {
  // Covers the ways a picture path comes about: an explicit path, a name used in place of a path,
  // and neither, where the attachment's own name is used. A name without an extension gets .png,
  // so hat becomes hat.png, while .svg names stay as written. The ".." in ../shared/cap.svg is
  // folded away, which gives content/skeletons/shared/cap.svg.
  const auto result = SkeletonJson::Parse(R"({"bones": [{"name": "root"}], "slots": [{"name": "a", "bone": "root"}, {"name": "b", "bone": "root"}],
    "skins": [{"name": "default", "attachments": {
      "a": {"eye": {"path": "parts/eye.svg", "width": 1, "height": 1}, "hat": {"width": 1, "height": 1},
            "cap": {"name": "../shared/cap.svg", "width": 1, "height": 1}},
      "b": {"eye": {"path": "parts/eye.svg", "width": 1, "height": 1}}}}]})",
                                          kFile);
  ASSERT_TRUE(result) << ::testing::PrintToString(result.errors);
  std::set<std::string> paths;
  // The insert reports false for a path already in the set. Four attachments use three pictures,
  // because parts/eye.svg is shared by slots a and b and must be listed once.
  for (const PictureUse& use : result.data->Pictures()) EXPECT_TRUE(paths.insert(use.path).second) << "listed once";
  EXPECT_EQ(paths, (std::set<std::string>{"content/skeletons/test/parts/eye.svg", "content/skeletons/test/hat.png",
                                          "content/skeletons/shared/cap.svg"}));

  const auto missing = result.data->MissingPictures([](const std::string& p) { return p.ends_with(".svg"); });
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0], std::string(kFile) +
                            ": skins[0] \"default\", slot \"a\", attachment \"hat\": missing picture "
                            "\"content/skeletons/test/hat.png\"");
}

TEST(SkeletonJson, EventsTakeTheirDeclaredDefaults) {
  const auto result = SkeletonJson::Parse(
      File(R"("events": {"pop": {"int": 2, "string": "x"}}, "animations": {"a": {"events": [{"time": 0.5, "name": "pop"}, {"time": 1, "name": "pop", "int": 7}, {"time": 2, "name": "other"}]}})"),
      kFile);
  ASSERT_TRUE(result) << ::testing::PrintToString(result.errors);
  const Animation& a = *result.data->FindAnimation("a");
  ASSERT_EQ(a.events.size(), 3u);
  // The first event gives no values and takes the declared 2 and "x". The second keeps its own 7
  // over the declared 2. The third names an event that isn't declared, which is allowed and leaves
  // its number at 0.
  EXPECT_EQ(a.events[0].intValue, 2);
  EXPECT_EQ(a.events[0].stringValue, "x");
  EXPECT_EQ(a.events[1].intValue, 7);
  EXPECT_EQ(a.events[2].intValue, 0);
  // With no bone or slot timelines, the last event at 2 s sets the length.
  EXPECT_FLOAT_EQ(a.duration, 2.f);
}

// Keeps the guide honest by parsing the example that authors copy. The heading and the json fence
// are found by their exact text, so rewording either in the README fails this test.
TEST(SkeletonJson, TheAuthorsGuideExampleLoads) {
  std::ifstream in(Paths::Content("skeletons/README.md"));
  std::stringstream text;
  text << in.rdbuf();
  const std::string guide = text.str();
  const auto section = guide.find("## A small example");
  ASSERT_NE(section, std::string::npos);
  const auto begin = guide.find("```json\n", section);
  ASSERT_NE(begin, std::string::npos);
  // The opening fence with its newline is 8 characters long. Searching from there skips that fence
  // and finds the closing one, and the text between the two is parsed.
  const auto end = guide.find("```", begin + 8);
  const auto result = SkeletonJson::Parse(guide.substr(begin + 8, end - begin - 8), "example/example.json");
  ASSERT_TRUE(result) << ::testing::PrintToString(result.errors);
  // The example has to keep two skins and a blink animation of 3 s, so edit the guide and these
  // numbers together.
  EXPECT_EQ(result.data->skins.size(), 2u);
  EXPECT_FLOAT_EQ(result.data->FindAnimation("blink")->duration, 3.f);
}

TEST(SkeletonJson, AMissingFileIsReported) {
  const auto result = SkeletonJson::Load("/nonexistent/skeleton.json");
  EXPECT_FALSE(result);
  // Comparing the whole list also checks that a missing file gives one error, with no parse errors
  // after it.
  EXPECT_EQ(result.errors, std::vector<std::string>{"/nonexistent/skeleton.json: cannot read the file (no such file)"});
}

}  // namespace
}  // namespace mk
