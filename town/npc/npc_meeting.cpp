/*
 * Turns a touch on a character into a meeting or a catch, once Install has registered the two
 * handlers with the town manager. OnTouch splits the flow: a witch goes straight into
 * co_touchWitch, while a story character gets a walk whose arrival callback enters
 * procPlayerMetNPC, which picks the kind of meeting. Work that outlasts a call holds Refs and
 * tests them again when it resumes, since the town or character may be gone by then. The state
 * shared between calls is static: the given reward rows, the reward show and the result of the
 * last catch.
 */
#include "town/npc/npc_meeting.h"

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/town_game.h"
#include "game/shell/user_activity_trigger.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "platform/world/camera.h"
#include "town/npc/favor_mission_mgr.h"
#include "town/npc/npc_table.h"
#include "town/world/town_camera.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "town/world/town_screen_openers.h"
#include "ui/common/screen_ops.h"

namespace {

::TownCamera* FindTownCamera() {
  platform::Camera* main = platform::Camera::Main();
  return main != nullptr ? main->GetGameObject().GetComponent<::TownCamera>() : nullptr;
}

// The town's own camera is asked first, then the main camera; with neither, characters are turned
// towards the world origin.
glm::vec3 CameraPosition() {
  if (const ITownCamera* cam = TownManager::TownCamera()) return cam->CameraPosition();
  if (const platform::Camera* main = platform::Camera::Main()) return main->GetGameObject().WorldPosition();
  return glm::vec3(0.0f);
}

// With no town menu in the scene, `then` runs before this returns, so a meeting still goes on;
// otherwise the menu is handed the continuation.
void CloseMenu(std::function<void()> then) {
  if (TownMainUI::IsExist()) {
    TownMainUI::Ext()->CloseMenuUI(std::move(then));
  } else if (then) {
    then();
  }
}

void OpenMenu() {
  if (TownMainUI::IsExist()) TownMainUI::Ext()->OpenMenuUI();
}

void FaceEachOther(TownManager& town, TownNpc& npc) {
  TownPlayer* player = town.GetPlayer();
  if (player == nullptr) return;
  player->LookAt(npc.GetGameObject().WorldPosition());
  npc.LookAt(player->GetGameObject().WorldPosition());
}

}  // namespace

void TownNpcMeeting::Install() {
  TownManager::SetNpcTouchHandlers([](TownManager& t, platform::Component& o, const glm::vec3& p) { OnTouch(t, o, p); },
                                   [](TownManager& t, platform::Component& o) { OnRelease(t, o); });
}

// These statics outlive any one town, so rows, show or result set for one run would carry over
// into the next without this.
void TownNpcMeeting::__Reset() {
  s_witchRewards.clear();
  s_rewardShow = nullptr;
  s_retMiniGameWitch = false;
}

// An empty table gives -1, which co_touchWitch takes as no reward. Rows must be checked here
// because RandPickFor answers 0 even for an empty list.
int TownNpcMeeting::RandPick(const std::vector<CTownWitchReward>& rows) {
  return rows.empty() ? -1 : RandPickFor(rows, platform::Random::Range(0, 101));
}

// With weights 50, 30 and 20, a draw of 50 takes row 0. A draw of 81 fails the first row and
// becomes 31, fails the second and becomes 1, and takes row 2. A draw of 0 always stops at the
// first row when weights are not negative.
int TownNpcMeeting::RandPickFor(const std::vector<CTownWitchReward>& rows, int r) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].m_weight >= r) return static_cast<int>(i);
    r -= rows[i].m_weight;
  }
  // Reached when the weights add up to less than the draw: with 40 and 40, a draw of 90 is left
  // with 10 and falls back to row 0.
  return 0;
}

// Touching the character that is already the touched object does nothing, so a meeting under way
// is not started over.
void TownNpcMeeting::OnTouch(TownManager& town, platform::Component& object, const glm::vec3&) {
  auto* npc = dynamic_cast<TownNpc*>(&object);
  if (npc == nullptr || town.OldTouchedObject() == &object) return;
  if (npc->IsWitch()) {
    // No catch is left today: the witch stays, and the count can never
    // go below 0.
    if (PomeloGame::MyUserInfo().RemainWitchCount <= 0) return;
    town.ReleaseTouchedObject();
    if (TownPlayer* player = town.GetPlayer()) player->Stop();
    // The routine belongs to the town, not to the witch, and takes her position by value, because
    // she vanishes just below while the reward is still to be shown at that place.
    platform::StartRoutine(town, co_touchWitch(platform::Ref<TownManager>(&town), npc->GetGameObject().WorldPosition()));
    npc->PlayActionBalloon(nullptr);
    npc->Vanish();
    town.SetTouchedObject(nullptr);
    return;
  }
  TownPlayer* player = town.GetPlayer();
  if (player == nullptr) return;
  const platform::Ref<TownManager> townRef(&town);
  const platform::Ref<TownNpc> npcRef(npc);
  // The walk is asked for first: when MoveTo refuses, the previous touched object, the marker and
  // the camera all stay as they were.
  if (!player->MoveTo(npc->GetGameObject().WorldPosition(), _MEETING_LENGTH, VoidDelegate<>([townRef, npcRef] {
        TownManager* t = townRef.Get();
        TownNpc* n = npcRef.Get();
        if (t != nullptr && n != nullptr) procPlayerMetNPC(*t, *n);
      }))) {
    return;
  }
  town.ReleaseTouchedObject();
  town.HideMarker();
  npc->WaitingFor();
  npc->LookAt(CameraPosition());
  if (::TownCamera* cam = FindTownCamera()) cam->Chasing(&player->GetGameObject(), 2.0f);
  // Set only after the earlier object was released above; this is what the repeat test in OnTouch
  // and the balloon's end in procPlayerMetNPC compare against.
  town.SetTouchedObject(npc);
}

// Undoes the waiting and the camera chase that OnTouch began. The camera part runs even if the
// object is no TownNpc.
void TownNpcMeeting::OnRelease(TownManager&, platform::Component& object) {
  if (auto* npc = dynamic_cast<TownNpc*>(&object)) npc->StopWaiting();
  if (::TownCamera* cam = FindTownCamera()) cam->StopChasing();
}

// A favour mission comes before a cut scene, so a character with both opens the mission. Only a
// character with neither gets the plain balloon.
void TownNpcMeeting::procPlayerMetNPC(TownManager& town, TownNpc& npc) {
  if (npc.HasFavorMission()) return playerMetFavorMissionNPC(town, npc);
  if (npc.HasCutScene()) return playerMetCutsceneNPC(town, npc);
  FaceEachOther(town, npc);
  if (::TownCamera* cam = FindTownCamera(); cam != nullptr && town.GetPlayer() != nullptr) {
    const glm::vec3 mid = (town.GetPlayer()->GetGameObject().WorldPosition() + npc.GetGameObject().WorldPosition()) * 0.5f;
    cam->Moving(mid, 1.0f, VoidDelegate<>());
  }
  const platform::Ref<TownManager> townRef(&town);
  const platform::Ref<TownNpc> npcRef(&npc);
  npc.PlayActionBalloon([townRef, npcRef] {
    TownManager* t = townRef.Get();
    // The player may have touched someone else while the balloon showed; the release is then
    // skipped so the newer meeting is not cut off.
    if (t != nullptr && npcRef.Get() != nullptr && t->OldTouchedObject() == npcRef.Get()) t->ReleaseTouchedObject();
  });
}

void TownNpcMeeting::playerMetFavorMissionNPC(TownManager& town, TownNpc& npc) {
  if (TownGame::District != TownDistrictID::Market) {
    town.UnlockTownTouchInput();
    return;
  }
  const platform::Ref<TownManager> townRef(&town);
  const NPCKind kind = npc.Kind();
  // Only the kind is captured, so the popup can open even if the character has gone by the time
  // the menu is closed. The mission is read at that moment too, not at the touch.
  CloseMenu([townRef, kind] {
    const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
    const auto& open = TownScreenOpeners::__OpenFavorMissionReady;
    // When the mission did start, the touch lock and the touched object are left alone; only a
    // popup that ends without a start hands control back.
    const auto onGone = [townRef](bool started) {
      if (started) return;
      if (TownManager* t = townRef.Get()) {
        t->UnlockTownTouchInput();
        t->ReleaseTouchedObject();
      }
    };
    // The town's favour hub opens it when the scene has one.
    if (FavorMissionMgr::IsExist() && FavorMissionMgr::Ext()->OpenReady(onGone)) return;
    // A hub that exists but could not open the popup does not fall through to the plain opener:
    // the meeting is called off and the menu comes back.
    if (FavorMissionMgr::IsExist() || !open || !info.m_mission) {
      if (TownManager* t = townRef.Get()) {
        t->UnlockTownTouchInput();
        t->ReleaseTouchedObject();
      }
      OpenMenu();
      return;
    }
    open(kind, *info.m_mission, info.m_stageData, info.m_isClear, onGone);
  });
  town.LockTownTouchInput();
  FaceEachOther(town, npc);
}

void TownNpcMeeting::playerMetCutsceneNPC(TownManager& town, TownNpc& npc) {
  CloseMenu(nullptr);
  town.LockTownTouchInput();
  FaceEachOther(town, npc);
  platform::StartRoutine(town, co_playerMetCutsceneNPC(platform::Ref<TownManager>(&town), platform::Ref<TownNpc>(&npc)));
}

// The camera frames the two before the character speaks; the shot is
// given back once the speech has ended, whether or not it showed.
platform::Routine TownNpcMeeting::co_playerMetCutsceneNPC(platform::Ref<TownManager> townRef,
                                                          platform::Ref<TownNpc> npcRef) {
  if (TownManager* town = townRef.Get(); town != nullptr && town->GetPlayer() != nullptr && npcRef.Get() != nullptr) {
    if (::TownCamera* cam = FindTownCamera()) {
      const glm::vec3 mid =
          (town->GetPlayer()->GetGameObject().WorldPosition() + npcRef->GetGameObject().WorldPosition()) * 0.5f;
      cam->FullShot(mid, _CUTSCENE_SHOT_DISTANCE, 1.0f, VoidDelegate<>());
    }
  }
  // As long as the one-second camera move above, so the speech starts when the shot is in place.
  co_yield platform::WaitForSeconds{1.0};
  const auto ended = [townRef](bool) {
    TownManager* t = townRef.Get();
    if (t == nullptr) return;
    t->ReleaseTouchedObject();
    if (::TownCamera* cam = FindTownCamera()) cam->RestoreShot(1.0f, VoidDelegate<>());
    t->UnlockTownTouchInput();
    OpenMenu();
  };
  if (TownNpc* npc = npcRef.Get()) {
    npc->PlayCutScene(VoidDelegate<bool>(ended));
  } else {
    // The character went away during the wait; the ending still has to run, or touch input would
    // stay locked and the menu closed.
    ended(false);
  }
}

// `callback` runs on arrival, right after the mission meeting is begun, not when its popup closes.
void TownNpcMeeting::Tutorial_TouchedNPC(TownManager& town, TownNpc* npc, std::function<void()> callback) {
  if (npc == nullptr) return;
  town.ReleaseTouchedObject();
  TownPlayer* player = town.GetPlayer();
  if (player == nullptr) return;
  const platform::Ref<TownManager> townRef(&town);
  const platform::Ref<TownNpc> npcRef(npc);
  player->MoveTo(npc->GetGameObject().WorldPosition(), _MEETING_LENGTH, VoidDelegate<>([townRef, npcRef, callback] {
                   TownManager* t = townRef.Get();
                   TownNpc* n = npcRef.Get();
                   if (t == nullptr || n == nullptr) return;
                   playerMetFavorMissionNPC(*t, *n);
                   if (callback) callback();
                 }));
  npc->WaitingFor();
  npc->LookAt(CameraPosition());
  if (::TownCamera* cam = FindTownCamera()) cam->Chasing(&player->GetGameObject(), 2.0f);
}

// Given rows win over the table. Without either the result is empty, and a catch then carries no
// reward.
std::vector<CTownWitchReward> TownNpcMeeting::WitchRewards() {
  if (!s_witchRewards.empty()) return s_witchRewards;
  std::optional<CTownWitchRewardTable> table = ReadHeldTable<CTownWitchRewardTable>(kWitchRewardTable);
  return table ? std::move(table->m_data) : std::vector<CTownWitchReward>{};
}

platform::Routine TownNpcMeeting::co_touchWitch(platform::Ref<TownManager> town, glm::vec3 at) {
  // Taken off before the show and the request, so touches in the meantime see the lower count:
  // with 1 left it drops to 0 and OnTouch ignores another witch. A failed request puts the 1 back.
  PomeloGame::MyUserInfo().RemainWitchCount -= 1;
  if (TownManager* t = town.Get()) t->LockMainAction();
  const std::vector<CTownWitchReward> rows = WitchRewards();
  const int row = RandPick(rows);
  const std::optional<CTownWitchReward> reward =
      row >= 0 ? std::optional<CTownWitchReward>(rows[static_cast<std::size_t>(row)]) : std::nullopt;
  pomelo_screen::LockInput();
  // Shared with the callback, which may be called after this routine's frame is gone.
  auto shown = std::make_shared<bool>(false);
  if (s_rewardShow && reward) {
    s_rewardShow(reward->m_reward, at, [shown] { *shown = true; });
  } else {
    *shown = true;
  }
  while (!*shown) co_yield platform::WaitNextFrame{};
  pomelo_screen::UnlockInput();
  auto answered = std::make_shared<std::optional<PomeloREQError>>();
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    pomelo_screen::ShowBusy();
    // The server counts rows from 1, so row 0 is sent as 1 and a catch without a row as 0.
    platform::Routine call = req->TouchTownWitch(row + 1, [answered](PomeloREQError e) { *answered = e; });
    co_yield std::move(call);
    pomelo_screen::HideBusy();
  }
  // No protocol object, or a call that ended without an answer, counts as Unknown and so takes the
  // refund path below.
  const PomeloREQError error = answered->value_or(PomeloREQError::Unknown);
  if (error == PomeloREQError::NONE) {
    s_retMiniGameWitch = true;
    CPomeloUserActivityTrigger::__Notify(UserActivityIDs::NPC_Witch_Find);
  } else {
    s_retMiniGameWitch = false;
    PomeloGame::MyUserInfo().RemainWitchCount += 1;
    pomelo_screen::SystemErrorBox(error);
  }
  if (s_retMiniGameWitch && reward) {
    // The server has stored the reward: shown, not marked for sending, so a
    // later point sync does not send it back as the client's own change.
    UserPointContainer& points = PomeloGame::MyPoints();
    points.SetWithoutDirty(reward->m_reward.Kind, points.Get(reward->m_reward.Kind) + reward->m_reward.Count);
  }
  if (TownManager* t = town.Get()) t->UnlockMainAction();
}
