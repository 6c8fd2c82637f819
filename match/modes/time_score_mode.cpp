/*
 * Scores a match played against a countdown. The settings, the time and the clear score are copied
 * in first, the views are looked up, and Play leads through the start view to onFinishedStartView;
 * time only passes while m_pause is false. From then on Update drains the run, combo and fever
 * timers, while brick and skill actions feed incCombo, which refills the combo timer, may start a
 * fever and pays through addScore. Broken bricks are counted apart from combos and buy touch
 * bombs. When the time is gone Update asks for a decision, and isClearedGame compares the score
 * with the clear score.
 */
#include "match/modes/time_score_mode.h"

#include <cmath>

#include "game/shell/full_set_manager.h"
#include "match/logic/match_game.h"
#include "match/modes/hint_mark.h"
#include "match/logic/pomelo_db.h"
#include "match/modes/regular_stage_data.h"
#include "match_engine/board/barrier_helpers.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/block_movement.h"
#include "match_engine/flow/block/match_brick.h"
#include "match_engine/flow/block/match_skill.h"
#include "match_engine/flow/stage/damage_manager.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/stage/stabilizer.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/core/clock.h"
#include "platform/core/random.h"

namespace {

std::optional<MatchTimeScoreConfig>& LoadedTimeScoreConfig() {
  // A function-local static is built on first use, so callers need no particular start-up order.
  // Empty means no settings were handed in, and Loaded then falls back to its defaults.
  static std::optional<MatchTimeScoreConfig> config;
  return config;
}

MatchDamageManagerCore* Damage() {
  return MatchDamageManagerCore::IsExist() ? MatchDamageManagerCore::Ext() : nullptr;
}

// The first component that implements T wins, and an empty Ref means none does. Callers cast the
// Ref again and test the result for null.
template <class T>
platform::Ref<platform::Component> FindView(const platform::GameObject& object) {
  for (platform::Component* component : object.Components()) {
    if (dynamic_cast<T*>(component) != nullptr) return platform::Ref<platform::Component>(component);
  }
  return {};
}

// Whether a costume ability of the player's full sets comes through this
// time: a draw from [0, 100] at most its value (a percentage). No set with
// the ability, no chance.
bool AbilityDraw(PomeloAbility ability) {
  if (!FullSetManager::__IsExist()) return false;
  const FullSetManager* sets = FullSetManager::FW();
  const auto it = sets->TotalAbilities().find(ability);
  if (it == sets->TotalAbilities().end()) return false;
  // A stored value of 30 comes through on draws from 0 to 30, about three times in ten; 100 always
  // does.
  return platform::Random::Range(0.0f, 100.0f) <= it->second;
}

}  // namespace

const MatchTimeScoreConfig& MatchTimeScoreConfig::Loaded() {
  static const MatchTimeScoreConfig defaults = [] {
    MatchTimeScoreConfig config;
    // Each row holds the highest combo count of its step and the seconds allowed until the next
    // combo: counts 1 and 2 get 2.0, 3 and 4 get 1.5, 5 to 7 get 1.2, and 8 upwards 1.0. The Count
    // of the last row is not compared, because incCombo stops climbing there.
    config.m_comboTable = {{2, 2.0f}, {4, 1.5f}, {7, 1.2f}, {1 << 20, 1.0f}};
    return config;
  }();
  // The reference may point into the stored optional, which __SetLoaded overwrites. A mode
  // therefore takes its own copy in initialize and keeps the same settings for the whole run.
  return LoadedTimeScoreConfig() ? *LoadedTimeScoreConfig() : defaults;
}

void MatchTimeScoreConfig::__SetLoaded(std::optional<MatchTimeScoreConfig> config) {
  LoadedTimeScoreConfig() = std::move(config);
}

IMatchTimeScoreViewMain* MatchTimeScoreMode::mainView() const {
  return dynamic_cast<IMatchTimeScoreViewMain*>(m_mainView.Get());
}

void MatchTimeScoreMode::initialize() {
  MatchModeBase::initialize();
  m_config = MatchTimeScoreConfig::Loaded();
  MatchRegularConfig block;
  block.BlockMoveLapTime = m_config.BlockMoveLapTime;
  block.BlockSpeed = m_config.BlockSpeed;
  block.BlockAcceleration = m_config.BlockAcceleration;
  block.BlockMaxSpeed = m_config.BlockMaxSpeed;
  block.BlockDeployLapTime = m_config.BlockDeployLapTime;
  block.BlockDeathDelay = m_config.BlockDeathDelay;
  block.BlockMixDelay = m_config.BlockMixDelay;
  block.Apply();
  // incCombo indexes the ladder up to size() - 1, so at least one row must exist before the first
  // combo.
  if (m_config.m_comboTable.empty()) {
    _ERR(".initialize(): Reject, the combo ladder is empty; one step of the combo score is used.");
    m_config.m_comboTable.emplace_back(1 << 20, 1.0f);
  }
  CCastHelper::Clear();
  CCastHelper::GetCirclePattern(m_config.TOUCH_BOMB_RADIUS);
  __MODE_::SetAssistBrickFlags(static_cast<MatchBrickBit>(127));
  __GOAL_::ClearTable();
  // The cast gives null both for missing data and for another kind of stage, so null has to be
  // tested before m_scoreTable is read. Only the first row of that table sets the clear score.
  const auto* data = dynamic_cast<const CMatchTimeScoreStageData*>(MatchGame::StageData().get());
  if (data == nullptr || data->m_scoreTable.empty()) {
    _ERR(".initialize(): Reject, the running stage's data is not a time score stage's with a clear threshold!");
  } else {
    m_remainSec = static_cast<float>(data->m_goalSec);
    m_clearScore = data->m_scoreTable.front().m_score;
  }
  setHintDelaySec(kHintDelaySec);
}

// Views are optional: each is kept as a component Ref and cast again at each use, so calls to one
// that was not found are skipped.
void MatchTimeScoreMode::setup() {
  m_mainView = FindView<IMatchTimeScoreViewMain>(GetGameObject());
  m_startView = FindView<IMatchModeViewStart>(GetGameObject());
  m_successView = FindView<IMatchModeViewSuccess>(GetGameObject());
  m_failView = FindView<IMatchModeViewFail>(GetGameObject());
  const platform::Ref<MatchTimeScoreMode> self(this);
  if (auto* start = dynamic_cast<IMatchModeViewStart*>(m_startView.Get())) {
    // The delegate captures a Ref instead of a raw pointer, and does nothing if Get() gives null
    // by the time the start view finishes.
    start->PushFinishedStartView(VoidDelegate<>([self] {
      if (MatchTimeScoreMode* mode = self.Get()) mode->onFinishedStartView();
    }));
  }
  if (platform::GameObject* mark = SpawnHintMark(GetGameObject())) m_hintMarkObj = mark;
  MatchGame::PlayData = std::make_shared<CMatchPlayData>();
}

// An aborted mode cannot be started. Without a start view no finished delegate will ever fire, so
// onFinishedStartView has to be called directly.
void MatchTimeScoreMode::Play() {
  if (m_aborted) return;
  if (MatchLogicCore::IsExist()) MatchLogicCore::Inst()->PlayLogic();
  m_isDormant.OFF();
  if (auto* start = dynamic_cast<IMatchModeViewStart*>(m_startView.Get())) {
    start->Play();
    return;
  }
  onFinishedStartView();
}

void MatchTimeScoreMode::onFinishedStartView() {
  if (!__MODE_::IsPendingResultDecision()) __LOGIC_::LockUserInput.OFF();
  // The first hint is looked for on a still board: an opening that ends
  // while blocks still fall would otherwise find no move and shuffle.
  const platform::Ref<MatchTimeScoreMode> self(this);
  // m_pause starts true, so Update counts no time until this callback sees setupHint succeed. If
  // it fails the mode stays paused, and onEndShuffle is the other place that releases the clock.
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    MatchTimeScoreMode* mode = self.Get();
    if (mode != nullptr && mode->setupHint()) mode->m_pause = false;
  });
  startMode();
}

void MatchTimeScoreMode::Update() {
  if (m_pause) return;
  const auto dt = static_cast<float>(platform::Time::DeltaTime());
  IMatchTimeScoreViewMain* view = mainView();
  // The fever is settled before the combo, so a combo that lapses in the frame the fever ends
  // already finds m_fever false and resets the view's fever count too.
  if (m_fever) {
    m_remainFeverSec -= dt;
    if (m_remainFeverSec <= 0.0f) {
      // During a fever incCombo leaves this count at its threshold; zeroing it here makes the next
      // fever need a full set of new steps.
      m_currFeverComboCount = 0;
      m_remainFeverSec = 0.0f;
      m_fever = false;
      if (view != nullptr) view->FeverTimeout();
    }
  }
  // Only a running combo has a timer. Once it lapses, the next action starts at count 1 on the
  // first row; progress towards a fever goes with it, unless a fever is running.
  if (m_comboCount >= 1) {
    m_remainComboSec -= dt;
    if (m_remainComboSec <= 0.0f) {
      m_currFeverComboCount = m_fever ? m_currFeverComboCount : 0;
      m_comboCount = 0;
      m_comboLevel = 0;
      if (!m_fever) {
        m_currFeverComboCount = 0;
        if (view != nullptr) view->ResetFeverCombo();
      }
    }
  }
  m_remainSec -= dt;
  // The view gets the raw remainder, which can be slightly below zero in the last frame.
  if (view != nullptr) view->UpdateRemainTime(m_remainSec);
  if (m_remainSec <= 0.0f) makeADecision(false);
}

// One call is one combo step. The fever check comes before the payment, so the step that starts a
// fever is already paid at the fever rate: by default the fifth step gives 5 * 100 * 1.5 = 750.
void MatchTimeScoreMode::incCombo() {
  ++m_comboCount;
  IMatchTimeScoreViewMain* view = mainView();
  if (!m_fever) {
    ++m_currFeverComboCount;
    if (m_currFeverComboCount >= m_config.FEVER_COMBO_COUNT) {
      _doFever();
      if (view != nullptr) view->OnDoFever();
    } else if (view != nullptr) {
      view->UpdateFeverCount(m_currFeverComboCount);
    }
  }
  const int last = static_cast<int>(m_config.m_comboTable.size()) - 1;
  // At most one row is climbed per call. With the default ladder, count 3 passes the first row's 2
  // and moves to level 1, and count 8 reaches the last level, 3.
  if (m_comboLevel < last && m_config.m_comboTable[static_cast<std::size_t>(m_comboLevel)].Count < m_comboCount) {
    ++m_comboLevel;
  }
  m_remainComboSec = m_config.m_comboTable[static_cast<std::size_t>(m_comboLevel)].WaitSec;
  // Below the last row the pay grows with the count, 100 to 700 for default counts 1 to 7; on the
  // last row each step pays the flat BOMB_SCORE.
  addScore(m_comboLevel == last ? m_config.BOMB_SCORE : m_comboCount * m_config.COMBO_SCORE);
}

void MatchTimeScoreMode::addScore(int score) {
  // The cast drops any fraction: at a rate of 1.5, 300 becomes 450 and 75 becomes 112.
  if (m_fever) score = static_cast<int>(static_cast<float>(score) * m_config.FEVER_RATE);
  m_score += score;
  if (IMatchTimeScoreViewMain* view = mainView()) view->UpdateScore(m_score);
}

void MatchTimeScoreMode::_doFever() {
  m_fever = true;
  // The time is set, not added to, so a call during a fever restarts it: 5 seconds by default, 7
  // when the ability comes through.
  m_remainFeverSec = static_cast<float>(m_config.FEVER_SEC);
  if (AbilityDraw(PomeloAbility::FM_AddSecFever)) m_remainFeverSec += kAbilityFeverSec;
}

void MatchTimeScoreMode::OnBrickAction(MatchBrick* brick) {
  if (brick == nullptr) return;
  IMatchBoard* board = __LOGIC_::Board();
  MatchDamageManagerCore* manager = Damage();
  // These hits come before incCombo, so the match that starts a fever breaks nothing around
  // itself; the next one does.
  if (m_fever && board != nullptr && manager != nullptr && brick->Grid() != nullptr) {
    const CDamageInfoPtr damage = MatchDMG::GEN().Generate(MatchDamageType::HIT);
    const CPoint lo = board->MinTurnON();
    const CPoint hi = board->MaxTurnON();
    // Cells outside the board's active range, or with no grid, are skipped, so the loops below
    // need no edge checks. Visited cells are not remembered: one reached from two groups is hit
    // twice.
    const auto hit = [&](int row, int col) {
      if (row < lo.m_row || row > hi.m_row || col < lo.m_col || col > hi.m_col) return;
      if (CGrid* cell = board->Area(row, col)) manager->Hit(0.0f, cell, damage);
    };
    // A row group is ringed without its corners. For row 4, start 2 and count 3, the hits are
    // columns 2 to 4 of rows 3 and 5, then (4,1) and (4,5). The column group below mirrors this.
    if (const auto& group = brick->RowGroup()) {
      const int row = group->Row();
      for (int k = 0; k < group->Count(); ++k) {
        hit(row - 1, group->StartIndex() + k);
        hit(row + 1, group->StartIndex() + k);
      }
      hit(row, group->StartIndex() - 1);
      hit(row, group->StartIndex() + group->Count());
    }
    if (const auto& group = brick->ColGroup()) {
      const int col = group->Col();
      for (int k = 0; k < group->Count(); ++k) {
        hit(group->StartIndex() + k, col - 1);
        hit(group->StartIndex() + k, col + 1);
      }
      hit(group->StartIndex() - 1, col);
      hit(group->StartIndex() + group->Count(), col);
    }
    const CPoint at = brick->Grid()->Point();
    const auto& partners = brick->CrossCubeBlocks();
    for (auto it = partners.rbegin(); it != partners.rend(); ++it) {
      MatchBlock* partner = it->Get();
      if (partner == nullptr || partner->Grid() == nullptr) continue;
      const CPoint p = partner->Grid()->Point();
      // Each partner hits its two neighbours facing away from the brick: with the brick at (4,4),
      // a partner at (3,3) hits (2,3) and (3,2). An equal row or column counts as the greater
      // side.
      hit(p.m_row < at.m_row ? p.m_row - 1 : p.m_row + 1, p.m_col);
      hit(p.m_row, p.m_col < at.m_col ? p.m_col - 1 : p.m_col + 1);
    }
  }
  incCombo();
  if (IMatchTimeScoreViewMain* view = mainView()) {
    view->UpdateComboUI(m_comboCount, m_comboLevel, brick->GetGameObject().WorldPosition());
  }
}

void MatchTimeScoreMode::OnSkillAction(MatchSkill* skill) {
  if (skill == nullptr) return;
  // The combo step comes first, so a fever it starts also raises the bomb's own 3000 points below
  // to 4500.
  incCombo();
  skill->SwitchToDie(0.0f);
  if (MatchCameraCore::IsExist()) MatchCameraCore::Inst()->DoShake(1, skill->DeathDelay());
  IMatchBoard* board = __LOGIC_::Board();
  MatchDamageManagerCore* manager = Damage();
  if (board != nullptr && manager != nullptr && skill->Grid() != nullptr) {
    const CDamageInfoPtr damage = touchBombDamage();
    MatchDamageManagerCore* m = manager;
    board->ForEachByCircle(skill->Grid()->Point(), m_config.TOUCH_BOMB_RADIUS,
                           IMatchBoard::GridFunctor([m, damage](CGrid* cell) { m->Hit(0.0f, cell, damage); }));
  }
  if (IMatchTimeScoreViewMain* view = mainView()) {
    view->UpdateComboUI(m_comboCount, m_comboLevel, skill->GetGameObject().WorldPosition());
  }
  addScore(kTouchBombActionScore);
}

// The flag marks damage done or spawned by touch bombs, so that OnAssistBrickBroken leaves those
// bricks out of the count for the next bomb.
CDamageInfoPtr MatchTimeScoreMode::touchBombDamage() const {
  CDamageInfoPtr damage = MatchDMG::GEN().Generate(MatchDamageType::HIT);
  damage->Flags |= kTouchBombFlag;
  return damage;
}

void MatchTimeScoreMode::OnAssistBrickBroken(MatchBrokenType /*brokenType*/, const CDamageInfoPtr& dmg) {
  // Breaks while paused do not count either; a break without damage info does.
  if (m_pause || (dmg && (dmg->Flags & kTouchBombFlag) != 0)) return;
  ++m_brokenBrickCount;
  IMatchTimeScoreViewMain* view = mainView();
  if (m_brokenBrickCount < m_config.SPAWN_BOMB_COUNT) {
    // The view shows what is still missing: with a target of 40, the 39th brick shows 1 and the
    // 40th spawns the bomb and restarts the count.
    if (view != nullptr) view->UpdateAssistCountText(m_config.SPAWN_BOMB_COUNT - m_brokenBrickCount);
    return;
  }
  m_brokenBrickCount = 0;
  spawnTouchBombs(AbilityDraw(PomeloAbility::FM_AddBomb) ? 2 : 1, false);
  if (view != nullptr) view->OnActivatedAssist();
}

int MatchTimeScoreMode::pickBricks(int count) {
  m_picked.clear();
  if (!MatchDB::IsExist() || count <= 0) return 0;
  const auto bricks = MatchDB::Ext()->GetRandomAllPureBricks();
  const auto avoid = static_cast<MatchGridFlag>(_AVOID_FLAGS);
  // Bricks come in random order, and those whose cell carries an avoided flag are passed over, so
  // fewer than count cells may be found. m_picked is overwritten by each call.
  for (bricks->Reset(); !bricks->IsEnd() && static_cast<int>(m_picked.size()) < count; bricks->Next()) {
    MatchBrick* brick = bricks->Data().Get();
    CGrid* cell = brick != nullptr ? brick->Grid() : nullptr;
    if (cell != nullptr && cell->IsFlagOFF(avoid)) m_picked.push_back(cell);
  }
  return static_cast<int>(m_picked.size());
}

void MatchTimeScoreMode::spawnTouchBombs(int count, bool asBooster) {
  MatchDamageManagerCore* manager = Damage();
  if (manager == nullptr || pickBricks(count) == 0) return;
  const CDamageInfoPtr damage = touchBombDamage();
  // All picked cells share this one damage object, whose spawn info carries the touch bomb. Its
  // flag also stops OnAssistBrickBroken from calling pickBricks again and changing m_picked while
  // the loop below walks it.
  damage->m_spawnUnits = std::make_shared<CDamageInfo::SpawnUnits>(CDamageInfo::SpawnUnits{
      std::make_shared<CSkillSpawnInfo>(static_cast<int>(MatchSkillType::TOUCH_BOMB), SpawnUnitFlag::NONE)});
  const float delay =
      asBooster ? 2.0f * MatchGame::AssistReadyDelay + MatchGame::AssistLapTime + MatchGame::AssistEndDelay : 0.0f;
  for (CGrid* cell : m_picked) {
    if (asBooster) {
      // A booster's hit lands only after the delay, so the brick is tied to the damage ID
      // beforehand.
      if (MatchBrick* brick = cell->Block<MatchBrick>()) brick->Possess(damage->ID);
    }
    manager->Hit(delay, cell, damage);
  }
}

void MatchTimeScoreMode::DoPassiveBoosterTouchBomb(int spawnCount) { spawnTouchBombs(spawnCount, true); }

void MatchTimeScoreMode::OnDoubleClickedSkill(MatchBlock* block) {
  auto* skill = dynamic_cast<MatchSkill*>(block);
  if (skill == nullptr) {
    _ERR(".OnDoubleClickedSkill(): Reject, not a skill!");
    return;
  }
  // A refused action costs no turn and leaves the current hint alone.
  if (!skill->DoUserAction()) return;
  notifyTurn();
  stopHint();
  checkHint();
}

void MatchTimeScoreMode::onSwapTo(MatchBlock* first, MatchBlock* second, int swappedID) {
  if (first == nullptr || second == nullptr) return;
  first->SwapTo(swappedID, second, MatchMovementDepth::DEPTH_1, MatchMovementDepth::DEPTH_2);
}

void MatchTimeScoreMode::onSwapOk(int /*swappedID*/) {
  notifyTurn();
  stopHint();
  checkHint();
}

void MatchTimeScoreMode::SleepIn() {
  // The hint is touched only when the switch reports true, here and in SleepOut.
  if (m_isDormant.ON()) stopHint();
}

void MatchTimeScoreMode::SleepOut() {
  if (m_isDormant.OFF()) checkHint();
}

void MatchTimeScoreMode::CheckHint() {
  m_hideHint = false;
  checkHint();
}

void MatchTimeScoreMode::Abort() {
  if (m_aborted) return;
  m_aborted = true;
  if (auto* view = dynamic_cast<IMatchModeViewFail*>(m_failView.Get())) view->Abort();
}

// More than a query: it also pauses the mode, so Update stops counting. A score equal to the
// threshold clears.
bool MatchTimeScoreMode::isClearedGame() {
  m_pause = true;
  return m_score >= m_clearScore;
}

void MatchTimeScoreMode::calculateResult() {
  if (auto* view = dynamic_cast<IMatchModeViewSuccess*>(m_successView.Get())) view->SucceedMatch();
}

void MatchTimeScoreMode::showFailUI() {
  // A board that no shuffle can mend ends the run as its clock would.
  m_pause = true;
  if (auto* view = dynamic_cast<IMatchModeViewFail*>(m_failView.Get())) view->FailedMatch();
}

void MatchTimeScoreMode::showShuffleUI() {
  if (IMatchTimeScoreViewMain* view = mainView()) {
    const platform::Ref<MatchTimeScoreMode> self(this);
    // The view decides when the shuffle happens by calling the delegate; with no view it is done
    // at once.
    view->StartShuffleUI(VoidDelegate<>([self] {
      if (MatchTimeScoreMode* mode = self.Get()) mode->shuffleForUI();
    }));
    return;
  }
  shuffleForUI();
}
