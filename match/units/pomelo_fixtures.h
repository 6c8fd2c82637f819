#pragma once
// The look of the board's fixtures: the barrier's idle and break, the
// holes' orientation, the after images of blocks a hole swallows or warps
// and of ships and their passengers, the fairway's ship template and the
// scene light handed to the main view.
#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "match_engine/flow/features/match_barrier.h"
#include "match/units/pomelo_fx_res.h"
#include "match_engine/flow/features/match_effects.h"
#include "match_engine/flow/features/match_fairway.h"
#include "match_engine/flow/features/match_hole.h"
#include "match_engine/flow/features/match_ship.h"
#include "match_engine/flow/features/unit_anim.h"

class MatchBlock;

class MatchBarrierFXRes final : public CPomeloFXResT<MatchBarrierFXRes, 1> {
 public:
  enum ID : int { BREAK = 0 };
  enum IDLayout : int { LAST = BREAK, COUNT = 1 };
};

class PomeloBarrier final : public MatchBarrier {
 public:
  PomeloBarrier();
  ~PomeloBarrier() override;
  // Plays the animation keeping its last pose and answers its duration; a
  // skeleton without it shows the empty pose and answers 0.
  float playAnim(const std::string& name);
  CMatchAnimPlayerCore* AnimPlayer() const { return m_animPlayer.get(); }

 protected:
  void initialize() override;
  void setup() override;
  void onVanish() override;

 private:
  platform::Routine co_release(float delay);
  void placePicture();
  std::unique_ptr<CMatchAnimPlayerCore> m_animPlayer;
};

// A copy of a unit's skeleton that plays one animation and goes.
class PomeloAfterImage final : public MatchAfterimage {
 public:
  void SetFXRes(MatchUnitFXResBase* res) { m_fxRes = res; }

 protected:
  void onFXSound(int soundID) override;
  void onFX(int fxID) override;

 private:
  platform::Ref<MatchUnitFXResBase> m_fxRes;
};

// The after image of a block a hole takes: its skeleton's copy laid flat,
// 10 units up over the hole, playing "public/wormhole_In".
PomeloAfterImage* MakeBlockAfterImage(MatchBlock* block, const glm::vec3& holePosition);

// The rotation about the vertical axis of a hole facing a direction (NORTH
// 180, WEST 90, SOUTH 0, EAST 270 degrees).
float BlackHoleYaw(CardinalDirection dir);

class PomeloBlackHole final : public MatchBlackHole {
 public:
  static constexpr const char* _BlackHoleAnimName = "public/wormhole_In";
  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  FIELDS(m_skeletonAnim)

  void Init(const CPoint& point, CardinalDirection dir, const CBlackHoleBlockMask& blockMasks) override;

 protected:
  void makeBlockAfterImage(MatchBlock* block) override;
};

class PomeloWormhole final : public MatchWormhole {
 public:
  static constexpr const char* _BlackHoleAnimName = "public/wormhole_In";
  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  FIELDS(m_skeletonAnim)

  void Init(const CPoint& blackHolePoint, CardinalDirection blackHoleDir, const CPoint& whiteHolePoint,
            CardinalDirection wormHoleDir, MatchWhiteHole* whiteHole) override;

 protected:
  void makeBlockAfterImage(MatchBlock* block) override;
};

class PomeloWhiteHole final : public MatchWhiteHole {
 public:
  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  FIELDS(m_skeletonAnim)

  void Init(CardinalDirection exitDir) override;
};

class PomeloShipManager final : public MatchShipManager {
 protected:
  void makeShipAfterImage(const WarpInfo& info) override;
  void makePassengerAfterImage(const WarpInfo& info) override;
};

class PomeloFairway final : public MatchFairway {
 protected:
  std::string getShipAssetReference() const override;
};

// Hands the stage scene's light panel to the main view, when the stage has
// a view that listens (timed-score stages have none).
class MatchSceneLightController final : public OpalAutoComponent {
 public:
  platform::Ref<platform::GameObject> LightPanel;
  FIELDS(LightPanel)

 protected:
  void setup() override;
};

void RegisterFixtureTypes();
