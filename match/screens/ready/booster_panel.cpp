/*
 * Shows the booster slots of the ready popup and keeps the player's choice as a bit mask. The
 * panel loads the pictures, gives each slot its kind and listens to it; a slot reports its
 * selection upwards, and the popup reads the resulting mask when the stage starts. A slot follows
 * either the item count or, while a timed unlimited item runs, the remaining time: OnActivate()
 * and OnDeactivate() switch between the two. Much of a slot's state is held in the active flags of
 * its objects, so hiding a panel also changes how the slot behaves. Setup() has to come before
 * enable(), since a locked slot subscribes to nothing.
 */
#include "match/screens/ready/booster_panel.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/item_tables.h"
#include "game/shell/pomelo_game.h"
#include "match/screens/ready/ready_shop_entry.h"
#include "story/tutorial/tutorial_mgr.h"

void CReadyShopEntry::OpenGameItemShop() {
  ++__openCount;
  if (__Opener) {
    __Opener();
    return;
  }
  OpalLog::Log("[Ready] the game-item shop is not in the game yet");
}

void CReadyShopEntry::OpenBoosterShop(PointKind kind) {
  // The booster shop may decline by answering false, and then the general item shop opens instead.
  if (__BoosterOpener && __BoosterOpener(kind)) return;
  OpenGameItemShop();
}

namespace {
void Show(const platform::Ref<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}
bool Shown(const platform::Ref<platform::GameObject>& object) {
  const platform::GameObject* o = object.Get();
  return o != nullptr && o->ActiveSelf();
}
// The boosters with a timed unlimited item (airplane, bomb with missile,
// mirror ball); any other kind follows only its count.
bool Timed(PointKind kind) {
  // The test relies on the timed boosters being the last passive types, in one unbroken run from
  // BOOSTER_AIRPLANE up to COUNT.
  const auto type = static_cast<std::int32_t>(PersistentItemHelper::ToPassiveType(kind));
  return type >= static_cast<std::int32_t>(PassiveItemType::BOOSTER_AIRPLANE) &&
         type < static_cast<std::int32_t>(PassiveItemLayout::COUNT);
}
// This and Points() answer null once the manager is gone, so that slots torn down late can skip
// their removal calls.
PassiveItemManager* Passives() { return PassiveItemManager::__IsExist() ? PassiveItemManager::FW() : nullptr; }
UserPointContainer* Points() { return PomeloGame::__IsExist() ? &PomeloGame::MyPoints() : nullptr; }

void MessageBox(const std::string& text, std::vector<MsgBoxButtonDetails> buttons) {
  TownMatchBoosterPiece_UICtrl::__lastMessage = text;
  MsgBox::Builder().SetMessage(text).SetDetails(std::move(buttons)).Build();
}
}  // namespace

// ---- one slot -------------------------------------------------------------------------------

void TownMatchBoosterPiece_UICtrl::initialize() {
  const platform::Ref<TownMatchBoosterPiece_UICtrl> self(this);
  if (platform::Button* button = SelectBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (TownMatchBoosterPiece_UICtrl* piece = self.Get()) piece->onClicked();
    });
  }
  m_pointListener = UserPointContainer::ChangedListener([self](std::uint32_t previous, std::uint32_t current) {
    if (TownMatchBoosterPiece_UICtrl* piece = self.Get()) piece->onChangedPoint(previous, current);
  });
  m_timeListener = VoidDelegate<std::string>([self](std::string text) {
    if (TownMatchBoosterPiece_UICtrl* piece = self.Get()) {
      if (platform::Text* label = piece->m_passiveTimeText.Get()) label->SetText(std::move(text));
    }
  });
  // A slot set up while its popup was still hidden wakes after its set-up:
  // the locked look is only for a slot not set up yet.
  if (m_kind != PointKind::NONE) return;
  // A slot starts locked and keeps this look until Setup() finds its tutorial being played or
  // cleared.
  Show(LockPanel, true);
  Show(InfoLockPanel, true);
  Show(ActivationPanel, false);
  Show(DeactivatePanel, false);
  Show(InfoPanel, false);
  Show(SelectedItemImg, false);
}

// The visible lock panel is the lock itself. A slot whose panel reference is empty therefore
// counts as unlocked.
bool TownMatchBoosterPiece_UICtrl::IsLocked() const { return Shown(LockPanel); }
bool TownMatchBoosterPiece_UICtrl::IsSelected() const { return Shown(SelectedItemImg); }

void TownMatchBoosterPiece_UICtrl::Setup(PointKind kind, platform::Sprite* activeSprite, platform::Sprite* deactiveSprite) {
  m_kind = kind;
  if (platform::Image* image = activationImage.Get()) image->SetSprite(activeSprite);
  if (platform::Image* image = deactivationImage.Get()) image->SetSprite(deactiveSprite);
  switch (TutorialMgr::GetState(kind)) {
    case TutorialState::PLAYING:
      m_isPlayingTutorial = true;
      unlockUI();
      break;
    case TutorialState::CLEAR:
      unlockUI();
      break;
    // In any other tutorial state the slot gets its kind and pictures but stays locked.
    default:
      break;
  }
}

void TownMatchBoosterPiece_UICtrl::unlockUI() {
  Show(LockPanel, false);
  Show(InfoLockPanel, false);
  Show(InfoPanel, true);
}

void TownMatchBoosterPiece_UICtrl::enable() {
  if (IsLocked()) return;
  // The count listener goes in for every unlocked kind; OnActivate() takes it out again if a timed
  // item is running.
  subscribePoint();
  if (!Timed(m_kind)) return;
  if (PassiveItemManager* passives = Passives(); passives != nullptr && !m_registered) {
    m_registered = true;
    passives->Register(PersistentItemHelper::ToPassiveType(m_kind), this);
  }
}

void TownMatchBoosterPiece_UICtrl::disable() {
  if (IsLocked()) return;
  unsubscribePoint();
  if (!Timed(m_kind)) return;
  unsubscribeTime();
  if (PassiveItemManager* passives = Passives(); passives != nullptr && m_registered) {
    passives->Unregister(PersistentItemHelper::ToPassiveType(m_kind), this);
  }
  m_registered = false;
}

// A slot destroyed while shown leaves no listener behind in the managers.
void TownMatchBoosterPiece_UICtrl::onDestroy() {
  // No check for the lock or the kind is needed here: the three flags tell exactly what is still
  // registered, and after a normal disable() they are all off.
  unsubscribePoint();
  unsubscribeTime();
  if (PassiveItemManager* passives = Passives(); passives != nullptr && m_registered) {
    passives->Unregister(PersistentItemHelper::ToPassiveType(m_kind), this);
  }
  m_registered = false;
}

void TownMatchBoosterPiece_UICtrl::subscribePoint() {
  UserPointContainer* points = Points();
  if (points == nullptr || m_pointBound) return;
  m_pointBound = true;
  points->AddOnChanged(m_kind, m_pointListener);
}

void TownMatchBoosterPiece_UICtrl::unsubscribePoint() {
  if (!m_pointBound) return;
  m_pointBound = false;
  if (UserPointContainer* points = Points()) points->RemoveOnChanged(m_kind, m_pointListener);
}

void TownMatchBoosterPiece_UICtrl::subscribeTime() {
  PassiveItemManager* passives = Passives();
  if (passives == nullptr || m_timeBound) return;
  m_timeBound = true;
  passives->AddOnUpdateRemainTime(PersistentItemHelper::ToPassiveType(m_kind), m_timeListener);
  // The label is filled right away so that it does not show an old time until the next update
  // arrives.
  if (platform::Text* label = m_passiveTimeText.Get()) {
    label->SetText(PassiveItemManager::timeToSTR(passives->RemainTime(PersistentItemHelper::ToPassiveType(m_kind))));
  }
}

void TownMatchBoosterPiece_UICtrl::unsubscribeTime() {
  if (!m_timeBound) return;
  m_timeBound = false;
  if (PassiveItemManager* passives = Passives()) {
    passives->RemoveOnUpdateRemainTime(PersistentItemHelper::ToPassiveType(m_kind), m_timeListener);
  }
}

void TownMatchBoosterPiece_UICtrl::onChangedPoint(std::uint32_t /*previous*/, std::uint32_t current) {
  // A count of 0 shows the inactive panel, which turns a click into the offer to buy; 1 or more
  // shows the active one and makes the slot selectable.
  Show(ActivationPanel, current > 0);
  Show(DeactivatePanel, current == 0);
  Show(ItemEmptyImg, current == 0);
  if (platform::Text* text = ItemCountText.Get()) {
    text->SetColor(current == 0 ? DeactiveCountColor : ActiveCountColor);
    text->SetText(std::to_string(current));
  }
}

void TownMatchBoosterPiece_UICtrl::report(bool selected) {
  if (m_onChangeBooster) m_onChangeBooster(m_kind, selected);
}

void TownMatchBoosterPiece_UICtrl::changeSelect(bool selected) {
  // The mark is held back on an empty slot, but the change is reported either way, so the panel's
  // mask follows the request and not the picture.
  if (!Shown(ItemEmptyImg)) Show(SelectedItemImg, selected);
  report(selected);
}

void TownMatchBoosterPiece_UICtrl::OnActivate() {
  if (IsLocked()) return;
  m_passive = true;
  if (!Shown(ItemEmptyImg)) Show(SelectedItemImg, true);
  // A running timed item counts as chosen without a click, and onClicked() ignores attempts to
  // take it back.
  report(true);
  subscribeTime();
  if (platform::Text* count = ItemCountText.Get()) count->GetGameObject().SetActive(false);
  if (platform::Text* time = m_passiveTimeText.Get()) time->GetGameObject().SetActive(true);
  // The count must stop driving the slot now. Otherwise a change to 0 would bring back the empty
  // look while the timed item still runs.
  unsubscribePoint();
  Show(ActivationPanel, true);
  Show(DeactivatePanel, false);
  Show(ItemEmptyImg, false);
}

void TownMatchBoosterPiece_UICtrl::OnDeactivate() {
  if (IsLocked()) return;
  m_passive = false;
  if (!Shown(ItemEmptyImg)) Show(SelectedItemImg, false);
  report(false);
  unsubscribeTime();
  if (platform::Text* count = ItemCountText.Get()) count->GetGameObject().SetActive(true);
  if (platform::Text* time = m_passiveTimeText.Get()) time->GetGameObject().SetActive(false);
  // The count takes over the panels again after the time listener has gone.
  subscribePoint();
}

void TownMatchBoosterPiece_UICtrl::onClicked() {
  // Reported before any of the exits below, so a click on a locked or timed slot still restarts
  // the popup's idle time.
  if (m_onClicked) m_onClicked();
  if (m_passive) return;
  if (IsLocked()) {
    MessageBox("#" + StrLockKey, {MsgBoxButtonDetails("#ID_CONFIRM", {})});
    return;
  }
  if (Shown(DeactivatePanel)) {
    // The kind is copied so that the message box can open the right shop without reaching back
    // into the slot.
    const PointKind kind = m_kind;
    MessageBox("#ID_BOOSTER_BUY_QUESTIONS", {MsgBoxButtonDetails("", [kind] { CReadyShopEntry::OpenBoosterShop(kind); }),
                                              MsgBoxButtonDetails("", {})});
    return;
  }
  const bool was = Shown(SelectedItemImg);
  if (!Shown(ItemEmptyImg)) Show(SelectedItemImg, !was);
  report(!was);
}

// ---- the panel ------------------------------------------------------------------------------

void TownMatchBoosterPanel_UICtrl::setup() { m_myPoints = Points(); }

platform::Routine TownMatchBoosterPanel_UICtrl::LoadRes() {
  // The total is set before the first load, so a completion that arrives at once is taken off the
  // right number. With 6 active and 6 inactive pictures it starts at 12, and a load that gives no
  // handle lowers it to 11 immediately.
  m_remainJobCount = static_cast<int>(m_passiveActiveImage.size() + m_passiveDeactiveImage.size());
  const platform::Ref<TownMatchBoosterPanel_UICtrl> self(this);
  const auto load = [&](std::vector<platform::AssetReference>& refs,
                        std::vector<std::shared_ptr<COpalAssetT<platform::Sprite>>>& into) {
    for (platform::AssetReference& ref : refs) {
      std::shared_ptr<COpalAssetT<platform::Sprite>> handle = OpalRes::GetAssetT<platform::Sprite>(ref);
      // An empty handle is stored too, because the table's Index addresses these lists by position
      // and a gap would shift the later pictures.
      into.push_back(handle);
      if (!handle) {
        --m_remainJobCount;
        continue;
      }
      handle->SetCompleted(VoidDelegate<>([self] {
        if (TownMatchBoosterPanel_UICtrl* panel = self.Get()) --panel->m_remainJobCount;
      }));
    }
  };
  load(m_passiveActiveImage, m_activeAssets);
  load(m_passiveDeactiveImage, m_deactiveAssets);
  while (m_remainJobCount > 0) co_yield platform::WaitNextFrame{};

  m_boosterBits = 0;
  const auto& table = PomeloGame::__IsExist() ? PomeloGame::BoosterPassiveTBL() : std::nullopt;
  const auto sprite = [](const std::vector<std::shared_ptr<COpalAssetT<platform::Sprite>>>& assets, int idx) {
    if (idx < 0 || idx >= static_cast<int>(assets.size()) || !assets[static_cast<std::size_t>(idx)]) return static_cast<platform::Sprite*>(nullptr);
    return assets[static_cast<std::size_t>(idx)]->AssetT();
  };
  // Slot i gets the i-th kind, while its pictures come from the Index in the kind's table row. A
  // kind without a row, or a missing table, leaves the slot as it was, without Setup().
  for (std::size_t i = 0; i < PassivesType.size() && i < Pieces.size(); ++i) {
    const PointKind kind = PassivesType[i];
    if (!table) break;
    const auto row = table->find(kind);
    if (row == table->end()) continue;
    TownMatchBoosterPiece_UICtrl* piece = Pieces[i].Get();
    if (piece == nullptr) continue;
    const int idx = row->second.Index;
    piece->Setup(kind, sprite(m_activeAssets, idx), sprite(m_deactiveAssets, idx));
    piece->AddOnClicked(VoidDelegate<>([self] {
      if (TownMatchBoosterPanel_UICtrl* panel = self.Get()) panel->onClicked();
    }));
    piece->AddOnChangeBooster(VoidDelegate<PointKind, bool>([self](PointKind k, bool on) {
      if (TownMatchBoosterPanel_UICtrl* panel = self.Get()) panel->onChangeBooster(k, on);
    }));
    // One slot in its tutorial makes the whole panel a tutorial panel, and the ready popup then
    // grants the mask itself and sends no boosters to the server.
    if (piece->IsPlayingTutorial()) m_isTutorial = true;
  }
}

void TownMatchBoosterPanel_UICtrl::onClicked() {
  if (m_onClicked) m_onClicked();
}

void TownMatchBoosterPanel_UICtrl::onChangeBooster(PointKind kind, bool on) {
  // The kind's value is its bit position and must stay below 32. With a mask of 1, switching on a
  // kind of value 3 gives 1 | 8 = 9, and switching it off returns to 1. Repeating the same report
  // changes nothing.
  const std::uint32_t bit = 1u << static_cast<std::uint32_t>(kind);
  m_boosterBits = on ? (m_boosterBits | bit) : (m_boosterBits & ~bit);
  if (m_onChangedBooster) m_onChangedBooster(m_boosterBits);
}

void TownMatchBoosterPanel_UICtrl::onCleanup() {
  for (auto* assets : {&m_activeAssets, &m_deactiveAssets}) {
    for (auto it = assets->rbegin(); it != assets->rend(); ++it) {
      // Entries can be null because LoadRes() keeps the failed loads in the list. Clearing it
      // afterwards keeps a second clean-up from disposing of a handle twice.
      if (*it) (*it)->Dispose();
    }
    assets->clear();
  }
}
