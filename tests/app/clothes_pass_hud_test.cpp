// The town HUD's clothes-pass button in the shipped game, drawn offscreen:
// hidden while the player owns no pass, shown once a pass runs and the
// player has reached stage 9, and a mouse click on it opens the clothes
// pass over the town; closing the pass with the mouse brings the HUD back.
#include "shop/clothes_pass.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/running_passes.h"
#include "town/world/town_menu_badges.h"

namespace {

class ClothesPassHud : public drawn_town::DrawnTown {
 protected:
  static TownMenuBadges_UICtrl& Badges() { return *Menu().GetGameObject().GetComponent<TownMenuBadges_UICtrl>(); }

  // Pixels of the rectangle (origin lower left) within 12 per channel of `colour`.
  int CountNear(const platform::UiRect& r, glm::vec3 colour) {
    return Count(r, [&](glm::vec3 got) {
      bool near = true;
      for (int c = 0; c < 3; ++c) near = near && std::abs(std::lround(got[c] * 255.0f) - std::lround(colour[c] * 255.0f)) <= 12;
      return near;
    });
  }
  static PomeloClothesPass_UICtrl* Pass() {
    PomeloClothesPass_UICtrl* found = nullptr;
    platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
      for (PomeloClothesPass_UICtrl* p : root.GetComponentsInChildren<PomeloClothesPass_UICtrl>(false)) {
        if (!p->IsDestroyed()) found = p;
      }
    });
    return found;
  }
};

TEST_F(ClothesPassHud, TheButtonShowsWhileAPassRunsAndItsClickOpensThePassOverTheTown) {
  platform::Button& button = *Badges().ClothesPassBtn;
  EXPECT_FALSE(button.GetGameObject().ActiveSelf()) << "a new player owns no pass";

  // The player reaches stage 9 and buys the group's first pass; the HUD
  // reads both the next time it opens.
  PomeloGame::MyUserInfo().MatchStage = 9;
  running_passes::BuyClothesPass();
  Menu().CloseUI({});
  ASSERT_TRUE(road.StepUntil([] { return !Menu().GetGameObject().ActiveSelf(); }, 120));
  Menu().OpenUI();
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }, 120));
  ASSERT_TRUE(button.GetGameObject().ActiveInHierarchy()) << "the pass runs and the player is far enough";
  const platform::UiRect face = platform::FindRectTransform(button.GetGameObject())->WorldRect();
  EXPECT_GT(CountNear(face, {0.55f, 0.3f, 0.6f}), 500) << "the button is drawn";
  // The dot is lit once, when the HUD is made; as if it had been then.
  ASSERT_NE(Badges().m_clothesPassRedDot.Get(), nullptr);
  Badges().m_clothesPassRedDot->SetActive(true);
  Draw("town_clothes_pass_button");

  Click(button);
  EXPECT_FALSE(Badges().m_clothesPassRedDot->ActiveSelf()) << "the press hides the dot";
  ASSERT_TRUE(road.StepUntil([] { return Pass() != nullptr && Pass()->Table() != nullptr; }, 300))
      << "the click opened the clothes pass";
  road.runtime->Step(60);
  PomeloClothesPass_UICtrl& pass = *Pass();
  EXPECT_FALSE(Menu().GetGameObject().ActiveSelf()) << "the HUD made way";
  EXPECT_EQ(pass.CharIdx(), 0) << "it opens on the owned pass's tab";
  const platform::UiRect remain = platform::FindRectTransform(pass.m_remainDayText->GetGameObject())->WorldRect();
  EXPECT_EQ(pass.m_remainDayText->GetText(), "1 days left");
  EXPECT_GT(CountNear(remain, {0.22f, 0.16f, 0.12f}), 50) << "the time left is drawn over the town";
  // The preview shows the pass's assistant in the outfit it gives (the
  // ranger's green), as the view's camera draws its model into the picture.
  const platform::UiRect preview = platform::FindRectTransform(pass.m_modelPicture->GetGameObject())->WorldRect();
  EXPECT_GT(CountHue(preview, {0.22f, 0.48f, 0.18f}, 0.99f), 2000) << "the preview shows the outfit";
  // The track under the rewards: a lit star on the reached mark with two
  // of its dots lit for the points past it, an unlit star on the next.
  const PomeloClothesPassInfo_UICtrl& track = *pass.m_infoUIs[0];
  const auto markRect = [&](std::size_t i) {
    return platform::FindRectTransform(track.m_linePieceUIs[i]->m_mainImg->GetGameObject())->WorldRect();
  };
  const glm::vec3 lit{0.94f, 0.894f, 0.259f};
  const glm::vec3 unlit = lit * 0.7f;
  EXPECT_GT(CountNear(markRect(0), lit), 120) << "the reached level's star is lit";
  EXPECT_GT(CountNear(markRect(1), unlit), 120) << "the next level's star is drawn unlit";
  EXPECT_EQ(CountNear(markRect(1), lit), 0);
  const std::vector<platform::Ref<platform::Image>>& dots = track.m_linePieceUIs[0]->m_subImgs;
  ASSERT_EQ(dots.size(), 4u);
  for (std::size_t j = 0; j < dots.size(); ++j) {
    EXPECT_EQ(dots[j]->GetGameObject().ActiveInHierarchy(), j < 2) << "dot " << j;
  }
  Draw("town_clothes_pass_open");

  Click(*pass.m_closeBtn);
  ASSERT_TRUE(road.StepUntil([] { return Pass() == nullptr && HudReady(); }, 300)) << "closing brings the HUD back";
  EXPECT_TRUE(button.GetGameObject().ActiveInHierarchy());
}

}  // namespace
