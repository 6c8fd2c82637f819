#pragma once
// A barrier: a wall between two neighbouring cells, kept as side bits of
// both. It listens for hits and barrier hits on both cells and breaks when
// one barrier id reaches it twice while its id memory holds (the memory
// forgets every id one second after the last new one); hits of different
// damage events never break it, and a negative id never counts.
#include <array>
#include <cstdint>

#include "framework/app/core/opal_component.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/flow/features/unit_anim.h"

enum class BarrierType : std::int32_t { HORI = 0, VERT = 1 };

class MatchBarrier : public OpalComponent, public IMatchAnimController {
 public:
  static constexpr int LAYER_DEFAULT = static_cast<int>(MatchBarrierAnimLayer::DEFAULT);

  // HORI: between the point's cell and the cell below it; VERT: between it
  // and the cell to its left. Refused (logged, nothing placed) when either
  // cell is missing.
  bool Init(const CPoint& point, BarrierType type);

  platform::SkeletonAnimation* SkelAnim() const override { return m_skeletonAnim.Get(); }
  platform::Component* Behaviour() override { return this; }
  void SetSkeletonAnim(platform::SkeletonAnimation* skel) { m_skeletonAnim = skel; }

  bool IsPlaced() const { return m_myGrid != nullptr; }
  CGrid* MyGrid() const { return m_myGrid; }
  CGrid* GridBy() const { return m_gridBy; }
  BarrierType Type() const { return m_type; }

  void Update() override { m_dmgIDs.Run(); }

 protected:
  // Base: destroys the barrier's object; the game's barrier plays its
  // break first and pools the object.
  virtual void onVanish();
  // A barrier that goes with its stage leaves the board's cells alone: the
  // board may already be gone.
  void onDestroy() override;

  platform::Ref<platform::SkeletonAnimation> m_skeletonAnim;
  CGrid* m_myGrid = nullptr;  // cells belong to the board, which outlives the barrier
  CGrid* m_gridBy = nullptr;
  BarrierType m_type = BarrierType::HORI;
  CDamageIDContainer m_dmgIDs;

 private:
  void onHit(const CDamageInfoPtr& dmg);
  void strike(int barrierID);
  void vanish();
  // Side bits and listeners off; true when the barrier was placed.
  bool unplace();
  CardinalDirectionBit myBit() const;
  CardinalDirectionBit byBit() const;

  CGrid::HitListener m_onHit;
  CGrid::BarrierHitListener m_onBarrierHit;
  // The generator's issue count when each remembered id arrived, to tell a
  // second arrival from a reuse of the id after the generator wrapped.
  std::array<std::uint64_t, CDamageInfo::MAX_ID + 1> m_issuedAt{};

 public:
  FIELDS(m_skeletonAnim, m_type)
};
