/*
 * Plays a stage on a turn limit: setup takes the turns and goals from the stage rule, accepted
 * swaps and used skills spend turns, and each spent turn leads either to a decision or back to the
 * hint. Goal counts are held twice, once for the logic and once for the display, so the displayed
 * number can lag until its own update arrives. The start view waits for the board before it starts
 * the game, and the success view waits for the cleared state before it quits. The registration at
 * the end fills only the mode and view slots that are still empty.
 */
#include "tests/match/kit/match_mode_stubs.h"

#include <string>

#include "framework/foundation/opal_log.h"
#include "match/logic/match_game.h"
#include "match/logic/match_skill_firing.h"
#include "match_engine/flow/block/block_movement.h"
#include "match/logic/match_unit_template.h"
#include "match/logic/pomelo_logic.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/routine/scheduler.h"

void MatchStubTurnMode::initialize() {
  MatchModeBase::initialize();
  // The play data is shared through `MatchGame`, so each mode starts with a new one;
  // `calculateResult` later writes the remaining turns into it.
  MatchGame::PlayData = std::make_shared<CMatchPlayData>();
}

bool MatchStubTurnMode::MarkGoal(const CMatchGoalRule& goal) {
  const int kind = static_cast<int>(goal.m_kind);
  if (kind < 0 || kind >= kGoalKindCount) {
    OpalLog::Error("MatchStubTurnMode.MarkGoal(): Reject, goal kind " + std::to_string(kind) + " is out of the goal table!");
    return false;
  }
  // The row can be picked only once the kind is known to be in range, and the type is then checked
  // against that row's own length.
  auto& row = __GOAL_::Table()[static_cast<std::size_t>(kind)];
  if (goal.m_type < 0 || goal.m_type >= static_cast<int>(row.size())) {
    OpalLog::Error("MatchStubTurnMode.MarkGoal(): Reject, goal type " + std::to_string(goal.m_type) + " of kind " +
                   std::to_string(kind) + " is out of the goal table!");
    return false;
  }
  row[static_cast<std::size_t>(goal.m_type)] = true;
  return true;
}

void MatchStubTurnMode::setup() {
  // Without a rule on the object the mode keeps its 20 turns and has no goals. Two goals with the
  // same hash share one entry, and the later count wins.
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

void MatchStubTurnMode::Play() {
  m_isDormant.OFF();
  if (MatchLogicCore* logic = MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr) logic->PlayLogic();
  startMode();
  CheckHint();
}

void MatchStubTurnMode::OnBrickAction(MatchBrick* brick) {
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->AddMatchingCombo(brick->GetGameObject().WorldPosition());
  // The combo is added before this test, so it grows even when the mode makes no special pieces.
  if (!m_makeSkills) return;
  if (HasAny(brick->Decision(), MatchingType::FOUR | MatchingType::FIVE | MatchingType::CROSS)) {
    brick->SetSpawnUnit(std::make_shared<CSkillSpawnInfo>(1, SpawnUnitFlag::NONE));
    // The line's bricks move into the cell where the piece is made.
    brick->SetMergeMove(false);
  }
}

void MatchStubTurnMode::OnSkillAction(MatchSkill* skill) { CMatchSkillFiring::Fire(skill); }

void MatchStubTurnMode::OnFusionAction(MatchFusion* fusion) { CMatchSkillFiring::OnFusionAction(fusion); }

void MatchStubTurnMode::OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) {
  CMatchSkillFiring::OnProjectileAction(info, point);
}

void MatchStubTurnMode::OnGoal(int goalHash, bool updateView) {
  const auto it = m_goalCounts.find(goalHash);
  if (it == m_goalCounts.end()) return;
  // The count stops at 0 but the listener is still called: with 1 left, two hits report 0 and 0.
  // With `updateView` false the displayed number stays until `UpdateGoalUI` is called for it.
  if (it->second > 0) --it->second;
  if (updateView) UpdateGoalUI(goalHash);
  const auto listener = m_goalListeners.find(goalHash);
  if (listener != m_goalListeners.end() && listener->second) listener->second(it->second);
}

void MatchStubTurnMode::UpdateGoalUI(int goalHash) {
  const auto it = m_goalShown.find(goalHash);
  if (it != m_goalShown.end() && it->second > 0) --it->second;
}

int MatchStubTurnMode::DisplayedGoal(int goalHash) const {
  const auto it = m_goalShown.find(goalHash);
  // -1 means the stage has no such goal, which keeps it apart from a goal that has reached 0.
  return it != m_goalShown.end() ? it->second : -1;
}

int MatchStubTurnMode::GetGoalCount(int goalHash) const {
  const auto it = m_goalCounts.find(goalHash);
  return it != m_goalCounts.end() ? it->second : -1;
}

int MatchStubTurnMode::GetGoalShortage(int goalHash) const {
  const auto it = m_goalCounts.find(goalHash);
  if (it == m_goalCounts.end()) return -1;
  const auto total = m_goalTotals.find(goalHash);
  const int onBoard = total != m_goalTotals.end() ? total->second : 0;
  // A goal of 5 with 3 on the board is short by 2; with 8 on the board the answer is 0, not -3,
  // since -1 is kept for an unknown goal.
  return std::max(0, it->second - onBoard);
}

void MatchStubTurnMode::SleepIn() {
  if (m_isDormant.ON()) stopHint();
}

void MatchStubTurnMode::SleepOut() {
  if (m_isDormant.OFF()) checkHint();
}

void MatchStubTurnMode::CheckHint() {
  m_hideHint = false;
  checkHint();
}

void MatchStubTurnMode::OnDoubleClickedSkill(MatchBlock* block) {
  auto* skill = dynamic_cast<MatchSkill*>(block);
  // The cast also gives null for a null block. A turn is spent only when the piece accepts the
  // action.
  if (skill == nullptr || !skill->DoUserAction()) return;
  consumeTurn();
}

void MatchStubTurnMode::onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) {
  // Counted before the null check, so a request without a second block counts too. No turn is
  // spent here; that waits for `onSwapOk`.
  ++m_swapsRequested;
  if (first == nullptr || second == nullptr) return;
  if (first->UnitKind() == MatchUnitKind::SKILL && second->UnitKind() == MatchUnitKind::SKILL) {
    first->MixTo(swappedID, second, false);
    return;
  }
  first->SwapTo(swappedID, second, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
}

void MatchStubTurnMode::onSwapOk(int /*swappedID*/) {
  ++m_swapsOk;
  consumeTurn();
}

void MatchStubTurnMode::consumeTurn() {
  // The turn comes off first, so listeners and the test below see the new number: spending the
  // last turn gives 0 and forces a decision even with goals open.
  --m_remainTurn;
  notifyTurn();
  stopHint();
  if (m_remainTurn <= 0 || goalsMet()) {
    makeADecision(false);
  } else {
    checkHint();
  }
}

bool MatchStubTurnMode::goalsMet() const {
  // With no goals the loop would find nothing open and answer true, and the first turn would end
  // the stage.
  if (m_goalCounts.empty()) return false;
  for (const auto& [hash, count] : m_goalCounts) {
    if (count > 0) return false;
  }
  return true;
}

bool MatchStubTurnMode::isClearedGame() { return goalsMet(); }

void MatchStubTurnMode::calculateResult() {
  ++m_results;
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->Stop();
  // The spent turn is already off: goals met on the third of 20 turns leave 17.
  if (MatchGame::PlayData) MatchGame::PlayData->RemainLimit = m_remainTurn;
  MatchGame::IsClear = true;
}

// ---- views ---------------------------------------------------------------------------------

void MatchViewStub::setup() {
  // The fail and main roles start no routine.
  if (Role() == MatchViewRole::START) platform::StartRoutine(*this, co_start());
  if (Role() == MatchViewRole::SUCCESS) platform::StartRoutine(*this, co_success());
}

// The opening lasts until the board is built: every template has placed its
// unit and every resource has loaded.
platform::Routine MatchViewStub::co_start() {
  // A frame passes before the first poll, as a count of zero read earlier could mean that no
  // template has registered yet.
  co_yield platform::WaitNextFrame{};
  while (MatchUnitTemplate::PendingCount() > 0 || !PomeloUnitRes::IsReady()) co_yield platform::WaitNextFrame{};
  co_yield platform::WaitNextFrame{};
  // Looked up only after the waits, so no pointer is held across frames in which the logic may go
  // away.
  PomeloLogic* logic = PomeloLogic::Inst();
  if (logic == nullptr) co_return;
  logic->DeployCamera();
  logic->StartGame();
}

platform::Routine MatchViewStub::co_success() {
  while (!__MODE_::IsCleared()) co_yield platform::WaitNextFrame{};
  if (PomeloLogic* logic = PomeloLogic::Inst()) co_yield logic->Co_QuitLogic();
}

void UseStubModesWhereMissing() {
  for (const MatchModeType mode : {MatchModeType::REGULAR, MatchModeType::TIME_SCORE, MatchModeType::WEEKLY_CHALLENGE}) {
    if (PomeloLogic::__HasModeAdder(mode)) continue;
    // The mode is captured by value because the adder can run long after the loop variable is
    // gone.
    PomeloLogic::__SetModeAdder(mode, [mode](platform::World& world, platform::GameObject& object) -> MatchModeBase* {
      auto& stub = world.AddComponent<MatchStubTurnMode>(object);
      // The weekly stage reports REGULAR like the regular one.
      stub.m_modeType = mode == MatchModeType::TIME_SCORE ? 1 : 0;
      return &stub;
    });
  }
  for (const MatchViewType view : {MatchViewType::BASIC, MatchViewType::FAVOR_MISSION, MatchViewType::WITCH,
                                   MatchViewType::WEEKLY_CHALLENGE}) {
    if (PomeloLogic::__HasViewAdder(view)) continue;
    PomeloLogic::__SetViewAdder(view, [](platform::World& world, platform::GameObject& object) -> platform::Component* {
      world.AddComponent<MatchStubStartView>(object);
      world.AddComponent<MatchStubSuccessView>(object);
      world.AddComponent<MatchStubFailView>(object);
      return &world.AddComponent<MatchStubMainView>(object);
    });
  }
}
