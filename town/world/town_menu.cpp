#include "town/world/town_menu.h"

#include <map>
#include <memory>
#include <utility>

#include "match/screens/ready/result_ready_listeners.h"
#include "net/protocol/pomelo_rpc.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/match_loader/weekly_challenge_info.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "platform/ui/graphic.h"
#include "town/world/town_action_ui.h"
#include "town/world/town_club_link.h"
#include "town/world/town_friends_link.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu_badges.h"

#include "town/world/town_screen_openers.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/roulette_popup.h"
#include "ui/common/popup_stack.h"

namespace {

// The face of a button whose feature is still locked.
constexpr glm::vec4 kLockedFace{0.55f, 0.55f, 0.55f, 1.0f};

TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) platform::World::Current()->SetActive(*o, active);
}

void LockTouch() {
  if (TownManager* town = Town()) {
    if (TownTouchInput* input = town->TouchInput()) input->Lock();
  }
}

void UnlockTouch() {
  if (TownManager* town = Town()) {
    if (TownTouchInput* input = town->TouchInput()) input->Unlock();
  }
}

bool IsPlaying(const platform::Ref<platform::PlayableDirector>& director) {
  const platform::PlayableDirector* d = director.Get();
  return d != nullptr && d->IsPlaying();
}

void Play(const platform::Ref<platform::PlayableDirector>& director) {
  if (platform::PlayableDirector* d = director.Get()) {
    d->SetTime(0.0);
    d->Play();
  }
}

// The weekly answer's cost: three fields at ":"; fewer is no cost at all.
bool SplitCost(const std::string& cost, std::string& a, std::string& b, std::string& c) {
  std::vector<std::string> parts(1);
  for (const char ch : cost) {
    if (ch == ':') {
      parts.emplace_back();
    } else {
      parts.back() += ch;
    }
  }
  if (parts.size() < 3) return false;
  a = parts[0];
  b = parts[1];
  c = parts[2];
  return true;
}

int ScoreLevel(const std::string& levels, int bestScore) {
  int index = 0;
  std::string field;
  const auto stops = [&]() {
    int value = 0;
    try {
      std::size_t used = 0;
      value = std::stoi(field, &used);
      if (used != field.size()) value = 0;
    } catch (...) {
      value = 0;
    }
    return value >= bestScore;
  };
  for (const char ch : levels) {
    if (ch != ':') {
      field += ch;
      continue;
    }
    if (stops()) return index;
    ++index;
    field.clear();
  }
  if (stops()) return index;
  return index + 1;
}

}  // namespace

std::string TownMenu_UICtrl::FormatCount(std::uint32_t n) { return platform::Format("{0:#,##0}", n); }

void TownMenu_UICtrl::wire(platform::Button* button, VoidDelegate<> handler) {
  if (button == nullptr) return;
  button->OnClick().AddListener([handler] { handler(); });
}

void TownMenu_UICtrl::initialize() {
  const platform::Ref<TownMenu_UICtrl> self(this);
  const auto on = [self](void (TownMenu_UICtrl::*step)()) {
    return VoidDelegate<>([self, step] {
      if (TownMenu_UICtrl* menu = self.Get()) (menu->*step)();
    });
  };
  const auto screen = [self](std::string title) {
    return VoidDelegate<>([self, title] {
      if (TownMenu_UICtrl* menu = self.Get()) menu->onClickedScreen(title);
    });
  };
  const auto locked = [self](std::string message) {
    return VoidDelegate<>([self, message] {
      if (TownMenu_UICtrl* menu = self.Get()) menu->onClickedLocked(message);
    });
  };
  if (OpalEventESC* esc = GetGameObject().GetComponent<OpalEventESC>()) esc->AddEventListener(on(&TownMenu_UICtrl::OnEscape));
  wire(MatchReadyBtn.Get(), on(&TownMenu_UICtrl::onClickedMatchReady));
  wire(HeartGoToShopBtn.Get(), on(&TownMenu_UICtrl::onClickedGoToHeartShop));
  wire(OptionBtn.Get(), on(&TownMenu_UICtrl::onClickedOption));
  wire(MatchListBtn.Get(), on(&TownMenu_UICtrl::onClickedMatchList));
  wire(RubyGoToShopBtn.Get(), on(&TownMenu_UICtrl::onClickedGoToRubyShop));
  wire(EpisodeAlbumBtn.Get(), screen(kEpisodeAlbumScreen));
  wire(InventoryBtn.Get(), on(&TownMenu_UICtrl::onClickedInventroy));
  wire(InformationBtn.Get(), on(&TownMenu_UICtrl::onClickedInformation));
  wire(FurnitureBtn.Get(), on(&TownMenu_UICtrl::onClickedFurniture));
  wire(MailBtn.Get(), screen("Mail"));
  wire(MissionBtn.Get(), screen("Missions"));
  wire(ADBtn.Get(), screen("AD"));
  wire(CraftBtn.Get(), screen("Craft"));
  wire(CollectionBookBtn.Get(), screen("CollectionBook"));
  wire(BgmBtn.Get(), screen("Bgm"));
  wire(GoToShopBtn.Get(), on(&TownMenu_UICtrl::onClickedGoToGoldShop));
  wire(GoldGoToShopBtn.Get(), on(&TownMenu_UICtrl::onClickedGoToGoldShop));
  wire(CashPackageBtn.Get(), on(&TownMenu_UICtrl::onClickedCashpackage));
  wire(CashbackBtn.Get(), on(&TownMenu_UICtrl::onClickedCashback));
  wire(RouletteEventBtn.Get(), on(&TownMenu_UICtrl::onClickedRouletteEvent));
  wire(ClubBtn.Get(), on(&TownMenu_UICtrl::onClickedClub));
  wire(FriendBtn.Get(), on(&TownMenu_UICtrl::onClickedFriends));
  wire(SeasonPassBtn.Get(), on(&TownMenu_UICtrl::onClickSeasonPass));
  wire(ExchangeEventBtn.Get(), on(&TownMenu_UICtrl::onClickedExchangeEvent));
  wire(EverydayEventBtn.Get(), on(&TownMenu_UICtrl::onClickedEverydayEvent));
  wirePasses();
  // The gated buttons ask their gate at the press: the gates are read when
  // the menu is made and again each time it shows, so a stage reached
  // meanwhile opens its button the next time the player sees the menu.
  const auto gated = [self](bool TownMenu_UICtrl::*open, VoidDelegate<> opened, VoidDelegate<> closed) {
    return VoidDelegate<>([self, open, opened, closed] {
      TownMenu_UICtrl* menu = self.Get();
      if (menu == nullptr) return;
      if (menu->*open) {
        opened();
      } else {
        closed();
      }
    });
  };
  wire(AttendanceBtn.Get(), gated(&TownMenu_UICtrl::m_attendanceOpen, on(&TownMenu_UICtrl::onClickAttendance),
                                  locked("#ID_Locked_Attendance")));
  wire(WeeklyChallengeBtn.Get(), gated(&TownMenu_UICtrl::m_weeklyOpen,
                                       on(&TownMenu_UICtrl::onClickedWeeklyChallengeReady),
                                       locked("#ID_WEEKLYCHALLENGE_NOT_ACTIVE")));
  refreshGates();
  // The town's characters show their balloons once the town scene's job is
  // done, whether or not the menu has played its opening.
  OpalSceneSYS::PushJobDone([](SysJobStatus) {
    TownContracts::Balloons().SetLayerMask(3);
    TownContracts::Balloons().ShowBalloon();
  });
}

// The gold decrease is hidden here the first time: hidden during the
// menu's first enable, it would never be made, and its listener with it.
void TownMenu_UICtrl::setup() {
  m_subscribed = false;
  SetActive(m_goldSubEffect, false);
  m_started = true;
}

void TownMenu_UICtrl::enable() {
  if (!PomeloGame::__IsExist()) return;
  TownContracts::Tutorial().AddListener(this);
  if (HeartMgr::__IsExist()) HeartMgr::FW()->AddListener(this);
  const platform::Ref<TownMenu_UICtrl> self(this);
  m_heartListener = [self](std::uint32_t o, std::uint32_t n) {
    if (TownMenu_UICtrl* menu = self.Get()) menu->onChangedPointHeart(o, n);
  };
  m_goldListener = [self](std::uint32_t o, std::uint32_t n) {
    if (TownMenu_UICtrl* menu = self.Get()) menu->onChangedPointGold(o, n);
  };
  PomeloGame::MyPoints().AddOnChanged(PointKind::HEART, m_heartListener);
  PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
  // Rubies bought or spent anywhere (a shop opened over the menu) show at once.
  m_rubyListener = [self](std::uint32_t, std::uint32_t) {
    if (TownMenu_UICtrl* menu = self.Get()) menu->onChangedRuby();
  };
  PomeloGame::OnChangedRuby += m_rubyListener;
  onChangedRuby();
  if (m_started) SetActive(m_goldSubEffect, false);
  if (platform::PlayableDirector* heart = m_incHeartDirector.Get()) {
    heart->SetTime(0.0);
    heart->Evaluate();
  }
  if (MatchStageUI) platform::StartRoutine(*this, co_refreshStagePanel(platform::Ref<TownMenu_UICtrl>(this)));
  const int stage = PomeloGame::MyUserInfo().MatchStage;
  if (platform::Text* text = StageText.Get()) text->SetText(platform::Format("Stage {0}", stage + 1));
  if (platform::Button* list = MatchListBtn.Get()) platform::World::Current()->SetActive(list->GetGameObject(), stage > 0);
  refreshGates();
  m_subscribed = true;
}

void TownMenu_UICtrl::disable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  TownContracts::Tutorial().RemoveListener(this);
  if (HeartMgr::__IsExist()) HeartMgr::FW()->RemoveListener(this);
  if (PomeloGame::__IsExist()) {
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::HEART, m_heartListener);
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
  PomeloGame::OnChangedRuby -= m_rubyListener;
}

void TownMenu_UICtrl::onChangedRuby() {
  if (platform::Text* ruby = RubyText.Get()) ruby->SetText(FormatCount(PomeloGame::MyTotalRuby()));
}

// --- counters -----------------------------------------------------------------

void TownMenu_UICtrl::refreshHeart(std::uint32_t count) {
  const bool passive = HeartMgr::IsPassive();
  if (platform::Text* heart = HeartTMP.Get()) heart->SetText(passive ? std::string(kUnlimited) : FormatCount(count));
  if (platform::Button* shop = HeartGoToShopBtn.Get()) shop->SetInteractable(!passive && count == 0);
  SetActive(HeartChargePanel, !passive && count == 0);
}

void TownMenu_UICtrl::onChangedPointHeart(std::uint32_t oldValue, std::uint32_t newValue) {
  refreshHeart(newValue);
  if (newValue <= oldValue) return;
  if (platform::PlayableDirector* heart = m_incHeartDirector.Get()) {
    heart->SetTime(0.0);
    heart->Play();
  }
}

// The panel shows the player's next stage once its record is rebuilt.
platform::Routine TownMenu_UICtrl::co_refreshStagePanel(platform::Ref<TownMenu_UICtrl> self) {
  CMyUserInfo& me = PomeloGame::MyUserInfo();
  if (PomeloGame::MaxStageIndex() <= 0 || me.MatchStage < PomeloGame::MaxStageIndex()) me.CurrentMatchStage = me.MatchStage;
  co_yield PomeloGame::FW()->Co_UpdateUserStageData();
  TownMenu_UICtrl* menu = self.Get();
  if (menu == nullptr || !PomeloGame::__IsExist()) co_return;
  if (TownMatchStageLevelPanel_UICtrl* panel = menu->MatchStageUI.Get()) panel->Show(PomeloGame::MyUserInfo().MatchStage, false);
}

void TownMenu_UICtrl::onChangedPointGold(std::uint32_t, std::uint32_t newValue) {
  if (platform::Text* gold = GoldText.Get()) gold->SetText(FormatCount(newValue));
}

void TownMenu_UICtrl::OnChangedMode(bool) {
  refreshHeart(PomeloGame::__IsExist() ? PomeloGame::MyPoints().Get(PointKind::HEART) : 0);
}

void TownMenu_UICtrl::OnChangedRemainChargeTime(const std::string& text) {
  if (HeartMgr::IsPassive()) return;
  if (platform::Text* time = HeartTimeText.Get()) time->SetText(text);
}

void TownMenu_UICtrl::OnChangedPassiveTime(const std::string& text) {
  if (!HeartMgr::IsPassive()) return;
  if (platform::Text* time = HeartTimeText.Get()) time->SetText(text);
}

// The club opens as its tutorial step starts: the step leads the player to
// the club button, which must answer it before the step is cleared.
void TownMenu_UICtrl::OnPrePlay(std::int32_t id) {
  if (id != static_cast<std::int32_t>(TownTutorialID::UNLOCK_CLUB)) return;
  OpalLog::Log("[Town] the club opens with its tutorial");
  m_clubOpenedByStep = true;
  setClubGate(true);
}

// --- transitions ----------------------------------------------------------------

void TownMenu_UICtrl::OpenUI() {
  ++m_opens;
  platform::World::Current()->SetActive(GetGameObject(), true);
  platform::StartRoutine(*this, co_openUI());
}

void TownMenu_UICtrl::CloseUI(std::function<void()> endEvt) {
  if (!GetGameObject().ActiveInHierarchy()) {
    if (endEvt) endEvt();
    return;
  }
  platform::StartRoutine(*this, co_closeUI(std::move(endEvt)));
}

void TownMenu_UICtrl::onClosedLastPopupUI() { OpenUI(); }

platform::Routine TownMenu_UICtrl::co_openUI() {
  // The HUD's own layers (text and icons), whatever another screen chose last.
  TownContracts::Balloons().SetLayerMask(3);
  TownContracts::Balloons().ShowBalloon();
  LockTouch();
  m_isStable = false;
  Play(m_openPD);
  do {
    co_yield platform::WaitNextFrame{};
  } while (IsPlaying(m_openPD));
  m_isStable = true;
  if (TownManager* town = Town()) town->UIStateON(TownStateFlag::MAIN_UI);
  UnlockTouch();
}

platform::Routine TownMenu_UICtrl::co_closeUI(std::function<void()> endEvt) {
  if (TownMenuBadges_UICtrl* badges = GetGameObject().GetComponent<TownMenuBadges_UICtrl>()) badges->StopTimers();
  LockTouch();
  TownManager* town = Town();
  if (town != nullptr) {
    town->TownNewsLock();
    town->UIStateOFF(TownStateFlag::MAIN_UI);
  }
  m_isStable = false;
  Play(m_closePD);
  do {
    co_yield platform::WaitNextFrame{};
  } while (IsPlaying(m_closePD));
  if (TownManager* t = Town()) t->TownNewsUnlock();
  m_isStable = true;
  TownContracts::Balloons().HideBalloon();
  const std::uint32_t opens = m_opens;
  if (endEvt) endEvt();
  // The routine ends with its host's deactivation: the touch comes back first.
  UnlockTouch();
  // An end event that opened the menu again (a screen that could not open)
  // keeps it shown.
  if (m_opens == opens) platform::World::Current()->SetActive(GetGameObject(), false);
}

void TownMenu_UICtrl::SetDistrictUI(TownDistrictID dist) {
  SetActive(m_distSorvelFrontYardPanel, dist == TownDistrictID::SorvelFrontYard);
  SetActive(m_distSorvelPanel, dist == TownDistrictID::Sorvel);
  SetActive(m_distMarketPanel, dist == TownDistrictID::Market);
  SetActive(m_distSchoolPanel, dist == TownDistrictID::School);
  TownContracts::Balloons().SetLayerMask(3);
}

namespace {
TownMenu_UICtrl::IndoorOpener& IndoorOpenerSlot() {
  static TownMenu_UICtrl::IndoorOpener opener;
  return opener;
}
}  // namespace

void TownMenu_UICtrl::OpenIndoorUI(std::int32_t kind) {
  if (!m_isStable) return;
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self, kind] {
    TownMenu_UICtrl* menu = self.Get();
    if (menu == nullptr) return;
    if (IndoorOpenerSlot() && IndoorOpenerSlot()(menu->GetGameObject().Parent(), kind)) return;
    menu->missingScreen(platform::Format("Furniture {0}", kind));
  });
}

void TownMenu_UICtrl::SetIndoorOpener(IndoorOpener opener) { IndoorOpenerSlot() = std::move(opener); }

void TownMenu_UICtrl::OnEscape() {
  TownManager* town = Town();
  if (town == nullptr || !town->IsMainAction()) return;
  town->LockMainAction();
  PomeloMsgBoxExtensions::ShowQuitApplication([] {
    if (TownManager* t = Town()) t->UnlockMainAction();
  });
}

// --- buttons ------------------------------------------------------------------

void TownMenu_UICtrl::showLockedBox(const std::string& message, std::vector<VoidDelegate<>> after) {
  TownManager* town = Town();
  if (town != nullptr) town->LockMainAction();
  auto released = std::make_shared<bool>(false);
  const auto release = [released] {
    if (*released) return;
    *released = true;
    if (TownManager* t = Town()) t->UnlockMainAction();
  };
  std::vector<VoidDelegate<>> actions;
  for (VoidDelegate<>& then : after) {
    actions.emplace_back([release, then] {
      release();
      if (then) then();
    });
  }
  MsgBox::Builder builder;
  builder.SetMessage(message).SetActions(std::move(actions));
  builder.Build();
  if (builder.Box() == nullptr) release();
}

void TownMenu_UICtrl::onClickedLocked(const std::string& message) { showLockedBox(message, {VoidDelegate<>()}); }

bool TownMenu_UICtrl::checkHearts() {
  // Unlimited hearts play at any count.
  if (PomeloGame::MyPoints().Get(PointKind::HEART) != 0 || HeartMgr::IsPassive()) return true;
  const platform::Ref<TownMenu_UICtrl> self(this);
  showLockedBox("#ID_HEART_LACK", {VoidDelegate<>([self] {
                                     if (TownMenu_UICtrl* menu = self.Get()) menu->onClickedGoToHeartShop();
                                   }),
                                   VoidDelegate<>()});
  return false;
}

void TownMenu_UICtrl::onClickedMatchReady() {
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  if (!checkHearts()) return;
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self] {
    if (TownMenu_UICtrl* menu = self.Get()) menu->openReadyPopup();
  });
}

void TownMenu_UICtrl::closeAndOpen(const std::function<void(TownMenu_UICtrl&)>& open) {
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self, open] {
    if (TownMenu_UICtrl* menu = self.Get()) open(*menu);
  });
}

void TownMenu_UICtrl::onClickedMatchList() {
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  if (!checkHearts()) return;
  closeAndOpen([](TownMenu_UICtrl&) { OpenTownMatchList(); });
}

void TownMenu_UICtrl::onClickedOption() {
  closeAndOpen([](TownMenu_UICtrl& menu) { menu.openPopupTemplate(kOptionScreen); });
}

void TownMenu_UICtrl::onClickedCashback() {
  closeAndOpen([](TownMenu_UICtrl& menu) { menu.openPopupTemplate(PomeloCashback_UICtrl::kTemplate); });
}

void TownMenu_UICtrl::onClickedRouletteEvent() {
  closeAndOpen([](TownMenu_UICtrl&) { PomeloRouletteUI_Ctrl::__OpenUI(); });
}

void TownMenu_UICtrl::openPopupTemplate(const char* address) {
  const platform::Ref<TownMenu_UICtrl> self(this);
  const std::string name(address);
  const auto done = VoidDelegate<PomeloPopupUIOpalComponent*>([self, name](PomeloPopupUIOpalComponent* popup) {
    if (popup == nullptr) {
      if (TownMenu_UICtrl* menu = self.Get()) menu->missingScreen(name);
      return;
    }
    popup->OpenUI();
  });
  // At the top of the scene, not under the HUD's canvas: a canvas nested in
  // another takes its parent's scale, and these screens are laid out on
  // their own reference screen.
  OpalAutoAsync::SpawnAsyncT<PomeloPopupUIOpalComponent>(address, done);
}

void TownMenu_UICtrl::onClickedGoToHeartShop() { onClickedShop(TownShopHooks::__OpenTownHeartShop, "Hearts"); }

void TownMenu_UICtrl::onClickedGoToGoldShop() { onClickedShop(TownShopHooks::__OpenGoldShop, "Shop"); }

void TownMenu_UICtrl::onClickedGoToRubyShop() { onClickedShop(TownShopHooks::__OpenRubyShop, "Rubies"); }

// The button has no screen of its own yet: the press only says so.
void TownMenu_UICtrl::onClickedInformation() {
  OpalLog::Error("[Town] the information button has no screen; the press changes nothing");
}

// The camera goes to the furniture place and the player walks there; the
// focus opens the place's furniture screen (`OpenIndoorUI`).
void TownMenu_UICtrl::onClickedFurniture() {
  if (!m_isStable) return;
  TownManager* town = Town();
  if (town == nullptr) return;
  town->StopAllCharacterActions();
  town->SetFocusFurniture(kFurnitureButtonKind);
}

void TownMenu_UICtrl::onClickedCashpackage() { openOffStack(TownShopHooks::__OpenCashPackage, "Packages"); }

void TownMenu_UICtrl::onClickedShop(const std::function<void()>& open, const std::string& title) {
  closeAndOpen([open, title](TownMenu_UICtrl& menu) {
    if (open) {
      open();
    } else {
      menu.missingScreen(title);
    }
  });
}

// The visit runs over the open menu, which stays unstable until the last
// calendar has closed.
void TownMenu_UICtrl::onClickAttendance() {
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  if (!TownScreenOpeners::__VisitAttendance) {
    missingScreen("Attendance");
    return;
  }
  m_isStable = false;
  m_visiting = true;
  const platform::Ref<TownMenu_UICtrl> self(this);
  TownScreenOpeners::__VisitAttendance([self] {
    if (TownMenu_UICtrl* menu = self.Get()) {
      menu->m_isStable = true;
      menu->m_visiting = false;
    }
  });
}

void TownMenu_UICtrl::QuickOpenHeartShopUI() {
  if (TownShopHooks::__OpenTownHeartShop) {
    TownShopHooks::__OpenTownHeartShop();
  } else {
    OpalLog::Error("[Town] no heart shop is installed");
  }
}

void TownMenu_UICtrl::QuickOpenClubUI(std::int32_t tab) {
  if (!m_isStable) return;
  if (!TownClubLink::OpenOnTab(tab)) OpalLog::Error("[Town] the club screen cannot open now");
}

void TownMenu_UICtrl::ShowTakeWitchRewardUI(const PointInfo& info, const glm::vec3& worldPos,
                                            std::function<void()> onEnd) {
  glm::vec2 screen(0.0f);
  TownWorldToScreen(worldPos, screen);
  platform::GameObject* hud = GetGameObject().Parent();
  if (hud != nullptr && TownScreenOpeners::__ShowTakeWitchReward &&
      TownScreenOpeners::__ShowTakeWitchReward(*hud, info, screen, onEnd)) {
    return;
  }
  OpalLog::Error("[Town] the HUD has no witch reward pickup");
  if (onEnd) onEnd();
}

// The pass's dot goes with the press: the player has seen what waits.
void TownMenu_UICtrl::onClickSeasonPass() {
  if (m_isStable) {
    if (TownMenuBadges_UICtrl* badges = GetGameObject().GetComponent<TownMenuBadges_UICtrl>()) {
      SetActive(badges->m_seasonPassRedDot, false);
    }
  }
  openOffStack(TownShopHooks::__OpenSeasonPass, "Season pass");
}

void TownMenu_UICtrl::onClickedExchangeEvent() { openOffStack(TownShopHooks::__OpenExchangeEvent, "Exchange"); }

// The popup is on the popup stack, whose last close brings the menu back.
void TownMenu_UICtrl::onClickedEverydayEvent() { onClickedShop(TownShopHooks::__OpenEverydayEvent, "Everyday"); }

// A screen off the popup stack: the menu stops listening to the stack while
// it is up, and opens again from the screen's close.
void TownMenu_UICtrl::openOffStack(const std::function<void(std::function<void()>)>& open,
                                   const std::string& title) {
  if (!open) {
    onClickedScreen(title);
    return;
  }
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self, open] {
    if (TownMainUI::IsExist()) TownMainUI::Ext()->DeactiveMenuUI();
    open([self] {
      if (TownMainUI::IsExist()) TownMainUI::Ext()->ActiveMenuUI();
      if (TownMenu_UICtrl* menu = self.Get()) menu->OpenUI();
    });
  });
}

void TownMenu_UICtrl::refreshGates() {
  const int stage = PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().MatchStage : 0;
  m_attendanceOpen = stage >= kAttendanceUnlockStage;
  m_weeklyOpen = stage >= __WEEKLYCHALLENGE_LOCK_STAGE;
  refreshClubGate();
}

// Clubs unlocked meanwhile light the button the next time the menu shows;
// once open (its tutorial step started) it stays open.
void TownMenu_UICtrl::refreshClubGate() { setClubGate(m_clubOpenedByStep || TownClubLink::IsActive()); }

void TownMenu_UICtrl::setClubGate(bool active) {
  m_clubActive = active;
  platform::Button* club = ClubBtn.Get();
  auto* face = club != nullptr ? club->GetGameObject().GetComponent<platform::Image>() : nullptr;
  if (face == nullptr) return;
  if (!m_clubFace) m_clubFace = face->Color();
  face->SetColor(m_clubActive ? *m_clubFace : kLockedFace);
}

void TownMenu_UICtrl::onClickedClub() {
  if (!m_clubActive) {
    onClickedLocked("#ID_Locked_Club");
    return;
  }
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self] {
    if (TownClubLink::Open()) return;
    if (TownMenu_UICtrl* menu = self.Get()) menu->missingScreen("Club");
  });
}

// A scene over the town, off the popup stack: the menu stops listening to
// the stack while it is up and opens again once the scene has gone.
void TownMenu_UICtrl::onClickedInventroy() {
  if (!m_isStable) return;
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self] {
    if (TownMainUI::IsExist()) TownMainUI::Ext()->DeactiveMenuUI();
    const bool opened = TownContracts::Inventory().LoadForPlayer([self] {
      if (TownMainUI::IsExist()) TownMainUI::Ext()->ActiveMenuUI();
      if (TownMenu_UICtrl* menu = self.Get()) menu->OpenUI();
    });
    if (opened) return;
    // No scene now (another load runs): the menu comes back.
    if (TownMainUI::IsExist()) TownMainUI::Ext()->ActiveMenuUI();
    if (TownMenu_UICtrl* menu = self.Get()) menu->missingScreen("Inventory");
  });
}

// The friends screen opens over the menu; the town's news and main actions
// wait until it has closed.
void TownMenu_UICtrl::onClickedFriends() {
  if (!m_isStable) return;
  TownManager* town = Town();
  if (town != nullptr) {
    town->StopAllCharacterActions();
    town->TownNewsLock();
    town->LockMainAction();
  }
  const platform::Ref<TownManager> townRef(town);
  const auto release = [townRef] {
    if (TownManager* t = townRef.Get()) {
      t->UnlockMainAction();
      t->TownNewsUnlock();
    }
  };
  if (!TownFriendsLink::Open(release)) release();
}

void TownMenu_UICtrl::onClickedScreen(const std::string& title) {
  closeAndOpen([title](TownMenu_UICtrl& menu) { menu.openScreen(title); });
}

// The player's next stage becomes the current one and its record is
// rebuilt; the popup is spawned inactive so that its activation, and the
// listener's first call, come after the listener is given.
void TownMenu_UICtrl::openReadyPopup() {
  CPomeloRPCHelper::CallFor(co_openReadyPopup(platform::Ref<TownMenu_UICtrl>(this)));
}

platform::Routine TownMenu_UICtrl::co_openReadyPopup(platform::Ref<TownMenu_UICtrl> self) {
  CMyUserInfo& me = PomeloGame::MyUserInfo();
  if (PomeloGame::MaxStageIndex() <= 0 || me.MatchStage < PomeloGame::MaxStageIndex()) me.CurrentMatchStage = me.MatchStage;
  co_yield PomeloGame::FW()->Co_UpdateUserStageData();
  result_ready::OpenReadyPopup(
      [self](PomeloPopupUIOpalComponent& popup) -> std::shared_ptr<IBasicMatchReadyListener> {
        if (TownMenu_UICtrl* menu = self.Get()) {
          menu->m_readyPopup = platform::Ref<BasicMatchReadyPopup_UICtrl>(dynamic_cast<BasicMatchReadyPopup_UICtrl*>(&popup));
        }
        return std::make_shared<CBasicMatchReadyListener>(platform::Ref<PomeloPopupUIOpalComponent>(&popup));
      },
      false);
}

namespace {
std::map<std::string, TownMenu_UICtrl::ScreenOpener>& ScreenOpeners() {
  static std::map<std::string, TownMenu_UICtrl::ScreenOpener> openers;
  return openers;
}
}  // namespace

void TownMenu_UICtrl::SetScreenOpener(const std::string& title, ScreenOpener opener) {
  if (opener) {
    ScreenOpeners()[title] = std::move(opener);
  } else {
    ScreenOpeners().erase(title);
  }
}

void TownMenu_UICtrl::openScreen(const std::string& title) {
  platform::GameObject* parent = GetGameObject().Parent();
  if (const auto it = ScreenOpeners().find(title); it != ScreenOpeners().end() && it->second(parent)) return;
  missingScreen(title);
}

void TownMenu_UICtrl::missingScreen(const std::string& title) {
  OpalLog::Error("[Town] the screen \"" + title + "\" cannot open; the menu comes back");
  if (TownMainUI::IsExist()) TownMainUI::Ext()->ActiveMenuUI();
  OpenUI();
}

void TownMenu_UICtrl::onClickedWeeklyChallengeReady() {
  if (!m_isStable || IsWeeklyFetching()) return;
  m_weeklyCO = platform::StartRoutine(*this, co_weekly());
}

// The menu stays open and stable while the answer comes; a second press
// meanwhile is ignored.
platform::Routine TownMenu_UICtrl::co_weekly() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // A server that keeps no weekly challenge (the offline one) ends the
  // request without answering: the default week and no error stand.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::NONE);
  auto answer = std::make_shared<CMyWeeklyChallengeInfo>();
  auto answered = std::make_shared<bool>(false);
  platform::Routine call = req->GetWeeklyChallengeInfo(
      [error, answer, answered](PomeloREQError e, const CMyWeeklyChallengeInfo* info) {
        *answered = true;
        *error = e;
        if (info != nullptr) *answer = *info;
      });
  co_yield std::move(call);
  if (*error != PomeloREQError::NONE) {
    MsgBox::Builder builder;
    builder.SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(*error))}).SetActions({VoidDelegate<>()});
    builder.Build();
    co_return;
  }
  WeeklyChallengeInfo info;
  if (*answered && !SplitCost(answer->cost, info.cost1, info.cost2, info.cost3)) {
    OpalLog::Error("[Town] the weekly challenge's cost \"" + answer->cost + "\" has fewer than 3 fields; refused");
    co_return;
  }
  info.idweek = answer->id_week;
  info.stageName = answer->stage;
  info.scoreLevels = answer->score_levels;
  info.scoreLevel = ScoreLevel(answer->score_levels, answer->best_score);
  info.str_add_rwd = answer->str_add_rwd;
  info.bestScore = answer->best_score;
  // The week's stage record from the weekly table. Without it the popup's
  // start would take the cost and have no stage to load, so the menu stays
  // (the builder logs the missing row). The default week names no stage:
  // its popup opens empty and offers no start.
  if (*answered) {
    auto stage = std::make_shared<CMatchStageDataPtr>();
    // Named first: a temporary with captures in a yield is destroyed twice by
    // GCC 12's coroutine lowering.
    platform::Routine build = CWeeklyChallengeInfoBuilder::Co_Build(
        *answer, VoidDelegate<const WeeklyChallengeInfo&>([stage](const WeeklyChallengeInfo& built) { *stage = built.stageData; }));
    co_yield std::move(build);
    if (!*stage) co_return;
    info.stageData = std::move(*stage);
  }
  PomeloGame::MyWeeklyChallengeInfo() = std::move(info);
  if (TownManager* town = Town()) town->StopAllCharacterActions();
  const platform::Ref<TownMenu_UICtrl> self(this);
  CloseUI([self] {
    if (TownScreenOpeners::__OpenWeeklyChallengeReady) {
      TownScreenOpeners::__OpenWeeklyChallengeReady();
    } else if (TownMenu_UICtrl* menu = self.Get()) {
      menu->missingScreen("Weekly challenge");
    }
  });
}

// --- TownMainUI -----------------------------------------------------------------

// The popup stack on the same object: from the start the menu comes back
// whenever the stack becomes empty.
void TownMainUI::initialize() {
  const platform::Ref<TownMainUI> self(this);
  m_onLastClosed = VoidDelegate<>([self] {
    TownMainUI* ui = self.Get();
    if (ui != nullptr && ui->TownMenuUI() != nullptr) ui->TownMenuUI()->onClosedLastPopupUI();
  });
  ActiveMenuUI();
}

void TownMainUI::setup() {
  if (!m_deactivated) ActiveMenuUI();
}

void TownMainUI::onDestroy() { DeactiveMenuUI(); }

void TownMainUI::OpenMenuUI() {
  if (TownMenu_UICtrl* menu = TownMenuUI()) menu->OpenUI();
}

void TownMainUI::CloseMenuUI(std::function<void()> endEvt) {
  if (TownMenu_UICtrl* menu = TownMenuUI()) {
    menu->CloseUI(std::move(endEvt));
  } else if (endEvt) {
    endEvt();
  }
}

void TownMainUI::ActiveMenuUI() {
  m_deactivated = false;
  if (m_listening || !m_onLastClosed || !PomeloPopupUIManager::IsExist()) return;
  PomeloPopupUIManager::Inst()->AddOnLastClosed(m_onLastClosed);
  m_listening = true;
}

void TownMainUI::DeactiveMenuUI() {
  m_deactivated = true;
  if (!m_listening) return;
  m_listening = false;
  if (PomeloPopupUIManager::IsExist()) PomeloPopupUIManager::Inst()->RemoveOnLastClosed(m_onLastClosed);
}
