#pragma once
// The town's HUD menu over the 3D town: the counters, the stage panel, one
// button per town screen and the district panels. Every screen it opens
// first hides the menu with its close timeline; the menu comes back with
// its open timeline when the popup stack's last popup closes. `m_isStable`
// gates every button while a timeline plays or a request runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/town_district.h"
#include "game/shell/user_state_records.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/selectable.h"
#include "platform/ui/graphic.h"
#include "town/world/town_contracts.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/stage_level_panels.h"
#include "town/world/town_ready_popup.h"

// The shops the HUD opens, installed by the shop; until then each opens a
// stand-in screen.
struct TownShopHooks {
  static inline std::function<void()> __OpenGoldShop;
  static inline std::function<void()> __OpenRubyShop;
  static inline std::function<void()> __OpenTownHeartShop;
  // The event screens off the popup stack; each runs `onClose` when it has
  // gone.
  static inline std::function<void(std::function<void()> onClose)> __OpenSeasonPass;
  static inline std::function<void(std::function<void()> onClose)> __OpenExchangeEvent;
  // The everyday popup, on the popup stack.
  static inline std::function<void()> __OpenEverydayEvent;
  // The clothes pass over the town: (onClose, onSetup, onPreUnload,
  // onPostUnload) around the scene it may show over the town.
  using ClothesPassOpener = std::function<void(VoidDelegate<>, VoidDelegate<>, VoidDelegate<>, VoidDelegate<>)>;
  static inline ClothesPassOpener __OpenTownClothesPass;
};

class TownMenu_UICtrl final : public OpalComponent, public IHeartEventListener, public ITownTutorialListener {
 public:
  static constexpr int __WEEKLYCHALLENGE_LOCK_STAGE = 70;
  static constexpr int kAttendanceUnlockStage = 9;
  static constexpr const char* kStubScreen = "Assets/Contents/Local/UI/Town/TownScreenStub";

  platform::Ref<platform::Button> OptionBtn;
  platform::Ref<platform::Button> MatchReadyBtn;
  platform::Ref<platform::Button> MatchListBtn;
  platform::Ref<platform::Button> InventoryBtn;
  platform::Ref<platform::Button> ClubBtn;
  platform::Ref<platform::Button> FriendBtn;
  platform::Ref<platform::Button> MailBtn;
  platform::Ref<platform::Button> MissionBtn;
  platform::Ref<platform::Button> AttendanceBtn;
  platform::Ref<platform::Button> ADBtn;
  platform::Ref<platform::Button> CraftBtn;
  platform::Ref<platform::Button> WeeklyChallengeBtn;
  platform::Ref<platform::Button> GoToShopBtn;
  platform::Ref<platform::Button> HeartGoToShopBtn;
  platform::Ref<platform::Text> HeartTMP;
  platform::Ref<platform::Text> HeartTimeText;
  platform::Ref<platform::GameObject> HeartChargePanel;
  platform::Ref<platform::Text> GoldText;
  platform::Ref<platform::Text> RubyText;
  platform::Ref<platform::Text> StageText;
  platform::Ref<platform::GameObject> m_distSorvelFrontYardPanel;
  platform::Ref<platform::GameObject> m_distSorvelPanel;
  platform::Ref<platform::GameObject> m_distMarketPanel;
  platform::Ref<platform::GameObject> m_distSchoolPanel;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  // Played from its start each time the heart count rises.
  platform::Ref<platform::PlayableDirector> m_incHeartDirector;
  // The floating gold decrease: it listens to the gold amount itself and
  // shows each drop; the menu only hides it when it opens.
  platform::Ref<platform::GameObject> m_goldSubEffect;
  // The stage number and difficulty of the player's next stage.
  platform::Ref<TownMatchStageLevelPanel_UICtrl> MatchStageUI;
  // The event buttons; the season pass and everyday ones are shown and
  // hidden by the badges.
  platform::Ref<platform::Button> SeasonPassBtn;
  platform::Ref<platform::Button> ExchangeEventBtn;
  platform::Ref<platform::Button> EverydayEventBtn;
  platform::Ref<platform::Button> CollectionBookBtn;
  // The town music screen's way in.
  platform::Ref<platform::Button> BgmBtn;
  FIELDS(OptionBtn, MatchReadyBtn, MatchListBtn, InventoryBtn, ClubBtn, FriendBtn, MailBtn, MissionBtn, AttendanceBtn, ADBtn,
         CraftBtn, WeeklyChallengeBtn,
         GoToShopBtn, HeartGoToShopBtn, HeartTMP, HeartTimeText, HeartChargePanel, GoldText, RubyText, StageText,
         m_distSorvelFrontYardPanel, m_distSorvelPanel, m_distMarketPanel, m_distSchoolPanel, m_openPD, m_closePD,
         m_incHeartDirector, m_goldSubEffect, MatchStageUI,
         SeasonPassBtn, ExchangeEventBtn, EverydayEventBtn, CollectionBookBtn, BgmBtn)

  bool IsStable() const { return m_isStable; }
  bool IsWeeklyFetching() const { return m_weeklyCO.has_value() && !m_weeklyCO->IsDone(); }

  void OpenUI();
  // Hidden already: `endEvt` runs at once, so nothing waits on a close
  // that never plays.
  void CloseUI(std::function<void()> endEvt);
  void onClosedLastPopupUI();
  void SetDistrictUI(TownDistrictID dist);
  void OpenIndoorUI(std::int32_t kind);
  void OnEscape();

  // Counters as the HUD shows them: "#,##0", unlimited hearts as "∞".
  static std::string FormatCount(std::uint32_t n);
  static constexpr const char* kUnlimited = "∞";

  void OnChangedMode(bool applyPassive) override;
  void OnChangedRemainChargeTime(const std::string& text) override;
  void OnChangedPassiveTime(const std::string& text) override;
  void OnPrePlay(std::int32_t id) override;
  void OnPlay(std::int32_t) override {}
  void OnClose(std::int32_t) override {}

  // A screen of a layer above the town, opened in place of the stand-in of
  // the button titled `title` (under the HUD's parent); it answers false
  // when it could not open, and the stand-in comes instead.
  using ScreenOpener = std::function<bool(platform::GameObject* parent)>;
  static void SetScreenOpener(const std::string& title, ScreenOpener opener);
  // The furniture screen of a place of the shop interior, opened in place
  // of the place's stand-in; false when it could not open.
  using IndoorOpener = std::function<bool(platform::GameObject* parent, std::int32_t kind)>;
  static void SetIndoorOpener(IndoorOpener opener);

  // The ready popup last spawned by the play button; none before.
  BasicMatchReadyPopup_UICtrl* ReadyPopup() const { return m_readyPopup.Get(); }

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;

 private:
  platform::Routine co_openUI();
  platform::Routine co_closeUI(std::function<void()> endEvt);
  platform::Routine co_weekly();
  static platform::Routine co_refreshStagePanel(platform::Ref<TownMenu_UICtrl> self);

  void onClickedMatchReady();
  void onClickedGoToHeartShop();
  void onClickedGoToGoldShop();
  void onClickedShop(const std::function<void()>& open, const std::string& stubTitle);
  void onClickedWeeklyChallengeReady();
  void onClickSeasonPass();
  void onClickedExchangeEvent();
  void onClickedEverydayEvent();
  void openOffStack(const std::function<void(std::function<void()>)>& open, const std::string& stubTitle);
  void onClickedClub();
  void refreshClubGate();
  void onClickedInventroy();
  void onClickedFriends();
  // The pass buttons live on the badges' component (town_menu_passes.cpp).
  void wirePasses();
  void onClickClothesPass();
  void onClickedStub(const std::string& title);
  void onClickedLocked(const std::string& message);
  // A box of the menu: taken under one main-action lock, released once by
  // whichever action runs first.
  void showLockedBox(const std::string& message, std::vector<VoidDelegate<>> after);
  void openStub(const std::string& title);
  void openReadyPopup();
  static platform::Routine co_openReadyPopup(platform::Ref<TownMenu_UICtrl> self);
  void wire(platform::Button* button, VoidDelegate<> handler);
  void refreshHeart(std::uint32_t count);
  void onChangedPointHeart(std::uint32_t oldValue, std::uint32_t newValue);
  void onChangedPointGold(std::uint32_t oldValue, std::uint32_t newValue);

  bool m_isStable = true;
  // Clubs unlocked when the menu was last set up, and the club button's own face.
  bool m_clubActive = true;
  std::optional<glm::vec4> m_clubFace;
  bool m_subscribed = false;
  bool m_started = false;
  std::optional<platform::RoutineHandle> m_weeklyCO;
  platform::Ref<BasicMatchReadyPopup_UICtrl> m_readyPopup;
  UserPointContainer::ChangedListener m_heartListener;
  UserPointContainer::ChangedListener m_goldListener;
};

class TownMainUI final : public OpalSingletonBehaviour<TownMainUI> {
 public:
  platform::Ref<TownMenu_UICtrl> m_townMenuUI;
  platform::Ref<platform::RectTransform> RootPanel;
  FIELDS(m_townMenuUI, RootPanel)

  TownMenu_UICtrl* TownMenuUI() const { return m_townMenuUI.Get(); }
  platform::RectTransform* GetRootRT() const { return RootPanel.Get(); }
  void OpenMenuUI();
  void CloseMenuUI(std::function<void()> endEvt);
  void ActiveMenuUI();
  void DeactiveMenuUI();
  bool IsMenuListening() const { return m_listening; }

 protected:
  void initialize() override;
  // A popup stack made after this object is subscribed on the first frame.
  void setup() override;
  void onDestroy() override;

 private:
  VoidDelegate<> m_onLastClosed;
  bool m_deactivated = false;
  bool m_listening = false;
};
