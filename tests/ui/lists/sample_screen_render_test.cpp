// The sample list drawn offscreen: rows fill the viewport and nothing of
// them leaks past its mask, before and after a scroll.
#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/content/object_tree.h"
#include "tests/platform/render/render_fixture.h"
#include "ui/lists/list_types.h"
#include "ui/lists/sample_list.h"

namespace {

constexpr Rgba kRow{237, 219, 158};
constexpr Rgba kViewBack{41, 46, 56};

class SampleScreenDrawn : public RenderTest {
 protected:
  SampleScreenDrawn() : RenderTest(720, 1280) {}
  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterListTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    const platform::SceneHandle scene = 77;
    world.SetSceneActive(scene, false);
    const auto result =
        platform::LoadObjectTree(world, std::string(POMELO_SOURCE_DIR) + "/content/ui/lists/sample_list.json", scene);
    ASSERT_TRUE(result.ok) << result.error;
    world.SetSceneActive(scene, true);
    world.ActivateSceneRoots(scene);
    runtime.Step(2);
    for (platform::GameObject* root : world.RootObjects(scene)) {
      for (auto* v : root->GetComponentsInChildren<OpalVerticalScrollView>()) view = v;
    }
    ASSERT_NE(view, nullptr);
  }

  // Rows counted along the column x = 360 inside and outside the
  // viewport's 600 x 800 rectangle, centred on the 720 x 1280 screen.
  struct Column {
    int rowInside = 0;
    int rowOutside = 0;
  };
  Column Scan() const {
    Column c;
    for (int y = 0; y < height; ++y) {
      const bool inside = y >= 240 && y < 1040;
      if (!Near(At(360, y), kRow, 10)) continue;
      (inside ? c.rowInside : c.rowOutside)++;
    }
    return c;
  }

  OpalVerticalScrollView* view = nullptr;
};

TEST_F(SampleScreenDrawn, RowsStayInsideTheViewportMask) {
  Frame();
  Column top = Scan();
  EXPECT_GT(top.rowInside, 600);  // 12 rows of 60 with 4 between, less a cut last row
  EXPECT_EQ(top.rowOutside, 0);
  EXPECT_TRUE(Near(At(360, 241 + 62), kViewBack, 10));  // the gap between the first two rows

  // Half a row down: rows are cut by the mask at both edges.
  view->SetContentLocation(1010.0);
  for (int i = 0; i < 3; ++i) Frame();
  const Column moved = Scan();
  EXPECT_GT(moved.rowInside, 600);
  EXPECT_EQ(moved.rowOutside, 0);
  ExpectMatchesReference("sample_list_scrolled");
}

}  // namespace
