#include "match/screens/views/match_regular_views.h"

#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/stage/engine_state.h"

// The opening waits until the board is built: every template has placed
// its unit and every resource has loaded.
platform::Routine CMatchRegularStartViewCore::co_deploy() {
  co_yield platform::WaitNextFrame{};
  while (MatchUnitTemplate::PendingCount() > 0 || !PomeloUnitRes::IsReady()) co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  logic->DeployCamera();
  logic->StartGame();
}

void CMatchRegularStartViewCore::Play() {
  ++m_plays;
  if (auto* mode = dynamic_cast<MatchTurnModeBase*>(__LOGIC_::Mode())) mode->ApplyStartBoosters();
  finishStart();
}

void CMatchRegularStartViewCore::finishStart() {
  if (m_finished) return;
  m_finished = true;
  if (m_onFinished) m_onFinished();
}

platform::Routine Co_QuitAfterClear() {
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  platform::Routine quit = logic->Co_QuitLogic();
  co_yield std::move(quit);
}
