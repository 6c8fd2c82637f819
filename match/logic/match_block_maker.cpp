/*
 * Runs a spawner that feeds blocks into one cell from a bag of weighted entries. The calls go
 * initialize, setup, enable: the first cleans the bag and registers its types, the second fills
 * the selector and draws the first pick, the third starts a routine on the cell. That routine is
 * co_deploy or co_dispose by the cell's turn switch, and it is swapped when the switch changes.
 * Each round waits for room, builds the pick drawn earlier, then draws the next, so m_pickData is
 * always one block ahead and can be previewed.
 */
#include "match/logic/match_block_maker.h"

#include "framework/foundation/opal_log.h"
#include "match/logic/pomelo_unit_res.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/core/random.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

// ---- stored descriptions --------------------------------------------------------------------

MatchBlock* CSpawnUnitDataHelper::BuildBlock(const CSpawnUnitData& data) {
  switch (data.Kind) {
    case MatchUnitKind::BRICK:
      return PomeloUnitRes::Brick().AssignBrick(data.Type);
    case MatchUnitKind::SKILL:
      return PomeloUnitRes::Skill().Assign(data.Type);
    case MatchUnitKind::SINGLE:
      return PomeloUnitRes::Single().Assign(data.Type);
    default:
      // A null here makes the spawning routine log a line and disable the spawner.
      return nullptr;
  }
}

std::shared_ptr<CSpawnUnitInfo> CSpawnUnitDataHelper::BuildSpawnInfo(const CSpawnUnitData& data, SpawnUnitFlag flags) {
  switch (data.Kind) {
    case MatchUnitKind::BRICK:
      return std::make_shared<CBrickSpawnInfo>(data.Type, flags, ToExtInfos(data.Extension));
    case MatchUnitKind::SKILL:
      return std::make_shared<CSkillSpawnInfo>(data.Type, flags, ToExtInfos(data.Extension), nullptr, -1);
    case MatchUnitKind::SINGLE:
      return std::make_shared<CSingleSpawnInfo>(data.Type, flags, data.HP, ToExtInfos(data.Extension));
    default:
      return nullptr;
  }
}

// The skill type has no influence; the answer is 1 or 2.
int CSpawnUnitDataHelper::RandMissile(int /*skillType*/) { return platform::Random::Range(0, 2) == 0 ? 1 : 2; }

std::string MatchBlockMaker::SpriteOf(const CSpawnUnitData& data) {
  switch (data.Kind) {
    case MatchUnitKind::BRICK:
      // Brick types count from 0 but their sprites from 1: type 0 shows match/brick_1. Skill and
      // single types are used unshifted.
      return "match/brick_" + std::to_string(data.Type + 1);
    case MatchUnitKind::SKILL:
      return "match/skill_" + std::to_string(data.Type);
    case MatchUnitKind::SINGLE:
      return "match/single_" + std::to_string(data.Type);
    default:
      return {};
  }
}

// ---- lifecycle -------------------------------------------------------------------------------

// A bag entry that can never make a block (a kind that is no block, no
// beads) is dropped when the stage loads, and a bag left empty refuses the
// spawner, each with one line: never a failed build in the middle of play.
void MatchBlockMaker::initialize() {
  const std::size_t authored = m_pocket.size();
  std::erase_if(m_pocket, [](const CSpawnBead& bead) {
    const MatchUnitKind kind = bead.m_data.Kind;
    return bead.m_beads < 1 || (kind != MatchUnitKind::BRICK && kind != MatchUnitKind::SKILL && kind != MatchUnitKind::SINGLE);
  });
  if (m_pocket.size() != authored) {
    _ERR(platform::Format(".initialize(): {0}, dropped {1} bag entries that make no block!", m_spawnPoint,
                          authored - m_pocket.size()));
  }
  // setup and enable both return at once on a refused spawner, so no routine ever runs on an empty
  // bag.
  m_refused = m_pocket.empty();
  if (m_refused) {
    _ERR(platform::Format(".initialize(): {0}, Reject, the bag is empty!", m_spawnPoint));
    return;
  }
  for (auto it = m_pocket.rbegin(); it != m_pocket.rend(); ++it) {
    const CSpawnUnitData& data = it->m_data;
    if (data.Kind == MatchUnitKind::SINGLE) PomeloUnitRes::Single().Register(data.Type, true);
    if (data.Kind == MatchUnitKind::BRICK) PomeloUnitRes::Brick().RegisterUseBrick(data.Type, true);
    for (const CMatchBlockExtData& ext : data.Extension) PomeloUnitRes::Extension().Register(ext.Type, true);
  }
}

void MatchBlockMaker::setup() {
  if (m_refused) return;
  std::vector<CBeadSelector::CBeadData> beads;
  // The selector hands back these indexes and pick looks them up in m_pocket, so the bag must not
  // be reordered or shortened after this.
  for (std::size_t i = 0; i < m_pocket.size(); ++i) beads.emplace_back(static_cast<int>(i), m_pocket[i].m_beads);
  m_selector = CBeadSelector(std::move(beads));
  m_selector.Reset();
  // The spare notes are made here, not by the first refills' frames.
  m_brickInfos.reserve(kSpareBrickInfos);
  while (m_brickInfos.size() < kSpareBrickInfos) {
    m_brickInfos.push_back(std::make_shared<CBrickSpawnInfo>(0, SpawnUnitFlag::NONE));
  }
  pick();
  // A spawner already used up starts at 0; with a limit set, enable then refuses it until
  // ResetLimit refills the count.
  m_currentSpawnCount = m_allConsumed ? 0 : m_limitSpawnCount;
}

void MatchBlockMaker::pick() {
  // The bag is refilled only once it has run out.
  if (m_selector.IsEmpty()) m_selector.Reset();
  const int index = m_selector.Pop();
  if (index < 0 || index >= static_cast<int>(m_pocket.size())) {
    _ERR(".pick(): Reject, the bag is empty!");
    // A NONE pick builds no block, so the next build attempt ends the routine instead of reading
    // outside the bag.
    m_pickData = CSpawnUnitData{MatchUnitKind::NONE, 0, 1, {}};
  } else {
    m_pickData = m_pocket[static_cast<std::size_t>(index)].m_data;
  }
  if (!m_preview) return;
  m_previewSprite = SpriteOf(m_pickData);
  if (MatchSprite* view = m_previewView.Get()) view->SetSprite(m_previewSprite);
}

void MatchBlockMaker::enable() {
  if (m_refused || ::IsRunning(m_makeCO)) return;
  // A limit of 0 means unlimited, so the count is looked at only when a limit is set.
  if (m_limitSpawnCount > 0 && m_currentSpawnCount < 1) return;
  IMatchBoard* board = __LOGIC_::Board();
  m_grid = board != nullptr ? board->_At(m_spawnPoint) : nullptr;
  if (m_grid == nullptr) return;
  __LOGIC_::InStabilization = false;
  // Needs m_grid, which startRoutine reads to choose the routine.
  startRoutine();
  m_grid->PipelineOriginON();
  // Kept in a member because disable has to pass the same listener to remove it.
  m_turnListener = VoidDelegate<bool>([this](bool on) { onTurnSwitch(on); });
  m_grid->AddChangedTurnSwitchListener(m_turnListener);
}

void MatchBlockMaker::disable() {
  // Does nothing on a stopped spawner, so the listener and the pipeline origin are released only
  // after an enable that took them.
  if (!::IsRunning(m_makeCO)) return;
  platform::StopRoutine(m_makeCO);
  m_makeCO = {};
  if (m_grid != nullptr) {
    m_grid->RemoveChangedTurnSwitchListener(m_turnListener);
    m_grid->PipelineOriginOFF();
  }
  // The routines use m_grid without a null test, so one that calls disable on itself must
  // co_return straight after.
  m_grid = nullptr;
}

void MatchBlockMaker::ResetLimit() {
  if (m_limitSpawnCount < 1) return;
  m_currentSpawnCount = m_limitSpawnCount;
  // An inactive spawner only gets its count back; a later enable starts it.
  if (GetGameObject().ActiveInHierarchy() && !::IsRunning(m_makeCO)) enable();
}

void MatchBlockMaker::startRoutine() {
  m_makeCO = platform::StartRoutine(*this, m_grid->IsTurnON() ? co_deploy() : co_dispose());
}

void MatchBlockMaker::onTurnSwitch(bool /*on*/) {
  if (m_grid == nullptr) return;
  // The old routine goes first, so that two never fill the same cell. The argument is ignored, as
  // startRoutine reads the switch from the cell.
  platform::StopRoutine(m_makeCO);
  startRoutine();
}

// ---- spawning --------------------------------------------------------------------------------

bool MatchBlockMaker::countSpawn() {
  // Counts every block the spawner builds itself, limited or not; units handed over by the hook do
  // not come through here.
  ++m_spawned;
  if (m_currentSpawnCount <= 0) return true;
  // With a limit of 3 the first two blocks leave 2 and 1 and play goes on; the third leaves 0,
  // stops the spawner and returns false, on which the caller must end its routine.
  if (--m_currentSpawnCount > 0) return true;
  disable();
  // Called after disable, so a ResetLimit made from the callback finds no running routine and can
  // start a new one.
  if (m_onAllConsumed) m_onAllConsumed();
  return false;
}

MatchBlock* MatchBlockMaker::build(SpawnUnitFlag flag) {
  MatchBlock* block = CSpawnUnitDataHelper::BuildBlock(m_pickData);
  if (block == nullptr) return nullptr;
  block->GetGameObject().SetWorldPosition(GetGameObject().WorldPosition());
  IMatchBoard* board = __LOGIC_::Board();
  // The flag decides how the board takes the block, and the same flag goes into the spawn note, so
  // the two agree.
  if (flag == SpawnUnitFlag::DEPLOY) {
    board->Marking(m_spawnPoint, block);
  } else {
    board->Disposing(m_spawnPoint, block);
  }
  block->OnDynamicSpawned(spawnInfo(flag));
  return block;
}

std::shared_ptr<CSpawnUnitInfo> MatchBlockMaker::spawnInfo(SpawnUnitFlag flag) {
  // Only a brick without extensions can use a spare note, since type and flag are all such a note
  // is given.
  if (m_pickData.Kind != MatchUnitKind::BRICK || !m_pickData.Extension.empty()) {
    return CSpawnUnitDataHelper::BuildSpawnInfo(m_pickData, flag);
  }
  for (const std::shared_ptr<CBrickSpawnInfo>& spare : m_brickInfos) {
    // A use count of 1 means that only the spare list holds the note. Overwriting one still held
    // elsewhere would change it under its holder.
    if (spare.use_count() != 1) continue;
    *spare = CBrickSpawnInfo(m_pickData.Type, flag);
    return spare;
  }
  auto info = std::make_shared<CBrickSpawnInfo>(m_pickData.Type, flag);
  // Reached when every spare is in use. The new note joins the list only while there is room; past
  // that it lives as long as its receivers keep it.
  if (m_brickInfos.size() < kSpareBrickInfos) {
    m_brickInfos.reserve(kSpareBrickInfos);
    m_brickInfos.push_back(info);
  }
  return info;
}

// Tested every frame while the spawner waits: the cell's own flags first,
// as its block (or one marked into it) keeps it waiting most of the time,
// and only then the walk over its pipelines.
bool MatchBlockMaker::deployReady() const {
  return !m_grid->IsMarked(MatchGridFlag::LAYER_PLAYGROUND) && m_grid->IsEmptyOver();
}

bool MatchBlockMaker::disposeReady() const {
  // Stricter than deploying: it also waits out the turn interval and the cell's no-entry flag, but
  // does not look at the pipelines.
  return !__MODE_::IsTurnIntervalProcessing() && !m_grid->HasUnit(MatchGridFlag::LAYER_PLAYGROUND) &&
         m_grid->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF);
}

// While the cell's own flags alone keep the wait from ending, nothing but a
// change of the cell can end it, and every such change wakes the routine:
// it is not tested until then. A cell waiting only on its pipelines is
// tested every frame, as the pipelines' state raises no notice.
platform::WaitUntil MatchBlockMaker::untilReady(bool deploy) {
  if (deploy) {
    return {[this] { return deployReady(); },
            [this](platform::RoutineHandle self) {
              return m_grid->IsMarked(MatchGridFlag::LAYER_PLAYGROUND) && m_grid->WakeOnChange(self);
            }};
  }
  return {[this] { return disposeReady(); },
          [this](platform::RoutineHandle self) {
            // The turn interval is left out because it is not a state of the cell: a wait on it
            // alone cannot count on the cell's notice.
            return (m_grid->HasUnit(MatchGridFlag::LAYER_PLAYGROUND) || !m_grid->IsFlagOFF(MatchGridFlag::NO_ENTRY_REF)) &&
                   m_grid->WakeOnChange(self);
          }};
}

platform::Routine MatchBlockMaker::co_deploy() {
  for (;;) {
    // The scheduler tests the cell without resuming the routine, or waits
    // for the cell's notice.
    if (!deployReady()) {
      platform::WaitUntil ready = untilReady(true);
      co_yield std::move(ready);
    }
    co_yield platform::WaitNextFrame{};
    // A frame has passed since the cell was found ready, so play may have stopped or something
    // else may have marked the cell.
    if (!__LOGIC_::IsPlaying() || m_grid->IsMarked(MatchGridFlag::LAYER_PLAYGROUND)) continue;
    // The hook is asked only while the stage is not cleared.
    if (!__MODE_::IsCleared()) {
      if (MatchBlockHook* hook = m_blockHooker.Get()) {
        if (MatchBlock* handed = hook->Hook(m_spawnPoint)) {
          handed->GetGameObject().SetWorldPosition(GetGameObject().WorldPosition());
          // The unit takes this turn's place, but the pick and the limit stay untouched: the same
          // pick is offered next time.
          continue;
        }
      }
    } else if (m_pickData.Kind == MatchUnitKind::SKILL) {
      // After the clear, skill picks are thrown away one per round, each with a frame's wait, so a
      // bag of skills alone goes on drawing without building.
      pick();
      continue;
    }
    if (build(SpawnUnitFlag::DEPLOY) == nullptr) {
      _ERR(".co_deploy(" + m_spawnPoint.ToString() + "): Reject, no block for the next draw!");
      disable();
      co_return;
    }
    // Drawn before the count, so a spawner stopped by its limit already holds a fresh pick for
    // when ResetLimit starts it again.
    pick();
    if (!countSpawn()) co_return;
  }
}

platform::Routine MatchBlockMaker::co_dispose() {
  for (;;) {
    if (!disposeReady()) {
      platform::WaitUntil ready = untilReady(false);
      co_yield std::move(ready);
    }
    co_yield platform::WaitNextFrame{};
    // The whole test is repeated after the frame's wait, as a turn interval may have begun
    // meanwhile. No hook is asked on this path.
    if (!__LOGIC_::IsPlaying() || !disposeReady()) continue;
    if (__MODE_::IsCleared() && m_pickData.Kind == MatchUnitKind::SKILL) {
      pick();
      continue;
    }
    if (build(SpawnUnitFlag::DISPOSE) == nullptr) {
      _ERR(".co_dispose(" + m_spawnPoint.ToString() + "): Reject, no block for the next draw!");
      // disable clears m_grid, so the loop must not go round again.
      disable();
      co_return;
    }
    pick();
    if (!countSpawn()) co_return;
  }
}
