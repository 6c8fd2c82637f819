// The multi-reward popup on the game root: pages of pieces, the exchange
// notice, touches, closing, and atlas loads shared between popups.
#include "ui/common/multi_reward.h"

#include <gtest/gtest.h>

#include "tests/game/shell/shell_fixture.h"

namespace {

// Builds popups by hand on the booted shell, with timelines of known length, and drives them as a
// player would: add rewards, open, let frames pass, touch. Counts reads what the pieces show, and
// Ref handles tell whether a popup has been destroyed.
class MultiRewardPopup : public ShellTest {
 protected:
  void SetUp() override {
    Boot();
    ASSERT_TRUE(Configure());
  }

  // Raw pointers into the popup's own objects, valid only until that popup closes and is
  // destroyed.
  struct Piece {
    PomeloMultiRewardPiece_UICtrl* ctrl;
    platform::Text* count;
    platform::Text* exCount;
  };

  // A popup with `pieceCount` pieces a page, each with a 0.25 s exchange.
  PomeloMultiReward_UICtrl& Make(int pieceCount) {
    // The root stays inactive until all fields are wired and setup has run, so no component
    // becomes active half built.
    platform::GameObject& root = world().CreateInactiveObject("MultiReward");
    auto& popup = world().AddComponent<PomeloMultiReward_UICtrl>(root);
    platform::GameObject& touch = world().CreateObject("Touch", &root);
    popup.m_touchBtn = &world().AddComponent<platform::Button>(touch);
    platform::GameObject& notice = world().CreateObject("Notice", &root);
    popup.m_exChangeMentObj = &notice;
    platform::GameObject& open = world().CreateObject("Open", &root);
    auto& openPD = world().AddComponent<platform::PlayableDirector>(open);
    openPD.m_duration = 0.5;
    popup.m_openPD = &openPD;
    for (int i = 0; i < pieceCount; ++i) {
      platform::GameObject& p = world().CreateObject("Piece" + std::to_string(i), &root);
      auto& piece = world().AddComponent<PomeloMultiRewardPiece_UICtrl>(p);
      piece.m_iconImg = &world().AddComponent<platform::Image>(world().CreateObject("Icon", &p));
      auto& count = world().AddComponent<platform::Text>(world().CreateObject("Count", &p));
      piece.m_countText = &count;
      auto& exCount = world().AddComponent<platform::Text>(world().CreateObject("ExCount", &p));
      piece.m_exCountText = &exCount;
      auto& pd = world().AddComponent<platform::PlayableDirector>(world().CreateObject("Exchange", &p));
      pd.m_duration = 0.25;
      piece.m_exchangePD = &pd;
      // Each piece is initialised and set up before the popup that holds it, whose own calls
      // follow the loop.
      piece.DoInitialize();
      piece.DoSetup();
      popup.m_pieces.emplace_back(&piece);
      pieces.push_back({&piece, &count, &exCount});
    }
    popup.DoInitialize();
    popup.DoSetup();
    root.SetActive(true);
    return popup;
  }

  std::vector<std::string> Counts() {
    std::vector<std::string> out;
    // A hidden piece gives "-", so the result has one entry per piece made and also shows which
    // slots are unused. Pieces of every popup made in the test are included, in order of creation.
    for (const Piece& p : pieces) {
      out.push_back(p.ctrl->GetGameObject().ActiveSelf() ? p.count->GetText() : "-");
    }
    return out;
  }
  void Touch(PomeloMultiReward_UICtrl& popup) { popup.m_touchBtn->OnClick().Invoke(); }
  void Frames(int n) { m_runtime.Step(n); }

  std::vector<Piece> pieces;
};

TEST_F(MultiRewardPopup, PagesThroughTheEntriesAndClosesAfterTheLast) {
  // 1201 is added below and counts as new. 4242 is never added, which lets the end of the test
  // check that closing clears the whole set.
  PomeloGame::UserNewItems() = {1201, 4242};
  PomeloMultiReward_UICtrl& popup = Make(3);
  // The popup destroys itself on closing, so the plain reference must not be used after that. This
  // handle then reads null.
  const platform::Ref<PomeloMultiReward_UICtrl> self(&popup);
  int closed = 0;
  popup.AddReward(RewardItemInfo(1201, 1));    // new
  popup.AddReward(RewardItemInfo(1001, 1));    // owned, GOLD 500
  popup.AddReward(std::vector<PointInfo>{{PointKind::GOLD, 100}, {PointKind::GOLD, 50}});
  popup.AddReward(RewardItemInfo(9002, 1));    // passive, 60 minutes
  popup.AddReward(500u);
  popup.AddReward(RewardItemInfo(0, 3));       // ignored
  popup.AddReward(PointInfo(PointKind::NONE, 9));
  popup.AddOnCloseListener([&] { ++closed; });
  popup.OpenUI();
  Frames(60);

  // Seven calls give five entries: the two gold amounts merge into 100 + 50 = 150, and item 0 and
  // the NONE point are dropped.
  ASSERT_EQ(popup.Datas().size(), 5u);
  // Entries are sorted by type and not by order of adding, so ruby, points and the passive fill
  // the first page of three. The 60 minutes read "1h".
  EXPECT_EQ(Counts(), (std::vector<std::string>{"x 500", "x 150", "1h"}));
  EXPECT_FALSE(popup.m_exChangeMentObj->ActiveSelf());  // no exchange on this page

  Touch(popup);
  Frames(30);
  // The two remaining entries take the first two slots, and the third piece is hidden. The owned
  // item 1001 also shows its exchange value, 500, which brings up the notice.
  EXPECT_EQ(Counts(), (std::vector<std::string>{"x 1", "x 1", "-"}));
  EXPECT_EQ(pieces[1].exCount->GetText(), "x 500");
  EXPECT_TRUE(popup.m_exChangeMentObj->ActiveSelf());

  Touch(popup);
  Frames(5);
  EXPECT_EQ(closed, 1);
  EXPECT_TRUE(PomeloGame::UserNewItems().empty());  // also what this popup never showed
  EXPECT_EQ(self.Get(), nullptr);
}

TEST_F(MultiRewardPopup, NothingAddedOpensEmptyAndTheFirstTouchCloses) {
  PomeloMultiReward_UICtrl& popup = Make(2);
  int closed = 0;
  popup.AddOnCloseListener([&] { ++closed; });
  popup.OpenUI();
  Frames(40);
  EXPECT_EQ(Counts(), (std::vector<std::string>{"-", "-"}));
  // With no entries there is no page to turn, so one touch is enough to close.
  Touch(popup);
  Frames(3);
  EXPECT_EQ(closed, 1);
}

TEST_F(MultiRewardPopup, ClosingOnePopupKeepsTheAtlasAnotherStillShows) {
  PomeloMultiReward_UICtrl& first = Make(1);
  const platform::Ref<PomeloMultiReward_UICtrl> firstRef(&first);
  first.AddReward(PointInfo(PointKind::GOLD, 10));
  PomeloMultiReward_UICtrl& second = Make(1);
  second.AddReward(PointInfo(PointKind::HEART, 1));
  // Gold and heart icons come from the same atlas, so both popups share one load. It is already
  // held once rewards are added, before either popup opens.
  EXPECT_EQ(CRewardAtlasLease::LiveCount(), 1u);  // one point-icon load for both
  first.OpenUI();
  Frames(40);
  Touch(first);
  Frames(5);
  EXPECT_EQ(firstRef.Get(), nullptr);
  // The first popup is gone, but the second still holds the load. It is released only when the
  // last holder closes, as the final count of 0 shows.
  EXPECT_EQ(CRewardAtlasLease::LiveCount(), 1u);
  second.OpenUI();
  Frames(40);
  Touch(second);
  Frames(5);
  EXPECT_EQ(CRewardAtlasLease::LiveCount(), 0u);
}

}  // namespace

namespace {

TEST_F(MultiRewardPopup, TheRewardBoxPlaysToItsEndThenHandsOver) {
  PomeloMultiReward_UICtrl& popup = Make(1);
  // Make leaves the popup active. It is hidden here so that its later appearance can only come
  // from the box.
  popup.GetGameObject().SetActive(false);
  popup.AddReward(PointInfo(PointKind::GOLD, 7));
  platform::GameObject& boxObj = world().CreateObject("Box");
  auto& box = world().AddComponent<PomeloRewardBoxUI_Ctrl>(boxObj);
  auto& pd = world().AddComponent<platform::PlayableDirector>(world().CreateObject("Director", &boxObj));
  pd.m_duration = 1.0;
  box.m_director = &pd;
  const platform::Ref<PomeloRewardBoxUI_Ctrl> boxRef(&box);
  box.Show(popup);
  // The director lasts 1.0 s: it is still running after these 50 frames and has finished after 40
  // more. The box then destroys itself and opens the popup, with no OpenUI call from the test.
  Frames(50);
  EXPECT_FALSE(popup.GetGameObject().ActiveSelf());  // the box still plays
  EXPECT_NE(boxRef.Get(), nullptr);
  Frames(40);
  EXPECT_EQ(boxRef.Get(), nullptr);
  EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
  EXPECT_EQ(Counts(), (std::vector<std::string>{"x 7"}));
}

}  // namespace
