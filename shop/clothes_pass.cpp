/*
 * Runs the clothes-pass screen and the season-pass event popup: loading their table, drawing the
 * reward track, and carrying out claims, the pass purchase and score purchases. PomeloSeasonPassUI
 * spawns a screen and hands it its callbacks. The screen's co_open then loads the table, fills the
 * character tabs, waits for the reward atlases and passes the chosen pass to an info panel. The
 * panel takes its rows from the screen's table and its progress from PomeloGame's pass info, and
 * redraws from both after a request. Input is locked while a screen opens or closes, so each early
 * exit from such a routine has to unlock it. Code that resumes after a wait checks its object
 * through Live first.
 */
#include "shop/clothes_pass.h"

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "match/logic/match_assistant_helper.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "shop/pass_timer.h"
#include "shop/shared_atlases.h"
#include "shop/shop_requests.h"
#include "shop/shop_popup.h"
#include "town/world/character_view_picture.h"
#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;
using State = shop_rules::PassRowState;

namespace {

// The icon and count text of a reward row, from the shared atlases.
IconData RowIcon(const CPersistenClothesPassRewardData& row) {
  // The first kind of reward found wins: item, then points, then free ruby. A row with both an
  // item and points therefore shows the item alone. An atlas that isn't loaded gives an empty
  // icon, which is why co_open waits for the atlases before any track is drawn.
  if (row.m_item.UID != 0) {
    const platform::SpriteAtlas* atlas = shop_atlases::ForItem(row.m_item.UID);
    return atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, row.m_item) : IconData{};
  }
  const platform::SpriteAtlas* points = shop_atlases::Point();
  if (points == nullptr) return {};
  if (row.m_point.Kind != PointKind::NONE) return CPomeloUIHelper::__GetIconData(*points, row.m_point);
  if (row.m_freeRuby != 0) return CPomeloUIHelper::__GetIconData(*points, row.m_freeRuby);
  return {};
}

// A table's name key as the player reads it.
bool HasReward(const CPersistenClothesPassRewardData& row) {
  // Tests the same three fields RowIcon chooses from. updateInfoUI uses it to leave icon and score
  // unset on rows that give nothing.
  return row.m_item.UID != 0 || row.m_point.Kind != PointKind::NONE || row.m_freeRuby != 0;
}

// Holds the parsed table weakly: the screens own it, and it is freed when the last of them lets
// go. The next LoadTable after that parses it again.
std::weak_ptr<const PersistentSeasonPassTable>& SharedTable() {
  static std::weak_ptr<const PersistentSeasonPassTable> table;
  return table;
}

}  // namespace

// --- season-pass UI ---------------------------------------------------------------------

Routine PomeloSeasonPassUI::LoadTable(std::shared_ptr<std::shared_ptr<const PersistentSeasonPassTable>> out) {
  // Writes the table to `out`, sharing one that another screen still holds. When loading or
  // parsing fails, `out` is left untouched, so callers start with a null pointer and test for it
  // afterwards.
  if (auto held = SharedTable().lock()) {
    *out = held;
    co_return;
  }
  auto parsed = std::make_shared<std::optional<PersistentSeasonPassTable>>();
  {
    // The namespace is spelled out because this method has the same name and would hide the
    // function meant here.
    auto step = pomelo_screen::LoadTable<PersistentSeasonPassTable>(kTableAddress, parsed);
    co_yield std::move(step);
  }
  // Asked a second time because another caller may have finished its own load during the wait.
  // Taking that table keeps both screens on one copy, and the one parsed here is dropped.
  if (auto held = SharedTable().lock()) {
    *out = held;
    co_return;
  }
  if (!*parsed) co_return;
  auto table = std::make_shared<const PersistentSeasonPassTable>(std::move(**parsed));
  SharedTable() = table;
  *out = std::move(table);
}

// A plain function, not a coroutine: the lock, the rewind and the emptied label take effect at the
// call, before the returned load is waited for. It never unlocks, so the caller must call
// UnlockInput on all its ways out.
Routine PomeloSeasonPassUI::BeginOpening(const platform::Ref<platform::PlayableDirector>& openPD,
                                         const platform::Ref<platform::Text>& remainText,
                                         std::shared_ptr<std::shared_ptr<const PersistentSeasonPassTable>> out) {
  LockInput();
  Rewind(openPD);
  if (platform::Text* remain = Live(remainText)) remain->SetText("");
  return LoadTable(std::move(out));
}

namespace {

// The clothes pass from the town or the inventory; the inventory's faces
// its model forward (`modelRotation`). Not a coroutine itself: the
// callbacks are captured by the delegate here, never from a coroutine
// frame's parameter copies.
Routine OpenClothesPass(VoidDelegate<> onClose, VoidDelegate<> onSetup, VoidDelegate<> onPreUnload,
                        VoidDelegate<> onPostUnload, std::optional<float> modelRotation) {
  return SpawnBehindLock<PomeloClothesPass_UICtrl>(
      PomeloClothesPass_UICtrl::kTemplate,
      VoidDelegate<PomeloClothesPass_UICtrl*>([=](PomeloClothesPass_UICtrl* screen) {
        // Callbacks and rotation have to be in place before OpenUI, which starts the opening
        // routine.
        screen->OnSetupAppearsScene = onSetup;
        screen->OnPreUnloadAppearsScene = onPreUnload;
        screen->OnPostUnloadAppearsScene = onPostUnload;
        screen->AddOnCloseListener(onClose);
        if (modelRotation) screen->SetModelViewRotation(*modelRotation);
        screen->OpenUI();
      }));
}

}  // namespace

Routine PomeloSeasonPassUI::OpenTownClothesPassUI(VoidDelegate<> onClose, VoidDelegate<> onSetup,
                                                  VoidDelegate<> onPreUnload, VoidDelegate<> onPostUnload) {
  // No rotation is passed, so the model holder keeps the one set in the prefab.
  return OpenClothesPass(std::move(onClose), std::move(onSetup), std::move(onPreUnload), std::move(onPostUnload),
                         std::nullopt);
}

Routine PomeloSeasonPassUI::OpenInventoryClothesPassUI(VoidDelegate<> onClose, VoidDelegate<> onSetup,
                                                       VoidDelegate<> onPreUnload, VoidDelegate<> onPostUnload) {
  // Zero is a real angle here, not "unset": it turns the holder to a yaw of 0 degrees.
  return OpenClothesPass(std::move(onClose), std::move(onSetup), std::move(onPreUnload), std::move(onPostUnload),
                         0.0f);
}

Routine PomeloSeasonPassUI::OpenEventPopupUI(VoidDelegate<> onClose) {
  return SpawnBehindLock<PomeloPassEventPopup_UICtrl>(
      PomeloPassEventPopup_UICtrl::kTemplate,
      VoidDelegate<PomeloPassEventPopup_UICtrl*>([onClose](PomeloPassEventPopup_UICtrl* popup) {
        popup->AddOnCloseListener(onClose);
        popup->OpenUI();
      }),
      // Whoever waits for the close (the day change) goes on without it.
      onClose);
}

// --- track -------------------------------------------------------------------------------

void PomeloClothesPassInfo_UICtrl::initialize() {
  // The listeners hold a Ref instead of `this` and look it up at each click, so a click that comes
  // after the panel is gone does nothing.
  const platform::Ref<PomeloClothesPassInfo_UICtrl> self(this);
  const auto wire = [self](const platform::Ref<platform::Button>& button,
                           void (PomeloClothesPassInfo_UICtrl::*action)()) {
    if (platform::Button* b = button.Get()) b->OnClick().AddListener([self, action] {
        if (PomeloClothesPassInfo_UICtrl* t = Live(self)) (t->*action)();
      });
  };
  wire(m_puchaseBtn, &PomeloClothesPassInfo_UICtrl::onClickedPurchase);
  wire(m_purchaseScoreBtn, &PomeloClothesPassInfo_UICtrl::onClickedPurchaseScore);
  wire(m_getAllBtn, &PomeloClothesPassInfo_UICtrl::onClickedGetAll);
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  if (platform::Text* price = Live(m_purchaseScorePriceText)) {
    price->SetText(std::to_string(shared != nullptr ? shared->PurchaseScorePriceClothesPass : 0));
  }
}

// Fetched anew at each call from the parent screen's table, for the pass shown last. Without a
// parent, or before its table is there, the track is simply empty.
std::vector<CPersistenClothesPassRewardData> PomeloClothesPassInfo_UICtrl::rows() const {
  const PomeloClothesPass_UICtrl* screen = Live(m_parentUI);
  const PersistentSeasonPassTable* table = screen != nullptr ? screen->Table() : nullptr;
  return table != nullptr ? table->GetClothesPassRewardDatas(m_curUID) : std::vector<CPersistenClothesPassRewardData>{};
}

std::vector<int> PomeloClothesPassInfo_UICtrl::scores() const {
  std::vector<int> out;
  for (const auto& row : rows()) out.push_back(row.m_score);
  return out;
}

// The values are matched to the struct's fields by position: the pass the player owns, whether the
// pass shown is completed, the score and the basic score. The owned pass and the shown one can
// differ, since other characters' tabs can be looked at too.
shop_rules::ClothesPassUser PomeloClothesPassInfo_UICtrl::user() const {
  const CClothesPassInfo& info = PomeloGame::ClothesPassInfo();
  return {info.m_uid, info.m_completePassUIDs.contains(m_curUID), info.m_score, info.m_basicScore};
}

// The UID and the parent must be set first, because rows(), scores() and user() read them in both
// updates.
void PomeloClothesPassInfo_UICtrl::SetUI(std::uint32_t uid, PomeloClothesPass_UICtrl* parentUI) {
  m_curUID = uid;
  m_parentUI = parentUI;
  updateInfoUI(true);
  updateNextLevel();
}

// Redraws the whole track from the table and the player's progress. `scroll` is true when the
// track should move to the reached reward, and false after a score purchase, so the player's place
// in the list is kept.
void PomeloClothesPassInfo_UICtrl::updateInfoUI(bool scroll) {
  const std::vector<CPersistenClothesPassRewardData> table = rows();
  const std::vector<int> targets = scores();
  const shop_rules::ClothesPassTrack track = shop_rules::ClothesTrack(m_curUID, targets, user());
  ShowObject(m_completePanel, track.completePanel);
  ShowObject(m_ingPanel, track.ingPanel);
  ShowObject(m_puchasePanel, track.purchasePanel);
  const platform::Ref<PomeloClothesPassInfo_UICtrl> self(this);
  const auto claim = VoidDelegate<int>([self](int index) {
    if (PomeloClothesPassInfo_UICtrl* t = Live(self)) t->onClickedReward(index);
  });
  // The prefab has a fixed number of line pieces, and those beyond the table are switched off.
  // With 30 pieces and 25 rows, pieces 25 to 29 go dark. co_reward relies on this to find the last
  // reward of the track.
  for (std::size_t i = 0; i < m_linePieceUIs.size(); ++i) {
    PomeloClothesPassInfoLinePiece_UICtrl* line = Live(m_linePieceUIs[i]);
    PomeloClothesPassInfoBasicPiece_UICtrl* piece = i < m_basicPieceUIs.size() ? Live(m_basicPieceUIs[i]) : nullptr;
    const bool used = i < table.size();
    if (line != nullptr) line->GetGameObject().SetActive(used);
    if (piece != nullptr) piece->GetGameObject().SetActive(used);
    if (!used) continue;
    if (line != nullptr) line->SetUI(targets[i], track.lineScores[i]);
    if (piece == nullptr) continue;
    piece->SetState(track.states[i]);
    piece->AddOnReward(claim);
    if (!HasReward(table[i])) continue;
    const IconData icon = RowIcon(table[i]);
    // Stores the row's index and target score in the piece. The claim callback comes back with an
    // index, and onClickedReward reads the score from the piece again.
    piece->SetUI(static_cast<int>(i), targets[i], icon.first, icon.second);
  }
  const PersistentShopData* shop = PomeloGame::__IsExist() ? PomeloGame::FW()->ShopTable() : nullptr;
  const PersistentSeasonPassShopGoods* goods = shop != nullptr ? shop->GetGoodsBySeasonPassUID(m_curUID) : nullptr;
  if (goods != nullptr && PomeloIAP::__IsExist()) {
    // The price shown is the store's localized text. While the shop table, the store or the
    // product isn't available, the label keeps what it had.
    if (const auto* product = PomeloIAP::FW()->FindProduct(goods->ProductID)) {
      if (platform::Text* price = Live(m_priceText)) price->SetText(product->localizedPrice);
    }
  }
  if (scroll) {
    // An earlier scroll may still be waiting for its frame and would otherwise move the content
    // after this one.
    if (m_scrollCO) platform::StopRoutine(*m_scrollCO);
    m_scrollCO = platform::StartRoutine(*this, co_scroll(track.reachedCount));
  }
  if (platform::Button* all = Live(m_getAllBtn)) {
    all->GetGameObject().SetActive(track.hasReward);
    all->SetInteractable(track.hasReward);
  }
  Show(m_getAllActiveImg, track.hasReward);
}

// Brings the last reached reward to the left edge as far as the content allows. The wait for the
// next frame puts the reading of positions and widths after the frame in which updateInfoUI
// switched pieces on and off. A count of 0 or 1 both lead to the first piece.
Routine PomeloClothesPassInfo_UICtrl::co_scroll(int reachedCount) {
  co_yield platform::WaitNextFrame{};
  if (platform::ScrollRect* scroll = Live(m_scroll)) scroll->StopMovement();
  const std::size_t at = static_cast<std::size_t>(std::max(reachedCount - 1, 0));
  platform::RectTransform* content = Live(m_contentRT);
  platform::RectTransform* viewport = Live(m_viewportRT);
  if (content == nullptr || viewport == nullptr || at >= m_basicPieceUIs.size()) co_return;
  const PomeloClothesPassInfoBasicPiece_UICtrl* piece = Live(m_basicPieceUIs[at]);
  const platform::RectTransform* rect = piece != nullptr ? platform::FindRectTransform(piece->GetGameObject()) : nullptr;
  if (rect == nullptr) co_return;
  // The shift is capped so the content never moves past its own end. With content 2000 wide and a
  // viewport of 800, room is 1200: a piece at 500 gives x = -500, a piece at 1500 gives x = -1200.
  // Content narrower than the viewport gives 0.
  const float room = std::max(0.0f, content->SizeDelta().x - viewport->SizeDelta().x);
  content->SetAnchoredPosition({-std::min(rect->AnchoredPosition().x, room), content->AnchoredPosition().y});
}

void PomeloClothesPassInfo_UICtrl::updateNextLevel() {
  const shop_rules::NextLevel next = shop_rules::ClothesNextLevel(m_curUID, scores(), user());
  if (platform::Text* text = Live(m_purchaseTargetScoreText)) text->SetText(next.text);
  Show(m_purchaseScoreDecoImg, next.showBuyScore);
  Show(m_purchaseScoreBtn, next.showBuyScore);
}

// Works from the table and the player's data, not from what the pieces show, so it can be asked
// before the pieces are updated.
std::vector<int> PomeloClothesPassInfo_UICtrl::getAllReward() const {
  return shop_rules::Claimable(m_curUID, scores(), user());
}

void PomeloClothesPassInfo_UICtrl::updateGetAllRewardButton() {
  const bool any = !getAllReward().empty();
  if (platform::Button* all = Live(m_getAllBtn)) {
    all->GetGameObject().SetActive(any);
    all->SetInteractable(any);
  }
  Show(m_getAllActiveImg, any);
}

// Recomputes the states of the pieces alone, from a score `acc` and an upper bound `max`, without
// touching icons, panels or scrolling.
void PomeloClothesPassInfo_UICtrl::updateStatePass(int acc, int max) {
  std::vector<State> states;
  std::vector<int> targets;
  for (const auto& piece : m_basicPieceUIs) {
    const PomeloClothesPassInfoBasicPiece_UICtrl* p = Live(piece);
    // A missing piece still gets an entry, so that states[i] and targets[i] keep belonging to
    // m_basicPieceUIs[i] when the states are written back below.
    states.push_back(p != nullptr ? p->GetState() : State::Ing);
    targets.push_back(p != nullptr ? p->GetScore() : 0);
  }
  shop_rules::UpdateStates(states, targets, acc, max);
  for (std::size_t i = 0; i < m_basicPieceUIs.size(); ++i) {
    if (PomeloClothesPassInfoBasicPiece_UICtrl* p = Live(m_basicPieceUIs[i])) p->SetState(states[i]);
  }
}

// One request at a time: while the panel isn't stable, the routine handed in is dropped without
// being started.
void PomeloClothesPassInfo_UICtrl::startRequest(Routine routine) {
  if (!IsStable()) return;
  m_reqCO = platform::StartRoutine(*this, std::move(routine));
}

void PomeloClothesPassInfo_UICtrl::onClickedPurchase() {
  if (IsStable()) startRequest(co_puchase());
}
void PomeloClothesPassInfo_UICtrl::onClickedPurchaseScore() {
  // The test has to come before the call, not only inside startRequest: co_purchaseScore is a
  // plain function, so calling it already runs shop_requests::PurchaseScore.
  if (IsStable()) startRequest(co_purchaseScore());
}
void PomeloClothesPassInfo_UICtrl::onClickedGetAll() {
  // With nothing to claim the list is empty and co_reward ends at once, without a request.
  if (IsStable()) startRequest(co_reward(getAllReward()));
}
void PomeloClothesPassInfo_UICtrl::onClickedReward(int index) {
  if (!IsStable() || index < 0 || static_cast<std::size_t>(index) >= m_basicPieceUIs.size()) return;
  const PomeloClothesPassInfoBasicPiece_UICtrl* piece = Live(m_basicPieceUIs[static_cast<std::size_t>(index)]);
  if (piece == nullptr) return;
  // A single claim is a list of one score, so the smallest and largest score in co_reward are the
  // same and just that row is shown as received.
  startRequest(co_reward({piece->GetScore()}));
}

// Sends the scores to claim, then shows the rewards and updates button, pieces and panels. `claim`
// has to be in ascending order, since its first and last entries are used as the bounds of what
// was received.
Routine PomeloClothesPassInfo_UICtrl::co_reward(std::vector<int> claim) {
  if (claim.empty()) co_return;
  const platform::Ref<PomeloClothesPassInfo_UICtrl> self(this);
  // Pass and score are copied before the wait, so the steps after the reply work with the values
  // the request was sent under.
  const std::uint32_t passUID = PomeloGame::ClothesPassInfo().m_uid;
  const int acc = PomeloGame::ClothesPassInfo().m_score;
  const int min = claim.front();
  const int max = claim.back();
  auto error = std::make_shared<std::optional<PomeloREQError>>();
  // A local copy: lambdas in a coroutine never capture its parameters.
  const auto sent = std::make_shared<const std::vector<int>>(claim);
  {
    auto step = shop_requests::Call([sent](VoidDelegate<PomeloREQError> cb) { return PomeloRPC::REQ()->TakeClothesPassReward(*sent, cb); },
                  error);
    co_yield std::move(step);
  }
  // No value in `error` means the call ended without a result. That case ends silently, while a
  // real error code gets a message box.
  if (Live(self) == nullptr || !error->has_value()) co_return;
  if (**error != PomeloREQError::NONE) {
    SystemErrorBox(**error);
    co_return;
  }
  const PomeloClothesPass_UICtrl* screen = Live(m_parentUI);
  const PersistentSeasonPassTable* table = screen != nullptr ? screen->Table() : nullptr;
  if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn(); reward != nullptr && table != nullptr) {
    for (const auto& row : table->GetClothesPassRewardDatas(passUID)) {
      // Rewards are gathered by range. A claim of {20, 30} shows the rows with scores 20 and 30
      // and skips 10 and 40. A row may add ruby, an item and points together, unlike its icon,
      // which shows just one of them.
      if (row.m_score < min || row.m_score > max) continue;
      if (row.m_freeRuby != 0) reward->AddReward(row.m_freeRuby);
      if (row.m_item.UID != 0) reward->AddReward(row.m_item);
      if (row.m_point.Kind != PointKind::NONE) reward->AddReward(row.m_point);
    }
    reward->OpenUI();
  }
  updateGetAllRewardButton();
  updateStatePass(acc, max);
  // Finds the last piece still switched on, which is the track's final reward because updateInfoUI
  // turned off the ones beyond the table. If the claim reached its score, the pass is complete,
  // and panel and tab change without a full redraw.
  const PomeloClothesPassInfoBasicPiece_UICtrl* last = nullptr;
  for (const auto& piece : m_basicPieceUIs) {
    if (const auto* p = Live(piece); p != nullptr && p->GetGameObject().ActiveSelf()) last = p;
  }
  if (last != nullptr && max == last->GetScore()) {
    ShowObject(m_completePanel, true);
    ShowObject(m_ingPanel, false);
    if (PomeloClothesPass_UICtrl* s = Live(m_parentUI)) s->UpdateTabStateComplete();
  }
}

Routine PomeloClothesPassInfo_UICtrl::co_puchase() {
  const platform::Ref<PomeloClothesPassInfo_UICtrl> self(this);
  const CClothesPassInfo& info = PomeloGame::ClothesPassInfo();
  const PomeloClothesPass_UICtrl* screen = Live(m_parentUI);
  const PersistentSeasonPassTable* table = screen != nullptr ? screen->Table() : nullptr;
  // A player holds one clothes pass at a time. A nonzero UID means one is already owned, and the
  // message names it, or leaves the name blank if the table doesn't know it.
  if (info.m_uid != 0) {
    const CPersistenClothesPassData* owned = table != nullptr ? table->GetClothesPassData(info.m_uid) : nullptr;
    MsgBox::Builder()
        .SetMessage("#ID_SeasonPass_Buy_Duplicate_Msg", LocArgs{owned != nullptr ? Localized(owned->m_name) : ""})
        .SetActions({VoidDelegate<>{}})
        .Build();
    co_return;
  }
  const PersistentShopData* shop = PomeloGame::FW()->ShopTable();
  const PersistentSeasonPassShopGoods* found = shop != nullptr ? shop->GetGoodsBySeasonPassUID(m_curUID) : nullptr;
  if (found == nullptr || !PomeloIAP::__IsExist()) co_return;
  // Copied because the purchase below takes several frames, and its items and points are read
  // after that. The pointer into the shop table isn't relied on across the wait.
  const PersistentSeasonPassShopGoods goods = *found;
  const std::vector<CPersistenClothesPassRewardData> track = rows();
  // The item of the last row stands for the whole track: a player who already has it gets a
  // message instead of a purchase. A track that is empty or ends in something other than an item
  // skips this test.
  if (!track.empty() && track.back().m_item.UID != 0 && PomeloGame::MyUserInfo().Items.contains(track.back().m_item.UID)) {
    MsgBox::Builder().SetMessage("#ID_SeasonPass_Already_Get").SetActions({VoidDelegate<>{}}).Build();
    co_return;
  }
  // Three states: empty while the purchase is undecided, then true or false. The shared pointer
  // lets the store's callback write the result even if this routine is gone by then.
  auto ended = std::make_shared<std::optional<bool>>();
  {
    Routine purchase = PomeloIAP::FW()->Purchase(goods.ProductID, {}, {}, [ended](bool ok) { *ended = ok; });
    co_yield std::move(purchase);
  }
  while (!ended->has_value()) co_yield platform::WaitNextFrame{};
  // A failed purchase changes nothing on the panel, and no message is shown from here.
  if (Live(self) == nullptr || !**ended) co_return;
  // The popup covers what the product itself grants. Rewards of the track are claimed separately,
  // through co_reward.
  if (!goods.Items.empty() || !goods.Points.empty()) {
    if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
      reward->AddReward(goods.Items);
      reward->AddReward(goods.Points);
      reward->OpenUI();
    }
  }
  ShowObject(m_ingPanel, true);
  ShowObject(m_puchasePanel, false);
  updateInfoUI(true);
  updateStatePass(PomeloGame::ClothesPassInfo().m_score, PomeloGame::ClothesPassInfo().m_basicScore);
  updateNextLevel();
}

// Not a coroutine: it builds the request and returns its routine, so the lambdas can capture
// `self` directly. The price is read at the click, and 0 stands in when there is no shared data.
Routine PomeloClothesPassInfo_UICtrl::co_purchaseScore() {
  const platform::Ref<PomeloClothesPassInfo_UICtrl> self(this);
  const PomeloSharedData* shared = PomeloGame::SharedData();
  return shop_requests::PurchaseScore(
      shared != nullptr ? shared->PurchaseScorePriceClothesPass : 0,
      [](VoidDelegate<PomeloREQError> cb) { return PomeloRPC::REQ()->PurchaseClothesPassScore(cb); },
      [self] { return Live(self) != nullptr; },
      [self] {
        if (PomeloClothesPassInfo_UICtrl* screen = Live(self)) {
          screen->updateInfoUI(false);
          screen->updateNextLevel();
        }
      });
}

// --- character tab -----------------------------------------------------------------------

void PomeloClothesPassCharTab_UICtrl::initialize() {
  const platform::Ref<PomeloClothesPassCharTab_UICtrl> self(this);
  if (platform::Button* select = m_selectBtn.Get()) select->OnClick().AddListener([self] {
      PomeloClothesPassCharTab_UICtrl* tab = Live(self);
      // A tab without a pass stays clickable but does nothing, so onTab is never called for a
      // locked character.
      if (tab != nullptr && tab->m_passData && tab->m_onSelect) tab->m_onSelect(tab->m_index);
    });
}

// Puts the tab back to unselected, not complete and without a dot. co_open therefore calls it
// before setupPass and SetSelected, whose marks it would wipe. The pass is copied, since the
// pointer leads into a list that lives only as long as co_open.
void PomeloClothesPassCharTab_UICtrl::SetUI(int idx, const CPersistenClothesPassData* passData,
                                            VoidDelegate<int> onSelect) {
  m_index = idx;
  m_passData = passData != nullptr ? std::optional(*passData) : std::nullopt;
  m_onSelect = std::move(onSelect);
  Show(m_inactiveImg, true);
  Show(m_redDotImg, false);
  Show(m_completeImg, false);
  Show(m_lockImg, passData == nullptr);
}

void PomeloClothesPassCharTab_UICtrl::SetSelected(bool active) { Show(m_inactiveImg, !active); }
void PomeloClothesPassCharTab_UICtrl::SetComplete(bool flag) { Show(m_completeImg, flag); }
void PomeloClothesPassCharTab_UICtrl::SetRedDot(bool flag) { Show(m_redDotImg, flag); }

// --- screen ------------------------------------------------------------------------------

void PomeloClothesPass_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloClothesPass_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloClothesPass_UICtrl* s = Live(self)) s->onClickedClose();
    });
}

// Gives up the atlas leases and this screen's hold on the table. If no other screen holds the
// table, the shared weak pointer expires and the next opening loads it anew.
void PomeloClothesPass_UICtrl::onCleanup() {
  m_leases.clear();
  m_table.reset();
}

void PomeloClothesPass_UICtrl::onDestroy() {
  // The counterpart of ConnectPicture in co_spawnAssistant.
  if (m_modelPicture.Get() != nullptr) character_view::ReleasePicture(m_modelView.Get(), m_modelPicture.Get());
}

// Replaces only the yaw, given in degrees, and keeps the holder's pitch and roll. The holder is
// also the parent of the spawned models, so the angle carries over when the character is changed.
void PomeloClothesPass_UICtrl::SetModelViewRotation(float rotY) {
  CharacterViewCtrl* view = Live(m_modelView);
  platform::GameObject* holder = view != nullptr ? view->TargetParent() : nullptr;
  if (holder == nullptr) return;
  glm::quat& rotation = holder->GetTransform().localRotation;
  const glm::vec3 euler = glm::eulerAngles(rotation);
  // glm works in radians: the angles read back above already are, so just rotY is converted.
  rotation = glm::quat(glm::vec3(euler.x, glm::radians(rotY), euler.z));
}

void PomeloClothesPass_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

void PomeloClothesPass_UICtrl::Show() {
  if (ModalPanel* modal = Live(m_modal)) {
    modal->Show();
  } else {
    GetGameObject().SetActive(true);
  }
}

void PomeloClothesPass_UICtrl::Hide() {
  if (ModalPanel* modal = Live(m_modal)) modal->Hide();
}

void PomeloClothesPass_UICtrl::UpdateTabStateComplete() {
  // Goes by the info panel in use, because the panel is what reports the completion. The cast
  // turns a negative index into a huge one, so the single range test below covers both ends.
  const auto i = static_cast<std::size_t>(m_infoIdx);
  if (i >= m_charTabUIs.size()) return;
  PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[i]);
  if (tab != nullptr && tab->GetPassData() != nullptr) tab->SetComplete(true);
}

// Order matters here: table, tabs, atlases, then the pass, the opening timeline and last the
// countdown. Input stays locked from BeginOpening to the end, and it is unlocked too when the
// screen vanishes during a wait.
Routine PomeloClothesPass_UICtrl::co_open() {
  const platform::Ref<PomeloClothesPass_UICtrl> self(this);
  auto table = std::make_shared<std::shared_ptr<const PersistentSeasonPassTable>>();
  {
    auto step = PomeloSeasonPassUI::BeginOpening(m_openPD, m_remainDayText, table);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  m_table = *table;
  const CClothesPassInfo& info = PomeloGame::ClothesPassInfo();
  // Only passes of the current group count. If the table failed to load the list is empty, and
  // every tab shows its lock.
  const std::vector<CPersistenClothesPassData> active =
      m_table != nullptr ? m_table->GetClothesPassDatas(info.m_groupID) : std::vector<CPersistenClothesPassData>{};
  const auto select = VoidDelegate<int>([self](int idx) {
    if (PomeloClothesPass_UICtrl* s = Live(self)) s->onTab(idx);
  });
  for (std::size_t i = 0; i < m_charTabUIs.size(); ++i) {
    PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[i]);
    if (tab == nullptr) continue;
    const auto it = std::find_if(active.begin(), active.end(),
                                 [tab](const auto& pass) { return pass.m_assistant == tab->GetSelfAssistant(); });
    const CPersistenClothesPassData* pass = it != active.end() ? &*it : nullptr;
    tab->SetUI(static_cast<int>(i), pass, select);
    if (pass == nullptr) continue;
    std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
    for (const auto& row : m_table->GetClothesPassRewardDatas(pass->m_uid)) {
      std::shared_ptr<CRewardAtlasLease> lease;
      if (row.m_item.UID != 0) {
        // Follows the same order as RowIcon, item before points and ruby, so the atlas held is the
        // one the icon will be looked up in. Ruby and points share one atlas.
        lease = shop_atlases::TakeForItem(row.m_item.UID);
      } else if (row.m_point.Kind != PointKind::NONE || row.m_freeRuby != 0) {
        lease = shop_atlases::Take(shop_atlases::kPointAtlas);
      }
      shop_atlases::Keep(m_leases, *chain, std::move(lease));
    }
    {
      auto step = std::static_pointer_cast<IOpalAsync>(chain);
      // The atlases are waited for tab by tab. They must be loaded before setPass, as updateInfoUI
      // asks for the icons once and doesn't try again when they arrive later.
      co_yield std::move(step);
    }
    if (Live(self) == nullptr) {
      UnlockInput();
      co_return;
    }
  }
  // Must follow the loop above: it compares the passes stored in the tabs with the one the player
  // owns.
  setupPass();
  const auto chosen = static_cast<std::size_t>(m_charIdx);
  if (chosen < m_charTabUIs.size()) {
    if (PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[chosen])) {
      tab->SetSelected(true);
      // Without an owned pass the first tab is chosen. If that character has no pass in this
      // group, its tab is still marked as selected, but no track or model is set up.
      if (tab->GetPassData() != nullptr) setPass(m_charIdx);
    }
  }
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // Started after the timeline, so a pass that has already run out closes the screen once it has
  // fully opened.
  m_timerCO = platform::StartRoutine(*this, co_timer(info.m_endStamp));
  UnlockInput();
}

void PomeloClothesPass_UICtrl::setupPass() {
  const CClothesPassInfo& info = PomeloGame::ClothesPassInfo();
  // Falls back to the first tab. The loop doesn't run at all while no pass is owned (UID 0).
  m_charIdx = 0;
  for (std::size_t i = 0; i < m_charTabUIs.size() && info.m_uid != 0; ++i) {
    const PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[i]);
    if (tab != nullptr && tab->GetPassData() != nullptr && tab->GetPassData()->m_uid == info.m_uid) {
      m_charIdx = static_cast<int>(i);
      break;
    }
  }
  for (const auto& ref : m_charTabUIs) {
    PomeloClothesPassCharTab_UICtrl* tab = Live(ref);
    if (tab != nullptr && tab->GetPassData() != nullptr) {
      tab->SetComplete(info.m_completePassUIDs.contains(tab->GetPassData()->m_uid));
    }
  }
}

// Shows the track and the model of one tab. The panel is swapped only if the index changed, but
// its content and the model are renewed either way.
void PomeloClothesPass_UICtrl::setPass(int idx) {
  const auto i = static_cast<std::size_t>(idx);
  if (i >= m_charTabUIs.size()) return;
  const PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[i]);
  const CPersistenClothesPassData* pass = tab != nullptr ? tab->GetPassData() : nullptr;
  if (pass == nullptr) return;
  if (idx != m_infoIdx) {
    const auto old = static_cast<std::size_t>(m_infoIdx);
    // The leading :: is needed because the screen's own Show() hides the free function of that
    // name.
    if (old < m_infoUIs.size()) ::Show(m_infoUIs[old], false);
    m_infoIdx = idx;
    if (i < m_infoUIs.size()) ::Show(m_infoUIs[i], true);
  }
  if (i < m_infoUIs.size()) {
    if (PomeloClothesPassInfo_UICtrl* info = Live(m_infoUIs[i])) info->SetUI(pass->m_uid, this);
  }
  m_spawnCO = platform::StartRoutine(*this, co_spawnAssistant(pass->m_assistant, pass->m_skinType));
}

void PomeloClothesPass_UICtrl::onTab(int idx) {
  // Ignores the tab already chosen, and clicks while the screen isn't stable, so a character
  // change isn't started on top of unfinished work.
  if (idx == m_charIdx || !isStable()) return;
  const auto old = static_cast<std::size_t>(m_charIdx);
  if (old < m_charTabUIs.size()) {
    if (PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[old])) tab->SetSelected(false);
  }
  m_charIdx = idx;
  // The index isn't range-checked because it comes from the tab itself, which got it from the loop
  // over this same list in co_open.
  if (PomeloClothesPassCharTab_UICtrl* tab = Live(m_charTabUIs[static_cast<std::size_t>(idx)])) tab->SetSelected(true);
  setPass(idx);
}

// Replaces the model in the view. The old one is destroyed and its Ref emptied first, so a failed
// spawn leaves an empty view instead of a stale Ref.
Routine PomeloClothesPass_UICtrl::co_spawnAssistant(MatchAssistant assistant, MatchAssistantSkin skin) {
  if (platform::GameObject* old = Live(m_assistantModel)) platform::World::Current()->Destroy(*old);
  m_assistantModel = {};
  CharacterViewCtrl* view = Live(m_modelView);
  platform::GameObject* parent = view != nullptr ? view->TargetParent() : nullptr;
  if (parent == nullptr) co_return;
  const platform::Ref<CharacterViewCtrl> viewRef(view);
  auto made = std::make_shared<platform::Ref<platform::GameObject>>();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsync(CMatchAssistantHelper::ToInventoryPrefabPath(assistant, skin), *parent,
                                                  false, [made](platform::GameObject* model) { *made = model; });
  // Without a spawn object there is nothing to wait for; `made` stays empty and the routine ends
  // below.
  if (spawn != nullptr) co_yield spawn;
  platform::GameObject* model = Live(*made);
  if (model == nullptr) co_return;
  // Looked up again through the Ref, since the view may have gone away while the model was
  // loading.
  if (CharacterViewCtrl* shown = Live(viewRef)) {
    character_view::ConnectPicture(*shown, Live(m_modelPicture));
    shown->On();
  }
  m_assistantModel = model;
  // The model stays hidden for one frame after it is attached. It is then shown through the
  // member, so nothing happens if it was destroyed in between.
  model->SetActive(false);
  if (CharViewRotate_UICtrl* rotate = Live(m_charViewRotate)) rotate->SetChar(model);
  co_yield platform::WaitNextFrame{};
  if (platform::GameObject* kept = Live(m_assistantModel)) kept->SetActive(true);
}

// Counts down in the label and, at the end of the pass, closes the screen by the same route as the
// close button.
Routine PomeloClothesPass_UICtrl::co_timer(platform::UtcStamp endStamp) {
  const platform::Ref<PomeloClothesPass_UICtrl> self(this);
  return pass_screen::RemainTime(platform::Ref<platform::Component>(this), m_remainDayText, endStamp,
                                 pass_screen::Seconds::Real, [self] {
                                   if (PomeloClothesPass_UICtrl* screen = Live(self)) screen->onClickedClose();
                                 });
}

void PomeloClothesPass_UICtrl::onClickedClose() {
  // The close button and the countdown can both get here, so the closing goes through the
  // m_closing flag.
  pass_screen::CloseOnce(*this, m_closing, &PomeloClothesPass_UICtrl::co_close);
}

Routine PomeloClothesPass_UICtrl::co_close() {
  const platform::Ref<PomeloClothesPass_UICtrl> self(this);
  LockInput();
  // Requests of the panels, then the screen's own routines, are allowed to finish before the
  // closing timeline plays, so a running claim or purchase isn't cut off by the close.
  for (const auto& ref : m_infoUIs) {
    while (Live(ref) != nullptr && !ref->IsStable()) co_yield platform::WaitNextFrame{};
  }
  while (Live(self) != nullptr && !isStable()) co_yield platform::WaitNextFrame{};
  // Stopped before the timeline, so the countdown no longer writes to the label or asks for
  // another close.
  if (m_timerCO) platform::StopRoutine(*m_timerCO);
  {
    auto step = PlayAndWait(m_closePD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // Closing the screen also empties the player's list of new items.
  if (PomeloGame::__IsExist()) PomeloGame::UserNewItems().clear();
  if (CharacterViewCtrl* view = Live(m_modelView)) {
    view->Off();
    view->UpdateRender();
  }
  // Unlocked before the close is announced, so whatever m_onClose starts can set its own lock.
  UnlockInput();
  CloseThenTell(*this, m_modal, m_onClose);
}

// --- pass event popup --------------------------------------------------------------------

void PomeloPassEventPopup_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<PomeloPassEventPopup_UICtrl> self(this);
  if (platform::Button* close = m_closeBtn.Get()) close->OnClick().AddListener([self] {
      if (PomeloPassEventPopup_UICtrl* p = Live(self)) p->onClickedClose();
    });
  // Cleared so the prefab's text never shows. It stays blank if the table or the current pass
  // can't be found.
  if (platform::Text* text = Live(m_dateTimeText)) text->SetText("");
}

void PomeloPassEventPopup_UICtrl::enable() { Rewind(m_openPD); }

void PomeloPassEventPopup_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

Routine PomeloPassEventPopup_UICtrl::co_open() {
  const platform::Ref<PomeloPassEventPopup_UICtrl> self(this);
  LockInput();
  auto table = std::make_shared<std::shared_ptr<const PersistentSeasonPassTable>>();
  {
    auto step = PomeloSeasonPassUI::LoadTable(table);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // The popup announces the season pass, not the clothes pass, although both come from the same
  // table.
  const std::uint32_t uid = PomeloGame::SeasonPassInfo().m_uid;
  if (*table != nullptr) {
    for (const CPersistenSeasonPassData& pass : (*table)->m_seasonPassTable) {
      if (pass.m_uid != uid) continue;
      SetLabel(Live(m_dateTimeText), "#ID_UI_MENT_SEASON_PASS_EVENT_POPUP_DATETIME",
               LocArgs{LocalStampText(CPomeloHelper::ToDateTime(pass.m_start)),
                       LocalStampText(CPomeloHelper::ToDateTime(pass.m_end))});
      break;
    }
  }
  // The dates are already in the label, so the table is let go before the timeline instead of
  // being held while it plays.
  table->reset();
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  // No Live check is needed after this wait, as nothing of the popup is touched any more and the
  // unlock has to happen in any case.
  UnlockInput();
}

void PomeloPassEventPopup_UICtrl::onClickedClose() {
  pass_screen::CloseOnce(*this, m_closing, &PomeloPassEventPopup_UICtrl::co_close);
}

Routine PomeloPassEventPopup_UICtrl::co_close() {
  const platform::Ref<PomeloPassEventPopup_UICtrl> self(this);
  {
    auto step = PlayLocked(m_closePD);
    co_yield std::move(step);
  }
  // If the popup was destroyed while its timeline played, m_onClose is not called from here.
  if (Live(self) == nullptr) co_return;
  CloseThenTell(*this, m_modal, m_onClose);
}
