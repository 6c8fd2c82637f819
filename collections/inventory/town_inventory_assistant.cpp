/*
 * Runs the assistant skin panel: it loads the tables, fills the tabs and the scrolling cells,
 * shows the focused skin's model and buttons, and sends an apply to the server. Init starts
 * co_setup, which fills m_skins and then sets m_ready; the OnClicked handlers and OnEndOfMoveEvent
 * do nothing before that. A tab change rebuilds the cells through showTab, while a finished scroll
 * only moves the focus, and both end in focusChanged. Callbacks that need the panel hold a Ref and
 * test it when they run, because the panel may be gone by then.
 */
#include "collections/inventory/town_inventory_assistant.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/object/world.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/loading_screens.h"
#include "ui/common/screen_ops.h"

namespace {

constexpr const char* kAssistInfoAddress = "Assets/Contents/Remote/ScriptDatas/MatchAssistInfo";
constexpr const char* kPassTableAddress = "Assets/Contents/Remote/ScriptDatas/SeasonPassTable";
// One name key per assistant, in `MatchAssistant` order.
constexpr const char* STR_NAME_BY_ITEM_KIND[] = {"#ID_NPC_NAME_POMELO", "#ID_NPC_NAME_TIRSA", "#ID_NPC_NAME_BELVA",
                                                 "#ID_NPC_NAME_QUIBA", "#ID_NPC_NAME_KESTI"};

// Accepts null, so a widget that is not assigned is skipped and callers need no test of their own.
void SetShown(platform::Component* c, bool on) {
  if (c != nullptr) platform::World::Current()->SetActive(c->GetGameObject(), on);
}

// A snapshot of the item uids. Items gained later count only after refreshOwned takes a new one.
std::set<std::uint32_t> OwnedItems() {
  std::set<std::uint32_t> owned;
  for (const auto& [uid, info] : PomeloGame::MyUserInfo().Items) owned.insert(uid);
  return owned;
}

void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}
void OneButtonBox(const char* text) { MsgBox::Builder().SetMessage(text).SetActions({VoidDelegate<>{}}).Build(); }

}  // namespace

void TownInventoryAssistant_UICtrl::initialize() {
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  if (platform::Button* apply = ApplyBtn.Get()) {
    apply->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedApply();
    });
  }
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedClose();
    });
  }
  if (platform::Button* detail = DetailBtn.Get()) {
    detail->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedDetail();
    });
  }
  // Both pass buttons share one handler; procButton shows at most one of them at a time.
  for (const auto& pass : {ClothesPassBtn, ClothesPassHasBtn}) {
    if (platform::Button* b = pass.Get()) {
      b->OnClick().AddListener([self] {
        if (auto* ui = self.Get()) ui->OnClickedClothesPass();
      });
    }
  }
  if (platform::Button* gold = GoldShopBtn.Get()) {
    gold->OnClick().AddListener([] {
      // The hook is looked up at the click, so one installed after initialize still works and an
      // unset one does nothing.
      if (TownShopHooks::__OpenGoldShop) TownShopHooks::__OpenGoldShop();
    });
  }
  if (platform::Button* ruby = RubyShopBtn.Get()) {
    ruby->OnClick().AddListener([] {
      if (TownShopHooks::__OpenRubyShop) TownShopHooks::__OpenRubyShop();
    });
  }
}

void TownInventoryAssistant_UICtrl::enable() {
  // The flag stops a second enable from adding the listeners twice. Without a PomeloGame it stays
  // false, so a later enable can still subscribe.
  if (m_subscribed || !PomeloGame::__IsExist()) return;
  m_subscribed = true;
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  m_goldListener = UserPointContainer::ChangedListener([self](std::uint32_t, std::uint32_t amount) {
    if (auto* ui = self.Get()) pomelo_screen::SetLabel(ui->GoldText.Get(), platform::Format("{0:#,##0}", amount));
  });
  // The reported values are ignored; the label shows the total from MyTotalRuby instead.
  m_rubyListener = VoidDelegate<std::uint32_t, std::uint32_t>([self](std::uint32_t, std::uint32_t) {
    if (auto* ui = self.Get()) {
      pomelo_screen::SetLabel(ui->RubyText.Get(), platform::Format("{0:#,##0}", PomeloGame::MyTotalRuby()));
    }
  });
  PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
  PomeloGame::OnChangedRuby += m_rubyListener;
  pomelo_screen::SetLabel(RubyText.Get(), platform::Format("{0:#,##0}", PomeloGame::MyTotalRuby()));
}

void TownInventoryAssistant_UICtrl::disable() {
  if (!m_subscribed) return;
  // Cleared before the PomeloGame test, so that a later enable subscribes anew even if the game
  // object was gone here. The removal below passes the delegates stored by enable, which is why
  // they are members.
  m_subscribed = false;
  if (!PomeloGame::__IsExist()) return;
  PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  PomeloGame::OnChangedRuby -= m_rubyListener;
}

void TownInventoryAssistant_UICtrl::Init() {
  m_ready = false;
  platform::StartRoutine(*this, co_setup());
}

platform::Routine TownInventoryAssistant_UICtrl::co_setup() {
  // Stays empty when no table arrives. Build then gets an empty row list and finds no current
  // assistant, and the panel still opens on assistant 0.
  auto parsed = std::make_shared<std::optional<MatchAssistInfoData>>();
  {
    auto step = pomelo_screen::LoadTable<MatchAssistInfoData>(kAssistInfoAddress, parsed);
    co_yield std::move(step);
  }
  auto passes = std::make_shared<std::optional<PersistentSeasonPassTable>>();
  {
    auto step = pomelo_screen::LoadTable<PersistentSeasonPassTable>(kPassTableAddress, passes);
    co_yield std::move(step);
  }
  if (*passes) m_clothesPassTable = (*passes)->m_clothesPassTable;
  std::vector<PersistentAssistantSkinItem> skins;
  if (const auto& table = PomeloGame::AssistantSkinTBL()) {
    for (const auto& [uid, row] : *table) skins.push_back(row);
  }
  const auto& items = PomeloGame::ItemTBL();
  m_skins.Build(skins, items ? *items : std::map<std::uint32_t, PersistentItem>{},
                *parsed ? (*parsed)->list : std::vector<PersistentMatchAssist>{}, PomeloGame::MyUserInfo().Loadout,
                OwnedItems());
  if (!m_skins.HasCurrent()) OpalLog::Error(kNoAssistantLog);
  // Must follow Build, since the tabs ask m_skins for their unlock state and row. SetTab then
  // fills the cells that showTab draws.
  setupTabs();
  m_skins.SetTab(m_skins.SelectedTab());
  // Set before the cells are built and the opening animation plays: end-of-move events are dropped
  // while this is false, and the player can already use the panel during the animation.
  m_ready = true;
  showTab();
  if (platform::PlayableDirector* open = OpenPD.Get()) {
    co_yield pomelo_screen::ReplayAndWait(platform::Ref<platform::PlayableDirector>(open));
  }
  if (PomeloInformationUI::IsOnce(PomeloInformationType::InventoryAssistant)) {
    PomeloInformationUI::Open(PomeloInformationType::InventoryAssistant);
  }
}

// Gives null for an index past the tab list as well as for an empty reference, so callers test the
// result. A negative value becomes a huge index and also ends in null.
TownInventoryAssistantTab_UICtrl* TownInventoryAssistant_UICtrl::tab(MatchAssistant assistant) const {
  const auto i = static_cast<std::size_t>(assistant);
  return i < AssistantTabs.size() ? AssistantTabs[i].Get() : nullptr;
}

void TownInventoryAssistant_UICtrl::setupTabs() {
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  for (std::size_t i = 0; i < AssistantTabs.size(); ++i) {
    TownInventoryAssistantTab_UICtrl* t = AssistantTabs[i].Get();
    if (t == nullptr) continue;
    t->Unselect();
    t->SetApply(false);
    // Tabs beyond the known assistants only show a notice. With seven tabs, indexes 5 and 6 take
    // this path and never reach m_skins.
    if (i >= static_cast<std::size_t>(CAssistantSkins::kAssistants)) {
      t->SetupLock([] { OneButtonBox("#ID_MESSAGE_TO_BE_UPDATED"); });
      continue;
    }
    const auto assistant = static_cast<MatchAssistant>(i);
    t->Setup(m_skins.IsUnlocked(assistant), m_skins.Row(assistant), [self, assistant] {
      if (auto* ui = self.Get()) ui->OnClickedTab(assistant);
    });
  }
}

// Draws whichever tab m_skins has selected, so SetTab or ChangeTab must run first.
void TownInventoryAssistant_UICtrl::showTab() {
  const MatchAssistant assistant = m_skins.SelectedTab();
  const auto a = static_cast<std::size_t>(assistant);
  if (a < std::size(STR_NAME_BY_ITEM_KIND)) pomelo_screen::SetLabel(NameText.Get(), STR_NAME_BY_ITEM_KIND[a]);
  const PersistentMatchAssist* row = m_skins.Row(assistant);
  const std::uint32_t current = PomeloGame::MyUserInfo().Loadout.Player[static_cast<std::size_t>(LoadoutPosPlayer::ASSIST)];
  if (TownInventoryAssistantTab_UICtrl* t = tab(assistant)) {
    // The mark comes from the user's loadout, compared with the assistant's own item and not with
    // a skin. A missing row counts as not applied.
    t->SetApply(row != nullptr && row->ItemUID == current);
    t->Select();
  }
  if (row != nullptr) PomeloGame::MyAssistInfo().GetLevelInfo(row->ItemUID);
  buildPieces();
  focusChanged();
}

// Keeps m_pieces[i] in step with Cells()[i]. The index given to each cell comes back in its
// clicks, and refreshApplied and refreshOwned pair the two lists by it.
void TownInventoryAssistant_UICtrl::buildPieces() {
  // Old cells go back to the pool before new ones are drawn from it, so a tab change can reuse
  // them.
  for (const auto& ref : m_pieces) {
    if (TownInventoryAssistantPiece_UICtrl* cell = ref.Get()) m_piecePool.Release(cell);
  }
  m_pieces.clear();
  TownInventoryAssistantPiece_UICtrl* prefab = PiecePrefab.Get();
  platform::RectTransform* content = ListContent.Get();
  if (prefab == nullptr || content == nullptr) return;
  if (m_piecePool.Count() == 0 && m_pieces.empty()) {
    m_piecePool.SetOwner(&GetGameObject());
    m_piecePool.SetPrefab(prefab);
  }
  platform::World& world = *platform::World::Current();
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  const MatchAssistant assistant = m_skins.SelectedTab();
  const auto& cells = m_skins.Cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    TownInventoryAssistantPiece_UICtrl* cell = m_piecePool.AssignByFixScale();
    // A pool that yields nothing ends the list early. m_pieces may then be shorter than Cells(),
    // so loops over both stop at the shorter one.
    if (cell == nullptr) break;
    world.SetParent(cell->GetGameObject(), &content->GetGameObject(), false);
    world.SetActive(cell->GetGameObject(), true);
    cell->Setup(static_cast<int>(i), cells[i].ItemUID, assistant, cells[i].SkinType);
    cell->SetApplied(cells[i].Applied);
    cell->SetHasItem(m_skins.Owns(cells[i].ItemUID));
    cell->UpdateRedDot();
    cell->AddListener(
        [self](int index) {
          if (auto* ui = self.Get()) ui->OnClickedPiece(index);
        },
        [self](int index) {
          if (auto* ui = self.Get()) ui->OnClickedScene(index);
        });
    m_pieces.emplace_back(cell);
  }
  if (PomeloScrollSnapCtrl* snap = SnapCtrl.Get()) {
    snap->OnEndOfMoveEvent = [self](int index) {
      if (auto* ui = self.Get()) ui->OnEndOfMoveEvent(index);
    };
    // Ends a scroll left over from the previous tab before the snap is placed on the new tab's
    // focused cell.
    snap->StopMovement();
    snap->Init(m_skins.SelectedIdx());
    // Connects focus values to cells by position, up to the shorter of the two lists.
    for (std::size_t i = 0; i < snap->OnFoucsValueChanged.size() && i < m_pieces.size(); ++i) {
      const platform::Ref<TownInventoryAssistantPiece_UICtrl> cell = m_pieces[i];
      snap->OnFoucsValueChanged[i] = [cell](float value) {
        if (auto* c = cell.Get()) c->OnFoucsValueChanged(value);
      };
    }
  }
}

// Updates only the marks on the existing cells, so an accepted apply neither rebuilds the list nor
// moves the scroll position.
void TownInventoryAssistant_UICtrl::refreshApplied() {
  const auto& cells = m_skins.Cells();
  for (std::size_t i = 0; i < m_pieces.size() && i < cells.size(); ++i) {
    if (auto* cell = m_pieces[i].Get()) cell->SetApplied(cells[i].Applied);
  }
}

void TownInventoryAssistant_UICtrl::OnClickedPiece(int index) {
  if (!m_ready) return;
  if (PomeloScrollSnapCtrl* snap = SnapCtrl.Get()) {
    // The focus does not change yet. The snap scrolls to the cell and reports through
    // OnEndOfMoveEvent when it comes to rest; without a snap the focus moves at once, below.
    snap->GoToItem(index);
    return;
  }
  OnEndOfMoveEvent(index);
}

void TownInventoryAssistant_UICtrl::OnClickedTab(MatchAssistant assistant) {
  // Tab changes are refused while an apply is under way, because the reply makes the tab selected
  // at that moment the applied one.
  if (!m_ready || m_requesting || m_closing || !m_skins.IsUnlocked(assistant)) return;
  if (assistant == m_skins.SelectedTab()) return;
  // Must come before ChangeTab: checkRedDot reads the selected tab and its cells, and these still
  // have to be the ones being left.
  checkRedDot(m_skins.SelectedIdx());
  if (TownInventoryAssistantTab_UICtrl* left = tab(m_skins.SelectedTab())) left->Unselect();
  m_skins.ChangeTab(assistant);
  showTab();
}

void TownInventoryAssistant_UICtrl::OnEndOfMoveEvent(int index) {
  if (!m_ready || index == m_skins.SelectedIdx()) return;
  // Read before EndOfMove replaces the selected index. The cell being left counts as seen, so its
  // red dot is cleared and then redrawn.
  const int left = m_skins.SelectedIdx();
  if (!m_skins.EndOfMove(index)) return;
  checkRedDot(left);
  if (left >= 0 && left < static_cast<int>(m_pieces.size())) {
    if (auto* cell = m_pieces[static_cast<std::size_t>(left)].Get()) cell->UpdateRedDot();
  }
  focusChanged();
}

// Marks the skin at this index as seen. It works on the selected tab only, and an index outside
// the cells is ignored.
void TownInventoryAssistant_UICtrl::checkRedDot(int index) {
  const auto& cells = m_skins.Cells();
  if (index < 0 || index >= static_cast<int>(cells.size())) return;
  const std::uint32_t uid = cells[static_cast<std::size_t>(index)].ItemUID;
  const RedDotPos pos = CRedDotGameItem::AssistToPos(m_skins.SelectedTab());
  CRedDotGameItem& marks = CPomeloRedDot::__GameItem();
  if (!marks.Has(uid, pos)) return;
  marks.Remove(uid, pos);
  // A new skin is marked in two places, under its assistant and on the menu entry. Both marks go
  // together, or the menu would keep pointing at a skin already seen.
  marks.Remove(uid, RedDotPos::Menu_Inventory_Assistant);
}

void TownInventoryAssistant_UICtrl::focusChanged() {
  // Buttons, detail window and model all follow the focused cell, so this runs after m_skins has
  // taken the new focus.
  if (const CAssistantSkins::Cell* cell = m_skins.Focused()) procButton(cell->ItemUID);
  refreshDetail();
  spawnAssistant();
}

void TownInventoryAssistant_UICtrl::procButton(std::uint32_t itemUID) {
  // All three buttons are hidden first, so each path below shows only what applies and an unknown
  // uid leaves none. An owned skin gets the apply button alone, since PassButtonFor answers None
  // for it; a skin not owned gets a pass button or nothing.
  SetShown(ApplyBtn.Get(), false);
  SetShown(ClothesPassBtn.Get(), false);
  SetShown(ClothesPassHasBtn.Get(), false);
  const auto& cells = m_skins.Cells();
  const auto cell = std::find_if(cells.begin(), cells.end(), [itemUID](const auto& c) { return c.ItemUID == itemUID; });
  if (cell == cells.end()) return;
  const bool owned = m_skins.Owns(itemUID);
  SetShown(ApplyBtn.Get(), owned);
  // An unset hook counts as no running pass.
  const bool running = InventoryClothesPassHooks::__IsOpen && InventoryClothesPassHooks::__IsOpen();
  const std::uint32_t pass = PomeloGame::__IsExist() ? PomeloGame::ClothesPassInfo().m_uid : 0;
  switch (CAssistantSkins::PassButtonFor(owned, running, m_clothesPassTable, pass, m_skins.SelectedTab(),
                                         cell->SkinType)) {
    case CAssistantSkins::PassButton::Has:
      SetShown(ClothesPassHasBtn.Get(), true);
      break;
    case CAssistantSkins::PassButton::Offer:
      SetShown(ClothesPassBtn.Get(), true);
      break;
    case CAssistantSkins::PassButton::None:
      break;
  }
}

// Takes a new snapshot of the owned items and updates the cells in place; the buttons need a
// separate procButton call.
void TownInventoryAssistant_UICtrl::refreshOwned() {
  m_skins.SetOwned(OwnedItems());
  const auto& cells = m_skins.Cells();
  for (std::size_t i = 0; i < m_pieces.size() && i < cells.size(); ++i) {
    if (auto* cell = m_pieces[i].Get()) cell->SetHasItem(m_skins.Owns(cells[i].ItemUID));
  }
}

void TownInventoryAssistant_UICtrl::OnClickedClothesPass() {
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  if (!m_ready || m_closing || m_requesting || cell == nullptr || !InventoryClothesPassHooks::__Open) return;
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  // Copied out of the cell because the callback runs later, when a tab change may have replaced
  // the cells and left the pointer dangling.
  const std::uint32_t focused = cell->ItemUID;
  InventoryClothesPassHooks::__Open(
      VoidDelegate<>([] {
        if (InventoryManager::IsExist()) InventoryManager::Inst()->SetFocus(false);
      }),
      VoidDelegate<>([] {
        if (InventoryManager::IsExist()) InventoryManager::Inst()->SetFocus(true);
      }),
      VoidDelegate<>([self, focused] {
        if (InventoryManager::IsExist()) {
          if (const auto& listeners = InventoryManager::Inst()->OnUnloadAppearScene()) listeners();
        }
        if (auto* ui = self.Get()) {
          // The pass may have brought the skin, so ownership is read again first; procButton then
          // decides on the new state and can swap the pass button for the apply button.
          ui->refreshOwned();
          ui->procButton(focused);
        }
      }));
}

void TownInventoryAssistant_UICtrl::OnClickedScene(int index) {
  const CAssistantSkins::Cell* focused = m_skins.Focused();
  // Only the focused cell opens the scene. A click on a neighbour is ignored, so the skin type and
  // uid sent below belong to the cell clicked.
  if (!m_ready || m_closing || focused == nullptr || index != m_skins.SelectedIdx() || !InventoryManager::IsExist()) {
    return;
  }
  InventoryManager::Inst()->LoadAppearsScene(
      {static_cast<int>(m_skins.SelectedTab()), static_cast<int>(focused->SkinType), focused->ItemUID});
}

void TownInventoryAssistant_UICtrl::spawnAssistant() {
  // Stopping the routine does not call back a load already started. The raised serial covers that:
  // if load 4 is pending when load 5 begins, the copy from 4 finds 5 in m_spawnSerial and is
  // destroyed.
  platform::StopRoutine(m_coSpawn);
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  if (cell == nullptr) return;
  m_coSpawn = platform::StartRoutine(*this, co_spawnAssistant(m_skins.SelectedTab(), cell->SkinType, ++m_spawnSerial));
}

platform::Routine TownInventoryAssistant_UICtrl::co_spawnAssistant(MatchAssistant assistant, MatchAssistantSkin skin,
                                                                  std::uint32_t serial) {
  // The old model goes before any check, so a skin without a prefab path leaves the view empty and
  // does not keep showing the previous skin.
  if (platform::GameObject* old = m_assistantModel.Get()) AutoDestroyInstance(*old);
  m_assistantModel = {};
  CharacterViewCtrl* view = CharView.Get();
  platform::GameObject* parent = view != nullptr ? view->TargetParent() : nullptr;
  const std::string address = CMatchAssistantHelper::ToInventoryPrefabPath(assistant, skin);
  if (parent == nullptr || address.empty()) co_return;
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  // Shared with the callback, which can still run after this routine has been stopped and its
  // locals are gone.
  auto made = std::make_shared<platform::Ref<platform::GameObject>>();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsync(address, *parent, false, [self, made, serial](platform::GameObject* o) {
    if (o == nullptr) return;
    // A copy that arrives after a newer model was asked for is not kept.
    TownInventoryAssistant_UICtrl* ui = self.Get();
    if (ui == nullptr || ui->m_spawnSerial != serial) {
      AutoDestroyInstance(*o);
      return;
    }
    *made = platform::Ref<platform::GameObject>(o);
  });
  if (spawn != nullptr) co_yield spawn;
  platform::GameObject* model = made->Get();
  if (model == nullptr) co_return;
  m_assistantModel = *made;
  // Hidden while the rotate control takes it over, then shown one frame later.
  platform::World::Current()->SetActive(*model, false);
  if (CharViewRotate_UICtrl* rotate = CharRotate.Get()) rotate->SetChar(model);
  co_yield platform::WaitNextFrame{};
  // Looked up again through the Ref, since the model may have been destroyed during the frame of
  // waiting.
  if (platform::GameObject* shown = m_assistantModel.Get()) platform::World::Current()->SetActive(*shown, true);
}

void TownInventoryAssistant_UICtrl::OnClickedDetail() {
  AssistantInfo_UICtrl* info = AssistantInfoUI.Get();
  if (!m_ready || info == nullptr || info->IsShow()) return;
  // Show comes first, because refreshDetail does nothing while the window is hidden.
  info->Show();
  refreshDetail();
}

void TownInventoryAssistant_UICtrl::refreshDetail() {
  AssistantInfo_UICtrl* info = AssistantInfoUI.Get();
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  const PersistentMatchAssist* row = m_skins.Row(m_skins.SelectedTab());
  // Called on each focus change, so a closed window is the normal case here and costs nothing
  // more.
  if (info == nullptr || !info->IsShow() || cell == nullptr || row == nullptr) return;
  info->SetCharUI(*row, cell->ItemUID);
  info->SetPartsUI(cell->ItemUID);
}

void TownInventoryAssistant_UICtrl::OnClickedApply() {
  // Nothing is asked when the focused skin is already the current one.
  if (!m_ready || m_requesting || m_skins.IsFocusApplied()) return;
  const CAssistantSkins::Cell* cell = m_skins.Focused();
  if (cell == nullptr) return;
  // The apply button is hidden for a skin not owned, but ownership is tested again here before the
  // question is put.
  if (!m_skins.Owns(cell->ItemUID)) {
    OneButtonBox("#ID_INVENTORY_APPLY_DONT_HAS_MSG");
    return;
  }
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_ASSISTANT_QUESTION")
      .SetActions({VoidDelegate<>([self] {
                     if (auto* ui = self.Get()) ui->requestApply();
                   }),
                   VoidDelegate<>{}})
      .Build();
}

void TownInventoryAssistant_UICtrl::requestApply() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  const auto items = m_skins.ApplyItems();
  // Tested again because time passes while the question is open: a request may have started or the
  // focus may have become the applied skin. ApplyItems is empty when the assistant has no row, and
  // then nothing is sent.
  if (req == nullptr || m_requesting || !items || m_skins.IsFocusApplied()) return;
  m_requesting = true;
  ShowBusy();
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  const MatchAssistant assistant = m_skins.SelectedTab();
  // ApplyItems puts the skin first and the assistant's own item second.
  const std::uint32_t skin = (*items)[0];
  CPomeloRPCHelper::Call(req->EquipItems({(*items)[0], (*items)[1]}, [self, assistant, skin](bool ok) {
    // Runs before the panel is looked up, so the busy display goes away even if the panel was
    // destroyed while waiting.
    HideBusy();
    auto* ui = self.Get();
    if (ui == nullptr) return;
    // Cleared on failure too, or the panel would refuse tab changes, applies and closing from then
    // on.
    ui->m_requesting = false;
    if (!ok) return;
    // The old tab has to be unmarked before Applied, which changes what AppliedTab returns. Going
    // from assistant 0 to 2, this line reaches tab 0 and the same lookup further down reaches tab
    // 2.
    if (TownInventoryAssistantTab_UICtrl* old = ui->tab(ui->m_skins.AppliedTab())) old->SetApply(false);
    ui->m_skins.Applied();
    ui->refreshApplied();
    if (TownInventoryAssistantTab_UICtrl* now = ui->tab(ui->m_skins.AppliedTab())) now->SetApply(true);
    if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyApplied(assistant, skin);
  }));
}

void TownInventoryAssistant_UICtrl::OnClickedClose() {
  if (!m_ready || m_requesting || m_closing) return;
  const platform::Ref<TownInventoryAssistant_UICtrl> self(this);
  auto close = [self] {
    auto* ui = self.Get();
    // Tested again because the lambda may run later, from the box, when a close has already begun.
    if (ui == nullptr || ui->m_closing) return;
    ui->m_closing = true;
    platform::StartRoutine(*ui, ui->co_close());
  };
  // With the applied skin in focus there is nothing to lose, so the panel closes without asking.
  // Otherwise the first action of the box closes it and the second does nothing.
  if (m_skins.IsFocusApplied()) {
    close();
    return;
  }
  MsgBox::Builder()
      .SetMessage("#ID_INVENTORY_APPLY_QUE_MSG")
      .SetActions({VoidDelegate<>(close), VoidDelegate<>{}})
      .Build();
}

platform::Routine TownInventoryAssistant_UICtrl::co_close() {
  if (platform::PlayableDirector* close = ClosePD.Get()) {
    co_yield pomelo_screen::ReplayAndWait(platform::Ref<platform::PlayableDirector>(close));
  }
  // The cell in focus at closing was never left by a scroll or a tab change, so its red dot is
  // cleared here.
  checkRedDot(m_skins.SelectedIdx());
  // Sent last, after the closing animation has finished and the marks are up to date.
  if (InventoryManager::IsExist()) InventoryManager::Inst()->NotifyClosed();
}
