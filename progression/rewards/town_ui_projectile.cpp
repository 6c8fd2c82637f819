/*
 * Launches point icons across the HUD and plays an effect where they land. The manager's `launch`
 * spawns a projectile, gives it curves and callbacks, and then calls `Launch`, which fires it at
 * once or after a delay. `Update` moves it until the lap time is up, and `arrive` runs the goal
 * callbacks and schedules its removal. Delayed steps go through `Later` and find their object
 * again through a Ref, as it may be destroyed in the meantime.
 */
#include "progression/rewards/town_ui_projectile.h"

#include <cmath>

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/core/clock.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/rect_transform.h"
#include "town/world/town_menu.h"

namespace {

// An interface object's position: its pivot on the screen when it has a
// rectangle, else its transform's.
glm::vec3 PositionOf(const platform::GameObject& object) {
  if (const platform::RectTransform* rect = platform::FindRectTransform(object)) {
    const glm::vec2 p = rect->WorldPosition();
    return {p.x, p.y, 0.0f};
  }
  return object.GetTransform().localPosition;
}

// The counterpart of `PositionOf`: both use the rectangle when there is one, so a position read
// from one object can be given to another. The z value is lost on rectangles.
void PlaceAt(platform::GameObject& object, glm::vec3 position) {
  if (platform::RectTransform* rect = platform::FindRectTransform(object)) {
    rect->SetWorldPosition({position.x, position.y});
    return;
  }
  object.GetTransform().localPosition = position;
}

// Under the HUD's root panel when the HUD is there, keeping its place.
void AttachToHud(platform::GameObject& object) {
  platform::World* world = platform::World::Current();
  if (world == nullptr || !TownMainUI::IsExist()) return;
  if (platform::RectTransform* root = TownMainUI::Ext()->GetRootRT()) world->SetParent(object, &root->GetGameObject());
  // Set after the parenting, so the object ends with a local scale of 1 under its new parent.
  object.GetTransform().localScale = glm::vec3(1.0f);
}

void Later(platform::Component& host, double seconds, std::function<void()> call) {
  // Without a current scheduler the call is dropped, not run at once.
  if (platform::RoutineScheduler* s = platform::RoutineScheduler::Current()) s->Invoke(host, seconds, std::move(call));
}

}  // namespace

// ---- one flying icon ------------------------------------------------------------------

void TownUIProjectile::initialize() {
  if (auto* particle = GetGameObject().GetComponent<platform::ParticleSystem>()) m_UIParticle = particle;
}

// Has to come before the flight starts: `Update` reads both curves, and without `onVanish` the
// projectile is not removed after it arrives.
void TownUIProjectile::Init(platform::AnimationCurve pathCurve, platform::AnimationCurve speedCurve,
                            std::function<void(TownUIProjectile&)> onVanish) {
  m_pathCurve = std::move(pathCurve);
  m_speedCurve = std::move(speedCurve);
  m_onVanish = std::move(onVanish);
}

glm::vec3 TownUIProjectile::Position() const { return PositionOf(GetGameObject()); }

void TownUIProjectile::setPosition(glm::vec3 position) { PlaceAt(GetGameObject(), position); }

void TownUIProjectile::Launch(glm::vec3 startPos, glm::vec3 targetPos, float weight, float lapTime, float fireDelay,
                              float vanishDelay) {
  m_vanishDelay = vanishDelay;
  m_lapTime = lapTime;
  m_startPos = startPos;
  setPosition(startPos);
  m_targetPos = targetPos;
  const glm::vec3 way = targetPos - startPos;
  m_distance = std::sqrt(way.x * way.x + way.y * way.y);
  // When start and target coincide, the direction is zero instead of a division by zero. The icon
  // then stays in place for the lap time and still arrives.
  m_direction = m_distance > 0.00001f ? glm::vec3(way.x / m_distance, way.y / m_distance, 0.0f) : glm::vec3(0.0f);
  m_weight = weight;
  m_elapsedTime = 0.0f;
  if (fireDelay <= 0.0f) {
    fire();
    return;
  }
  const platform::Ref<TownUIProjectile> self(this);
  Later(*this, fireDelay, [self] {
    if (TownUIProjectile* p = self.Get()) p->fire();
  });
}

// The manager keeps the object inactive during the fire delay, so this is where it becomes
// visible. Movement starts here as well, so the delay doesn't use up lap time.
void TownUIProjectile::fire() {
  GetGameObject().SetActive(true);
  if (platform::ParticleSystem* particle = m_UIParticle.Get()) particle->Play();
  m_isMoving = true;
}

void TownUIProjectile::Update() {
  if (!m_isMoving) return;
  m_elapsedTime += static_cast<float>(platform::Time::DeltaTime());
  // Checked before the division, so a lap time of 0 arrives on the first update, and the speed
  // curve is given only values below 1.
  if (m_elapsedTime >= m_lapTime) return arrive();
  // The speed curve turns time into progress, and the path curve turns progress into a sideways
  // offset. With a distance of 200, a weight of 0.5, s = 0.5 and h = 0.2, the icon is 100 along
  // the way and 20 to its left. A negative weight bends it to the other side.
  const float s = m_speedCurve.Evaluate(m_elapsedTime / m_lapTime);
  const float h = m_pathCurve.Evaluate(s);
  const float along = s * m_distance;
  const float aside = h * m_weight * m_distance;
  // The turn of +x onto the way: x along it, y to its left.
  const glm::vec3 left(-m_direction.y, m_direction.x, 0.0f);
  setPosition(m_startPos + m_direction * along + left * aside);
}

void TownUIProjectile::arrive() {
  m_isMoving = false;
  // Puts the icon exactly on the target, since the last update may have left it short or the
  // curves may not end there.
  setPosition(m_targetPos);
  std::vector<std::function<void()>> callbacks;
  // Swapped out first, so each callback runs once and one that pushes another doesn't change the
  // list being walked.
  callbacks.swap(m_onGetToGoal);
  for (const auto& callback : callbacks) {
    if (callback) callback();
  }
  const platform::Ref<TownUIProjectile> self(this);
  Later(*this, m_vanishDelay, [self] {
    TownUIProjectile* p = self.Get();
    if (p == nullptr) return;
    if (platform::ParticleSystem* particle = p->m_UIParticle.Get()) particle->Stop();
    // Comes last because the manager's handler destroys this object.
    if (p->m_onVanish) p->m_onVanish(*p);
  });
}

// ---- manager ----------------------------------------------------------------------------

TownUIProjectile* TownUIProjectileManager::LauchPointGold(glm::vec3 startPos, float weight, float fireDelay,
                                                          std::function<void()> onGetToGoal) {
  return launch(m_pfPointGold, m_goalPointGold, m_reachedPointGold, startPos, weight, fireDelay,
                std::move(onGetToGoal));
}

TownUIProjectile* TownUIProjectileManager::LauchPointWitch(glm::vec3 startPos, float weight, float fireDelay,
                                                           std::function<void()> onGetToGoal) {
  return launch(m_pfPointWitch, m_goalPointWitch, m_reachedPointWitch, startPos, weight, fireDelay,
                std::move(onGetToGoal));
}

TownUIProjectile* TownUIProjectileManager::LauchPointQuickMove(glm::vec3 startPos, float weight, float fireDelay,
                                                               std::function<void()> onGetToGoal) {
  return launch(m_pfPointQuickMove, m_goalPointQuickMove, m_reachedPointQuickMove, startPos, weight, fireDelay,
                std::move(onGetToGoal));
}

TownUIProjectile* TownUIProjectileManager::launch(const platform::Ref<TownUIProjectile>& prefab,
                                                  const platform::Ref<platform::GameObject>& goal,
                                                  const platform::Ref<platform::ParticleSystem>& reached,
                                                  glm::vec3 startPos, float weight, float fireDelay,
                                                  std::function<void()> onGetToGoal) {
  const TownUIProjectile* origin = prefab.Get();
  if (origin == nullptr) {
    _WARN(".launch(): the counter has no projectile template.");
    return nullptr;
  }
  TownUIProjectile* projectile = OpalAuto::SpawnT(origin);
  if (projectile == nullptr) return nullptr;
  platform::GameObject& object = projectile->GetGameObject();
  // Hidden until `fire`, so a delayed icon doesn't sit on the screen while it waits.
  object.SetActive(false);
  AttachToHud(object);
  projectile->Init(m_pathCurve, m_speedCurve, [](TownUIProjectile& p) {
    if (platform::World* world = platform::World::Current()) world->Destroy(p.GetGameObject());
  });
  // The goal's position is read once, so a counter that moves later is not followed. Without a
  // goal the icon stays at its start, but its callbacks still run.
  const glm::vec3 target = goal.Get() != nullptr ? PositionOf(*goal.Get()) : startPos;
  // Callbacks run in the order pushed: the caller's first, then the arrival effect. An empty one
  // from the caller is skipped in `arrive`.
  projectile->PushOnGetToGoal(std::move(onGetToGoal));
  const platform::Ref<TownUIProjectileManager> self(this);
  projectile->PushOnGetToGoal([self, reached, target] {
    if (TownUIProjectileManager* m = self.Get()) m->spawnReached(reached, target);
  });
  projectile->Launch(startPos, target, weight, m_lapTimePoint, fireDelay, m_vanishDelay);
  return projectile;
}

// Spawns a separate copy of the effect for each arrival, so overlapping arrivals don't cut each
// other off. A counter without an effect just shows none.
void TownUIProjectileManager::spawnReached(const platform::Ref<platform::ParticleSystem>& reached, glm::vec3 at) {
  const platform::ParticleSystem* origin = reached.Get();
  if (origin == nullptr) return;
  platform::ParticleSystem* effect = OpalAuto::SpawnT(origin);
  if (effect == nullptr) return;
  platform::GameObject& object = effect->GetGameObject();
  AttachToHud(object);
  PlaceAt(object, at);
  object.SetActive(true);
  effect->Play();
  const platform::Ref<platform::GameObject> spawned(&object);
  // Timed on the manager, not on the projectile, which by default goes after 0.25 s while the
  // effect lasts 0.4 s.
  Later(*this, m_reachedDuration, [spawned] {
    platform::GameObject* o = spawned.Get();
    if (o != nullptr && platform::World::Current() != nullptr) platform::World::Current()->Destroy(*o);
  });
}

void RegisterTownRewardEffectTypes() {
  platform::ComponentRegistry::Register<TownUIProjectile>("TownUIProjectile");
  platform::ComponentRegistry::Register<TownUIProjectileManager>("TownUIProjectileManager");
}
