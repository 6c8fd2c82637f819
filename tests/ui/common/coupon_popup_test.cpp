// The coupon panel: the code goes to the server exactly as typed, each
// result shows its one message, a success pulls the mail and empties the
// field, and the panel cannot be closed while a redemption runs.
#include "ui/common/coupon_popup.h"

#include "tests/ui/common/screen_fixture.h"

namespace {

// The panel is wired by hand and driven through typed text and button clicks, while
// RecordingServer supplies scripted answers and records the calls made. A redemption runs from the
// click through the server's answer to a message box, and IsRedeeming stays true until that box is
// dismissed. The mail pull and the emptied field come after the dismissal, so a test has to step
// frames, press the box and step again before it checks the end state.
class CouponPanel : public ScreenTest {
 protected:
  PomeloCouponPopup_UICtrl& Make() {
    // The root stays inactive until the input and both buttons are assigned, so the panel does not
    // start up with missing widgets.
    platform::GameObject& root = world().CreateInactiveObject("Coupon");
    auto& panel = world().AddComponent<PomeloCouponPopup_UICtrl>(root);
    platform::GameObject& field = world().CreateObject("Input", &root);
    input = &world().AddComponent<platform::InputField>(field);
    input->SetTextComponent(&world().AddComponent<platform::Text>(world().CreateObject("Text", &field)));
    panel.m_input = input;
    panel.m_useBtn = &world().AddComponent<platform::Button>(world().CreateObject("Use", &root));
    panel.m_closeBtn = &world().AddComponent<platform::Button>(world().CreateObject("Close", &root));
    root.SetActive(true);
    Frames(2);
    return panel;
  }
  void Type(const std::string& text) {
    input->ActivateInputField();
    input->Type(text);
  }

  platform::InputField* input = nullptr;
};

TEST_F(CouponPanel, RedeemWithAnEmptyFieldOnlyFocusesIt) {
  Boot();
  PomeloCouponPopup_UICtrl& panel = Make();
  // Focus is removed first, so the focus found after the click must come from the panel.
  input->DeactivateInputField();
  panel.m_useBtn->OnClick().Invoke();
  Frames(5);
  EXPECT_EQ(RecordingServer::Count("UseCoupon"), 0);
  EXPECT_TRUE(input->IsFocused());
}

TEST_F(CouponPanel, EachResultShowsItsMessageAndOnlyASuccessPullsTheMailAndEmptiesTheField) {
  struct Case {
    PomeloREQError error;
    std::string serviceCode;
    std::string message;
    bool emptied;
  };
  // Errors without a text of their own share the general message with the service code in
  // parentheses. An empty code leaves the parentheses empty.
  const std::vector<Case> cases = {
      {PomeloREQError::NONE, "", "The coupon's reward is in your mailbox.", true},
      {PomeloREQError::ALREADY_USED_COUPON, "", "This coupon was already used.", false},
      {PomeloREQError::EXPIRED_COUPON, "", "This coupon has expired.", false},
      {PomeloREQError::INVALID_COUPON, "", "This coupon does not exist.", false},
      {PomeloREQError::Unknown, "GS-501", "Something went wrong (GS-501).", false},
      {PomeloREQError::NOT_EXIST_CLUB, "", "Something went wrong ().", false},
  };
  Boot();
  PomeloCouponPopup_UICtrl& panel = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Without the reset the second row would count two UseCoupon calls, and calls[0] would still
    // be the first row's.
    RecordingServer::Reset();
    RecordingServer::coupon.push_back(RecordingServer::Coupon{c.serviceCode, c.error});
    input->SetTextWithoutNotify("");
    // Outer blanks and mixed case would expose any trimming or change of case.
    Type(" Ab-12 ");
    panel.m_useBtn->OnClick().Invoke();
    Frames(3);
    ASSERT_EQ(RecordingServer::Count("UseCoupon"), 1);
    EXPECT_EQ(RecordingServer::calls[0].arg, " Ab-12 ") << "sent as typed, blanks and case kept";
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{c.message}));
    EXPECT_TRUE(panel.IsRedeeming()) << "the box's button ends the wait";
    // Even a success leaves the mail alone until the box is dismissed.
    EXPECT_EQ(RecordingServer::Count("PullMail"), 0);
    ASSERT_TRUE(game_framework::Press(m_runtime, game_framework::BoxKind::Message));
    Frames(5);
    EXPECT_FALSE(panel.IsRedeeming());
    EXPECT_EQ(RecordingServer::Count("PullMail"), c.emptied ? 1 : 0);
    EXPECT_EQ(input->GetText(), c.emptied ? "" : " Ab-12 ");
    // The panel's stored code and the field's text are separate values, and a failure must keep
    // both.
    EXPECT_EQ(panel.Coupon(), c.emptied ? "" : " Ab-12 ");
    EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  }
}

TEST_F(CouponPanel, CloseIsRefusedWhileRedeemingAndEmptiesTheFieldAfterwards) {
  Boot();
  PomeloCouponPopup_UICtrl& panel = Make();
  // The answer takes ten frames, so the close click after two frames lands inside the request. The
  // fifteen frames that follow bring the total to 17, enough for the box to appear.
  RecordingServer::answerFrames = 10;
  RecordingServer::coupon.push_back(RecordingServer::Coupon{"", PomeloREQError::INVALID_COUPON});
  Type("CODE");
  panel.m_useBtn->OnClick().Invoke();
  Frames(2);
  panel.m_closeBtn->OnClick().Invoke();
  EXPECT_TRUE(panel.GetGameObject().ActiveSelf());
  Frames(15);
  ASSERT_TRUE(game_framework::Press(m_runtime, game_framework::BoxKind::Message));
  Frames(2);
  ASSERT_FALSE(panel.IsRedeeming());
  // The click refused earlier now works, and closing clears the text that the failed redemption
  // had kept.
  panel.m_closeBtn->OnClick().Invoke();
  EXPECT_FALSE(panel.GetGameObject().ActiveSelf());
  EXPECT_EQ(input->GetText(), "");
  EXPECT_EQ(panel.Coupon(), "");
}

TEST_F(CouponPanel, AnOperationThatEndsWithoutAnswerLeavesNothingWaiting) {
  Boot();
  PomeloCouponPopup_UICtrl& panel = Make();
  Type("CODE");
  panel.m_useBtn->OnClick().Invoke();  // nothing scripted: it ends unanswered
  Frames(5);
  EXPECT_FALSE(panel.IsRedeeming());
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
  // With no answer there is no result to report, so no box appears and the typed code stays.
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(input->GetText(), "CODE");
}

}  // namespace
