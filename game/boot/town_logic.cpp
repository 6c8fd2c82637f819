#include "game/boot/town_logic.h"

#include <glm/gtc/quaternion.hpp>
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

void TownLogic::Start() {
  if (platform::GameObject* player = m_player.Get()) {
    player->GetTransform().localPosition = glm::vec3(-16.0f, 1.0f, 4.0f);
    player->GetTransform().localRotation =
        glm::quatLookAtLH(glm::normalize(glm::vec3(-0.5f, 0.0f, 0.6f)), glm::vec3(0.0f, 1.0f, 0.0f));
  }
  platform::StartRoutine(*this, co_enterTown());
}

platform::Routine TownLogic::co_enterTown() {
  // The town loader hands its hold over when its job is done; the sequence
  // starts from there, so the hold it gives back is that one.
  platform::WaitUntil loaded{[] { return !OpalSceneSYS::IsLoading(); }};
  co_yield std::move(loaded);
  IPomeloProtocol* req = PomeloRPC::REQ();
  if (req != nullptr && platform::Time::UtcNow() >= PomeloGame::MyUserInfo().ChangeDateStamp) {
    m_steps.push_back("CheckChangeDate");
    auto answer = std::make_shared<std::optional<PomeloREQError>>();
    platform::Routine wait1 = req->CheckChangeDate([answer](PomeloREQError e) { *answer = e; });
    co_yield std::move(wait1);
  }
  if (req != nullptr) {
    m_steps.push_back("PullMail");
    auto answer = std::make_shared<std::optional<PomeloREQError>>();
    platform::Routine wait2 = req->PullMail([answer](PomeloREQError e) { *answer = e; });
    co_yield std::move(wait2);
  }
  m_finished = true;
  OpalLog::Log("[Pomelo] TownLogic: the town is the player's");
  if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
}
