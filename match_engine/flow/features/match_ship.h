#pragma once
// Ships: a ship sails a route of fairway cells, one cell after each user
// turn, carrying the block that lies on it. The ship manager is the stage's
// between-turn process: after a turn, once the board has settled, it lifts
// every passenger off its cell, sends every running ship on to its next
// fairway and only then puts the passengers onto the cells ahead, so a ship
// may sail onto the cell another ship leaves in the same step. A moving
// ship keeps the board unsettled, so the process's `Exit` (and the player's
// input) waits until every ship and passenger has arrived.
#include <cstdint>
#include <functional>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/index_container.h"
#include "match_engine/board/match_ship_interface.h"
#include "match_engine/flow/turns/turn_controls.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"

class CGrid;
class MatchBlock;
class MatchShip;

class MatchShipMovement : public OpalComponent {
 public:
  using StoppedListener = std::function<void()>;

  static constexpr float m_depthY = -10.0f;

  void StartMove(float lapTime);
  void Run();
  void Finish();
  // At most one; an empty one clears it.
  void SetOnStoppedListener(StoppedListener onStopped) { m_onStopped = std::move(onStopped); }

  bool IsMoving() const { return m_moving; }
  const glm::vec3& TargetPos() const { return m_targetPos; }
  void SetOwnerShip(MatchShip* ship) { m_ownerShip = ship; }

 private:
  void stop();

  bool m_moving = false;
  float m_lapTime = 0.0f;
  glm::vec3 m_targetPos{0.0f};
  platform::Ref<MatchShip> m_ownerShip;
  glm::vec3 m_vecVelocity{0.0f};
  float m_elapsed = 0.0f;
  StoppedListener m_onStopped;
};

class MatchShip : public OpalComponent, public IMatchShip, public IIndexedValue<MatchShip> {
 public:
  static constexpr float WORLD_Y = -50.0f;

  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

  void EnginStart(IMatchFairway* fairway) override;
  void EnginStop(IMatchFairway* fairway, bool show) override;
  // Weighs anchor and sails to the next fairway of the route; a move still
  // running is finished (and anchored) first.
  void GoToNext();
  IMatchFairway* Fairway() const { return m_currentFairway.Get(); }
  // The scene object of a copy of the ship's skeleton, for afterimages;
  // none without a skeleton.
  platform::GameObject* CloneSkelAnim() const;
  void Run();
  // Clears track 0, plays the animation there and answers its length; 0
  // when the skeleton has none of that name.
  float playAnim(const std::string& name, bool loop);

  MatchShipMovement* Movement() const { return m_movement.Get(); }
  platform::SkeletonAnimation* SkelAnim() const { return m_skeletonAnim.Get(); }
  // Shown or hidden; a skeleton on an object of its own is switched with it.
  void Show(bool show);
  bool IsShown() const { return m_shown; }
  // Anchored at the cell: the cell's ship at anchor (what the fairway does
  // with a new ship).
  void Anchor(CGrid* grid);

  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

 private:
  void bindFreeze();
  void unbindFreeze();
  void castAnchor();
  void weighAnchor();
  CGrid* currentGrid() const;

  int m_index = -1;
  bool m_shown = true;
  platform::Ref<IMatchFairway> m_currentFairway;
  platform::Ref<MatchShipMovement> m_movement;
  // The cell it is anchored at; cells belong to the board, which outlives
  // the stage's ships while the stage runs (checked against the running
  // board before use).
  CGrid* m_anchorGrid = nullptr;
  // The completion listener on the skeleton's state (of that serial).
  std::uint32_t m_completeId = 0;
  std::uint32_t m_completeSerial = 0;
  bool m_completeBound = false;

 public:
  FIELDS(m_skeletonAnim)
};

// The block a ship carries away from a fairway in the step under way.
struct PassengerInfo {
  platform::Ref<IMatchFairway> m_fairway;
  platform::Ref<MatchBlock> m_passenger;
};

// Where a warping ship (and its passenger) vanished, for their afterimages.
struct WarpInfo {
  platform::Ref<MatchShip> m_ship;
  glm::vec3 m_shipPosition{0.0f};
  platform::Ref<MatchBlock> m_passenger;
  glm::vec3 m_passengerPosition{0.0f};
};

class MatchShipManager : public OpalSingletonBehaviour<MatchShipManager>, public IUserTurnProcess {
 public:
  static constexpr const char* m_warpAnimName = "public/wormhole_In";
  static constexpr const char* m_shipWarpAnimName = "warp";

  void Regisger(MatchShip* ship);
  void Join(MatchShip* ship);
  void Leave(MatchShip* ship);
  void Enter() override;
  void Exit() override;
  // Hides every ship of the table, last to first.
  void Cleanup();
  void ValidTest() {}

  bool IsMoving() const { return m_moving; }
  int ShipCount() const { return static_cast<int>(m_shipTable.size()); }
  int RunningCount() const { return m_availableShips.Count(); }
  bool IsRegistered() const { return m_registered; }

  void Update() override;

 protected:
  void setup() override;
  virtual void makeShipAfterImage(const WarpInfo& info);
  virtual void makePassengerAfterImage(const WarpInfo& info);

 private:
  void step();
  void placePassengers();
  platform::Routine co_register();
  platform::Routine co_afterImages();

  bool m_moving = false;
  bool m_registered = false;
  std::vector<platform::Ref<MatchShip>> m_shipTable;
  CIndexedContainer<MatchShip, platform::Ref<MatchShip>> m_availableShips;
  std::vector<PassengerInfo> m_passengerInfos;
  std::vector<WarpInfo> m_warpInfos;
};
