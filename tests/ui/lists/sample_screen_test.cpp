// The shipped sample screen: a thousand rows that the wheel and a drag
// scroll, clipped by the viewport's mask.
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/content/object_tree.h"
#include "platform/ui/rect_mask.h"
#include "tests/ui/lists/list_fixture.h"
#include "ui/lists/list_types.h"
#include "ui/lists/sample_list.h"

// Loads the sample scene from the content catalog and plays it with simulated wheel and pointer
// input. SetUp fills the scene while it is inactive, activates it, steps two frames and only then
// looks up the view and the list. Tests step a frame after input and compare the scroll location
// with the label of the topmost whole row, or compare the rows' clip rectangles with the viewport.
class SampleScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    RegisterFrameworkTypes();
    RegisterListTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& world = runtime.GetWorld();
    const platform::SceneHandle scene = 77;
    world.SetSceneActive(scene, false);
    const auto* entry = runtime.Catalog().Find("Assets/Contents/Local/Scenes/SampleList");
    // PathOf dereferences the entry below, so a failed lookup has to end SetUp here; the test body
    // is then skipped.
    ASSERT_NE(entry, nullptr);
    const auto result = platform::LoadObjectTree(world, runtime.Catalog().PathOf(*entry), scene);
    ASSERT_TRUE(result.ok) << result.error;
    world.SetSceneActive(scene, true);
    world.ActivateSceneRoots(scene);
    runtime.Step(2);
    for (platform::GameObject* root : world.RootObjects(scene)) {
      for (auto* v : root->GetComponentsInChildren<OpalVerticalScrollView>()) view = v;
      for (auto* l : root->GetComponentsInChildren<SampleFixedList>()) list = l;
    }
    ASSERT_NE(view, nullptr);
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    platform::Input::Reset();
    platform::UiEvents::Reset();
  }
  // The labels of the rows on screen, top first.
  std::string TopLabel() {
    SampleRowPiece* top = nullptr;
    float best = -1e9f;
    for (auto* p : view->ViewportRect()->GetGameObject().GetComponentsInChildren<SampleRowPiece>(false)) {
      const float y = lists_detail::LocalOf(p->GetGameObject()).y;
      // A positive y means the row starts above the viewport's top edge and is cut off. Of the
      // others, the largest y is nearest the top.
      if (y <= 0.0f && y > best) {
        best = y;
        top = p;
      }
    }
    return top != nullptr && top->m_label ? top->m_label->GetText() : "none";
  }

  // Declared before the runtime, so it is built first and outlives it.
  LogRecorder log;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"}};
  OpalVerticalScrollView* view = nullptr;
  SampleFixedList* list = nullptr;
};

TEST_F(SampleScreen, AThousandRowsScrollWithTheWheelAndDrag) {
  EXPECT_EQ(view->ContentLength(), 1000.0f * 64.0f - 4.0f);
  EXPECT_EQ(TopLabel(), "Row 1");
  EXPECT_EQ(list->TailIndex() - list->HeadIndex() + 1, 13);  // 800 / 64, rounded up
  platform::Input::SetMousePosition({960, 540});
  platform::Input::AddMouseScroll({0, -8});  // eight notches of 40 towards the tail
  runtime.Step();
  EXPECT_EQ(view->ContentLocation(), 320.0);
  // Rows are 64 apart and labels count from 1: 320 / 64 = 5, hence Row 6.
  EXPECT_EQ(TopLabel(), "Row 6");
  platform::UiEvents::PointerDown(1, {960, 300});
  platform::UiEvents::PointerMove(1, {960, 310});
  // The 10 of the first move do not scroll: only the way from 310 to 950 counts, giving 320 + 640
  // = 960. The pointer ends above the viewport's edge at 940 and still drags.
  platform::UiEvents::PointerMove(1, {960, 950});  // 640 up: ten rows further
  runtime.Step();
  EXPECT_EQ(view->ContentLocation(), 960.0);
  EXPECT_EQ(TopLabel(), "Row 16");
  platform::UiEvents::PointerUp(1, {960, 950});
  EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(SampleScreen, RowsAreClippedByTheViewportMask) {
  const platform::UiRect viewport = view->ViewportRect()->WorldRect();
  // 600 wide less the 12-wide bar and its -3 spacing.
  EXPECT_EQ(viewport, (platform::UiRect{{660, 140}, {591, 800}}));
  int rows = 0;
  for (auto* p : view->ViewportRect()->GetGameObject().GetComponentsInChildren<SampleRowPiece>(false)) {
    EXPECT_EQ(platform::ClipRectOf(p->GetGameObject()), viewport);
    ++rows;
  }
  // Keeps the loop from passing without having checked a full screen of rows.
  EXPECT_GE(rows, 13);
}
