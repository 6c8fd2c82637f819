#pragma once
// The two kinds of hole on board cells. A wormhole joins a black-hole cell
// to a white-hole cell elsewhere: a block that comes to rest on the black
// hole comes out of the white hole as soon as the white hole is free. A
// plain black hole swallows, at once, every block of the kinds in its mask
// that comes to rest on it.
//
// Holes act only through the cell flags `B_HOLE` and `W_HOLE`, the cells'
// listeners and the block's stop state, which tells a black-hole cell's
// listeners when a block arrives and on every later frame it stays there.
// A hole whose cell is missing from the board logs at set-up and switches
// itself off: nothing it does later may reach for that cell.
#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/bit_mask.h"
#include "framework/foundation/delegates.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_directions.h"
#include "match_engine/board/match_point.h"
#include "match_engine/flow/stage/engine_state.h"
#include "platform/object/object.h"

class MatchBlock;

// A particle effect as the holes play it; the presentation layer's
// particle systems implement it.
class IHoleParticle {
 public:
  virtual ~IHoleParticle() = default;
  virtual void Play() = 0;
  virtual void Stop() = 0;
};

// The white hole's presentation: its exit particle.
class MatchWhiteHole : public OpalComponent {
 public:
  // Set in the editor; may be absent.
  platform::Ref<IHoleParticle> m_exitParticle;

  virtual void Init(CardinalDirection exitDir);
  void PlayExitFX();
  void StopExitFX();

 protected:
  void onDestroy() override;
};

class MatchWormhole : public OpalComponent {
 public:
  // Set in the editor; may be absent.
  platform::Ref<IHoleParticle> m_entryParticle;

  // The stage's wormhole template calls it before the object is activated;
  // the black-hole direction only turns the game's presentation.
  virtual void Init(const CPoint& blackHolePoint, CardinalDirection blackHoleDir, const CPoint& whiteHolePoint,
                    CardinalDirection wormHoleDir, MatchWhiteHole* whiteHole);
  void PlayInfinityGravityFX();
  void StopInfinityGravityFX();

  const CPoint& WhiteHolePoint() const { return m_whiteHolePoint; }
  const CPoint& BlackHolePoint() const { return m_blackHolePoint; }
  bool HoleEnabled() const { return m_enabled; }
  const glm::vec3& ExitWorldPos() const { return m_exitWorldPos; }

 protected:
  void setup() override;
  void enable() override;
  void disable() override;

  // The game leaves an afterimage of the block at the black hole.
  virtual void makeBlockAfterImage(MatchBlock* block) = 0;

 private:
  // The listeners hold a handle to the hole, never the hole itself: a cell
  // may outlive it.
  void bindListeners();
  bool hasCells() const { return m_blackHoleGrid != nullptr && m_whiteHoleGird != nullptr; }
  void onChangedTurnSwitch(bool on);
  void onWhiteHoleIn(MatchGridUnit* unit);
  void onWhiteHoleOut(MatchGridUnit* unit);
  void onStayInBlackHole(MatchBlock* block);
  void onStayingBlackHole(MatchBlock* block);
  bool isOwnBlock(MatchBlock* block, const char* operation) const;
  void tryWarp(MatchBlock* block);
  void showHoles(bool show);

  CPoint m_blackHolePoint;
  CPoint m_whiteHolePoint;
  CardinalDirection m_wormHoleDir = CardinalDirection::NORTH;
  bool m_enabled = false;
  // Cells never move while their board lives, and the holes end with the
  // stage before its board goes.
  CGrid* m_blackHoleGrid = nullptr;
  CGrid* m_whiteHoleGird = nullptr;
  glm::vec3 m_exitWorldPos{0.0f};
  platform::Ref<MatchWhiteHole> m_whiteHole;

  CGrid::TurnSwitchListener m_onTurnSwitch;
  CGrid::UnitListener m_onWhiteIn;
  CGrid::UnitListener m_onWhiteOut;
  CGrid::BlockListener m_onStayIn;
  CGrid::BlockListener m_onStaying;
};

// Which blocks a plain black hole swallows.
class CBlackHoleBlockMask {
 public:
  CBlackHoleBlockMask();
  CBlackHoleBlockMask(MatchBrickBit brickMask, CIndexMask skillMask, CIndexMask singleMask);

  bool Has(const MatchBlock* block) const;

  MatchBrickBit m_brickMask = MatchBrickBit::NONE;
  CIndexMask m_skillMask;
  CIndexMask m_singleMask;
};

class MatchBlackHole : public OpalComponent {
 public:
  // The direction only turns the game's presentation.
  virtual void Init(const CPoint& point, CardinalDirection dir, const CBlackHoleBlockMask& blockMasks);

  const CPoint& Point() const { return m_point; }
  bool HoleEnabled() const { return m_enabled; }

 protected:
  void setup() override;
  void enable() override;
  void disable() override;

  virtual void makeBlockAfterImage(MatchBlock* block) = 0;

 private:
  void bindListeners();
  void enableHole();
  void disableHole();
  void onChangedTurnSwitch(bool on);
  void onStayInBlockHole(MatchBlock* block);
  void onStayingBlockHole(MatchBlock* block);
  void trySwallow(MatchBlock* block);

  CPoint m_point;
  CGrid* m_blackHoleGrid = nullptr;  // the board's cell; see MatchWormhole
  bool m_enabled = false;
  CBlackHoleBlockMask m_blockMasks;

  CGrid::TurnSwitchListener m_onTurnSwitch;
  CGrid::BlockListener m_onStayIn;
  CGrid::BlockListener m_onStaying;
};
