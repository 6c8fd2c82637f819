/*
 * Hands the board's quit routine to the scheduler, or ends at once without a logic instance.
 */
#include "match/screens/views/match_regular_views.h"

#include "match/logic/pomelo_logic.h"

platform::Routine Co_QuitAfterClear() {
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  platform::Routine quit = logic->Co_QuitLogic();
  co_yield std::move(quit);
}
