// The roulette popup on the booted framework over a wheel of eight prizes:
// the spin ends on the server's slice after ten whole turns and more, a tap
// skips to it, payments list their steps, and a prize id the wheel does not
// have, a server error or no points leave everything as it was.
#include "ui/common/roulette_popup.h"

#include <cmath>

#include "game/shell/pomelo_helper.h"
#include "tests/ui/common/screen_fixture.h"

namespace {

class RoulettePopup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    Boot();
    CRouletteEventInfo info;
    // The window reaches a day to either side of now, so the event is open for the whole test.
    info.m_startStamp = CPomeloHelper::UtcNow() - std::chrono::hours(24);
    info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(24);
    info.m_accPoint = 35;
    // One step is already paid and the first three are reached, which leaves steps 2 and 3 to be
    // claimed. The flags below must agree with this index.
    info.m_lastIndex = 1;
    info.m_isRequest = true;
    info.m_isReached = {true, true, true, false};
    info.m_isReceived = {true, false, false, false};
    PomeloGame::RouletteEventInfo() = info;
    // Two points are two spins, since an answered spin costs one.
    PomeloGame::MyPoints().Set(PointKind::ROULETTE, 2);
  }

  platform::GameObject& Child(platform::GameObject& parent, const std::string& name) {
    return world().CreateObject(name, &parent);
  }
  platform::Text& Label(platform::GameObject& parent, const std::string& name) {
    return world().AddComponent<platform::Text>(Child(parent, name));
  }

  PomeloRouletteUI_Ctrl& Open() {
    // Inactive until OpenUI, so no part of the popup runs with its fields half wired.
    platform::GameObject& root = world().CreateInactiveObject("Roulette");
    auto& popup = world().AddComponent<PomeloRouletteUI_Ctrl>(root);
    popup.m_tabBtn = &world().AddComponent<platform::Button>(Child(root, "Wheel"));
    popup.m_accPointBtn = &world().AddComponent<platform::Button>(Child(root, "Pay"));
    popup.m_closeBtn = &world().AddComponent<platform::Button>(Child(root, "Close"));
    popup.m_probabilityBtn = &world().AddComponent<platform::Button>(Child(root, "Chances"));
    popup.m_missionBtn = &world().AddComponent<platform::Button>(Child(root, "Missions"));
    popup.m_missionRedDot = &Child(root, "MissionDot");
    platform::GameObject& wheel = Child(root, "WheelImg");
    popup.m_rouletteImg = &wheel;
    // Eight slices to match the table's eight prizes; the slice angle and the range of valid ids
    // follow from this number.
    for (int i = 0; i < 8; ++i) {
      platform::GameObject& slice = Child(wheel, "Slice" + std::to_string(i));
      auto& piece = world().AddComponent<PomeloRoulettePieceUI_Ctrl>(slice);
      piece.m_text = &Label(slice, "Text");
      piece.m_iconImg = &world().AddComponent<platform::Image>(Child(slice, "Icon"));
      popup.m_roulettePieces.emplace_back(&piece);
    }
    // One entry for each of the four flags set in SetUp.
    for (int i = 0; i < 4; ++i) {
      platform::GameObject& step = Child(root, "Step" + std::to_string(i));
      CAccPointUIInfo ui;
      ui.m_accPointText = &Label(step, "Need");
      ui.m_addPointText = &Label(step, "Pays");
      ui.m_gaugeObj = &Child(step, "Gauge");
      ui.m_receivedObj = &Child(step, "Received");
      popup.m_accPointUI.push_back(ui);
    }
    popup.m_accPointActiveObj = &Child(root, "PayActive");
    popup.m_accPointCompletedObj = &Child(root, "AllPaid");
    popup.m_pointText = &Label(root, "Points");
    popup.m_effectObj = &Child(root, "Effect");
    // Off from the start, so finding it on later proves that the spin turned it on.
    popup.m_effectObj->SetActive(false);
    // A straight line turns the wheel by the same angle in each frame, which lets a test work out
    // that angle.
    popup.m_rouletteCurve = platform::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);

    platform::GameObject& list = world().CreateObject("Chances", &root);
    auto& chances = world().AddComponent<PomeloRouletteProbabilbityUI_Ctrl>(list);
    chances.m_pieceRoot = &Child(list, "Lines");
    // The line serves as the prefab for the chances list, so it is made inactive and outside the
    // popup.
    platform::GameObject& line = world().CreateInactiveObject("Line");
    auto& linePiece = world().AddComponent<PomeloRouletteProbabilbityPieceUI_Ctrl>(line);
    linePiece.m_nameText = &Label(line, "Name");
    linePiece.m_weightText = &Label(line, "Weight");
    chances.m_piecePrefab = &linePiece;
    chances.m_closeBtn = &world().AddComponent<platform::Button>(Child(list, "Close"));
    list.SetActive(false);
    popup.m_probabilityUI = &chances;

    popup.OpenUI();
    Frames(20);
    EXPECT_TRUE(root.ActiveSelf());
    return popup;
  }

  void TearDown() override {
    // The hooks are static and outlive the popup. Left in place, they would hold references to
    // local variables of a finished test.
    PomeloRouletteUI_Ctrl::SetMissionHooks({});
    ScreenTest::TearDown();
  }

  static void Tap(const platform::Ref<platform::Button>& b) { b->OnClick().Invoke(); }

  // The entries of the one reward popup up now, as "kind:count".
  std::vector<std::string> RewardEntries() {
    std::vector<std::string> out;
    const std::vector<PomeloMultiReward_UICtrl*> popups = RewardPopups();
    // Anything but exactly one popup is a failure here, and the empty result makes the caller's
    // comparison fail too.
    if (popups.size() != 1) {
      ADD_FAILURE() << popups.size() << " reward popups";
      return out;
    }
    for (const auto& entry : popups[0]->Datas()) {
      // The entries come as base pointers, so the cast finds the kind: 6 points of kind 18 read
      // "point18:6", and 50 rubies read "ruby:50".
      if (const auto* p = dynamic_cast<const CMultiRewardPointData*>(entry.get())) {
        out.push_back("point" + std::to_string(static_cast<int>(p->Info.Kind)) + ":" + std::to_string(p->Info.Count));
      } else if (const auto* r = dynamic_cast<const CMultiRewardFreeRubyData*>(entry.get())) {
        out.push_back("ruby:" + std::to_string(r->Count));
      } else {
        out.push_back("other");
      }
    }
    return out;
  }
};

TEST_F(RoulettePopup, WithEightPrizesAndServerIdThreeTheWheelEndsAtNinetyDegreesThenTheRewardOpens) {
  PomeloRouletteUI_Ctrl& popup = Open();
  // 360 degrees over 8 slices.
  EXPECT_FLOAT_EQ(popup.DegOfSlice(), 45.0f);
  EXPECT_EQ(popup.m_pointText->GetText(), "002");
  RecordingServer::roulette.push_back(RecordingServer::Roulette{PomeloREQError::NONE, 3});

  Tap(popup.m_tabBtn);
  Frames(2);  // the answer
  ASSERT_TRUE(popup.IsSpinning());
  // Server ids count from 1, so id 3 is the third slice: (3 - 1) * 45 = 90.
  EXPECT_FLOAT_EQ(popup.TargetDeg(), 90.0f);
  // The point is taken when the answer arrives, before the wheel stops, and the label keeps its
  // three digits.
  EXPECT_EQ(popup.m_pointText->GetText(), "001");
  // Linear over one second from 0: each 1/60 s frame turns 3690 / 60 degrees.
  Frames(10);
  const float before = popup.WheelAngle();
  Frames(1);
  // 3690 is ten turns of 360 plus the 90 of the target, so a frame turns 61.5 degrees. Adding 360
  // before fmod covers a frame that passes zero: from 338.5 to 40 is -298.5, which becomes 61.5.
  EXPECT_NEAR(std::fmod(popup.WheelAngle() - before + 360.0f, 360.0f), std::fmod(3690.0f / 60.0f, 360.0f), 0.05f);
  // With the 11 frames before, this passes the 60 that a one-second spin takes.
  Frames(58);
  EXPECT_FALSE(popup.IsSpinning());
  EXPECT_NEAR(popup.WheelAngle(), 90.0f, 0.01f);
  EXPECT_TRUE(popup.m_effectObj->ActiveSelf()) << "the win effect plays for a second first";
  EXPECT_TRUE(RewardPopups().empty());
  // A little over the effect's second, after which the effect is off and the reward is up.
  Frames(65);
  EXPECT_FALSE(popup.m_effectObj->ActiveSelf());
  EXPECT_EQ(RewardEntries(), (std::vector<std::string>{"point0:300"}));
  EXPECT_EQ(RecordingServer::Count("TakeRouletteReward"), 1);
  // The locks taken along the way must all be given back, or the screen would stay deaf to input.
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);
}

TEST_F(RoulettePopup, ATapDuringTheSpinSkipsToTheTargetAngle) {
  PomeloRouletteUI_Ctrl& popup = Open();
  // Id 5 gives (5 - 1) * 45 = 180 degrees.
  RecordingServer::roulette.push_back(RecordingServer::Roulette{PomeloREQError::NONE, 5});
  Tap(popup.m_tabBtn);
  Frames(12);
  ASSERT_TRUE(popup.IsSpinning());
  Tap(popup.m_tabBtn);
  // No frame is stepped after the second tap: the skip ends the spin and sets the angle inside the
  // call.
  EXPECT_FALSE(popup.IsSpinning());
  EXPECT_NEAR(popup.WheelAngle(), 180.0f, 0.01f);
  // Long enough for the rest of the original spin and for the effect, so a turn still running
  // would show up here.
  Frames(70);
  EXPECT_NEAR(popup.WheelAngle(), 180.0f, 0.01f) << "no turning after the skip";
  EXPECT_EQ(RewardEntries(), (std::vector<std::string>{"ruby:50"}));
  // The second tap used the same button but sent no new request.
  EXPECT_EQ(RecordingServer::Count("TakeRouletteReward"), 1);
}

TEST_F(RoulettePopup, APrizeIdOutsideTheWheelOrAServerErrorShowsABoxAndLeavesTheWheel) {
  struct Case {
    RecordingServer::Roulette answer;
    std::string box;
  };
  // 0 and 9 lie just outside the valid ids 1 to 8. In the last case the server's error decides,
  // and the id doesn't matter.
  const std::vector<Case> cases = {
      {{PomeloREQError::NONE, 0}, "Something went wrong (Unknown)."},
      {{PomeloREQError::NONE, 9}, "Something went wrong (Unknown)."},
      {{PomeloREQError::NOT_ING_WITCH, 0}, "Something went wrong (NOT_ING_WITCH)."},
  };
  PomeloGame::MyPoints().Set(PointKind::ROULETTE, 10);  // the server spends one per answer
  PomeloRouletteUI_Ctrl& popup = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    RecordingServer::roulette.push_back(c.answer);
    Tap(popup.m_tabBtn);
    Frames(5);
    EXPECT_FALSE(popup.IsSpinning());
    // The wheel has not moved at all: the id is checked before the spin starts.
    EXPECT_NEAR(popup.WheelAngle(), 0.0f, 0.01f);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.box}));
    EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
    // Closes the box of this case, since BoxTexts is compared with exactly one text in the next.
    game_framework::CloseAll(m_runtime);
  }
  EXPECT_TRUE(RewardPopups().empty());
  EXPECT_EQ(log.Count("prize 9 is not on a wheel of 8"), 1);
}

TEST_F(RoulettePopup, WithoutPointsATapSendsNothingAndAnUnansweredSpinFreesTheWheel) {
  PomeloRouletteUI_Ctrl& popup = Open();
  Tap(popup.m_tabBtn);  // nothing scripted: ends unanswered
  Frames(5);
  // Without an answer there is neither a reward nor an error box, but the wait must still end so
  // that the wheel can be tapped again.
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  EXPECT_TRUE(BoxTexts().empty());
  PomeloGame::MyPoints().Set(PointKind::ROULETTE, 0);
  Tap(popup.m_tabBtn);
  Frames(5);
  // The one request is from the first tap; with no points the second is stopped before the server.
  EXPECT_EQ(RecordingServer::Count("TakeRouletteReward"), 1);
  EXPECT_EQ(popup.m_pointText->GetText(), "000");
}

TEST_F(RoulettePopup, PayingStepsOneToThreeListsTheirTwoRouletteRewards) {
  PomeloRouletteUI_Ctrl& popup = Open();
  EXPECT_TRUE(popup.m_accPointBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup.m_accPointBtn->IsInteractable());
  EXPECT_TRUE(popup.m_accPointActiveObj->ActiveSelf());
  // Index 2 is the third step, reached but unpaid: its gauge is on. Index 1 is likewise still
  // without its received mark.
  EXPECT_TRUE(popup.m_accPointUI[2].m_gaugeObj->ActiveSelf());
  EXPECT_FALSE(popup.m_accPointUI[1].m_receivedObj->ActiveSelf());
  // The answer names the last step now paid. Going from 1 to 3 pays steps 2 and 3.
  RecordingServer::accPoint.push_back(RecordingServer::AccPoint{PomeloREQError::NONE, 3});

  Tap(popup.m_accPointBtn);
  Frames(40);
  // Steps 1 and 2 pay 2 and 4; the multi-reward popup sums one kind.
  EXPECT_EQ(RewardEntries(), (std::vector<std::string>{"point18:6"}));
  EXPECT_TRUE(popup.m_accPointUI[2].m_receivedObj->ActiveSelf());
  EXPECT_FALSE(popup.m_accPointActiveObj->ActiveSelf());
  // Step 4 isn't reached, so the button stays visible but can't be pressed.
  EXPECT_FALSE(popup.m_accPointBtn->IsInteractable()) << "a step remains, none reached";
  EXPECT_TRUE(popup.m_accPointBtn->GetGameObject().ActiveSelf());
}

TEST_F(RoulettePopup, AFailedPaymentShowsTheErrorAndWhenEveryStepIsPaidTheButtonGoes) {
  PomeloRouletteUI_Ctrl& popup = Open();
  RecordingServer::accPoint.push_back(RecordingServer::AccPoint{PomeloREQError::Unknown, 0});
  Tap(popup.m_accPointBtn);
  Frames(5);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Something went wrong (Unknown)."}));
  // The failed request leaves the index at 1, so the next tap claims the same steps again.
  EXPECT_EQ(PomeloGame::RouletteEventInfo().m_lastIndex, 1);
  game_framework::CloseAll(m_runtime);

  RecordingServer::accPoint.push_back(RecordingServer::AccPoint{PomeloREQError::NONE, 4});
  Tap(popup.m_accPointBtn);
  Frames(40);
  // Three steps are paid at once. The first two give 2 + 4 = 6, as in the test above, and the last
  // one adds 8 to make 14.
  EXPECT_EQ(RewardEntries(), (std::vector<std::string>{"point18:14"}));
  // With no step left the button is hidden, not just disabled, and the completed mark is shown.
  EXPECT_FALSE(popup.m_accPointBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup.m_accPointCompletedObj->ActiveSelf());
}

TEST_F(RoulettePopup, TheProbabilityListShowsEveryPrizesChance) {
  PomeloRouletteUI_Ctrl& popup = Open();
  Tap(popup.m_probabilityBtn);
  Frames(3);
  const auto& lines = popup.m_probabilityUI->Pieces();
  // Asserted, because the lines below index up to the eighth entry.
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0]->m_weightText->GetText(), "10%");
  EXPECT_EQ(lines[7]->m_weightText->GetText(), "30%");
  EXPECT_EQ(lines[0]->m_nameText->GetText(), "Settings");
  Tap(popup.m_probabilityUI->m_closeBtn);
  Frames(3);
  // Closing drops the lines as well as hiding the list, so the next opening starts from none.
  EXPECT_TRUE(popup.m_probabilityUI->Pieces().empty());
  EXPECT_FALSE(popup.m_probabilityUI->GetGameObject().ActiveSelf());
  EXPECT_EQ(OpalScreenSystemCore::FW()->InputLockCount(), 0);

  popup.m_probabilityUI->OpenUI(nullptr);
  PersistentRouletteEventTable empty;
  // A total weight alone isn't enough: a table without prizes is refused just like a null one.
  empty.m_totalWeight = 100;
  popup.m_probabilityUI->OpenUI(&empty);
  EXPECT_FALSE(popup.m_probabilityUI->GetGameObject().ActiveSelf()) << "no table or no prizes is refused";
}

TEST_F(RoulettePopup, TheWindowExcludesItsEndAndTheCloseButtonDestroysThePopup) {
  CRouletteEventInfo& info = PomeloGame::RouletteEventInfo();
  // By the time the check reads the clock, now has reached the end stamp, and the end itself no
  // longer counts as open.
  info.m_endStamp = CPomeloHelper::UtcNow();
  EXPECT_FALSE(PomeloRouletteUI_Ctrl::__IsOpenUI());
  info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::seconds(1);
  EXPECT_TRUE(PomeloRouletteUI_Ctrl::__IsOpenUI());

  PomeloRouletteUI_Ctrl& popup = Open();
  // A Ref turns null when its object is destroyed, so it can be asked after the close. The plain
  // reference must not be used any more by then.
  const platform::Ref<PomeloRouletteUI_Ctrl> ref(&popup);
  Tap(popup.m_closeBtn);
  Frames(5);
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
}

TEST_F(RoulettePopup, TheMissionButtonOpensTheEventsMissionsAndTheirDotFollowsWhenTheyClose) {
  // Without the missions' list the button opens nothing.
  PomeloRouletteUI_Ctrl& bare = Open();
  Tap(bare.m_missionBtn);
  EXPECT_EQ(log.Matching("Not found the event's mission list").size(), 1u);
  EXPECT_FALSE(bare.m_missionRedDot->ActiveSelf());
  // The first popup is closed before the second is built, so the hooks are tested on a popup
  // opened after they were set.
  Tap(bare.m_closeBtn);
  Frames(20);

  bool claimable = true;
  int opened = 0;
  VoidDelegate<> onListClosed;
  platform::GameObject* openedIn = nullptr;
  // The first hook opens the mission list inside the given object and receives a callback for its
  // closing; the second tells whether a completed mission waits.
  PomeloRouletteUI_Ctrl::SetMissionHooks({[&](platform::GameObject& in, VoidDelegate<> onClose) {
                                            ++opened;
                                            openedIn = &in;
                                            // Kept so that the test can play the closing of the
                                            // list itself.
                                            onListClosed = onClose;
                                          },
                                          [&claimable] { return claimable; }});
  PomeloRouletteUI_Ctrl& popup = Open();
  EXPECT_TRUE(popup.m_missionRedDot->ActiveSelf()) << "a completed mission waits";
  Tap(popup.m_missionBtn);
  EXPECT_EQ(opened, 1);
  // The list is opened within the popup's own object.
  EXPECT_EQ(openedIn, &popup.GetGameObject());
  // Changing the answer alone moves nothing; the popup asks again when the list's close callback
  // runs.
  claimable = false;
  // Stops the test here if no callback was handed over, since the next line calls it.
  ASSERT_TRUE(onListClosed);
  onListClosed();
  EXPECT_FALSE(popup.m_missionRedDot->ActiveSelf());
}

}  // namespace
