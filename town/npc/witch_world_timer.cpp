/*
 * Turns the stamp in the player's witch info into seconds and counts them down in Update. At the
 * end it reports CLOSE, pauses itself through m_waiting and runs a request routine until an answer
 * succeeds; the routine then reads the stamp again and lifts the pause. State changes pass through
 * one notifier, which holds them back while a scene loads.
 */
#include "town/npc/witch_world_timer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"

namespace {

double SecondsUntil(platform::UtcStamp stamp) {
  // The minimum stamp counts as no time left. A stamp in the past gives a negative result, which
  // callers must allow for.
  if (stamp == platform::kMinStamp) return 0.0;
  return std::chrono::duration<double>(stamp - platform::Time::UtcNow()).count();
}

}  // namespace

bool TownWitchWorldMgr::IsUnlock() {
  return PomeloGame::__IsExist() && PomeloGame::MyUserInfo().ChapterID >= _UNLOCK_CHAPTER_ID;
}

bool TownWitchWorldMgr::IsOpen() {
  if (!PomeloGame::__IsExist()) return false;
  const CUserWitchInfo& info = PomeloGame::MyWitchInfo();
  // Between the stamp running out and the next answer the stored state may still read OPEN, so the
  // time is tested too.
  return info.State == WitchState::OPEN && SecondsUntil(info.m_remainStamp) > 0.0;
}

void TownWitchWorldMgr::initialize() {
  m_waiting = false;
  m_remainTime = std::max(0.0, SecondsUntil(PomeloGame::MyWitchInfo().m_remainStamp));
}

// Real time: the stamp is a moment of the world's clock, whatever the
// game's time scale.
void TownWitchWorldMgr::Update() {
  // Tested before the waiting check, so an unlock is told even while a request is under way.
  if (!m_unlockTold && IsUnlock()) {
    m_unlockTold = true;
    if (m_onUnlock) m_onUnlock();
  }
  if (m_waiting) return;
  const double t = m_remainTime - platform::Time::UnscaledDeltaTime();
  m_remainTime = t;
  if (t > 0.0) {
    notifyUpdateRemainTime(t);
    return;
  }
  m_remainTime = 0.0;
  notifyChangeState(WitchState::CLOSE);
  notifyUpdateRemainTime(0.0);
  refreshWitchTime();
}

void TownWitchWorldMgr::refreshWitchTime() {
  // Set before the routine starts, so later frames return early in Update and do not start another
  // request.
  m_waiting = true;
  m_failures = 0;
  platform::StartRoutine(*this, co_requestTime());
}

platform::Routine TownWitchWorldMgr::co_requestTime() {
  while (true) {
    IPomeloProtocol* req = PomeloRPC::REQ();
    // Made anew for each try and shared with the callback. No answer, a refusal and a missing
    // protocol all read as false and lead to the retry.
    auto answer = std::make_shared<std::optional<bool>>();
    if (req != nullptr) {
      platform::Routine call = req->RequestWitchWorldTime([answer](bool ok) { *answer = ok; });
      co_yield std::move(call);
    }
    if (answer->value_or(false)) break;
    ++m_failures;
    co_yield platform::WaitForSecondsRealtime{kTimeRetryDelay};
  }
  m_waiting = false;
  m_failures = 0;
  const CUserWitchInfo& info = PomeloGame::MyWitchInfo();
  // There is no wait between lifting the pause and this line, so Update cannot count from the old
  // time. A stamp already past makes the next Update ask again.
  m_remainTime = SecondsUntil(info.m_remainStamp);
  notifyChangeState(info.State);
}

void TownWitchWorldMgr::notifyUpdateRemainTime(double seconds) {
  if (!m_onUpdateRemainTime) return;
  const int s = static_cast<int>(seconds);
  // 3725.9 s is cut to 3725 and told as 1, 2, 5; the hours wrap at 24.
  m_onUpdateRemainTime((s / 3600) % 24, (s / 60) % 60, s % 60);
}

void TownWitchWorldMgr::notifyChangeState(WitchState state) {
  if (m_loadingScene) {
    // A later change overwrites the held one, so listeners hear just the latest state after
    // loading.
    m_heldState = state;
    return;
  }
  if (m_onChangedState) m_onChangedState(state);
}

void TownWitchWorldMgr::SetLoadingScene(bool loading) {
  m_loadingScene = loading;
  if (loading || !m_heldState) return;
  const WitchState held = *m_heldState;
  m_heldState.reset();
  notifyChangeState(held);
}
