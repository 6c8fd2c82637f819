#pragma once
// The town's settings popup: sound effects, music and push on or off, the
// interface language, the account (log-out, deletion, copying its id), the
// coupon panel, the version and the club name. Every setting goes to the
// device file "save" at once through the game root. The popup lives,
// hidden, in the town's layout and opens on the popup stack.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/anim/playable_director.h"
#include "platform/core/listeners.h"
#include "platform/input/system_language.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/popup_stack.h"

enum class OptionLanguageKind : std::int32_t { KOREAN = 0, JAPANESE = 1, ENGLISH = 2, CHINESE_TRADITIONAL = 3, COUNT = 4 };

// An on/off toggle: the sound, push, language and profile-tab buttons.
class PomeloOptionButton_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  std::vector<platform::Ref<platform::GameObject>> ActiveUIs;
  std::vector<platform::Ref<platform::GameObject>> DisableUIs;
  platform::Ref<platform::GameObject> RedDotImg;
  FIELDS(SelectBtn, ActiveUIs, DisableUIs, RedDotImg)

  bool GetToogle() const { return m_toogle; }
  void SetToggle(bool isToogle);
  void BindOnClicked(std::function<void()> call);
  // The red-dot listener form: shown while the count is above 0.
  void OnRedDot(int count);

 private:
  bool m_toogle = false;
};

class PomeloOption_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  // The platform language of each language button, in button order.
  static constexpr std::array<platform::SystemLanguage, 4> OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE{
      platform::SystemLanguage::Korean, platform::SystemLanguage::Japanese, platform::SystemLanguage::English,
      platform::SystemLanguage::ChineseTraditional};

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> m_couponBtn;
  platform::Ref<PomeloCouponPopup_UICtrl> m_couponUI;
  platform::Ref<platform::Text> ClubNameText;
  platform::Ref<platform::Text> UIDNameText;
  platform::Ref<platform::Text> VersionText;
  platform::Ref<platform::Button> m_copyAuthIDBtn;
  platform::Ref<platform::Button> m_loginBtn;
  platform::Ref<platform::Button> m_logoutBtn;
  platform::Ref<platform::Button> m_withdrawBtn;
  platform::Ref<platform::Button> m_addMappingBtn;
  platform::Ref<platform::Text> m_providerText;
  platform::Ref<platform::GameObject> m_providerGoogle;
  platform::Ref<platform::GameObject> m_providerGameCenter;
  platform::Ref<platform::GameObject> m_providerFacebook;
  platform::Ref<platform::GameObject> SettingPanel;
  platform::Ref<platform::GameObject> EmblemPanel;
  platform::Ref<PomeloOptionButton_UICtrl> SFXUIBtn;
  platform::Ref<PomeloOptionButton_UICtrl> MusicUIBtn;
  platform::Ref<PomeloOptionButton_UICtrl> PushUIBtn;
  platform::Ref<platform::GameObject> switchLanguage;
  std::vector<platform::Ref<PomeloOptionButton_UICtrl>> LanguageBtns;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, KeptInScene, CloseBtn, m_couponBtn, m_couponUI, ClubNameText, UIDNameText, VersionText,
         m_copyAuthIDBtn, m_loginBtn, m_logoutBtn, m_withdrawBtn, m_addMappingBtn, m_providerText, m_providerGoogle,
         m_providerGameCenter, m_providerFacebook, SettingPanel, EmblemPanel, SFXUIBtn, MusicUIBtn, PushUIBtn,
         switchLanguage, LanguageBtns, m_openPD, m_closePD)

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

  bool IsPushRunning() const { return !m_pushCO.IsNull() && !m_pushCO.IsDone(); }

  // The handlers, as the buttons call them.
  void onClickedClose();
  void onClickedSFX();
  void onClickedMusic();
  void onClickedPush();
  void onClickedLanguage(int idx);
  void onClickedLogout();
  void onClickedWithdraw();
  void onClickedCopyAuthID();
  void onClickedCoupon();

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  static platform::Routine co_pushSetting(platform::Ref<PomeloOption_UICtrl> self, bool enable);
  platform::Routine co_play(platform::PlayableDirector* director);
  void fillAccount();
  void onChangedDate();

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  platform::RoutineHandle m_pushCO;
  platform::ListenerList<>::Id m_dateListener = 0;
};
