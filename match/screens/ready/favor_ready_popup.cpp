/*
 * Runs the favour mission ready popup: it shows the goal time, the ranking, the reward bands and
 * the avatar, then asks the server to start the match. PreOpenImpl gathers ranking, avatar and
 * atlases before it activates the object, so enable() can fill the view in one go. The ranking,
 * its request stamp and the published atlases are static: rows read the atlases from there, and a
 * later popup can reuse the ranking. Input is shut through the canvas group while a timeline
 * plays. Each way out, a started match or a plain close, ends in vanish().
 */
#include "match/screens/ready/favor_ready_popup.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/match_loader/match_scene_loader.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/table_reader.h"
#include "game/shell/town_events.h"
#include "game/shell/town_game.h"
#include "game/shell/user_activity_trigger.h"
#include "match/logic/match_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/world.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"
#include "platform/ui/rect_transform.h"
#include "story/tutorial/tutorial_mgr.h"
#include "ui/common/screen_ops.h"

namespace {

// Pads to two digits, so 5 becomes "05"; a longer number keeps all its digits.
std::string Two(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// Puts a timeline on its first frame without playing it, so the view does not flash its finished
// layout before the animation starts. Setting the time alone does not redraw; Evaluate applies the
// pose.
void Pose(platform::PlayableDirector* director) {
  if (director == nullptr) return;
  director->SetTime(0.0);
  director->Evaluate();
}

// Seconds that must pass between two ranking requests; 60 stands in until the shared data is
// there.
int RankDelaySec() {
  const PomeloSharedData* shared = PomeloGame::SharedData();
  return shared != nullptr ? shared->REQ_FM_RANK_DELAY : 60;
}

// Maps a refused start to the message key the box shows. An error without a case of its own gets
// the general start failure text, so a new error code needs a case only if it should read
// differently.
const char* StartRefusal(PomeloREQError error) {
  switch (error) {
    case PomeloREQError::FM_POINT_LACK: return "#ID_FAILED_FM_POINT_LACK";
    case PomeloREQError::REQUIRE_CHANGE_DATE: return "#ID_REQUIRE_CHANGE_DATE";
    default: return "#ID_ERROR_START_FAVOR_MISISON";
  }
}

// Where the own row stands now: it keeps its place when it is shown.
float MyRowY(const platform::Component& row) {
  const auto* rect = row.GetGameObject().GetComponent<platform::RectTransform>();
  return rect != nullptr ? rect->AnchoredPosition().y : row.GetGameObject().GetTransform().localPosition.y;
}

}  // namespace

// Formats a goal as minutes and seconds: 125 gives 125 / 60 % 60 = 2 and 125 % 60 = 5, so "02:05".
// A negative value shows as "00:00", and there is no hour field.
std::string FavorGoalTimeText(int seconds) {
  if (seconds < 0) seconds = 0;
  return Two(seconds / 60 % 60) + ":" + Two(seconds % 60);
}

// ---- ranking row -----------------------------------------------------------------------------

void FavorMissionReadyRankingPieceCtrl::SetData(const CFavorMissionRankingData& row) {
  // Groups the digits by thousands: 12345 shows as "12,345".
  if (platform::Text* t = m_scoreText.Get()) t->SetText(platform::Format("{0:#,##0}", row.m_score));
  if (platform::Text* t = m_rankNumText.Get()) t->SetText(row.m_rank == 0 ? "-" : std::to_string(row.m_rank));
  // Element 0 of m_rankImgObjs serves every row outside the top three, and elements 1 to 3 serve
  // those ranks. Rank 2 turns on element 2 alone; rank 57 or an unranked 0 turns on element 0. The
  // order of the list in the prefab has to match.
  const std::size_t mark = row.m_rank >= 1 && row.m_rank <= 3 ? static_cast<std::size_t>(row.m_rank) : 0;
  for (std::size_t i = 0; i < m_rankImgObjs.size(); ++i) {
    if (platform::GameObject* o = m_rankImgObjs[i].Get()) o->SetActive(i == mark);
  }
  if (platform::Image* badge = m_badgeImg.Get()) {
    const platform::SpriteAtlas* atlas = FavorMissionReadyPopup_UICtrl::BadgeAtlas();
    if (row.m_badgeUID != 0 && atlas != nullptr) {
      // The sprite name carries the badge id with at least two digits: id 7 looks up
      // "T_GUI_Icon_07".
      badge->SetSprite(atlas->GetSprite(platform::Format("T_GUI_Icon_{0:00}", row.m_badgeUID)));
    }
    badge->GetGameObject().SetActive(row.m_badgeUID != 0);
  }
  setNameEffect(row.m_nameEffectUID, row.m_name);
}

void FavorMissionReadyRankingPieceCtrl::setNameEffect(std::uint32_t uid, const std::string& name) {
  // The effect assets come from the popup's static pointer, which PreOpenImpl sets before the
  // popup is activated. It is null when no popup has published any, so the null is passed on here.
  m_nameEffect.SetNameEffect(FavorMissionReadyPopup_UICtrl::NameEffectAssets().get(), uid, name, m_nameText.Get(),
                             m_nameEffectRoot.Get());
}

// ---- rank-reward row ------------------------------------------------------------------------

void FavorMissionReadyRankRewardPieceCtrl::SetData(const CPersistentFavorMissionRankReward& row) {
  // The enum value is used directly as the index into m_rankImgObjs, so the images must be listed
  // in the order of the enum. A value past the end of the list turns them all off.
  const auto band = static_cast<std::size_t>(row.m_type);
  for (std::size_t i = 0; i < m_rankImgObjs.size(); ++i) {
    if (platform::GameObject* o = m_rankImgObjs[i].Get()) o->SetActive(i == band);
  }
  if (platform::Text* t = m_text.Get()) {
    LocalizedText_Helper::SetLocalizedText(*t, "ID_FM_RANK_TYPE_" + platform::EnumToString(row.m_type));
  }
  const std::shared_ptr<CPomeloUIHelper::AtlasHandles>& atlases = FavorMissionReadyPopup_UICtrl::RewardAtlases();
  // Gives null when no atlases are published, when the address was not requested, or when its
  // handle is empty. Callers then fill the slot with a null sprite but still show the count.
  const auto atlasOf = [&atlases](const std::string& address) -> const platform::SpriteAtlas* {
    if (!atlases) return nullptr;
    const auto found = atlases->find(address);
    return found != atlases->end() && found->second ? found->second->AssetT() : nullptr;
  };
  const platform::SpriteAtlas* pointAtlas = atlasOf(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  std::size_t slot = 0;
  // Hands out the reward panels in call order through the shared slot counter: points first, then
  // items, then rubies. With five panels, two points, one item and some rubies take slots 0 to 3,
  // and the loop at the end hides panel 4. Rewards beyond the last panel are not shown.
  const auto fill = [this, &slot](platform::Sprite* sprite, std::uint32_t count) {
    if (slot >= m_rewardUI.size()) return;
    const CRewardUI& ui = m_rewardUI[slot++];
    if (platform::Image* img = ui.m_img.Get()) img->SetSprite(sprite);
    if (platform::Text* t = ui.m_text.Get()) t->SetText("x" + std::to_string(count));
    if (platform::GameObject* panel = ui.m_panel.Get()) panel->SetActive(true);
  };
  for (const PointInfo& point : row.m_reward.m_points) {
    fill(pointAtlas != nullptr ? CPomeloUIHelper::GetPointIconSprite(*pointAtlas, point.Kind) : nullptr, point.Count);
  }
  for (const RewardItemInfo& item : row.m_reward.m_items) {
    const platform::SpriteAtlas* atlas = atlasOf(CPomeloUIHelper::GetItemSpriteAtlas(item.UID));
    fill(atlas != nullptr ? CPomeloUIHelper::GetItemSpriteAtlas(*atlas, item.UID) : nullptr, item.Count);
  }
  // Rubies take one slot whatever their amount, and none at all when it is zero.
  if (row.m_reward.m_freeRuby != 0) {
    fill(pointAtlas != nullptr ? CPomeloUIHelper::GetRubyVolumeSprite(*pointAtlas, row.m_reward.m_freeRuby) : nullptr,
         row.m_reward.m_freeRuby);
  }
  for (std::size_t i = slot; i < m_rewardUI.size(); ++i) {
    if (platform::GameObject* panel = m_rewardUI[i].m_panel.Get()) panel->SetActive(false);
  }
}

// ---- the popup -------------------------------------------------------------------------------

void FavorMissionReadyPopup_UICtrl::__ResetRanking() {
  // Forgets the ranking shared by all instances. Resetting the stamp together with the data
  // matters: with the old stamp, the next opening could skip its request and show an empty list
  // until the delay ran out.
  m__myRankData.reset();
  m__rankings.reset();
  m__requestStamp = platform::kMinStamp;
}

void FavorMissionReadyPopup_UICtrl::SetData(NPCKind kind, CPersistentFavorMissionData mission,
                                            CMatchStageDataPtr stageData, bool isCleared,
                                            std::function<void(bool)> onDestroy) {
  m_curKind = kind;
  m_curMission = std::move(mission);
  m_stageData = std::move(stageData);
  m_isCleared = isCleared;
  m_onDestoryEvent = std::move(onDestroy);
  // Only a time score stage carries a goal time. Any other stage, or a null one, is logged and
  // leaves the goal at 0, which the popup shows as "00:00"; the rest of the data is kept all the
  // same.
  const auto* stage = dynamic_cast<const CMatchTimeScoreStageData*>(m_stageData.get());
  if (stage == nullptr) OpalLog::Error("FavorMissionReadyPopup_UICtrl.SetData(): Reject, not a time score stage!");
  m_goalSec = stage != nullptr ? stage->m_goalSec : 0;
  if (platform::Text* title = m_title.Get(); title != nullptr && !m_curMission.m_title.empty()) {
    LocalizedText_Helper::SetLocalizedText(*title, m_curMission.m_title);
  }
  if (platform::Text* goal = m_goalTimeText.Get()) goal->SetText(FavorGoalTimeText(m_goalSec));
  if (platform::Text* name = m_npcNameText.Get(); name != nullptr && kind != kNoNPCKind) {
    LocalizedText_Helper::SetLocalizedText(*name, "ID_NPC_NAME_" + platform::EnumToString(kind));
  }
}

void FavorMissionReadyPopup_UICtrl::initialize() {
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  // The listeners hold a Ref rather than a bare pointer, and Live() checks it at each click, so a
  // click that arrives once the popup is gone does nothing. A button not set in the prefab is
  // skipped.
  const platform::Ref<FavorMissionReadyPopup_UICtrl> self(this);
  const auto bind = [&self](const platform::Ref<platform::Button>& button,
                            void (FavorMissionReadyPopup_UICtrl::*handler)()) {
    if (button.Get() == nullptr) return;
    button->OnClick().AddListener([self, handler] {
      if (auto* popup = pomelo_screen::Live(self)) (popup->*handler)();
    });
  };
  bind(m_playBtn, &FavorMissionReadyPopup_UICtrl::onClickedPlay);
  bind(m_closeBtn, &FavorMissionReadyPopup_UICtrl::onClickedClose);
  bind(m_rankBtn, &FavorMissionReadyPopup_UICtrl::onClickedRank);
  bind(m_rankgRewardBtn, &FavorMissionReadyPopup_UICtrl::onClickedRankReward);
  bind(m_rewardCloseBtn, &FavorMissionReadyPopup_UICtrl::onClickedCloseRankReward);
  // Shares the play handler, which looks at the point count itself and either starts the match or
  // shows the buy question.
  bind(m_purchasePointBtn, &FavorMissionReadyPopup_UICtrl::onClickedPlay);
}

bool FavorMissionReadyPopup_UICtrl::IsInteractable() const {
  // A popup without a canvas group has no way to shut its input and counts as open to clicks.
  return m_canvasGroup.Get() == nullptr || m_canvasGroup->Interactable();
}

bool FavorMissionReadyPopup_UICtrl::rankRequestDue() {
  // With a delay of 60 and an answer at 12:00:00, a request at 12:00:59 is refused and one at
  // 12:01:00 goes out. The stamp is static, so closing and reopening the popup does not get round
  // the delay.
  return CPomeloHelper::UtcNow() - m__requestStamp >= std::chrono::seconds(RankDelaySec());
}

// The stamp moves with every answer, good or not, so a failing server is
// not asked again before the delay either.
platform::Routine FavorMissionReadyPopup_UICtrl::co_requestRank() {
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req == nullptr) co_return;
  // The flag is shared with the callback, so the callback can still write to it if it runs after
  // this coroutine has ended. The callback itself touches only static members, not the popup.
  auto answered = std::make_shared<bool>(false);
  platform::Routine op = req->RequestFavorMissionRank(
      [answered](bool ok, const CFavorMissionRankingData* mine, std::vector<CFavorMissionRankingData> rows) {
        *answered = true;
        m__requestStamp = CPomeloHelper::UtcNow();
        // A failed answer leaves the last good ranking in place, so the list keeps showing it
        // instead of going empty.
        if (!ok) return;
        m__myRankData = mine != nullptr ? std::optional<CFavorMissionRankingData>(*mine) : std::nullopt;
        m__rankings = std::move(rows);
      });
  co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
}

platform::Routine FavorMissionReadyPopup_UICtrl::PreOpenImpl() {
  std::optional<platform::RoutineHandle> ranking;
  // The request runs beside the avatar spawn rather than before it, so the opening waits for the
  // slower of the two and not for their sum. Resources come after both, because the name effects
  // to load depend on the rows received.
  if (rankRequestDue()) ranking = OpalApp::StartCo(co_requestRank());
  co_yield co_spawnAvatar();
  if (ranking) {
    while (!ranking->IsDone()) co_yield platform::WaitNextFrame{};
  }
  co_yield co_loadRankingResources();
  // Must come before the activation: enable() fills the rows, and they read the effect assets
  // through this static pointer.
  s_nameEffectAssets = m_nameEffectAssets;
  GetGameObject().SetActive(true);
}

// The badge atlas once per popup, and the name-effect template of every
// item the shown rows wear that is not held yet.
platform::Routine FavorMissionReadyPopup_UICtrl::co_loadRankingResources() {
  if (!m_badgeAtlasAsset) {
    // The handle is tested on each pass because releaseRankingResources() can reset the member
    // while this waits. The atlas is published only if the handle is still held afterwards.
    m_badgeAtlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kBadgeAtlas);
    while (m_badgeAtlasAsset && !m_badgeAtlasAsset->IsDone()) co_yield platform::WaitNextFrame{};
    if (m_badgeAtlasAsset) s_badgeAtlas = platform::Ref<platform::SpriteAtlas>(m_badgeAtlasAsset->AssetT());
  }
  // An item the game's item table does not know has no template to ask
  // for (the offline server's made-up rankers wear such items): its row
  // shows the plain name.
  const auto known = [](std::uint32_t uid) {
    // Without a game or an item table there is nothing to check against, so every item counts as
    // known.
    return !PomeloGame::__IsExist() || !PomeloGame::ItemTBL() || PomeloGame::ItemTBL()->contains(uid);
  };
  std::vector<std::uint32_t> effects;
  if (m__myRankData && known(m__myRankData->m_nameEffectUID)) effects.push_back(m__myRankData->m_nameEffectUID);
  if (m__rankings) {
    for (const CFavorMissionRankingData& row : *m__rankings) {
      if (known(row.m_nameEffectUID)) effects.push_back(row.m_nameEffectUID);
    }
  }
  // The local copy keeps the assets alive across the wait, even if the popup lets go of its own
  // pointer meanwhile.
  const std::shared_ptr<CProfileDecorationAssets> assets = m_nameEffectAssets;
  co_yield assets->Load(effects, {});
}

void FavorMissionReadyPopup_UICtrl::onDestroy() {
  releaseRankingResources();
  PomeloPopupUIOpalComponent::onDestroy();
}

void FavorMissionReadyPopup_UICtrl::releaseRankingResources() {
  // Reached from vanish() and again from onDestroy(), which also covers a popup destroyed without
  // vanish(). The handle is reset once disposed, so the second pass does not dispose it twice.
  if (m_badgeAtlasAsset) m_badgeAtlasAsset->Dispose();
  m_badgeAtlasAsset.reset();
  s_badgeAtlas = {};
  // Clears the static pointer only while it still names this popup's assets; a popup that has
  // published its own since then keeps them.
  if (s_nameEffectAssets == m_nameEffectAssets) s_nameEffectAssets.reset();
  m_nameEffectAssets->Release();
}

// Each opening shows the clothes worn now: the avatar of an earlier opening
// goes before the new one is made. A spawner that never answers does not
// hold the popup closed for good.
platform::Routine FavorMissionReadyPopup_UICtrl::co_spawnAvatar() {
  if (platform::GameObject* old = m_avatar.Get()) platform::World::Current()->Destroy(*old);
  m_avatar = nullptr;
  platform::GameObject* slot = m_modelView.Get();
  if (slot == nullptr || !CFavorReadyAvatar::__Spawn) co_return;
  // Both results are shared with the callback, so an answer after the wait has run out still
  // writes to live memory.
  auto answered = std::make_shared<bool>(false);
  auto made = std::make_shared<platform::Ref<platform::GameObject>>();
  CFavorReadyAvatar::__Spawn(*slot, [answered, made](platform::GameObject* object) {
    *answered = true;
    *made = object;
  });
  // Counted in frames, so the real time depends on the frame rate: 600 frames are ten seconds at
  // 60 per second.
  constexpr int kMaxWaitFrames = 600;
  for (int frame = 0; frame < kMaxWaitFrames && !*answered; ++frame) co_yield platform::WaitNextFrame{};
  if (made->Get() == nullptr) {
    OpalLog::Warning("FavorMissionReadyPopup_UICtrl: the avatar could not be made; the slot stays empty");
    co_return;
  }
  m_avatar = *made;
}

void FavorMissionReadyPopup_UICtrl::enable() {
  lockTownNews(true);
  // The new day may change the mission: the popup closes before it does.
  const platform::Ref<FavorMissionReadyPopup_UICtrl> self(this);
  // The id is kept so that disable() can remove exactly this listener; there, 0 means that none is
  // registered.
  m_dateListener = CTownEvents::OnPreChangeDate().Add([self] {
    if (FavorMissionReadyPopup_UICtrl* popup = pomelo_screen::Live(self)) {
      platform::StartRoutine(*popup, popup->co_closeForNewDay());
    }
  });
  const std::uint32_t points = PomeloGame::__IsExist() ? PomeloGame::MyPoints().Get(PointKind::FAVOR_MISSION) : 0;
  if (platform::Text* t = m_pointText.Get()) t->SetText(std::to_string(points));
  if (platform::GameObject* o = m_activePointObj.Get()) o->SetActive(points > 0);
  if (platform::GameObject* o = m_disablePointObj.Get()) o->SetActive(points == 0);
  // Relies on PreOpenImpl having the ranking and its atlases ready, since the rows are filled
  // right here.
  showRanking();
  const std::string abilities = FullSetManager::__IsExist() ? FullSetManager::FW()->TotalAbilitiesToString() : "";
  if (platform::GameObject* empty = m_abilityEmptyText.Get()) empty->SetActive(abilities.empty());
  if (platform::Text* t = m_abilityText.Get()) {
    t->GetGameObject().SetActive(!abilities.empty());
    t->SetText(abilities);
  }
  // Holds the first frame of the opening animation until OpenImpl plays it.
  Pose(m_openPD.Get());
}

// The stack refuses a close while it moves a popup: the close waits for it.
platform::Routine FavorMissionReadyPopup_UICtrl::co_closeForNewDay() {
  while (PomeloPopupUIManager::IsExist() && PomeloPopupUIManager::Inst()->IsTransiting()) {
    co_yield platform::WaitNextFrame{};
  }
  // Tested after the wait, because a start may have begun during it. A running start closes the
  // popup by itself, whether it succeeds or fails.
  if (!m_starting) CloseUI();
}

void FavorMissionReadyPopup_UICtrl::disable() {
  if (m_dateListener != 0) CTownEvents::OnPreChangeDate().Remove(m_dateListener);
  m_dateListener = 0;
  lockTownNews(false);
}

// A ranking that never came shows an empty list and a placeholder own row.
// `toTop` puts the list back at its head; a refresh keeps where it is.
void FavorMissionReadyPopup_UICtrl::showRanking(bool toTop) {
  if (FavorMissionReadyRankingScrollCtrl* list = m_scrollCtrl.Get()) {
    // The list gets its own copy of the rows, since the static ranking may be replaced by a later
    // answer while the list is still bound.
    auto rows = std::make_shared<std::vector<CFavorMissionRankingData>>();
    if (m__rankings) {
      rows->reserve(m__rankings->size());
      for (const CFavorMissionRankingData& row : *m__rankings) {
        rows->push_back(row);
        // Ranks are numbered by position, after the push, so the first row gets 1 and the third
        // gets 3, whatever rank the row arrived with. The own row below keeps the rank that came
        // with it.
        rows->back().m_rank = static_cast<int>(rows->size());
      }
    }
    list->BindTo(rows);
    if (toTop) {
      list->ResetContent(0);
    } else {
      list->RefreshContent(-1);
    }
  }
  if (FavorMissionReadyRankingPieceCtrl* mine = m_myRankPiece.Get()) {
    CFavorMissionRankingData placeholder;
    placeholder.m_name = "-";
    mine->GetGameObject().SetActive(true);
    mine->Show(0, m__myRankData.value_or(placeholder), MyRowY(*mine));
  }
}

platform::Routine FavorMissionReadyPopup_UICtrl::OpenImpl() {
  // The click handlers test this flag, so a tap during the opening animation cannot start the
  // match or close the popup.
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(false);
  co_yield pomelo_screen::PlayAndWait(m_openPD);
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(true);
  // The Market's first favour mission is taught over this popup.
  m_isTutorial = TutorialMgr::__IsExist() && TutorialMgr::FW()->Play(TutorialKind::TOWN_MATCH_FM_READY);
  lockTownNews(false);
}

// The lock is held from the activation to the end of the opening; a popup
// put away before its opening ended gives it back as it goes, or the town's
// news would wait for good.
void FavorMissionReadyPopup_UICtrl::lockTownNews(bool lock) {
  // Makes the calls pair up: OpenImpl gives the lock back, and the later release in disable() then
  // finds nothing to do. The outside hook therefore sees each change once, however often this is
  // called.
  if (lock == m_newsLocked) return;
  m_newsLocked = lock;
  if (CFavorReadyTownNews::__Lock) CFavorReadyTownNews::__Lock(lock);
}

void FavorMissionReadyPopup_UICtrl::onClickedRank() {
  // A tap inside the delay is dropped without a message, and the list stays as it is.
  if (!IsInteractable() || !rankRequestDue()) return;
  platform::StartRoutine(*this, co_refreshRank());
}

platform::Routine FavorMissionReadyPopup_UICtrl::co_refreshRank() {
  pomelo_screen::ShowBusy();
  co_yield co_requestRank();
  // New rows may wear name effects that were not loaded for the earlier ones, so the resources are
  // brought up to date before the list is redrawn.
  co_yield co_loadRankingResources();
  pomelo_screen::HideBusy();
  showRanking(false);
}

void FavorMissionReadyPopup_UICtrl::onClickedRankReward() {
  if (!IsInteractable()) return;
  platform::StartRoutine(*this, co_rewardPanel(true));
}

void FavorMissionReadyPopup_UICtrl::onClickedCloseRankReward() {
  platform::StartRoutine(*this, co_rewardPanel(false));
}

platform::Routine FavorMissionReadyPopup_UICtrl::co_rewardPanel(bool open) {
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(false);
  if (open) {
    // Loads on the first opening of the panel only; later openings use the atlases kept until
    // releaseRankRewards().
    if (!m_rewardAtlases) co_yield co_loadRankRewards();
    // Published before the list is reset, because each reward row looks up its atlases through
    // this pointer while it is being filled.
    s_rewardAtlases = m_rewardAtlases;
    if (platform::GameObject* panel = m_rewardPanel.Get()) panel->SetActive(true);
    if (FavorMissionReadyRankRewardScrollCtrl* list = m_rewardScrollCtrl.Get()) list->ResetContent(0);
    Pose(m_rewardOpenPD.Get());
    co_yield pomelo_screen::PlayAndWait(m_rewardOpenPD);
  } else {
    co_yield pomelo_screen::PlayAndWait(m_rewardClosePD);
    if (platform::GameObject* panel = m_rewardPanel.Get()) panel->SetActive(false);
    if (s_rewardAtlases == m_rewardAtlases) s_rewardAtlases.reset();
  }
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(true);
}

// The bands come from the shipped table; a table that does not arrive or
// read leaves the list empty. The point atlas and each item's atlas load
// once, however many bands pay from them.
platform::Routine FavorMissionReadyPopup_UICtrl::co_loadRankRewards() {
  // Starts from an empty vector, so the list always has something valid to bind, even when the
  // table fails.
  m_rankRewards = std::make_shared<std::vector<CPersistentFavorMissionRankReward>>();
  const auto table = OpalRes::GetAssetT<platform::TextAsset>(PomeloGame::kFavorMissionTable);
  while (table && !table->IsDone()) co_yield platform::WaitNextFrame{};
  if (const platform::TextAsset* text = table ? table->AssetT() : nullptr) {
    std::string error;
    if (auto read = ParseTable<PersistentFavorMissionTable>(text->Text(), &error)) {
      *m_rankRewards = std::move(read->RankRewardTBL);
    } else {
      OpalLog::Error(platform::Format("FavorMissionReadyPopup_UICtrl: table \"{0}\" {1}", PomeloGame::kFavorMissionTable,
                                      error));
    }
  }
  if (table) table->Dispose();
  if (FavorMissionReadyRankRewardScrollCtrl* list = m_rewardScrollCtrl.Get()) list->BindTo(m_rankRewards);
  auto atlases = std::make_shared<CPomeloUIHelper::AtlasHandles>();
  const auto load = [&atlases](const std::string& address) {
    // An address is asked for once, even if its handle came back empty. All requests go out before
    // the wait below, so the atlases load side by side.
    if (!atlases->contains(address)) (*atlases)[address] = OpalRes::GetAssetT<platform::SpriteAtlas>(address);
  };
  load(CPomeloUIHelper::_POINT_SPRITE_ATLAS);
  for (const CPersistentFavorMissionRankReward& band : *m_rankRewards) {
    for (const RewardItemInfo& item : band.m_reward.m_items) load(CPomeloUIHelper::GetItemSpriteAtlas(item.UID));
  }
  for (const auto& [address, handle] : *atlases) {
    while (handle && !handle->IsDone()) co_yield platform::WaitNextFrame{};
  }
  // Set last, since co_rewardPanel() takes a filled member as the sign that loading is complete.
  m_rewardAtlases = std::move(atlases);
}

void FavorMissionReadyPopup_UICtrl::releaseRankRewards() {
  if (s_rewardAtlases == m_rewardAtlases) s_rewardAtlases.reset();
  if (m_rewardAtlases) {
    // The static pointer shares this map, so it is dropped first and no new row can look up an
    // atlas whose handle is disposed here.
    for (const auto& [address, handle] : *m_rewardAtlases) {
      if (handle) handle->Dispose();
    }
  }
  m_rewardAtlases.reset();
}

void FavorMissionReadyPopup_UICtrl::onClickedPlay() {
  // m_starting stops a second tap from sending another start while the first is under way. It
  // stays set after a success and is cleared only on failure.
  if (m_starting || !IsInteractable()) return;
  const std::uint32_t points = PomeloGame::__IsExist() ? PomeloGame::MyPoints().Get(PointKind::FAVOR_MISSION) : 0;
  if (points >= 1) {
    platform::StartRoutine(*this, co_start());
    return;
  }
  MsgBox::Builder().SetMessage("#ID_BOOSTER_BUY_QUESTIONS").SetActions({VoidDelegate<>(), VoidDelegate<>()}).Build();
}

platform::Routine FavorMissionReadyPopup_UICtrl::co_start() {
  m_starting = true;
  pomelo_screen::ShowBusy();
  auto answered = std::make_shared<bool>(false);
  // Starts as Unknown, so a missing protocol or a request that never answers counts as a failure
  // and not as a start.
  auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    platform::Routine op = req->StartMatch_FM(m_curKind, [answered, error](PomeloREQError e) {
      *answered = true;
      *error = e;
    });
    co_yield pomelo_screen::AwaitOperation(std::move(op), answered);
  }
  pomelo_screen::HideBusy();
  if (*error != PomeloREQError::NONE) {
    m_starting = false;
    // A box appears only when the server really refused. Without an answer the popup just closes.
    if (*answered) MsgBox::Builder().SetMessage(StartRefusal(*error)).SetActions({VoidDelegate<>()}).Build();
    CloseUI();
    co_return;
  }
  co_yield co_closeAnimation();
  // The mission is handed to the match through these static fields, so they are filled before the
  // scene load is asked for.
  TownGame::FavorMissionKind = m_curKind;
  TownGame::FavorMissionData = m_curMission;
  TownGame::FavorMissionStageData = m_stageData;
  TownGame::FavorMissionCleared = m_isCleared;
  MatchGame::m_curViewType = MatchViewType::FAVOR_MISSION;
  CMatchSceneLoader::__LoadForFavor(m_stageData, m_curKind);
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::MatchPlay_FavorMission);
  // Comes last because it destroys the object this coroutine belongs to. Passing true tells the
  // opener that a match was started.
  vanish(true);
}

void FavorMissionReadyPopup_UICtrl::onClickedClose() {
  if (m_starting || !IsInteractable()) return;
  CloseUI();
}

platform::Routine FavorMissionReadyPopup_UICtrl::CloseImpl() { co_yield co_closeAnimation(); }

platform::Routine FavorMissionReadyPopup_UICtrl::co_closeAnimation() {
  // Without a closing timeline this ends at once. Otherwise input is shut and not restored, as the
  // popup is on its way out.
  if (m_closePD.Get() == nullptr) co_return;
  if (platform::CanvasGroup* g = m_canvasGroup.Get()) g->SetInteractable(false);
  co_yield pomelo_screen::PlayAndWait(m_closePD);
}

void FavorMissionReadyPopup_UICtrl::PostCloseImpl() { PomeloPopupUIOpalComponent::PostCloseImpl(); }

// The way out for a plain close, reported as no match started. After a successful start vanish()
// has already run, and this call then changes nothing.
void FavorMissionReadyPopup_UICtrl::DestroyImpl() { vanish(false); }

// The opener learns once whether a match was started.
void FavorMissionReadyPopup_UICtrl::vanish(bool started) {
  // The first caller decides what the opener hears; later calls return here. Resources go before
  // the callback, and the object is destroyed after it, so the callback still runs while the popup
  // exists.
  if (m_vanished) return;
  m_vanished = true;
  releaseRankRewards();
  releaseRankingResources();
  if (m_onDestoryEvent) m_onDestoryEvent(started);
  platform::World::Current()->Destroy(GetGameObject());
}
