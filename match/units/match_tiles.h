#pragma once
// The game's floor tiles. Grass paints; honey lies under a block and loses
// a life when the block above breaks or a skill hits it; bubbles take the
// place of a block; covers lie over a block and pin it. Bubbles, covers
// and their multi-life forms also lose a life when a neighbouring brick or
// skill block breaks by a match or a hit (barriers permitting), except for
// a break by a damage already announced on their own cell. All but grass
// spread once per turn through their outline controller and the tile
// manager's containers; the multi-life kinds may give a life back instead.
#include <array>
#include <memory>
#include <string>

#include "match/units/pomelo_fx_res.h"
#include "match/units/pomelo_tile_manager.h"
#include "match/units/side_listeners.h"
#include "match/logic/tile_helper.h"
#include "match_engine/board/damage_info.h"
#include "match_engine/board/grid.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/board/outline_unit.h"
#include "match_engine/flow/features/unit_anim.h"

// ---- presentation ------------------------------------------------------------------------

enum class MatchTileBasicAnimType : int { SPAWN = 0, BREAK = 1 };
enum class MatchTilePaintAnimType : int { SPAWN = 0 };
enum class MatchTileSuperAnimType : int { SPAWN = 0, BREAK = 1, DEC_HP = 2, INC_HP = 3 };

// ---- effect resources ----------------------------------------------------------------------------

class MatchTileGrassFXRes final : public CPomeloFXResT<MatchTileGrassFXRes, 1> {
 public:
  enum ID : int { CREATE = 0 };
  enum IDLayout : int { LAST = CREATE, COUNT = 1 };
};
class MatchTileHoneyFXRes final : public CPomeloFXResT<MatchTileHoneyFXRes, 2> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1 };
  enum IDLayout : int { LAST = DELETE, COUNT = 2 };
};
class MatchTileBubbleFXRes final : public CPomeloFXResT<MatchTileBubbleFXRes, 2> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1 };
  enum IDLayout : int { LAST = DELETE, COUNT = 2 };
};
class MatchTileBubbleTwoFXRes final : public CPomeloFXResT<MatchTileBubbleTwoFXRes, 2> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1 };
  enum IDLayout : int { LAST = DELETE, COUNT = 2 };
};
class MatchTileCoverFXRes final : public CPomeloFXResT<MatchTileCoverFXRes, 2> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1 };
  enum IDLayout : int { LAST = DELETE, COUNT = 2 };
};
class MatchTileSuperBubbleFXRes final : public CPomeloFXResT<MatchTileSuperBubbleFXRes, 4> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1, INCREASE_HP = 2, DECREASE_HP = 3 };
  enum IDLayout : int { LAST = DECREASE_HP, COUNT = 4 };
};
class MatchTileSuperBubbleTwoFXRes final : public CPomeloFXResT<MatchTileSuperBubbleTwoFXRes, 4> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1, INCREASE_HP = 2, DECREASE_HP = 3 };
  enum IDLayout : int { LAST = DECREASE_HP, COUNT = 4 };
};
class MatchTileSuperCoverFXRes final : public CPomeloFXResT<MatchTileSuperCoverFXRes, 4> {
 public:
  enum ID : int { CREATE = 0, DELETE = 1, INCREASE_HP = 2, DECREASE_HP = 3 };
  enum IDLayout : int { LAST = DECREASE_HP, COUNT = 4 };
};

class MatchTileBasicAnimConfig final : public MatchAnimConfig<MatchTileBasicAnimType> {};
class MatchTilePaintAnimConfig final : public MatchAnimConfig<MatchTilePaintAnimType> {};
class MatchTileSuperAnimConfig final : public MatchAnimConfig<MatchTileSuperAnimType> {};

class MatchTileAnimControllerBase : public MatchAnimController<MatchTileAnimLayer>, public IMatchTileAnimController {
 public:
  static constexpr int LAYER_DEFAULT = 0;
  // The multi-life kinds' presentation of a life given back.
  virtual void IncHP() {}

 protected:
  std::unique_ptr<CMatchAnimPlayerCore> instanceAnimPlayer() override;
  float lengthOf(const std::string* clip) const;
  void play(const std::string* clip, void (CMatchAnimPlayerCore::*form)(int, const std::string&));
  void notSupported(const char* operation) const;
};

class MatchTileBasicAnimController final : public MatchTileAnimControllerBase {
 public:
  platform::Ref<MatchTileBasicAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  float DieDuration() const override;
  void PlaySpawn() override;
  void PlayDie() override;
  void DecreaseHP() override { notSupported("DecreaseHP"); }

 private:
  const std::string* clip(MatchTileBasicAnimType type) const;
};

class MatchTilePaintAnimController final : public MatchTileAnimControllerBase {
 public:
  platform::Ref<MatchTilePaintAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  float DieDuration() const override;
  void PlaySpawn() override;
  void PlayDie() override { notSupported("PlayDie"); }
  void DecreaseHP() override { notSupported("DecreaseHP"); }
};

class MatchTileSuperAnimController final : public MatchTileAnimControllerBase {
 public:
  platform::Ref<MatchTileSuperAnimConfig> m_animConfig;
  FIELDS(m_skeletonAnim, m_animConfig)

  float DieDuration() const override;
  void PlaySpawn() override;
  void PlayDie() override;
  void DecreaseHP() override;
  void IncHP() override;

 private:
  const std::string* clip(MatchTileSuperAnimType type) const;
};

// ---- tiles ---------------------------------------------------------------------------------

// What every game tile shares: its presentation found on its object, the
// board database's live-tile table, the damage report to the mode, and the
// return to the tile resources instead of being destroyed.
class MatchTileBase : public MatchTile {
 public:
  int UnitLayer() const override { return CTileHelper::ToLayerIndex(static_cast<MatchTileType>(UnitType())); }

 protected:
  void initialize() override;
  IMatchTileAnimController* tileAnimCtrl() const override { return m_animCtrl.Get(); }
  MatchTileAnimControllerBase* animCtrl() const { return m_animCtrl.Get(); }
  void joinAvailableTile() override;
  void leaveAvailableTile() override;
  virtual void onJoin() {}
  virtual void onLeave() {}
  void destroySceneObject() override;
  // One life less, and the mode hears that this kind took damage.
  void loseLife();
  void reportDamage();

 private:
  platform::Ref<MatchTileAnimControllerBase> m_animCtrl;
};

class MatchTileGrass final : public MatchTileBase {
 public:
  int UnitType() const override { return static_cast<int>(MatchTileType::GRASS); }
  int TakeDamage(const CDamageInfoPtr& /*dmg*/) override { return 1; }
  void OnDynamicSpawned(const std::shared_ptr<CSpawnUnitInfo>& spawnInfo) override;

 protected:
  void postMarking() override;
  void preClearMarking() override;
  void notifyBroken() override {}
  void joinAvailableTile() override {}
  void leaveAvailableTile() override {}
};

// A tile that spreads: its outline controller keeps its open sides and
// joins it to its kind's container of the tile manager while one is open.
class MatchSpreadingTile : public MatchTileBase, public IOutlineUnit<MatchSpreadingTile> {
 public:
  void Bind(CGrid* grid, CardinalDirection dir) override;
  void Cut(CGrid* grid, CardinalDirection dir) override;
  COutlineUnitCtrl<MatchSpreadingTile>* ExpandCtrl() const { return m_expandCtrl.get(); }
  // Spreads once into the first open side; false when none is open.
  bool expand();

 protected:
  void initialize() override;
  void onJoin() override;
  void onLeave() override;
  // May the tile spread into that neighbour cell, moving by `milepost`.
  virtual bool canEnter(const CGrid& grid, MatchMilepost milepost) const = 0;

  std::unique_ptr<COutlineUnitCtrl<MatchSpreadingTile>> m_expandCtrl;

 private:
  // The record a spread builds its copy from, filled afresh each time.
  std::shared_ptr<CTileSpawnInfo> expandRecord();
};

// The slot a spreading tile keeps in its kind's container of open outlines.
template <class I>
struct MatchOutlineSlot final : CIndexedSlot<I> {
  MatchSpreadingTile* owner = nullptr;
  bool Expand() override { return owner->expand(); }
};

class MatchTileHoney final : public MatchSpreadingTile {
 public:
  MatchTileHoney() { m_outline.owner = this; }
  int UnitType() const override { return static_cast<int>(MatchTileType::HONEY); }
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void onBrokenPlayground(const CGridBrokenMsg& msg) override;
  void Join() override;
  void Leave() override;

 protected:
  bool canEnter(const CGrid& grid, MatchMilepost milepost) const override;

 private:
  MatchOutlineSlot<IHoneyOutline> m_outline;
};

// Bubbles, covers and their multi-life forms: hit directly or by the break
// of a neighbouring brick or skill block.
class MatchSideDamageTile : public MatchSpreadingTile {
 public:
  int TakeDamage(const CDamageInfoPtr& dmg) override;
  void PredictDamage(const CDamageInfoPtr& dmg) override;
  void OnChangedTurnSwitch(bool on) override;
  void Reset() override;
  const CDamageIDContainer& DamageFilter() const { return m_damageFilter; }

 protected:
  void initialize() override;
  void postMarking() override;
  void preClearMarking() override;
  void onUpdate() override { m_damageFilter.Run(); }
  // A multi-life tile at full life joins its HP container before a loss.
  virtual void beforeLoss() {}
  // After a direct hit took a life (the cover frees its block).
  virtual void afterHit(const CDamageInfoPtr& /*dmg*/) {}
  bool bubbleEntry(const CGrid& grid, MatchMilepost milepost, MatchUnitKindBit kinds) const;

 private:
  void listen();
  void stopListening();
  void onNeighbour(const CGridMessage& message, MatchMilepost entry);

  CDamageIDContainer m_damageFilter;
  CSideListeners m_sides;
};

class MatchTileBubble final : public MatchSideDamageTile {
 public:
  MatchTileType m_tileType = MatchTileType::BUBBLE;
  FIELDS(m_tileType)

  MatchTileBubble() { m_outline.owner = this; }
  int UnitType() const override { return static_cast<int>(m_tileType); }
  // ONE, TWO, or `kNoBubbleType` for a stored type that is no bubble.
  int BubbleType() const;
  void Join() override;
  void Leave() override;

 protected:
  bool canEnter(const CGrid& grid, MatchMilepost milepost) const override {
    return bubbleEntry(grid, milepost, MatchUnitKindBit::BRICK);
  }

 private:
  MatchOutlineSlot<IBubbleOutline> m_outline;
};

class MatchTileCover : public MatchSideDamageTile {
 public:
  MatchTileCover() { m_outline.owner = this; }
  int UnitType() const override { return static_cast<int>(MatchTileType::COVER); }
  void Join() override;
  void Leave() override;

 protected:
  bool canEnter(const CGrid& grid, MatchMilepost milepost) const override {
    return bubbleEntry(grid, milepost, MatchUnitKindBit::BRICK | MatchUnitKindBit::SKILL);
  }
  void postMarking() override;
  void preClearMarking() override;
  void afterHit(const CDamageInfoPtr& dmg) override;

 private:
  MatchOutlineSlot<ICoverOutline> m_outline;
};

// The multi-life kinds: below full life a tile keeps a slot in its kind's
// HP container, from which the tile manager gives lives back.
template <class Base, class HPI>
class MatchMultiLifeTile : public Base {
 public:
  MatchMultiLifeTile() { m_hp.owner = this; }
  // One life back with its presentation and skin; out of the HP container
  // once full again. False at full life.
  bool incHP() {
    if (this->m_life >= this->m_maxHP) return false;
    ++this->m_life;
    if (MatchTileAnimControllerBase* anim = this->animCtrl()) anim->IncHP();
    if (PomeloTileManager* map = PomeloTileManager::Ext()) map->AddTile(*this);
    if (this->m_life >= this->m_maxHP) leaveHP();
    return true;
  }
  bool InHPContainer() const { return m_hp.Index() >= 0; }

 protected:
  void onJoin() override {
    Base::onJoin();
    if (this->m_life < this->m_maxHP) joinHP();
  }
  void onLeave() override {
    leaveHP();
    Base::onLeave();
  }
  void beforeLoss() override {
    if (this->m_life >= this->m_maxHP) joinHP();
  }
  // The kind's HP container, or none (no tile manager, or a stored type of
  // no such kind).
  virtual CTileContainer<HPI>* hpContainer() const = 0;

 private:
  void joinHP() {
    if (CTileContainer<HPI>* container = hpContainer()) container->Add({this, &m_hp});
  }
  void leaveHP() {
    if (CTileContainer<HPI>* container = hpContainer()) container->Remove({this, &m_hp});
  }
  struct HP final : CIndexedSlot<HPI> {
    MatchMultiLifeTile* owner = nullptr;
    bool IncHP() override { return owner->incHP(); }
  };
  HP m_hp;
};

class MatchTileSuperBubble final : public MatchMultiLifeTile<MatchSideDamageTile, ISuperBubbleHP> {
 public:
  MatchTileType m_tileType = MatchTileType::SUPER_BUBBLE;
  FIELDS(m_tileType)

  MatchTileSuperBubble() { m_outline.owner = this; }
  int UnitType() const override { return static_cast<int>(m_tileType); }
  int SuperBubbleType() const;
  void Join() override;
  void Leave() override;

 protected:
  bool canEnter(const CGrid& grid, MatchMilepost milepost) const override {
    return bubbleEntry(grid, milepost, MatchUnitKindBit::BRICK);
  }
  CTileContainer<ISuperBubbleHP>* hpContainer() const override;

 private:
  MatchOutlineSlot<ISuperBubbleOutline> m_outline;
};

class MatchTileSuperCover final : public MatchMultiLifeTile<MatchTileCover, ISuperCoverHP> {
 public:
  MatchTileSuperCover() { m_outline.owner = this; }
  int UnitType() const override { return static_cast<int>(MatchTileType::SUPER_COVER); }
  void Join() override;
  void Leave() override;

 protected:
  CTileContainer<ISuperCoverHP>* hpContainer() const override;

 private:
  MatchOutlineSlot<ISuperCoverOutline> m_outline;
};
