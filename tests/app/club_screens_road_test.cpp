// The club screens end to end, headless, over the shipped content, the
// offline server and a fresh data folder: a new player opens the club
// screen from the town menu, finds a club by its name and joins it, chats,
// asks for hearts and gives one, and opens the club event; every step is
// a press of the button a player would press.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "framework/app/ui/modal/msg_box.h"
#include "platform/services/attribution.h"
#include "platform/services/game_service.h"
#include "platform/services/game_service_launch.h"
#include "platform/storage/storage.h"
#include "shop/heart_shop.h"
#include "shop/shop_popup.h"
#include "social/club/club_create_panel.h"
#include "social/club/club_info_panel.h"
#include "social/club/club_list_panels.h"
#include "social/club/club_screen.h"
#include "social/club_chat/club_chat_panel.h"
#include "social/club_chat/club_heart_panel.h"
#include "social/club_event/club_event_panel.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/app/road_fixture.h"
#include "tests/net/protocol/game_framework.h"
#include "town/world/town_menu.h"
#include "ui/common/popup_stack.h"

namespace {

// The English game table's texts whose keys start with `prefix`.
std::set<std::string> EnglishTexts(const std::string& prefix) {
  std::ifstream in(std::string(POMELO_SOURCE_DIR) + "/content/localization/game_english.json");
  const nlohmann::json table = nlohmann::json::parse(in);
  std::set<std::string> out;
  for (const auto& row : table["list"]) {
    if (row["key"].get<std::string>().rfind(prefix, 0) == 0) out.insert(row["localize"].get<std::string>());
  }
  return out;
}

class ClubScreensRoad : public stage_road::CRoadTest {
 protected:
  ClubScreensRoad() : CRoadTest("pomelo_club_screens") {}

  void Press(platform::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy()) << button->GetGameObject().Name();
    button->OnClick().Invoke();
    road.runtime->Step(3);
  }
  template <class T>
  T* Switched(TownClub_UICtrl& screen) {
    T* panel = nullptr;
    road.WaitForAnswer([&] { return !screen.IsSwitching() && (panel = dynamic_cast<T*>(screen.CurShowUI())) != nullptr; });
    return panel;
  }
  // Presses button `index` of the box that starts with `startsWith`,
  // waiting for it long: an answer comes once its save is on the disk,
  // which takes real time however fast the frames go. A box holds a group
  // of buttons per count of actions and shows only the one it uses.
  bool PressBox(const std::string& startsWith, std::size_t index = 0) {
    for (int frame = 0; frame < stage_road::kAnswerFrames; ++frame) {
      for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) {
        if (b.text.rfind(startsWith, 0) != 0) continue;
        for (const MsgBox::ButtonInfo& group : b.box->ButtonGroups()) {
          if (!group.Root || !group.Root->ActiveSelf() || group.Buttons.size() <= index) continue;
          group.Buttons[index]->OnClick().Invoke();
          road.runtime->Step(20);
          return true;
        }
      }
      road.runtime->Step(1);
    }
    return false;
  }
  // Past the school district's stage the club step is done; the menu set up
  // again lights the club button.
  void UnlockClubs(TownMenu_UICtrl& menu) {
    PomeloGame::MyUserInfo().MatchStage = 31;
    TutorialMgr::FW()->Clear();
    TutorialMgr::FW()->InitAvailableList();
    road.runtime->GetWorld().SetActive(menu.GetGameObject(), false);
    road.runtime->GetWorld().SetActive(menu.GetGameObject(), true);
    ASSERT_TRUE(road.StepUntil([&] { return menu.IsStable(); }));
  }
  static std::string LockedClubText() { return "Clubs open later in the story."; }
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const game_framework::ShownBox& b : game_framework::OpenBoxList()) out.push_back(b.text);
    return out;
  }
};

}  // namespace

TEST_F(ClubScreensRoad, ANewPlayerFindsAClubJoinsItChatsTradesHeartsAndOpensTheEvent) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(road.StepUntil([&] { return menu->IsStable(); }));
  // A new player has not unlocked clubs: the button is greyed and says so.
  platform::Image* face = menu->ClubBtn->GetGameObject().GetComponent<platform::Image>();
  ASSERT_NE(face, nullptr);
  const glm::vec4 greyed = face->Color();
  Press(menu->ClubBtn.Get());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{LockedClubText()}));
  EXPECT_EQ(TownClub_UICtrl::Current(), nullptr);
  ASSERT_TRUE(PressBox(LockedClubText()));

  // Past the school district's stage the club step is done; the menu set up
  // again lights the button and it opens the club screen.
  UnlockClubs(*menu);
  EXPECT_NE(face->Color(), greyed);
  Press(menu->ClubBtn.Get());
  ASSERT_TRUE(road.StepUntil([] { return TownClub_UICtrl::Current() != nullptr; }));
  TownClub_UICtrl& screen = *TownClub_UICtrl::Current();
  ASSERT_NE(Switched<TownClubPanel_UICtrl>(screen), nullptr);
  EXPECT_EQ(screen.LeftTab->CurTab(), ClubTabType::Create);

  // The recommended clubs, then one found by its name.
  Press(screen.LeftTab->JoinBtn->TouchBtn.Get());
  auto* join = Switched<TownClubJoin_UICtrl>(screen);
  ASSERT_NE(join, nullptr);
  ASSERT_FALSE(join->Rows().empty());
  // The offline server's clubs and members carry names of the player's
  // language, from its tables.
  const std::set<std::string> clubNames = EnglishTexts("ID_OFFLINE_CLUB_NAME_");
  const std::set<std::string> memberNames = EnglishTexts("ID_OFFLINE_CLUB_MEMBER_");
  ASSERT_EQ(clubNames.size(), 20u);
  ASSERT_EQ(memberNames.size(), 30u);
  std::string wanted;
  for (const auto& row : join->Rows()) {
    EXPECT_EQ(clubNames.count(row->NameText->GetText()), 1u) << row->NameText->GetText();
    if (row->JoinBtn->GetGameObject().ActiveSelf()) wanted = row->NameText->GetText();
  }
  ASSERT_FALSE(wanted.empty());
  road.runtime->Step(70);  // past the one-second window of the list's answer
  join->SearchInputName->SetText(wanted);
  Press(join->SearchBtn.Get());
  road.WaitForAnswer([&] { return join->Rows().size() == 1u; });
  ASSERT_EQ(join->Rows().size(), 1u) << ::testing::PrintToString(Boxes());
  EXPECT_EQ(join->Rows()[0]->NameText->GetText(), wanted);
  Press(join->Rows()[0]->JoinBtn.Get());
  ASSERT_TRUE(PressBox("Welcome to ")) << ::testing::PrintToString(Boxes());
  auto* info = Switched<TownClubInfo_UICtrl>(screen);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->NameText->GetText(), wanted);
  EXPECT_EQ(PomeloGame::MyClubInfo().Name, wanted);
  EXPECT_EQ(info->Pieces().size(), PomeloGame::MyClubInfo().Member.size());
  EXPECT_EQ(info->DescText->GetText().rfind("Welcome to " + wanted + "!\n", 0), 0u) << info->DescText->GetText();
  for (const auto& piece : info->Pieces()) {
    const std::string nick = piece->NameText->GetText();
    EXPECT_TRUE(memberNames.count(nick) == 1 || nick == "Mina") << nick;
  }

  // Chat: the sent text lands at the tail.
  Press(screen.LeftTab->ChatBtn->TouchBtn.Get());
  auto* chat = Switched<TownClubChat_UICtrl>(screen);
  ASSERT_NE(chat, nullptr);
  chat->m_input->SetText("hi");
  Press(chat->m_sendBtn.Get());
  road.WaitForAnswer([&] { return !chat->m_scrollCtrl->IsEmpty() && chat->m_scrollCtrl->Data().back().Msg == "hi"; });
  ASSERT_FALSE(chat->m_scrollCtrl->IsEmpty());
  EXPECT_EQ(chat->m_scrollCtrl->Data().back().Msg, "hi");
  EXPECT_EQ(chat->m_scrollCtrl->Data().back().MsgType, ClubChatMsgType::SelfMsg);

  // Hearts: ask, then give one to a member who asked.
  Press(screen.LeftTab->HeartBtn->TouchBtn.Get());
  auto* hearts = Switched<TownClubHeart_UICtrl>(screen);
  ASSERT_NE(hearts, nullptr);
  Press(hearts->RequestBtn.Get());
  road.WaitForAnswer([&] { return hearts->MyHeartData().has_value() && hearts->DisableBtn->GetGameObject().ActiveSelf(); });
  ASSERT_TRUE(hearts->MyHeartData().has_value()) << ::testing::PrintToString(Boxes());
  EXPECT_TRUE(hearts->DisableBtn->GetGameObject().ActiveSelf());
  TownClubHeartOtherPiece_UICtrl* open = nullptr;
  for (TownClubHeartOtherPiece_UICtrl* row : hearts->OtherRows()) {
    if (row->SendBtn->GetGameObject().ActiveSelf()) open = row;
  }
  if (open != nullptr) {
    const std::uint32_t before = open->CurRecv();
    Press(open->SendBtn.Get());
    road.WaitForAnswer([&] { return open->CurRecv() == before + 1; });
    EXPECT_EQ(open->CurRecv(), before + 1) << ::testing::PrintToString(Boxes());
  }

  // The club event: its ranking or the empty view, never an error.
  Press(screen.LeftTab->EventBtn->TouchBtn.Get());
  auto* event = Switched<TownClubEvent_UICtrl>(screen);
  ASSERT_NE(event, nullptr) << ::testing::PrintToString(Boxes());
  const bool ranked = event->Shown() == TownClubEvent_UICtrl::SubUIType::Rank;
  EXPECT_EQ(event->RankView()->GetGameObject().ActiveSelf(), ranked);
  EXPECT_EQ(event->EmptyView()->GetGameObject().ActiveSelf(), !ranked);
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());

  Press(screen.CloseBtn.Get());
  ASSERT_TRUE(road.StepUntil([&] { return !screen.GetGameObject().ActiveSelf(); }));
}

namespace {

PomeloShop_UICtrl* ShownShop(stage_road::CStageRoad& road) {
  PomeloShop_UICtrl* shop = road.Find<PomeloShop_UICtrl>();
  return shop != nullptr && shop->GetGameObject().ActiveInHierarchy() ? shop : nullptr;
}

// The popup stack takes a close only once its last open has played.
PomeloShop_UICtrl* OpenedShop(stage_road::CStageRoad& road) {
  const bool settled = PomeloPopupUIManager::IsExist() && !PomeloPopupUIManager::Inst()->IsTransiting();
  return settled ? ShownShop(road) : nullptr;
}

}  // namespace

// The club screen's two ways to the gold: its gold button, and the first
// button of the box a create without enough gold shows; the second only
// closes the box.
TEST_F(ClubScreensRoad, TheGoldButtonAndTheLackOfGoldBoxOpenTheGoldShop) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
  ASSERT_NE(menu, nullptr);
  UnlockClubs(*menu);
  Press(menu->ClubBtn.Get());
  ASSERT_TRUE(road.StepUntil([] { return TownClub_UICtrl::Current() != nullptr; }));
  TownClub_UICtrl& screen = *TownClub_UICtrl::Current();
  auto* create = Switched<TownClubCreate_UICtrl>(screen);
  ASSERT_NE(create, nullptr);

  PomeloGame::MyPoints().SetWithoutDirty(PointKind::GOLD, 10);
  Press(create->CreateBtn.Get());
  const std::string lack = "Not enough gold. Go to the shop?";
  ASSERT_EQ(Boxes(), (std::vector<std::string>{lack}));
  ASSERT_TRUE(PressBox(lack, 1));
  EXPECT_TRUE(Boxes().empty()) << "the second button closes the box";
  EXPECT_EQ(ShownShop(road), nullptr) << "and opens nothing";

  Press(create->CreateBtn.Get());
  ASSERT_EQ(Boxes(), (std::vector<std::string>{lack}));
  ASSERT_TRUE(PressBox(lack));
  PomeloShop_UICtrl* shop = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return (shop = OpenedShop(road)) != nullptr; }, 600)) << "the box's first button";
  EXPECT_EQ(shop->Category(), PomeloShop_UICtrl::ShopCategory::Gold);
  shop->CloseUI();
  // The stack opens the club screen again once the shop has left it.
  ASSERT_TRUE(road.StepUntil([&] {
    const bool settled = PomeloPopupUIManager::IsExist() && !PomeloPopupUIManager::Inst()->IsTransiting();
    return ShownShop(road) == nullptr && settled && screen.GoldBtn->GetGameObject().ActiveInHierarchy() &&
           !screen.IsSwitching();
  }, 600)) << "the club screen came back";
  Press(screen.GoldBtn.Get());
  ASSERT_TRUE(road.StepUntil([&] { return (shop = OpenedShop(road)) != nullptr; }, 600)) << "the screen's gold button";
  EXPECT_EQ(shop->Category(), PomeloShop_UICtrl::ShopCategory::Gold);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(log.ErrorCount(), 0);
}

namespace {

PomeloHeartShop_UICtrl* OpenedHeartShop(stage_road::CStageRoad& road) {
  PomeloHeartShop_UICtrl* shop = road.Find<PomeloHeartShop_UICtrl>();
  const bool settled = PomeloPopupUIManager::IsExist() && !PomeloPopupUIManager::Inst()->IsTransiting();
  return shop != nullptr && settled && shop->GetGameObject().ActiveInHierarchy() ? shop : nullptr;
}

}  // namespace

// The town heart shop's request goes through the game's own club links:
// before clubs are unlocked it says they open later; once they are, a
// player without hearts is taken to the club screen, and one with hearts
// is told none are needed.
TEST_F(ClubScreensRoad, TheTownHeartShopsRequestAsksTheClubOnceClubsAreUnlocked) {
  ASSERT_TRUE(road.Start());
  ASSERT_EQ(road.ToTown("Mina"), "");
  TownMenu_UICtrl* menu = road.Find<TownMenu_UICtrl>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(road.StepUntil([&] { return menu->IsStable(); }));
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 0);
  const auto openHeartShop = [&]() -> PomeloHeartShop_UICtrl* {
    PomeloHeartShop_UICtrl* shop = nullptr;
    if (!road.StepUntil([&] { return menu->IsStable(); })) return nullptr;
    Press(menu->HeartGoToShopBtn.Get());
    road.StepUntil([&] { return (shop = OpenedHeartShop(road)) != nullptr; }, 600);
    return shop;
  };

  PomeloHeartShop_UICtrl* shop = openHeartShop();
  ASSERT_NE(shop, nullptr) << "the heart counter opened no heart shop";
  ASSERT_TRUE(shop->m_requestBtn->GetGameObject().ActiveInHierarchy()) << "the town's heart shop asks the club";
  Press(shop->m_requestBtn.Get());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{LockedClubText()}));
  EXPECT_EQ(TownClub_UICtrl::Current(), nullptr);
  const platform::Ref<PomeloHeartShop_UICtrl> first(shop);
  ASSERT_TRUE(PressBox(LockedClubText()));
  ASSERT_TRUE(road.StepUntil([&] { return first.Get() == nullptr || !first->GetGameObject().ActiveInHierarchy(); }, 600))
      << "the box's button closes the heart shop";
  ASSERT_TRUE(road.StepUntil([&] { return menu->IsStable() && menu->GetGameObject().ActiveInHierarchy(); }))
      << "the HUD did not come back after the box closed the heart shop; stack transiting: "
      << PomeloPopupUIManager::Inst()->IsTransiting();

  UnlockClubs(*menu);
  shop = openHeartShop();
  ASSERT_NE(shop, nullptr);
  Press(shop->m_requestBtn.Get());
  ASSERT_TRUE(road.StepUntil([] { return TownClub_UICtrl::Current() != nullptr; }, 600))
      << "the request opened no club screen: " << ::testing::PrintToString(Boxes());
  TownClub_UICtrl& screen = *TownClub_UICtrl::Current();
  ASSERT_NE(Switched<TownClubPanel_UICtrl>(screen), nullptr);
  EXPECT_EQ(screen.LeftTab->CurTab(), ClubTabType::Create) << "a player without a club is offered one";
  EXPECT_TRUE(Boxes().empty()) << ::testing::PrintToString(Boxes());
  Press(screen.CloseBtn.Get());
  ASSERT_TRUE(road.StepUntil([&] { return !screen.GetGameObject().ActiveSelf(); }));

  // With hearts to spare the request asks nobody.
  shop = OpenedHeartShop(road);
  if (shop == nullptr) shop = openHeartShop();
  ASSERT_NE(shop, nullptr);
  PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 2);
  Press(shop->m_requestBtn.Get());
  road.runtime->Step(30);
  EXPECT_EQ(TownClub_UICtrl::Current() != nullptr && TownClub_UICtrl::Current()->GetGameObject().ActiveSelf(), false);
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"You do not need hearts now."}));
  EXPECT_EQ(log.ErrorCount(), 0);
}
