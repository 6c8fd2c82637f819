#pragma once
// The single obstacles. All share one damage rule: a done block passes the
// damage on, a block held for another damage ignores it, the extensions
// take it first, and what gets through is the kind's own: the cookie and
// paprika lose a life, the ash and mini ash die, the note and bat let it
// paint and hit the floor under them. The cookie also loses a life when a
// neighbouring brick breaks by a match, the ashes die when one breaks by a
// match or a hit; a dying ash throws mini ash onto up to two plain bricks.
// Notes and bats leave only through a black hole and then fly a copy of
// their picture to the goal display when they are a goal.
#include <array>
#include <memory>

#include "match/logic/pomelo_db.h"
#include "match/units/pomelo_fx_res.h"
#include "match/units/side_listeners.h"
#include "match/units/single_anim_controllers.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/block/match_single.h"

// A unit an airplane aims next to remembers the cell last locked for it,
// so the next airplane aims further along its path.
// ---- effect resources ----------------------------------------------------------------------------

class MatchSingleCookieFXRes final : public CPomeloFXResT<MatchSingleCookieFXRes, 2> {
 public:
  enum ID : int { DAMAGE = 0, BREAK = 1 };
  enum IDLayout : int { LAST = BREAK, COUNT = 2 };
};
class MatchSinglePaprikaFXRes final : public CPomeloFXResT<MatchSinglePaprikaFXRes, 2> {
 public:
  enum ID : int { ID_DAMAGE = 0, ID_BREAK = 1 };
  enum IDLayout : int { LAST = ID_BREAK, COUNT = 2 };
};
class MatchSingleAshFXRes final : public CPomeloFXResT<MatchSingleAshFXRes, 1> {
 public:
  enum ID : int { BREAK = 0 };
  enum IDLayout : int { LAST = BREAK, COUNT = 1 };
};
class MatchSingleNoteFXRes final : public CPomeloFXResT<MatchSingleNoteFXRes, 1> {
 public:
  enum ID : int { BREAK = 0 };
  enum IDLayout : int { LAST = BREAK, COUNT = 1 };
};
class MatchSingleBatFXRes final : public CPomeloFXResT<MatchSingleBatFXRes, 1> {
 public:
  enum ID : int { BREAK = 0 };
  enum IDLayout : int { LAST = BREAK, COUNT = 1 };
};

class IAirplaneLockON {
 public:
  virtual ~IAirplaneLockON() = default;
  virtual CGrid* LastLockON() const = 0;
  virtual void SetLastLockON(CGrid* grid) = 0;
};

class MatchSingleBase : public MatchSingle {
 public:
  int GoalHash() const override { return UnitType() * 16 + static_cast<int>(MatchGoalKind::SINGLE); }
  IMatchBlockAnimController* BlockAnimCTRL() const override { return m_animCtrl.Get(); }
  MatchSingleAnimControlBase* AnimCtrl() const { return m_animCtrl.Get(); }
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void joinAvailableBlock() override;
  void leaveAvailableBlock() override;

 protected:
  void initialize() override;
  void destroySceneObject() override;
  // What a damage that got past the extensions does: -1 the single died,
  // 0 it held, above 0 the damage goes on to the layer below.
  virtual int respond(const CDamageInfoPtr& dmg) = 0;
  // The single dies by `dmg`.
  virtual void dieBy(const CDamageInfoPtr& dmg);
  // A multi-life single (cookie, paprika): its lives from the spawn, kept
  // in `skinLife` and shown by its skin.
  void setUpLives(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo, int& skinLife);
  // One of those lives lost to `dmg`: -1 when it was the last and the
  // single died, else 0.
  int loseLife(int& skinLife, const CDamageInfoPtr& dmg);

 private:
  platform::Ref<MatchSingleAnimControlBase> m_animCtrl;
};

// The cookie's and the ashes' neighbour listening: one listener on the
// playground layer of each side neighbour, only while the block rests on
// a switched-on cell.
class MatchListeningSingle : public MatchSingleBase {
 public:
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void OnChangedTurnSwitch(bool on) override;
  bool IsListening() const;

 protected:
  void initialize() override;
  void prepareMove() override;
  void cleanup() override;
  void dieBy(const CDamageInfoPtr& dmg) override;
  // A neighbour's BROKEN message, with the direction it enters the cell by.
  virtual void onNeighbourBroken(const CGridBrokenMsg& msg, MatchMilepost entry) = 0;
  void armStopCallback();
  void listen();
  void stopListening();

 private:
  CSideListeners m_sides;
};

class MatchSingleCookie final : public MatchListeningSingle {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::COOKIE); }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  void PredictDamage(const CDamageInfoPtr& dmg) override;
  int SkinLife() const { return m_skinLife; }

 protected:
  int respond(const CDamageInfoPtr& dmg) override;
  void onNeighbourBroken(const CGridBrokenMsg& msg, MatchMilepost entry) override;
  void postMarking() override;
  void preClearMarking() override;
  void onUpdate() override { m_damagedIDs.Run(); }
  bool updatesEveryFrame() const override { return !m_damagedIDs.IsEmpty(); }

 private:
  int m_skinLife = 1;
  CDamageIDContainer m_damagedIDs;
};

class MatchSinglePaprika final : public MatchSingleBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::PAPRIKA); }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  int SkinLife() const { return m_skinLife; }

 protected:
  int respond(const CDamageInfoPtr& dmg) override;

 private:
  int m_skinLife = 1;
};

class MatchSingleAshBase : public MatchListeningSingle {
 public:
  // Never in the database's single table.
  void joinAvailableBlock() override {}
  void leaveAvailableBlock() override {}

 protected:
  int respond(const CDamageInfoPtr& dmg) override;
  void onNeighbourBroken(const CGridBrokenMsg& msg, MatchMilepost entry) override;
};

class MatchSingleAsh final : public MatchSingleAshBase {
 public:
  // Each throw's flight, drawn as a mini ash.
  static constexpr const char* kThrowName = "MiniAshProjectile";
  static constexpr const char* kThrowSprite = "match/single_5";

  int UnitType() const override { return static_cast<int>(MatchSingleType::ASH); }

 protected:
  // Throws mini ash onto up to two random plain bricks.
  void death_in() override;
};

class MatchSingleMiniAsh final : public MatchSingleAshBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::MINI_ASH); }
};

class MatchSingleNoteBase : public MatchSingleBase, public IAirplaneLockON {
 public:
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;
  CGrid* LastLockON() const override { return m_lastLockON; }
  void SetLastLockON(CGrid* grid) override;
  // The weight of the goal copy's path (negative bends it the other way).
  float LastGoalWeight() const { return m_lastGoalWeight; }

 protected:
  void initialize() override;
  int respond(const CDamageInfoPtr& dmg) override;
  void vanish() override;
  void death_in() override;

 private:
  void forgetLockON();
  void flyGoalCopy();

  CGrid* m_lastLockON = nullptr;  // cells never move while the board lives
  CGrid::LockONListener m_lockListener;
  float m_lastGoalWeight = 0.0f;
};

class MatchSingleNote final : public MatchSingleNoteBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::NOTE); }
};

class MatchSingleBat final : public MatchSingleNoteBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchSingleType::BAT); }
};
