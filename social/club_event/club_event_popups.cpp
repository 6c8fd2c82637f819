/*
 * Opens, fills and closes the club event popups: the tip, the ranking and the reward table. An
 * opener spawns the popup, attaches its callbacks and calls OpenUI; the common frame then runs the
 * popup's own co_fill, plays the open timeline and calls onOpened. Closing plays the other
 * timeline, removes the popup and only then reports to the opener's callback, which is how the
 * town entry steps at the end learn that a popup is done. The reward table's atlases are shared
 * state, filled by co_fill and released by disable.
 */
#include "social/club_event/club_event_popups.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "game/boot/town_logic.h"
#include "game/shell/event_tables.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/ui/rect_transform.h"
#include "social/club/club_manager.h"
#include "ui/common/screen_ops.h"

using E = PomeloREQError;
using platform::Routine;
using pomelo_screen::Live;

namespace {

// The lambda takes unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold.
std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

// Runs `onClose` once, however often it is reported.
std::function<void()> Once(std::function<void()> onClose) {
  // Shared, because a std::function may be copied: a call through one copy has to spend the
  // callback for the others too.
  auto left = std::make_shared<std::function<void()>>(std::move(onClose));
  return [left] {
    // Covers both a callback already used and one that was null from the start.
    if (!*left) return;
    // Taken out and cleared before it runs, so a callback that ends up here again finds nothing
    // left to call.
    auto run = std::move(*left);
    *left = nullptr;
    run();
  };
}

// Spawns a popup behind the input lock; one that does not come closes at
// once, with an error line, so nothing waits on it for ever.
template <class T>
Routine co_openPopup(const char* address, std::function<void()> closed, std::function<void(T&)> keep) {
  pomelo_screen::LockInput();
  // The spawn callback writes into a shared slot, which stays valid even if this coroutine is gone
  // when the callback runs.
  auto made = std::make_shared<platform::Ref<T>>();
  IOpalAsyncPtr spawn = OpalAutoAsync::SpawnAsyncT<T>(address, VoidDelegate<T*>([made](T* copy) { *made = copy; }));
  // A null handle means there is nothing to wait for; the popup is then missing and the failure
  // branch below reports it.
  if (spawn != nullptr) co_yield spawn;
  pomelo_screen::UnlockInput();
  T* popup = Live(*made);
  if (popup == nullptr) {
    OpalLog::Error(std::string("[Club] no popup came from ") + address);
    if (closed) closed();
    co_return;
  }
  // Both listeners are attached before OpenUI, so neither the opening nor the closing can happen
  // unheard.
  popup->AddOnCloseListener(std::move(closed));
  if (keep) keep(*popup);
  popup->OpenUI();
}

// The address is kept as a bare pointer while the spawn is awaited, so pass a constant and not the
// text of a temporary string. Once wraps onClose here, so each opener gets that guarantee.
template <class T>
void Open(const char* address, std::function<void()> onClose, std::function<void(T&)> store) {
  OpalApp::StartCo(co_openPopup<T>(address, Once(std::move(onClose)), std::move(store)));
}

}  // namespace

// --- the common frame ------------------------------------------------------------------------

void CClubEventPopup::initialize() {
  // May be null when the object carries no ModalPanel; co_close then destroys the object itself.
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  const platform::Ref<CClubEventPopup> self(this);
  if (platform::Button* close = m_closeBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (CClubEventPopup* p = Live(self)) p->onClickedClose();
    });
  }
}

void CClubEventPopup::OpenUI() { platform::StartRoutine(*this, co_open()); }

void CClubEventPopup::onClickedClose() {
  // m_open is set only after the open timeline has ended, so a press during the opening is
  // ignored. m_closing stops a second press from starting a second close.
  if (!m_open || m_closing) return;
  m_closing = true;
  m_open = false;
  // The close outlives the popup's own routines: it destroys the popup.
  OpalApp::StartCo(co_close());
}

Routine CClubEventPopup::co_open() {
  const platform::Ref<CClubEventPopup> self(this);
  pomelo_screen::LockInput();
  if (ModalPanel* modal = Live(m_modal)) modal->Show();
  // Puts the popup in the first pose of its opening while co_fill waits for assets; otherwise it
  // would stand there in whatever pose it was spawned with.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  co_yield co_fill();
  // Filling may take many frames, and the popup can be destroyed meanwhile. This early exit must
  // give the input lock back as well.
  if (Live(self) == nullptr) {
    pomelo_screen::UnlockInput();
    co_return;
  }
  co_yield pomelo_screen::PlayAndWait(m_openPD);
  pomelo_screen::UnlockInput();
  if (Live(self) == nullptr) co_return;
  // Set before onOpened, so a hook that closes the popup straight away is not turned down by
  // onClickedClose.
  m_open = true;
  onOpened();
}

Routine CClubEventPopup::co_close() {
  const platform::Ref<CClubEventPopup> self(this);
  pomelo_screen::LockInput();
  co_yield pomelo_screen::ReplayAndWait(m_closePD);
  pomelo_screen::UnlockInput();
  CClubEventPopup* popup = Live(self);
  if (popup == nullptr) co_return;
  // Copied out because the member dies with the popup. The call comes last, so whatever the
  // callback opens next starts after this popup has been told to go.
  const std::function<void()> onClose = popup->m_onClose;
  if (ModalPanel* modal = Live(popup->m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(popup->GetGameObject());
  }
  if (onClose) onClose();
}

// --- the tip ---------------------------------------------------------------------------------------

Routine PomeloClubEventTip_UICtrl::co_fill() {
  // One name serves two lookups: upper-cased in the label key, unchanged in the sprite name. A
  // condition spelled Abc gives a key ending in ABC and a sprite ending in Abc.
  const std::string name = platform::EnumToString(PomeloGame::MyClubEventScheduleInfo().m_cond);
  pomelo_screen::SetLabel(m_eventDesc.Get(), "#ID_CLUB_EVENT_RANK_COND_DESC_" + Upper(name));
  // The atlas is kept while the tip is up: its sprite is the picture.
  m_atlas = OpalRes::GetAssetT<platform::SpriteAtlas>(kAtlas);
  // The description is already set by now, so without an atlas the tip still opens with its text.
  if (!m_atlas) co_return;
  co_yield m_atlas;
  const platform::SpriteAtlas* atlas = m_atlas->AssetT();
  if (platform::Image* img = m_eventImg.Get()) {
    img->SetSprite(atlas != nullptr ? atlas->GetSprite("T_Img_ClubEvent_Tip_" + name) : nullptr);
  }
}

void PomeloClubEventTip_UICtrl::disable() {
  // Reset after the dispose, so a second disable finds no handle and does nothing.
  if (m_atlas) m_atlas->Dispose();
  m_atlas.reset();
}

// --- the ranking ------------------------------------------------------------------------------------

void PomeloClubEventRank_UICtrl::initialize() {
  // The base call finds the modal and wires the close button; without it this popup could not be
  // closed by its button.
  CClubEventPopup::initialize();
  const platform::Ref<PomeloClubEventRank_UICtrl> self(this);
  if (platform::Button* reward = m_showRewardBtn.Get()) {
    reward->OnClick().AddListener([self] {
      if (PomeloClubEventRank_UICtrl* p = Live(self)) p->onClickedShowReward();
    });
  }
  if (PomeloClubEventRankScrollControl* list = m_scrollCtrl.Get()) list->SetParentUI(this);
}

Routine PomeloClubEventRank_UICtrl::co_fill() {
  FillClubEventRanking(*this, m_timeText.Get(), m_scrollCtrl.Get(), m_minePiece.Get());
  // There is nothing to wait for; the co_return is what makes this function a coroutine, as the
  // frame expects.
  co_return;
}

void PomeloClubEventRank_UICtrl::onOpened() {
  // The listener is emptied before it is called, so it runs once at most.
  if (std::function<void()> opened = std::exchange(m_onOpend, nullptr)) opened();
}

void PomeloClubEventRank_UICtrl::onClickedShowReward() {
  if (IsOpen()) PomeloClubEventUI::OpenClubEventRankRewardUI(nullptr);
}

// --- the reward table ---------------------------------------------------------------------------------

void PomeloClubEventRankRewardPiece_UICtrl::SetRank(ClubEventRankType type) {
  pomelo_screen::SetLabel(m_rankText.Get(), "#ID_CLUB_EVENT_RANK_TYPE_" + platform::EnumToString(type));
}

// Fills the slot at m_rewardIdx and moves on. A row is built by BeginRewardIcon, one call here per
// reward, then EndRewardIcon. Rewards beyond the last slot are dropped: with three slots, a fourth
// call returns at the bounds check and the index stays at 3.
void PomeloClubEventRankRewardPiece_UICtrl::AddRewardIcon(platform::Sprite* sprite, const std::string& caption) {
  if (m_rewardIdx < 0 || static_cast<std::size_t>(m_rewardIdx) >= m_rewardIcons.size()) return;
  const CClubEventRewardIcon& slot = m_rewardIcons[static_cast<std::size_t>(m_rewardIdx)];
  if (platform::GameObject* panel = slot.m_panel.Get()) panel->SetActive(true);
  if (platform::Image* img = slot.m_img.Get()) img->SetSprite(sprite);
  // Captions are no keys: they show as they are.
  pomelo_screen::SetLabel(slot.m_text.Get(), caption);
  ++m_rewardIdx;
}

void PomeloClubEventRankRewardPiece_UICtrl::EndRewardIcon() {
  // Hides the slots the row did not use: two rewards in four slots leave the index at 2, so slots
  // 2 and 3 go dark. The clamp keeps a negative index from turning into a huge unsigned one, which
  // would skip the loop.
  for (std::size_t i = static_cast<std::size_t>(std::max(m_rewardIdx, 0)); i < m_rewardIcons.size(); ++i) {
    if (platform::GameObject* panel = m_rewardIcons[i].m_panel.Get()) panel->SetActive(false);
  }
}

// The atlases every row needs are asked for first, once each and shared by
// every table; the rows are filled when all have come, points, items and
// rubies in that order.
Routine PomeloClubEventRankReward_UICtrl::co_fill() {
  const platform::Ref<PomeloClubEventRankReward_UICtrl> self(this);
  auto table = std::make_shared<std::optional<PersistentClubData>>();
  co_yield pomelo_screen::LoadTable<PersistentClubData>(PomeloClubEventUI::__TABLE_ASSET, table);
  if (Live(self) == nullptr) co_return;
  // A copy, so the rows do not depend on the table staying loaded. A table that did not load gives
  // no rows, and each piece is then hidden.
  const std::vector<CPersistentClubEventRankReward> rows =
      *table ? (*table)->RankRewards : std::vector<CPersistentClubEventRankReward>{};
  std::vector<CPomeloUIHelper::AtlasHandle> loads;
  for (const CPersistentClubEventRankReward& row : rows) {
    // Points and rubies draw from the same atlas, so either one is reason enough to ask for it.
    if ((!row.m_reward.m_points.empty() || row.m_reward.m_freeRuby != 0) && !s_pointAtlas) {
      s_pointAtlas = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
      loads.push_back(s_pointAtlas);
    }
    for (const RewardItemInfo& item : row.m_reward.m_items) {
      const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(item.UID);
      // The entry is stored as soon as it is requested, so later items find it: three items from
      // one atlas add one load.
      if (s_itemAtlas.count(address) != 0) continue;
      s_itemAtlas[address] = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
      loads.push_back(s_itemAtlas[address]);
    }
  }
  for (const auto& load : loads) {
    if (load) co_yield load;
  }
  // The popup may have been destroyed during the waits above, so nothing of its own is touched
  // before this check.
  if (Live(self) == nullptr) co_return;
  const platform::SpriteAtlas* points = s_pointAtlas ? s_pointAtlas->AssetT() : nullptr;
  for (std::size_t i = 0; i < m_pieceUI.size(); ++i) {
    PomeloClubEventRankRewardPiece_UICtrl* piece = m_pieceUI[i].Get();
    if (piece == nullptr) continue;
    // Pieces without a row are hidden, and rows beyond the last piece are not shown. With five
    // pieces and three rows, pieces 3 and 4 go inactive.
    piece->GetGameObject().SetActive(i < rows.size());
    if (i >= rows.size()) continue;
    const CPersistentClubEventRankReward& row = rows[i];
    piece->SetRank(row.m_type);
    piece->BeginRewardIcon();
    for (const PointInfo& point : row.m_reward.m_points) {
      // A missing atlas gives a null sprite, but the reward still takes its slot and shows its
      // count.
      piece->AddRewardIcon(points != nullptr ? CPomeloUIHelper::GetPointIconSprite(*points, point.Kind) : nullptr,
                           CPomeloUIHelper::PointCountText(point.Count));
    }
    for (const RewardItemInfo& item : row.m_reward.m_items) {
      const auto found = s_itemAtlas.find(CPomeloUIHelper::GetItemSpriteAtlas(item.UID));
      const platform::SpriteAtlas* atlas = found != s_itemAtlas.end() && found->second ? found->second->AssetT() : nullptr;
      // An item whose atlas did not come keeps its place in the row with the count alone, so the
      // order of the rewards stays the same.
      if (atlas == nullptr) {
        piece->AddRewardIcon(nullptr, CPomeloUIHelper::ItemCountText(item.Count));
        continue;
      }
      const IconData icon = CPomeloUIHelper::__GetIconData(*atlas, item);
      piece->AddRewardIcon(icon.first, icon.second);
    }
    if (row.m_reward.m_freeRuby != 0) {
      piece->AddRewardIcon(
          points != nullptr ? CPomeloUIHelper::GetRubyVolumeSprite(*points, row.m_reward.m_freeRuby) : nullptr,
          CPomeloUIHelper::PointCountText(row.m_reward.m_freeRuby));
    }
    piece->EndRewardIcon();
  }
  platform::StartRoutine(*this, co_resetItemScrollRT());
}

Routine PomeloClubEventRankReward_UICtrl::co_resetItemScrollRT() {
  // The scroll is put back one frame after the rows were filled, not in the same frame.
  co_yield platform::WaitNextFrame{};
  // Stopped first, since leftover scroll speed would carry the content away again from the
  // position set next.
  if (platform::ScrollRect* scroll = m_scrollRect.Get()) scroll->StopMovement();
  if (platform::GameObject* content = m_content.Get()) {
    if (platform::RectTransform* rect = platform::FindRectTransform(*content)) rect->SetAnchoredPosition({0.0f, 0.0f});
  }
}

void PomeloClubEventRankReward_UICtrl::disable() {
  for (auto& [address, handle] : s_itemAtlas) {
    if (handle) handle->Dispose();
  }
  // Disposing alone is not enough: co_fill takes a kept entry as already requested, so a stale one
  // would leave the next table using a released atlas.
  s_itemAtlas.clear();
  if (s_pointAtlas) s_pointAtlas->Dispose();
  s_pointAtlas.reset();
}

// --- openers ------------------------------------------------------------------------------------------

void PomeloClubEventUI::OpenClubEventTipUI(std::function<void()> onClose) {
  Open<PomeloClubEventTip_UICtrl>(kTipTemplate, std::move(onClose), nullptr);
}

void PomeloClubEventUI::OpenClubEventRankUI(std::function<void()> onClose, std::function<void()> onOpend) {
  Open<PomeloClubEventRank_UICtrl>(kRankTemplate, std::move(onClose),
                                   [onOpend](PomeloClubEventRank_UICtrl& popup) { popup.AddOnOpendListener(onOpend); });
}

void PomeloClubEventUI::OpenClubEventRankRewardUI(std::function<void()> onClose) {
  Open<PomeloClubEventRankReward_UICtrl>(kRewardTemplate, std::move(onClose), nullptr);
}

// Asks for the player's reward, then shows the ranking and, once that is open, the reward popup
// over it. Without a manager or on a failed request, onClose runs at once; otherwise it runs when
// the ranking closes or fails to spawn.
void PomeloClubEventUI::RunRewardFlow(std::function<void()> onClose) {
  const std::function<void()> done = Once(std::move(onClose));
  if (!ClubManager::IsExist()) {
    done();
    return;
  }
  ClubManager::Ext()->ReqGetClubEventRankReward([done](ClubEventRankType type, E e) {
    if (e != E::NONE) {
      done();
      return;
    }
    OpenClubEventRankUI(done, [type] {
      // COUNT names no rank to reward, so the ranking is shown alone. The manager is looked up
      // again because the popup took time to open.
      if (type != ClubEventRankType::COUNT && ClubManager::IsExist()) ClubManager::Ext()->OpenClubEventRewardUI(type);
    });
  });
}

// A step another owner already installed (a test's, say) is left as it is.
void PomeloClubEventUI::InstallEnterTownSteps() {
  using Step = CEnterTownSequence::Step;
  const auto install = [](Step step, CEnterTownSequence::Hook hook) {
    if (CEnterTownSequence::HookOf(step) == nullptr) CEnterTownSequence::SetHook(step, std::move(hook));
  };
  // Looked up on each call instead of being captured, because the hooks stay installed while the
  // manager may come and go.
  const auto manager = [] { return ClubManager::IsExist() ? ClubManager::Ext() : nullptr; };
  // Each hook is a pair: the first function tells whether the step applies now, the second opens
  // its popup and passes on the callback to run when it closes.
  install(Step::ClubEventTip, {[manager] {
                                 ClubManager* m = manager();
                                 return m != nullptr && m->IsOpenEventTip();
                               },
                               [](std::function<void()> closed) { OpenClubEventTipUI(closed); }});
  // The only step tied to a place: it applies in the School district alone, and the manager is not
  // asked about the reward elsewhere.
  install(Step::ClubEventRankReward, {[manager] {
                                        ClubManager* m = manager();
                                        return m != nullptr && TownGame::District == TownDistrictID::School &&
                                               m->IsOpenEventRankReward();
                                      },
                                      [](std::function<void()> closed) { RunRewardFlow(closed); }});
  install(Step::ClubEventRank, {[manager] {
                                  ClubManager* m = manager();
                                  return m != nullptr && m->IsOpenEventRank();
                                },
                                [](std::function<void()> closed) { OpenClubEventRankUI(closed, nullptr); }});
}
