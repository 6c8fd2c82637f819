// The screen template generator: a small screen component's template, its
// catalogue line, and the template loaded and copied in a headless runtime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/anim/anim_types.h"
#include "platform/anim/playable_director.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/object/component_registry.h"
#include "platform/content/object_tree.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_types.h"
#include "tests/support/log_recorder.h"
#include "tools/template_gen/template_gen_command.h"

namespace {

namespace fs = std::filesystem;
using platform::Ref;

// The element type of TestScreen's and TestTallScreen's lists. It holds references of its own, so
// a generated cell must have children as well, and their paths must run through the cell, as in
// PF_TestScreen/m_cells_1/m_count.
class TestRewardCell : public platform::Component {
 public:
  Ref<platform::Image> m_icon;
  Ref<platform::Text> m_count;
  Ref<platform::PlayableDirector> m_pop;
  FIELDS(m_icon, m_count, m_pop)
};

// Each field stands for one case the generator has to tell apart: a widget, a plain object, a
// list, a base type, an asset and a plain value. The tests spell out child names, order and paths,
// so a field renamed, added or moved here changes their expected values too.
class TestScreen : public platform::Component {
 public:
  Ref<platform::Button> m_closeBtn;
  Ref<platform::Text> m_titleText;
  Ref<platform::Image> m_bannerImg;
  // A reference to an object rather than a component, so its generated entry holds only "ref" and
  // no "component" key.
  Ref<platform::GameObject> m_noticeObj;
  Ref<platform::PlayableDirector> m_openPD;
  // A list has no length in its type; --count supplies it. With 2 the children are m_cells_0 and
  // m_cells_1, numbered from zero.
  std::vector<Ref<TestRewardCell>> m_cells;
  Ref<platform::Graphic> m_glow;    // a base type: a plain image takes it
  Ref<platform::Sprite> m_sprite;   // an asset: no child, left unset
  int m_limit = 7;                  // not a reference: left at its default
  // The expected children follow this order, with m_cells spread out in its place and m_sprite and
  // m_limit passed over although they are listed.
  FIELDS(m_closeBtn, m_titleText, m_bannerImg, m_noticeObj, m_openPD, m_cells, m_glow, m_sprite, m_limit)
};

// A record of references: a list of them gets one child per element.
struct TestStep {
  Ref<platform::Text> m_need;
  Ref<platform::GameObject> m_done;
  FIELDS(m_need, m_done)
};

// More widgets than one column of the screen holds.
class TestTallScreen : public platform::Component {
 public:
  // Twenty-four buttons, which the layout test expects as twelve rows of two. They come first in
  // FIELDS, so the first rectangles that test collects are b00, b01 and b02.
  Ref<platform::Button> b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10, b11, b12, b13, b14, b15, b16, b17,
      b18, b19, b20, b21, b22, b23;
  // A list of records beside a list of component references. One --count sizes both, so 6 gives
  // six steps and six cells.
  std::vector<TestStep> m_steps;
  std::vector<Ref<TestRewardCell>> m_cells;
  FIELDS(b00, b01, b02, b03, b04, b05, b06, b07, b08, b09, b10, b11, b12, b13, b14, b15, b16, b17, b18, b19, b20, b21,
         b22, b23, m_steps, m_cells)
};

constexpr const char* kAddress = "Assets/Tests/UI/PF_TestScreen";
// The catalogue is compared byte by byte, so the indent, the spacing and the closing comma count.
// The comma is here because another entry follows; kOtherLine is last and has none.
constexpr const char* kUiLine =
    R"(    {"address": "Assets/Tests/UI/Other", "type": "Prefab", "file": "ui/other.json", "labels": ["ui"]},)";
constexpr const char* kOtherLine =
    R"(    {"address": "Assets/Tests/Table", "type": "Table", "file": "tables/t.json", "labels": ["tables"]})";

std::string FixtureCatalog() {
  return "{\n  \"entries\": [\n" + std::string(kUiLine) + "\n" + kOtherLine + "\n  ]\n}\n";
}

// Binary mode keeps line endings as they are, which the byte comparisons need. A file that can't
// be opened gives an empty string rather than an error.
std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces a file that already exists. The stream is a temporary, so the file is flushed and
// closed by the end of the statement, and a run started right after sees the full text.
void Write(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// Keeps the array's order, so comparing the result checks order as well as content. Each item must
// hold the key, because indexing a const json object does not add a missing one.
std::vector<std::string> Names(const nlohmann::json& array, const char* key) {
  std::vector<std::string> names;
  for (const auto& item : array) names.push_back(item[key]);
  return names;
}

// Returns the first match, or nullptr if there is none. The pointer leads into the object passed
// in, so the parsed document must outlive it.
const nlohmann::json* Component(const nlohmann::json& object, const std::string& type) {
  for (const auto& c : object["components"]) {
    if (c["type"] == type) return &c;
  }
  return nullptr;
}

// A missing child marks the test as failed but does not stop it. A reference still has to be
// returned, so a static null value stands in; being static, it stays valid after the return.
const nlohmann::json& Child(const nlohmann::json& object, const std::string& name) {
  for (const auto& c : object["children"]) {
    if (c["name"] == name) return c;
  }
  static const nlohmann::json none;
  ADD_FAILURE() << "no child " << name;
  return none;
}

// Gives each test its own content folder with a two-entry catalogue, and runs the generator
// in-process on it. The test components are registered by name because both --type and the "type"
// keys in the templates refer to them that way.
class TemplateGen : public ::testing::Test {
 protected:
  TemplateGen() {
    platform::RegisterUiTypes();
    platform::RegisterAnimTypes();
    platform::ComponentRegistry::Register<TestRewardCell>("TestRewardCell");
    platform::ComponentRegistry::Register<TestScreen>("TestScreen");
    platform::ComponentRegistry::Register<TestTallScreen>("TestTallScreen");
    // These are reached through static calls, so their state would carry over from an earlier test
    // in the same process, for instance a screen size set there.
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test programs running side by side apart, and the test name does so
    // within one program. The folder is emptied next in case an earlier process with the same id
    // left one behind.
    root = fs::temp_directory_path() / ("pomelo-template-gen-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(root);
    Write(Catalog(), FixtureCatalog());
    // The file behind the fixture's "ui" entry. Its only root is named Other, which is why the
    // refused embed of Host/Missing finds nothing in it.
    Write(Content() / "ui/other.json", R"({"objects": [{"name": "Other"}]})");
  }
  ~TemplateGen() override {
    fs::remove_all(root);
    platform::Screen::Reset();
    platform::UiEvents::Reset();
  }

  fs::path Content() const { return root / "content"; }
  fs::path Catalog() const { return Content() / "catalog.json"; }
  fs::path Out() const { return Content() / "ui/generated/test_screen.json"; }

  // Both streams are emptied first, so out and err hold the text of the latest run only. The tests
  // expect 0 for success, 1 when --check finds a difference and 2 for a refused command line or
  // list.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return template_gen::RunTemplateGen(args, out, err);
  }
  // The count is text because it is passed on as a command-line argument. The default of 2 gives
  // the two cells most expectations here are written for.
  int Generate(const std::string& count = "2") {
    return Run({"--type", "TestScreen", "--address", kAddress, "--out", Out().string(), "--count", count, "--catalog",
                Catalog().string()});
  }

  fs::path root;
  std::ostringstream out, err;
};

}  // namespace

TEST_F(TemplateGen, EveryReferenceFieldGetsAChildNamedForItCarryingItsWidget) {
  ASSERT_EQ(Generate(), 0) << err.str();
  const nlohmann::json doc = nlohmann::json::parse(Read(Out()));
  ASSERT_EQ(doc["objects"].size(), 1u);
  const nlohmann::json& screen = doc["objects"][0];
  EXPECT_EQ(screen["name"], "PF_TestScreen");
  // The order is part of the check: the screen's own component comes last, after what it needs to
  // be laid out, drawn and clicked.
  EXPECT_EQ(Names(screen["components"], "type"),
            (std::vector<std::string>{"RectTransform", "Canvas", "CanvasScaler", "GraphicRaycaster", "CanvasRenderer",
                                      "Image", "TestScreen"}));
  EXPECT_EQ((*Component(screen, "RectTransform"))["fields"]["m_anchorMax"], nlohmann::json::parse("[1, 1]"));
  EXPECT_EQ(Names(screen["children"], "name"),
            (std::vector<std::string>{"m_closeBtn", "m_titleText", "m_bannerImg", "m_noticeObj", "m_openPD",
                                      "m_cells_0", "m_cells_1", "m_glow"}));

  const nlohmann::json& fields = (*Component(screen, "TestScreen"))["fields"];
  // Paths start at the root object, which is named after the last part of the address:
  // Assets/Tests/UI/PF_TestScreen gives PF_TestScreen.
  EXPECT_EQ(fields["m_closeBtn"], nlohmann::json::parse(R"({"ref": "PF_TestScreen/m_closeBtn", "component": "Button"})"));
  EXPECT_EQ(fields["m_noticeObj"], nlohmann::json::parse(R"({"ref": "PF_TestScreen/m_noticeObj"})"));
  EXPECT_EQ(fields["m_cells"], nlohmann::json::parse(R"([{"ref": "PF_TestScreen/m_cells_0", "component": "TestRewardCell"},
                                                         {"ref": "PF_TestScreen/m_cells_1", "component": "TestRewardCell"}])"));
  // The field's type is the base Graphic, but the entry names Image, the component that was really
  // put on the child.
  EXPECT_EQ(fields["m_glow"], nlohmann::json::parse(R"({"ref": "PF_TestScreen/m_glow", "component": "Image"})"));
  // Fields that get no child are left out altogether rather than written as null or a number. The
  // load test then finds m_sprite empty and m_limit still 7.
  EXPECT_FALSE(fields.contains("m_sprite"));
  EXPECT_FALSE(fields.contains("m_limit"));

  // What each widget needs to be drawn and clicked, at readable sizes.
  const nlohmann::json& button = Child(screen, "m_closeBtn");
  EXPECT_EQ(Names(button["components"], "type"),
            (std::vector<std::string>{"RectTransform", "CanvasRenderer", "Image", "Button"}));
  EXPECT_EQ((*Component(button, "RectTransform"))["fields"]["m_sizeDelta"], nlohmann::json::parse("[400, 100]"));
  const nlohmann::json& label = Child(button, "Label");
  EXPECT_EQ(Names(label["components"], "type"), (std::vector<std::string>{"RectTransform", "CanvasRenderer", "Text"}));
  EXPECT_EQ((*Component(label, "RectTransform"))["fields"]["m_anchorMax"], nlohmann::json::parse("[1, 1]"));
  EXPECT_EQ((*Component(label, "Text"))["fields"]["m_text"], "m_closeBtn");
  EXPECT_EQ((*Component(label, "Text"))["fields"]["m_fontSize"], 36);
  const nlohmann::json& title = Child(screen, "m_titleText");
  EXPECT_EQ((*Component(title, "RectTransform"))["fields"]["m_sizeDelta"], nlohmann::json::parse("[600, 60]"));
  EXPECT_EQ((*Component(title, "Text"))["fields"]["m_color"], nlohmann::json::parse("[1, 1, 1, 1]"));
  EXPECT_EQ((*Component(Child(screen, "m_bannerImg"), "RectTransform"))["fields"]["m_sizeDelta"],
            nlohmann::json::parse("[120, 120]"));
  // This child has no RectTransform, so it takes no room in the layout, and the load test leaves
  // it out of its overlap check.
  EXPECT_EQ(Names(Child(screen, "m_openPD")["components"], "type"), (std::vector<std::string>{"PlayableDirector"}));
  EXPECT_FALSE(Child(screen, "m_noticeObj").contains("children"));

  // A list element is built from its own type's fields.
  const nlohmann::json& cell = Child(screen, "m_cells_1");
  EXPECT_EQ(Names(cell["children"], "name"), (std::vector<std::string>{"m_icon", "m_count", "m_pop"}));
  // The path runs from the screen's root through the cell, not from the cell itself.
  EXPECT_EQ((*Component(cell, "TestRewardCell"))["fields"]["m_count"],
            nlohmann::json::parse(R"({"ref": "PF_TestScreen/m_cells_1/m_count", "component": "Text"})"));
}

TEST_F(TemplateGen, TheCatalogueLineIsAddedOnceAndReplacedInPlace) {
  ASSERT_EQ(Generate(), 0) << err.str();
  // The "file" value is relative to the catalogue's folder, not the full path given to --out. The
  // line has no comma of its own; the expected text adds one because another entry follows.
  const std::string line =
      R"(    {"address": "Assets/Tests/UI/PF_TestScreen", "type": "Prefab", "file": "ui/generated/test_screen.json", )"
      R"("labels": ["ui"], "guid": "0d795e7babe76096510ae72d1a2240dc"})";
  // Beside the other "ui" entry, not at the end.
  const std::string expected =
      "{\n  \"entries\": [\n" + std::string(kUiLine) + "\n" + line + ",\n" + kOtherLine + "\n  ]\n}\n";
  EXPECT_EQ(Read(Catalog()), expected);
  const std::string firstBytes = Read(Out());

  // Same input, same bytes; the line is replaced, never repeated.
  ASSERT_EQ(Generate(), 0) << err.str();
  EXPECT_EQ(Read(Catalog()), expected);
  EXPECT_EQ(Read(Out()), firstBytes);
  // Run empties out before each call, so this speaks for the second run alone.
  EXPECT_EQ(out.str(), "");  // nothing changed, nothing written

  ASSERT_EQ(Generate("3"), 0) << err.str();
  // A third cell changes the template's bytes, but nothing in the catalogue line depends on the
  // count.
  EXPECT_EQ(Read(Catalog()), expected);
  EXPECT_NE(Read(Out()), firstBytes);
}

TEST_F(TemplateGen, TheLoadedTemplatePointsEveryFieldAtItsChildInTheCopy) {
  ASSERT_EQ(Generate(), 0) << err.str();
  // Built before the runtime, so the runtime's start and the load both fall within the recorder's
  // life when the errors are counted at the end.
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = Content()});
  // The rectangles are checked against this same 1080 by 1920 further down, so the numbers must
  // change together.
  platform::Screen::SetSize(1080, 1920);
  const platform::LoadHandle handle = runtime.Content().Instantiate(kAddress, {});
  // Instantiate only hands back a handle; one frame is stepped before the copy is asked for.
  runtime.Step(1);
  platform::GameObject* copy = runtime.Content().Instance(handle);
  ASSERT_NE(copy, nullptr) << runtime.Content().Error(handle);
  auto* screen = copy->GetComponent<TestScreen>();
  ASSERT_NE(screen, nullptr);

  // An ASSERT inside a lambda leaves only the lambda, so a failure here is recorded and the test
  // goes on with the next field.
  const auto pointsAt = [&](const platform::Object* target, const platform::GameObject* child) {
    ASSERT_NE(child, nullptr);
    ASSERT_NE(target, nullptr);
    // A field may hold a component or an object. For a component, the object carrying it is
    // compared with the child; for m_noticeObj the cast gives null and the target itself is
    // compared.
    const auto* component = dynamic_cast<const platform::Component*>(target);
    EXPECT_EQ(component ? &component->GetGameObject() : target, child);
  };
  pointsAt(screen->m_closeBtn.Get(), copy->FindChild("m_closeBtn"));
  pointsAt(screen->m_titleText.Get(), copy->FindChild("m_titleText"));
  pointsAt(screen->m_bannerImg.Get(), copy->FindChild("m_bannerImg"));
  pointsAt(screen->m_noticeObj.Get(), copy->FindChild("m_noticeObj"));
  pointsAt(screen->m_openPD.Get(), copy->FindChild("m_openPD"));
  pointsAt(screen->m_glow.Get(), copy->FindChild("m_glow"));
  ASSERT_EQ(screen->m_cells.size(), 2u);
  for (int i = 0; i < 2; ++i) {
    platform::GameObject* cellObject = copy->FindChild("m_cells_" + std::to_string(i));
    pointsAt(screen->m_cells[i].Get(), cellObject);
    TestRewardCell* cell = screen->m_cells[i].Get();
    // The check inside pointsAt does not stop this test, so the cell is checked again before its
    // fields are read.
    ASSERT_NE(cell, nullptr);
    pointsAt(cell->m_icon.Get(), cellObject->FindChild("m_icon"));
    pointsAt(cell->m_count.Get(), cellObject->FindChild("m_count"));
    pointsAt(cell->m_pop.Get(), cellObject->FindChild("m_pop"));
  }
  EXPECT_EQ(screen->m_sprite.Get(), nullptr);
  EXPECT_EQ(screen->m_limit, 7);

  // Stacked, not piled: the drawn children's rectangles lie on the screen
  // and none overlaps another.
  std::vector<platform::UiRect> rects;
  for (const char* name : {"m_closeBtn", "m_titleText", "m_bannerImg", "m_cells_0", "m_cells_1", "m_glow"}) {
    rects.push_back(copy->FindChild(name)->GetComponent<platform::RectTransform>()->WorldRect());
  }
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].min.x, 0);
    EXPECT_GE(rects[i].min.y, 0);
    EXPECT_LE(rects[i].Max().x, 1080);
    EXPECT_LE(rects[i].Max().y, 1920);
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      // Two rectangles are apart if, on one axis, one ends before the other starts. Touching
      // counts as apart: spans of 0 to 100 and 100 to 160 pass. With j starting at i + 1, the six
      // rectangles give 15 pairs, each tested once.
      const bool apart = rects[i].Max().x <= rects[j].min.x || rects[j].Max().x <= rects[i].min.x ||
                         rects[i].Max().y <= rects[j].min.y || rects[j].Max().y <= rects[i].min.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }

  // The copy takes clicks on its own: a click on the button's label lands
  // on the button.
  int clicks = 0;
  screen->m_closeBtn->OnClick().AddListener([&] { ++clicks; });
  const platform::UiRect button = screen->m_closeBtn->GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
  // The centre of the button: for a 400 by 100 rectangle, 200 and 50 from its min corner. The
  // label stretches over the whole button, so it lies under this point too.
  platform::UiEvents::Click(button.min + button.size / 2.0f);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TemplateGen, BadCommandLinesAndListsAreRefusedWithOneLine) {
  Write(root / "list_bad.txt", "TestScreen Assets/X\n");
  Write(root / "list_escape.txt", "TestScreen Assets/X ../x.json\n");
  // A valid first line, so that in the three embed lists only the second line can be the reason
  // for refusal.
  const std::string listed = std::string("TestScreen ") + kAddress + " ui/generated/test_screen.json\n";
  Write(root / "embed_short.txt", listed + "embed ui/host.json Host\n");
  Write(root / "embed_lost.txt", listed + "embed ui/other.json Host/Missing " + kAddress + "\n");
  Write(root / "embed_unlisted.txt", listed + "embed ui/other.json Other/X Assets/Nope\n");
  struct Bad {
    std::vector<std::string> args;
    const char* message;
  };
  // Hides the fixture's stream of the same name within this test; Run still writes to the stream.
  const std::string out = Out().string();
  // Each message is only a part of the expected text and is searched for in err. The count rows
  // cover a number out of range, 0, and one with trailing text, 2x.
  for (const Bad& bad : {
           Bad{{"--type", "NoSuchScreen", "--address", kAddress, "--out", out}, "unknown component type \"NoSuchScreen\""},
           Bad{{"--type", "TestScreen", "--address", kAddress, "--out", out, "--count", "0"}, "list count 0 is outside"},
           Bad{{"--type", "TestScreen", "--address", kAddress, "--out", out, "--count", "2x"}, "--count takes"},
           Bad{{"--type", "TestScreen", "--address", kAddress}, "--out are needed"},
           Bad{{"--type", "TestScreen", "--address", "Assets/", "--out", out}, "has no last part"},
           Bad{{"--type", "TestScreen", "--address", kAddress, "--out", (root / "x.json").string(), "--catalog",
                Catalog().string()},
               "is not inside the catalogue's folder"},
           Bad{{"--list", (root / "list_bad.txt").string(), "--content", Content().string()}, ":1: expected <type>"},
           Bad{{"--list", (root / "list_escape.txt").string(), "--content", Content().string()},
               "must stay inside the content folder"},
           Bad{{"--list", (root / "none.txt").string(), "--content", Content().string()}, "cannot be read"},
           Bad{{"--fly"}, "unknown option"},
           Bad{{"--list", (root / "embed_short.txt").string(), "--content", Content().string()}, "expected embed"},
           Bad{{"--list", (root / "embed_lost.txt").string(), "--content", Content().string()},
               "has no object \"Host/Missing\""},
           Bad{{"--list", (root / "embed_unlisted.txt").string(), "--content", Content().string()},
               "\"Assets/Nope\" is not a template of the list"},
       }) {
    EXPECT_EQ(Run(bad.args), 2) << bad.message;
    EXPECT_NE(err.str().find(bad.message), std::string::npos) << err.str();
  }
  // The embed lists begin with a valid template line for this very file, so its absence shows that
  // a bad later line stops the run before the first template is written.
  EXPECT_FALSE(fs::exists(Out()));
  EXPECT_FALSE(fs::exists(root / "x.json"));
}

TEST_F(TemplateGen, TheCheckFailsWhenACommittedTemplateOrLineDiffers) {
  // The comment and the blank line must be skipped. The last field, 2, is the list count, as
  // --count is for a single template.
  Write(root / "list.txt", "# a comment\n\nTestScreen Assets/Tests/UI/PF_TestScreen ui/generated/test_screen.json 2\n");
  const std::vector<std::string> check{"--list", (root / "list.txt").string(), "--content", Content().string(),
                                       "--check"};
  EXPECT_EQ(Run(check), 1);  // nothing generated yet
  // A check reports the missing template but must not create it.
  EXPECT_FALSE(fs::exists(Out()));
  ASSERT_EQ(Run({"--list", (root / "list.txt").string(), "--content", Content().string()}), 0) << err.str();
  EXPECT_EQ(Run(check), 0) << err.str();

  // One trailing space leaves the JSON's meaning unchanged, so a failure here shows that bytes are
  // compared, not parsed values.
  Write(Out(), Read(Out()) + " ");
  EXPECT_EQ(Run(check), 1);
  EXPECT_NE(err.str().find("test_screen.json: differs from what TestScreen generates"), std::string::npos) << err.str();

  // Generating again repairs the template, so that after the old catalogue is put back, the
  // catalogue line is the only thing that differs.
  ASSERT_EQ(Run({"--list", (root / "list.txt").string(), "--content", Content().string()}), 0);
  Write(Catalog(), FixtureCatalog());
  EXPECT_EQ(Run(check), 1);
  EXPECT_NE(err.str().find("the line of \"Assets/Tests/UI/PF_TestScreen\" is missing or differs"), std::string::npos)
      << err.str();
}

TEST_F(TemplateGen, AScreenTallerThanTheReferenceSharesRowsAndScalesDownToFit) {
  ASSERT_EQ(Run({"--type", "TestTallScreen", "--address", "Assets/Tests/UI/PF_Tall", "--out", Out().string(), "--count",
                 "6", "--catalog", Catalog().string()}),
            0)
      << err.str();
  const nlohmann::json doc = nlohmann::json::parse(Read(Out()));
  const nlohmann::json& screen = doc["objects"][0];
  // Twelve rows of two buttons, the steps and the cells in wrapped rows
  // come to more than 1920 units: the reference grows with its shape.
  const nlohmann::json resolution = (*Component(screen, "CanvasScaler"))["fields"]["m_referenceResolution"];
  EXPECT_GT(resolution[1].get<double>(), 1920.0);
  // The shape is 1080 / 1920 = 0.5625, so a reference 2400 units high would be 1350 wide. The
  // small tolerance leaves room for rounded sizes.
  EXPECT_NEAR(resolution[0].get<double>() / resolution[1].get<double>(), 1080.0 / 1920.0, 0.002);
  // The records' widgets are wired to their own children.
  const nlohmann::json& fields = (*Component(screen, "TestTallScreen"))["fields"];
  ASSERT_EQ(fields["m_steps"].size(), 6u);
  // A record is written as a nested object holding one entry per field, not as a reference to the
  // m_steps_2 child. That child appears only as a step in the paths.
  EXPECT_EQ(fields["m_steps"][2], nlohmann::json::parse(R"({"m_need": {"ref": "PF_Tall/m_steps_2/m_need", "component": "Text"},
                                                             "m_done": {"ref": "PF_Tall/m_steps_2/m_done"}})"));

  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = Content()});
  platform::Screen::SetSize(1080, 1920);
  const platform::LoadHandle handle = runtime.Content().Instantiate("Assets/Tests/UI/PF_Tall", {});
  runtime.Step(1);
  platform::GameObject* copy = runtime.Content().Instance(handle);
  ASSERT_NE(copy, nullptr) << runtime.Content().Error(handle);
  auto* tall = copy->GetComponent<TestTallScreen>();
  ASSERT_NE(tall, nullptr);
  ASSERT_EQ(tall->m_steps.size(), 6u);
  EXPECT_EQ(&tall->m_steps[5].m_need->GetGameObject(), copy->FindChild("m_steps_5")->FindChild("m_need"));

  std::vector<platform::UiRect> rects;
  for (const auto& child : copy->Children()) {
    // Children without a RectTransform or with no width are passed over. SizeDelta is the size set
    // in the template, while WorldRect is the place on screen after scaling.
    if (const auto* rect = child->GetComponent<platform::RectTransform>(); rect != nullptr && rect->SizeDelta().x > 0) {
      rects.push_back(rect->WorldRect());
    }
  }
  // Twenty-four buttons, six steps and six cells. The exact count makes sure the checks below
  // don't pass merely because children were skipped.
  ASSERT_EQ(rects.size(), 24u + 6u + 6u);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].min.x, 0) << i;
    EXPECT_GE(rects[i].min.y, 0) << i;
    EXPECT_LE(rects[i].Max().x, 1080) << i;
    EXPECT_LE(rects[i].Max().y, 1920) << i;
    for (std::size_t j = i + 1; j < rects.size(); ++j) {
      const bool apart = rects[i].Max().x <= rects[j].min.x || rects[j].Max().x <= rects[i].min.x ||
                         rects[i].Max().y <= rects[j].min.y || rects[j].Max().y <= rects[i].min.y;
      EXPECT_TRUE(apart) << i << " overlaps " << j;
    }
  }
  // Two buttons a row: the first two share their top edge.
  EXPECT_EQ(rects[0].Max().y, rects[1].Max().y);
  // Larger y is higher up, so the third button's top edge lies below the first one's bottom edge:
  // a new row, with a gap because the comparison is strict.
  EXPECT_LT(rects[2].Max().y, rects[0].min.y);
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(TemplateGen, AnEmbeddedTemplateReplacesItsObjectInTheHostFileWithItsReferencesRebased) {
  // Screen is an empty object marking the place to fill. Before is there to show that its sibling
  // and their order survive the embedding.
  Write(Content() / "ui/host.json",
        R"({"objects": [{"name": "Host", "children": [{"name": "Before"}, {"name": "Screen"}]}]})");
  Write(root / "list.txt", std::string("TestScreen ") + kAddress + " ui/generated/test_screen.json 2\n" +
                               "embed ui/host.json Host/Screen " + kAddress + "\n");
  const std::vector<std::string> list{"--list", (root / "list.txt").string(), "--content", Content().string()};
  std::vector<std::string> check = list;
  check.push_back("--check");
  // Neither the template nor the embedded copy has been generated yet, so the check must fail
  // first and pass only after the list has been run.
  EXPECT_EQ(Run(check), 1);
  ASSERT_EQ(Run(list), 0) << err.str();
  EXPECT_EQ(Run(check), 0) << err.str();

  const nlohmann::json host = nlohmann::json::parse(Read(Content() / "ui/host.json"));
  // The embedded root takes the name and position of the object it replaces; PF_TestScreen does
  // not appear here.
  EXPECT_EQ(Names(host["objects"][0]["children"], "name"), (std::vector<std::string>{"Before", "Screen"}));
  const nlohmann::json& screen = Child(host["objects"][0], "Screen");
  // The template's own path, PF_TestScreen/m_closeBtn, has its root replaced by the path of the
  // object in the host.
  EXPECT_EQ((*Component(screen, "TestScreen"))["fields"]["m_closeBtn"],
            nlohmann::json::parse(R"({"ref": "Host/Screen/m_closeBtn", "component": "Button"})"));

  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = Content()});
  // The tree is loaded into this same scene, which must be switched off beforehand. The test steps
  // no frames; it only looks at where the references lead.
  runtime.GetWorld().SetSceneActive(7, false);
  const auto loaded = platform::LoadObjectTree(runtime.GetWorld(), Content() / "ui/host.json", 7);
  ASSERT_TRUE(loaded.ok) << loaded.error;
  platform::GameObject* embedded = loaded.roots.front()->FindChild("Screen");
  ASSERT_NE(embedded, nullptr);
  auto* component = embedded->GetComponent<TestScreen>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(&component->m_closeBtn->GetGameObject(), embedded->FindChild("m_closeBtn"));
  ASSERT_EQ(component->m_cells.size(), 2u);
  // Follows two references in a row, from the screen to its second cell and from there to the
  // cell's text, so paths below the first level must have been rebased too.
  EXPECT_EQ(&component->m_cells[1]->m_count->GetGameObject(),
            embedded->FindChild("m_cells_1")->FindChild("m_count"));

  // A hand edit inside the embedded copy is caught.
  Write(Content() / "ui/host.json", Read(Content() / "ui/host.json") + "\n");
  EXPECT_EQ(Run(check), 1);
  EXPECT_NE(err.str().find("\"Host/Screen\" differs from the template of"), std::string::npos) << err.str();
}
