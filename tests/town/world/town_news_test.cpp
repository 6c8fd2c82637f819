// The town's news: issues queued, cancelled by a twin, shown one card at a
// time in their order, paused and resumed by the town's state, switched on
// and cancelled; the shipped cards' cycle, clicks and texts, drawn on SDL's
// offscreen driver.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/ui/event_system.h"
#include "platform/render/sdl_backend.h"
#include "tests/town/world/town_fixture.h"
#include "tests/ui/common/screen_audit.h"
#include "town/world/town_issue_cards.h"
#include "town/world/town_news.h"

namespace {

using town_test::TownTest;

// The screen and the offscreen backend are both given this size, so a position in the card's
// rectangle is also a pixel position in the picture read back.
constexpr int kWidth = 360;
constexpr int kHeight = 640;

class TownNewsTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    platform::Screen::SetSize(kWidth, kHeight);
    // The hook runs once the screen has its size and before the framework boots, so a derived
    // fixture can have its backend in place by then.
    BeforeBoot();
    BootFramework();
    MakeTown();
    Town().UIStateON(TownStateFlag::MAIN_UI);
    news = &world().AddComponent<TownNewsManager>(Town().GetGameObject());
    Frames(1);
  }
  void TearDown() override {
    // Without the render fixture this pointer is empty and the reset does nothing.
    backend.reset();
    platform::Screen::Reset();
    TownTest::TearDown();
  }
  virtual void BeforeBoot() {}
  void Craft(std::uint32_t slot) { news->AddIssue(std::make_shared<CTownIssueCraft>(slot)); }
  void Witch(NPCKind kind, bool in) { news->AddIssue(std::make_shared<CTownIssueWitch>(kind, in)); }
  // Steps until a card is on screen and fully open, up to `frames`.
  CTownIssueUI* NextOpenCard(int frames = 600) {
    // The card is looked at before a frame is stepped, so one that is already open comes back with
    // no time passed. Null means that none opened within the given frames.
    for (int i = 0; i < frames; ++i) {
      CTownIssueUI* card = news->CurrentCard();
      // A finished card stays loaded and serves the next issue of its type, so the closed check
      // keeps the last issue's card from being taken for the new one.
      if (card != nullptr && card->IsOpened() && !card->IsClosed()) return card;
      Frames(1);
    }
    return nullptr;
  }
  // Lets the open card run out: its wait and its close.
  void RunOut(CTownIssueUI& card) {
    // The loop ends after 400 frames even if the card is still open, so a test that depends on the
    // close has to check IsClosed itself.
    for (int i = 0; i < 400 && !card.IsClosed(); ++i) Frames(1);
  }

  TownNewsManager* news = nullptr;
  std::unique_ptr<platform::SdlBackend> backend;
};

class TownNewsRender : public TownNewsTest {
 protected:
  void BeforeBoot() override {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
  }
};

TEST_F(TownNewsTest, AWitchThatLeavesBeforeHerArrivalIsShownLeavesNoCard) {
  Witch(NPCKind::TIRSA, true);
  // HAS_WITCH is a bit's position and not a mask, hence the shift.
  EXPECT_EQ(news->HasFlags(), 1 << TownNewsManager::HAS_WITCH);
  Witch(NPCKind::TIRSA, false);
  // The departure is not queued in the arrival's place: both are gone, and the type's flag goes
  // with them.
  EXPECT_EQ(news->QueuedCount(IssueType::WITCH), 0u);
  EXPECT_EQ(news->HasFlags(), 0);
  news->InitNews();
  Frames(30);
  EXPECT_EQ(news->CurrentCard(), nullptr);
  EXPECT_EQ(news->LoadedCard(IssueType::WITCH), nullptr);
  EXPECT_FALSE(news->IsRunning()) << "nothing pending: the scheduler ended";
}

TEST_F(TownNewsTest, OneTypesIssuesShowOldestFirstThenNewestFirstAndTheSchedulerEnds) {
  Craft(5);
  Craft(6);
  Craft(7);
  news->InitNews();
  std::vector<std::uint32_t> shown;
  for (int n = 0; n < 3; ++n) {
    auto* card = dynamic_cast<TownIssueCraft_UICtrl*>(NextOpenCard());
    ASSERT_NE(card, nullptr) << "card " << n;
    // The slot is read while the card is open, because the same card object takes on the next
    // issue later.
    shown.push_back(card->SlotUID());
    RunOut(*card);
  }
  // The first pick is the oldest issue, 5, and the later ones come from the newest end, 7 and then
  // 6. Three issues are the fewest that can show this: with two, the order would be the same as a
  // plain queue's.
  EXPECT_EQ(shown, (std::vector<std::uint32_t>{5, 7, 6}));
  Frames(5);
  EXPECT_FALSE(news->IsRunning());
  EXPECT_EQ(news->HasFlags(), 0);
  // One card of the type, reused for all three.
  EXPECT_NE(news->LoadedCard(IssueType::CRAFT), nullptr);
}

TEST_F(TownNewsTest, IssuesQueuedWhileOffWaitForTheNewsAndTheShopInteriorPausesThem) {
  Craft(1);
  Frames(30);
  EXPECT_EQ(news->CurrentCard(), nullptr) << "the news is off until it is switched on";
  // The interior's flag is set before the news is switched on, so the scheduler meets the pause
  // before it can show a first card.
  Town().UIStateON(TownStateFlag::SORVEL);
  news->InitNews();
  Frames(30);
  EXPECT_EQ(news->CurrentCard(), nullptr) << "no news in the shop interior";
  EXPECT_EQ(news->QueuedCount(IssueType::CRAFT), 1u);
  Town().UIStateOFF(TownStateFlag::SORVEL);
  CTownIssueUI* card = NextOpenCard();
  ASSERT_NE(card, nullptr);
  // An issue leaves its queue when its card is shown, not when the card closes.
  EXPECT_EQ(news->QueuedCount(IssueType::CRAFT), 0u);
}

TEST_F(TownNewsTest, APauseLetsTheShownCardFinishAndTheNextWaitsForTheResume) {
  Craft(1);
  Craft(2);
  news->InitNews();
  CTownIssueUI* first = NextOpenCard();
  ASSERT_NE(first, nullptr);
  Town().TownNewsLock();
  // No frame is stepped after the lock, so the scheduler has to stop within the call itself.
  EXPECT_FALSE(news->IsRunning());
  RunOut(*first);
  EXPECT_TRUE(first->IsClosed()) << "a card on screen runs its own course";
  Frames(200);
  EXPECT_EQ(news->QueuedCount(IssueType::CRAFT), 1u);
  // The unlock alone has to bring the scheduler back; InitNews is not called again.
  Town().TownNewsUnlock();
  CTownIssueUI* second = NextOpenCard();
  ASSERT_NE(second, nullptr);
  // One card object serves every craft issue, so the pointer cannot tell the second showing from
  // the first. The slot can.
  EXPECT_EQ(dynamic_cast<TownIssueCraft_UICtrl*>(second)->SlotUID(), 2u);
}

TEST_F(TownNewsTest, CancellingWithACardOnScreenDestroysTheCardAndEmptiesEveryQueue) {
  Craft(1);
  Craft(2);
  // An issue of a second type makes sure that the cancel reaches more than the queue of the card
  // on screen.
  Witch(NPCKind::BELVA, true);
  news->InitNews();
  ASSERT_NE(NextOpenCard(), nullptr);
  // The handle reads as null once its card is destroyed, so it can still be asked after the
  // cancel, when a plain pointer would dangle.
  const platform::Ref<CTownIssueUI> card(news->CurrentCard());
  news->CancelNews();
  Frames(2);
  EXPECT_EQ(card.Get(), nullptr);
  EXPECT_FALSE(news->IsOn());
  EXPECT_FALSE(news->IsRunning());
  EXPECT_EQ(news->HasFlags(), 0);
  EXPECT_EQ(news->QueuedCount(IssueType::CRAFT) + news->QueuedCount(IssueType::WITCH), 0u);
  EXPECT_EQ(news->LoadedCard(IssueType::CRAFT), nullptr);
}

TEST_F(TownNewsTest, ACardIgnoresClicksUntilOpenClosesAtOnceWhenOpenAndIgnoresASecondClick) {
  Craft(1);
  news->InitNews();
  CTownIssueUI* card = nullptr;
  // NextOpenCard would step past the opening, so this loop takes the card in the first frame in
  // which it is current.
  for (int i = 0; i < 300 && card == nullptr; ++i) {
    Frames(1);
    card = news->CurrentCard();
  }
  ASSERT_NE(card, nullptr);
  ASSERT_FALSE(card->IsOpened()) << "still opening";
  // Invoking the handler directly leaves out the pointer and its hit test, so what is checked here
  // is the card's own guard.
  card->SelectBtn->OnClick().Invoke();
  Frames(1);
  EXPECT_FALSE(card->IsClosed());
  ASSERT_EQ(NextOpenCard(), card);
  // Both clicks fall in the same frame, so the second one meets a card that has already begun to
  // close.
  card->SelectBtn->OnClick().Invoke();
  card->SelectBtn->OnClick().Invoke();
  // The close animation alone, well inside the 2 s stay.
  Frames(30);
  EXPECT_TRUE(card->IsClosed());
  // The closed card is switched off but not destroyed, which is why it can still be asked here.
  EXPECT_FALSE(card->GetGameObject().ActiveSelf());
}

TEST_F(TownNewsTest, TheCraftCardRecordsItsSlotOnceAndKeepsItsLabelWithoutARecipe) {
  PomeloGame::FW()->SetupSaveGame("news");
  // The save starts with another slot, so the final list shows that 9 was appended and 3 kept.
  PomeloGame::FW()->SetIssueCraftSlotUIDs(std::vector<std::uint32_t>{3});
  // The second round shows slot 9 again and must leave the list as it is: {3, 9} after the first
  // round and after the second.
  for (int round = 0; round < 2; ++round) {
    Craft(9);
    news->InitNews();
    CTownIssueUI* card = NextOpenCard();
    ASSERT_NE(card, nullptr);
    RunOut(*card);
  }
  EXPECT_EQ(PomeloGame::FW()->IssueCraftSlotUIDs(), (std::vector<std::uint32_t>{3, 9}));
  const auto* craft = dynamic_cast<TownIssueCraft_UICtrl*>(news->LoadedCard(IssueType::CRAFT));
  ASSERT_NE(craft, nullptr);
  EXPECT_EQ(craft->NameText->GetText(), "") << "slot 9 has no recipe";
}

// The shipped recipes name their text key with a leading '#', as the other
// tables do; the card shows the recipe's name in the language in use.
TEST_F(TownNewsTest, TheCraftCardNamesTheShippedRecipeOfItsSlot) {
  ASSERT_TRUE(PomeloGame::CraftBySlotUIDTBL());
  const auto recipe = PomeloGame::CraftBySlotUIDTBL()->find(11);
  ASSERT_NE(recipe, PomeloGame::CraftBySlotUIDTBL()->end()) << "the fixture no longer loads the shipped craft table";
  ASSERT_EQ(recipe->second.Name, "#ID_CRAFT_1_NAME");
  // The log is emptied just before the card is made, so a missing key reported earlier cannot fail
  // the check below.
  log.Clear();
  Craft(11);
  news->InitNews();
  CTownIssueUI* card = NextOpenCard();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(dynamic_cast<TownIssueCraft_UICtrl*>(card)->NameText->GetText(), "Clay workshop");
  EXPECT_FALSE(log.Contains("Not Found Key"));
  RunOut(*card);
}

// One row of the character card test: favor picks the issue and card type, in tells arrival from
// departure, and the two strings are the texts expected on the card.
struct CharacterCase {
  bool favor;
  bool in;
  const char* msg;
  const char* deco;
};

TEST_F(TownNewsTest, CharacterCardsSayArrivalOrDepartureAndTheFavourCardNamesTheCharacter) {
  const CharacterCase cases[] = {
      {true, true, "Belva has come to town!", "A visitor"},
      {true, false, "Belva has left town.", "Farewell"},
      {false, true, "A witch is wandering in town!", "Find her for a reward"},
      {false, false, "The witch has flown away.", "Maybe next time"},
  };
  // The news is switched on once. Each issue added in the loop has to be shown without another
  // InitNews.
  news->InitNews();
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.msg);
    if (c.favor) {
      news->AddIssue(std::make_shared<CTownIssueFavor>(NPCKind::BELVA, c.in));
    } else {
      // The witch issue is given the same character as the favour one, yet the expected texts
      // speak only of a witch and do not name her.
      Witch(NPCKind::BELVA, c.in);
    }
    CTownIssueUI* card = NextOpenCard();
    ASSERT_NE(card, nullptr);
    // The message fields are reached through the concrete card types, so the cast has to follow
    // the kind of issue that was queued.
    platform::Text* msg = c.favor ? dynamic_cast<TownIssueFavor_UICtrl*>(card)->MsgText.Get()
                                  : dynamic_cast<TownIssueWitch_UICtrl*>(card)->MsgText.Get();
    platform::Text* deco = c.favor ? dynamic_cast<TownIssueFavor_UICtrl*>(card)->MsgDecoText.Get()
                                   : dynamic_cast<TownIssueWitch_UICtrl*>(card)->MsgDecoText.Get();
    EXPECT_EQ(msg->GetText(), c.msg);
    EXPECT_EQ(deco->GetText(), c.deco);
    RunOut(*card);
  }
}

// Drawn as a player sees it: the witch's card over an empty screen, read
// back, and a click at the card's middle closes it.
TEST_F(TownNewsRender, TheWitchCardIsDrawnUnderTheTopAndAClickOnItClosesIt) {
  std::string error;
  Witch(NPCKind::TIRSA, true);
  news->InitNews();
  CTownIssueUI* card = NextOpenCard();
  ASSERT_NE(card, nullptr);
  Frames(2);
  backend->DrawScene();
  const auto dir = std::filesystem::current_path() / "render_actual";
  std::filesystem::create_directories(dir);
  // The PNG is kept for a person to look at. The checks below use the pixels read back instead.
  backend->SavePng((dir / "town_news_witch_card.png").string(), &error);
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  screen_audit::ExpectFitForAPlayer(card->GetGameObject(), glm::vec2(kWidth, kHeight), "town_news_witch_card");

  const platform::UiRect r = card->GetGameObject().GetComponent<platform::RectTransform>()->WorldRect();
  // The rectangle's y grows upwards, so its lower edge must lie above 0.6 * 640 = 384.
  EXPECT_GT(r.min.y, kHeight * 0.6f) << "the card hangs in the upper part of the screen";
  // Halfway across the card and 15 % of its height above the lower edge: on a card 100 high, 15
  // above its bottom.
  const glm::vec2 at = r.min + r.size * glm::vec2(0.5f, 0.15f);
  // The banner's face differs from the bare screen beside it.
  const auto pixel = [&](glm::vec2 p) {
    // Picture rows run from the top while y runs from the bottom, so y 400 in a picture 640 high
    // is row 239. A pixel takes four bytes, and the fourth is left out of the comparison.
    const std::size_t i = (static_cast<std::size_t>(height - 1 - static_cast<int>(p.y)) * width + static_cast<int>(p.x)) * 4;
    return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
  };
  // The second sample is in the same column, 20 below the card's lower edge.
  EXPECT_NE(pixel(at), pixel(glm::vec2(at.x, r.min.y - 20.0f))) << "the card is drawn";

  // Press and release go through the event system at one point, so the card must really be hit
  // there, unlike a handler invoked by hand.
  platform::UiEvents::PointerDown(0, at);
  platform::UiEvents::PointerUp(0, at);
  Frames(30);
  EXPECT_TRUE(card->IsClosed()) << "the click reached the card";
}

}  // namespace
