/*
 * Sells items and points for gold in one tab of the shop. PreOpen waits for the atlases that the
 * goods need, ShowUI spawns a row for each goods, and a press on a row starts co_purchase. That
 * routine goes through the count limit, the confirm popup, the gold check, the request and the
 * reward popup in this order, and can stop at each step before the last. m_purchasing spans the
 * whole run and is cleared on each way out while the tab is alive, so purchases do not overlap.
 */
#include "shop/game_item_tab.h"

#include <memory>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "shop/event_rules.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Null when the game is not up, so callers have to test the result before reading the table.
const PersistentShopData* Shop() { return PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr; }

// Both the id and the count must be set. A goods with an item of count 0 and 300 points is
// therefore shown as 300 points.
bool ShowsItem(const PersistentGameItemShopGoods& g) { return g.Item.UID != 0 && g.Item.Count != 0; }
bool ShowsPoint(const PersistentGameItemShopGoods& g) { return g.Point.Kind != PointKind::NONE && g.Point.Count != 0; }

// Price "#,##0" and the item's (else the point's) icon and label; a goods
// with neither leaves the icon as it was.
void Present(const PersistentGameItemShopGoods& g, platform::Text* price, platform::Image* image, platform::Text* text) {
  if (price != nullptr) price->SetText(platform::Format("{0:#,##0}", g.Price));
  std::optional<IconData> icon;
  if (ShowsItem(g)) {
    if (const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::ItemAtlas(g.Item.UID)) {
      icon = CPomeloUIHelper::__GetIconData(*atlas, g.Item);
    } else {
      // Without an atlas the count is still shown, with no sprite, so the row tells how many are
      // sold.
      icon = IconData{nullptr, CPomeloUIHelper::ItemCountText(g.Item.Count)};
    }
  } else if (ShowsPoint(g)) {
    if (const platform::SpriteAtlas* atlas = PomeloShop_UICtrl::PointAtlas()) {
      icon = CPomeloUIHelper::__GetIconData(*atlas, g.Point);
    } else {
      icon = IconData{nullptr, CPomeloUIHelper::PointCountText(g.Point.Count)};
    }
  }
  if (!icon) return;
  if (image != nullptr) image->SetSprite(icon->first);
  if (text != nullptr) text->SetText(icon->second);
}

void SetActive(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = Live(object)) o->SetActive(on);
}

}  // namespace

// --- row ----------------------------------------------------------------------------------

void PomeloGameItemShopPiece_UICtrl::initialize() {
  const platform::Ref<PomeloGameItemShopPiece_UICtrl> self(this);
  if (platform::Button* b = m_pieceBtn.Get()) b->OnClick().AddListener([self] {
      PomeloGameItemShopPiece_UICtrl* p = Live(self);
      if (p != nullptr && p->m_onClicked && p->m_goodsInfo) p->m_onClicked(*p->m_goodsInfo);
    });
}

// Keeps its own copy of the goods for the click listener. If the UID is not in the table, a new
// row's m_goodsInfo stays empty and presses on it do nothing.
void PomeloGameItemShopPiece_UICtrl::Init(std::uint32_t shopUID) {
  m_shopUID = shopUID;
  const PersistentShopData* shop = Shop();
  const PersistentGameItemShopGoods* goods = shop != nullptr ? shop->GetGameItemShopInfo(shopUID) : nullptr;
  if (goods == nullptr) return;
  m_goodsInfo = *goods;
  Present(*goods, Live(m_priceText), Live(m_rewardImg), Live(m_rewardText));
}

// --- confirm popup ------------------------------------------------------------------------

void PomeloGameItemShopPurchase_UICtrl::OpenUI(const PersistentGameItemShopGoods& info, VoidDelegate<bool> onEnd) {
  beginOpening(std::move(onEnd));
  // The contents are filled in before playOpening, so the popup does not open with the previous
  // goods.
  Present(info, Live(m_priceText), Live(m_rewardImg), Live(m_rewardText));
  playOpening();
}

// --- tab ----------------------------------------------------------------------------------

Routine PomeloGameItemShop_UICtrl::PreOpen(PomeloShop_UICtrl& shop) {
  m_parentUI = &shop;
  SetActive(m_npcMentPanel, false);
  // Sorts the goods by the same item-before-point rule as Present, so the atlases requested are
  // the ones Present will look up.
  std::vector<RewardItemInfo> items;
  std::vector<PointInfo> points;
  if (const PersistentShopData* table = Shop()) {
    for (const PersistentGameItemShopGoods& g : table->GameItemShopGoodsTbl) {
      if (ShowsItem(g)) {
        items.push_back(g.Item);
      } else if (ShowsPoint(g)) {
        points.push_back(g.Point);
      }
    }
  }
  // The shop can be destroyed during the first wait, which would leave the reference parameter
  // dangling; after it, the shop is reached through this Ref alone.
  const platform::Ref<PomeloShop_UICtrl> popup(&shop);
  {
    auto step = std::static_pointer_cast<IOpalAsync>(shop.GetItemAsset(items));
    co_yield std::move(step);
  }
  PomeloShop_UICtrl* s = Live(popup);
  if (s == nullptr) co_return;
  {
    auto step = std::static_pointer_cast<IOpalAsync>(s->GetPointAsset(points));
    co_yield std::move(step);
  }
}

void PomeloGameItemShop_UICtrl::clearPieces() {
  for (const auto& ref : m_pieceUIs) {
    if (PomeloGameItemShopPiece_UICtrl* p = Live(ref)) platform::World::Current()->Destroy(p->GetGameObject());
  }
  m_pieceUIs.clear();
}

void PomeloGameItemShop_UICtrl::ShowUI() {
  SetActive(m_scrollPanel, true);
  // Clearing first lets ShowUI be called again without doubling the rows. It also comes before the
  // early return, so old rows do not linger when the table is absent.
  clearPieces();
  const PersistentShopData* table = Shop();
  const PomeloGameItemShopPiece_UICtrl* prefab = Live(m_pieceUIPrefab);
  platform::RectTransform* content = Live(m_contentRT);
  if (table == nullptr || prefab == nullptr || content == nullptr) return;
  const platform::Ref<PomeloGameItemShop_UICtrl> self(this);
  for (const PersistentGameItemShopGoods& g : table->GameItemShopGoodsTbl) {
    PomeloGameItemShopPiece_UICtrl* piece = OpalAuto::SpawnT(prefab, content->GetGameObject());
    if (piece == nullptr) continue;
    piece->GetGameObject().SetActive(true);
    piece->Init(g.UID);
    piece->AddListener(VoidDelegate<const PersistentGameItemShopGoods&>([self](const PersistentGameItemShopGoods& goods) {
      if (PomeloGameItemShop_UICtrl* tab = Live(self)) tab->onClicked(goods);
    }));
    m_pieceUIs.emplace_back(piece);
  }
}

void PomeloGameItemShop_UICtrl::HideUI() {
  SetActive(m_scrollPanel, false);
  SetActive(m_npcMentPanel, false);
  clearPieces();
}

void PomeloGameItemShop_UICtrl::ResetScrollRT() {
  platform::RectTransform* content = Live(m_contentRT);
  if (content == nullptr) return;
  // Movement is stopped before the position is set, or leftover scrolling speed would carry the
  // content away from the top again.
  if (platform::ScrollRect* scroll = Live(m_scrollRT)) scroll->StopMovement();
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

void PomeloGameItemShop_UICtrl::onClicked(const PersistentGameItemShopGoods& goods) {
  // One purchase at a time: a row pressed while one runs is ignored.
  if (m_purchasing) return;
  // Set before the routine starts: if co_purchase finished at once, setting the flag afterwards
  // would undo its clearing and block the tab for good.
  m_purchasing = true;
  platform::StartRoutine(*this, co_purchase(goods));
}

// Takes the goods by value, because the caller's reference points into a row that ShowUI or HideUI
// may destroy while this routine waits.
Routine PomeloGameItemShop_UICtrl::co_purchase(PersistentGameItemShopGoods goods) {
  const platform::Ref<PomeloGameItemShop_UICtrl> self(this);
  const auto end = [self] {
    if (PomeloGameItemShop_UICtrl* tab = Live(self)) tab->m_purchasing = false;
  };
  SetActive(m_npcMentPanel, true);
  SetLabel(Live(m_npcMentText), "#ID_NPC_MENT_GAMEITEM_SHOP_PURCHASE",
           LocArgs{platform::Format("{0:#,##0}", goods.Price)});
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // Falls back to a limit of 999 when there is no shared data.
  const std::int64_t maxCount = shared != nullptr ? shared->MaxGameItemCount : 999;
  const bool owned = goods.Item.UID != 0 && PomeloGame::MyUserInfo().Items.contains(goods.Item.UID);
  const std::uint32_t held = goods.Point.Kind != PointKind::NONE ? PomeloGame::MyPoints().Get(goods.Point.Kind) : 0u;
  if (event_rules::GameItemCountRefused(goods, held, owned, maxCount)) {
    MsgBox::Builder().SetMessage("#ID_MSG_MAX_GAME_ITEM_COUNT").SetActions({VoidDelegate<>{}}).Build();
    end();
    co_return;
  }
  // Empty means the player has not answered yet, which the loop below waits on; true or false is
  // the decision. Without a confirm popup the purchase counts as confirmed.
  auto answer = std::make_shared<std::optional<bool>>();
  if (PomeloGameItemShopPurchase_UICtrl* popup = Live(m_purchaseUI)) {
    popup->OpenUI(goods, VoidDelegate<bool>([answer](bool ok) { *answer = ok; }));
  } else {
    *answer = true;
  }
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
  if (Live(self) == nullptr) co_return;
  if (!**answer) {
    end();
    co_return;
  }
  // Checked after the confirmation, so it uses the balance of that moment. A price of 1,000 passes
  // with exactly 1,000 gold and is refused with 999. The first action of the box leads to the gold
  // shop, and the purchase ends without waiting for a choice.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < goods.Price) {
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[self] {
                       PomeloGameItemShop_UICtrl* tab = Live(self);
                       if (PomeloShop_UICtrl* shop = tab != nullptr ? Live(tab->m_parentUI) : nullptr) {
                         shop->ChangeToGoldShop();
                       }
                     },
                     VoidDelegate<>{}})
        .Build();
    end();
    co_return;
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    end();
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseGameItem(goods.UID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  HideBusy();
  if (Live(self) == nullptr) co_return;
  // An answer with an error shows the failure box; a request that ended with no answer stops here
  // without one.
  if (!*answered || *error != PomeloREQError::NONE) {
    if (*answered) MsgBox::Builder().SetMessage("#ID_MSG_BUY_FAILD").SetActions({VoidDelegate<>{}}).Build();
    end();
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    // The purchase stays open until the reward popup reports its closing, so rows pressed behind
    // it are still ignored. If the popup cannot be spawned, the purchase ends at once.
    auto waiting = std::make_shared<bool>(true);
    if (ShowsItem(goods)) reward->AddReward(goods.Item);
    if (ShowsPoint(goods)) reward->AddReward(goods.Point);
    reward->AddOnCloseListener(VoidDelegate<>([waiting] { *waiting = false; }));
    reward->OpenUI();
    while (*waiting) co_yield platform::WaitNextFrame{};
  }
  end();
}
