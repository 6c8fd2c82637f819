/*
 * Moves or removes blocks that come to rest on a hole's cell. `setup` looks the cells up on the
 * running board, and the enable step raises the flags and adds the listeners; from then on the
 * cells drive the work by calling back. A wormhole keeps `B_HOLE` on its black cell in step with
 * whether the white cell's playground layer is free, and warps the block when both cells agree. A
 * black hole checks the block against its mask and makes it die. `m_enabled` keeps the adding and
 * removing of those listeners in pairs.
 */
#include "match_engine/flow/features/match_hole.h"

#include <string>
#include <utility>

#include "match_engine/board/board_space.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/features/path_finder.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

// Holes reach their cells through the running board; once the stage's
// board has gone (its logic component purged the state) they touch no cell.
bool IsRunningBoard(const IMatchBoard* board) { return board != nullptr && __LOGIC_::Board() == board; }

std::string CellText(const CGrid* grid) { return grid != nullptr ? grid->ToString() : std::string("null"); }

// Highest index handed to the default masks, so types 0 to 31 fit, the same range that `Has`
// accepts for bricks.
constexpr int kIndexMaskMax = 31;

}  // namespace

// ---- white hole -----------------------------------------------------------------------

void MatchWhiteHole::Init(CardinalDirection /*exitDir*/) { StopExitFX(); }

void MatchWhiteHole::PlayExitFX() {
  if (IHoleParticle* particle = m_exitParticle.Get()) particle->Play();
}

void MatchWhiteHole::StopExitFX() {
  if (IHoleParticle* particle = m_exitParticle.Get()) particle->Stop();
}

void MatchWhiteHole::onDestroy() { m_exitParticle = nullptr; }

// ---- wormhole --------------------------------------------------------------------------

void MatchWormhole::bindListeners() {
  // All five listeners are set together, so the first stands for the rest. A repeated `setup`
  // keeps the stored ones, four of which `disable` hands back to the cells for removal.
  if (m_onTurnSwitch) return;
  const platform::Ref<MatchWormhole> self(this);
  m_onTurnSwitch = [self](bool on) {
    if (MatchWormhole* hole = self.Get()) hole->onChangedTurnSwitch(on);
  };
  m_onWhiteIn = [self](MatchGridUnit* unit) {
    if (MatchWormhole* hole = self.Get()) hole->onWhiteHoleIn(unit);
  };
  m_onWhiteOut = [self](MatchGridUnit* unit) {
    if (MatchWormhole* hole = self.Get()) hole->onWhiteHoleOut(unit);
  };
  m_onStayIn = [self](MatchBlock* block) {
    if (MatchWormhole* hole = self.Get()) hole->onStayInBlackHole(block);
  };
  m_onStaying = [self](MatchBlock* block) {
    if (MatchWormhole* hole = self.Get()) hole->onStayingBlackHole(block);
  };
}

void MatchWormhole::Init(const CPoint& blackHolePoint, CardinalDirection /*blackHoleDir*/, const CPoint& whiteHolePoint,
                         CardinalDirection wormHoleDir, MatchWhiteHole* whiteHole) {
  m_blackHolePoint = blackHolePoint;
  m_whiteHolePoint = whiteHolePoint;
  m_wormHoleDir = wormHoleDir;
  m_whiteHole = whiteHole;
}

void MatchWormhole::setup() {
  bindListeners();
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* black = board != nullptr ? board->Item(m_blackHolePoint) : nullptr;
  if (black == nullptr) {
    _ERR(platform::Format(".setup(), m_blackHoleGrid is null, {0}!", m_blackHolePoint));
    SetEnabled(false);
    return;
  }
  CGrid* white = board->Item(m_whiteHolePoint);
  if (white == nullptr) {
    _ERR(platform::Format(".setup(), m_whiteHoleGird is null, {0}!", m_whiteHolePoint));
    SetEnabled(false);
    return;
  }
  // The two cells are stored together or not at all, so a first `setup` that fails leaves
  // `hasCells` false and the later calls stay away from them.
  m_blackHoleGrid = black;
  m_whiteHoleGird = white;
  m_blackHoleGrid->AddChangedTurnSwitchListener(m_onTurnSwitch);
  // A warped block is put here first, at the white hole's neighbour in the direction
  // `m_wormHoleDir`.
  m_exitWorldPos = CBoardSpace::Current().PointToWorld(MatchPointHelper::Navigate(m_whiteHolePoint, m_wormHoleDir));
  if (!m_entryParticle.IsNull()) {
    m_entryParticle->Stop();
    if (MatchWhiteHole* whiteHole = m_whiteHole.Get()) whiteHole->StopExitFX();
  }
}

void MatchWormhole::enable() {
  if (m_enabled || !hasCells() || !IsRunningBoard(m_blackHoleGrid->Owner())) return;
  m_enabled = true;
  m_whiteHoleGird->SetFlagON(F::W_HOLE);
  const int playground = static_cast<int>(MatchUnitLayer::PLAYGROUND);
  m_whiteHoleGird->AddTriggerInListener(playground, m_onWhiteIn);
  m_whiteHoleGird->AddTriggerOutListener(playground, m_onWhiteOut);
  m_blackHoleGrid->AddStayInListener(m_onStayIn);
  m_blackHoleGrid->AddStayingBlackHoleListener(m_onStaying);
  // The in and out listeners report changes, so a unit that already sits on the white cell has to
  // be read here. With one there, `B_HOLE` starts off and `onWhiteHoleOut` turns it on later; with
  // the layer free it starts on.
  if (m_whiteHoleGird->IsDisposed(F::LAYER_PLAYGROUND)) {
    m_blackHoleGrid->SetFlagOFF(F::B_HOLE);
  } else {
    m_blackHoleGrid->SetFlagON(F::B_HOLE);
  }
  // `disable` makes the same test, so a hole without an entry particle is neither announced to the
  // path finder nor withdrawn from it.
  if (m_entryParticle.IsNull()) return;
  if (MatchPathFinder* finder = MatchLogicCore::PathFINDER()) finder->ActiveWormhole(this);
}

void MatchWormhole::disable() {
  if (!m_enabled) return;
  m_enabled = false;
  // If another board runs by now, the flags and listeners are left alone, but the path finder is
  // still told and the effects still stop.
  if (hasCells() && IsRunningBoard(m_blackHoleGrid->Owner())) {
    const int playground = static_cast<int>(MatchUnitLayer::PLAYGROUND);
    m_whiteHoleGird->RemoveTriggerInListener(playground, m_onWhiteIn);
    m_whiteHoleGird->RemoveTriggerOutListener(playground, m_onWhiteOut);
    m_whiteHoleGird->SetFlagOFF(F::W_HOLE);
    m_blackHoleGrid->RemoveStayInListener(m_onStayIn);
    m_blackHoleGrid->RemoveStayingBlackHoleListener(m_onStaying);
    m_blackHoleGrid->SetFlagOFF(F::B_HOLE);
  }
  if (m_entryParticle.IsNull()) return;
  if (MatchPathFinder* finder = MatchLogicCore::PathFINDER()) finder->InactiveWormhole(this);
  m_entryParticle->Stop();
  if (MatchWhiteHole* whiteHole = m_whiteHole.Get()) whiteHole->StopExitFX();
}

void MatchWormhole::PlayInfinityGravityFX() {
  MatchWhiteHole* whiteHole = m_whiteHole.Get();
  if (whiteHole == nullptr || !whiteHole->GetGameObject().ActiveInHierarchy()) return;
  if (IHoleParticle* particle = m_entryParticle.Get()) particle->Play();
  whiteHole->PlayExitFX();
}

void MatchWormhole::StopInfinityGravityFX() {
  MatchWhiteHole* whiteHole = m_whiteHole.Get();
  if (whiteHole == nullptr || !whiteHole->GetGameObject().ActiveInHierarchy()) return;
  if (IHoleParticle* particle = m_entryParticle.Get()) particle->Stop();
  whiteHole->StopExitFX();
}

// The first child is toggled, not the wormhole's own object, and this leaves the cell flags and
// listeners as they are.
void MatchWormhole::showHoles(bool show) {
  if (platform::GameObject* first = GetGameObject().Child(0)) first->SetActive(show);
  if (MatchWhiteHole* whiteHole = m_whiteHole.Get()) whiteHole->GetGameObject().SetActive(show);
}

void MatchWormhole::onChangedTurnSwitch(bool on) { showHoles(on); }

// A unit on the white cell closes the black one, so that a block resting there waits.
void MatchWormhole::onWhiteHoleIn(MatchGridUnit* /*unit*/) {
  if (hasCells()) m_blackHoleGrid->SetFlagOFF(F::B_HOLE);
}

void MatchWormhole::onWhiteHoleOut(MatchGridUnit* /*unit*/) {
  if (hasCells()) m_blackHoleGrid->SetFlagON(F::B_HOLE);
}

bool MatchWormhole::isOwnBlock(MatchBlock* block, const char* operation) const {
  if (block == nullptr) {
    _ERR(platform::Format(".{0}(): block is null, whitehole={1}!", operation, CellText(m_whiteHoleGird)));
    return false;
  }
  if (block->Grid() != m_blackHoleGrid) {
    _ERR(platform::Format(".{0}(): Invalid block, whitehole={1}!", operation, CellText(m_whiteHoleGird)));
    return false;
  }
  return true;
}

void MatchWormhole::onStayInBlackHole(MatchBlock* block) {
  if (!hasCells() || !isOwnBlock(block, "onStayInBlackHole")) return;
  tryWarp(block);
}

void MatchWormhole::onStayingBlackHole(MatchBlock* block) {
  if (!hasCells() || !isOwnBlock(block, "onStayingBlackHole")) return;
  if (m_blackHoleGrid->IsFlagOFF(F::B_HOLE)) {
    _ERR(platform::Format(".onStayingBlackHole(): Invalid call, {0}!", CellText(block->Grid())));
    return;
  }
  tryWarp(block);
}

void MatchWormhole::tryWarp(MatchBlock* block) {
  // A failed test changes nothing and logs nothing: the block stays on the black hole, and a later
  // staying call tries again, for example once the white cell has been freed.
  if (!m_blackHoleGrid->IsWarpToWhiteHole() || !m_whiteHoleGird->IsValidWhiteHole()) return;
  // The afterimage has to be made first, while the block is still at the black hole.
  makeBlockAfterImage(block);
  block->GetGameObject().SetWorldPosition(m_exitWorldPos);
  block->WarpTo(m_whiteHolePoint);
}

// ---- block mask ------------------------------------------------------------------------

CBlackHoleBlockMask::CBlackHoleBlockMask() : m_skillMask(kIndexMaskMax), m_singleMask(kIndexMaskMax) {}

CBlackHoleBlockMask::CBlackHoleBlockMask(MatchBrickBit brickMask, CIndexMask skillMask, CIndexMask singleMask)
    : m_brickMask(brickMask), m_skillMask(std::move(skillMask)), m_singleMask(std::move(singleMask)) {}

namespace {

// A type outside the mask is simply not in it.
bool MaskHolds(const CIndexMask& mask, int type) { return type >= 0 && type <= mask.MaximumIndex() && mask[type]; }

}  // namespace

// The kind picks the mask and the type picks the entry in it: a brick of type 3 tests the bit 1 <<
// 3 = 8 of `m_brickMask`, while a skill of type 3 reads entry 3 of `m_skillMask`. Blocks of other
// kinds are not swallowed.
bool CBlackHoleBlockMask::Has(const MatchBlock* block) const {
  if (block == nullptr) return false;
  const int type = block->UnitType();
  switch (block->UnitKind()) {
    case MatchUnitKind::BRICK:
      // The range test must come before the shift, since shifting a 32-bit value by a negative
      // count or by 32 and more is undefined.
      return type >= 0 && type < 32 && HasAny(m_brickMask, static_cast<MatchBrickBit>(1u << type));
    case MatchUnitKind::SKILL:
      return MaskHolds(m_skillMask, type);
    case MatchUnitKind::SINGLE:
      return MaskHolds(m_singleMask, type);
    default:
      return false;
  }
}

// ---- plain black hole ----------------------------------------------------------------------

void MatchBlackHole::bindListeners() {
  if (m_onTurnSwitch) return;
  const platform::Ref<MatchBlackHole> self(this);
  m_onTurnSwitch = [self](bool on) {
    if (MatchBlackHole* hole = self.Get()) hole->onChangedTurnSwitch(on);
  };
  m_onStayIn = [self](MatchBlock* block) {
    if (MatchBlackHole* hole = self.Get()) hole->onStayInBlockHole(block);
  };
  m_onStaying = [self](MatchBlock* block) {
    if (MatchBlackHole* hole = self.Get()) hole->onStayingBlockHole(block);
  };
}

void MatchBlackHole::Init(const CPoint& point, CardinalDirection /*dir*/, const CBlackHoleBlockMask& blockMasks) {
  m_point = point;
  m_blockMasks = blockMasks;
}

void MatchBlackHole::setup() {
  bindListeners();
  IMatchBoard* board = __LOGIC_::Board();
  CGrid* grid = board != nullptr ? board->Item(m_point) : nullptr;
  if (grid == nullptr) {
    _ERR(platform::Format(".setup(): black hole grid is null, {0}!", m_point));
    SetEnabled(false);
    return;
  }
  m_blackHoleGrid = grid;
  // This listener stays registered when the hole is switched off, because the call that switches
  // it on again arrives through it.
  m_blackHoleGrid->AddChangedTurnSwitchListener(m_onTurnSwitch);
}

void MatchBlackHole::enable() { enableHole(); }
void MatchBlackHole::disable() { disableHole(); }

// Both the component's enable step and the turn switch lead here. `m_enabled` turns a second call
// into a no-op, so the listeners are not added twice.
void MatchBlackHole::enableHole() {
  if (m_enabled || m_blackHoleGrid == nullptr || !IsRunningBoard(m_blackHoleGrid->Owner())) return;
  m_enabled = true;
  m_blackHoleGrid->SetFlagON(F::B_HOLE);
  m_blackHoleGrid->AddStayInListener(m_onStayIn);
  m_blackHoleGrid->AddStayingBlackHoleListener(m_onStaying);
}

void MatchBlackHole::disableHole() {
  if (!m_enabled) return;
  // Cleared before the board test, so the hole counts as off even when its board has gone and the
  // cell is left untouched.
  m_enabled = false;
  if (m_blackHoleGrid == nullptr || !IsRunningBoard(m_blackHoleGrid->Owner())) return;
  m_blackHoleGrid->SetFlagOFF(F::B_HOLE);
  m_blackHoleGrid->RemoveStayInListener(m_onStayIn);
  m_blackHoleGrid->RemoveStayingBlackHoleListener(m_onStaying);
}

void MatchBlackHole::onChangedTurnSwitch(bool on) {
  if (on) {
    enableHole();
  } else {
    disableHole();
  }
}

void MatchBlackHole::onStayInBlockHole(MatchBlock* block) {
  if (block == nullptr) {
    _ERR(platform::Format(".onStayInBlockHole(): block is null, {0}!", m_point));
    return;
  }
  trySwallow(block);
}

void MatchBlackHole::onStayingBlockHole(MatchBlock* block) {
  if (block == nullptr) {
    _ERR(platform::Format(".onStayingBlockHole(): block is null, {0}!", m_point));
    return;
  }
  // The same test as on arrival, so a block that was not swallowed then is taken on a later frame,
  // once the cell's infinite gravity holds.
  trySwallow(block);
}

void MatchBlackHole::trySwallow(MatchBlock* block) {
  if (m_blackHoleGrid == nullptr || !m_blackHoleGrid->IsInfiniteGaravity() || !m_blockMasks.Has(block)) return;
  makeBlockAfterImage(block);
  // The delay is set to zero before `Suicide`, so that the death it starts does not wait.
  block->SetDeathDelay(0.0f);
  block->Suicide(true);
}
