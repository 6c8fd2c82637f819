/*
 * Moves ships from fairway to fairway and carries the block standing on each ship's cell along.
 * The manager keeps the registered ships in one list and those whose engine runs in another. Enter
 * sends the running ones off through GoToNext, Update then advances their moves frame by frame,
 * and each arrival comes back through a callback that anchors the ship at its new cell. Which cell
 * a ship touches follows from its current fairway, so it matters when that is read and when it is
 * replaced. Warp fairways also leave afterimages at the positions held before the jump.
 */
#include "match_engine/flow/features/match_ship.h"

#include <glm/geometric.hpp>

#include "match_engine/board/board_space.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match_engine/flow/block/match_block.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/core/clock.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

namespace {

// Compared with a squared length, so a target within 0.001 units counts as already reached.
constexpr float kStillSquared = 0.000001f;
constexpr float kShipAfterimageY = 9.0f;
// One unit above the ship's afterimage, so the two copies do not share a height.
constexpr float kPassengerAfterimageY = 10.0f;

// Ships touch a cell only while its board is the one running.
bool IsRunningBoard(const CGrid* grid) { return grid != nullptr && __LOGIC_::Board() == grid->Owner(); }

MatchLogicCore* Logic() { return MatchLogicCore::IsExist() ? MatchLogicCore::Inst() : nullptr; }

// Keeps x and z, the board's plane, and replaces only the height.
glm::vec3 AtShipHeight(const glm::vec3& position) { return {position.x, MatchShip::WORLD_Y, position.z}; }

}  // namespace

// ---- movement -------------------------------------------------------------------------

void MatchShipMovement::StartMove(float lapTime) {
  // A move under way is neither restarted nor redirected; GoToNext calls Finish first for that
  // reason.
  if (m_moving) return;
  MatchShip* ship = m_ownerShip.Get();
  IMatchFairway* fairway = ship != nullptr ? ship->Fairway() : nullptr;
  CGrid* grid = fairway != nullptr ? fairway->Grid() : nullptr;
  if (grid == nullptr) {
    _ERR(".StartMove(): Reject, no fairway to sail to!");
    return;
  }
  __LOGIC_::InStabilization = false;
  m_lapTime = lapTime;
  m_moving = true;
  // The target is the cell of the ship's current fairway, so the caller must have switched the
  // ship to the new fairway before starting the move.
  m_targetPos = CBoardSpace::Current().PointToWorld(grid->Point(), MatchShip::WORLD_Y);
  platform::GameObject& object = GetGameObject();
  const glm::vec3 difference = m_targetPos - object.WorldPosition();
  // With no distance or no time there is nothing to divide. The elapsed time is set to the full
  // lap, so the next Run ends the move and the listener is still called from there, not from
  // inside StartMove.
  if (glm::dot(difference, difference) <= kStillSquared || lapTime <= 0.0f) {
    m_vecVelocity = glm::vec3(0.0f);
    m_elapsed = lapTime;
    return;
  }
  // Units per second: 2 units in a lap of 0.25 s give 8, so a frame of 0.05 s advances the ship by
  // 0.4.
  m_vecVelocity = difference / lapTime;
  // The lift comes after the difference was taken, so the velocity does not work it off; it lasts
  // until stop puts the ship on the target.
  object.SetWorldPosition(object.WorldPosition() + glm::vec3(0.0f, m_depthY, 0.0f));
  m_elapsed = 0.0f;
}

void MatchShipMovement::Run() {
  if (!m_moving) return;
  // Cleared again on every frame of the move, so a true set in between does not outlast the next
  // frame.
  __LOGIC_::InStabilization = false;
  const float delta = static_cast<float>(platform::Time::DeltaTime());
  m_elapsed += delta;
  // The frame that reaches the lap time snaps to the target instead of stepping past it: with a
  // lap of 0.25 s and frames of 0.1 s, two frames step and the third, at 0.3 s, stops.
  if (m_elapsed < m_lapTime) {
    platform::GameObject& object = GetGameObject();
    object.SetWorldPosition(object.WorldPosition() + m_vecVelocity * delta);
    return;
  }
  stop();
}

void MatchShipMovement::Finish() {
  if (m_moving) stop();
}

void MatchShipMovement::stop() {
  // Cleared before the listener runs, because StartMove turns down a call while this is set.
  m_moving = false;
  GetGameObject().SetWorldPosition(m_targetPos);
  // The callback may replace itself.
  const StoppedListener onStopped = m_onStopped;
  if (onStopped) onStopped();
}

// ---- ship -------------------------------------------------------------------------------

void MatchShip::initialize() {
  MatchShipMovement* movement = GetGameObject().GetComponent<MatchShipMovement>();
  if (movement == nullptr) movement = &platform::World::Current()->AddComponent<MatchShipMovement>(GetGameObject());
  movement->SetOwnerShip(this);
  m_movement = movement;
}

void MatchShip::setup() {
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  if (skel == nullptr) return;
  // bindFreeze needs the animation state, so a skeleton that is not ready is initialized first.
  if (!skel->IsValid()) skel->Initialize(false);
  bindFreeze();
}

// A finished animation holds its last frame: the skeleton stops updating
// and keeps its state.
void MatchShip::bindFreeze() {
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  platform::AnimationState* state = skel != nullptr ? skel->GetAnimationState() : nullptr;
  if (state == nullptr || m_completeBound) return;
  // The handler lives in the animation state, not in the ship, so it holds a checked reference to
  // the skeleton and nothing of the ship.
  const platform::Ref<platform::SkeletonAnimation> target(skel);
  m_completeId = state->Complete().Add([target](platform::TrackEntry& /*entry*/) {
    platform::SkeletonAnimation* frozen = target.Get();
    if (frozen == nullptr) return;
    // Must precede the disabling, which would otherwise clear the state and lose the last frame.
    frozen->SetClearStateOnDisable(false);
    frozen->SetEnabled(false);
  });
  // The id means something only for the state it was added to; the serial tells later whether the
  // skeleton still has that state.
  m_completeSerial = skel->StateSerial();
  m_completeBound = true;
}

void MatchShip::unbindFreeze() {
  if (!m_completeBound) return;
  m_completeBound = false;
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  // After the skeleton has been given a new state, the stored id could belong to another handler
  // there, so nothing is removed.
  if (skel == nullptr || skel->StateSerial() != m_completeSerial || skel->GetAnimationState() == nullptr) return;
  skel->GetAnimationState()->Complete().Remove(m_completeId);
}

void MatchShip::onDestroy() {
  unbindFreeze();
  if (!m_currentFairway.IsNull() && MatchShipManager::IsExist()) MatchShipManager::Ext()->Leave(this);
  // Another ship may have anchored at this cell since; its entry is left alone.
  if (IsRunningBoard(m_anchorGrid) && m_anchorGrid->ShipAtAnchor() == this) m_anchorGrid->SetShipAtAnchor(nullptr);
  m_anchorGrid = nullptr;
}

void MatchShip::Show(bool show) {
  m_shown = show;
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  // A skeleton on the ship's own object is not switched, as that would deactivate the ship and its
  // movement too. The wish is still recorded in m_shown.
  if (skel != nullptr && &skel->GetGameObject() != &GetGameObject()) skel->GetGameObject().SetActive(show);
}

CGrid* MatchShip::currentGrid() const {
  IMatchFairway* fairway = Fairway();
  CGrid* grid = fairway != nullptr ? fairway->Grid() : nullptr;
  return IsRunningBoard(grid) ? grid : nullptr;
}

void MatchShip::Anchor(CGrid* grid) {
  m_anchorGrid = grid;
  if (grid != nullptr) grid->SetShipAtAnchor(this);
}

void MatchShip::EnginStart(IMatchFairway* fairway) {
  Show(true);
  // Set before currentGrid is asked, which reads the cell from this fairway.
  m_currentFairway = fairway;
  if (CGrid* grid = currentGrid()) {
    m_anchorGrid = grid;
    grid->NoEntryOFF();
  }
  if (MatchShipManager::IsExist()) MatchShipManager::Ext()->Join(this);
}

void MatchShip::EnginStop(IMatchFairway* /*fairway*/, bool show) {
  // Done while the fairway is still set; once it is null, currentGrid finds no cell. m_anchorGrid
  // stays, so onDestroy can still take the ship off its cell.
  if (CGrid* grid = currentGrid()) grid->NoEntryON();
  m_currentFairway = nullptr;
  if (MatchShipManager::IsExist()) MatchShipManager::Ext()->Leave(this);
  // True leaves the visibility as it is; it does not show a hidden ship.
  if (!show) Show(false);
}

void MatchShip::weighAnchor() {
  CGrid* grid = currentGrid();
  if (grid == nullptr) return;
  // Gives up the cell only if this ship still holds it.
  if (grid->ShipAtAnchor() == this) grid->SetShipAtAnchor(nullptr);
  grid->NoEntryON();
  m_anchorGrid = nullptr;
}

void MatchShip::castAnchor() {
  CGrid* grid = currentGrid();
  if (grid == nullptr) return;
  Anchor(grid);
  grid->NoEntryOFF();
}

void MatchShip::GoToNext() {
  MatchShipMovement* movement = m_movement.Get();
  IMatchFairway* fairway = Fairway();
  if (movement == nullptr || fairway == nullptr) {
    _ERR(".GoToNext(): Reject, engine stopped!");
    return;
  }
  // Ends an unfinished move at its target first. Its listener then anchors the ship there, so the
  // cell weighed below is the one it was sailing to.
  if (movement->IsMoving()) movement->Finish();
  fairway = Fairway();
  IMatchFairway* next = fairway->Next();
  if (next == nullptr || next->Grid() == nullptr) {
    _ERR(".GoToNext(): Reject, no fairway to sail to!");
    return;
  }
  // Must come before the fairway is replaced, since it releases the cell of the old one.
  weighAnchor();
  // The sail starts from the old fairway's InPosition, wherever the ship stood before; step has
  // saved the earlier position for a warp's afterimage.
  GetGameObject().SetWorldPosition(AtShipHeight(fairway->InPosition()));
  m_currentFairway = next;
  const platform::Ref<MatchShip> self(this);
  movement->SetOnStoppedListener([self] {
    MatchShip* ship = self.Get();
    if (ship == nullptr) return;
    // Drops the listener so that it serves one arrival; stop runs a copy, so this does not destroy
    // the function being executed.
    if (MatchShipMovement* own = ship->Movement()) own->SetOnStoppedListener(nullptr);
    ship->castAnchor();
  });
  movement->StartMove(MatchBlock::__BlockMoveLapTime);
}

void MatchShip::Run() {
  if (MatchShipMovement* movement = m_movement.Get()) movement->Run();
}

platform::GameObject* MatchShip::CloneSkelAnim() const {
  if (m_skeletonAnim.IsNull()) return nullptr;
  platform::SkeletonAnimation* copy = CSkeletonHelper::Clone(m_skeletonAnim.Get());
  return copy != nullptr ? &copy->GetGameObject() : nullptr;
}

float MatchShip::playAnim(const std::string& name, bool loop) {
  platform::SkeletonAnimation* skel = m_skeletonAnim.Get();
  platform::AnimationState* state = skel != nullptr ? skel->GetAnimationState() : nullptr;
  if (state == nullptr || skel->GetSkeletonData() == nullptr) return 0.0f;
  const platform::SkeletonAnimationData* animation = skel->GetSkeletonData()->FindAnimation(name);
  if (animation == nullptr) return 0.0f;
  // Undoes the freeze a finished animation leaves, or the new one would not advance.
  skel->SetEnabled(true);
  // With the track emptied, the new animation starts without mixing from the previous one.
  state->ClearTrack(0);
  state->SetAnimation(0, name, loop);
  return animation->duration;
}

// ---- manager ------------------------------------------------------------------------------

void MatchShipManager::setup() { platform::StartRoutine(*this, co_register()); }

platform::Routine MatchShipManager::co_register() {
  while (!__LOGIC_::IsPlaying()) co_yield platform::WaitNextFrame{};
  // One frame more after play begins. Ships must be in the table by then: if it is empty the
  // manager does not register for turn intervals, and this routine does not try again.
  co_yield platform::WaitNextFrame{};
  if (m_shipTable.empty()) co_return;
  MatchLogicCore* logic = Logic();
  if (logic == nullptr) co_return;
  logic->RegisterTurnInterval(this);
  m_registered = true;
}

void MatchShipManager::Regisger(MatchShip* ship) {
  if (ship != nullptr) m_shipTable.emplace_back(ship);
}

void MatchShipManager::Join(MatchShip* ship) {
  const platform::Ref<MatchShip> target(ship);
  if (target.IsNull() || m_availableShips.Has(target)) return;
  // Only the first ship announces the interval and only the last one to leave ends it. With two
  // ships that makes one Going and one Stopping; the early returns for a repeated Join or Leave
  // keep the pair matched.
  if (m_availableShips.Count() == 0) {
    if (MatchLogicCore* logic = Logic()) logic->TurnIntervalGoing();
  }
  m_availableShips.Add(target);
}

void MatchShipManager::Leave(MatchShip* ship) {
  const platform::Ref<MatchShip> target(ship);
  if (!m_availableShips.Has(target)) return;
  m_availableShips.Remove(target);
  if (m_availableShips.Count() != 0) return;
  if (MatchLogicCore* logic = Logic()) logic->TurnIntervalStopping();
}

void MatchShipManager::Enter() {
  if (m_availableShips.Count() == 0) return;
  m_moving = true;
  step();
}

// Stops the updates only. A ship caught midway stays marked as moving, and its next GoToNext
// finishes that move.
void MatchShipManager::Exit() { m_moving = false; }

void MatchShipManager::step() {
  for (int i = m_availableShips.Count() - 1; i >= 0; --i) {
    MatchShip* ship = m_availableShips[i].Get();
    IMatchFairway* fairway = ship != nullptr ? ship->Fairway() : nullptr;
    if (fairway == nullptr) continue;
    CGrid* grid = fairway->Grid();
    MatchBlock* passenger = IsRunningBoard(grid) ? grid->Block<MatchBlock>() : nullptr;
    if (passenger != nullptr) {
      // Passengers are only collected here, with the fairway they leave from, because GoToNext
      // below already moves the ship on to the next one.
      passenger->PrepareTranslate();
      m_passengerInfos.push_back({platform::Ref<IMatchFairway>(fairway), platform::Ref<MatchBlock>(passenger)});
    }
    if (fairway->MoveType() == FairwayMove::WARP) {
      WarpInfo warp;
      warp.m_ship = ship;
      // Saved before GoToNext and placePassengers move the objects, as the afterimages belong
      // where they stood.
      warp.m_shipPosition = ship->GetGameObject().WorldPosition();
      if (passenger != nullptr) {
        warp.m_passenger = passenger;
        warp.m_passengerPosition = passenger->GetGameObject().WorldPosition();
      }
      m_warpInfos.push_back(warp);
    }
    ship->GoToNext();
  }
  placePassengers();
  if (!m_warpInfos.empty()) platform::StartRoutine(*this, co_afterImages());
}

// Only after every passenger has left its cell, so one may take the cell
// another leaves.
void MatchShipManager::placePassengers() {
  for (const PassengerInfo& info : m_passengerInfos) {
    IMatchFairway* fairway = info.m_fairway.Get();
    MatchBlock* block = info.m_passenger.Get();
    if (fairway == nullptr || block == nullptr) continue;
    // Put at the entry first, so the translation to the next point starts from there.
    block->GetGameObject().SetWorldPosition(fairway->InPosition());
    block->Translate(fairway->NextPoint());
  }
  m_passengerInfos.clear();
}

platform::Routine MatchShipManager::co_afterImages() {
  for (const WarpInfo& info : m_warpInfos) {
    if (!info.m_ship.IsNull()) makeShipAfterImage(info);
    if (!info.m_passenger.IsNull()) makePassengerAfterImage(info);
  }
  co_yield platform::WaitNextFrame{};
  m_warpInfos.clear();
}

void MatchShipManager::Update() {
  if (!m_moving) return;
  for (int i = m_availableShips.Count() - 1; i >= 0; --i) {
    if (MatchShip* ship = m_availableShips[i].Get()) ship->Run();
  }
}

// Goes through all registered ships, including those whose engine is stopped.
void MatchShipManager::Cleanup() {
  for (auto it = m_shipTable.rbegin(); it != m_shipTable.rend(); ++it) {
    if (MatchShip* ship = it->Get()) ship->Show(false);
  }
}

namespace {

// The afterimage on a copy of a skeleton: turned into the board's plane,
// played once and gone when the animation ends.
void LeaveAfterimage(platform::GameObject* copy, const char* name, const glm::vec3& at, const char* animation) {
  if (copy == nullptr) return;
  platform::World& world = *platform::World::Current();
  MatchAfterimage& afterimage = world.AddComponent<MatchAfterimage>(*copy);
  copy->GetTransform().localRotation = CMatchConstant::__XROT_90();
  copy->SetName(name);
  copy->SetWorldPosition(at);
  afterimage.Vanish(afterimage.PlayAnim(animation, false));
}

}  // namespace

void MatchShipManager::makeShipAfterImage(const WarpInfo& info) {
  MatchShip* ship = info.m_ship.Get();
  if (ship == nullptr) return;
  const glm::vec3 at(info.m_shipPosition.x, kShipAfterimageY, info.m_shipPosition.z);
  LeaveAfterimage(ship->CloneSkelAnim(), "ShipAfterimage", at, m_shipWarpAnimName);
}

void MatchShipManager::makePassengerAfterImage(const WarpInfo& info) {
  MatchBlock* block = info.m_passenger.Get();
  // Blocks whose controller is of another kind, or that have none, leave no afterimage.
  auto* anim = block != nullptr ? dynamic_cast<MatchAnimControllerCore*>(block->BlockAnimCTRL()) : nullptr;
  if (anim == nullptr) return;
  const glm::vec3 at(info.m_passengerPosition.x, kPassengerAfterimageY, info.m_passengerPosition.z);
  LeaveAfterimage(anim->CloneSkelAnim(), "PassengerAfterimage", at, m_warpAnimName);
}
