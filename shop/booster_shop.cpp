/*
 * Runs a popup that sells one booster for gold. SetData picks the goods, fills the labels and
 * starts spawning the animation while the popup is hidden; PreOpenImpl waits for that spawn and
 * the icon atlas, then shows it. OpenImpl starts listening to the gold balance, and closing,
 * destroying or disabling the popup stops it. A buy click leads through a question box to
 * co_purchase, with m_buying letting one purchase run at a time.
 */
#include "shop/booster_shop.h"

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/log.h"
#include "platform/text/format.h"
#include "shop/shop_popup.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetLabelText(const platform::Ref<platform::Text>& label, const std::string& text) {
  SetLabel(Live(label), text);
}

// The goods' name for the buy question: a "#key" is looked up; only its
// leading "#" is taken off, so a literal name stays whole.
std::string NameText(const std::string& name) {
  // The empty test has to come first, since front() on an empty string is undefined.
  if (name.empty() || name.front() != '#') return name;
  const std::string key = name.substr(1);
  // Without a localization system the key itself is shown, less its "#".
  return LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW()->GetLocalizedText(key) : key;
}

}  // namespace

std::string PomeloBoosterShop_UICtrl::AniTemplateOf(PointKind kind) {
  const char* name = nullptr;
  switch (kind) {
    case PointKind::BOOSTER_AIRPLANE: name = "Booster_Buy_Airplane.prefab"; break;
    case PointKind::BOOSTER_MIRROR_BALL: name = "Booster_Buy_Mirrorball.prefab"; break;
    case PointKind::BOOSTER_BOMB_MISSILE: name = "Booster_Buy_Bomb_Missile.prefab"; break;
    // A kind without an animation gives an empty string, which SetData takes as a sign to spawn
    // nothing.
    default: return {};
  }
  return std::string(kAniPrefix) + name;
}

void PomeloBoosterShop_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloBoosterShop_UICtrl> self(this);
  if (platform::Button* b = BuyBtn.Get()) b->OnClick().AddListener([self] {
      if (PomeloBoosterShop_UICtrl* p = Live(self)) p->onClickedBuy();
    });
  if (platform::Button* b = CloseBtn.Get()) b->OnClick().AddListener([self] {
      if (PomeloBoosterShop_UICtrl* p = Live(self)) p->onClickedClose();
    });
  // Kept as a member because the same listener is handed to AddOnChanged and later to
  // RemoveOnChanged. It looks the popup up through self on each call, so a change arriving after
  // the popup has gone does nothing. A balance of 12500 is written as "12,500".
  m_goldListener = [self](std::uint32_t, std::uint32_t gold) {
    PomeloBoosterShop_UICtrl* p = Live(self);
    if (platform::Text* t = p != nullptr ? Live(p->GoldPointText) : nullptr) {
      t->SetText(platform::Format("{0:#,##0}", gold));
    }
  };
}

void PomeloBoosterShop_UICtrl::disable() {
  // CloseImpl, DestroyImpl and this method can each be the one that ends the listening. The flag
  // makes the removal happen once, whichever comes first.
  if (m_listening) {
    m_listening = false;
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
  m_pointAtlasAsset.reset();
  m_aniSpawn.reset();
}

void PomeloBoosterShop_UICtrl::SetData(PointKind kind) {
  const auto& table = PomeloGame::BoosterShopGoodsTBL();
  if (table) {
    if (const auto it = table->find(kind); it != table->end()) m_shopInfo = it->second;
  }
  // Hidden until PreOpenImpl has the icon and the animation ready. This comes before the spawn
  // below, because disable() drops m_aniSpawn.
  GetGameObject().SetActive(false);
  if (!m_shopInfo) {
    platform::Log::Warning(platform::Format("[Pomelo] PomeloBoosterShop_UICtrl.SetData(): No goods of kind {0}.",
                                            static_cast<int>(kind)));
    return;
  }
  if (platform::Text* t = Live(PriceText)) t->SetText(platform::Format("{0:#,##0}", m_shopInfo->Price));
  SetLabelText(GoodsNameText, m_shopInfo->Name);
  SetLabelText(GoodsDescText, m_shopInfo->Desc);
  if (platform::Text* t = Live(GoodsRewardCountText)) t->SetText(platform::Format("x{0}", m_shopInfo->RewardCount));
  const std::string ani = AniTemplateOf(kind);
  platform::GameObject* root = Live(m_GoodsAniRoot);
  if (ani.empty() || root == nullptr) return;
  // Spawned through the content service, which loads the template first
  // when no one has yet: a template missing from the preload costs a wait,
  // one missing from the catalogue only its animation.
  m_aniSpawn = OpalAutoAsync::SpawnAsync(ani, *root, false, VoidDelegate<platform::GameObject*>([ani](platform::GameObject* o) {
    if (o == nullptr) platform::Log::Warning("[Pomelo] PomeloBoosterShop_UICtrl.SetData(): Skip " + ani + ", not spawned.");
  }));
}

Routine PomeloBoosterShop_UICtrl::PreOpenImpl() {
  const platform::Ref<PomeloBoosterShop_UICtrl> self(this);
  m_pointAtlasAsset = CRewardAtlasLease::Take(kPointAtlas);
  if (IOpalAsyncPtr atlas = m_pointAtlasAsset->Load()) {
    co_yield std::move(atlas);
  }
  if (Live(self) == nullptr) co_return;
  // The handle is moved out of the member, so the spawn is awaited once. It is null when SetData
  // started no spawn, and the wait is then skipped.
  if (IOpalAsyncPtr spawn = std::exchange(m_aniSpawn, nullptr)) {
    co_yield std::move(spawn);
  }
  // Each wait may outlast the popup, so self is tested again before any member is used.
  if (Live(self) == nullptr) co_return;
  const platform::SpriteAtlas* atlas = m_pointAtlasAsset->Atlas();
  if (platform::Image* image = Live(GoodsImg); image != nullptr && atlas != nullptr && m_shopInfo) {
    image->SetSprite(CPomeloUIHelper::GetPointIconSprite(*atlas, m_shopInfo->Kind));
  }
  GetGameObject().SetActive(true);
  if (ModalPanel* modal = Live(m_modal)) modal->Show();
}

Routine PomeloBoosterShop_UICtrl::OpenImpl() {
  // The flag keeps a second opening from registering the listener twice.
  if (!m_listening) {
    m_listening = true;
    PomeloGame::MyPoints().AddOnChanged(PointKind::GOLD, m_goldListener);
  }
  auto step = PlayAndWait(m_openPD);
  co_yield std::move(step);
}

Routine PomeloBoosterShop_UICtrl::CloseImpl() {
  if (m_listening) {
    m_listening = false;
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
  auto step = PlayAndWait(m_closePD);
  co_yield std::move(step);
}

void PomeloBoosterShop_UICtrl::DestroyImpl() {
  if (m_listening) {
    m_listening = false;
    PomeloGame::MyPoints().RemoveOnChanged(PointKind::GOLD, m_goldListener);
  }
  m_pointAtlasAsset.reset();
  platform::World::Current()->Destroy(GetGameObject());
}

void PomeloBoosterShop_UICtrl::onClickedClose() {
  // Clicks made while the closing animation plays are ignored, so the close is not started again.
  if (platform::PlayableDirector* pd = Live(m_closePD); pd != nullptr && pd->IsPlaying()) return;
  CloseUI();
}

void PomeloBoosterShop_UICtrl::onClickedBuy() {
  if (!m_shopInfo || m_buying) return;
  const platform::Ref<PomeloBoosterShop_UICtrl> self(this);
  // Gold equal to the price is enough: at a price of 500, a balance of 500 goes on to the question
  // and 499 gets the offer of the gold shop.
  if (PomeloGame::MyPoints().Get(PointKind::GOLD) < m_shopInfo->Price) {
    MsgBox::Builder()
        .SetMessage("#ID_MESSAGE_LACK_GAME_POINT")
        .SetActions({[] { PomeloShopUI::OpenGoldShop(); }, VoidDelegate<>{}})
        .Build();
    return;
  }
  MsgBox::Builder()
      .SetMessage("#ID_BUY_FORMAT", LocArgs{NameText(m_shopInfo->Name)})
      .SetActions({[self] {
                     PomeloBoosterShop_UICtrl* p = Live(self);
                     // Tested again because m_buying is set here and not at the click, so two
                     // question boxes could both be accepted.
                     if (p == nullptr || p->m_buying) return;
                     p->m_buying = true;
                     platform::StartRoutine(*p, p->co_purchase());
                   },
                   VoidDelegate<>{}})
      .Build();
}

Routine PomeloBoosterShop_UICtrl::co_purchase() {
  const platform::Ref<PomeloBoosterShop_UICtrl> self(this);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr || !m_shopInfo) {
    // Every ending of this routine that still has its popup must clear m_buying, or the buy button
    // would stay dead.
    m_buying = false;
    co_return;
  }
  // Shared with the callback, so the answer has somewhere to go that does not depend on this
  // routine's frame.
  auto answered = std::make_shared<bool>(false);
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  ShowBusy();
  {
    Routine op = req->PurchaseBooster(m_shopInfo->UID, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    auto step = AwaitOperation(std::move(op), answered);
    co_yield std::move(step);
  }
  // Comes before the popup is looked up, so the busy state ends even when the popup has gone.
  HideBusy();
  PomeloBoosterShop_UICtrl* shop = Live(self);
  if (shop == nullptr) co_return;
  shop->m_buying = false;
  // Both are needed: a wait that ended without an answer counts as a failure and gets the message
  // below.
  if (*answered && *error == PomeloREQError::NONE) {
    PomeloShopUI::OpenGameItemShop();
    co_return;
  }
  MsgBox::Builder().SetMessage("#ID_BOOSTER_BUY_FAIL").SetActions({VoidDelegate<>{}}).Build();
}
