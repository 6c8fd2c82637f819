// The game's modal configuration as it ships: the game root spawns its
// off-screen cover, and a reward shown through it opens the generated
// multi-reward popup, which a touch closes.
#include <filesystem>

#include "tests/ui/common/screen_fixture.h"

namespace {

// Boots the framework with the modal configuration from the source tree in place of the test's
// own, then takes a reward popup from spawning to closing. The copy must be made before Boot, so
// each test here boots for itself. Nothing is drawn: state and texts are checked, and the touch is
// invoked directly.
class ShippedModalConfig : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Without overwrite_existing the copy would throw if the test content already holds a file of
    // this name.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               m_content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(ShippedModalConfig, ARewardOpensTheGeneratedMultiRewardPopup) {
  Boot();
  auto* config = dynamic_cast<PomeloModalConfig*>(ModalSystem::FW()->GameCfg());
  ASSERT_NE(config, nullptr) << "the shipped configuration is the game's own";
  ASSERT_NE(config->m_offScreenUI.Get(), nullptr);
  EXPECT_NE(config->m_offScreenUI->FadingImg.Get(), nullptr);
  EXPECT_NE(PomeloGame::OffScreen(), nullptr) << "the root spawned the cover";

  PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn();
  ASSERT_NE(popup, nullptr);
  // The listener keeps a reference to this counter, so it has to outlive the popup.
  int closed = 0;
  popup->AddOnCloseListener([&closed] { ++closed; });
  popup->AddReward(PointInfo(PointKind::GOLD, 1234));
  popup->AddReward(500u);
  popup->OpenUI();
  Frames(60);
  EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
  ASSERT_EQ(popup->m_pieces.size(), 4u);
  std::vector<std::string> counts;
  for (const auto& piece : popup->m_pieces) {
    if (piece->GetGameObject().ActiveSelf()) counts.push_back(piece->m_countText->GetText());
  }
  // Two of the four pieces are used, and the bare amount leads although it was added last.
  EXPECT_EQ(counts, (std::vector<std::string>{"x 500", "x 1,234"}));

  popup->m_touchBtn->OnClick().Invoke();
  Frames(60);
  // Exactly once: a listener run twice would count 2.
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_TRUE(log.Matching("MutliRewardUI").empty());
}

}  // namespace
