/*
 * Carries a stage's board from set-up through play to tear-down. `SetStageBoard` must come before
 * `initialize`, which publishes the board and its measurements to static state and builds the
 * grids. Brick control is then initialised, `setup` runs it over a few frames, and `playMatch` is
 * accepted once it has been dropped. During play the same object changes the available area,
 * switches stacked boards and runs timed switches over skip blocks, refreshing path information
 * whenever the area or board changes.
 */
#include "match_engine/flow/stage/logic_core.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/foundation/free_list_allocator.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/pending_units.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/turns/match_camera.h"
#include "match_engine/flow/stage/match_db.h"
#include "match_engine/flow/stage/match_history.h"
#include "match_engine/flow/features/path_finder.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

constexpr int kBrickColours = 7;

}  // namespace

MatchLogicCore::MatchLogicCore() : m_brickCtrl(std::make_unique<CBrickControl>()) {}

MatchLogicCore::~MatchLogicCore() = default;

// Takes over the stage object, copies its measurements and keeps only its board; the rest is freed
// on return. A null stage leaves the current board and sizes as they were.
void MatchLogicCore::SetStageBoard(std::unique_ptr<CStageBoard> stage) {
  if (!stage) return;
  const CStageBoardSettings& s = stage->m_settings;
  m_boardType = s.m_boardType;
  m_milepostStartRow = s.m_milepostStartRow;
  m_milepostBoardCount = s.m_milepostBoardCount;
  RowNum = s.RowNum;
  ColNum = s.ColNum;
  BlockWidth = s.BlockWidth;
  BlockHeight = s.BlockHeight;
  TurnOnRowIndex = s.TurnOnRowIndex;
  TurnOnColIndex = s.TurnOnColIndex;
  TurnOnRowSize = s.TurnOnRowSize;
  TurnOnColSize = s.TurnOnColSize;
  m_roundingFactorW = s.m_roundingFactorW;
  m_roundingFactorH = s.m_roundingFactorH;
  m_halfBlockWidth = s.m_halfBlockWidth;
  m_halfBlockHeight = s.m_halfBlockHeight;
  m_board = std::move(stage->m_board);
}

CBoardSpace MatchLogicCore::space() const {
  CBoardSpace space;
  space.RowNum = RowNum;
  space.ColNum = ColNum;
  space.BlockWidth = BlockWidth;
  space.BlockHeight = BlockHeight;
  space.RoundingFactorW = m_roundingFactorW;
  space.RoundingFactorH = m_roundingFactorH;
  space.HalfBlockWidth = m_halfBlockWidth;
  space.HalfBlockHeight = m_halfBlockHeight;
  return space;
}

// ---- set-up and play -------------------------------------------------------------------

void MatchLogicCore::initialize() {
  // Comes before `SetBoard`, and does not clear a board or mode left from earlier; `Purge` does
  // that in `onDestroy`.
  __LOGIC_::Reset();
  // Each stage keeps its own trace; a whole run's would grow without end.
  MatchHistory::Clear();
  m_database = GetGameObject().GetComponent<MatchDB>();
  if (m_database.IsNull()) _ERR(".initialize(): Not found MatchDB!");
  // Only a plain pointer is shared. This component stays the owner, so the pointer must be
  // withdrawn before the component goes, which `onDestroy` does through `Purge`.
  __LOGIC_::SetBoard(m_board.get());
  CBoardSpace::SetCurrent(space());
  m_pathFinder = GetGameObject().GetComponent<MatchPathFinder>();
  if (m_pathFinder.IsNull()) _ERR(".initialize(): Not found MatchPathFinder!");
  MatchDB* db = m_database.Get();
  // Without a database the board is still built, with a null under-grid set.
  const std::shared_ptr<CBlankUnderGrids> under = db != nullptr ? db->BlankUnderGridsPtr() : nullptr;
  if (m_board) {
    if (m_boardType == BoardType::MILEPOST) {
      m_board->InitAllGridsByMilepost(m_milepostStartRow, TurnOnRowIndex, TurnOnColIndex, TurnOnRowSize, TurnOnColSize,
                                      under);
    } else {
      m_board->InitAllGrids(TurnOnRowIndex, TurnOnColIndex, TurnOnRowSize, TurnOnColSize, under);
    }
  } else {
    _ERR(".initialize(): Not found board!");
  }
  if (m_milepostBoardCount > 0) {
    // One slot more than there are boards. With 3 boards the slots are 0 to 3 and the current
    // index starts at 3, which `ChangeMilepostBoard` refuses as a target, so the first change to
    // any of 0, 1 or 2 is never mistaken for the board already shown.
    m_milepostGroups.assign(static_cast<std::size_t>(m_milepostBoardCount) + 1, {});
    m_currentMilepostBoardIndex = m_milepostBoardCount;
  }
}

// Chosen by passing `nullptr`: the control is initialised without probabilities. Once the control
// has been dropped, the call does nothing.
void MatchLogicCore::initBrickControl(std::nullptr_t) {
  if (m_brickCtrl) m_brickCtrl->Init(RowNum, ColNum, std::nullopt);
}

void MatchLogicCore::initBrickControl(const std::vector<int>& probabilities) {
  // Exactly one probability a colour is required; the check comes before `Init`, so a rejected
  // list leaves the control unchanged.
  if (static_cast<int>(probabilities.size()) != kBrickColours) {
    _ERR(".initBrickControl(): Reject, Invalid proabilities.");
    throw OpalArgumentError("Invalid proabilities.");
  }
  if (m_brickCtrl) m_brickCtrl->Init(RowNum, ColNum, probabilities);
}

void MatchLogicCore::setup() {
  // One of the `initBrickControl` overloads must have succeeded first. The throw keeps the routine
  // from starting on a control that is not ready.
  if (!m_brickCtrl || !m_brickCtrl->IsValid()) {
    _ERR(".setup(): Not yet init Brick Control.");
    throw OpalInvalidOperationError("not yet init Brick Control.");
  }
  platform::StartRoutine(*this, co_brickControl());
}

// The repeated clearing keeps the settle scheduler from treating the board
// as still while the templates read their colours and build.
platform::Routine MatchLogicCore::co_brickControl() {
  // The shuffle waits for the first frame after `setup`, and two more frames pass before the
  // control is dropped.
  co_yield platform::WaitNextFrame{};
  __LOGIC_::InStabilization = false;
  if (m_brickCtrl) m_brickCtrl->Shuffle();
  co_yield platform::WaitNextFrame{};
  __LOGIC_::InStabilization = false;
  co_yield platform::WaitNextFrame{};
  __LOGIC_::InStabilization = false;
  // `playMatch` throws while the control is held, so this line is what opens the way to play. From
  // here `BrickCTRL` answers null, and pointers taken from it earlier are dead.
  m_brickCtrl.reset();
}

void MatchLogicCore::playMatch() {
  OpalLog::Log("[Match] ######## Play Match ########");
  if (m_brickCtrl) {
    _ERR(".playMatch(): Reject, not finished brick control!");
    throw OpalInvalidOperationError("not finished brick control.");
  }
  m_turnIntervalCtrl.Init();
  readyForPlay();
  // The list is copied and emptied before the call, so each listener runs once, and one that
  // registers again from inside its callback is not wiped out afterwards.
  const VoidDelegate<> listeners = m_onPlayMatch;
  m_onPlayMatch = nullptr;
  if (listeners) listeners();
}

namespace {

// A fired match's record comes from a free list (`prepareAction`); made at
// once and dropped at once, these leave the list holding at least `count`
// blocks, what a large board's cascade fires at once.
void ReserveMatchRecords(int count) {
  // All records must be alive together: if each were dropped before the next was made, one freed
  // block could serve them all and the list would not grow.
  std::vector<CMatchingInfoPtr> records;
  // A negative count would turn into a huge size in the cast.
  records.reserve(static_cast<std::size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i) {
    records.push_back(
        std::allocate_shared<CMatchingInfo>(CFreeListAllocator<CMatchingInfo>(), CPoint::Invalid, nullptr));
  }
}

}  // namespace

// What play fills as it goes is given its room before the first turn: the
// brick and skill tables a board's worth a type, and the damage records a
// few hits a cell (a cascade drops them as fast as it makes them).
void MatchLogicCore::readyForPlay() {
  // Each side is clamped by itself, since two negative sides would multiply to a positive count. A
  // 9 by 9 board gives 81 cells, hence room for 324 damage records and 27 match records.
  const int cells = std::max(RowNum, 0) * std::max(ColNum, 0);
  if (MatchDB* db = m_database.Get()) {
    db->ReserveBrickTables(cells);
    db->ReserveSkillTables(cells);
  }
  CDamageInfo::ReserveRecords(4 * cells);
  ReserveMatchRecords(cells / 3);
}

void MatchLogicCore::PlayLogic() { __LOGIC_::Play(); }

void MatchLogicCore::onDestroy() {
  // The database and turn control are emptied first, while board and mode can still be reached
  // through `__LOGIC_`; `Purge` then takes those away.
  if (MatchDB* db = m_database.Get()) db->Cleanup();
  m_turnActionCtrl.Clear();
  __LOGIC_::Purge();
  CBoardSpace::ResetCurrent();
}

MatchDB* MatchLogicCore::Database() const { return m_database.Get(); }

// Usable at any time: the answer is null before the logic component exists, after it has gone, or
// when no path finder was found.
MatchPathFinder* MatchLogicCore::PathFINDER() {
  MatchLogicCore* logic = IsExist() ? Inst() : nullptr;
  return logic != nullptr ? logic->m_pathFinder.Get() : nullptr;
}

IBrickControl* MatchLogicCore::BrickCTRL() {
  MatchLogicCore* logic = IsExist() ? Inst() : nullptr;
  return logic != nullptr ? logic->m_brickCtrl.get() : nullptr;
}

// ---- visible window ---------------------------------------------------------------------

glm::vec3 MatchLogicCore::cameraPosition() const {
  const MatchCameraCore* camera = MatchCameraCore::IsExist() ? MatchCameraCore::Inst() : nullptr;
  return camera != nullptr ? camera->GetGameObject().WorldPosition() : glm::vec3(0.0f);
}

bool MatchLogicCore::InVisibleArea(const glm::vec3& position) const {
  // With no camera nothing counts as out of view, so area checks pass and
  // `SetAvailableAreaByVanish` removes no unit.
  if (!MatchCameraCore::IsExist()) return true;
  const glm::vec3 camera = cameraPosition();
  const float halfWidth = __CameraHalfWidth();
  // The position is the cell's low corner, and touching the edge counts as visible. With width 1,
  // camera x at 0 and half width 5, x = -6 passes because its far side lies at -5, and x = 5
  // passes too, but x = 5.1 does not.
  return position.x + BlockWidth >= camera.x - halfWidth && position.x <= camera.x + halfWidth &&
         camera.z - __CameraHalfHeight <= position.z + BlockHeight && position.z <= camera.z + __CameraHalfHeight;
}

bool MatchLogicCore::InVisibleArea(const CPoint& point) const { return InVisibleArea(PointToWorld(point)); }

bool MatchLogicCore::_checkAvailableArea() const {
  if (!m_board) return false;
  const CPoint min = m_board->MinTurnON();
  const CPoint max = m_board->MaxTurnON();
  // Two opposite corners are enough, as the area and the view are both upright rectangles.
  if (InVisibleArea(min) && InVisibleArea(max)) return true;
  const glm::vec3 camera = cameraPosition();
  const float halfWidth = __CameraHalfWidth();
  // Rows count downwards as z falls, so the smallest point lies at the left edge and the greatest
  // z.
  const CPoint viewMin = WorldToPoint({camera.x - halfWidth, 0.0f, camera.z + __CameraHalfHeight});
  const CPoint viewMax = WorldToPoint({camera.x + halfWidth, 0.0f, camera.z - __CameraHalfHeight});
  _ERR(platform::Format("._checkAvailableArea(): Invalid area[{0},{1}], Visible area[min={2},max={3}]!", min, max,
                        viewMin, viewMax));
  return false;
}

// Must follow the change of area, because the paths and the check read the new one. A failed check
// is only logged; the new area stays in force.
void MatchLogicCore::afterWindowChange(const char* failure) {
  if (MatchDB* db = m_database.Get()) db->ResetAllRunningSums();
  if (MatchPathFinder* finder = m_pathFinder.Get()) finder->UpdatePathInfo();
  if (!_checkAvailableArea()) _ERR(failure);
}

void MatchLogicCore::SetAvailableArea(const CRect& rect) {
  if (!m_board) return;
  m_board->SetAvailableArea(rect);
  afterWindowChange(".SetAvailableArea(): Invalid AvailableArea!");
}

void MatchLogicCore::SetAvailableAreaByVanish(const CRect& rect) {
  if (!m_board) return;
  m_board->ClearAvailableArea(
      [this](CGrid* grid) {
        // Visibility is judged by where the camera stands now, so units still in view are kept
        // even if their cell leaves the area.
        if (!grid->HasUnits() || InVisibleArea(grid->Point())) return;
        for (int layer = 0; layer < kUnitLayerCount; ++layer) {
          MatchGridUnit* unit = grid->Item(layer);
          if (unit == nullptr) continue;
          // Tiles are only switched off, without going through `Vanish` as other units do.
          if (dynamic_cast<MatchTile*>(unit) != nullptr) {
            unit->GetGameObject().SetActive(false);
          } else {
            unit->Vanish();
          }
        }
      },
      F::NONE);
  m_board->SetAvailableArea(rect);
  afterWindowChange(".SetAvailableAreaByVanish(): Invalid AvailableArea!");
}

void MatchLogicCore::SetAvailableAreaBySkip(const CRect& rect) {
  if (!m_board) return;
  // Works on the old area, so it has to come before the new one is set. The flag passed is SKIP,
  // where the vanishing variant passes NONE.
  m_board->ClearAvailableArea(F::SKIP);
  m_board->SetAvailableArea(rect);
  afterWindowChange(platform::Format(".SetAvailableAreaBySkip({0}): Invalid AvailableArea!", rect).c_str());
}

// ---- skip blocks ----------------------------------------------------------------------------

platform::Routine MatchLogicCore::co_skipSwitch(bool* flag, int frames, VoidDelegate<>* pending,
                                                platform::RoutineHandle* handle) {
  *flag = true;
  for (int i = 0; i < frames; ++i) co_yield platform::WaitNextFrame{};
  *flag = false;
  // Callbacks and handle are cleared before anything is called, so a callback may request the same
  // switch again and its new entry and routine survive.
  const VoidDelegate<> callbacks = *pending;
  *pending = nullptr;
  *handle = {};
  if (callbacks) callbacks();
}

void MatchLogicCore::startSkipSwitch(bool* flag, int frames, VoidDelegate<>& pending, platform::RoutineHandle& handle,
                                     const VoidDelegate<>& callback) {
  // A request during a running switch joins the waiting callbacks and restarts the count. With 3
  // frames and a second request after 2, the flag stays up for about 5, and both callbacks run
  // together at the end.
  pending += callback;
  if (!handle.IsNull() && !handle.IsDone()) platform::StopRoutine(handle);
  handle = {};
  const platform::RoutineHandle started = platform::StartRoutine(*this, co_skipSwitch(flag, frames, &pending, &handle));
  // With no frames to wait, the routine can finish inside `StartRoutine` and has then cleared the
  // handle itself; storing it here would bring back a finished one.
  if (!started.IsDone()) handle = started;
}

void MatchLogicCore::VanishAllSkipBlock(const VoidDelegate<>& callback) {
  startSkipSwitch(&MatchBlock::__VanishSkipBlocks, kSkipVanishFrames, m_vanishSkipBlockCallbacks, m_vanishSkipBlockCO,
                  callback);
}

void MatchLogicCore::RetestInvisibleAllSkipBlocks(const VoidDelegate<>& callback) {
  startSkipSwitch(&MatchBlock::__RetestInvisibleAllSkipBlocks, kSkipRetestFrames, m_retestInvisibleCallbacks,
                  m_retestInvisibleCO, callback);
}

// ---- stacked boards ---------------------------------------------------------------------------

void MatchLogicCore::ChangeMilepostBoard(int boardIndex) {
  if (boardIndex < 0 || boardIndex >= m_milepostBoardCount) {
    _ERR(platform::Format(".ChangeBoardMilepost({0}): Invalid index, count={1}!", boardIndex, m_milepostBoardCount));
    return;
  }
  if (boardIndex == m_currentMilepostBoardIndex) return;
  IMatchMode* mode = __LOGIC_::Mode();
  // Mode and path finder are halted before any board content changes and resumed in reverse order,
  // so neither works on a half-changed board.
  if (mode != nullptr) mode->SleepIn();
  MatchPathFinder* finder = m_pathFinder.Get();
  if (finder != nullptr) finder->Stop();
  if (m_currentMilepostBoardIndex >= 0 &&
      static_cast<std::size_t>(m_currentMilepostBoardIndex) < m_milepostGroups.size()) {
    // A group exists only if `GetMilepostGroup` was asked for it, so an empty slot is normal here.
    if (platform::GameObject* shown = m_milepostGroups[static_cast<std::size_t>(m_currentMilepostBoardIndex)].Get()) {
      shown->SetActive(false);
    }
  }
  if (m_board) m_board->ChangeMilepostBoard(m_milepostStartRow, boardIndex);
  m_currentMilepostBoardIndex = boardIndex;
  if (platform::GameObject* chosen = m_milepostGroups[static_cast<std::size_t>(boardIndex)].Get()) {
    chosen->SetActive(true);
  }
  if (finder != nullptr) {
    // Path information is rebuilt for the new board before the finder restarts, or it would resume
    // with the old board's paths.
    finder->UpdatePathInfo();
    finder->Restart();
  }
  if (mode != nullptr) mode->SleepOut();
}

platform::GameObject* MatchLogicCore::GetMilepostGroup(int boardIndex) {
  // Unlike `ChangeMilepostBoard`, this accepts an index equal to the count, which is the extra
  // slot. The size test also covers calls made before `initialize` has created the slots.
  if (boardIndex < 0 || boardIndex > m_milepostBoardCount ||
      static_cast<std::size_t>(boardIndex) >= m_milepostGroups.size()) {
    _ERR(platform::Format(".GetMilepostSquad({0}): Invalid index, count={1}!", boardIndex, m_milepostBoardCount));
    return nullptr;
  }
  platform::Ref<platform::GameObject>& slot = m_milepostGroups[static_cast<std::size_t>(boardIndex)];
  // Made on first request and then reused; if the object has been destroyed since, the slot reads
  // as empty and a new one is made.
  if (platform::GameObject* holder = slot.Get()) return holder;
  platform::GameObject& holder =
      platform::World::Current()->CreateObject(platform::Format("_BoardSquad{0}", boardIndex));
  // Each higher index sits one block lower in z. With 9 rows and height 1, board 0 is placed at z
  // = 8 and board 2 at z = 6, all one block width left of zero.
  holder.SetWorldPosition({-BlockWidth, 0.0f, BlockHeight * static_cast<float>(RowNum - 1 - boardIndex)});
  slot = &holder;
  return &holder;
}

// ---- dummies ----------------------------------------------------------------------------------

MatchBlock* MatchLogicCore::CreateDummyBlock(const CPoint& point) {
  if (!point.IsValid()) return nullptr;
  MatchBlock* block = _spawnDummBlock(point);
  if (block == nullptr) return nullptr;
  block->GetGameObject().SetName(platform::Format("Dummy__{0}_{1}", point.m_row, point.m_col));
  block->GetGameObject().SetWorldPosition(PointToWorld(point));
  // The block is named and placed before the board receives it, and its spawn hook runs last, when
  // both are done.
  if (m_board) m_board->Disposing(point, block);
  block->OnDynamicSpawned(nullptr);
  return block;
}
