/*
 * Runs the gold and ruby shop tabs, from loading their icons to showing what was bought. `PreOpen`
 * loads the sprites, `ShowUI` builds the list from the goods table and `HideUI` destroys it. A
 * click on a row or cell goes through `onClicked` to the tab's `co_purchase`, which waits for the
 * answer in `co_confirm`, buys, shows the reward and updates the package's buy limit. Gold is
 * bought with a server request and rubies through the store. Tabs and popups can vanish during a
 * wait, so the routines look them up with `Live` afterwards.
 */
#include "shop/goods_tabs.h"

#include <memory>

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/text/format.h"
#include "platform/ui/layout_group.h"
#include "shop/shop_requests.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetActive(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = Live(object)) o->SetActive(on);
}

// Every listed row, spaced as the content's vertical layout spaces them,
// so the list scrolls to its last row.
void FitContent(platform::RectTransform& content) {
  // With padding 10 above and below, spacing 5 and three rows 100 high, the height is 20 + 300 +
  // 10 = 330. Without a layout group only the row heights count.
  const auto* layout = content.GetGameObject().GetComponent<platform::VerticalLayoutGroup>();
  const float spacing = layout != nullptr ? layout->Spacing() : 0.0f;
  float height = layout != nullptr ? layout->Padding().top + layout->Padding().bottom : 0.0f;
  int rows = 0;
  for (platform::GameObject* child : content.GetGameObject().Children()) {
    // Rows that `clearList` destroyed earlier in the same build may still be children here, and
    // counting them would make the list too tall.
    if (!child->ActiveSelf() || child->IsDestroyed()) continue;
    if (const platform::RectTransform* rect = platform::FindRectTransform(*child)) {
      height += rect->SizeDelta().y;
      ++rows;
    }
  }
  // The spacing lies between rows, one fewer than their number. The test keeps an empty list from
  // subtracting a spacing.
  if (rows > 1) height += spacing * static_cast<float>(rows - 1);
  content.SetSizeDelta({content.SizeDelta().x, height});
  // The layout runs again once the content has its new size.
  if (auto* group = content.GetGameObject().GetComponent<platform::VerticalLayoutGroup>()) group->SetLayout();
}

}  // namespace

// --- shared list ------------------------------------------------------------------------

template <class K, class Package, class Group, class Single, class PackagePopup>
PomeloShop_UICtrl* CShopGoodsTab<K, Package, Group, Single, PackagePopup>::parent() const {
  // Null before `PreOpen` has set the popup, and again once the popup is gone.
  return Live(m_parentUI);
}

// Loads the sprites one step at a time before the rows need them. It goes through the whole table,
// including rows that `listed` would leave out of the list.
template <class K, class Package, class Group, class Single, class PackagePopup>
Routine CShopGoodsTab<K, Package, Group, Single, PackagePopup>::PreOpen(PomeloShop_UICtrl& shop) {
  m_parentUI = &shop;
  SetActive(NpcMentPanel, false);
  const std::vector<Row>* table = K::Table();
  const platform::Ref<PomeloShop_UICtrl> popup(&shop);
  // The piles every row shows come from the point atlas, whatever the rows
  // carry.
  {
    auto step = std::static_pointer_cast<IOpalAsync>(shop.GetPileAsset());
    co_yield std::move(step);
  }
  if (table == nullptr) co_return;
  for (const Row& row : *table) {
    // The popup is looked up again around each wait, and loading stops quietly when it has closed.
    PomeloShop_UICtrl* s = Live(popup);
    if (s == nullptr) co_return;
    {
      auto step = std::static_pointer_cast<IOpalAsync>(s->GetItemAsset(row.Items));
      co_yield std::move(step);
    }
    s = Live(popup);
    if (s == nullptr) co_return;
    {
      auto step = std::static_pointer_cast<IOpalAsync>(s->GetPointAsset(row.Points));
      co_yield std::move(step);
    }
  }
}

// The list is built anew at each show, so the rows and their buy limits reflect the current state.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::ShowUI() {
  SetActive(m_scrollPanel, true);
  buildList();
}

// Packages come first, then the single goods packed into groups, each in table order. Any old list
// is cleared first, so this can also be called while the tab is showing, as the ruby tab does
// after a store reload.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::buildList() {
  clearList();
  platform::RectTransform* content = Live(m_contentRT);
  const std::vector<Row>* table = K::Table();
  if (content == nullptr || table == nullptr) return;
  const platform::Ref<CShopGoodsTab> self(this);
  // All rows and cells share this one callback, which finds the tab again at click time.
  const auto click = VoidDelegate<const Row&>([self](const Row& goods) {
    if (CShopGoodsTab* tab = Live(self)) tab->onClicked(goods);
  });
  if (const Package* prefab = m_packageUIPrefab.Get()) {
    for (const Row& row : *table) {
      if (!row.IsPackage || !listed(row)) continue;
      Package* piece = OpalAuto::SpawnT(prefab, content->GetGameObject());
      if (piece == nullptr) continue;
      piece->GetGameObject().SetActive(true);
      piece->Init(row.UID);
      piece->AddListener(click);
      m_packageUIs.emplace_back(piece);
    }
  }
  if (const Group* prefab = m_pieceUIGroupPrefab.Get()) {
    for (const Row& row : *table) {
      if (row.IsPackage || !listed(row)) continue;
      Group* group = Live(m_pieceUIGroup);
      // A new group is spawned only when there is none or the current one is full. With three
      // cells per group, seven single goods make three groups, the last showing one cell.
      if (group == nullptr || !group->HasPiece()) {
        group = OpalAuto::SpawnT(prefab, content->GetGameObject());
        // If the spawn fails, this row is skipped and the next row tries again.
        if (group == nullptr) continue;
        group->GetGameObject().SetActive(true);
        m_pieceUIGroup = group;
        // `Setup` has to come before the first `GetPiece`, since a group that was not set up
        // reports no free cell.
        group->Setup();
        m_pieceUIGroups.emplace_back(&group->GetGameObject());
      }
      auto* piece = group->GetPiece();
      if (piece == nullptr) continue;
      piece->Init(row.UID);
      piece->AddListener(click);
      m_pieceUIs.emplace_back(piece);
    }
  }
  // Measured last, when all rows are in place.
  FitContent(*content);
}

template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::HideUI() {
  SetActive(m_scrollPanel, false);
  SetActive(NpcMentPanel, false);
  clearList();
}

// Single cells belong to their groups, so destroying the groups removes them too, and `m_pieceUIs`
// is merely emptied. Forgetting the current group makes the next build start with a fresh one.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::clearList() {
  platform::World* world = platform::World::Current();
  for (const auto& row : m_packageUIs) {
    if (Package* p = Live(row)) world->Destroy(p->GetGameObject());
  }
  m_packageUIs.clear();
  for (const auto& row : m_pieceUIGroups) {
    if (platform::GameObject* o = Live(row)) world->Destroy(*o);
  }
  m_pieceUIGroups.clear();
  m_pieceUIGroup = {};
  m_pieceUIs.clear();
}

// Stops the movement first, or leftover scrolling could carry the content away from its start
// again. The horizontal position is kept.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::ResetScrollRT() {
  platform::RectTransform* content = Live(m_contentRT);
  if (content == nullptr) return;
  if (platform::ScrollRect* scroll = Live(m_scrollRT)) scroll->StopMovement();
  content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
}

// Only packages show a buy limit, so the single cells have nothing to update.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::OnRefresh() {
  for (auto it = m_packageUIs.rbegin(); it != m_packageUIs.rend(); ++it) {
    if (Package* p = Live(*it)) p->UpdateInfo();
  }
}

// Only package rows are searched, so a purchase of single goods changes nothing here. The same
// holds when the list was cleared in the meantime.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::updatePackage(std::uint32_t shopUID) {
  for (const auto& row : m_packageUIs) {
    Package* p = Live(row);
    if (p != nullptr && p->GetUID() == shopUID) {
      p->UpdateInfo();
      return;
    }
  }
}

// Clicks are dropped while `IsPurchasing` holds. `co_purchase` takes the row by value, so the
// purchase keeps its data even if the clicked cell is destroyed.
template <class K, class Package, class Group, class Single, class PackagePopup>
void CShopGoodsTab<K, Package, Group, Single, PackagePopup>::onClicked(const Row& goods) {
  if (IsPurchasing()) return;
  m_purchaseCO = platform::StartRoutine(*this, co_purchase(goods));
}

// Opens the popup for the kind of goods and waits, frame by frame, until its callback has written
// the answer. The answer is shared because the callback and this routine may end in either order.
// Without a popup the routine ends with no answer, which the callers take as a no.
template <class K, class Package, class Group, class Single, class PackagePopup>
Routine CShopGoodsTab<K, Package, Group, Single, PackagePopup>::co_confirm(const Row& goods,
                                                                          std::shared_ptr<std::optional<bool>> answer) {
  const auto onEnd = VoidDelegate<bool>([answer](bool yes) { *answer = yes; });
  if (goods.IsPackage) {
    PackagePopup* popup = Live(PurchasePackageUI);
    if (popup == nullptr) co_return;
    popup->OpenUI(goods, onEnd);
  } else {
    Single* popup = Live(PurchaseUI);
    if (popup == nullptr) co_return;
    popup->OpenUI(goods, onEnd);
  }
  while (!answer->has_value()) co_yield platform::WaitNextFrame{};
}

// --- gold -------------------------------------------------------------------------------

Routine PomeloGoldShop_UICtrl::co_purchase(Row goods) {
  // The purchase goes through the confirm popup, the ruby check, the server request, the reward
  // popup and the row's new buy limit. Each failed step ends the routine.
  const platform::Ref<PomeloGoldShop_UICtrl> self(this);
  SetActive(NpcMentPanel, true);
  SetLabel(NpcMentText.Get(), "#ID_NPC_MENT_GOLD_SHOP_PURCHASE", LocArgs{platform::Format("{0:#,##0}", goods.Price)});
  auto answer = std::make_shared<std::optional<bool>>();
  {
    auto step = co_confirm(goods, answer);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr || !answer->value_or(false)) co_return;
  // Checked before anything is sent. With 100 rubies and a price of 120, the player is offered the
  // ruby tab instead: the first action switches to it, the second does nothing.
  if (PomeloGame::MyTotalRuby() < goods.Price) {
    MsgBox::Builder()
        .SetMessage("#ID_RUBY_BUY_QUESTIONS")
        .SetActions({[self] {
                       PomeloGoldShop_UICtrl* tab = Live(self);
                       if (PomeloShop_UICtrl* shop = tab != nullptr ? tab->parent() : nullptr) shop->ChangeToRubyShop();
                     },
                     VoidDelegate<>{}})
        .Build();
    co_return;
  }
  IPomeloProtocol* req = PomeloRPC::REQ();
  // Tested before `ShowBusy`, so this exit cannot leave the busy display on.
  if (req == nullptr) co_return;
  // Both values are shared with the reply callback, which may run after this routine has ended.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseGold(goods.UID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    {
      auto step = AwaitOperation(std::move(op), answered);
      co_yield std::move(step);
    }
  }
  // The busy display goes off before the checks below, so it is cleared even when no answer came
  // or the tab is gone.
  HideBusy();
  // Without an answer the result is unknown, so neither a reward nor a failure message is shown.
  if (!*answered || Live(self) == nullptr) co_return;
  if (*error != PomeloREQError::NONE) {
    MsgBox::Builder().SetMessage("#ID_MSG_BUY_FAILD").SetActions({VoidDelegate<>{}}).Build();
    co_return;
  }
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
    // The reward popup is filled from the routine's own copy of the row, not from the reply. A
    // package adds its items and points to the gold.
    reward->AddReward(PointInfo(PointKind::GOLD, goods.RewardGold));
    if (goods.IsPackage) {
      reward->AddReward(goods.Items);
      reward->AddReward(goods.Points);
    }
    reward->OpenUI();
  }
  updatePackage(goods.UID);
}

// --- ruby -------------------------------------------------------------------------------

bool PomeloRubyShop_UICtrl::listed(const Row& row) const {
  // A row shows only while the store has its product active; without the store object the ruby
  // list is empty.
  return PomeloIAP::__IsExist() && PomeloIAP::FW()->IsActiveProduct(row.ProductID);
}

Routine PomeloRubyShop_UICtrl::co_purchase(Row goods) {
  const platform::Ref<PomeloRubyShop_UICtrl> self(this);
  SetActive(NpcMentPanel, true);
  // Without a store price the label keeps its former text.
  if (const std::optional<std::string> price = RubyGoodsKind::PriceText(goods)) {
    SetLabel(NpcMentText.Get(), "#ID_NPC_MENT_RUBY_SHOP_PURCHASE", LocArgs{*price});
  }
  auto answer = std::make_shared<std::optional<bool>>();
  {
    auto step = co_confirm(goods, answer);
    co_yield std::move(step);
  }
  // A missing answer counts as a no. The store object is tested after the confirm popup, since it
  // is needed only from here on.
  if (Live(self) == nullptr || !answer->value_or(false) || !PomeloIAP::__IsExist()) co_return;
  // `BuyFromStore` leaves its outcome in this shared object, which is read once the step has
  // ended.
  auto store = std::make_shared<shop_requests::StorePurchase>();
  {
    auto step = shop_requests::BuyFromStore(goods.ProductID, store);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) co_return;
  if (*store->bought) {
    if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
      reward->AddReward(goods.RewardRuby);
      if (goods.IsPackage) {
        reward->AddReward(goods.Items);
        reward->AddReward(goods.Points);
      }
      reward->OpenUI();
    }
    updatePackage(goods.UID);
    co_return;
  }
  // Only an unsold product leads to a reload of the store list; other failed purchases end here.
  if (!store->Unsold()) co_return;
  // The tab is rebuilt without the product, the scroll left where it was.
  auto step = shop_requests::ReloadStoreList([self](bool ok) {
    // A failed reload keeps the rows already shown. After a good one, `listed` drops the products
    // that are no longer active.
    if (PomeloRubyShop_UICtrl* tab = Live(self); tab != nullptr && ok) tab->buildList();
  });
  co_yield std::move(step);
}

// --- empty tabs ---------------------------------------------------------------------------

void PomeloShopEmptyTab_UICtrl::ShowUI() {
  // An empty tab has no list to build or clear, so showing and hiding it only switches its panel.
  if (platform::GameObject* panel = Live(m_panel)) panel->SetActive(true);
}
void PomeloShopEmptyTab_UICtrl::HideUI() {
  if (platform::GameObject* panel = Live(m_panel)) panel->SetActive(false);
}

// The tab template's bodies are in this source file, so both tabs need their instantiation here,
// and a further tab needs one too.
template class CShopGoodsTab<GoldGoodsKind, PomeloGoldShopPackagePiece_UICtrl, PomeloGoldShopPieceUIGroup_Ctrl,
                             PomeloGoldShopPurchase_UICtrl, PomeloGoldShopPurchasePackage_UICtrl>;
template class CShopGoodsTab<RubyGoodsKind, PomeloRubyShopPackagePiece_UICtrl, PomeloRubyShopPieceUIGroup_Ctrl,
                             PomeloRubyShopPurchase_UICtrl, PomeloRubyShopPurchasePackage_UICtrl>;
