#pragma once
// The town's copy of the week's challenge, built from the server's answer:
// the score level the best score reached, the three prices and the stage
// record of the week's stage from the weekly challenge table. It stands
// here, beside the match loader, because the stage record is the play
// modes' own.
#include "framework/foundation/delegates.h"
#include "game/shell/user_state_records.h"
#include "platform/routine/routine.h"

class CWeeklyChallengeInfoBuilder {
 public:
  static constexpr const char* kTable = "Assets/Contents/Remote/ScriptDatas/WeeklyChallengeTableTBL";

  // Loads the table, builds the copy and answers it once; the game root
  // keeps the answer and the copy. A stage the table does not have (or a
  // table that does not read) leaves the copy without a stage record, with
  // one line.
  static platform::Routine Co_Build(CMyWeeklyChallengeInfo answer, VoidDelegate<const WeeklyChallengeInfo&> onBuilt);
};
