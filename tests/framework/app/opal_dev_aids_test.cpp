// The frame-rate overlay and the authoring-tool base.
#include "framework/app/core/opal_dev_aids.h"

#include "platform/ui/immediate_gui.h"
#include "tests/framework/app/ui_core_fixture.h"

// Feeds the frame-rate overlay fixed frame times and reads its text, then has an authoring tool
// replace itself. The overlay runs in a runtime of its own at 30 frames a second: the shown rate
// follows the recent frames, while the worst value stays until a periodic reset.
TEST_F(UiCoreTest, FpsOverlaySettlesAndKeepsTheWorstUntilItsReset) {
  platform::Screen::SetSize(1080, 1920);
  platform::Runtime slow(platform::RuntimeOptions{1.0 / 30.0});
  platform::World& w = slow.GetWorld();
  auto& fps = w.AddComponent<FPSChecker>(w.CreateObject("FPS"));
  EXPECT_EQ(fps.Rect().height, 76.0f);
  EXPECT_EQ(fps.Style().fontSize, 76);
  EXPECT_EQ(fps.Style().textColor, glm::vec4(0, 1, 0, 1));

  slow.Step(120);
  EXPECT_EQ(fps.Text(), "ms : 33.3\nfps : 30.0 // worst : 30.0");
  ASSERT_EQ(platform::Gui::Labels().size(), 1u);
  EXPECT_EQ(platform::Gui::Labels()[0].text, fps.Text());

  // Frames of 50 ms are 20 a second. The four seconds at 30 that follow bring the current rate
  // back, and at 4 + 3 + 4 = 11 seconds the reset has not come yet, so the worst must still read
  // 20.0.
  for (int i = 0; i < 60; ++i) slow.StepWithDelta(1.0 / 20.0);  // a three-second drop
  for (int i = 0; i < 120; ++i) slow.StepWithDelta(1.0 / 30.0);
  EXPECT_EQ(fps.Text().substr(0, 20), "ms : 33.3\nfps : 30.0");
  EXPECT_NE(fps.Text().find("worst : 20.0"), std::string::npos);
  // The reset comes every 15 seconds of game time: the first at 15 s.
  while (platform::Time::GameTime() < 15.1) slow.StepWithDelta(1.0 / 30.0);
  EXPECT_EQ(fps.Text(), "ms : 33.3\nfps : 30.0 // worst : 30.0");
}

namespace {

class Tool : public OpalByEditor::OpalEditTool {
 public:
  int respawned = 0;
  Tool* made = nullptr;
  void Respawn() { respawn(); }

 protected:
  void onRespawned() override { ++respawned; }
  OpalEditTool* assembleTool(platform::GameObject& target) override {
    made = &platform::World::Current()->AddComponent<Tool>(target);
    return made;
  }
};

}  // namespace

TEST_F(UiCoreTest, RespawnBuildsANewToolOnAFreshHiddenObject) {
  auto& old = world.AddComponent<Tool>(world.CreateObject("Tool"));
  old.Respawn();
  EXPECT_TRUE(old.IsRespawning());
  ASSERT_NE(old.made, nullptr);
  EXPECT_FALSE(old.made->IsRespawning());
  EXPECT_EQ(old.made->respawned, 1);
  // The hook runs on the new tool and not on the one that asked for the respawn.
  EXPECT_EQ(old.respawned, 0);
  EXPECT_EQ(old.made->GetGameObject().Name(), "New Game Object");
  EXPECT_EQ(old.made->GetGameObject().GetHideFlags(), 52u);
}
