#pragma once
// The town's HUD menu over the 3D town: the counters, the stage panel, one
// button per town screen and the district panels. Every screen it opens
// first hides the menu with its close timeline; the menu comes back with
// its open timeline when the popup stack's last popup closes. `m_isStable`
// gates every button while a timeline plays or a request runs.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/reward_records.h"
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

// The shops the HUD opens, installed by the shop; without one the button
// logs that its screen is missing and the menu comes back.
struct TownShopHooks {
  static inline platform::HookSlot<std::function<void()>> __OpenGoldShop{"TownShopHooks::__OpenGoldShop"};
  static inline platform::HookSlot<std::function<void()>> __OpenRubyShop{"TownShopHooks::__OpenRubyShop"};
  static inline platform::HookSlot<std::function<void()>> __OpenTownHeartShop{"TownShopHooks::__OpenTownHeartShop"};
  // The event screens off the popup stack; each runs `onClose` when it has
  // gone.
  static inline platform::HookSlot<std::function<void(std::function<void()> onClose)>> __OpenSeasonPass{"TownShopHooks::__OpenSeasonPass"};
  static inline platform::HookSlot<std::function<void(std::function<void()> onClose)>> __OpenExchangeEvent{"TownShopHooks::__OpenExchangeEvent"};
  // The everyday popup, on the popup stack.
  static inline platform::HookSlot<std::function<void()>> __OpenEverydayEvent{"TownShopHooks::__OpenEverydayEvent"};
  // The clothes pass over the town: (onClose, onSetup, onPreUnload,
  // onPostUnload) around the scene it may show over the town.
  using ClothesPassOpener = std::function<void(VoidDelegate<>, VoidDelegate<>, VoidDelegate<>, VoidDelegate<>)>;
  static inline platform::HookSlot<ClothesPassOpener> __OpenTownClothesPass{"TownShopHooks::__OpenTownClothesPass"};
  // The cash packages' screen, off the popup stack; it runs `onClose` when
  // it has gone.
  static inline platform::HookSlot<std::function<void(std::function<void()> onClose)>> __OpenCashPackage{"TownShopHooks::__OpenCashPackage"};
};

class TownMenu_UICtrl final : public OpalComponent, public IHeartEventListener, public ITownTutorialListener {
 public:
  static constexpr int __WEEKLYCHALLENGE_LOCK_STAGE = 70;
  static constexpr int kAttendanceUnlockStage = 9;
  // The furniture place the furniture button walks the player to.
  static constexpr std::int32_t kFurnitureButtonKind = 52;
  static constexpr const char* kOptionScreen = "Assets/Contents/Remote/UI/Option/Addr/PF_OptionPanel";
  // The album's registered screen (`SetScreenOpener`).
  static constexpr const char* kEpisodeAlbumScreen = "EpisodeAlbum";

  platform::Ref<platform::Button> OptionBtn;
  platform::Ref<platform::Button> MatchReadyBtn;
  platform::Ref<platform::Button> MatchListBtn;
  platform::Ref<platform::Button> RubyGoToShopBtn;
  platform::Ref<platform::Button> EpisodeAlbumBtn;
  platform::Ref<platform::Button> InventoryBtn;
  platform::Ref<platform::Button> InformationBtn;
  platform::Ref<platform::Button> FurnitureBtn;
  platform::Ref<platform::Button> ClubBtn;
  platform::Ref<platform::Button> FriendBtn;
  platform::Ref<platform::Button> MailBtn;
  platform::Ref<platform::Button> MissionBtn;
  platform::Ref<platform::Button> AttendanceBtn;
  platform::Ref<platform::Button> ADBtn;
  platform::Ref<platform::Button> CraftBtn;
  platform::Ref<platform::Button> WeeklyChallengeBtn;
  platform::Ref<platform::Button> GoToShopBtn;
  platform::Ref<platform::Button> CashPackageBtn;
  platform::Ref<platform::Button> CashbackBtn;
  platform::Ref<platform::Button> RouletteEventBtn;
  platform::Ref<platform::Button> HeartGoToShopBtn;
  platform::Ref<platform::Button> GoldGoToShopBtn;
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
  FIELDS(OptionBtn, MatchReadyBtn, MatchListBtn, RubyGoToShopBtn, EpisodeAlbumBtn, InventoryBtn, InformationBtn,
         FurnitureBtn, ClubBtn, FriendBtn, MailBtn, MissionBtn, AttendanceBtn, ADBtn, CraftBtn, WeeklyChallengeBtn,
         GoToShopBtn, CashPackageBtn, CashbackBtn, RouletteEventBtn, HeartGoToShopBtn, GoldGoToShopBtn, HeartTMP, HeartTimeText, HeartChargePanel, GoldText, RubyText, StageText,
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
  // The town's quick ways in, over whatever the menu shows: the heart shop
  // at once; the club screen on the tab `tab` (a club tab number) as the
  // popup stack's new root, only while the menu is stable.
  void QuickOpenHeartShopUI();
  void QuickOpenClubUI(std::int32_t tab);
  // The pickup of a caught witch's points at the witch's place on screen;
  // `onEnd` runs when its animation has ended (at once when the HUD has no
  // pickup).
  void ShowTakeWitchRewardUI(const PointInfo& info, const glm::vec3& worldPos, std::function<void()> onEnd);
  // True while the attendance visit runs over the open menu.
  bool IsVisiting() const { return m_visiting; }

  // Counters as the HUD shows them: "#,##0", unlimited hearts as "∞".
  static std::string FormatCount(std::uint32_t n);
  static constexpr const char* kUnlimited = "∞";

  void OnChangedMode(bool applyPassive) override;
  void OnChangedRemainChargeTime(const std::string& text) override;
  void OnChangedPassiveTime(const std::string& text) override;
  void OnPrePlay(std::int32_t id) override;
  void OnPlay(std::int32_t) override {}
  void OnClose(std::int32_t) override {}

  // A screen of a layer above the town, opened by the button titled
  // `title` (under the HUD's parent); it answers false when it could not
  // open, and the menu comes back.
  using ScreenOpener = std::function<bool(platform::GameObject* parent)>;
  static void SetScreenOpener(const std::string& title, ScreenOpener opener);
  // The furniture screen of a place of the shop interior; false when it
  // could not open, and the menu comes back.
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
  void onClickedMatchList();
  // The heart check of the play and stage-list buttons: false after it
  // showed the heart-lack box.
  bool checkHearts();
  void onClickedOption();
  void onClickedGoToHeartShop();
  void onClickedGoToGoldShop();
  void onClickedGoToRubyShop();
  void onClickedInformation();
  void onClickedFurniture();
  void onClickedCashpackage();
  void onClickedCashback();
  void onClickedRouletteEvent();
  void onClickAttendance();
  void onClickedShop(const std::function<void()>& open, const std::string& title);
  void onClickedWeeklyChallengeReady();
  void onClickSeasonPass();
  void onClickedExchangeEvent();
  void onClickedEverydayEvent();
  void openOffStack(const std::function<void(std::function<void()>)>& open, const std::string& title);
  void onClickedClub();
  // The gated buttons' gates from the player's progress (clubs, attendance,
  // weekly challenge).
  void refreshGates();
  void refreshClubGate();
  void setClubGate(bool active);
  void onClickedInventroy();
  void onClickedFriends();
  // The pass buttons live on the badges' component (town_menu_passes.cpp).
  void wirePasses();
  void onClickClothesPass();
  // The common shape of a button: ignored while unstable, the player
  // stops, the menu closes and `open` runs at the end of the close.
  void closeAndOpen(const std::function<void(TownMenu_UICtrl&)>& open);
  // Closes the menu and opens the registered screen `title`.
  void onClickedScreen(const std::string& title);
  void onClickedLocked(const std::string& message);
  // A box of the menu: taken under one main-action lock, released once by
  // whichever action runs first.
  void showLockedBox(const std::string& message, std::vector<VoidDelegate<>> after);
  // Opens the registered screen `title` at the end of a close; without
  // one (or when it cannot open) the menu says so in the log and comes back.
  void openScreen(const std::string& title);
  // The screen `title` is missing: logged, and the menu comes back.
  void missingScreen(const std::string& title);
  // Spawns a popup template under the HUD's parent and opens it on the
  // popup stack; the menu comes back when it cannot be made.
  void openPopupTemplate(const char* address);
  void openReadyPopup();
  static platform::Routine co_openReadyPopup(platform::Ref<TownMenu_UICtrl> self);
  void wire(platform::Button* button, VoidDelegate<> handler);
  void refreshHeart(std::uint32_t count);
  void onChangedPointHeart(std::uint32_t oldValue, std::uint32_t newValue);
  void onChangedPointGold(std::uint32_t oldValue, std::uint32_t newValue);
  void onChangedRuby();

  bool m_isStable = true;
  // Counts the menu's openings, so that a close whose end event reopened it
  // leaves it shown.
  std::uint32_t m_opens = 0;
  bool m_visiting = false;
  // Clubs unlocked when the menu last showed (or since its tutorial step
  // started), and the club button's own face.
  bool m_clubActive = true;
  bool m_clubOpenedByStep = false;
  bool m_attendanceOpen = false;
  bool m_weeklyOpen = false;
  std::optional<glm::vec4> m_clubFace;
  bool m_subscribed = false;
  bool m_started = false;
  std::optional<platform::RoutineHandle> m_weeklyCO;
  platform::Ref<BasicMatchReadyPopup_UICtrl> m_readyPopup;
  UserPointContainer::ChangedListener m_heartListener;
  UserPointContainer::ChangedListener m_goldListener;
  VoidDelegate<std::uint32_t, std::uint32_t> m_rubyListener;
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
