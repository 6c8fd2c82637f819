/*
 * Hands out projectiles and target marks by kind. Skill code works through the interface in a
 * fixed order: register the kinds a stage needs, wait until `IsReady` is true, then call the
 * assign methods. Shots go home by themselves through the pool reference they carry, so the mark
 * is the one thing with a release call here.
 */
#pragma once
// The skill-projectile resource control: the templates of the target mark,
// the mirror-ball and eight-direction shots, the two missiles and the
// airplanes by `AirplaneProjectileType`, and their pools (owned by
// "_PoolSkillProjectileAgent", none pre-built). Registration loads; the
// pass builds the pools once the batch is done.
#include <array>
#include <memory>

#include "match/logic/pomelo_unit_res.h"
#include "match/logic/skill_projectiles.h"

class IPomeloSkillProjectileResControl {
 public:
  virtual ~IPomeloSkillProjectileResControl() = default;
  virtual bool IsReady() const = 0;
  virtual void RegisterUseStaticProjectiles() = 0;
  virtual void RegisterUseDynamicAirplaneProjectiles(AirplaneProjectileType type) = 0;
  virtual MatchAirplaneProjectile* AssignAirplaneProjectile(AirplaneProjectileType type) = 0;
  virtual MatchMirrorBallProjectile* AssignMirrorBallProjectile() = 0;
  // Returns the same class as the mirror ball: both are straight flights given by a velocity and a
  // lap time. They keep separate templates and pools.
  virtual MatchMirrorBallProjectile* AssignDirection8Projectile() = 0;
  // The two missile kinds share one class as well. The direction of flight comes from the
  // arguments of `Launch`, not from the type returned here.
  virtual MatchMissileProjectile* AssignHMissileProjectile() = 0;
  virtual MatchMissileProjectile* AssignVMissileProjectile() = 0;
  // A mark is a plain object with no component that knows its pool, so the borrower has to give it
  // back through `ReleaseAirplaneTargetMark`. The airplane does this when it lands.
  virtual platform::GameObject* AssignAirplaneTargetMark() = 0;
  virtual void ReleaseAirplaneTargetMark(platform::GameObject* mark) = 0;
};

class CPomeloSkillProjectileResControl final : public CPomeloResControlBase, public IPomeloSkillProjectileResControl {
 public:
  CPomeloSkillProjectileResControl() : CPomeloResControlBase("SkillProjectile", false) {}

  // The stage's control, once the unit resources exist.
  static CPomeloSkillProjectileResControl* Current();

  // Both bases declare `IsReady`, so this override names the one that answers for the interface
  // too.
  bool IsReady() const override { return CPomeloResControlBase::IsReady(); }
  void RegisterUseStaticProjectiles() override;
  void RegisterUseDynamicAirplaneProjectiles(AirplaneProjectileType type) override;
  MatchAirplaneProjectile* AssignAirplaneProjectile(AirplaneProjectileType type) override;
  MatchMirrorBallProjectile* AssignMirrorBallProjectile() override;
  MatchMirrorBallProjectile* AssignDirection8Projectile() override;
  MatchMissileProjectile* AssignHMissileProjectile() override;
  MatchMissileProjectile* AssignVMissileProjectile() override;
  platform::GameObject* AssignAirplaneTargetMark() override;
  void ReleaseAirplaneTargetMark(platform::GameObject* mark) override;

  bool IsAirplaneRegistered(AirplaneProjectileType type) const;

 protected:
  void onPassEnded() override;
  void forget() override;

 private:
  // `ref` is a pointer to a member of `MatchConfig`, so one template can serve every typed slot:
  // the caller names the config field and the slot together.
  template <class T>
  void load(std::shared_ptr<COpalPrefabT<T>>& slot, platform::AssetReference MatchConfig::*ref);
  // Takes the type as its integer value, from 0 for `AIRPLANE` to 7 for `KESTI_HALLOWEEN`.
  void loadAirplane(int type);
  template <class TPool, class T>
  T* assign(const std::shared_ptr<TPool>& pool, const char* operation);

  std::shared_ptr<COpalPrefab> m_airplaneTargetMarkAsset;
  std::shared_ptr<COpalPrefabT<MatchMirrorBallProjectile>> m_mirrorBallAsset;
  std::shared_ptr<COpalPrefabT<MatchMissileProjectile>> m_HMissileAsset;
  std::shared_ptr<COpalPrefabT<MatchMissileProjectile>> m_VMissileAsset;
  std::shared_ptr<COpalPrefabT<MatchMirrorBallProjectile>> m_direction8Asset;
  std::vector<std::shared_ptr<COpalPrefabT<MatchAirplaneProjectile>>> m_airplaneAssetTable;
  std::unique_ptr<COpalObjectPool> m_airplaneTargetMarkPool;
  // These pools must be owned by a `shared_ptr`, because `customize` calls `shared_from_this()`.
  // Projectiles hold only weak references, so letting go here ends a pool even with shots in
  // flight.
  std::shared_ptr<CMatchMirrorBallProjectilePool> m_mirrorBallPool;
  std::shared_ptr<CMatchMissileProjectilePool> m_HMissilePool;
  std::shared_ptr<CMatchMissileProjectilePool> m_VMissilePool;
  std::shared_ptr<CMatchMirrorBallProjectilePool> m_direction8Pool;
  std::vector<std::shared_ptr<CMatchAirplaneProjectilePool>> m_airplanePoolTable;
};
