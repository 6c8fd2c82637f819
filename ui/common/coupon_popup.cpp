/*
 * Follows the typed code through the input field's change events, sends it to the server in a
 * routine and shows the result in a message box. The use button starts that routine, and its
 * handle tells both buttons whether a redemption is still running. The routine shows the busy
 * indicator while it waits for the answer, then waits for the box, and after a success pulls the
 * mail before it empties the field. Hiding the panel resets the code, the field and the busy
 * indicator.
 */
#include "ui/common/coupon_popup.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "net/protocol/pomelo_rpc.h"
#include "ui/common/coupon_message.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;

void PomeloCouponPopup_UICtrl::setup() {
  if (platform::InputField* input = m_input.Get()) {
    if (LocalizationSystemCore::__IsExist()) {
      const LocalizedFontInfo& font = LocalizationSystemCore::FW()->GetFont(m_fontGroup);
      if (platform::Text* text = input->TextComponent()) {
        if (!font.m_font.empty()) text->SetFont(font.m_font);
        text->SetFontSize(text->FontSize() + font.m_addFontSize);
      }
    }
    // The listeners capture a reference and look it up on each call, so an event that arrives
    // after the popup is gone does nothing.
    const platform::Ref<PomeloCouponPopup_UICtrl> self(this);
    input->OnValueChanged().AddListener([self](const std::string& str) {
      if (PomeloCouponPopup_UICtrl* popup = self.Get()) popup->onValueChanged(str);
    });
  }
  const platform::Ref<PomeloCouponPopup_UICtrl> self(this);
  if (m_useBtn) m_useBtn->OnClick().AddListener([self] {
    if (PomeloCouponPopup_UICtrl* popup = self.Get()) popup->onClickedUse();
  });
  if (m_closeBtn) m_closeBtn->OnClick().AddListener([self] {
    if (PomeloCouponPopup_UICtrl* popup = self.Get()) popup->onClickedClose();
  });
}

void PomeloCouponPopup_UICtrl::disable() {
  // Hiding stops a redemption in flight (the options closed over it): the
  // busy indicator it showed goes with it.
  if (m_busyShown) HideBusy();
  // Cleared along with the hide, so a later disable does not call `HideBusy` for an indicator this
  // popup no longer shows.
  m_busyShown = false;
  m_strCoupon.clear();
  // The field is emptied without a change event, so `onValueChanged` does not run and
  // `m_strCoupon` has to be cleared on its own.
  if (platform::InputField* input = m_input.Get()) input->SetTextWithoutNotify("");
  focusInput();
}

void PomeloCouponPopup_UICtrl::onValueChanged(const std::string& str) {
  if (str != m_strCoupon) m_strCoupon = str;
}

void PomeloCouponPopup_UICtrl::onClickedUse() {
  // The routine counts as running through the message box and the mail pull too, so a second press
  // can neither send the code again nor overwrite `m_useCO`.
  if (IsRedeeming()) return;
  if (m_strCoupon.empty()) {
    focusInput();
    return;
  }
  m_useCO = platform::StartRoutine(*this, co_useCoupon());
}

void PomeloCouponPopup_UICtrl::onClickedClose() {
  if (IsRedeeming()) return;
  GetGameObject().SetActive(false);
}

void PomeloCouponPopup_UICtrl::focusInput() {
  if (platform::InputField* input = m_input.Get()) input->ActivateInputField();
}

platform::Routine PomeloCouponPopup_UICtrl::co_useCoupon() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  ShowBusy();
  m_busyShown = true;
  // Shared with the callback: the popup may be gone when it answers.
  struct Answer {
    PomeloREQError error = PomeloREQError::Unknown;
    std::string serviceCode;
  };
  auto answered = std::make_shared<bool>(false);
  auto answer = std::make_shared<Answer>();
  {
    platform::Routine op = req->UseCoupon(m_strCoupon,
                                         [answered, answer](std::string code, PomeloREQError e) {
                                           *answered = true;
                                           answer->error = e;
                                           answer->serviceCode = std::move(code);
                                         });
    platform::Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  // From here on a disable must leave the busy indicator alone, because it has already been
  // hidden.
  m_busyShown = false;
  // A wait that ends without an answer skips both the message and the mail, keeps the typed code
  // and only gives the focus back.
  if (*answered) {
    const CouponMessage message = CouponResultMessage(answer->error, answer->serviceCode);
    auto pressed = std::make_shared<bool>(false);
    MsgBox::Builder builder;
    if (message.arg) {
      // The formatted system text, not a key the box would look up again.
      std::string text = message.key;
      if (LocalizationSystemCore::__IsExist()) {
        const LocArgs args{*message.arg};
        text = LocalizationSystemCore::FW()->GetLocalizedText(message.key, &args);
      }
      builder.SetMessage(text);
    } else {
      builder.SetMessage(message.key);
    }
    builder.SetActions({[pressed] { *pressed = true; }}).Build();
    // The box's only button ends the wait; a box that could not be shown
    // ends it as well.
    if (builder.Box() != nullptr) {
      // The reference goes empty when the box is destroyed without a press, for example by a scene
      // change, and that ends the loop as well.
      const platform::Ref<platform::GameObject> root(builder.RootObject());
      while (!*pressed && root) co_yield platform::WaitNextFrame{};
    }
    // After a failure the code stays in the field, where the player can edit it and send it again.
    if (!message.failed) {
      auto pulled = std::make_shared<bool>(false);
      {
        platform::Routine op = req->PullMail([pulled](PomeloREQError) { *pulled = true; });
        platform::Routine waiting = AwaitOperation(std::move(op), pulled);
        co_yield std::move(waiting);
      }
      m_strCoupon.clear();
      if (platform::InputField* input = m_input.Get()) input->SetTextWithoutNotify("");
    }
  }
  focusInput();
}
