// Horizontal, vertical and grid layout groups: where children land for
// each alignment, padding and spacing, and the grid's wrap into rows.
#include <vector>

#include "platform/ui/layout_group.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using platform::TextAnchor;
using platform::UiRect;

class LayoutGroupTest : public UiTest {
 protected:
  // A 200 x 100 group at the canvas's lower-left corner (10, 20).
  LayoutGroupTest() {
    platform::Screen::SetSize(400, 300);
    platform::Canvas& canvas = MakeCanvas("Canvas", 0);
    group = &MakeElement("Group", canvas.GetGameObject(), {0, 0}, {0, 0});
    group->SetPivot({0, 0});
    group->SetAnchoredPosition({10, 20});
    group->SetSizeDelta({200, 100});
  }

  platform::RectTransform& Child(glm::vec2 size, glm::vec2 pivot = {0.5f, 0.5f}) {
    platform::RectTransform& rt = MakeElement("Child", group->GetGameObject(), {0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetPivot(pivot);
    children.push_back(&rt);
    return rt;
  }

  std::vector<glm::vec2> Corners() const {
    std::vector<glm::vec2> out;
    for (const platform::RectTransform* c : children) out.push_back(c->CanvasRect().min);
    return out;
  }

  platform::RectTransform* group = nullptr;
  std::vector<platform::RectTransform*> children;
};

using V = std::vector<glm::vec2>;

TEST_F(LayoutGroupTest, HorizontalRowsFollowAlignmentPaddingAndSpacing) {
  Child({40, 20});
  Child({30, 40}, {0, 1});  // the pivot does not move the child's place
  auto& row = Add<platform::HorizontalLayoutGroup>(*group);
  row.SetPadding({5, 15, 10, 20});
  row.SetSpacing(10);
  // Inner: x 15..195, y 40..110 (top 110); the row is 80 wide.
  struct Case {
    TextAnchor alignment;
    V corners;
  };
  const Case cases[] = {
      {TextAnchor::UpperLeft, V{{15, 90}, {65, 70}}},
      {TextAnchor::MiddleCenter, V{{65, 65}, {115, 55}}},
      {TextAnchor::LowerRight, V{{115, 40}, {165, 40}}},
  };
  for (const Case& c : cases) {
    row.SetChildAlignment(c.alignment);
    row.SetLayout();
    EXPECT_EQ(Corners(), c.corners) << static_cast<int>(c.alignment);
  }
  EXPECT_EQ(children[1]->CanvasRect().size, glm::vec2(30, 40));
}

TEST_F(LayoutGroupTest, VerticalColumnsStackFromTheTop) {
  Child({40, 20});
  Child({60, 30});
  auto& column = Add<platform::VerticalLayoutGroup>(*group);
  column.SetSpacing(5);
  column.SetLayout();
  EXPECT_EQ(Corners(), (V{{10, 100}, {10, 65}}));
  column.SetChildAlignment(TextAnchor::MiddleCenter);
  column.SetLayout();  // the block is 55 high: 22.5 from the top
  EXPECT_EQ(Corners(), (V{{90, 77.5f}, {80, 42.5f}}));
}

// Cells 40 x 30, 10 apart, padding 5 all round: 190 wide holds four
// cells; the fifth and sixth wrap to a second row. Inactive children take
// no cell; a narrower group wraps sooner.
TEST_F(LayoutGroupTest, GridWrapsIntoRowsAndSetsTheCellSize) {
  for (int i = 0; i < 6; ++i) Child({10, 10});
  platform::RectTransform& hidden = Child({10, 10});
  hidden.GetGameObject().SetActive(false);
  children.pop_back();
  auto& grid = Add<platform::GridLayoutGroup>(*group);
  grid.SetPadding({5, 5, 5, 5});
  grid.SetCellSize({40, 30});
  grid.SetSpacing({10, 10});
  grid.SetLayout();
  EXPECT_EQ(grid.ColumnCount(), 4);
  EXPECT_EQ(Corners(), (V{{15, 85}, {65, 85}, {115, 85}, {165, 85}, {15, 45}, {65, 45}}));
  EXPECT_EQ(children[5]->CanvasRect().size, glm::vec2(40, 30));
  grid.SetChildAlignment(TextAnchor::UpperCenter);
  group->SetSizeDelta({140, 100});  // 130 inside: two cells a row, 90 of it used
  runtime.Step();                   // placed in the late update
  EXPECT_EQ(grid.ColumnCount(), 2);
  EXPECT_EQ(Corners(), (V{{35, 85}, {85, 85}, {35, 45}, {85, 45}, {35, 5}, {85, 5}}));
  group->SetSizeDelta({20, 100});  // no room even for one: one a row
  grid.SetLayout();
  EXPECT_EQ(grid.ColumnCount(), 1);
  EXPECT_EQ(children[1]->CanvasRect().min, glm::vec2(0, 45));  // centred, over the padding
}

}  // namespace
