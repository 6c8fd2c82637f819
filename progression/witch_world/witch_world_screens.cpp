#include "progression/witch_world/witch_world_screens.h"

#include <memory>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/text/format.h"
#include "town/npc/witch_world_timer.h"
#include "town/world/town_menu.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void Show(const platform::Ref<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = Live(object)) o->SetActive(active);
}

bool Interactable(const platform::Ref<platform::CanvasGroup>& group) {
  const platform::CanvasGroup* g = Live(group);
  return g == nullptr || g->Interactable();
}

}  // namespace

// ---- stage buttons ----------------------------------------------------------------------

void TownWitchWorldStagePiece_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldStagePiece_UICtrl> self(this);
  if (platform::Button* b = m_button.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldStagePiece_UICtrl* piece = Live(self);
      if (piece == nullptr) return;
      const VoidDelegate<> listeners = piece->m_onClicked;
      if (listeners) listeners();
    });
}

void TownWitchWorldStagePiece_UICtrl::SetData(bool isClear, bool isDisable, int rewardPoint) {
  if (platform::Text* t = Live(m_pointText)) t->SetText(platform::Format("{0:#,##0}", rewardPoint));
  const bool current = !isClear && !isDisable;
  if (platform::Button* b = Live(m_button)) b->SetInteractable(current);
  Show(m_disablePanel, !isClear && isDisable);
  Show(m_enablePanel, current);
  Show(m_clearPanel, isClear);
  Show(m_pointPanel, !isClear);
}

// ---- ready popup ------------------------------------------------------------------------

void TownWitchWorldReadyPopup_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldReadyPopup_UICtrl* p = Live(self);
      if (p != nullptr && Interactable(p->m_canvasGroup)) p->CloseUI();
    });
  if (platform::Button* b = m_playBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->onClickedPlay();
    });
}

void TownWitchWorldReadyPopup_UICtrl::SetData(const PersistentWitchWorldData& witchData) {
  m_witchData = witchData;
  SetLabel(Live(m_title), "#" + witchData.m_title);
}

void TownWitchWorldReadyPopup_UICtrl::PostOpenImpl() {
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  if (main != nullptr && main->IsShutdown()) {
    if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
    return;
  }
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
}

void TownWitchWorldReadyPopup_UICtrl::onClickedPlay() {
  // A stage whose data has not arrived cannot start; a second press while
  // the start runs is the same press.
  if (!m_witchData || m_pendingShutdown) return;
  if (PomeloGame::MyPoints().Get(PointKind::HEART) == 0 && !HeartMgr::IsPassive()) {
    pendingShutdownON();
    const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
    MsgBox::Builder()
        .SetMessage("#ID_HEART_LACK")
        .SetActions({[self] {
                       if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->pendingShutdownOFF(false);
                       if (TownShopHooks::__OpenTownHeartShop) TownShopHooks::__OpenTownHeartShop();
                     },
                     [self] {
                       if (TownWitchWorldReadyPopup_UICtrl* p = Live(self)) p->pendingShutdownOFF(true);
                     }})
        .Build();
    return;
  }
  pendingShutdownON();
  platform::StartRoutine(*this, co_startMatch());
}

Routine TownWitchWorldReadyPopup_UICtrl::co_startMatch() {
  const platform::Ref<TownWitchWorldReadyPopup_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    pendingShutdownOFF(true);
    co_return;
  }
  const PersistentWitchWorldData witch = *m_witchData;
  auto answered = std::make_shared<bool>(false);
  auto ok = std::make_shared<bool>(false);
  auto bits = std::make_shared<std::uint32_t>(0);
  ShowBusy();
  {
    Routine op = req->StartMatch_Witch(witch.m_witchID, {}, [answered, ok, bits](bool result, std::uint32_t resultBits) {
      *answered = true;
      *ok = result;
      *bits = resultBits;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  if (Live(self) == nullptr) co_return;
  if (!*answered || !*ok) {
    pendingShutdownOFF(true);
    co_return;
  }
  MatchGame::SetViewType(MatchViewType::WITCH);
  MatchGame::SetBoosterPassive(*bits);
  MatchGame::SetWitchData(witch);
  if (WitchWorldHooks::__LoadStage) WitchWorldHooks::__LoadStage(witch);
}

void TownWitchWorldReadyPopup_UICtrl::pendingShutdownOFF(bool check) {
  m_pendingShutdown = false;
  if (check) decisionShutdown();
}

void TownWitchWorldReadyPopup_UICtrl::decisionShutdown() {
  if (m_pendingShutdown || !Interactable(m_canvasGroup)) return;
  TownWitchWorldMain_UICtrl* main = TownWitchWorldMain_UICtrl::UInst();
  if (main != nullptr && main->IsShutdown()) CloseUI();
}

// ---- main screen ------------------------------------------------------------------------

void TownWitchWorldMain_UICtrl::initialize() {
  s_inst = platform::Ref<TownWitchWorldMain_UICtrl>(this);
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  m_stateListener = VoidDelegate<WitchState>([self](WitchState state) {
    if (TownWitchWorldMain_UICtrl* m = Live(self)) m->onChangedState(state);
  });
  m_timeListener = VoidDelegate<int, int, int>([self](int h, int m, int s) {
    if (TownWitchWorldMain_UICtrl* main = Live(self)) main->onRemainTime(h, m, s);
  });
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      TownWitchWorldMain_UICtrl* m = Live(self);
      if (m != nullptr && Interactable(m->m_canvasGroup)) m->GetGameObject().SetActive(false);
    });
}

void TownWitchWorldMain_UICtrl::onDestroy() {
  unsubscribe();
  if (s_inst.Get() == this) s_inst = {};
}

void TownWitchWorldMain_UICtrl::unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  if (TownWitchWorldMgr* mgr = TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr) {
    mgr->RemoveOnChangedState(m_stateListener);
    mgr->RemoveOnUpdateRemainTime(m_timeListener);
  }
}

TownWitchWorldStagePiece_UICtrl* TownWitchWorldMain_UICtrl::pieceAt(std::size_t i) const {
  if (i < m_pieces.size()) return Live(m_pieces[i]);
  return i == m_pieces.size() ? Live(m_bigPiece) : nullptr;
}

void TownWitchWorldMain_UICtrl::CheckOpen() {
  m_isShutdown = !TownWitchWorldMgr::IsOpen();
  if (!m_isShutdown) {
    if (!m_subscribed) {
      if (TownWitchWorldMgr* mgr = TownWitchWorldMgr::IsExist() ? TownWitchWorldMgr::Inst() : nullptr) {
        mgr->AddOnChangedState(m_stateListener);
        mgr->AddOnUpdateRemainTime(m_timeListener);
        m_subscribed = true;
      }
    }
    setupPieces();
  } else {
    if (platform::Text* t = Live(m_remainTimeText)) t->SetText(witch_world::RemainText(0, 0, 0));
    for (std::size_t i = 0; i <= m_pieces.size(); ++i) {
      if (TownWitchWorldStagePiece_UICtrl* p = pieceAt(i)) p->GetGameObject().SetActive(false);
    }
    m_current.reset();
  }
  if (platform::Text* t = Live(m_witchPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
  if (platform::Text* t = Live(m_heartTMP)) {
    t->SetText(HeartMgr::IsPassive() ? std::string("\xE2\x88\x9E")
                                     : platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::HEART)));
  }
  GetGameObject().SetActive(true);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(!m_isShutdown);
}

void TownWitchWorldMain_UICtrl::setupPieces() {
  const std::vector<CUserWitchStageInfo>& stages = PomeloGame::MyWitchInfo().Stages;
  const std::vector<witch_world::StageState> states = witch_world::LadderStates(stages);
  m_current = witch_world::CurrentStage(stages);
  const platform::Ref<TownWitchWorldMain_UICtrl> self(this);
  for (std::size_t i = 0; i <= m_pieces.size(); ++i) {
    TownWitchWorldStagePiece_UICtrl* piece = pieceAt(i);
    if (piece == nullptr) continue;
    piece->ClearListeners();
    if (i >= states.size()) {
      piece->GetGameObject().SetActive(false);
      continue;
    }
    piece->GetGameObject().SetActive(true);
    const int reward = i < s_witchData.size() ? s_witchData[i].m_rewardCount : 0;
    const witch_world::StageState state = states[i];
    if (state == witch_world::StageState::Current) {
      if (TownWitchWorldReadyPopup_UICtrl* ready = Live(m_readyUI); ready != nullptr && i < s_witchData.size()) {
        ready->SetData(s_witchData[i]);
      }
      piece->AddListener(VoidDelegate<>([self] {
        if (TownWitchWorldMain_UICtrl* m = Live(self)) m->onClickedPiece();
      }));
    }
    piece->SetData(state == witch_world::StageState::Cleared, state == witch_world::StageState::Locked, reward);
  }
}

void TownWitchWorldMain_UICtrl::onClickedPiece() {
  TownWitchWorldReadyPopup_UICtrl* ready = Live(m_readyUI);
  if (ready == nullptr || !Interactable(m_canvasGroup)) return;
  // The stage's data comes with the witch-world tables; a touch before it
  // is there opens nothing.
  if (!ready->HasData()) return;
  m_openPopup = true;
  ready->OpenUI();
}

void TownWitchWorldMain_UICtrl::onChangedState(WitchState) {
  unsubscribe();
  if (platform::Text* t = Live(m_remainTimeText)) t->SetText(witch_world::RemainText(0, 0, 0));
  m_isShutdown = true;
}

void TownWitchWorldMain_UICtrl::onRemainTime(int hours, int minutes, int seconds) {
  if (platform::Text* t = Live(m_remainTimeText)) t->SetText(witch_world::RemainText(hours, minutes, seconds));
}

// ---- shop -------------------------------------------------------------------------------

namespace {

const PersistentShopData* ShopTable() { return PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr; }

void Tell(const std::string& message, VoidDelegate<> after = {}) {
  MsgBox::Builder().SetMessage(message).SetActions({std::move(after)}).Build();
}

}  // namespace

void TownWItchWorldShopPiece_UICtrl::initialize() {
  const platform::Ref<TownWItchWorldShopPiece_UICtrl> self(this);
  if (platform::Button* b = m_button.Get()) b->OnClick().AddListener([self] {
      TownWItchWorldShopPiece_UICtrl* piece = Live(self);
      if (piece == nullptr || piece->m_soldOut) return;
      Show(piece->m_selectDeco, true);
      const VoidDelegate<TownWItchWorldShopPiece_UICtrl*> listeners = piece->m_onClick;
      if (listeners) listeners(piece);
    });
}

void TownWItchWorldShopPiece_UICtrl::SetData(bool purchased, const PersistentWitchShopGoods& goods) {
  m_goods = goods;
  if (platform::Text* t = Live(m_price)) t->SetText(platform::Format("{0:#,##0}", goods.Price));
  const bool isItem = !goods.Items.empty();
  const std::uint32_t itemUID = isItem ? goods.Items.front().UID : 0;
  const bool owned = isItem && PomeloGame::MyUserInfo().Items.contains(itemUID);
  if (platform::Text* t = Live(m_text)) {
    if (isItem && IsPassiveItem(itemUID) && PomeloGame::PassiveItemTBL()) {
      const auto row = PomeloGame::PassiveItemTBL()->find(itemUID);
      if (row != PomeloGame::PassiveItemTBL()->end()) t->SetText(CPomeloUIHelper::PassiveDurationText(row->second.Value));
    } else if (!isItem && !goods.Points.empty()) {
      t->SetText(platform::Format("{0:#,##0}", goods.Points.front().Count));
    }
  }
  m_soldOut = witch_world::SoldOut(purchased, isItem, owned);
  for (const auto& deco : m_soldOutDeco) Show(deco, m_soldOut);
  Show(m_selectDeco, false);
  if (platform::Button* b = Live(m_button)) b->SetInteractable(!m_soldOut);
}

void TownWItchWorldShopPiece_UICtrl::SetPurchased() {
  m_soldOut = true;
  Show(m_selectDeco, false);
  for (const auto& deco : m_soldOutDeco) Show(deco, true);
  if (platform::Button* b = Live(m_button)) b->SetInteractable(false);
}

void TownWitchWorldShop_UICtrl::initialize() {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->CloseUI();
    });
  if (platform::Button* b = m_refreshBtn.Get()) b->OnClick().AddListener([self] {
      if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onClickedRefresh();
    });
  for (const auto& ref : m_pieces) {
    if (TownWItchWorldShopPiece_UICtrl* piece = ref.Get()) {
      piece->AddOnClick(VoidDelegate<TownWItchWorldShopPiece_UICtrl*>([self](TownWItchWorldShopPiece_UICtrl* touched) {
        if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onClickedPiece(touched);
      }));
    }
  }
}

void TownWitchWorldShop_UICtrl::enable() {
  setupPieces();
  setupRefresh();
  if (platform::Text* t = Live(m_myPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
}

void TownWitchWorldShop_UICtrl::setupPieces() {
  const std::vector<CUserWitchShopInfo>& shop = PomeloGame::MyWitchInfo().Shop;
  const PersistentShopData* table = ShopTable();
  const auto goods = table != nullptr ? table->WitchShopGoodsToDic() : std::nullopt;
  for (std::size_t i = 0; i < m_pieces.size(); ++i) {
    TownWItchWorldShopPiece_UICtrl* piece = Live(m_pieces[i]);
    if (piece == nullptr) continue;
    const auto row = goods && i < shop.size() ? goods->find(shop[i].m_shopUID) : decltype(goods->find(0)){};
    if (!goods || i >= shop.size() || row == goods->end()) {
      piece->GetGameObject().SetActive(false);
      continue;
    }
    piece->SetData(shop[i].m_purchased, row->second);
    piece->GetGameObject().SetActive(true);
  }
}

void TownWitchWorldShop_UICtrl::setupRefresh() {
  const PomeloSharedData* shared = PomeloGame::SharedData();
  const witch_world::RefreshButton b = witch_world::RefreshLayout(
      shared != nullptr ? shared->RefreshWitchWorldShopPrice : std::vector<std::uint32_t>{}, PomeloGame::MyWitchInfo().Refresh);
  m_refreshPrice = b.price;
  if (platform::Text* t = Live(m_refreshPriceText)) t->SetText(b.priceText);
  Show(m_refreshTollPanel, b.toll);
  Show(m_refreshFreePanel, !b.toll);
  if (b.countText) {
    if (platform::Text* t = Live(m_refreshCountText)) t->SetText(*b.countText);
  }
  if (platform::Button* btn = Live(m_refreshBtn)) btn->SetInteractable(b.enabled);
  Show(m_refreshEnableDeco, !b.exhausted);
  for (const auto& deco : m_refreshDisableDeco) Show(deco, b.exhausted);
}

void TownWitchWorldShop_UICtrl::onClickedPiece(TownWItchWorldShopPiece_UICtrl* piece) {
  if (piece == nullptr || !piece->ShopData() || m_pendingShutdown) return;
  const PersistentWitchShopGoods& goods = *piece->ShopData();
  if (PomeloGame::MyPoints().Get(PointKind::WITCH) < goods.Price) {
    const platform::Ref<TownWItchWorldShopPiece_UICtrl> ref(piece);
    Tell("#ID_WITCH_WORLD_LACK_POINT", [ref] {
      if (TownWItchWorldShopPiece_UICtrl* p = Live(ref)) Show(p->m_selectDeco, false);
    });
    return;
  }
  m_pendingShutdown = true;
  platform::StartRoutine(*this, co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl>(piece), goods.UID));
}

Routine TownWitchWorldShop_UICtrl::co_purchase(platform::Ref<TownWItchWorldShopPiece_UICtrl> piece, std::uint32_t goodsUID) {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    m_pendingShutdown = false;
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseWitchWorld(goodsUID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  TownWitchWorldShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  shop->m_pendingShutdown = false;
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    Tell("#ID_MSG_BUY_FAILD");
    if (TownWItchWorldShopPiece_UICtrl* p = Live(piece)) Show(p->m_selectDeco, false);
    co_return;
  }
  std::vector<CUserWitchShopInfo>& offers = PomeloGame::MyWitchInfo().Shop;
  for (auto it = offers.rbegin(); it != offers.rend(); ++it) {
    if (it->m_shopUID == goodsUID) {
      it->m_purchased = true;
      break;
    }
  }
  if (TownWItchWorldShopPiece_UICtrl* p = Live(piece)) p->SetPurchased();
  if (platform::Text* t = Live(shop->m_myPointText)) {
    t->SetText(platform::Format("{0:#,##0}", PomeloGame::MyPoints().Get(PointKind::WITCH)));
  }
}

void TownWitchWorldShop_UICtrl::onClickedRefresh() {
  if (m_pendingShutdown) return;
  m_pendingShutdown = true;
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  MsgBox::Builder b;
  if (m_refreshPrice == 0) {
    b.SetMessage("#ID_WITCH_WORLD_SHOP_REFRESH_FREE");
  } else {
    b.SetMessage("#ID_WITCH_WORLD_SHOP_REFRESH", LocArgs{platform::Format("{0:#,##0}", m_refreshPrice)});
  }
  // Either answer releases the hold; the refresh takes it again.
  b.SetActions({[self] {
                  if (TownWitchWorldShop_UICtrl* p = Live(self)) p->onRefresh();
                },
                [self] {
                  if (TownWitchWorldShop_UICtrl* p = Live(self)) p->m_pendingShutdown = false;
                }})
      .Build();
}

void TownWitchWorldShop_UICtrl::onRefresh() {
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < m_refreshPrice) {
    m_pendingShutdown = false;
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] {
                       if (TownShopHooks::__OpenGoldShop) TownShopHooks::__OpenGoldShop();
                     },
                     VoidDelegate<>{}})
        .Build();
    return;
  }
  platform::StartRoutine(*this, co_refresh());
}

Routine TownWitchWorldShop_UICtrl::co_refresh() {
  const platform::Ref<TownWitchWorldShop_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) {
    m_pendingShutdown = false;
    co_return;
  }
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->RefreshWitchWorldShop([answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    Routine waiting = AwaitOperation(std::move(op), answered);
    co_yield std::move(waiting);
  }
  HideBusy();
  TownWitchWorldShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  shop->m_pendingShutdown = false;
  if (!*answered) co_return;
  if (*error != PomeloREQError::NONE) {
    Tell("#ID_MSG_BUY_FAILD");
    co_return;
  }
  shop->setupPieces();
  shop->setupRefresh();
}

void RegisterWitchWorldTypes() {
  platform::ComponentRegistry::Register<TownWitchWorldStagePiece_UICtrl>("TownWitchWorldStagePiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldStageBigPiece_UICtrl>("TownWitchWorldStageBigPiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldReadyPopup_UICtrl>("TownWitchWorldReadyPopup_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldMain_UICtrl>("TownWitchWorldMain_UICtrl");
  platform::ComponentRegistry::Register<TownWItchWorldShopPiece_UICtrl>("TownWItchWorldShopPiece_UICtrl");
  platform::ComponentRegistry::Register<TownWitchWorldShop_UICtrl>("TownWitchWorldShop_UICtrl");
}
