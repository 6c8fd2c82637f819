/*
 * Runs a reward popup from spawn to close, together with the box that can play ahead of it. The
 * AddReward overloads feed m_builder and put atlas loads on m_chain; co_open waits for that chain,
 * builds the entries and fills the first page. A touch then starts co_nextPage or co_close,
 * depending on m_pieceIdx, the number of entries shown so far. Rewards added after the entries are
 * built don't show.
 */
#include "ui/common/multi_reward.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/ui_contract.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

// --- shared atlas loads ------------------------------------------------------

namespace {

// The map holds weak references, so it can find a load already in use without keeping that load
// alive.
std::map<std::string, std::weak_ptr<CRewardAtlasLease>>& Leases() {
  static std::map<std::string, std::weak_ptr<CRewardAtlasLease>> leases;
  return leases;
}

void SetActive(platform::GameObject* object, bool active) {
  if (object != nullptr) object->SetActive(active);
}

// Plays a timeline to its end; nothing without one.
Routine co_play(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  // Checked again after every frame, since the director can be destroyed while the routine waits
  // and a raw pointer could not tell.
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// m_address is declared before m_handle, so it is already filled when the load reads it.
CRewardAtlasLease::CRewardAtlasLease(std::string address)
    : m_address(std::move(address)), m_handle(OpalRes::GetAssetT<platform::SpriteAtlas>(m_address, true)) {}

CRewardAtlasLease::~CRewardAtlasLease() {
  if (m_handle) m_handle->Dispose();
}

// Hands out the live lease for an address, or starts a new load when there is none. An expired
// slot counts as none and is overwritten. Two popups asking for one address thus share one handle,
// which is disposed when the last owner lets go.
std::shared_ptr<CRewardAtlasLease> CRewardAtlasLease::Take(const std::string& address) {
  std::weak_ptr<CRewardAtlasLease>& slot = Leases()[address];
  if (std::shared_ptr<CRewardAtlasLease> live = slot.lock()) return live;
  auto lease = std::make_shared<CRewardAtlasLease>(address);
  slot = lease;
  return lease;
}

const platform::SpriteAtlas* CRewardAtlasLease::Atlas() const {
  return m_handle && m_handle->IsDone() ? m_handle->AssetT() : nullptr;
}

std::size_t CRewardAtlasLease::LiveCount() {
  std::size_t live = 0;
  for (auto it = Leases().begin(); it != Leases().end();) {
    if (it->second.expired()) {
      it = Leases().erase(it);
    } else {
      ++live;
      ++it;
    }
  }
  return live;
}

// --- piece -------------------------------------------------------------------

void PomeloMultiRewardPiece_UICtrl::ON() {
  // Rewinds the exchange and applies its first frame before showing the piece, because pieces are
  // reused from page to page and may still stand at the end of an earlier exchange.
  if (platform::PlayableDirector* pd = Live(m_exchangePD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  GetGameObject().SetActive(true);
}

void PomeloMultiRewardPiece_UICtrl::OFF() { GetGameObject().SetActive(false); }

void PomeloMultiRewardPiece_UICtrl::setCount(const std::string& text) {
  if (platform::Text* label = Live(m_countText)) label->SetText(text);
}

// Has to run before SetData on a reused piece: SetData touches the exchange only for the two
// exchange types, so a plain reward would keep the last page's icon and flag.
void PomeloMultiRewardPiece_UICtrl::Clear() {
  m_hasExchange = false;
  showExchange(false);
}

void PomeloMultiRewardPiece_UICtrl::showExchange(bool shown) {
  if (platform::Image* image = Live(m_exIconImg)) image->GetGameObject().SetActive(shown);
  if (platform::Text* label = Live(m_exCountText)) label->GetGameObject().SetActive(shown);
}

void PomeloMultiRewardPiece_UICtrl::setExchange(platform::Sprite* icon, const std::string& text) {
  showExchange(true);
  if (platform::Image* image = Live(m_exIconImg)) image->SetSprite(icon);
  if (platform::Text* label = Live(m_exCountText)) label->SetText(text);
}

void PomeloMultiRewardPiece_UICtrl::SetData(const IMulitRewardData& data) {
  if (platform::Image* image = Live(m_iconImg)) image->SetSprite(data.IconSprite());
  // The casts below are unchecked and rely on each entry class returning its own type.
  switch (data.RewardType()) {
    case MultiRewardType::FreeRuby:
      setCount(CPomeloUIHelper::PointCountText(static_cast<const CMultiRewardFreeRubyData&>(data).Count));
      break;
    case MultiRewardType::Point:
      setCount(CPomeloUIHelper::PointCountText(static_cast<const CMultiRewardPointData&>(data).Info.Count));
      break;
    case MultiRewardType::Item_Passive: {
      // One piece stands for a whole group of passives and shows the sum of their Value: members
      // of 30 and 60 give 90. A UID without a row adds nothing.
      int minutes = 0;
      const auto& passives = PomeloGame::PassiveItemTBL();
      for (const RewardItemInfo& info : static_cast<const CMulitRewardItemPassiveData&>(data).Infos) {
        if (!passives) break;
        const auto it = passives->find(info.UID);
        if (it != passives->end()) minutes += it->second.Value;
      }
      setCount(CPomeloUIHelper::PassiveDurationText(minutes));
      break;
    }
    case MultiRewardType::Item:
      setCount(CPomeloUIHelper::PointCountText(static_cast<const CMultiRewardItemData&>(data).Info.Count));
      break;
    case MultiRewardType::Item_ExchangePoint: {
      const auto& ex = static_cast<const CMultiRewardItemExchangePointData&>(data);
      setCount(CPomeloUIHelper::PointCountText(ex.Info.Count));
      m_hasExchange = ex.HasExchange();
      if (m_hasExchange) setExchange(ex.ExChangeIconSprite(), CPomeloUIHelper::PointCountText(ex.ExChangeInfo->Count));
      break;
    }
    case MultiRewardType::Item_ExchangeFreeRuby: {
      const auto& ex = static_cast<const CMultiRewardItemExchangeFreeRubyData&>(data);
      setCount(CPomeloUIHelper::PointCountText(ex.Info.Count));
      m_hasExchange = ex.HasExchange();
      if (m_hasExchange) setExchange(ex.ExChangeIconSprite(), CPomeloUIHelper::PointCountText(ex.Price));
      break;
    }
  }
}

// A piece that is off or has no exchange still answers, at once and with false, because
// co_exchanges waits for one answer per piece.
void PomeloMultiRewardPiece_UICtrl::StartExchange(const VoidDelegate<bool>& onEnd) {
  if (!GetGameObject().ActiveInHierarchy() || !m_hasExchange) {
    if (onEnd) onEnd(false);
    return;
  }
  platform::StartRoutine(*this, co_exchange(onEnd));
}

// Takes onEnd by value so the routine owns its copy across frames. Without a timeline it still
// reports true, since the piece does show an exchange.
Routine PomeloMultiRewardPiece_UICtrl::co_exchange(VoidDelegate<bool> onEnd) {
  if (platform::PlayableDirector* pd = Live(m_exchangePD)) {
    pd->Play();
    while (Live(m_exchangePD) != nullptr && m_exchangePD->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  if (onEnd) onEnd(true);
}

// --- popup -------------------------------------------------------------------

MultiRewardTables PomeloMultiReward_UICtrl::tables() const {
  // A table that isn't there stays null, which the builder treats as having no rows. userNewItems
  // points at the user's own set, not a copy, so building changes it.
  MultiRewardTables t;
  if (!PomeloGame::__IsExist()) return t;
  if (const auto& items = PomeloGame::ItemTBL()) t.items = &*items;
  if (const auto& passives = PomeloGame::PassiveItemTBL()) t.passives = &*passives;
  if (const auto& prices = PomeloGame::ItemPriceTBL()) t.prices = &*prices;
  t.userNewItems = &PomeloGame::UserNewItems();
  return t;
}

void PomeloMultiReward_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  m_chain = OpalAsync::MakeChain();
  if (platform::Button* touch = Live(m_touchBtn)) {
    // The listener holds a reference instead of this, so a click after the popup is gone does
    // nothing.
    const platform::Ref<PomeloMultiReward_UICtrl> self(this);
    touch->OnClick().AddListener([self] {
      if (PomeloMultiReward_UICtrl* popup = Live(self)) popup->onTouch();
    });
  }
  SetActive(Live(m_exChangeMentObj), false);
  // The builder gets a copy because AddItem erases from it to foresee exchanges, while the user's
  // set must stay whole until the entries are built.
  std::set<std::uint32_t> copy;
  if (PomeloGame::__IsExist()) copy = PomeloGame::UserNewItems();
  m_builder.Begin(std::move(copy));
}

void PomeloMultiReward_UICtrl::disable() {
  // The popup's leases go; a load another popup still uses stays.
  m_itemAtlases.clear();
  m_pointAtlas.reset();
}

void PomeloMultiReward_UICtrl::requestPointAtlas() {
  if (m_pointAtlas) return;
  m_pointAtlas = CRewardAtlasLease::Take(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  m_chain->SetAsync(m_pointAtlas->Load());
}

void PomeloMultiReward_UICtrl::itemStep(const RewardItemInfo& item) {
  const MultiRewardTables t = tables();
  m_builder.AddItem(item, t);
  // The list covers all items added so far, so addresses already leased are skipped and each atlas
  // joins the chain once.
  for (const std::string& address : m_builder.ItemAtlases()) {
    if (m_itemAtlases.contains(address)) continue;
    auto lease = CRewardAtlasLease::Take(address);
    m_chain->SetAsync(lease->Load());
    m_itemAtlases.emplace(address, std::move(lease));
  }
  if (m_builder.NeedsPointAtlas()) requestPointAtlas();
}

void PomeloMultiReward_UICtrl::AddReward(const std::vector<RewardItemInfo>& items) {
  for (const RewardItemInfo& item : items) itemStep(item);
}
void PomeloMultiReward_UICtrl::AddReward(const std::vector<PointInfo>& points) {
  for (const PointInfo& point : points) {
    m_builder.AddPoint(point);
    requestPointAtlas();
  }
}
void PomeloMultiReward_UICtrl::AddReward(const RewardItemInfo& item) {
  if (item.UID != 0) itemStep(item);
}
void PomeloMultiReward_UICtrl::AddReward(const PointInfo& point) {
  if (point.Kind == PointKind::NONE) return;
  m_builder.AddPoint(point);
  requestPointAtlas();
}
void PomeloMultiReward_UICtrl::AddReward(std::uint32_t ruby) {
  if (ruby == 0) return;
  m_builder.AddRuby(ruby);
  requestPointAtlas();
}
void PomeloMultiReward_UICtrl::AddReward(const CRewardInfo& reward) {
  AddReward(reward.m_items);
  AddReward(reward.m_points);
  AddReward(reward.m_freeRuby);
}

void PomeloMultiReward_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

// Has to run after the chain is done, since an atlas still loading gives null pictures. It also
// uses up the new-item marks, so a second build would treat the same items as duplicates.
void PomeloMultiReward_UICtrl::buildEntries() {
  const MultiRewardTables t = tables();
  m_datas = m_builder.Build(
      t,
      [this](const std::string& address) -> const platform::SpriteAtlas* {
        const auto it = m_itemAtlases.find(address);
        return it == m_itemAtlases.end() ? nullptr : it->second->Atlas();
      },
      m_pointAtlas ? m_pointAtlas->Atlas() : nullptr);
}

// Fills the pieces from m_pieceIdx on and turns off those left over. With five pieces and seven
// entries, the first page ends at 5; the second fills two pieces, turns off three and ends at 7,
// so the next touch closes. A destroyed piece is skipped without using up an entry.
void PomeloMultiReward_UICtrl::fillPage() {
  for (const platform::Ref<PomeloMultiRewardPiece_UICtrl>& ref : m_pieces) {
    PomeloMultiRewardPiece_UICtrl* piece = Live(ref);
    if (piece == nullptr) continue;
    if (static_cast<std::size_t>(m_pieceIdx) >= m_datas.size()) {
      piece->OFF();
      continue;
    }
    piece->Clear();
    piece->ON();
    piece->SetData(*m_datas[static_cast<std::size_t>(m_pieceIdx)]);
    ++m_pieceIdx;
  }
}

Routine PomeloMultiReward_UICtrl::co_exchanges() {
  // Set before the loop, because pieces without an exchange answer inside StartExchange. With
  // three pieces and one exchange, two answers bring the count to 1 during the loop, and the last
  // one ends the wait.
  m_exchangesLeft = static_cast<int>(m_pieces.size());
  const platform::Ref<PomeloMultiReward_UICtrl> self(this);
  const VoidDelegate<bool> onEnd = [self](bool exchanged) {
    PomeloMultiReward_UICtrl* popup = Live(self);
    if (popup == nullptr) return;
    --popup->m_exchangesLeft;
    platform::GameObject* notice = Live(popup->m_exChangeMentObj);
    if (exchanged && notice != nullptr && !notice->ActiveSelf()) notice->SetActive(true);
  };
  for (const platform::Ref<PomeloMultiRewardPiece_UICtrl>& ref : m_pieces) {
    if (PomeloMultiRewardPiece_UICtrl* piece = Live(ref)) {
      piece->StartExchange(onEnd);
    } else {
      // A destroyed piece was counted too, so it is answered for here; otherwise the wait would
      // not end.
      onEnd(false);
    }
  }
  while (m_exchangesLeft > 0) co_yield platform::WaitNextFrame{};
}

Routine PomeloMultiReward_UICtrl::co_open() {
  LockInput();
  m_pieceIdx = 0;
  // Holds the opening timeline at its first frame while the atlases load.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  co_yield std::static_pointer_cast<platform::IAsync>(m_chain);
  buildEntries();
  fillPage();
  co_yield co_play(Live(m_openPD));
  co_yield co_exchanges();
  UnlockInput();
}

void PomeloMultiReward_UICtrl::onTouch() {
  if (static_cast<std::size_t>(m_pieceIdx) < m_datas.size()) {
    platform::StartRoutine(*this, co_nextPage());
  } else {
    platform::StartRoutine(*this, co_close());
  }
}

Routine PomeloMultiReward_UICtrl::co_nextPage() {
  LockInput();
  fillPage();
  // An exchange on the previous page may have left the notice on.
  SetActive(Live(m_exChangeMentObj), false);
  co_yield co_play(Live(m_reloadPD));
  co_yield co_exchanges();
  UnlockInput();
}

// The popup removes itself as the last step, so the marks, the close listener and the input lock
// are dealt with before that. Clearing the user's set also drops marks of items this popup did not
// show.
Routine PomeloMultiReward_UICtrl::co_close() {
  LockInput();
  co_yield co_play(Live(m_closePD));
  m_builder.ClearCopy();
  if (PomeloGame::__IsExist()) PomeloGame::UserNewItems().clear();
  if (m_onClose) m_onClose();
  UnlockInput();
  if (ModalPanel* modal = Live(m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(GetGameObject());
  }
}

// --- spawning ----------------------------------------------------------------

PomeloMultiReward_UICtrl* PomeloRewardUI::Spawn() {
  ModalSystem* modal = ModalSystem::FW();
  // No modal system, a configuration of another type and an empty MutliRewardUI all end in the
  // same log line. A failed spawn or an object without the popup component also gives null, but
  // logs nothing here.
  auto* config = modal != nullptr ? dynamic_cast<PomeloModalConfig*>(modal->GameCfg()) : nullptr;
  platform::GameObject* origin = config != nullptr ? config->MutliRewardUI.Get() : nullptr;
  if (origin == nullptr) {
    OpalLog::Error("[Pomelo] PomeloRewardUI.Spawn(): Reject, the game's modal configuration has no MutliRewardUI!");
    return nullptr;
  }
  platform::GameObject* spawned = OpalAuto::Spawn(origin);
  return spawned != nullptr ? spawned->GetComponent<PomeloMultiReward_UICtrl>() : nullptr;
}

// --- reward box --------------------------------------------------------------

void PomeloRewardBoxUI_Ctrl::initialize() { m_modal = GetGameObject().GetComponent<ModalPanel>(); }

void PomeloRewardBoxUI_Ctrl::Show(PomeloMultiReward_UICtrl& rewardUI) {
  OpalApp::RunCo(co_show(platform::Ref<PomeloRewardBoxUI_Ctrl>(this), platform::Ref<PomeloMultiReward_UICtrl>(&rewardUI)));
}

// Static and working through references, so it does not depend on the box staying alive. If the
// box is gone before it could be shown, the popup is not opened either.
Routine PomeloRewardBoxUI_Ctrl::co_show(platform::Ref<PomeloRewardBoxUI_Ctrl> box,
                                        platform::Ref<PomeloMultiReward_UICtrl> rewardUI) {
  if (Live(box) == nullptr) co_return;
  box->GetGameObject().SetActive(false);
  if (auto* binder = box->GetGameObject().GetComponent<AtlasedSpriteBinderCollector>()) {
    co_yield binder->WaitReadyAsync();
  }
  if (Live(box) == nullptr) co_return;
  box->GetGameObject().SetActive(true);
  co_yield co_play(Live(box->m_director));
  // The popup opens even if the box was destroyed during its timeline. Its opening routine runs on
  // the popup itself, not on the box that is about to close.
  if (PomeloMultiReward_UICtrl* popup = Live(rewardUI)) {
    popup->GetGameObject().SetActive(true);
    platform::StartRoutine(*popup, popup->co_open());
  }
  if (PomeloRewardBoxUI_Ctrl* self = Live(box)) {
    if (ModalPanel* modal = Live(self->m_modal)) {
      modal->Close();
    } else {
      platform::World::Current()->Destroy(self->GetGameObject());
    }
  }
}
