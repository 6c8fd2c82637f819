/*
 * Fills set rows and item rows from the info structs handed to them and turns button touches into
 * callbacks carrying the row's index. SetUI stores the index and goes on to UpdateUI, which
 * replaces the stored info and redraws through show(), so a later refresh keeps the index. Work
 * that lasts over frames runs as routines: the complete animation of a set row and the purchase of
 * an item row. A row can be gone by the time a callback or routine resumes, so it is held by Ref
 * and checked with Live before use.
 */
#include "collections/book/collection_book_rows.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"
#include "town/world/town_menu.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Skips an object that is not live, so a row lacking one of its parts still draws the rest.
void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}
template <class T>
void ShowOf(const platform::Ref<T>& c, bool active) {
  if (T* p = Live(c)) p->GetGameObject().SetActive(active);
}

// A box of `actions.size()` buttons; `*chosen` is the index pressed.
void Ask(const std::string& message, LocArgs args, std::size_t buttons, std::shared_ptr<std::optional<std::size_t>> chosen) {
  std::vector<VoidDelegate<>> actions;
  // Each button only writes its index; the asking routine polls the value every frame. The pointer
  // is captured by value, so a touch stays valid even if that routine has already ended.
  for (std::size_t i = 0; i < buttons; ++i) actions.emplace_back([chosen, i] { *chosen = i; });
  MsgBox::Builder b;
  if (args.empty()) {
    b.SetMessage(message);
  } else {
    b.SetMessage(message, std::move(args));
  }
  b.SetActions(std::move(actions)).Build();
}

// The single button carries an empty delegate, because no caller waits for the answer.
void Tell(const std::string& message) { MsgBox::Builder().SetMessage(message).SetActions({VoidDelegate<>{}}).Build(); }

}  // namespace

// ---- set row ----------------------------------------------------------------------------

void CollectionBookFullSetPiece_UICtrl::initialize() {
  // The listener holds a Ref instead of the bare this pointer, so a touch arriving after the row
  // is gone finds nothing and returns.
  const platform::Ref<CollectionBookFullSetPiece_UICtrl> self(this);
  if (platform::Button* b = m_selectBtn.Get()) b->OnClick().AddListener([self] {
      CollectionBookFullSetPiece_UICtrl* row = Live(self);
      if (row == nullptr) return;
      // Called through a copy, so a listener may replace OnClick or destroy the row during the
      // call. The index is read at touch time, which lets SetUI renumber the row without
      // subscribing again.
      const VoidDelegate<int> listeners = row->OnClick;
      if (listeners) listeners(row->m_index);
    });
}

void CollectionBookFullSetPiece_UICtrl::SetUI(int index, CCollectionBookFullSetPieceInfo info) {
  m_index = index;
  UpdateUI(std::move(info));
}

void CollectionBookFullSetPiece_UICtrl::UpdateUI(CCollectionBookFullSetPieceInfo info) {
  m_pieceInfo = std::move(info);
  show();
}

void CollectionBookFullSetPiece_UICtrl::show() {
  if (!m_pieceInfo) return;
  const CCollectionBookFullSetPieceInfo& info = *m_pieceInfo;
  if (platform::Text* t = Live(m_nameText)) t->SetText(info.m_name);
  Show(m_redDot, info.m_redDotCount > 0);
  if (platform::Text* t = Live(m_abilitieText)) {
    t->GetGameObject().SetActive(!info.m_strAbilitie.empty());
    if (!info.m_strAbilitie.empty()) t->SetText(info.m_strAbilitie);
  }
  // A set with 3 of its 5 items owned reads 3/5.
  if (platform::Text* t = Live(m_countText)) t->SetText(platform::Format("{0}/{1}", info.m_hasCount, info.m_maxCount));
  Show(m_completeImg, info.IsComplete());
  // The earlier run is stopped first, so two routines never wait on the same director. Each
  // refresh of a complete row plays the animation again from the start; a row filled while
  // inactive does not play it.
  stopComplete();
  if (info.IsComplete() && GetGameObject().ActiveInHierarchy()) m_completeCO = platform::StartRoutine(*this, co_complete());
}

Routine CollectionBookFullSetPiece_UICtrl::co_complete() {
  if (platform::PlayableDirector* pd = Live(m_completePD)) {
    const platform::Ref<platform::PlayableDirector> ref(pd);
    pd->SetTime(0.0);
    pd->Play();
    while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  m_completeCO.reset();
}

// Also called from disable(), so no run is left behind on a hidden row.
void CollectionBookFullSetPiece_UICtrl::stopComplete() {
  if (m_completeCO) platform::StopRoutine(*m_completeCO);
  m_completeCO.reset();
}

void CollectionBookFullSetPiece_UICtrl::SetSelect(bool select) {
  Show(m_normalImg, !select);
  Show(m_selectImg, select);
}

// The stored count never drops below zero through here. Going from 2 to 1 keeps the dot, from 1 to
// 0 hides it.
void CollectionBookFullSetPiece_UICtrl::DecRedDotCount() {
  if (!m_pieceInfo || m_pieceInfo->m_redDotCount <= 0) return;
  m_pieceInfo->m_redDotCount -= 1;
  Show(m_redDot, m_pieceInfo->m_redDotCount > 0);
}

// ---- item row ---------------------------------------------------------------------------

void CollectionBookItemPiece_UICtrl::initialize() {
  const platform::Ref<CollectionBookItemPiece_UICtrl> self(this);
  if (platform::Button* b = m_selectBtn.Get()) b->OnClick().AddListener([self] {
      CollectionBookItemPiece_UICtrl* row = Live(self);
      if (row == nullptr) return;
      const VoidDelegate<int> listeners = row->OnClick;
      if (listeners) listeners(row->m_index);
    });
}

void CollectionBookItemPiece_UICtrl::SetUI(int index, CCollectionBookItemPieceInfo info) {
  m_index = index;
  UpdateUI(std::move(info));
}

void CollectionBookItemPiece_UICtrl::UpdateUI(CCollectionBookItemPieceInfo info) {
  m_pieceInfo = std::move(info);
  show();
}

void CollectionBookItemPiece_UICtrl::show() {
  if (!m_pieceInfo) return;
  const CCollectionBookItemPieceInfo& info = *m_pieceInfo;
  // Item 1203 gets the text key #ID_ITEM_1203.
  SetLabel(Live(m_nameText), platform::Format("#ID_ITEM_{0}", info.m_itemUID));
  if (platform::Image* icon = Live(m_iconImg)) icon->SetSprite(info.m_sprite);
  Show(m_redDot, info.m_isRedDot);
  Show(m_inactiveFrameImg, !info.m_hasItem);
  // An owned item needs no way to gain it, so both the panel and the purchase button are hidden
  // and the rest is skipped.
  if (info.m_hasItem) {
    Show(m_gainPanel, false);
    ShowOf(m_gainPurchaseBtn, false);
    return;
  }
  const bool buyable = info.IsBuyable();
  Show(m_gainPanel, !buyable);
  ShowOf(m_gainText, !buyable);
  ShowOf(m_gainPurchaseBtn, buyable);
  ShowOf(m_gainPurchaseText, buyable);
  const LocArgs args{info.m_gainValue};
  switch (info.m_gainType) {
    case CollectionBookGainType::StageClear:
    case CollectionBookGainType::Craft:
      // TextKey drops a leading # before one is added, so the key has exactly one whether or not
      // the table's text starts with it.
      SetLabel(Live(m_gainText), "#" + collection_book::TextKey(info.m_gainDesc), args);
      break;
    case CollectionBookGainType::Gold:
    case CollectionBookGainType::Ruby: {
      if (platform::Button* b = Live(m_gainPurchaseBtn)) {
        const platform::Ref<CollectionBookItemPiece_UICtrl> self(this);
        const bool gold = info.m_gainType == CollectionBookGainType::Gold;
        // show() runs on every refresh; without clearing, listeners would pile up and one touch
        // would call the handler several times.
        b->OnClick().RemoveAllListeners();
        b->OnClick().AddListener([self, gold] {
          CollectionBookItemPiece_UICtrl* row = Live(self);
          if (row == nullptr) return;
          if (gold) {
            row->onClickedPurchaseGold();
          } else {
            row->onClickedPurchaseRuby();
          }
        });
      }
      SetLabel(Live(m_gainPurchaseText), "#" + collection_book::TextKey(info.m_gainDesc), args);
      break;
    }
  }
}

// Changes the stored info as well as the picture, so IsRedDot() agrees with what is shown.
void CollectionBookItemPiece_UICtrl::DisableRedDot() {
  if (m_pieceInfo) m_pieceInfo->m_isRedDot = false;
  Show(m_redDot, false);
}

void CollectionBookItemPiece_UICtrl::startPurchase() {
  if (m_purchasing || !m_pieceInfo) return;
  // Marked running before the routine's first step, which may end it.
  m_purchasing = true;
  platform::StartRoutine(*this, co_purchase());
}

Routine CollectionBookItemPiece_UICtrl::co_purchase() {
  // Clears the running mark on every way out, whether by co_return or by the routine's frame being
  // destroyed during a wait. Without it the row would ignore all later purchase touches.
  struct Forget {
    platform::Ref<CollectionBookItemPiece_UICtrl> row;
    ~Forget() {
      if (CollectionBookItemPiece_UICtrl* r = Live(row)) r->m_purchasing = false;
    }
  } forget{platform::Ref<CollectionBookItemPiece_UICtrl>(this)};
  const platform::Ref<CollectionBookItemPiece_UICtrl> self(this);
  // Copied now because a refresh during the waits may replace m_pieceInfo; the reward must name
  // the item that was asked about.
  const std::uint32_t itemUID = m_pieceInfo ? m_pieceInfo->m_itemUID : 0;
  const PersistentShopData* shop = PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr;
  // The price asked and checked is the goods' own: what the server takes.
  const std::optional<collection_book::PurchaseQuote> quote =
      collection_book::QuoteFor(shop != nullptr ? shop->GetCollectionBookGoods(itemUID) : nullptr);
  if (!quote) {
    Tell("#ID_MSG_BUY_FAILD");
    co_return;
  }
  auto chosen = std::make_shared<std::optional<std::size_t>>();
  Ask(quote->QuestionKey(), LocArgs{platform::Format("{0:#,##0}", quote->price)}, 2, chosen);
  while (!chosen->has_value()) co_yield platform::WaitNextFrame{};
  // Only the first button, index 0, goes on with the purchase.
  if (**chosen != 0) co_return;
  // The balance is read after the player has answered, so it is the one held at that moment. A
  // shortfall ends this purchase whichever button is chosen next; after visiting the shop the
  // player has to touch the row again.
  if (!quote->Affordable(PomeloGame::MyPoints().Get(PointKind::GOLD), PomeloGame::MyTotalRuby())) {
    auto shopChoice = std::make_shared<std::optional<std::size_t>>();
    Ask(quote->LackKey(), {}, 2, shopChoice);
    while (!shopChoice->has_value()) co_yield platform::WaitNextFrame{};
    if (**shopChoice == 0) {
      // The hook may be unset, in which case no shop opens. The currency follows the goods' price
      // type, not the gain type the row shows.
      const auto& open = quote->priceType == CollectionBookPriceType::RUBY ? TownShopHooks::__OpenRubyShop
                                                                          : TownShopHooks::__OpenGoldShop;
      if (open) open();
    }
    co_return;
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // Both values are shared with the callback, so a late answer still writes to live memory after
  // this routine has ended.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseCollectionBookItem(quote->goodsUID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  // Comes before the outcomes below, so none of them returns with the busy state still on.
  HideBusy();
  // With no answer the outcome is unknown, so neither the failure box nor the reward appears and
  // OnPurchased is not raised.
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    Tell("#ID_MSG_BUY_FAILD");
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    reward->AddReward(RewardItemInfo{itemUID, 1});
    reward->OpenUI();
  }
  // The row is looked up again after the wait; the reward popup above appears even if the row is
  // gone. IsPurchasing() is still true while these listeners run, since the mark is cleared when
  // the routine ends.
  if (CollectionBookItemPiece_UICtrl* row = Live(self)) {
    const VoidDelegate<int> listeners = row->OnPurchased;
    if (listeners) listeners(row->m_index);
  }
}

void RegisterCollectionBookRowTypes() {
  platform::ComponentRegistry::Register<CollectionBookFullSetPiece_UICtrl>("CollectionBookFullSetPiece_UICtrl");
  platform::ComponentRegistry::Register<CollectionBookItemPiece_UICtrl>("CollectionBookItemPiece_UICtrl");
}
