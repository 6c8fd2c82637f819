#include "match/logic/goal_projectile.h"

#include "match/logic/match_game.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_fx_controller.h"
#include "match_engine/flow/features/unit_anim.h"
#include "platform/object/world.h"

namespace {
// As a brick's own sprite, over the board and its bricks.
constexpr float kGoalSpritePixelsPerUnit = 64.0f;
constexpr std::int32_t kGoalSpriteSortingOrder = 20;
}  // namespace

void PomeloGoalProjectile::onFXSound(int soundID) { PlayUnitFXSound(m_res.Get(), soundID); }

void PomeloGoalProjectile::onFX(int fxID) { PlayUnitFX(m_res.Get(), fxID, GetGameObject().WorldPosition()); }

void PomeloBrickGoalProjectile::vanish() {
  if (m_pool != nullptr) {
    m_pool->Release(this);
    return;
  }
  MatchGoalProjectile::vanish();
}

PomeloBrickGoalProjectile* PomeloBrickGoalProjectile::Make(int brickType, IMatchAnimController* ctrl,
                                                           CPomeloBrickGoalProjectilePool* pool) {
  platform::World& world = *platform::World::Current();
  platform::GameObject* object = nullptr;
  // A brick template whose skeleton carries no data (its data binds when a
  // brick is made from it) has nothing to copy: that is no fault.
  auto* anim = dynamic_cast<MatchAnimControllerCore*>(ctrl);
  const platform::SkeletonAnimation* skeleton = anim != nullptr ? anim->SkelAnim() : nullptr;
  if (skeleton != nullptr && skeleton->GetSkeletonData()) object = anim->CloneSkelAnim();
  if (object == nullptr) {
    // Without a skeleton of its own it shows its brick's sprite; the object
    // is turned into the board's plane below.
    object = &world.CreateInactiveObject("BrickGoalProjectile" + std::to_string(brickType));
    AddMatchSprite(*object, "match/brick_" + std::to_string(brickType + 1), kGoalSpritePixelsPerUnit,
                   kGoalSpriteSortingOrder);
  }
  auto& projectile = world.AddComponent<PomeloBrickGoalProjectile>(*object);
  projectile.Init(MatchGoalKind::BRICK, brickType, MatchGame::GoalProjectilePathCurve,
                  MatchGame::GoalProjectileSpeedCurve);
  object->GetTransform().localRotation = glm::quat(glm::vec3(1.5707963267948966f, 0.0f, 0.0f));
  projectile.SetPool(pool);
  return &projectile;
}

CPomeloBrickGoalProjectilePool::CPomeloBrickGoalProjectilePool(int goalType, platform::GameObject* owner,
                                                               IMatchAnimController* ctrl)
    : m_goalType(goalType), m_ctrl(ctrl) {
  SetOwner(owner);
}

void CPomeloBrickGoalProjectilePool::Release(PomeloBrickGoalProjectile* projectile) {
  if (projectile != nullptr) projectile->Reset();
  CBuildObjectPool<PomeloBrickGoalProjectile>::Release(projectile);
}

PomeloBrickGoalProjectile* CPomeloBrickGoalProjectilePool::build() {
  ++m_built;
  return PomeloBrickGoalProjectile::Make(m_goalType, m_ctrl, this);
}
