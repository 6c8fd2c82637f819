/*
 * Runs the rules of a regular stage, counting turns and goals, and the views that open and close
 * it. Setup copies the limit and goals from the stage rule. Swaps and double-tapped skills then
 * spend turns through consumeTurn, which either hands over to makeADecision or looks for a hint
 * again. Goals are kept twice, as the real count that decides the stage and as the shown count
 * that may lag behind it. The start view begins the game once the board is ready, and the success
 * view quits the logic once the mode reports a clear.
 */
#include "match/logic/match_mode_stubs.h"

#include <string>

#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"
#include "match_engine/flow/block/block_movement.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/routine/scheduler.h"

// The play data is replaced by a new object on each initialisation, so nothing from an earlier
// stage carries over. calculateResult later stores the remaining turns in it.
void MatchRegularMode::initialize() {
  MatchModeBase::initialize();
  MatchGame::PlayData = std::make_shared<CMatchPlayData>();
}

// Both indices are checked before the table is touched. The type is checked against the size of
// its own kind's row, so a type valid for one kind can be rejected for another. A rejected goal is
// logged and changes nothing in the table.
bool MatchRegularMode::MarkGoal(const CMatchGoalRule& goal) {
  const int kind = static_cast<int>(goal.m_kind);
  if (kind < 0 || kind >= kGoalKindCount) {
    OpalLog::Error("MatchRegularMode.MarkGoal(): Reject, goal kind " + std::to_string(kind) + " is out of the goal table!");
    return false;
  }
  auto& row = __GOAL_::Table()[static_cast<std::size_t>(kind)];
  if (goal.m_type < 0 || goal.m_type >= static_cast<int>(row.size())) {
    OpalLog::Error("MatchRegularMode.MarkGoal(): Reject, goal type " + std::to_string(goal.m_type) + " of kind " +
                   std::to_string(kind) + " is out of the goal table!");
    return false;
  }
  row[static_cast<std::size_t>(goal.m_type)] = true;
  return true;
}

// Without a stage rule the turn count and the goal maps stay as they were. Two goals with the same
// kind and type share one hash, so the later count replaces the earlier one instead of adding to
// it.
void MatchRegularMode::setup() {
  if (const auto* rule = GetGameObject().GetComponent<MatchRegularStageRule>()) {
    m_remainTurn = rule->m_limit;
    for (const CMatchGoalRule& goal : rule->m_goals) {
      const int hash = CGoalHashHelper::ToGoalHash(goal.m_kind, goal.m_type);
      m_goalCounts[hash] = goal.m_count;
      m_goalShown[hash] = goal.m_count;
      MarkGoal(goal);
    }
  }
  if (MatchGame::ViewType() != MatchViewType::FAVOR_MISSION) {
    if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->Setup();
  }
}

void MatchRegularMode::Play() {
  m_isDormant.OFF();
  if (MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr) logic->PlayLogic();
  startMode();
  CheckHint();
}

// The combo is counted before the m_makeSkills test, so matches feed it even while the making of
// skills is off.
void MatchRegularMode::OnBrickAction(MatchBrick* brick) {
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->AddMatchingCombo(brick->GetGameObject().WorldPosition());
  if (!m_makeSkills) return;
  if (HasAny(brick->Decision(), MatchingType::FOUR | MatchingType::FIVE | MatchingType::CROSS)) {
    brick->SetSpawnUnit(std::make_shared<CSkillSpawnInfo>(1, SpawnUnitFlag::NONE));
    // The line's bricks move into the cell where the piece is made.
    brick->SetMergeMove(false);
  }
}

void MatchRegularMode::OnSkillAction(MatchSkill* skill) { skill->SwitchToDie(0.1f); }

// A hash that is not a goal of this stage is ignored. With updateView false only the real count
// drops: from 3 and 3, two such calls leave 1 real and 3 shown, and later UpdateGoalUI calls bring
// the shown count down. The listener receives the real count, and is still called when that was
// already zero.
void MatchRegularMode::OnGoal(int goalHash, bool updateView) {
  const auto it = m_goalCounts.find(goalHash);
  if (it == m_goalCounts.end()) return;
  if (it->second > 0) --it->second;
  if (updateView) UpdateGoalUI(goalHash);
  const auto listener = m_goalListeners.find(goalHash);
  if (listener != m_goalListeners.end() && listener->second) listener->second(it->second);
}

void MatchRegularMode::UpdateGoalUI(int goalHash) {
  const auto it = m_goalShown.find(goalHash);
  if (it != m_goalShown.end() && it->second > 0) --it->second;
}

int MatchRegularMode::DisplayedGoal(int goalHash) const {
  const auto it = m_goalShown.find(goalHash);
  return it != m_goalShown.end() ? it->second : -1;
}

int MatchRegularMode::GetGoalCount(int goalHash) const {
  const auto it = m_goalCounts.find(goalHash);
  return it != m_goalCounts.end() ? it->second : -1;
}

// How many more pieces the board would need to meet the goal. With 10 left and 7 on the board the
// answer is 3; with 4 left and 7 on the board it is clamped to 0. A hash that is no goal gives -1,
// which callers must tell apart from 0.
int MatchRegularMode::GetGoalShortage(int goalHash) const {
  const auto it = m_goalCounts.find(goalHash);
  if (it == m_goalCounts.end()) return -1;
  const auto total = m_goalTotals.find(goalHash);
  const int onBoard = total != m_goalTotals.end() ? total->second : 0;
  return std::max(0, it->second - onBoard);
}

void MatchRegularMode::SleepIn() {
  if (m_isDormant.ON()) stopHint();
}

void MatchRegularMode::SleepOut() {
  if (m_isDormant.OFF()) checkHint();
}

void MatchRegularMode::CheckHint() {
  m_hideHint = false;
  checkHint();
}

// The cast also turns a null block into a null skill. A turn is spent only if the skill accepts
// the action.
void MatchRegularMode::OnDoubleClickedSkill(MatchBlock* block) {
  auto* skill = dynamic_cast<MatchSkill*>(block);
  if (skill == nullptr || !skill->DoUserAction()) return;
  consumeTurn();
}

// The request is counted even if a block is missing. Two skills are mixed; other pairs, including
// a skill with a brick, trade places. No turn is spent here, since that waits for onSwapOk.
void MatchRegularMode::onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) {
  ++m_swapsRequested;
  if (first == nullptr || second == nullptr) return;
  if (first->UnitKind() == MatchUnitKind::SKILL && second->UnitKind() == MatchUnitKind::SKILL) {
    first->MixTo(swappedID, second, false);
    return;
  }
  first->SwapTo(swappedID, second, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
}

void MatchRegularMode::onSwapOk(int /*swappedID*/) {
  ++m_swapsOk;
  consumeTurn();
}

// The turn is taken off before the test, so a move made with 1 turn left brings the count to 0 and
// leads to the decision. Meeting the goals leads there too, with turns still in hand.
void MatchRegularMode::consumeTurn() {
  --m_remainTurn;
  notifyTurn();
  stopHint();
  if (m_remainTurn <= 0 || goalsMet()) {
    makeADecision(false);
  } else {
    checkHint();
  }
}

// A stage without goals never counts as met, so it can't be cleared on its first move and its
// turns run down instead.
bool MatchRegularMode::goalsMet() const {
  if (m_goalCounts.empty()) return false;
  for (const auto& [hash, count] : m_goalCounts) {
    if (count > 0) return false;
  }
  return true;
}

bool MatchRegularMode::isClearedGame() { return goalsMet(); }

void MatchRegularMode::calculateResult() {
  ++m_results;
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->Stop();
  if (MatchGame::PlayData) MatchGame::PlayData->RemainLimit = m_remainTurn;
  MatchGame::IsClear = true;
}

// ---- views ---------------------------------------------------------------------------------

void MatchViewStub::setup() {
  if (Role() == MatchViewRole::START) platform::StartRoutine(*this, co_start());
  if (Role() == MatchViewRole::SUCCESS) platform::StartRoutine(*this, co_success());
}

// The opening lasts until the board is built: every template has placed its
// unit and every resource has loaded.
platform::Routine MatchViewStub::co_start() {
  // One frame passes before the first test, so templates that start up in this same frame can be
  // counted; a zero read too early would end the wait at once.
  co_yield platform::WaitNextFrame{};
  while (MatchUnitTemplate::PendingCount() > 0 || !PomeloUnitRes::IsReady()) co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  // The camera is placed before the game starts, so play begins with the board in view.
  logic->DeployCamera();
  logic->StartGame();
}

// Polls once a frame for the clear, so on a stage that is not cleared it keeps waiting and the
// quit routine is not reached from here.
platform::Routine MatchViewStub::co_success() {
  while (!__MODE_::IsCleared()) co_yield platform::WaitNextFrame{};
  if (PomeloLogic* logic = PomeloLogic::Inst()) co_yield logic->Co_QuitLogic();
}
