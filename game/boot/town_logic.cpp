#include "game/boot/town_logic.h"

#include <glm/gtc/quaternion.hpp>
#include <chrono>
#include <memory>
#include <utility>
#include <optional>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_game.h"
#include "net/protocol/pomelo_rpc.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/routine/scheduler.h"
#include "ui/common/cashback_popup.h"

namespace {

void LockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
}
void UnlockInput() {
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}

}  // namespace

void CEnterTownSequence::SetHook(Step step, Hook hook) { m__hooks[static_cast<std::size_t>(step)] = std::move(hook); }

void CEnterTownSequence::ClearHooks() {
  for (Hook& hook : m__hooks) hook = Hook{};
}

const CEnterTownSequence::Hook* CEnterTownSequence::HookOf(Step step) {
  const Hook& hook = m__hooks[static_cast<std::size_t>(step)];
  return hook.open ? &hook : nullptr;
}

const char* CEnterTownSequence::NameOf(Step step) {
  static constexpr const char* kNames[] = {"Episode",       "FavorReward",         "AttendanceBasic",
                                           "AttendanceEvent", "ClubEventTip",      "ClubEventRankReward",
                                           "ClubEventRank", "CashPackage",         "ExchangeEvent",
                                           "Tutorial"};
  return kNames[static_cast<int>(step)];
}

void TownLogic::Start() {
  CEnterTownSequence::LockMainAction();
  if (platform::GameObject* player = m_player.Get()) {
    player->GetTransform().localPosition = glm::vec3(-16.0f, 1.0f, 4.0f);
    player->GetTransform().localRotation =
        glm::quatLookAtLH(glm::normalize(glm::vec3(-0.5f, 0.0f, 0.6f)), glm::vec3(0.0f, 1.0f, 0.0f));
  }
  platform::StartRoutine(*this, co_enterTown());
}

// A popup step: the hold of the input is released while what it opened is
// up, and taken again when it has closed, so the count is the same after
// the step as before.
platform::Routine TownLogic::co_hookStep(CEnterTownSequence::Step step) {
  const CEnterTownSequence::Hook* hook = CEnterTownSequence::HookOf(step);
  if (hook == nullptr || (hook->when && !hook->when())) co_return;
  m_steps.emplace_back(CEnterTownSequence::NameOf(step));
  auto waiting = std::make_shared<bool>(true);
  UnlockInput();
  hook->open([waiting] { *waiting = false; });
  platform::WaitUntil closed{[waiting] { return !*waiting; }};
  co_yield std::move(closed);
  LockInput();
}

platform::Routine TownLogic::co_enterTown() {
  using Step = CEnterTownSequence::Step;
  // The town loader hands its hold over when its job is done; the sequence
  // starts from there, so the hold it gives back is that one.
  platform::WaitUntil loaded{[] { return !OpalSceneSYS::IsLoading(); }};
  co_yield std::move(loaded);
  if (CEnterTownSequence::__TakeFinishOnly()) {
    finishEntryProcess();
    co_return;
  }

  // At most one episode per entry; the favour reward comes before the day
  // change, which may drop the favour mission.
  co_yield co_hookStep(Step::Episode);
  co_yield co_hookStep(Step::FavorReward);

  IPomeloProtocol* req = PomeloRPC::REQ();
  // Compared in whole seconds: the clock's nanoseconds cannot hold a stamp
  // as early as the minimum date.
  const auto now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  if (req != nullptr && now >= PomeloGame::MyUserInfo().ChangeDateStamp) {
    m_steps.push_back("CheckChangeDate");
    auto answer = std::make_shared<std::optional<PomeloREQError>>();
    platform::Routine wait1 = req->CheckChangeDate([answer](PomeloREQError e) { *answer = e; });
    co_yield std::move(wait1);
  }

  if (PomeloGame::MyUserInfo().MatchStage >= CEnterTownSequence::kAttendanceStage) {
    co_yield co_hookStep(Step::AttendanceBasic);
    co_yield co_hookStep(Step::AttendanceEvent);
  }
  if (PomeloGame::MyClubInfo().ClubID != 0) {
    co_yield co_hookStep(Step::ClubEventTip);
    co_yield co_hookStep(Step::ClubEventRankReward);
    co_yield co_hookStep(Step::ClubEventRank);
  }
  co_yield co_hookStep(Step::CashPackage);

  // The cashback popup decides itself (stage 9, once a day, a running
  // schedule) and ends when its popup has gone.
  UnlockInput();
  co_yield PomeloCashback_UICtrl::__Co_OpenOnce();
  LockInput();

  co_yield co_hookStep(Step::ExchangeEvent);

  if (req != nullptr) {
    m_steps.push_back("PullMail");
    auto answer = std::make_shared<std::optional<PomeloREQError>>();
    platform::Routine wait2 = req->PullMail([answer](PomeloREQError e) { *answer = e; });
    co_yield std::move(wait2);
  }
  co_yield co_hookStep(Step::Tutorial);
  finishEntryProcess();
}

void TownLogic::finishEntryProcess() {
  CEnterTownSequence::UnlockMainAction();
  CEnterTownSequence::RunOnFinished();
  m_finished = true;
  OpalLog::Log("[Pomelo] TownLogic: the town is the player's");
  UnlockInput();
}
