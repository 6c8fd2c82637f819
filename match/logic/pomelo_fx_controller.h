#pragma once
// The stage's pooled particle effects: the shared timed effects
// (`PomeloFXResIDs`) of the FX resource control and the particles of the
// units' effect resources. An effect stays hidden in its pool until it is
// taken and played, and goes back to the pool when it vanishes; one whose
// pool is gone is destroyed instead.
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/resources/opal_object_pool.h"
#include "match_engine/flow/features/match_effects.h"

class CPomeloFXControllerPool;

class PomeloFXController final : public MatchFXControlBase {
 public:
  void SetPool(std::weak_ptr<CPomeloFXControllerPool> pool) { m_pool = std::move(pool); }

 protected:
  void vanish() override;

 private:
  std::weak_ptr<CPomeloFXControllerPool> m_pool;
};

// Inactive copies of one effect template under an owner; a released effect
// is stopped and cleared first. A copy is woken as it is made (its
// components made, then hidden again), so a pool filled before play hands
// out effects whose first play only shows them.
class CPomeloFXControllerPool final : public CCustomObjectPool<PomeloFXController>,
                                      public std::enable_shared_from_this<CPomeloFXControllerPool> {
 public:
  explicit CPomeloFXControllerPool(PomeloFXController* prefab) { SetPrefab(prefab); }
  void Release(PomeloFXController* fx) override;

 protected:
  void customize(PomeloFXController* fx) override;
};

// The pools of one effect-resource class, by particle id, shared by every
// instance of the class: built from the first instance set up, under a
// hidden agent object, and dropped at the stage's clean-up
// (`CleanupAll`, which the unit registry calls).
class CPomeloFXPoolTable {
 public:
  explicit CPomeloFXPoolTable(std::string agentName);
  ~CPomeloFXPoolTable();
  CPomeloFXPoolTable(const CPomeloFXPoolTable&) = delete;
  CPomeloFXPoolTable& operator=(const CPomeloFXPoolTable&) = delete;

  bool IsBuilt() const { return m_built; }
  const std::string& AgentName() const { return m_agentName; }
  // Nothing once built; an empty entry gets no pool.
  void Build(const std::vector<platform::Ref<PomeloFXController>>& particles);
  // An inactive effect of the id, from its pool; none before the table is
  // built, for an id outside it, an empty entry or a template that is gone.
  PomeloFXController* Assign(int id);
  void Cleanup();
  // Every table back to unbuilt.
  static void CleanupAll();

 private:
  static std::vector<CPomeloFXPoolTable*>& all();

  std::string m_agentName;
  bool m_built = false;
  std::vector<std::shared_ptr<CPomeloFXControllerPool>> m_pools;
};

// The mirror ball's ready effect at `where`, shown `start` seconds from now
// until `stopTime` seconds from now. None when the stage's theme has no
// such effect (it was not registered or has no template).
PomeloFXController* ShowMirrorBallReady(const glm::vec3& where, float start, float stopTime);

// What a unit's animation events ask of its effect resource. The sound of
// `soundID` goes to the sound manager as a sound effect; nothing without a
// resource, a clip for the id or a sound manager.
void PlayUnitFXSound(const MatchUnitFXResBase* res, int soundID);
// The particle of `fxID` placed at `where`, activated and played; nothing
// without a resource or a particle for the id.
// Answers the effect played.
MatchFXControlBase* PlayUnitFX(MatchUnitFXResBase* res, int fxID, const glm::vec3& where);

void RegisterFXControllerTypes();
