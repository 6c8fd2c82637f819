// Object-tree files and scenes from a catalogue: good files load whole,
// bad ones load nothing and say why in one line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/content/object_tree.h"
#include "platform/object/clone.h"
#include "platform/core/type_name.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/runtime/probe.h"
#include "tests/support/log_recorder.h"

namespace fs = std::filesystem;
using platform::GameObject;

namespace {

// Builds trees of game objects from JSON texts and checks what comes out, or the error when
// nothing may come out. Tests write a text into the fixture's own directory, load it through
// LoadObjectTree or through a second Runtime reading a catalogue there, then compare fields,
// references, object counts, log lines and the Journal of hook calls. The Journal and the
// component registry are shared by all tests of the process, so SetUp resets the one and registers
// the needed types again. The later tests build several trees from one kept document or file, to
// show that builds share no objects and that a changed file or type is noticed.
enum class Mood : std::int16_t { Calm = 0, Busy = 3 };

struct Step {
  int m_at = 0;
  std::string m_say;
  FIELDS(m_at, m_say)
};

// Structs in lists in structs: each level's fields are set after the
// levels below it have been.
struct Phase {
  // In a JSON text any of these members may be left out and then keeps its default. The second
  // phase of kRich gives only an m_last with an m_say, so its name and step list stay empty and
  // m_last.m_at stays 0.
  std::string m_name;
  std::vector<Step> m_steps;
  Step m_last;
  FIELDS(m_name, m_steps, m_last)
};

// Carries one field of each kind the tests load: integers of several widths, floating point, text,
// an enum, vectors, nested structs, lists and references. A member has to be named in FIELDS to be
// set from a file; a key that is not listed there is refused, as the unknown_field case shows.
class Authored : public platform::Component {
 public:
  int m_count = 0;
  // Eight bits unsigned: the good texts use 200, which a signed byte could not hold, and the
  // out_of_range case uses 300, which is above 255.
  std::uint8_t m_small = 0;
  float m_speed = 0.0f;
  bool m_flag = false;
  std::string m_label;
  Mood m_mood = Mood::Calm;
  glm::vec3 m_offset{0.0f};
  std::vector<int> m_numbers;
  std::vector<Step> m_steps;
  platform::Ref<GameObject> m_target;
  platform::Ref<QuietProbe> m_probe;
  std::vector<Phase> m_phases;
  double m_weight = 0.0;
  std::int64_t m_big = 0;
  // The constructor takes w first, so this is the identity rotation.
  glm::quat m_turn{1.0f, 0.0f, 0.0f, 0.0f};
  FIELDS(m_count, m_small, m_speed, m_flag, m_label, m_mood, m_offset, m_numbers, m_steps, m_target, m_probe,
         m_phases, m_weight, m_big, m_turn)
  void Awake() override {
    // References resolve before any hook runs.
    Journal().push_back(std::string("Authored.Awake target=") + (m_target ? m_target->Name() : "none"));
  }
};

class ContentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    Journal().clear();
    // Registering in every SetUp matters because one test binds the name "Authored" to another
    // type for a while, and the registry outlives the fixture.
    platform::ComponentRegistry::Register<Authored>("Authored");
    platform::ComponentRegistry::Register<QuietProbe>("QuietProbe");
    // The process id and the test's name keep apart tests that run at the same time in several
    // processes.
    m_dir = fs::temp_directory_path() / ("pomelo-content-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The name of a parameterised test contains a slash, so the path can have two new levels;
    // creating only the last one would fail.
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }

  fs::path Write(const std::string& name, const std::string& text) {
    const fs::path p = m_dir / name;
    // The stream is a temporary: it is closed, and the text flushed, at the end of this statement,
    // so the returned path can be read at once.
    std::ofstream(p) << text;
    return p;
  }

  // Must stay declared before world, which is initialised from it; members are initialised in the
  // order of their declaration.
  platform::Runtime runtime;
  platform::World& world = runtime.GetWorld();
  LogRecorder log;
  fs::path m_dir;
};

// Root's fields refer to Root/Child, which comes later in the text, so references can resolve only
// once the whole tree exists. ASceneChangedOnDiskIsReadAgainAndABadOneSaysSoEachTime searches this
// text for "m_count": 5 with exactly this spacing, so keep it when editing.
const char* kGood = R"({"objects": [
  {"name": "Root", "tag": "Player", "layer": 3,
   "transform": {"position": [1, 2, 3]},
   "components": [{"type": "Authored", "fields": {
      "m_count": 5, "m_small": 200, "m_speed": 1.5, "m_flag": true, "m_label": "hi", "m_mood": 3,
      "m_offset": [0, 1, 0], "m_numbers": [1, 2, 3],
      "m_target": {"ref": "Root/Child"}, "m_probe": {"ref": "Root/Child", "component": "QuietProbe"}}}],
   "children": [{"name": "Child", "active": false, "components": [{"type": "QuietProbe"}]}]}
]})";

}  // namespace

TEST_F(ContentFiles, AGoodFileBuildsTheTreeWithFieldsAndReferences) {
  const auto result = platform::LoadObjectTree(world, Write("good.json", kGood), world.ActiveScene());
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(result.roots.size(), 1u);
  GameObject& root = *result.roots[0];
  EXPECT_EQ(root.Tag(), "Player");
  EXPECT_EQ(root.Layer(), 3);
  EXPECT_EQ(root.GetTransform().localPosition, glm::vec3(1, 2, 3));
  auto* a = root.GetComponent<Authored>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->m_count, 5);
  EXPECT_EQ(a->m_small, 200);
  EXPECT_FLOAT_EQ(a->m_speed, 1.5f);
  EXPECT_TRUE(a->m_flag);
  EXPECT_EQ(a->m_label, "hi");
  // The file holds the number 3, not the enumerator's name.
  EXPECT_EQ(a->m_mood, Mood::Busy);
  EXPECT_EQ(a->m_numbers, (std::vector<int>{1, 2, 3}));
  GameObject* child = root.Child(0);
  EXPECT_EQ(a->m_target.Get(), child);
  EXPECT_EQ(a->m_probe.Get(), child->GetComponent<QuietProbe>());
  EXPECT_FALSE(child->ActiveSelf());
  // One line only: Child is inactive, so its QuietProbe has not been woken. The target's name in
  // the line shows that the reference was already set when Awake ran.
  EXPECT_EQ(Journal(), (Lines{"Authored.Awake target=Child"}));
  EXPECT_EQ(platform::DumpFields(*a)["m_count"], 5);
}

namespace {

// A tree of everything a file sets: objects over several levels and roots,
// every kind of field, references to objects and components (one into
// another root, one left null), a disabled component, an inactive child.
const char* kRich = R"({"objects": [
  {"name": "Root", "tag": "Player", "layer": 3,
   "transform": {"position": [1, 2, 3], "rotation": [0, 0.6, 0, 0.8], "scale": [2, 2, 2]},
   "components": [{"type": "Authored", "fields": {
      "m_count": -5, "m_small": 200, "m_speed": 1.5, "m_flag": true, "m_label": "hi", "m_mood": 3,
      "m_offset": [0, 1, 0], "m_numbers": [1, 2, 3], "m_steps": [{"m_at": 4, "m_say": "a"}, {"m_say": "b"}],
      "m_weight": 0.1, "m_big": -9000000000, "m_turn": [0, 0.6, 0, 0.8],
      "m_target": {"ref": "Other/Leaf"}, "m_probe": {"ref": "Root/Child", "component": "QuietProbe"},
      "m_phases": [{"m_name": "p", "m_steps": [{"m_at": 1, "m_say": "x"}, {"m_at": 2}], "m_last": {"m_at": 9, "m_say": "z"}},
                   {"m_last": {"m_say": "w"}}]}},
      {"type": "QuietProbe", "enabled": false}],
   "children": [{"name": "Child", "active": false, "components": [{"type": "QuietProbe"}],
                 "children": [{"name": "Grandchild", "components": [
                    {"type": "Authored", "fields": {"m_target": {"ref": "Root"}, "m_probe": null}}]}]},
                {"name": "Child", "layer": 1}]},
  {"name": "Other", "children": [{"name": "Leaf", "tag": "Leaf"}]}
]})";

// Everything a build set on the objects under `roots`, references by the
// names of their targets.
std::string Describe(const std::vector<GameObject*>& roots) {
  // Because references appear as names and not as addresses, two separate builds of one document
  // give equal text. Equal text therefore does not prove that a reference stays inside its own
  // build; callers check that with pointers. Of the rotation only y is written and of the scale
  // only x, so a difference in another part would not show.
  std::string out;
  // A std::function rather than auto, because the lambda calls itself through the captured name.
  const std::function<void(const GameObject&, int)> walk = [&](const GameObject& o, int depth) {
    const platform::Transform& t = o.GetTransform();
    out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + o.Name() + " active=" +
           std::to_string(o.ActiveSelf()) + " tag=" + o.Tag() + " layer=" + std::to_string(o.Layer()) + " at " +
           std::to_string(t.localPosition.x) + "," + std::to_string(t.localPosition.y) + "," +
           std::to_string(t.localPosition.z) + " turned " + std::to_string(t.localRotation.y) + " scaled " +
           std::to_string(t.localScale.x) + "\n";
    for (platform::Component* c : o.Components()) {
      // The typeid of the dereferenced pointer gives the component's actual class, not Component.
      out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + platform::TypeName(typeid(*c)) +
             " enabled=" + std::to_string(c->IsEnabled()) + " " + platform::DumpFields(*c).dump() + "\n";
    }
    // Children follow their parent's components, depth first and in sibling order, so a change of
    // order changes the text too.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) walk(*o.Child(i), depth + 1);
  };
  for (const GameObject* root : roots) walk(*root, 0);
  return out;
}

}  // namespace

TEST_F(ContentFiles, AKeptDocumentBuildsTheSameTreeAgainWithObjectsOfItsOwn) {
  std::string error;
  const auto tree = platform::ReadObjectTreeDocument(Write("rich.json", kRich), &error);
  ASSERT_NE(tree, nullptr) << error;
  // All builds go into this one scene, so it ends up with several roots named Root and Other. A
  // reference looked up by name across the scene could land in an earlier build, which the pointer
  // checks below would catch.
  const platform::SceneHandle scene = world.ActiveScene();
  // Given the bare JSON and not the kept document, this build serves as the yardstick for the
  // others.
  const auto read = platform::LoadObjectTree(world, tree->doc, "rich.json", scene);
  ASSERT_TRUE(read.ok) << read.error;
  // The first build of the kept document reads it; the next ones build
  // from what that reading kept.
  const auto first = platform::LoadObjectTree(world, *tree, "rich.json", scene);
  ASSERT_TRUE(first.ok) << first.error;
  // The plan is filled in by the build just made; without it the second build would not take the
  // path this test is about.
  ASSERT_NE(tree->plan, nullptr);
  const auto second = platform::LoadObjectTree(world, *tree, "rich.json", scene);
  ASSERT_TRUE(second.ok) << second.error;
  EXPECT_EQ(Describe(first.roots), Describe(read.roots));
  EXPECT_EQ(Describe(second.roots), Describe(read.roots));
  EXPECT_NE(Describe(read.roots).find("{\"m_at\":4,\"m_say\":\"a\"}"), std::string::npos) << Describe(read.roots);
  // The dump lists keys in alphabetical order, not in the order of FIELDS, hence m_last before
  // m_name. The second step had no m_say in the file and shows the empty default.
  EXPECT_NE(Describe(read.roots).find(R"("m_last":{"m_at":9,"m_say":"z"},"m_name":"p","m_steps":[{"m_at":1,"m_say":"x"},{"m_at":2,"m_say":""}])"),
            std::string::npos)
      << Describe(read.roots);
  // A copy is the same tree again: its references inside the copy, the
  // one to the other root kept.
  GameObject& copy = platform::CloneTree(world, *read.roots[0], nullptr);
  EXPECT_EQ(Describe({&copy}), Describe({read.roots[0]}));

  // Each build's references point into its own objects.
  ASSERT_EQ(second.roots.size(), 2u);
  GameObject& root = *second.roots[0];
  const auto* authored = root.GetComponent<Authored>();
  ASSERT_NE(authored, nullptr);
  EXPECT_EQ(authored->m_target.Get(), second.roots[1]->Child(0));
  // Root has two children named Child; the path Root/Child means the first, the one that carries a
  // QuietProbe.
  EXPECT_EQ(authored->m_probe.Get(), root.Child(0)->GetComponent<QuietProbe>());
  const auto* deep = root.Child(0)->Child(0)->GetComponent<Authored>();
  ASSERT_NE(deep, nullptr);
  EXPECT_EQ(deep->m_target.Get(), &root);
  // The file gives null here, which loads as an empty reference and not as an error.
  EXPECT_EQ(deep->m_probe.Get(), nullptr);

  // Changing one build's objects changes nothing of the next, which sets
  // the fields through the places the copy learned.
  ASSERT_NE(platform::FieldPlacesOf(typeid(Authored)), nullptr);
  // If a build shared its list with what the document keeps, the third build would come out
  // without steps and differ from the yardstick.
  first.roots[0]->GetComponent<Authored>()->m_steps.clear();
  const auto third = platform::LoadObjectTree(world, *tree, "rich.json", scene);
  ASSERT_TRUE(third.ok);
  EXPECT_EQ(Describe(third.roots), Describe(read.roots));
  const auto* again = third.roots[0]->GetComponent<Authored>();
  ASSERT_NE(again, nullptr);
  // The value passes through a float on its way into the double, so it is 0.1f widened, about
  // 0.1000000015, and does not equal the double 0.1.
  EXPECT_EQ(again->m_weight, static_cast<double>(0.1f));
  // Beyond the 32-bit range, so it would be altered if it passed through an int.
  EXPECT_EQ(again->m_big, -9000000000);
  // The file lists x, y, z, w while the constructor takes w first: [0, 0.6, 0, 0.8] becomes (0.8,
  // 0, 0.6, 0).
  EXPECT_EQ(again->m_turn, glm::quat(0.8f, 0.0f, 0.6f, 0.0f));
  EXPECT_EQ(again->m_count, -5);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ContentFiles, AKeptDocumentBuiltAgainChecksWhatDependsOnTheBuild) {
  const std::string text = R"({"objects": [{"name": "A", "components": [{"type": "QuietProbe"},
      {"type": "Authored", "fields": {"m_count": 2, "m_target": {"asset": "Assets/Thing"},
                                      "m_probe": {"ref": "A"}}}]}]})";
  std::string error;
  const auto tree = platform::ReadObjectTreeDocument(Write("assets.json", text), &error);
  ASSERT_NE(tree, nullptr) << error;
  GameObject& thing = world.CreateObject("Thing");
  const platform::TreeAssets good{{"Assets/Thing", thing.Id()}};
  // The same address, but mapped to the id of a component, so the lookup succeeds and the type
  // check has to refuse it.
  const platform::TreeAssets wrong{{"Assets/Thing", world.AddComponent<QuietProbe>(thing).Id()}};
  struct Build {
    // Null stands for a build that was handed no assets at all.
    const platform::TreeAssets* assets;
    const char* error;  // "" when the build succeeds
  };
  // Authored is the second component of the only object, hence components/1.
  const std::string at = "assets.json: /objects/0/components/1/fields/m_target: ";
  // The order matters. The first good build prepares the kept document, the two refusals must then
  // still be found on the repeated builds, and the last good build shows that a refusal leaves the
  // document usable.
  const Build builds[] = {
      {&good, ""},
      {nullptr, "asset \"Assets/Thing\" was not loaded with the file"},
      {&wrong, "asset \"Assets/Thing\" is no GameObject"},
      {&good, ""},
  };
  for (const Build& b : builds) {
    SCOPED_TRACE(b.error);
    // Taken anew for each build, since the successful ones leave their objects in the world.
    const std::size_t before = world.ObjectCount();
    const auto result = platform::LoadObjectTree(world, *tree, "assets.json", world.ActiveScene(), b.assets);
    if (b.error[0] == '\0') {
      ASSERT_TRUE(result.ok) << result.error;
      const auto* authored = result.roots[0]->GetComponent<Authored>();
      // The reference points at the asset object itself, not at a copy of it.
      EXPECT_EQ(authored->m_target.Get(), &thing);
      EXPECT_EQ(authored->m_probe.Get(), result.roots[0]->GetComponent<QuietProbe>());
      EXPECT_EQ(authored->m_count, 2);
    } else {
      EXPECT_FALSE(result.ok);
      EXPECT_EQ(result.error, at + b.error);
      // A destroy asked for with Destroy is carried out in a frame, so one is run before counting.
      runtime.Step(1);
      EXPECT_EQ(world.ObjectCount(), before) << "a refused build leaves nothing";
    }
  }
}

TEST_F(ContentFiles, AKeptDocumentIsReadAgainWhenItsTypeNameNamesAnotherType) {
  std::string error;
  const auto tree = platform::ReadObjectTreeDocument(Write("good.json", kGood), &error);
  ASSERT_NE(tree, nullptr) << error;
  ASSERT_TRUE(platform::LoadObjectTree(world, *tree, "good.json", world.ActiveScene()).ok);
  // Registered again as it was: what was kept still serves.
  platform::ComponentRegistry::Register<Authored>("Authored");
  const auto again = platform::LoadObjectTree(world, *tree, "good.json", world.ActiveScene());
  ASSERT_TRUE(again.ok) << again.error;
  EXPECT_NE(again.roots[0]->GetComponent<Authored>(), nullptr);
  // The name now stands for a type without those fields.
  platform::ComponentRegistry::Register<QuietProbe>("Authored");
  const auto other = platform::LoadObjectTree(world, *tree, "good.json", world.ActiveScene());
  // Put back before the checks, so that the name has its usual meaning again whatever they find.
  platform::ComponentRegistry::Register<Authored>("Authored");
  EXPECT_FALSE(other.ok);
  // The message uses the name written in the file, although that name stood for QuietProbe during
  // the build.
  EXPECT_NE(other.error.find("no field \"m_count\" in Authored"), std::string::npos) << other.error;
}

// The name serves both as file name and as the test's suffix, so it must be unique and made of
// letters, digits and underscores only, as GoogleTest requires.
struct BadCase {
  const char* name;
  const char* text;
  const char* expected;  // part of the one error line
};

class BadContent : public ContentFiles, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadContent, LoadsNothingAndLogsOneLineNamingFileAndPath) {
  const BadCase& c = GetParam();
  const fs::path file = Write(std::string(c.name) + ".json", c.text);
  const std::size_t before = world.ObjectCount();
  const auto result = platform::LoadObjectTree(world, file, world.ActiveScene());
  EXPECT_FALSE(result.ok);
  // The error has to name the file by its full path, so that one line is enough to find the fault.
  EXPECT_NE(result.error.find(file.string()), std::string::npos) << result.error;
  EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
  runtime.Step(1);
  EXPECT_EQ(world.ObjectCount(), before);
  EXPECT_TRUE(Journal().empty());  // no hook ran on a half-read tree
}

// Several cases put a valid QuietProbe before the fault: had its hooks run, the Journal would not
// be empty. The numbers sit just past a type's limits: 300 is above 255, 4294967296 is 2 to the
// 32nd and would become 0 if cut to 32 bits, and 1e39 fits a double but exceeds the largest float,
// about 3.4e38. Where the expected text starts with a path, its indices count from 0, so objects/1
// is the second object.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadCase{"malformed", R"({"objects": [ {"name": "A" ])", "malformed JSON"},
        BadCase{"unknown_type", R"({"objects": [{"name": "A", "components": [{"type": "QuietProbe"}]},
                                                {"name": "B", "components": [{"type": "Nope"}]}]})",
                "/objects/1/components/0/type: unknown component type \"Nope\""},
        BadCase{"bad_ref", R"({"objects": [{"name": "A", "components": [{"type": "QuietProbe"},
                  {"type": "Authored", "fields": {"m_target": {"ref": "A/Missing"}}}]}]})",
                "/objects/0/components/1/fields/m_target: reference \"A/Missing\" does not resolve"},
        BadCase{"asset_outside_a_loader", R"({"objects": [{"name": "A", "components": [{"type": "QuietProbe"},
                  {"type": "Authored", "fields": {"m_target": {"asset": "Assets/Sounds/ding"}}}]}]})",
                "/objects/0/components/1/fields/m_target: asset \"Assets/Sounds/ding\" was not loaded with the file"},
        BadCase{"wrong_ref_type", R"({"objects": [{"name": "A", "components": [
                  {"type": "Authored", "fields": {"m_probe": {"ref": "A"}}}]}]})",
                "has no QuietProbe"},
        BadCase{"wrong_field_type", R"({"objects": [{"name": "A", "components": [
                  {"type": "Authored", "fields": {"m_count": "five"}}]}]})",
                "/objects/0/components/0/fields/m_count: expected an integer, found string"},
        BadCase{"out_of_range", R"({"objects": [{"name": "A", "components": [
                  {"type": "Authored", "fields": {"m_small": 300}}]}]})",
                "m_small: integer 300 out of range"},
        BadCase{"unknown_field", R"({"objects": [{"name": "A", "components": [
                  {"type": "Authored", "fields": {"m_nope": 1}}]}]})",
                "no field \"m_nope\" in Authored"},
        BadCase{"not_objects", R"({"things": []})", "/objects: expected an array"},
        BadCase{"layer_too_big", R"({"objects": [{"name": "A", "layer": 4294967296}]})",
                "/objects/0/layer: 4294967296 is outside -2147483648..2147483647"},
        BadCase{"float_too_big", R"({"objects": [{"name": "A", "components": [
                  {"type": "Authored", "fields": {"m_speed": 1e39}}]}]})",
                "/objects/0/components/0/fields/m_speed: 1e+39 is outside"},
        BadCase{"position_text", R"({"objects": [{"name": "A", "transform": {"position": [0, "1", 0]}}]})",
                "/objects/0/transform/position: expected 3 numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

// `levels` objects, each the only child of the one before.
std::string NestedTree(int levels) {
  // The first loop opens the objects, the second closes each together with the array that holds
  // it, and the last brace closes the document. Two levels give {"objects": [{"name": "N",
  // "children": [{"name": "N"}]}]}.
  std::string text = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) text += std::string(i == 0 ? "" : R"(, "children": [)") + R"({"name": "N")";
  for (int i = 0; i < levels; ++i) text += i == levels - 1 ? "}]" : "}]";
  return text + "}";
}

std::string ChildrenPath(int levels) {
  std::string path = "/objects/0";
  // Starts at 1 because the root is already in the path: one level gives /objects/0, three give
  // /objects/0/children/0/children/0.
  for (int i = 1; i < levels; ++i) path += "/children/0";
  return path;
}

TEST_F(ContentFiles, ATreeOfAHundredLevelsLoadsADeeperOneIsRefusedWithItsPath) {
  const fs::path ok = Write("deep_ok.json", NestedTree(100));
  const auto loaded = platform::LoadObjectTree(world, ok, world.ActiveScene());
  ASSERT_TRUE(loaded.ok) << loaded.error;
  // Counted after the good tree was loaded, so its hundred objects are included.
  const std::size_t before = world.ObjectCount();
  const fs::path bad = Write("deep_bad.json", NestedTree(101));
  const auto refused = platform::LoadObjectTree(world, bad, world.ActiveScene());
  EXPECT_FALSE(refused.ok);
  // The path names the 101st object, the first one past the limit.
  EXPECT_EQ(refused.error, bad.string() + ": " + ChildrenPath(101) + ": nested deeper than 100 objects");
  EXPECT_EQ(world.ObjectCount(), before);
}

TEST_F(ContentFiles, ATreeOfThreeThousandLevelsIsRefusedBeforeParsing) {
  const fs::path bad = Write("deep_3000.json", NestedTree(3000));
  const std::size_t before = world.ObjectCount();
  const auto refused = platform::LoadObjectTree(world, bad, world.ActiveScene());
  EXPECT_FALSE(refused.ok);
  // This limit counts JSON brackets, not objects: the document opens two, the first object one,
  // and each further object two. Object k thus sits at depth 2k + 1, and the 256th is the first at
  // 513. Its brace comes after the 13 bytes of the opening and 255 stretches of 27 bytes: 13 + 255
  // * 27 = 6898, counted from 0. A tree of 100 objects needs only 201 levels and never meets this
  // limit.
  EXPECT_EQ(refused.error, bad.string() + ": nested deeper than 512 levels at byte 6898");
  EXPECT_EQ(world.ObjectCount(), before);
  // The same tree handed over already parsed meets the reader's own limit.
  nlohmann::json doc = nlohmann::json::parse(NestedTree(3000));
  // No file is read here; the name only becomes the prefix of the error.
  const auto direct = platform::LoadObjectTree(world, doc, "deep.json", world.ActiveScene());
  EXPECT_EQ(direct.error, "deep.json: " + ChildrenPath(101) + ": nested deeper than 100 objects");
  EXPECT_EQ(world.ObjectCount(), before);
}

TEST_F(ContentFiles, ACatalogueMemberOfTheWrongTypeIsOneLineNotTheEndOfTheProcess) {
  const fs::path file = Write("catalog.json", R"({"entries":[{"address":"a","file":"a","size":"1"}]})");
  // The catalogue is read while the second runtime is constructed, so the log has to be emptied
  // before that for the exact comparison below.
  log.Clear();
  platform::RuntimeOptions options;
  options.contentDir = m_dir;
  platform::Runtime other(options);
  EXPECT_TRUE(other.Catalog().Entries().empty());
  // Comparing the whole list proves that this is the only line logged, and its path leads to the
  // faulty member.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"[Platform] Content: " + file.string() +
                                                  ": /entries/0/size: expected an integer, found string"});
}

TEST_F(ContentFiles, ABadSceneLoadsNothingLogsOneLineAndTheRunGoesOn) {
  Write("catalog.json", R"({"firstScene": "Assets/Good", "entries": [
      {"address": "Assets/Good", "type": "Scene", "file": "good.json"},
      {"address": "Assets/Bad", "type": "Scene", "file": "bad.json"}]})");
  Write("good.json", kGood);
  Write("bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Unknown"}]}]})");
  platform::RuntimeOptions options;
  options.contentDir = m_dir;
  platform::Runtime other(options);
  ASSERT_TRUE(other.Boot());
  auto& scenes = other.Scenes();
  // Counted after Boot, which has loaded the first scene, so Good's objects are part of the
  // number.
  const std::size_t before = other.GetWorld().ObjectCount();
  log.Clear();
  // Additive, so that a successful load would not remove Good either; its presence afterwards
  // shows that the failed load left it alone.
  EXPECT_FALSE(scenes.LoadNow("Assets/Bad", platform::LoadSceneMode::Additive));
  EXPECT_EQ(log.ErrorCount(), 1);
  EXPECT_EQ(log.Count("unknown component type \"Unknown\""), 1);
  other.Step(2);
  EXPECT_EQ(other.GetWorld().ObjectCount(), before);
  // A scene is named after the last part of its address, here Good for Assets/Good.
  EXPECT_NE(scenes.FindByName("Good"), nullptr);
  EXPECT_EQ(scenes.FindByName("Bad"), nullptr);
}

TEST_F(ContentFiles, ASingleLoadReplacesScenesButKeepsThePersistentOne) {
  Write("catalog.json", R"({"entries": [
      {"address": "Assets/A", "type": "Scene", "file": "a.json"},
      {"address": "Assets/B", "type": "Scene", "file": "b.json"}]})");
  Write("a.json", R"({"objects": [{"name": "InA", "components": [{"type": "QuietProbe"}]}]})");
  Write("b.json", R"({"objects": [{"name": "InB", "components": [{"type": "QuietProbe"}]}]})");
  platform::RuntimeOptions options;
  options.contentDir = m_dir;
  platform::Runtime other(options);
  auto& w = other.GetWorld();
  std::vector<std::string> events;
  other.Scenes().SceneLoaded().Add(
      [&](const platform::SceneInfo& s, platform::LoadSceneMode) { events.push_back("loaded " + s.name); });
  other.Scenes().SceneUnloaded().Add([&](const platform::SceneInfo& s) { events.push_back("unloaded " + s.name); });
  ASSERT_TRUE(other.Scenes().LoadNow("Assets/A", platform::LoadSceneMode::Single));
  GameObject& keeper = w.CreateObject("keeper");
  // Done between the two loads: the second one would otherwise destroy the object together with
  // scene A.
  w.DontDestroyOnLoad(keeper);
  ASSERT_TRUE(other.Scenes().LoadNow("Assets/B", platform::LoadSceneMode::Single));
  // A fresh runtime already has a scene called Init, which the first Single load replaces. The old
  // scene is reported unloaded before the new one is reported loaded.
  EXPECT_EQ(events, (std::vector<std::string>{"unloaded Init", "loaded A", "unloaded A", "loaded B"}));
  // InA is fully torn down before InB wakes, so hooks of the two scenes do not mix.
  EXPECT_EQ(Journal(), (Lines{"InA.Awake", "InA.OnEnable", "InA.OnDisable", "InA.OnDestroy", "InB.Awake",
                              "InB.OnEnable"}));
  EXPECT_NE(w.FindRootObject(platform::kPersistentScene, "keeper"), nullptr);
}

namespace {

// The root of the scene `address` read by a runtime of its own over `dir`.
struct SceneRun {
  // The runtime takes its options at construction, so a lambda called on the spot fills them
  // inside the initialiser list.
  explicit SceneRun(const fs::path& dir) : runtime([&] {
    platform::RuntimeOptions options;
    options.contentDir = dir;
    return options;
  }()) {}
  Authored* Load(const std::string& address) {
    // Additive, so that loading the same address twice in one run leaves the earlier scene in
    // place.
    const auto scene = runtime.Scenes().LoadNow(address, platform::LoadSceneMode::Additive);
    if (!scene) return nullptr;
    // Searches only the scene just loaded. After a second load of one address there are two
    // objects named Root, and a wider search could return the older.
    GameObject* root = runtime.GetWorld().FindRootObject(*scene, "Root");
    return root != nullptr ? root->GetComponent<Authored>() : nullptr;
  }
  platform::Runtime runtime;
};

}  // namespace

// Files read once are kept for the process; each runtime builds objects of
// its own from them.
TEST_F(ContentFiles, WhatOneRuntimeDoesToItsSceneNeverReachesTheNextRuntime) {
  Write("catalog.json", R"({"entries": [{"address": "Assets/S", "type": "Scene", "file": "s.json"}]})");
  Write("s.json", kGood);
  {
    SceneRun first(m_dir);
    Authored* authored = first.Load("Assets/S");
    ASSERT_NE(authored, nullptr);
    // The changes cover a plain number, a string, a list and the transform, since each could be
    // shared with the kept file in its own way.
    authored->m_count = 99;
    authored->m_label = "changed";
    authored->m_numbers.push_back(4);
    authored->GetGameObject().GetTransform().localPosition.x = -7.0f;
    SceneRun second(m_dir);  // while the first still runs
    Authored* other = second.Load("Assets/S");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_count, 5);
    // Destroys the first tree while the second is still alive; the build that follows must not
    // depend on it.
    first.runtime.GetWorld().DestroyImmediate(authored->GetGameObject());
  }
  SceneRun next(m_dir);
  Authored* authored = next.Load("Assets/S");
  ASSERT_NE(authored, nullptr);
  EXPECT_EQ(authored->m_count, 5);
  EXPECT_EQ(authored->m_label, "hi");
  EXPECT_EQ(authored->m_numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(authored->GetGameObject().GetTransform().localPosition.x, 1.0f);
  ASSERT_NE(authored->m_target.Get(), nullptr);
  // The reference leads to the new tree's own Child, although the first run's was destroyed.
  EXPECT_EQ(authored->m_target->Name(), "Child");
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ContentFiles, ASceneChangedOnDiskIsReadAgainAndABadOneSaysSoEachTime) {
  Write("catalog.json", R"({"entries": [{"address": "Assets/S", "type": "Scene", "file": "s.json"}]})");
  std::string text = kGood;
  // The match begins at the opening quote. The key with its quotes takes 9 characters, the colon
  // and the space two more, so the digit stands at count + 11.
  const auto count = text.find("\"m_count\": 5");
  ASSERT_NE(count, std::string::npos);
  Write("s.json", text);
  {
    SceneRun first(m_dir);
    ASSERT_NE(first.Load("Assets/S"), nullptr);
  }
  // As long as before and with the time it had, as a coarse file clock
  // leaves a file rewritten at once.
  const auto rewrite = [&](char digit) {
    // Read before the write and set back after it. With one digit replaced by another the length
    // stays the same too, so neither size nor time reveals the change.
    const fs::file_time_type time = fs::last_write_time(m_dir / "s.json");
    text[count + 11] = digit;
    Write("s.json", text);
    fs::last_write_time(m_dir / "s.json", time);
  };
  rewrite('6');
  {
    SceneRun second(m_dir);
    Authored* authored = second.Load("Assets/S");
    ASSERT_NE(authored, nullptr);
    EXPECT_EQ(authored->m_count, 6);
    // Read again by the same runtime.
    rewrite('7');
    authored = second.Load("Assets/S");
    ASSERT_NE(authored, nullptr);
    // The scene with 6 is still loaded in this runtime; 7 shows that Load returned the root of the
    // new one.
    EXPECT_EQ(authored->m_count, 7);
  }
  struct Bad {
    const char* text;
    const char* why;
  };
  // The first text parses but cannot be built, the second breaks off and does not parse, so a
  // failure is tested at either stage.
  const Bad bads[] = {
      {R"({"objects": [{"name": "Root", "components": [{"type": "Unknown"}]}]})", "unknown component type \"Unknown\""},
      {R"({"objects": [{"name": "Root")", "malformed JSON at byte"},
  };
  for (const Bad& b : bads) {
    Write("s.json", b.text);
    // The second run meets the same unchanged bad file in a new runtime and must report it again
    // in full, not fail silently because it has failed before.
    for (int run = 0; run < 2; ++run) {
      log.Clear();
      SceneRun bad(m_dir);
      EXPECT_EQ(bad.Load("Assets/S"), nullptr) << b.why << ", run " << run;
      EXPECT_EQ(log.ErrorCount(), 1) << b.why << ", run " << run;
      EXPECT_EQ(log.Count(b.why), 1) << b.why << ", run " << run;
    }
  }
  // After the failures the good text has to load again. kGood still holds 5, because the rewrites
  // changed only the copy in text.
  Write("s.json", kGood);
  SceneRun mended(m_dir);
  Authored* authored = mended.Load("Assets/S");
  ASSERT_NE(authored, nullptr);
  EXPECT_EQ(authored->m_count, 5);
}
