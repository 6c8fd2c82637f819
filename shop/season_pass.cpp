/*
 * Runs the season pass screen from spawn to close. co_open loads the reward table, works out the
 * row states, waits for the icon atlases, then fills the pieces, scrolls, plays the opening and
 * starts the timer. Clicks start routines that call the server or the store and then repaint rows
 * from PomeloGame::SeasonPassInfo, which holds the score, the claimed score of each track and the
 * paid flag. m_table and m_leases keep what the open screen draws from until disable. The screen
 * can vanish during a wait, so routines look it up again through Live before touching it.
 */
#include "shop/season_pass.h"

#include <algorithm>
#include <functional>
#include <string>

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "net/protocol/in_app_purchase.h"
#include "net/protocol/pomelo_rpc.h"
#include "shop/clothes_pass.h"
#include "shop/event_rules.h"
#include "shop/pass_timer.h"
#include "shop/shared_atlases.h"
#include "shop/shop_requests.h"
#include "shop/shop_popup.h"
#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using namespace pomelo_screen;
using namespace shop_screen;
using platform::Routine;
using State = shop_rules::PassRowState;

namespace {

// One track's reward of a row, as the icon binding and the reward popup
// read it.
struct TrackReward {
  // References into the row handed to RewardOf, so a TrackReward must not outlive that row.
  const RewardItemInfo& item;
  const PointInfo& point;
  std::uint32_t freeRuby;
};
TrackReward RewardOf(const CPersistenSeasonPassRewardData& row, bool paid) {
  return paid ? TrackReward{row.m_paidItem, row.m_paidPoint, row.m_paidFreeRuby}
              : TrackReward{row.m_basicItem, row.m_basicPoint, row.m_basicFreeRuby};
}
// The lease a reward's icon is drawn from (item icons from their atlas,
// costumes, furniture, points and free rubies from the point atlas).
std::shared_ptr<CRewardAtlasLease> LeaseOf(const TrackReward& r) {
  // The item decides first, so a row with an item and free rubies leases the item's atlas alone.
  // This order has to match IconOf, or an icon would be sought in an atlas that no lease was taken
  // for. A row without a reward gives an empty lease.
  if (r.item.UID != 0) return shop_atlases::TakeForItem(r.item.UID);
  if (r.point.Kind != PointKind::NONE || r.freeRuby != 0) return shop_atlases::Take(shop_atlases::kPointAtlas);
  return {};
}
// One icon stands for the whole reward: the item, else the point, else the free rubies. An atlas
// that cannot be had gives an empty IconData instead of a failure.
IconData IconOf(const TrackReward& r) {
  if (r.item.UID != 0) {
    const platform::SpriteAtlas* atlas = shop_atlases::ForItem(r.item.UID);
    return atlas != nullptr ? CPomeloUIHelper::__GetIconData(*atlas, r.item) : IconData{};
  }
  const platform::SpriteAtlas* points = shop_atlases::Point();
  if (points == nullptr) return {};
  if (r.point.Kind != PointKind::NONE) return CPomeloUIHelper::__GetIconData(*points, r.point);
  if (r.freeRuby != 0) return CPomeloUIHelper::__GetIconData(*points, r.freeRuby);
  return {};
}
// The parts are tested independently here, unlike in IconOf: a row with an item and 100 free
// rubies shows the item's icon on the strip but puts both into the popup.
void AddRewards(PomeloMultiReward_UICtrl& popup, const TrackReward& r) {
  if (r.freeRuby != 0) popup.AddReward(r.freeRuby);
  if (r.item.UID != 0) popup.AddReward(r.item);
  if (r.point.Kind != PointKind::NONE) popup.AddReward(r.point);
}

// Entry i belongs to row i. The state vectors and the pieces are matched to the rows by the same
// index, so the order must stay as it is.
std::vector<int> ScoresOf(const std::vector<CPersistenSeasonPassRewardData>& rows) {
  std::vector<int> out;
  out.reserve(rows.size());
  for (const auto& row : rows) out.push_back(row.m_score);
  return out;
}

// Reached rows up to and including the claimable one (all reached rows
// when none is claimable).
int ProceedingCount(const std::vector<State>& states, const std::vector<int>& scores, int score) {
  // Rows must ascend by score, as the loop ends at the first unreached one. With scores 5, 10, 15,
  // 20, a score of 16 and states Complete, Reward for the first two, the count is 2; with no
  // Reward among the reached rows it is 3.
  int count = 0;
  for (std::size_t i = 0; i < scores.size() && scores[i] <= score; ++i) {
    ++count;
    if (states[i] == State::Reward) break;
  }
  return count;
}

}  // namespace

// --- opener ------------------------------------------------------------------------------

Routine PomeloSeasonPassUI::OpenSeasonPassUI(VoidDelegate<> onClose) {
  return SpawnBehindLock<PomeloSeasonPass_UICtrl>(
      PomeloSeasonPass_UICtrl::kTemplate, VoidDelegate<PomeloSeasonPass_UICtrl*>([onClose](PomeloSeasonPass_UICtrl* s) {
        // onClose goes two ways: to the spawned screen, which runs it at the end of co_close, and
        // to SpawnBehindLock itself.
        platform::StartRoutine(*s, s->co_open());
        s->AddOnCloseListener(onClose);
      }),
      onClose);
}

// --- score panel -------------------------------------------------------------------------

void PomeloSeasonPassScore_UICtrl::SetUI(int fillCount, int accScore, int lastScore) {
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  if (platform::Text* price = Live(m_purchaseScorePriceText)) {
    price->SetText(std::to_string(shared != nullptr ? shared->PurchaseScorePriceSeasonPass : 0));
  }
  // The price above is written in any case; everything below divides by fillCount, so zero or less
  // stops here.
  if (fillCount <= 0) return;
  int level = 0;
  int count = 0;
  float fill = 1.0f;
  // Reaching the last row's score ends the track: the end background shows and no further step can
  // be bought.
  const bool last = accScore >= lastScore;
  ShowObject(m_lastBG, last);
  Show(m_purchaseScoreBtn, !last);
  if (!last) {
    // Levels count from 1 and the remainder is the progress within one. With fillCount 5, a score
    // of 13 gives level 3, "3/5" and a fill of 0.6; a score of exactly 10 already gives level 3
    // with "0/5".
    level = accScore / fillCount + 1;
    count = accScore - fillCount * (accScore / fillCount);
    fill = static_cast<float>(count) / static_cast<float>(fillCount);
  } else {
    // The end shows the last level as full: a lastScore of 50 gives level 10 and "5/5", with the
    // fill left at 1. The branch above would give level 11 and "0/5".
    level = lastScore / fillCount;
    count = fillCount;
  }
  if (platform::Image* slider = Live(m_progressSlider)) slider->SetFillAmount(fill);
  if (platform::Text* text = Live(m_levelText)) text->SetText(std::to_string(level));
  if (platform::Text* text = Live(m_countText)) text->SetText(std::to_string(count) + "/" + std::to_string(fillCount));
}

// --- screen ------------------------------------------------------------------------------

void PomeloSeasonPass_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  // The listeners hold this Ref rather than `this`, so a click that arrives after the screen is
  // gone finds nothing to call.
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  const auto wire = [self](platform::Button* button, void (PomeloSeasonPass_UICtrl::*action)()) {
    // A button that is not set is skipped, which also covers the score panel's button passed in
    // below.
    if (button != nullptr) button->OnClick().AddListener([self, action] {
        if (PomeloSeasonPass_UICtrl* s = Live(self)) (s->*action)();
      });
  };
  wire(m_closeBtn.Get(), &PomeloSeasonPass_UICtrl::onClickedClose);
  wire(m_puchaseBtn.Get(), &PomeloSeasonPass_UICtrl::onClickedPuchase);
  wire(m_getAllBtn.Get(), &PomeloSeasonPass_UICtrl::onClickedGetAll);
  if (PomeloSeasonPassScore_UICtrl* score = Live(m_scoreUI)) {
    wire(score->PurchaseScoreBtn(), &PomeloSeasonPass_UICtrl::onClickedPuchaseScore);
  }
}

void PomeloSeasonPass_UICtrl::disable() {
  // The leases keep the icons' atlases in use while the screen shows them. Without the table
  // rows() is empty, so nothing can be claimed until co_open has loaded it again.
  m_leases.clear();
  m_table.reset();
}

void PomeloSeasonPass_UICtrl::OpenUI() { platform::StartRoutine(*this, co_open()); }

std::vector<CPersistenSeasonPassRewardData> PomeloSeasonPass_UICtrl::rows() const {
  if (m_table == nullptr || !PomeloGame::__IsExist()) return {};
  return m_table->GetSeasonPassRewardDatas(PomeloGame::SeasonPassInfo().m_uid);
}

Routine PomeloSeasonPass_UICtrl::co_open() {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  // The table comes back through a shared holder, so the opening step can deliver it without
  // touching the screen, which may be gone by then.
  auto table = std::make_shared<std::shared_ptr<const PersistentSeasonPassTable>>();
  {
    auto step = PomeloSeasonPassUI::BeginOpening(m_openPD, m_remainDayText, table);
    co_yield std::move(step);
  }
  // The opening runs with the input locked, so each way out of this routine has to release it,
  // including the ones where the screen no longer exists.
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  m_table = *table;
  const CSeasonPassInfo& info = PomeloGame::SeasonPassInfo();
  const std::vector<CPersistenSeasonPassRewardData> track = rows();
  const std::vector<int> scores = ScoresOf(track);
  Show(m_puchaseBtn, !info.m_isPaidPass);
  updateScore(track, info.m_score);
  // The tracks advance separately, each by its own claimed score. The last argument tells whether
  // the track is open: the free one is, the paid one only with the paid pass.
  const std::vector<State> basic = event_rules::SeasonTrackStates(scores, info.m_score, info.m_basicScore, true);
  const std::vector<State> paid =
      event_rules::SeasonTrackStates(scores, info.m_score, info.m_paidScore, info.m_isPaidPass);
  std::shared_ptr<IAsyncChain> chain = OpalAsync::MakeChain();
  // Takes the lease for one reward, keeps it in m_leases and hands the chain to Keep, so that the
  // wait below covers the atlases.
  const auto take = [&](const TrackReward& r) { shop_atlases::Keep(m_leases, *chain, LeaseOf(r)); };
  const auto onBasic = VoidDelegate<int>([self](int i) {
    if (PomeloSeasonPass_UICtrl* s = Live(self)) s->onClickedBasicReward(i);
  });
  const auto onPaid = VoidDelegate<int>([self](int i) {
    if (PomeloSeasonPass_UICtrl* s = Live(self)) s->onClickedPassReward(i);
  });
  // The basic pieces set the number of slots. With 30 pieces and 25 rows, slots 25 to 29 are
  // hidden, and remark later takes a hidden piece as the end of the track; rows beyond the pieces
  // are not drawn. The line and paid lists may be shorter, hence their own bounds tests.
  const std::size_t slots = m_basicPieceUIs.size();
  for (std::size_t i = 0; i < slots; ++i) {
    const bool used = i < track.size();
    if (i < m_linePieceUIs.size()) Show(m_linePieceUIs[i], used);
    Show(m_basicPieceUIs[i], used);
    if (i < m_paidPieceUIs.size()) Show(m_paidPieceUIs[i], used);
    if (!used) continue;
    if (i < m_linePieceUIs.size()) {
      if (auto* line = Live(m_linePieceUIs[i])) line->SetUI(track[i].m_score, info.m_score);
    }
    if (auto* piece = Live(m_basicPieceUIs[i])) {
      piece->SetState(basic[i]);
      piece->AddOnReward(onBasic);
    }
    take(RewardOf(track[i], false));
    if (i < m_paidPieceUIs.size()) {
      if (auto* piece = Live(m_paidPieceUIs[i])) {
        piece->SetState(paid[i]);
        piece->AddOnReward(onPaid);
      }
    }
    take(RewardOf(track[i], true));
  }
  {
    auto step = std::static_pointer_cast<IOpalAsync>(chain);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // Icons need a second pass, since the atlases they are cut from are only waited for above.
  // States and click handlers needed no atlas and are already set.
  for (std::size_t i = 0; i < slots && i < track.size(); ++i) {
    const int index = static_cast<int>(i);
    if (auto* piece = Live(m_basicPieceUIs[i])) {
      const IconData icon = IconOf(RewardOf(track[i], false));
      piece->SetUI(index, track[i].m_score, icon.first, icon.second);
    }
    if (i < m_paidPieceUIs.size()) {
      if (auto* piece = Live(m_paidPieceUIs[i])) {
        const IconData icon = IconOf(RewardOf(track[i], true));
        piece->SetUI(index, track[i].m_score, icon.first, icon.second);
      }
    }
  }
  // A scroll left over from an earlier opening would move the same content, so it is stopped
  // before the new one starts.
  if (m_scrollCO) platform::StopRoutine(*m_scrollCO);
  const int basicCount = ProceedingCount(basic, scores, info.m_score);
  const int paidCount = info.m_isPaidPass ? ProceedingCount(paid, scores, info.m_score) : 0;
  m_scrollCO = platform::StartRoutine(*this, co_scroll(std::min(basicCount, paidCount)));
  updateGetAllBtn();
  {
    auto step = PlayAndWait(m_openPD);
    co_yield std::move(step);
  }
  if (Live(self) == nullptr) {
    UnlockInput();
    co_return;
  }
  // The timer starts only after the opening timeline, so running out of time cannot start the
  // close in the middle of it.
  m_timerCO = platform::StartRoutine(*this, co_timer(info.m_endStamp));
  UnlockInput();
}

Routine PomeloSeasonPass_UICtrl::co_scroll(int count) {
  // Gives the layout a frame to place the pieces that co_open has just switched on, as their
  // positions are read below.
  co_yield platform::WaitNextFrame{};
  if (platform::ScrollRect* scroll = Live(m_scroll)) scroll->StopMovement();
  // Turns the count into the index of its last row: 3 gives piece 2, and both 0 and 1 give piece
  // 0.
  const std::size_t at = static_cast<std::size_t>(std::max(count - 1, 0));
  platform::RectTransform* content = Live(m_contentRT);
  platform::RectTransform* viewport = Live(m_viewportRT);
  if (content != nullptr && viewport != nullptr && at < m_basicPieceUIs.size()) {
    const auto* piece = Live(m_basicPieceUIs[at]);
    const platform::RectTransform* rect = piece != nullptr ? platform::FindRectTransform(piece->GetGameObject()) : nullptr;
    if (rect != nullptr) {
      // The strip moves left by the piece's x, but no further than its own end. With content 2000
      // wide and a viewport of 800 the room is 1200: a piece at 500 moves the content to -500, one
      // at 1500 only to -1200. Content narrower than the viewport gives no room and stays at 0.
      const float room = std::max(0.0f, content->SizeDelta().x - viewport->SizeDelta().x);
      content->SetAnchoredPosition({-std::min(rect->AnchoredPosition().x, room), content->AnchoredPosition().y});
    }
  }
  // Forgets the handle once done, so a later co_open does not stop a finished routine.
  m_scrollCO.reset();
}

std::pair<std::vector<int>, std::vector<int>> PomeloSeasonPass_UICtrl::getAllReward() const {
  if (!PomeloGame::__IsExist()) return {};
  // Worked out from the current table and pass info at each call, so the result follows a claim or
  // a bought step without any cached list to refresh.
  event_rules::SeasonClaims claims = event_rules::SeasonClaimable(ScoresOf(rows()), PomeloGame::SeasonPassInfo());
  return {std::move(claims.basic), std::move(claims.paid)};
}

void PomeloSeasonPass_UICtrl::updateGetAllBtn() {
  const auto [basic, paid] = getAllReward();
  const bool any = !basic.empty() || !paid.empty();
  if (platform::Button* all = Live(m_getAllBtn)) all->SetInteractable(any);
  Show(m_getAllActiveImg, any);
}

void PomeloSeasonPass_UICtrl::remark(bool paid, int currIdx, bool isBeginUpdate) {
  // Repaints one track from the pass info, starting at currIdx or, with isBeginUpdate, at row 0.
  // It does not ask whether the pass is paid, so callers must update the paid track only when it
  // is.
  const CSeasonPassInfo& info = PomeloGame::SeasonPassInfo();
  const int score = info.m_score;
  const int claimed = paid ? info.m_paidScore : info.m_basicScore;
  const std::size_t count = paid ? m_paidPieceUIs.size() : m_basicPieceUIs.size();
  for (std::size_t i = isBeginUpdate ? 0 : static_cast<std::size_t>(std::max(currIdx, 0)); i < count; ++i) {
    CPassRewardPiece* piece = paid ? static_cast<CPassRewardPiece*>(Live(m_paidPieceUIs[i]))
                                   : static_cast<CPassRewardPiece*>(Live(m_basicPieceUIs[i]));
    // The first hidden or missing piece ends the track, and so does the first unreached one below;
    // both rely on pieces ascending by score without gaps.
    if (piece == nullptr || !piece->GetGameObject().ActiveSelf()) break;
    if (piece->GetScore() > score) break;
    if (piece->GetScore() <= claimed) {
      piece->SetState(State::Complete);
      continue;
    }
    // Only the first unclaimed row becomes claimable, and the rows after it keep their state. With
    // rows 5, 10, 15, a score of 16 and 5 claimed, row 10 becomes Reward and the walk stops; once
    // 10 is claimed, a walk from index 1 makes it Complete and 15 the new Reward.
    piece->SetState(State::Reward);
    break;
  }
}

void PomeloSeasonPass_UICtrl::updateStateBaice(int currIdx, bool isBeginUpdate) { remark(false, currIdx, isBeginUpdate); }
void PomeloSeasonPass_UICtrl::updateStatePass(int currIdx, bool isBeginUpdate) { remark(true, currIdx, isBeginUpdate); }

void PomeloSeasonPass_UICtrl::updateScore(const std::vector<CPersistenSeasonPassRewardData>& track, int accScore) {
  // back() needs a row, and its score serves as the end of the track, which again relies on
  // ascending rows.
  if (track.empty()) return;
  if (PomeloSeasonPassScore_UICtrl* score = Live(m_scoreUI)) score->SetUI(kFillCount, accScore, track.back().m_score);
}

// Run after a step has been bought: the new score can reach further rows, so the lines, the panel,
// the button and both tracks are redone from the start.
void PomeloSeasonPass_UICtrl::updateAccScore() {
  const CSeasonPassInfo& info = PomeloGame::SeasonPassInfo();
  const std::vector<CPersistenSeasonPassRewardData> track = rows();
  for (std::size_t i = 0; i < m_linePieceUIs.size(); ++i) {
    const bool used = i < track.size();
    Show(m_linePieceUIs[i], used);
    if (!used) continue;
    if (auto* line = Live(m_linePieceUIs[i])) line->SetUI(track[i].m_score, info.m_score);
  }
  updateGetAllBtn();
  updateScore(track, info.m_score);
  updateStateBaice(0, true);
  // Without the paid pass this is skipped, as remark would turn a reached paid row into Reward.
  if (info.m_isPaidPass) updateStatePass(0, true);
}

void PomeloSeasonPass_UICtrl::startRequest(Routine routine) {
  // One request at a time: a click made while another is still running is dropped, not queued, so
  // the same reward is not asked for twice by quick clicks.
  if (IsBusy()) return;
  m_reqCO = platform::StartRoutine(*this, std::move(routine));
}

void PomeloSeasonPass_UICtrl::onClickedBasicReward(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_basicPieceUIs.size()) return;
  const auto* piece = Live(m_basicPieceUIs[static_cast<std::size_t>(index)]);
  // A single claim sends the row's score as a list of one and its index as the slot, so the
  // repaint begins at the row just claimed.
  if (piece != nullptr) startRequest(co_reward({piece->GetScore()}, {}, index, false));
}

void PomeloSeasonPass_UICtrl::onClickedPassReward(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= m_paidPieceUIs.size()) return;
  const auto* piece = Live(m_paidPieceUIs[static_cast<std::size_t>(index)]);
  if (piece != nullptr) startRequest(co_reward({}, {piece->GetScore()}, index, false));
}

void PomeloSeasonPass_UICtrl::onClickedGetAll() {
  auto [basic, paid] = getAllReward();
  if (basic.empty() && paid.empty()) return;
  // Slot 0 with `all` set repaints both tracks from their first row.
  startRequest(co_reward(std::move(basic), std::move(paid), 0, true));
}

Routine PomeloSeasonPass_UICtrl::co_reward(std::vector<int> basic, std::vector<int> paid, int slot, bool all) {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  // Copies the operation's lambda holds: a coroutine's parameters are
  // never captured.
  const auto sentBasic = std::make_shared<const std::vector<int>>(basic);
  const auto sentPaid = std::make_shared<const std::vector<int>>(paid);
  auto error = std::make_shared<std::optional<PomeloREQError>>();
  {
    auto step = shop_requests::Call(
        [sentBasic, sentPaid](VoidDelegate<PomeloREQError> cb) {
          // A track with nothing to claim is sent as nullopt rather than as an empty list.
          std::optional<std::vector<int>> b;
          std::optional<std::vector<int>> p;
          if (!sentBasic->empty()) b = *sentBasic;
          if (!sentPaid->empty()) p = *sentPaid;
          return PomeloRPC::REQ()->TakeSeasonPassReward(b, p, cb);
        },
        error);
    co_yield std::move(step);
  }
  // No value means the call ended without an answer; nothing is repainted and no popup opens.
  if (Live(self) == nullptr || !error->has_value()) co_return;
  if (**error != PomeloREQError::NONE) {
    SystemErrorBox(**error);
    co_return;
  }
  // Everything claimable was just taken, so the button goes dark at once. A single claim may leave
  // other rows open and asks getAllReward again further down.
  if (all) {
    if (platform::Button* button = Live(m_getAllBtn)) button->SetInteractable(false);
    Show(m_getAllActiveImg, false);
  }
  const std::uint32_t passUID = PomeloGame::SeasonPassInfo().m_uid;
  PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn();
  const auto add = [&](const std::vector<int>& scores, bool paidTrack) {
    if (scores.empty()) return;
    if (paidTrack) {
      updateStatePass(slot, all);
    } else {
      updateStateBaice(slot, all);
    }
    // The rows are repainted before this test, so they are right even when no popup could be
    // spawned.
    if (reward == nullptr || m_table == nullptr) return;
    // The popup's rows are looked up by the range from the first to the last claimed score, which
    // is why the lists must ascend. For a single claim both ends are the same score.
    for (const auto& row : m_table->GetSeasonPassRewardDatas(passUID, scores.front(), scores.back())) {
      AddRewards(*reward, RewardOf(row, paidTrack));
    }
  };
  add(*sentBasic, false);
  add(*sentPaid, true);
  if (!all) updateGetAllBtn();
  if (reward != nullptr) reward->OpenUI();
}

void PomeloSeasonPass_UICtrl::onClickedPuchase() {
  // The lock is taken before the routine starts, so a second click cannot begin another purchase.
  // This path does not go through startRequest, and co_purchase has to release the lock on its way
  // out.
  LockInput();
  platform::StartRoutine(*this, co_purchase());
}

Routine PomeloSeasonPass_UICtrl::co_purchase() {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  const std::uint32_t passUID = PomeloGame::SeasonPassInfo().m_uid;
  const PersistentShopData* shop = PomeloGame::FW()->ShopTable();
  const PersistentSeasonPassShopGoods* found =
      passUID != 0 && shop != nullptr ? shop->GetGoodsBySeasonPassUID(passUID) : nullptr;
  if (found == nullptr || !PomeloIAP::__IsExist()) {
    UnlockInput();
    co_return;
  }
  // A copy, because the waits below may last long and the later steps should not hang on a pointer
  // into the shop table.
  const PersistentSeasonPassShopGoods goods = *found;
  // Real money: the store's price is asked about before the store is
  // called, as every paid goods of the shop shows its price first. The box
  // lies under the input lock, so the lock waits for the answer.
  if (const auto* product = PomeloIAP::FW()->FindProduct(goods.ProductID)) {
    UnlockInput();
    auto answer = std::make_shared<std::optional<bool>>();
    MsgBox::Builder()
        .SetMessage("#ID_NPC_MENT_RUBY_SHOP_PURCHASE", LocArgs{product->localizedPrice})
        .SetActions({[answer] { *answer = true; }, [answer] { *answer = false; }})
        .Build();
    while (Live(self) != nullptr && !answer->has_value()) co_yield platform::WaitNextFrame{};
    // The lock is already released here, so leaving on a "no" or with the screen gone must not
    // release it again.
    if (Live(self) == nullptr || !**answer) co_return;
    LockInput();
  }
  // Stays empty until the store reports. The purchase routine can end before that, so the loop
  // after it goes on waiting for the value while the screen lives.
  auto ended = std::make_shared<std::optional<bool>>();
  {
    Routine purchase = PomeloIAP::FW()->Purchase(goods.ProductID, {}, {}, [ended](bool ok) { *ended = ok; });
    co_yield std::move(purchase);
  }
  while (Live(self) != nullptr && !ended->has_value()) co_yield platform::WaitNextFrame{};
  if (Live(self) != nullptr && ended->has_value() && **ended) {
    // A pass that brings no goods of its own opens no popup, but the screen below is updated all
    // the same.
    if (!goods.Items.empty() || !goods.Points.empty()) {
      if (PomeloMultiReward_UICtrl* reward = PomeloRewardUI::Spawn()) {
        reward->AddReward(goods.Items);
        reward->AddReward(goods.Points);
        reward->OpenUI();
      }
    }
    Show(m_puchaseBtn, false);
    // Starts at row 0: the paid track was closed until now, so rows reached long ago become
    // claimable, and the button is then recomputed to include them.
    updateStatePass(0, false);
    updateGetAllBtn();
  }
  UnlockInput();
}

void PomeloSeasonPass_UICtrl::onClickedPuchaseScore() { startRequest(co_purchaseScore()); }

Routine PomeloSeasonPass_UICtrl::co_purchaseScore() {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  const PomeloSharedData* shared = PomeloGame::SharedData();
  // Not a coroutine itself: it hands back the routine that PurchaseScore builds. The third
  // argument tells that routine whether the screen still exists, and the last one redraws it.
  return shop_requests::PurchaseScore(
      shared != nullptr ? shared->PurchaseScorePriceSeasonPass : 0,
      [](VoidDelegate<PomeloREQError> cb) { return PomeloRPC::REQ()->PurchaseSeasonPassScore(cb); },
      [self] { return Live(self) != nullptr; },
      [self] {
        if (PomeloSeasonPass_UICtrl* screen = Live(self)) screen->updateAccScore();
      });
}

Routine PomeloSeasonPass_UICtrl::co_timer(platform::UtcStamp endStamp) {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  // Counts in game seconds and, at the end, closes the screen by the same path as the close
  // button.
  return pass_screen::RemainTime(platform::Ref<platform::Component>(this), m_remainDayText, endStamp,
                                 pass_screen::Seconds::Game, [self] {
                                   PomeloSeasonPass_UICtrl* screen = Live(self);
                                   if (screen == nullptr) return;
                                   // The timer ends itself: the close must not stop it.
                                   screen->m_timerCO.reset();
                                   screen->onClickedClose();
                                 });
}

void PomeloSeasonPass_UICtrl::onClickedClose() {
  // m_closing lets the close start once, as a click and the timer's end may both ask for it.
  pass_screen::CloseOnce(*this, m_closing, &PomeloSeasonPass_UICtrl::co_close);
}

Routine PomeloSeasonPass_UICtrl::co_close() {
  const platform::Ref<PomeloSeasonPass_UICtrl> self(this);
  // Stopped before the closing timeline, so the countdown cannot run out while the screen is
  // already leaving.
  StopAndForget(m_timerCO);
  {
    auto step = PlayLocked(m_closePD);
    co_yield std::move(step);
  }
  // Done before the screen is looked up, so the new-item marks are cleared even if it vanished
  // during the timeline.
  if (PomeloGame::__IsExist()) PomeloGame::UserNewItems().clear();
  if (Live(self) == nullptr) co_return;
  // Comes last, since the close may destroy this screen; nothing of it may be touched afterwards.
  CloseThenTell(*this, m_modal, m_onClose);
}
