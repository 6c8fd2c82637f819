/*
 * Opens the club popup or reuses the kept one, picks its first tab from the player's membership
 * and switches its panels. A tab press goes from `onClicked` through `ShowPanel` to
 * `co_ShowPanel`, which waits for the target's `Sync`, then refreshes the tab bar, hides the old
 * panel and shows the new one. The tab pieces and the panels are both indexed by the number of
 * `ClubTabType`. Atlases and emoji names are loaded in `PreOpenImpl`, shared through statics and
 * dropped in `disable`. `enable` has to run between `SetReservePanel` and `OpenImpl`, because it
 * turns a `Count` reserve into a real tab.
 */
#include "social/club/club_screen.h"

#include <memory>
#include <optional>
#include <utility>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/loc_args.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_req_error.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"
#include "platform/ui/canvas.h"
#include "social/club/club_manager.h"
#include "town/world/town_menu.h"
#include "social/club_chat/club_chat_emoji_table.h"
#include "ui/common/screen_ops.h"

using platform::Routine;
using pomelo_screen::Live;

namespace {

void SetActiveObj(const platform::Ref<platform::GameObject>& o, bool on) {
  if (platform::GameObject* obj = o.Get()) obj->SetActive(on);
}

// Does nothing on an object without a `CanvasGroup`, which is why the `initialize` of the panel
// and of the screen each add one when the prefab has none.
void SetGroupInteractable(platform::GameObject& o, bool on) {
  if (auto* group = o.GetComponent<platform::CanvasGroup>()) group->SetInteractable(on);
}

}  // namespace

void ShowClubMessage(const std::string& message) {
  MsgBox::Builder().SetMessage(message).SetActions({VoidDelegate<>{}}).Build();
}

void OpenGoldShop() {
  if (TownShopHooks::__OpenGoldShop) TownShopHooks::__OpenGoldShop();
}

void ShowClubSystemError(std::int32_t error) {
  MsgBox::Builder()
      .SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{LocValue(ToString(static_cast<PomeloREQError>(error)))})
      .SetActions({VoidDelegate<>{}})
      .Build();
}

// --- panel base ------------------------------------------------------------------

void TownClubPanel_UICtrl::initialize() {
  if (GetGameObject().GetComponent<platform::CanvasGroup>() == nullptr) {
    platform::World::Current()->AddComponent<platform::CanvasGroup>(GetGameObject());
  }
}

void TownClubPanel_UICtrl::Sync(VoidDelegate<bool> onSyncEnd) {
  if (onSyncEnd) onSyncEnd(true);
}

void TownClubPanel_UICtrl::setInteractable(bool on) { SetGroupInteractable(GetGameObject(), on); }

// The object is switched on before the check, since a routine needs an active object to run on.
// When a parent is still inactive the handle comes back null and `onOpen` is not called.
platform::RoutineHandle TownClubPanel_UICtrl::ShowRoutine(VoidDelegate<> onOpen) {
  GetGameObject().SetActive(true);
  if (!GetGameObject().ActiveInHierarchy()) return {};
  return platform::StartRoutine(*this, co_Show(std::move(onOpen)));
}

// A panel that is not active in the hierarchy cannot run a routine, so it is closed on the spot
// without its animation: `onClose` runs, the object goes off, and the null handle tells the caller
// there is nothing to wait for.
platform::RoutineHandle TownClubPanel_UICtrl::HideRoutine(VoidDelegate<> onClose) {
  if (GetGameObject().ActiveInHierarchy()) return platform::StartRoutine(*this, co_Hide(std::move(onClose)));
  if (onClose) onClose();
  GetGameObject().SetActive(false);
  return {};
}

Routine TownClubPanel_UICtrl::co_Show(VoidDelegate<> onShow) {
  // The panel takes no input until `ShowImpl` has finished, so a button cannot be pressed halfway
  // through the opening animation.
  setInteractable(false);
  co_yield ShowImpl();
  setInteractable(true);
  if (onShow) onShow();
}

Routine TownClubPanel_UICtrl::co_Hide(VoidDelegate<> onHide) {
  setInteractable(false);
  co_yield HideImpl();
  // Deactivating the panel ends this routine: everything after must be done
  // first.
  setInteractable(true);
  if (onHide) onHide();
  GetGameObject().SetActive(false);
}

Routine TownClubPanel_UICtrl::PlayTimeline(platform::Ref<platform::PlayableDirector> director) {
  platform::PlayableDirector* pd = Live(director);
  // The director is looked up again on each frame of the wait, because it can be destroyed while
  // its timeline plays; the routine then simply ends.
  if (pd == nullptr) co_return;
  pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

void TownClubPanel_UICtrl::ShowError(std::int32_t error) {
  if (static_cast<PomeloREQError>(error) == PomeloREQError::NOT_EXIST_MY_CLUB) {
    // The panel switch is only started here and goes on over later frames, so the message appears
    // without waiting for the create panel.
    if (TownClub_UICtrl* ui = ClubUI()) ui->ShowPanel(ClubTabType::Create, true);
    ShowClubMessage("#ID_CLUB_NOT_EXIST_MY_CLUB");
    return;
  }
  ShowClubSystemError(error);
}

// --- tab bar --------------------------------------------------------------------------

void TownClubTabPiece_UICtrl::SetActive(bool bActive) {
  SetActiveObj(ActiveObj, bActive);
  SetActiveObj(InactiveObj, !bActive);
}

void TownClubTab_UICtrl::initialize() {
  // The order must follow the values of `ClubTabType`, because the index is cast to the type below
  // and `Piece` looks up the other way: `JoinBtn` sits at 2, as `Join` = 2. The empty last entry
  // is `TargetInfo` (7), a panel with no tab of its own.
  m_tabPieces = {CreateBtn, InfoBtn, JoinBtn, RankBtn, HeartBtn, EventBtn, ChatBtn, {}};
  // The listeners hold a `Ref` and not `this`, so a click that arrives after the tab bar is gone
  // finds nothing and is dropped.
  const platform::Ref<TownClubTab_UICtrl> self(this);
  for (std::size_t i = 0; i < m_tabPieces.size(); ++i) {
    TownClubTabPiece_UICtrl* piece = m_tabPieces[i].Get();
    platform::Button* button = piece != nullptr ? piece->GetButton() : nullptr;
    if (button == nullptr) continue;
    const auto type = static_cast<ClubTabType>(i);
    button->OnClick().AddListener([self, type] {
      if (TownClubTab_UICtrl* tab = self.Get()) tab->onClicked(type);
    });
  }
}

// Gives null for a type without a piece and for `Count`: 8 is not below the 8 entries. `SetTab`
// relies on this for its first call, when `m_curTabType` is still `Count` and there is no old tab
// to switch off.
TownClubTabPiece_UICtrl* TownClubTab_UICtrl::Piece(ClubTabType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < m_tabPieces.size() ? m_tabPieces[i].Get() : nullptr;
}

// Shows the tabs that fit the membership: a member gets Rank, MineInfo, Heart, Event and Chat,
// anyone else Create, Join and Rank. It then moves the highlight to `tabType`, without opening
// that panel.
void TownClubTab_UICtrl::SetData(ClubTabState state, ClubTabType tabType) {
  const bool member = state == ClubTabState::Member;
  const auto show = [this](ClubTabType t, bool on) {
    if (TownClubTabPiece_UICtrl* p = Piece(t)) p->GetGameObject().SetActive(on);
  };
  show(ClubTabType::Create, !member);
  show(ClubTabType::Join, !member);
  show(ClubTabType::Rank, true);
  show(ClubTabType::MineInfo, member);
  show(ClubTabType::Heart, member);
  show(ClubTabType::Event, member);
  show(ClubTabType::Chat, member);
  SetTab(tabType, false);
}

void TownClubTab_UICtrl::SetTab(ClubTabType tabType, bool) {
  if (tabType == m_curTabType) return;
  if (TownClubTabPiece_UICtrl* old = Piece(m_curTabType)) old->SetActive(false);
  m_curTabType = tabType;
  if (TownClubTabPiece_UICtrl* now = Piece(m_curTabType)) now->SetActive(true);
}

void TownClubTab_UICtrl::onClicked(ClubTabType type) {
  TownClub_UICtrl* ui = ClubUI.Get();
  if (ui == nullptr) return;
  if (type == ClubTabType::MineInfo) {
    if (ui->InfoType() == ClubInfoType::Mine) return;
    ui->SetInfoType(ClubInfoType::Mine, PomeloGame::MyClubInfo().ClubID);
  } else if (type == m_curTabType) {
    return;
  }
  // The highlight is not touched here; `co_ShowPanel` moves it once the panel's `Sync` has
  // succeeded, so a failed read leaves the old tab lit.
  ui->ShowPanel(type, true);
}

// --- the screen -------------------------------------------------------------------------

void TownClub_UICtrl::OpenFromTown(ClubTabType reserve, bool root, VoidDelegate<TownClub_UICtrl*> opened) {
  platform::World* world = platform::World::Current();
  if (world == nullptr) {
    if (opened) opened(nullptr);
    return;
  }
  // The request layer rides on the popup stack's object, the singleton of
  // the town's interface scene, and lives as long as it.
  if (!ClubManager::IsExist() && PomeloPopupUIManager::IsExist()) {
    world->AddComponent<ClubManager>(PomeloPopupUIManager::Inst()->GetGameObject());
  }
  // Shared by the kept and the newly spawned screen. The reserve has to be stored before the popup
  // opens, since `chooseFirstPanel` and `OpenImpl` read it from there.
  const auto open = [reserve, root, opened](TownClub_UICtrl* ui) {
    if (ui == nullptr) {
      OpalLog::Error(std::string("[Club] the club screen could not be made from ") + kTemplate);
      if (opened) opened(nullptr);
      return;
    }
    s_current = ui;
    ui->SetReservePanel(reserve);
    if (root) {
      ui->RootOpenUI();
    } else {
      ui->OpenUI();
    }
    if (opened) opened(ui);
  };
  if (TownClub_UICtrl* ui = Live(s_current)) {
    open(ui);
    return;
  }
  OpalAutoAsync::SpawnAsyncT<TownClub_UICtrl>(kTemplate, VoidDelegate<TownClub_UICtrl*>([open](TownClub_UICtrl* ui) {
    // The new screen is switched off before `open` runs. `disable` puts the reserve back to
    // `Count`, so doing this after `open` could lose the tab the caller asked for.
    if (ui != nullptr) platform::World::Current()->SetActive(ui->GetGameObject(), false);
    open(ui);
  }));
}

void TownClub_UICtrl::initialize() {
  s_current = this;
  // Gives each panel its way back to the screen; without it `ClubUI()` is null and `ShowError`
  // could not switch to the create panel.
  for (const auto& panel : Panels) {
    if (TownClubPanel_UICtrl* p = panel.Get()) p->SetClubUI(this);
  }
  const platform::Ref<TownClub_UICtrl> self(this);
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (TownClub_UICtrl* ui = self.Get()) ui->CloseUI();
    });
  }
  if (platform::Button* gold = GoldBtn.Get()) {
    gold->OnClick().AddListener([] { OpenGoldShop(); });
  }
  if (platform::Button* character = CharacterBtn.Get()) {
    character->OnClick().AddListener([self] {
      TownClub_UICtrl* ui = self.Get();
      if (ui == nullptr || ui->CharacterView.Get() == nullptr) return;
      platform::World::Current()->SetActive(*ui->CharacterView, true);
    });
  }
  if (GetGameObject().GetComponent<platform::CanvasGroup>() == nullptr) {
    platform::World::Current()->AddComponent<platform::CanvasGroup>(GetGameObject());
  }
}

// `Panels` must be filled in the order of `ClubTabType`: `Heart` (4) is the fifth entry. A missing
// entry, or `Count` with a list of 8, gives null, which `co_ShowPanel` logs and ignores.
TownClubPanel_UICtrl* TownClub_UICtrl::PanelOf(ClubTabType type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < Panels.size() ? Panels[i].Get() : nullptr;
}

void TownClub_UICtrl::setInteractable(bool on) { SetGroupInteractable(GetGameObject(), on); }

Routine TownClub_UICtrl::PreOpenImpl() {
  const platform::Ref<TownClub_UICtrl> self(this);
  // All loads are started before the first wait, so they run side by side. The positions matter:
  // `atlas(0)` to `atlas(3)` below read the handles back by index.
  m_atlasAssets = {OpalRes::GetAssetT<platform::SpriteAtlas>(kEmblemAtlas),
                   OpalRes::GetAssetT<platform::SpriteAtlas>(kBadgeAtlas),
                   OpalRes::GetAssetT<platform::SpriteAtlas>(ClubManager::_PATH_ICON_IMAGE),
                   OpalRes::GetAssetT<platform::SpriteAtlas>(PersistentTownClubChatEmojiTable::kAtlas)};
  // A table that does not load leaves the picker empty; the chat still works.
  auto emoji = std::make_shared<std::vector<std::string>>();
  // The callback fills a shared vector and not the screen, so it stays valid even if the screen or
  // this routine has gone by the time the table arrives.
  IOpalAsyncPtr table = OpalRes::DisposableAssetT<platform::TextAsset>(
      PersistentTownClubChatEmojiTable::_TABLE_ASEET,
      VoidDelegate<COpalAssetT<platform::TextAsset>&>([emoji](COpalAssetT<platform::TextAsset>& handle) {
        const platform::TextAsset* text = handle.AssetT();
        std::string error = text == nullptr ? "the table did not load" : "";
        std::optional<PersistentTownClubChatEmojiTable> read;
        if (text != nullptr) read = PersistentTownClubChatEmojiTable::Parse(text->Text(), &error);
        if (!read) {
          OpalLog::Error(std::string("[Club] ") + PersistentTownClubChatEmojiTable::_TABLE_ASEET + ": " + error);
          return;
        }
        *emoji = std::move(read->m_datas);
      }));
  for (const auto& handle : m_atlasAssets) {
    if (handle) co_yield handle;
  }
  if (table) co_yield table;
  // The screen can be destroyed during the waits above; no member may be touched before this
  // check.
  if (Live(self) == nullptr) co_return;
  const auto atlas = [this](std::size_t i) { return m_atlasAssets[i] ? m_atlasAssets[i]->AssetT() : nullptr; };
  s_emblemAtlas = atlas(0);
  s_badgeAtlas = atlas(1);
  s_clubIconAtlas = atlas(2);
  s_emojiAtlas = atlas(3);
  s_emojiTable = std::move(*emoji);
  co_yield PomeloPopupUIOpalComponent::PreOpenImpl();
}

// Settles the first tab. With `ClubID` 57 and a `Count` reserve it becomes `MineInfo` with 57 as
// the info UID; with `ClubID` 0 it becomes `Create`. A tab reserved by the caller is kept, and the
// info type is then left alone.
void TownClub_UICtrl::chooseFirstPanel() {
  const CClubInfo& mine = PomeloGame::MyClubInfo();
  if (mine.ClubID != 0) {
    if (m_reserveTabType == ClubTabType::Count) {
      m_reserveTabType = ClubTabType::MineInfo;
      SetInfoType(ClubInfoType::Mine, mine.ClubID);
    }
  } else if (m_reserveTabType == ClubTabType::Count) {
    m_reserveTabType = ClubTabType::Create;
  }
  if (TownClubTab_UICtrl* tab = LeftTab.Get()) {
    tab->SetData(mine.ClubID != 0 ? ClubTabState::Member : ClubTabState::None, m_reserveTabType);
  }
}

void TownClub_UICtrl::enable() {
  if (!PomeloGame::__IsExist()) return;
  const platform::Ref<TownClub_UICtrl> self(this);
  // Kept in a member because `disable` needs the same listener to unsubscribe.
  m_goldListener = [self](std::uint32_t o, std::uint32_t n) {
    if (TownClub_UICtrl* ui = self.Get()) ui->onChangedGold(o, n);
  };
  PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
  m_goldSubscribed = true;
  // The listener reports only later changes, so the present amount is written once by hand.
  onChangedGold(0, PomeloGame::MyPoints().Get(PointKind::GOLD));
  chooseFirstPanel();
}

void TownClub_UICtrl::disable() {
  // The flag covers an `enable` that returned early without subscribing; the second test covers a
  // shutdown in which the game object has gone first.
  if (m_goldSubscribed && PomeloGame::__IsExist()) {
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
  m_goldSubscribed = false;
  m_reserveTabType = ClubTabType::Count;
  // The statics are bare pointers into the assets held by `m_atlasAssets`, so they are cleared
  // before the handles are disposed. Users must fetch them anew after each opening and not store
  // them.
  s_emblemAtlas = nullptr;
  s_badgeAtlas = nullptr;
  s_clubIconAtlas = nullptr;
  s_emojiAtlas = nullptr;
  s_emojiTable.clear();
  for (const auto& handle : m_atlasAssets) {
    if (handle) handle->Dispose();
  }
  m_atlasAssets.clear();
}

void TownClub_UICtrl::onChangedGold(std::uint32_t, std::uint32_t now) {
  // Groups the thousands: 1234567 is shown as 1,234,567, and 0 as 0.
  if (platform::Text* text = GoldText.Get()) text->SetText(platform::Format("{0:#,##0}", now));
}

Routine TownClub_UICtrl::OpenImpl() {
  setInteractable(false);
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->Play();
    while (Live(m_openPD) != nullptr && m_openPD->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  // Waits for the whole first switch, including the panel's `Sync`, before the screen takes input.
  co_yield co_ShowPanel(m_reserveTabType, true);
  setInteractable(true);
}

Routine TownClub_UICtrl::CloseImpl() {
  // The panel's hiding is started but not waited for, so it runs alongside the closing timeline.
  // `m_curShowUI` keeps its value; at the next opening `HideRoutine` finds an inactive panel and
  // returns at once.
  if (TownClubPanel_UICtrl* panel = Live(m_curShowUI)) panel->CloseUI(nullptr);
  setInteractable(false);
  if (platform::PlayableDirector* pd = Live(m_closePD)) {
    pd->Play();
    while (Live(m_closePD) != nullptr && m_closePD->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  // The screen is kept for the next opening, so the input lock must not outlast the close.
  setInteractable(true);
}

void TownClub_UICtrl::DestroyModal() {
  // Cleared only when it still points here, so that destroying an old screen does not drop a newer
  // one.
  if (s_current.Get() == this) s_current = {};
  platform::World::Current()->Destroy(GetGameObject());
}

void TownClub_UICtrl::ShowPanel(ClubTabType tabType, bool isUpdateTab) {
  platform::StartRoutine(*this, co_ShowPanel(tabType, isUpdateTab));
}

Routine TownClub_UICtrl::co_ShowPanel(ClubTabType tabType, bool isUpdateTab) {
  const platform::Ref<TownClub_UICtrl> self(this);
  TownClubPanel_UICtrl* target = PanelOf(tabType);
  if (target == nullptr) {
    OpalLog::Error(platform::Format("[Club] no panel for tab {0}", static_cast<int>(tabType)));
    co_return;
  }
  const platform::Ref<TownClubPanel_UICtrl> targetRef(target);
  ++m_switching;
  setInteractable(false);
  // Shared with the callback because `Sync` may answer at once or frames later. Empty means no
  // answer yet, so every `Sync` override has to report on failure too, or the switch waits on with
  // the input locked.
  auto report = std::make_shared<std::optional<bool>>();
  target->Sync([report](bool ok) { *report = ok; });
  while (!report->has_value()) co_yield platform::WaitNextFrame{};
  if (Live(self) == nullptr || Live(targetRef) == nullptr) co_return;
  // The panel cannot be shown: the tab bar and the shown panel have not been touched yet, so
  // undoing the count and the lock is enough.
  if (!**report) {
    --m_switching;
    setInteractable(true);
    co_return;
  }
  if (isUpdateTab) {
    if (TownClubTab_UICtrl* tab = LeftTab.Get()) {
      // Membership is read after `Sync`, not at the click, so the tabs follow a club joined or
      // lost in the meantime.
      tab->SetData(PomeloGame::MyClubInfo().ClubID != 0 ? ClubTabState::Member : ClubTabState::None, tabType);
      tab->SetTab(tabType, true);
    }
  }
  // The old panel is fully hidden before the new one starts. Asking for the panel already shown
  // therefore hides it and shows it again with fresh data.
  if (TownClubPanel_UICtrl* shown = Live(m_curShowUI)) {
    platform::RoutineHandle hide = shown->HideRoutine(nullptr);
    while (!hide.IsNull() && !hide.IsDone()) co_yield platform::WaitNextFrame{};
  }
  m_curShowUI = targetRef;
  platform::RoutineHandle show = targetRef->ShowRoutine(nullptr);
  while (!show.IsNull() && !show.IsDone()) co_yield platform::WaitNextFrame{};
  --m_switching;
  setInteractable(true);
}
