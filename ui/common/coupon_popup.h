#pragma once
// The coupon panel inside the options screen: the player types a code and
// redeems it on the server. The code is sent exactly as typed. What the
// coupon grants arrives in the mailbox, which is pulled after a success;
// the panel shows only the result text.
#include <string>

#include "framework/app/core/opal_component.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"

class PomeloCouponPopup_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::InputField> m_input;
  platform::Ref<platform::Button> m_useBtn;
  platform::Ref<platform::Button> m_closeBtn;
  int m_fontGroup = 0;
  FIELDS(m_input, m_useBtn, m_closeBtn, m_fontGroup)

  const std::string& Coupon() const { return m_strCoupon; }
  bool IsRedeeming() const { return !m_useCO.IsNull() && !m_useCO.IsDone(); }

 protected:
  void setup() override;
  void disable() override;

 private:
  void onValueChanged(const std::string& str);
  void onClickedUse();
  void onClickedClose();
  platform::Routine co_useCoupon();
  void focusInput();

  std::string m_strCoupon;
  platform::RoutineHandle m_useCO;
  bool m_busyShown = false;
};
