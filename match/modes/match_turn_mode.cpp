/*
 * Runs the rules of a turn-limited stage: it counts turns and goals, turns matches into special
 * pieces and special pieces into timed damage. initialize builds the goal counters from the stage
 * data, setup finds the views and registers the goals for airplane targeting, and Play starts the
 * stage. A skill, fusion or landed projectile fills the shared m_schedule, which applySchedule
 * then hands to the damage manager. That schedule and the damage, target and brick lists are
 * scratch buffers reused between calls, so a schedule must be applied before another is built.
 * Running out of turns or goals asks for a decision on the result.
 */
#include "match/modes/match_turn_mode.h"

#include <algorithm>

#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "match/logic/match_game.h"
#include "match/modes/hint_mark.h"
#include "match/logic/match_input.h"
#include "match/logic/pomelo_db.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match/logic/pomelo_logic.h"
#include "match/modes/skill_flights.h"
#include "match/modes/skill_tables.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/board/unit_builder.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_fusion.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/features/path_finder.h"
#include "match_engine/flow/features/projectile.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "platform/core/random.h"

namespace {

using S = MatchSkillType;

// Falls back to a plain hit at the same delay when the effect has no object to show, so the damage
// lands with or without its visuals.
void HitWithFX(MatchDamageManagerCore& manager, float delay, CGrid* cell, const CDamageInfoPtr& damage, HitFX fx) {
  if (IDamageFX* effect = skill_flights::DamageFXOf(fx)) {
    manager.FXHit(delay, cell, damage, effect);
    return;
  }
  manager.Hit(delay, cell, damage);
}

// Null while no damage manager exists, as in a stage that is not fully set up; callers test the
// result before using it.
MatchDamageManagerCore* Damage() {
  return MatchDamageManagerCore::IsExist() ? MatchDamageManagerCore::Ext() : nullptr;
}

// The tutorial check is a hook that may be unset; without it no tutorial counts as playing and
// boosters are paid for as usual.
bool TutorialPlaying(int tutorialID) {
  return MatchTurnModeBase::__IsTutorialPlaying && MatchTurnModeBase::__IsTutorialPlaying(tutorialID);
}

PomeloDB* DB() { return MatchDB::IsExist() ? PomeloDB::Ext() : nullptr; }

// The mask 11 is binary 1011, so bits 0, 1 and 3 block and bit 2 does not: flags of 8 give true,
// flags of 4 give false.
bool HasBlockingExtension(const MatchBlock& block) { return (block.ExtensionFlags() & 11u) != 0; }

// The null and kind tests come first, so the test function sees a UnitType only from a real skill;
// a brick's type number could otherwise be mistaken for a skill's.
bool IsSkillOf(const MatchBlock* block, bool (*test)(int)) {
  return block != nullptr && block->UnitKind() == MatchUnitKind::SKILL && test(block->UnitType());
}
bool AssistTest(int type) { return IsAssistSkill(type); }
bool AnySkill(int) { return true; }

int RandomMissile() {
  return static_cast<int>(platform::Random::Range(0, 2) == 0 ? S::H_MISSILE : S::V_MISSILE);
}

// Both corners belong to the window: with lo (0,0) and hi (8,8), row 8 is inside and row 9 is
// outside.
bool InWindow(const IMatchBoard& board, const CPoint& p) {
  const CPoint lo = board.MinTurnON();
  const CPoint hi = board.MaxTurnON();
  return p.m_row >= lo.m_row && p.m_row <= hi.m_row && p.m_col >= lo.m_col && p.m_col <= hi.m_col;
}

}  // namespace

// Reserving up front lets these reused lists fill without reallocating during play; they can still
// grow past these sizes.
MatchTurnModeBase::MatchTurnModeBase() {
  m_damages.reserve(8);
  m_targets.reserve(8);
  m_brickPoints.reserve(81);
}

// Returns the first component on the mode's own object that also implements T, or null. It walks
// the components with a cast for each one it passes, which is why setup keeps the results instead
// of searching on each use.
template <class T>
T* MatchTurnModeBase::findView() const {
  for (platform::Component* component : GetGameObject().Components()) {
    if (auto* view = dynamic_cast<T*>(component)) return view;
  }
  return nullptr;
}

// The view is held as a component reference and cast back to its interface here. The result is
// null when no such view was found, so callers check it each time.
IMatchRegularViewMain* MatchTurnModeBase::mainView() const {
  return dynamic_cast<IMatchRegularViewMain*>(m_mainView.Get());
}
IMatchModeViewSuccess* MatchTurnModeBase::successView() const {
  return dynamic_cast<IMatchModeViewSuccess*>(m_successView.Get());
}
IMatchModeViewFail* MatchTurnModeBase::failView() const { return dynamic_cast<IMatchModeViewFail*>(m_failView.Get()); }
IMatchAssist* MatchTurnModeBase::assist() const { return dynamic_cast<IMatchAssist*>(m_assist.Get()); }

// ---- set-up ---------------------------------------------------------------------------------

void MatchTurnModeBase::initialize() {
  MatchModeBase::initialize();
  MatchRegularConfig::Loaded().Apply();
  CCastHelper::Clear();
  // The returned patterns are dropped; the calls are made for what they leave in CCastHelper, and
  // so they must come after Clear.
  for (const float radius : {_AIRPLANE_RADIUS, _BOMB_RADIUS, _BOOOMB_RADIUS, _BOOST_BOMB_RADIUS}) {
    CCastHelper::GetCirclePattern(radius);
  }
  // The table is shuffled once per stage and then passed to the airplane, bomb and fusion
  // schedules, which all draw on this same order.
  m_bombLapTable.Shuffle();
  // The control is a member, so it never outlives the mode it calls.
  m_expandTileCtrl.SetExpandedListener([this](MatchTileType type) { onExpandedTile(type); });
  initGoalData();
}

// A tile type that spreads while it is also a goal gives the player more to clear, so its counter
// goes up by one and the view is refreshed. Tile types that are no goal are dropped by the table
// test before the hash lookup.
void MatchTurnModeBase::onExpandedTile(MatchTileType type) {
  const int t = static_cast<int>(type);
  if (!__GOAL_::IsGoal(MatchGoalKind::TILE, t)) return;
  // A goal hash carries the kind in its low bits and the type from bit 4 upward: kind 1 with type
  // 3 gives 1 | 48 = 49. initGoalData builds its keys the same way, so both places must change
  // together.
  CMatchRegularGoalData* goal = goalOf(static_cast<int>(MatchGoalKind::TILE) | (t << 4));
  if (goal == nullptr) return;
  goal->IncGoal();
  if (IMatchRegularViewMain* view = mainView()) view->UpdateGoalPiece(*goal);
}

void MatchTurnModeBase::OnTakeDamageToTile(MatchTile* tile) {
  if (tile != nullptr) m_expandTileCtrl.TakeDamage(static_cast<MatchTileType>(tile->UnitType()));
}

// Builds one counter per stage goal and two ways to reach it: m_goalIndices maps a hash to its
// counter, and the goal table answers quickly whether a kind and type is a goal. The table is
// cleared first, so rejected stage data leaves it empty.
void MatchTurnModeBase::initGoalData() {
  __GOAL_::ClearTable();
  int turns = 0;
  const std::vector<CMatchRegularGoal>* goals = nullptr;
  if (!readStageData(turns, goals)) {
    _ERR(".initGoalData(): Reject, the running stage's data is not this mode's!");
    return;
  }
  m_remainTurn = turns;
  m_remainGoal = static_cast<int>(goals->size());
  auto& table = __GOAL_::Table();
  for (std::size_t i = 0; i < goals->size(); ++i) {
    // Counters are held through unique_ptr, so the raw pointers put into m_goalIndices stay valid
    // while m_goalTable grows.
    m_goalTable.push_back(std::make_unique<CMatchRegularGoalData>((*goals)[i], static_cast<int>(i)));
    CMatchRegularGoalData* counter = m_goalTable.back().get();
    const auto& kinds = counter->Goal().m_kindTable;
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
      for (auto type = kind->m_goalTypes.rbegin(); type != kind->m_goalTypes.rend(); ++type) {
        // One counter can sit under several hashes when its goal accepts several kinds or types.
        // If two goals list the same kind and type, the later goal takes the entry.
        m_goalIndices[kind->m_goalKind | (*type << 4)] = counter;
        // A kind outside the table has no row to mark but keeps its hash entry, so it can still be
        // counted through OnGoal.
        if (kind->m_goalKind < 0 || kind->m_goalKind >= kGoalKindCount) continue;
        auto& row = table[static_cast<std::size_t>(kind->m_goalKind)];
        if (*type >= 0 && *type < static_cast<int>(row.size())) row[static_cast<std::size_t>(*type)] = true;
      }
    }
  }
}

void MatchTurnModeBase::setup() {
  // Goals are registered between Begin and End in m_goalTable order, the order in which
  // initGoalData numbered the counters. OnGoal later reports a finished goal by its GoalIndex, so
  // the two orders must stay the same.
  m_airplaneGoalCtrl.Begin();
  for (const auto& counter : m_goalTable) {
    m_airplaneGoalCtrl.Register();
    const auto& kinds = counter->Goal().m_kindTable;
    for (auto kind = kinds.rbegin(); kind != kinds.rend(); ++kind) {
      for (auto type = kind->m_goalTypes.rbegin(); type != kind->m_goalTypes.rend(); ++type) {
        m_airplaneGoalCtrl.AddGoal(kind->m_goalKind, *type);
      }
    }
  }
  m_airplaneGoalCtrl.End();
  // The interfaces do not derive from Component, so a cross-cast finds the component behind the
  // view. A view that was not found casts to null and leaves an empty reference.
  const auto keep = [](auto* view) {
    return platform::Ref<platform::Component>(dynamic_cast<platform::Component*>(view));
  };
  m_startView = keep(findView<IMatchModeViewStart>());
  m_mainView = keep(findView<IMatchRegularViewMain>());
  m_successView = keep(findView<IMatchModeViewSuccess>());
  m_failView = keep(findView<IMatchModeViewFail>());
  m_assist = keep(findView<IMatchAssist>());
  // The start view may call back after the mode is gone. The callback therefore holds a reference
  // and checks it, rather than capturing this.
  const platform::Ref<MatchTurnModeBase> self(this);
  if (auto* start = dynamic_cast<IMatchModeViewStart*>(m_startView.Get())) {
    start->PushFinishedStartView(VoidDelegate<>([self] {
      if (MatchTurnModeBase* mode = self.Get()) mode->onFinishedStartView();
    }));
  }
  if (platform::GameObject* mark = SpawnHintMark(GetGameObject())) m_hintMarkObj = mark;
  MatchGame::PlayData = std::make_shared<CMatchPlayData>();
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  // The shared data lists one price per retry, so the length of that list is the number of
  // retries; without the game shell it is 0.
  m_retryCount = shared != nullptr ? static_cast<int>(shared->RetryPrice.size()) : 0;
  m_expandTileCtrl.StartExpand();
  // The control itself counts combos in basic-view stages only.
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->Setup();
}

// Wakes the logic first, then hands over to the start view, whose finished callback leads to
// onFinishedStartView. With a start view the boosters are not applied here. An aborted mode does
// not start at all.
void MatchTurnModeBase::Play() {
  if (m_aborted) return;
  if (MatchLogicCore::IsExist()) MatchLogicCore::Inst()->PlayLogic();
  m_isDormant.OFF();
  if (auto* start = dynamic_cast<IMatchModeViewStart*>(m_startView.Get())) {
    start->Play();
    return;
  }
  // No intro on screen: the start-of-stage boosters go on at once.
  ApplyStartBoosters();
  onFinishedStartView();
}

void MatchTurnModeBase::onFinishedStartView() {
  // Input stays locked if a result is already pending, so the player cannot move on a stage that
  // is about to be decided.
  if (!__MODE_::IsPendingResultDecision()) __LOGIC_::LockUserInput.OFF();
  startMode();
  CheckHint();
}

// Each booster kind is one bit at its enum value: a kind of value 5 is tested with 1 << 5 = 32.
// The bits are cleared at the end, so a second call places nothing more.
void MatchTurnModeBase::ApplyStartBoosters() {
  const std::uint32_t bits = MatchGame::m_boosterPassiveBits;
  const auto has = [bits](PointKind kind) { return (bits & (1u << static_cast<int>(kind))) != 0; };
  if (has(PointKind::BOOSTER_MIRROR_BALL)) OnPassiveBoosterAction({static_cast<int>(S::MIRROR_BALL)}, nullptr);
  // OnPassiveBoosterAction takes the list from its end, so the missile is placed before the bomb;
  // with a single usable brick left, only the missile appears.
  if (has(PointKind::BOOSTER_BOMB_MISSILE)) OnPassiveBoosterAction({static_cast<int>(S::BOMB), RandomMissile()}, nullptr);
  if (has(PointKind::BOOSTER_AIRPLANE)) PassiveBoosterAirplaneOn();
  MatchGame::m_boosterPassiveBits = 0;
}

glm::vec3 MatchTurnModeBase::GoalPosition() const {
  if (IMatchRegularViewMain* view = mainView()) return view->GoalPosition();
  return {4.5f, 0.0f, 12.0f};
}

// ---- swaps and turns ------------------------------------------------------------------------

void MatchTurnModeBase::onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) {
  if (first == nullptr || second == nullptr) return;
  const bool assistFirst = IsSkillOf(first, AssistTest);
  const bool assistSecond = IsSkillOf(second, AssistTest);
  // The swap is remembered by its id because its cost is settled later, in onSwapOk, where the two
  // blocks are no longer at hand.
  if (assistFirst || assistSecond) m_skipTurnSwappedIDs.insert(swappedID);
  // Two skills mix when neither carries a blocking extension and neither is an assistant skill;
  // other pairs simply change places.
  if (IsSkillOf(first, AnySkill) && IsSkillOf(second, AnySkill) && !HasBlockingExtension(*first) &&
      !HasBlockingExtension(*second) && !assistFirst && !assistSecond) {
    // A mirror ball in first place drives the mix; otherwise the second block does. With a bomb
    // first and a mirror ball second, the ball still drives. The last argument is true when the
    // first block is the driver.
    if (first->UnitType() == static_cast<int>(S::MIRROR_BALL)) {
      first->MixTo(swappedID, second, true);
    } else {
      second->MixTo(swappedID, first, false);
    }
    return;
  }
  first->SwapTo(swappedID, second, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
}

void MatchTurnModeBase::onSwapOk(int swappedID) {
  // erase both tests for the id and removes it, so one free swap is forgiven once. Such a swap
  // costs no turn but still restarts the hint, since the board has changed.
  if (m_skipTurnSwappedIDs.erase(swappedID) > 0) {
    stopHint();
    checkHint();
    return;
  }
  procConsumeTurn();
}

// The count drops before anyone is told, so listeners and the view see the new value. Going from 2
// to 1, the hint restarts and the tiles spread; going from 1 to 0, a decision is requested and
// spreading stops.
void MatchTurnModeBase::procConsumeTurn() {
  --m_remainTurn;
  notifyTurn();
  if (IMatchRegularViewMain* view = mainView()) view->UpdateRemainTurn(m_remainTurn);
  stopHint();
  if (m_remainTurn < 1) {
    requestDecision();
    m_expandTileCtrl.StopExpand();
  } else {
    checkHint();
    m_expandTileCtrl.Expand();
  }
}

void MatchTurnModeBase::OnDoubleClickedSkill(MatchBlock* block) {
  auto* skill = dynamic_cast<MatchSkill*>(block);
  // DoUserAction is the action itself as well as the test: when it refuses, no turn is spent and
  // the hint is left alone.
  if (skill == nullptr || !skill->DoUserAction()) return;
  if (IsAssistSkill(skill->UnitType())) {
    stopHint();
    checkHint();
    return;
  }
  procConsumeTurn();
}

void MatchTurnModeBase::OnTurnOver(MatchGridUnit* /*unit*/) { requestDecision(); }

// ---- goals ----------------------------------------------------------------------------------

CMatchRegularGoalData* MatchTurnModeBase::goalOf(int goalHash) const {
  const auto it = m_goalIndices.find(goalHash);
  return it != m_goalIndices.end() ? it->second : nullptr;
}

// Takes one piece off a goal and, when the count lands exactly on zero, closes that goal. With two
// goals open, finishing the first lowers m_remainGoal from 2 to 1 and play goes on; finishing the
// second gives 0 and requests the decision.
void MatchTurnModeBase::OnGoal(int goalHash, bool updateView) {
  CMatchRegularGoalData* goal = goalOf(goalHash);
  if (goal == nullptr) return;
  goal->DecGoal();
  if (updateView) {
    if (IMatchRegularViewMain* view = mainView()) view->UpdateGoalPiece(*goal);
  }
  if (goal->Count() != 0) return;
  // The airplane control is told that this goal is reached, and the goal table is updated through
  // the counter, before the stage decision is requested.
  m_airplaneGoalCtrl.ReachedGoal(goal->GoalIndex());
  goal->MarkGoalTable();
  --m_remainGoal;
  if (m_remainGoal < 1) requestDecision();
}

// A hash with no counter is ignored here and in the functions that follow, so callers need not ask
// first whether a piece is a goal.
void MatchTurnModeBase::IncGoalTotal(int goalHash) {
  if (CMatchRegularGoalData* goal = goalOf(goalHash)) goal->IncTotal();
}

void MatchTurnModeBase::DecGoalTotal(int goalHash) {
  if (CMatchRegularGoalData* goal = goalOf(goalHash)) goal->DecTotal();
}

void MatchTurnModeBase::AddChangedGoal(int goalHash, const GoalListener& listener) {
  if (CMatchRegularGoalData* goal = goalOf(goalHash)) goal->m_onChangedGoal += listener;
}

void MatchTurnModeBase::RemoveChangedGoal(int goalHash, const GoalListener& listener) {
  if (CMatchRegularGoalData* goal = goalOf(goalHash)) goal->m_onChangedGoal -= listener;
}

// Returns -1 for a hash that is no goal, which keeps it apart from a goal whose shortage is 0.
// GetGoalCount follows the same rule.
int MatchTurnModeBase::GetGoalShortage(int goalHash) const {
  const CMatchRegularGoalData* goal = goalOf(goalHash);
  return goal != nullptr ? goal->Shortage() : -1;
}

int MatchTurnModeBase::GetGoalCount(int goalHash) const {
  const CMatchRegularGoalData* goal = goalOf(goalHash);
  return goal != nullptr ? goal->Count() : -1;
}

void MatchTurnModeBase::UpdateGoalUI(int goalHash) {
  CMatchRegularGoalData* goal = goalOf(goalHash);
  IMatchRegularViewMain* view = mainView();
  if (goal != nullptr && view != nullptr) view->OnReachedGoalProjectile(*goal);
}

// ---- hints, sleep and forwarding ------------------------------------------------------------

void MatchTurnModeBase::SleepIn() {
  // The hint is stopped only when ON() returns true, and SleepOut restarts it under the same
  // condition on OFF().
  if (m_isDormant.ON()) stopHint();
}

void MatchTurnModeBase::SleepOut() {
  if (m_isDormant.OFF()) checkHint();
}

// Unlike the inner checkHint, this first lifts m_hideHint. It is the call to use where hints
// should come back, as after the intro, a booster or a retry.
void MatchTurnModeBase::CheckHint() {
  m_hideHint = false;
  checkHint();
}

void MatchTurnModeBase::showShuffleUI() {
  // With a view, the shuffle itself waits for the view's callback; without one it must run at
  // once, or the board would not be shuffled.
  if (IMatchRegularViewMain* view = mainView()) {
    const platform::Ref<MatchTurnModeBase> self(this);
    view->StartShuffleUI(VoidDelegate<>([self] {
      if (MatchTurnModeBase* mode = self.Get()) mode->shuffleForUI();
    }));
    return;
  }
  shuffleForUI();
}

void MatchTurnModeBase::Abort() {
  if (m_aborted) return;
  // The flag makes a second Abort do nothing and also keeps a later Play from starting the stage.
  m_aborted = true;
  if (IMatchModeViewFail* view = failView()) view->Abort();
}

void MatchTurnModeBase::OnAssistBrickBroken(MatchBrokenType brokenType, const CDamageInfoPtr& dmg) {
  if (IMatchAssist* a = assist()) a->CalculateAssistGoal(brokenType, dmg);
}

void MatchTurnModeBase::SelectBooster(int kind) {
  IMatchAssist* a = assist();
  if (a == nullptr) return;
  // This is a range test on enum values, so it depends on the boosters the player aims by hand
  // lying between these two in PointKind. A kind outside the range sends the assistant back to
  // idle.
  if (kind >= static_cast<int>(PointKind::BOOSTER_SWAP) && kind <= static_cast<int>(PointKind::BOOSTER_S_SPHERE_HIT)) {
    a->PlayThink();
  } else {
    a->PlayIdle();
  }
}

void MatchTurnModeBase::InvokeBreakCombo(int comboType) {
  if (IMatchAssist* a = assist()) a->PlayBreakCombo(static_cast<MatchBreakComboType>(comboType));
}

void MatchTurnModeBase::OnUserInput() {
  if (IMatchAssist* a = assist()) a->PlayIdle();
}

void MatchTurnModeBase::stopComboControl() {
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->Stop();
}

// The turn count is set to RetryAddTurn, not raised by it: with 0 turns left and 5 granted, play
// resumes with 5. Spreading has to be started again because procConsumeTurn stopped it on the last
// turn. The retry count does not fall below 0.
void MatchTurnModeBase::Retry(bool decreaseCount) {
  if (decreaseCount && m_retryCount > 0) --m_retryCount;
  m_remainTurn = MatchGame::RetryAddTurn;
  m_expandTileCtrl.StartExpand();
  if (MatchPathFinder* finder = MatchLogicCore::PathFINDER()) finder->Restart();
  if (IMatchAssist* a = assist()) a->PlayRetry();
  if (IMatchRegularViewMain* view = mainView()) view->UpdateRemainTurn(m_remainTurn);
  CheckHint();
}

// ---- special pieces -------------------------------------------------------------------------

void MatchTurnModeBase::OnBrickAction(MatchBrick* brick) {
  // The combo counts before the decision is made, so a match that yields no special piece still
  // adds to it. A negative skillType means there is nothing to spawn; otherwise the brick carries
  // the new skill and leaves it behind when it goes.
  if (brick == nullptr) return;
  if (CMatchComboControl* combo = PomeloLogic::ComboCTRL()) combo->AddMatchingCombo(brick->GetGameObject().WorldPosition());
  const CBrickDecision decision = DecideSkillOfMatch(brick->Decision());
  if (decision.skillType < 0) return;
  brick->SetSpawnUnit(std::make_shared<CSkillSpawnInfo>(decision.skillType, SpawnUnitFlag::NONE, CMatchBlockExtInfos{},
                                                        nullptr, brick->SwappedDmgID(), 0));
  brick->SetMergeMove(decision.mergeMove);
}

void MatchTurnModeBase::OnSkillAction(MatchSkill* skill) {
  if (skill == nullptr) return;
  if (IMatchAssist* a = assist()) a->PlayUseSkill();
  // Mixing is tested first because a mixed skill is resolved by its mix hash, not by its own type.
  // Assistant skills then leave before procSpecialSkill, whose switch has no case for them.
  if (skill->IsMixed()) {
    procMixSkill(*skill);
    return;
  }
  if (IsAssistSkill(skill->UnitType())) {
    procAssistSkill(*skill);
    return;
  }
  procSpecialSkill(*skill);
}

// Turns a schedule into calls on the damage manager. With three damage slots, slot 0 is the given
// damage, slot 1 its clone, and slot 2 a copy made from slot 1. A missing manager, board or damage
// drops the whole schedule.
void MatchTurnModeBase::applySchedule(const CSkillSchedule& schedule, const CDamageInfoPtr& damage) {
  MatchDamageManagerCore* manager = Damage();
  IMatchBoard* board = __LOGIC_::Board();
  if (manager == nullptr || board == nullptr || !damage) return;
  m_damages.clear();
  m_damages.push_back(damage);
  for (std::uint8_t slot = 1; slot < schedule.DamageSlots(); ++slot) {
    // The first copy keeps the ids; each side line's copy takes a fresh
    // barrier id, so the barriers between the lines are hit once each.
    m_damages.push_back(slot == 1 ? m_damages.back()->Clone() : MatchDMG::GEN().GenerateBarrier(*m_damages.back()));
  }
  for (const CScheduledHit& hit : schedule.Hits()) {
    // A line's hits fly with its missile.
    if (!hit.hit || hit.line >= 0) continue;
    CGrid* cell = board->Area(hit.point);
    // The slot is clamped to the last damage present: with two entries, a hit that asks for slot 5
    // uses entry 1.
    const CDamageInfoPtr& dmg = m_damages[std::min<std::size_t>(hit.damage, m_damages.size() - 1)];
    switch (hit.kind) {
      case ScheduledHitKind::HIT: manager->Hit(hit.delay, cell, dmg); break;
      case ScheduledHitKind::FX_HIT: HitWithFX(*manager, hit.delay, cell, dmg, hit.fx); break;
      case ScheduledHitKind::PRE_FX_HIT: {
        IDamageFX* effect = skill_flights::DamageFXOf(hit.fx);
        if (effect != nullptr) {
          manager->PreFXHit(hit.delay, cell, dmg, effect, hit.fxLead);
        } else {
          manager->Hit(hit.delay, cell, dmg);
        }
        break;
      }
      case ScheduledHitKind::SHAKE_HIT: manager->ShakeHit(hit.delay, cell, dmg, hit.shake); break;
    }
  }
  // The hits passed over above are handled here: the missiles receive the same damage list, so
  // their hits keep the slots the schedule gave them.
  skill_flights::LaunchMissiles(schedule, m_damages, *manager);
}

// Works out when the skill dies and what it hits, by type. A skill broken by other damage passes
// that damage on, with its ids and paint; one without damage of its own gets a fresh one.
void MatchTurnModeBase::procSpecialSkill(MatchSkill& skill) {
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || skill.Grid() == nullptr) return;
  const CSkillTuning tuning = CSkillTuning::FromStage();
  const CPoint point = skill.Grid()->Point();
  CDamageInfoPtr damage = skill.BrokenDmgInfo() ? skill.BrokenDmgInfo() : MatchDMG::GEN().Generate(MatchDamageType::HIT);
  // The cut-in is shown only for a skill the player set off as a turn; a skill caught in a chain
  // leaves view null and skips it.
  IMatchRegularViewMain* view = skill.IsTurnAction() ? mainView() : nullptr;
  m_schedule.Clear();
  switch (static_cast<S>(skill.UnitType())) {
    case S::AIRPLANE: {
      if (view != nullptr) view->ShowSkillCut_Airplane();
      skill_flights::WaitForDie(skill);
      const float delay = skill_schedule::Airplane(*board, point, skill.IsNative(), tuning, m_bombLapTable, m_schedule);
      skill.SwitchToDie(delay);
      // The schedule must be applied before the launch, because procAirplaneProjectiles clears
      // m_schedule for its own use. The airplane then leaves once the skill's delay and its death
      // delay have both passed.
      applySchedule(m_schedule, damage);
      procAirplaneProjectiles(0, 1, &skill, static_cast<int>(S::AIRPLANE), damage->m_paintTile,
                              delay + skill.DeathDelay(), skill.SpawnOrigin());
      return;
    }
    case S::H_MISSILE:
    case S::V_MISSILE: {
      if (view != nullptr) view->ShowSkillCut_Missile();
      skill_flights::WaitForDie(skill);
      const bool horizontal = skill.UnitType() == static_cast<int>(S::H_MISSILE);
      skill.SwitchToDie(skill_schedule::Missile(*board, point, horizontal, skill.IsNative(), tuning, m_schedule,
                                                damage->m_paintTile != nullptr));
      break;
    }
    case S::BOMB:
      if (view != nullptr) view->ShowSkillCut_Bomb();
      skill_flights::WaitForDieBomb(skill, skill.SpawnOrigin());
      skill.SwitchToDie(skill_schedule::BombSkill(*board, point, tuning, m_bombLapTable, m_schedule));
      break;
    case S::MIRROR_BALL: {
      if (view != nullptr) view->ShowSkillCut_MirrorBall();
      PomeloDB* db = DB();
      // A ball swapped with a brick takes that brick's type; otherwise the database picks one, and
      // without a database it is type 0.
      const int colour = skill.SwappedKind() == MatchUnitKind::BRICK ? skill.SwappedType()
                                                                      : (db != nullptr ? db->GetMostBrickType() : 0);
      CDamageInfoPtr copy = damage->Clone();
      // The barrier id is changed on a clone, so the damage still held by the skill keeps its own.
      copy->BarrerID = -1;
      skill_flights::WaitForDieMirrorBall(skill, colour);
      procMirrorBall(skill, colour, copy);
      return;
    }
    default:
      _ERR(".OnSkillAction(): Reject, no effect for skill type " + std::to_string(skill.UnitType()) + "!");
      return;
  }
  applySchedule(m_schedule, damage);
}

// Claims the bricks of one colour, schedules a hit for their points, and shoots a beam at each
// brick in turn. The ball stays until timing.total, the same end time that is given to the beams.
void MatchTurnModeBase::procMirrorBall(MatchSkill& ball, int colour, const CDamageInfoPtr& damage) {
  m_brickPoints.clear();
  if (PomeloDB* db = DB()) {
    const auto bricks = db->GetBricks(colour);
    for (bricks->Reset(); !bricks->IsEnd(); bricks->Next()) {
      MatchBrick* brick = bricks->Data().Get();
      if (brick == nullptr || brick->Grid() == nullptr) continue;
      // The brick is claimed under this damage's id before its point is recorded. Bricks not on a
      // grid are passed over, as they have no point to hit.
      brick->Possess(damage->ID);
      m_brickPoints.push_back(brick->Grid()->Point());
    }
  }
  m_schedule.Clear();
  const CSkillTuning tuning = CSkillTuning::FromStage();
  const skill_schedule::CMirrorBallTiming timing = skill_schedule::MirrorBall(m_brickPoints, tuning, m_schedule);
  ball.SwitchToDie(timing.total);
  ShowMirrorBallReady(ball.GetGameObject().WorldPosition(), tuning.mirrorballReadyStart, timing.total);
  applySchedule(m_schedule, damage);
  IMatchBoard* board = __LOGIC_::Board();
  if (board == nullptr || ball.Grid() == nullptr) return;
  const CPoint from = ball.Grid()->Point();
  float start = timing.firstStart;
  for (const CPoint& point : m_brickPoints) {
    CGrid* cell = board->Area(point);
    // The brick is looked up again from its point, because the schedule was applied in between and
    // the cell may no longer hold one.
    if (MatchBrick* brick = cell != nullptr ? cell->Block<MatchBrick>() : nullptr) {
      skill_flights::ShootMirrorBall(from, *brick, start, timing.lap, timing.total);
    }
    // The time moves on even when a cell had no brick, so later beams keep their place. With a
    // first start of 0.5 and a lap of 0.1, the third point is shot at 0.7 in either case.
    start += timing.lap;
  }
}

void MatchTurnModeBase::procMixSkill(MatchSkill& skill) {
  if (IMatchRegularViewMain* view = mainView()) view->ShowSkillCut_Mix();
  const CMixResult result = MixResultOf(skill.MixHash());
  const CDamageInfoPtr& broken = skill.BrokenDmgInfo();
  const std::shared_ptr<CTileSpawnInfo> paint = broken ? broken->m_paintTile : nullptr;
  switch (result.kind) {
    case MixResultKind::FUSION:
      // The mixed piece does no damage itself: it goes without a death delay and leaves a fusion,
      // whose effect is worked out in OnFusionAction. The paint is passed along so that the fusion
      // can spread it.
      skill.SetDeathDelay(0.0f);
      skill.SetSpawnUnit(std::make_shared<CFusionSpawnInfo>(result.type, SpawnUnitFlag::NONE, paint));
      return;
    case MixResultKind::MIRROR_BALL_MIX: {
      // The missile's direction is drawn once for the whole mix.
      const int type = result.type == kRandomMissile ? RandomMissile() : result.type;
      procMixMirrorBall(skill, std::make_shared<CSkillSpawnInfo>(type, SpawnUnitFlag::AUTO_ACTION,
                                                                 CMatchBlockExtInfos{}, paint, -1, 1));
      return;
    }
    case MixResultKind::NONE: return;
  }
}

void MatchTurnModeBase::procMixMirrorBall(MatchSkill& ball, const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) {
  PomeloDB* db = DB();
  // The swapped type is not asked for here as it is in procSpecialSkill, since the ball's partner
  // is a skill and has no brick colour to give.
  const int colour = db != nullptr ? db->GetMostBrickType() : 0;
  skill_flights::WaitForDieMixedMirrorBall(ball);
  // One spawn info serves both the ball and the damage, so the ball's own cell and the bricks it
  // hits receive the same kind of skill.
  ball.SetSpawnUnit(spawnInfo);
  const CDamageInfoPtr& broken = ball.BrokenDmgInfo();
  // The spawn units go onto a generated damage instead of broken. It is generated from broken's id
  // when there is one, and the paint has to be copied over by hand.
  CDamageInfoPtr damage = broken ? MatchDMG::GEN().GenerateValid(MatchDamageType::HIT, broken->ID)
                                 : MatchDMG::GEN().Generate(MatchDamageType::HIT);
  damage->m_spawnUnits = std::make_shared<CDamageInfo::SpawnUnits>(CDamageInfo::SpawnUnits{spawnInfo});
  damage->m_paintTile = broken ? broken->m_paintTile : nullptr;
  procMirrorBall(ball, colour, damage);
}

void MatchTurnModeBase::procAirplaneProjectiles(int kind, int count, MatchGridUnit* unit, int carriedType,
                                                const std::shared_ptr<CTileSpawnInfo>& paintTile, float delay,
                                                int spawnOrigin) {
  if (unit == nullptr || unit->Grid() == nullptr) return;
  // The passive airplane booster asks for one extra target: a single airplane then gets two. The
  // launch builder still receives the plain count alongside the longer target list.
  m_airplaneGoalCtrl.PickTargetPointsInto(count + (m_passiveBoosterAirplane ? 1 : 0), unit, m_targets);
  m_schedule.Clear();
  skill_schedule::AirplaneLaunches(unit->Grid()->Point(), m_targets, count, kind, carriedType, delay, m_schedule);
  // Each airplane lands after its flight, reports to the mode and frees its
  // cell's lock-on; without an airplane template a delayed call lands in its
  // place at the same time.
  const platform::Ref<MatchTurnModeBase> self(this);
  for (const CScheduledLaunch& launch : m_schedule.Launches()) {
    if (skill_flights::LaunchAirplane(launch, paintTile, spawnOrigin)) continue;
    const ProjectileInfo_t info(MatchUnitKind::SKILL, launch.carriedType, paintTile, spawnOrigin);
    const CPoint target = launch.to;
    // The landing runs after this call has returned and m_schedule may have been refilled, so it
    // captures copies of the info and target instead of the launch.
    delayInvoke(launch.delay + MatchGame::AirplaneLapTime, [self, info, target] {
      MatchTurnModeBase* mode = self.Get();
      IMatchBoard* board = __LOGIC_::Board();
      // A landing that comes due after the mode is gone or the stage has stopped playing is
      // dropped, without damage.
      if (mode == nullptr || board == nullptr || !__LOGIC_::IsPlaying()) return;
      mode->OnProjectileAction(info, target);
      if (CGrid* cell = board->Area(target)) cell->LockOFF();
    });
  }
}

// Resolves what an airplane carried once it lands. The landing cell takes a direct hit; a carried
// missile or bomb then adds a schedule spreading from that cell under the same damage. A plain
// airplane ends with the one hit.
void MatchTurnModeBase::OnProjectileAction(const ProjectileInfo_t& info, const CPoint& point) {
  IMatchBoard* board = __LOGIC_::Board();
  MatchDamageManagerCore* manager = Damage();
  if (board == nullptr || manager == nullptr) return;
  CGrid* cell = board->Area(point);
  CDamageInfoPtr damage = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  damage->m_paintTile = info.m_paintTile;
  const CSkillTuning tuning = CSkillTuning::FromStage();
  m_schedule.Clear();
  switch (static_cast<S>(info.m_unitType)) {
    case S::AIRPLANE: manager->Hit(0.0f, cell, damage); return;
    case S::H_MISSILE:
      HitWithFX(*manager, 0.0f, cell, damage, HitFX::H_MISSILE);
      skill_schedule::HMissile(*board, point, {0.0f, 0, info.m_paintTile ? std::uint8_t{0} : std::uint8_t{1}, 0,
                                               HitFX::H_MISSILE, 0},
                               tuning, m_schedule);
      break;
    case S::V_MISSILE:
      HitWithFX(*manager, 0.0f, cell, damage, HitFX::V_MISSILE);
      skill_schedule::VMissile(*board, point, {0.0f, 0, info.m_paintTile ? std::uint8_t{0} : std::uint8_t{1}, 0,
                                               HitFX::V_MISSILE, 0},
                               tuning, m_schedule);
      break;
    case S::BOMB:
      manager->ShakeHit(_BOMB_SHAKE_DELAY, cell, damage, 1);
      // The bomb starts from the same _BOMB_SHAKE_DELAY as the centre hit above, so the blast and
      // the shake stay together.
      skill_schedule::Bomb(*board, point, _BOMB_RADIUS, _BOMB_SHAKE_DELAY, 0, m_bombLapTable, m_schedule);
      break;
    default: return;
  }
  applySchedule(m_schedule, damage);
}

// ---- fusions --------------------------------------------------------------------------------

void MatchTurnModeBase::OnFusionAction(MatchFusion* fusion) {
  IMatchBoard* board = __LOGIC_::Board();
  if (fusion == nullptr || board == nullptr || fusion->Grid() == nullptr) return;
  const int type = fusion->UnitType();
  // A fusion that is itself a goal raises the goal's total as it appears.
  if (__GOAL_::IsGoal(MatchGoalKind::FUSION, type)) IncGoalTotal(fusion->GoalHash());
  skill_flights::WaitForDie(*fusion);
  m_schedule.Clear();
  skill_schedule::CAirplaneOrder order;
  const float d = skill_schedule::Fusion(type, *board, fusion->Grid()->Point(), CSkillTuning::FromStage(),
                                         m_bombLapTable, m_schedule, &order);
  fusion->SetDeathDelay(d);
  const CDamageInfoPtr& broken = fusion->BrokenDmgInfo();
  CDamageInfoPtr damage = broken ? broken : MatchDMG::GEN().Generate(MatchDamageType::HIT);
  if (type == static_cast<int>(MatchFusionType::MIRROR_BALL_MIRROR_BALL)) {
    // A double mirror ball needs ALL_HIT damage, so it gets a new one that keeps broken's id; the
    // paint is copied because it does not come along.
    damage = broken ? MatchDMG::GEN().GenerateValid(MatchDamageType::ALL_HIT, broken->ID)
                    : MatchDMG::GEN().Generate(MatchDamageType::ALL_HIT);
    damage->m_paintTile = broken ? broken->m_paintTile : nullptr;
  }
  applySchedule(m_schedule, damage);
  if (type == static_cast<int>(MatchFusionType::BOMB_H_MISSILE) ||
      type == static_cast<int>(MatchFusionType::BOMB_V_MISSILE)) {
    const CPoint p = fusion->Grid()->Point();
    // The four diagonal neighbours are told of the barrier hit without taking damage here. For a
    // fusion at (4,4) these are (3,3), (5,3), (5,5) and (3,5), less those outside the window.
    for (const auto& d2 : {CPoint(p.m_row - 1, p.m_col - 1), CPoint(p.m_row + 1, p.m_col - 1),
                           CPoint(p.m_row + 1, p.m_col + 1), CPoint(p.m_row - 1, p.m_col + 1)}) {
      if (!InWindow(*board, d2)) continue;
      if (CGrid* cell = board->Area(d2)) cell->NotifyBarrierHit(damage->BarrerID);
    }
  }
  // A kind of 0 or more means the fusion ordered airplanes. They launch last, because
  // procAirplaneProjectiles clears the schedule that was applied above.
  if (order.kind >= 0) {
    procAirplaneProjectiles(order.kind, order.count, fusion, order.carriedType, damage->m_paintTile, d, 0);
  }
}

// ---- assistant skills -----------------------------------------------------------------------

void MatchTurnModeBase::procAssistSkill(MatchSkill& skill) {
  IMatchRegularViewMain* view = mainView();
  IMatchBoard* board = __LOGIC_::Board();
  // A stage already won, or whose decision is pending, takes no sphere: the
  // skill misses.
  const bool decided = __MODE_::IsCleared() || __MODE_::IsPendingResultDecision();
  // ConsumeMagicSpheres has to stay last in this chain: it takes a sphere as it answers, and the
  // earlier tests keep a skill that would miss anyway from costing one.
  if (view == nullptr || board == nullptr || skill.Grid() == nullptr || decided || !view->ConsumeMagicSpheres()) {
    skill_flights::PlayAssist(skill, false);
    skill.SwitchToDie(kMissReadySec);
    // A miss still removes the piece, broken as SUICIDE with a no-notice damage and without a
    // schedule, so nothing around it is hit.
    skill.SetBrokenDamageInfo(MatchBrokenType::SUICIDE, MatchDMG::GEN().GenerateNoNoti(MatchDamageType::HIT));
    return;
  }
  view->ShowSkillCut_Assist();
  skill_flights::PlayAssist(skill, true);
  skill.SetDeathDelay(kMagicBreakSec);
  skill.SwitchToDie(kMagicReadySec);
  m_schedule.Clear();
  // The pattern starts at kMagicReadySec, the time also given to SwitchToDie, so the hits begin as
  // the skill goes.
  skill_schedule::AssistPattern(skill.UnitType(), *board, skill.Grid()->Point(), kMagicReadySec, kOffsetFXSec,
                                m_schedule);
  applySchedule(m_schedule, skill.BrokenDmgInfo() ? skill.BrokenDmgInfo()
                                                  : MatchDMG::GEN().Generate(MatchDamageType::HIT));
}

// ---- boosters -------------------------------------------------------------------------------

void MatchTurnModeBase::consumeBooster(int kind) {
  if (PomeloGame::__IsExist()) {
    UserPointContainer& points = PomeloGame::MyPoints();
    // An amount of 0 stays 0: a booster used without one never wraps.
    const std::uint32_t amount = points.Get(kind);
    if (amount > 0) points.Set(kind, amount - 1);
  }
  // The use is recorded in the play data even when the amount was 0 or there is no game shell to
  // hold it.
  if (MatchGame::PlayData) ++MatchGame::PlayData->m_consumeBooster[kind];
}

// Plays a booster the player used. A case that returns has refused the booster: nothing is spent
// and the notices at the end are skipped. A case that breaks goes on to tell listeners, the view
// and the assistant, and brings the hint back.
void MatchTurnModeBase::OnBoosterAction(const CMatchBoosterInfo& info) {
  if (info.Kind == static_cast<int>(PointKind::NONE)) return;
  stopHint();
  IMatchBoard* board = __LOGIC_::Board();
  MatchDamageManagerCore* manager = Damage();
  if (board == nullptr || manager == nullptr) return;
  // A target must lie in the current window and not be closed; otherwise the booster is refused
  // before it is spent.
  const auto usable = [board](const CPoint& p) -> CGrid* {
    CGrid* cell = InWindow(*board, p) ? board->Area(p) : nullptr;
    return cell != nullptr && cell->IsFlagOFF(MatchGridFlag::CLOSED) ? cell : nullptr;
  };
  switch (static_cast<PointKind>(info.Kind)) {
    case PointKind::BOOSTER_S_SPHERE_HIT: {
      const auto* item = dynamic_cast<const CMatchBoosterItemActionInfo*>(&info);
      CGrid* cell = item != nullptr ? usable(item->Point) : nullptr;
      if (cell == nullptr) return;
      CDamageInfoPtr damage = MatchDMG::GEN().Generate(MatchDamageType::HIT);
      manager->Hit(0.0f, cell, damage);
      m_schedule.Clear();
      // The centre was hit directly above, and the blast around it shares the same damage, so both
      // count as one attack by id.
      skill_schedule::Bomb(*board, item->Point, _BOOST_BOMB_RADIUS, 0.0f, 0, m_bombLapTable, m_schedule);
      applySchedule(m_schedule, damage);
      consumeBooster(info.Kind);
      break;
    }
    case PointKind::BOOSTER_ONE_HIT: {
      const auto* item = dynamic_cast<const CMatchBoosterItemActionInfo*>(&info);
      CGrid* cell = item != nullptr ? usable(item->Point) : nullptr;
      if (cell == nullptr || !cell->HasAliveUnits()) return;
      // True when nothing alive is left in the sky or playground layers. Such a cell is refused if
      // it already has a paint tile, and so is a cell holding an assistant skill, so the booster
      // is not spent there.
      const bool onlyUnderground = cell->IsAliveFlagOFF(MatchUnitLayerBit::SKY | MatchUnitLayerBit::PLAYGROUND);
      if (onlyUnderground && cell->IsFlagON(MatchGridFlag::PAINT_TILE)) return;
      if (IsSkillOf(cell->Block<MatchBlock>(), AssistTest)) return;
      manager->Hit(0.0f, cell, MatchDMG::GEN().Generate(MatchDamageType::HIT));
      // While its tutorial is playing, the booster works without being taken from the player. The
      // swap booster does the same with its own tutorial.
      if (!TutorialPlaying(kTutorialBoosterOneHit)) consumeBooster(info.Kind);
      break;
    }
    case PointKind::BOOSTER_SWAP: {
      const auto* swap = dynamic_cast<const CMatchBoosterSwapActionInfo*>(&info);
      if (swap == nullptr || swap->FristBlock == nullptr || swap->SecondBlock == nullptr) return;
      // This goes straight to SwapTo and past onSwapTo, so two skills swapped by the booster
      // change places and do not mix here.
      swap->FristBlock->SwapTo(0, swap->SecondBlock, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
      if (!TutorialPlaying(kTutorialBoosterSwap)) consumeBooster(info.Kind);
      break;
    }
    default: break;
  }
  notifyOnBoosterAction(info);
  if (IMatchRegularViewMain* view = mainView()) view->OnBoosterAction();
  if (IMatchAssist* a = assist()) a->PlayUseSkill();
  CheckHint();
}

void MatchTurnModeBase::OnPassiveBoosterAction(const std::vector<int>& skillTypes, std::vector<CPoint>* cells) {
  PomeloDB* db = DB();
  if (db == nullptr || !MatchUnitBuilderCore::IsExist()) return;
  const auto bricks = db->GetAllPureBricks();
  bricks->Reset();
  const auto mask = static_cast<MatchGridFlag>(_BOOSTER_PASSIVE_MASK);
  // Types are placed from the end of the list, and one walk over the bricks serves them all. For
  // {bomb, missile}, the missile gets the first usable brick and the bomb the next.
  for (auto type = skillTypes.rbegin(); type != skillTypes.rend(); ++type) {
    MatchBrick* found = nullptr;
    for (; !bricks->IsEnd(); bricks->Next()) {
      MatchBrick* brick = bricks->Data().Get();
      if (brick != nullptr && brick->Grid() != nullptr && brick->Grid()->IsFlagOFF(mask)) {
        found = brick;
        // The break skips the loop's own Next, so the walk is advanced here; otherwise the next
        // type would find the same brick again.
        bricks->Next();
        break;
      }
    }
    // When the bricks run out, the types still waiting are dropped, and cells holds just the
    // points that were filled.
    if (found == nullptr) return;
    const CPoint point = found->Grid()->Point();
    if (cells != nullptr) cells->push_back(point);
    MatchUnitBuilderCore::Ext()->Build(
        point, std::make_shared<CSkillSpawnInfo>(*type, SpawnUnitFlag::NONE, CMatchBlockExtInfos{}, nullptr, -1, 0),
        true);
  }
}

// ---- the regular policy ---------------------------------------------------------------------

bool MatchRegularMode::readStageData(int& turns, const std::vector<CMatchRegularGoal>*& goals) const {
  // The cast doubles as the check that the stage belongs to this mode; on failure both outputs are
  // left untouched. goals points into the stage record itself, so it is good only while that
  // record lives.
  const auto* data = dynamic_cast<const CMatchRegularStageData*>(MatchGame::StageData().get());
  if (data == nullptr) return false;
  turns = data->m_turnCount;
  goals = &data->m_goals;
  return true;
}

// Combo counting stops before the fail view and the assistant react, so no combo is added behind
// the result. calculateResult keeps the same order for a win.
void MatchRegularMode::showFailUI() {
  stopComboControl();
  if (IMatchModeViewFail* view = failView()) view->FailedMatch();
  if (IMatchAssist* a = assist()) a->PlayFail();
}

void MatchRegularMode::calculateResult() {
  stopComboControl();
  if (IMatchModeViewSuccess* view = successView()) view->SucceedMatch();
  if (IMatchAssist* a = assist()) a->PlaySuccess();
}
