/*
 * Combines a reusable on/off button with the popup that owns a set of them. The references listed
 * in FIELDS tie the popup to its layout, while the private members hold what changes at run time:
 * running routines, listener ids, input locks and the profile lists. The popup stack calls the
 * three transition overrides, buttons call the onClicked handlers, and the town supplies its news
 * lock through a static setter. Language buttons, enum values and the language table share one
 * order and have to change together.
 */
#pragma once
// The town's settings popup: sound effects, music and push on or off, the
// interface language, the account (linking a sign-in provider, log-out,
// deletion, copying its id), the coupon panel, the credits, the version,
// the club name and the player's profile (profile_settings.cpp). Every setting goes to the
// device file "save" at once through the game root. The popup lives,
// hidden, in the town's layout and opens on the popup stack.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/core/listeners.h"
#include "platform/input/system_language.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/popup_stack.h"
#include "ui/common/profile_settings.h"

// The numbers are positions in OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE: ENGLISH is 2, and entry 2 there
// is SystemLanguage::English. COUNT equals the table's size, so a new language has to be added in
// both places.
enum class OptionLanguageKind : std::int32_t { KOREAN = 0, JAPANESE = 1, ENGLISH = 2, CHINESE_TRADITIONAL = 3, COUNT = 4 };

// An on/off toggle: the sound, push, language and profile-tab buttons.
class PomeloOptionButton_UICtrl : public OpalComponent {
 public:
  // BindOnClicked() listens here; without a button the call does nothing.
  platform::Ref<platform::Button> SelectBtn;
  // Shown while the toggle is on and hidden while it is off.
  std::vector<platform::Ref<platform::GameObject>> ActiveUIs;
  // The reverse of ActiveUIs, switched in the same SetToggle() call. An object placed in both
  // lists would follow this one, which is applied last.
  std::vector<platform::Ref<platform::GameObject>> DisableUIs;
  platform::Ref<platform::GameObject> RedDotImg;
  // Only the references are listed; m_toogle is run-time state that SetToggle() fills.
  FIELDS(SelectBtn, ActiveUIs, DisableUIs, RedDotImg)

  bool GetToogle() const { return m_toogle; }
  // Sets the look without calling the click listeners, so code may use it to show a stored value
  // without triggering a change.
  void SetToggle(bool isToogle);
  // Adds to the listeners already on the button instead of replacing them.
  void BindOnClicked(std::function<void()> call);
  // The red-dot listener form: shown while the count is above 0.
  void OnRedDot(int count);

 private:
  // Starts as off without touching the two lists, so look and state are sure to agree only after
  // the first SetToggle().
  bool m_toogle = false;
};

// The base class supplies OpenUI(), CloseUI() and the Unlink flag. The stack runs PreOpenImpl()
// and OpenImpl() on the way in and CloseImpl() on the way out, after which the base hides the
// object.
class PomeloOption_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  // The platform language of each language button, in button order.
  static constexpr std::array<platform::SystemLanguage, 4> OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE{
      platform::SystemLanguage::Korean, platform::SystemLanguage::Japanese, platform::SystemLanguage::English,
      platform::SystemLanguage::ChineseTraditional};

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> m_couponBtn;
  // Hidden in initialize() and shown by the coupon button.
  platform::Ref<PomeloCouponPopup_UICtrl> m_couponUI;
  platform::Ref<platform::Text> ClubNameText;
  platform::Ref<platform::Text> UIDNameText;
  platform::Ref<platform::Text> VersionText;
  platform::Ref<platform::Button> m_copyAuthIDBtn;
  // Offered to players without a linked account, and hidden once a sign-in succeeds.
  platform::Ref<platform::Button> m_loginBtn;
  // Together with m_withdrawBtn the counterpart of m_loginBtn: hidden for anonymous players and
  // shown after a sign-in.
  platform::Ref<platform::Button> m_logoutBtn;
  platform::Ref<platform::Button> m_withdrawBtn;
  // For signed-in players with fewer than two linked providers.
  platform::Ref<platform::Button> m_addMappingBtn;
  // Holds the id of the first linked provider, or nothing when there is none.
  platform::Ref<platform::Text> m_providerText;
  platform::Ref<platform::GameObject> m_providerGoogle;
  platform::Ref<platform::GameObject> m_providerGameCenter;
  platform::Ref<platform::GameObject> m_providerFacebook;
  platform::Ref<platform::Button> StaffRollBtn;
  // The page shown at every activation, when EmblemPanel is hidden.
  platform::Ref<platform::GameObject> SettingPanel;
  // The profile: its header on the settings page, its page of lists.
  platform::Ref<platform::Button> ProfileSettingBtn;
  platform::Ref<platform::Image> EmblemImg;
  platform::Ref<platform::GameObject> m_frameRoot;
  platform::Ref<platform::Image> m_badgeImg;
  platform::Ref<platform::GameObject> m_nameEffectRoot;
  platform::Ref<platform::Text> NickNameText;
  platform::Ref<platform::GameObject> RedDotImg;
  platform::Ref<platform::Button> EmblemCompleteBtn;
  platform::Ref<platform::Button> EmblemCloseBtn;
  platform::Ref<platform::GameObject> EmblemPanel;
  std::vector<platform::Ref<platform::ScrollRect>> m_profileScroll;
  std::vector<platform::Ref<PomeloOptionButton_UICtrl>> m_profileItemTabs;
  std::vector<platform::Ref<PomeloOptionProfilePiece_UICtrl>> m_pfProfilePieces;
  platform::Ref<PomeloOptionButton_UICtrl> SFXUIBtn;
  platform::Ref<PomeloOptionButton_UICtrl> MusicUIBtn;
  platform::Ref<PomeloOptionButton_UICtrl> PushUIBtn;
  platform::Ref<platform::GameObject> switchLanguage;
  // Position decides the language: button i stands for entry i of
  // OPTION_SYSTEM_LANGUAGE_BY_LANGUAGE. Empty slots are allowed, but removing one shifts the
  // buttons behind it to other languages.
  std::vector<platform::Ref<PomeloOptionButton_UICtrl>> LanguageBtns;
  // Optional, as is m_closePD: without a timeline the transition ends at once.
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  // Unlink comes from the base class, and decides whether the popup leaves the stack when another
  // one opens over it.
  FIELDS(Unlink, CloseBtn, m_couponBtn, m_couponUI, ClubNameText, UIDNameText, VersionText,
         m_copyAuthIDBtn, m_loginBtn, m_logoutBtn, m_withdrawBtn, m_addMappingBtn, m_providerText, m_providerGoogle,
         m_providerGameCenter, m_providerFacebook, StaffRollBtn, SettingPanel, ProfileSettingBtn, EmblemImg,
         m_frameRoot, m_badgeImg, m_nameEffectRoot, NickNameText, RedDotImg, EmblemCompleteBtn, EmblemCloseBtn,
         EmblemPanel, m_profileScroll, m_profileItemTabs, m_pfProfilePieces, SFXUIBtn, MusicUIBtn, PushUIBtn,
         switchLanguage, LanguageBtns, m_openPD, m_closePD)

  static constexpr const char* __NAME_EFFECT_SPRITE_ATLAS =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Option/Atlas_NameEffect_option_Icon";
  static constexpr const char* kAuthPanel = "Assets/Contents/Remote/UI/Auth/Addr/PF_AuthPanel";
  static constexpr const char* kStaffRoll =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_StaffRoll/Prefab/PF_StaffRoll";
  // The frame and name-effect templates of an item.
  static std::string FrameTemplate(std::uint32_t itemUID);
  static std::string NameEffectTemplate(std::uint32_t itemUID);
  // The atlas list pieces take their icons from: the shown tab's.
  static const platform::SpriteAtlas* ItemAtlas();
  // The town's news lock, held while the credits show; the town installs it.
  static void SetTownNewsLock(std::function<void()> lock, std::function<void()> unlock) {
    // Static, so one pair serves all instances and a later call replaces it. Empty functions
    // switch the lock off, since the credits handler tests both before calling them.
    s_townNewsLock = std::move(lock);
    s_townNewsUnlock = std::move(unlock);
  }

  // The popup becomes active only at the end of this step, once its profile has been prepared.
  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

  // The handle is null before the first push change and done after an answer, so this is true only
  // while a registration is under way.
  bool IsPushRunning() const { return !m_pushCO.IsNull() && !m_pushCO.IsDone(); }

  // The handlers, as the buttons call them.
  void onClickedClose();
  void onClickedSFX();
  void onClickedMusic();
  void onClickedPush();
  // Takes the zero-based button index and ignores one outside the language table.
  void onClickedLanguage(int idx);
  void onClickedLogout();
  void onClickedWithdraw();
  void onClickedCopyAuthID();
  void onClickedCoupon();
  void onClickedLogin();
  void onClickedAddMapping();
  void onClickedStaffRoll();
  // The error text is read only when succeeded is false.
  void onSignIn(bool succeeded, const std::string& error);

  // The profile page.
  void onClickedEmblem();
  void onClickedTab(ProfileKind kind);
  void onClickedPiece(int index);
  void onClickedProfileComplete();
  void onClickedProfileClose();
  void OnRedDot(int count);
  void setEmblem(std::uint32_t itemUID);
  void setBadge(std::uint32_t itemUID);
  platform::Routine co_setFrame(std::uint32_t itemUID);
  platform::Routine co_setNameEffect(std::uint32_t itemUID);

  ProfileKind CurrentProfileKind() const { return m_curProfileKind; }
  // The kind is used directly as an index, so it must name a real tab among the kProfileTabCount
  // entries.
  const CProfileItemInfo& ProfileInfo(ProfileKind kind) const {
    return m_profileItemInfos[static_cast<std::size_t>(kind)];
  }
  const std::vector<platform::Ref<PomeloOptionProfilePiece_UICtrl>>& ProfilePieces() const {
    return m_profileItemPieces;
  }
  // Null when no frame object exists; the caller does not own the result.
  platform::GameObject* FrameObject() const { return m_frameObj.Get(); }
  NameEffect_UICtrl* NameEffectObject() const { return m_nameEffectObj.Get(); }
  // Follows the same pattern as IsPushRunning(), for the profile's routine.
  bool IsProfileBusy() const { return !m_profileCO.IsNull() && !m_profileCO.IsDone(); }

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  // Runs on the application and may outlast the popup, hence static with a reference in place of
  // this.
  static platform::Routine co_pushSetting(platform::Ref<PomeloOption_UICtrl> self, bool enable);
  // Shared by opening and closing; blocks the popup's buttons while the timeline plays.
  platform::Routine co_play(platform::PlayableDirector* director);
  // Fills the account part when the popup is set up; a later sign-in goes through onSignIn()
  // instead.
  void fillAccount();
  // Safe to repeat, as it clears the marks before setting them again.
  void fillProviders();
  void openAuthPanel(bool addMapping);
  void onChangedDate();

  // The profile (profile_settings.cpp).
  platform::Routine co_prepareProfile();
  platform::Routine co_procSetTab(ProfileKind kind);
  platform::Routine co_procProfilePiece(int index);
  platform::Routine co_procProfileComplete();
  platform::Routine co_procProfileClose();
  platform::Routine co_restoreHeader(ProfileKind kind, std::uint32_t itemUID);
  platform::Routine co_askPending(std::shared_ptr<bool> goOn);
  void startProfile(platform::Routine co);
  void initProfile();
  void setupProfile();
  void bindProfileRedDots(bool bind);
  void clearProfile();
  void setPieces(ProfileKind kind);
  void removePieces();
  void setProfileList(ProfileKind kind, bool shown);
  // When true, the close button asks before the popup goes.
  bool hasPendingSelection() const;
  const platform::SpriteAtlas* tabAtlas(ProfileKind kind) const;

  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  // Kept to refuse a second push change while one is running.
  platform::RoutineHandle m_pushCO;
  // Zero stands for no registered listener.
  platform::ListenerList<>::Id m_dateListener = 0;

  // One entry per profile tab, indexed by ProfileKind.
  std::array<CProfileItemInfo, kProfileTabCount> m_profileItemInfos{};
  std::vector<platform::Ref<PomeloOptionProfilePiece_UICtrl>> m_profileItemPieces;
  platform::Ref<platform::GameObject> m_frameObj;
  platform::Ref<NameEffect_UICtrl> m_nameEffectObj;
  ProfileKind m_curProfileKind = kNoProfileTab;
  // May be null, so it is tested before the selection is reset.
  CProfileItemInfo* m_curProfileInfo = nullptr;
  std::array<std::shared_ptr<COpalAssetT<platform::SpriteAtlas>>, kProfileTabCount> m_atlasAssets;
  platform::RoutineHandle m_profileCO;
  std::array<VoidDelegate<int>, kProfileTabCount + 1> m_redDotListeners;
  // A count and not a flag, because several locks can be held at once and disable() has to return
  // each.
  int m_inputLocks = 0;
  static inline const platform::SpriteAtlas* s_itemAtlas = nullptr;
  // Empty until the town installs the pair.
  static inline std::function<void()> s_townNewsLock;
  static inline std::function<void()> s_townNewsUnlock;
};
