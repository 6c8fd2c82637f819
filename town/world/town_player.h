#pragma once
// The player's avatar in the town: walks, stops, turns and warps. The
// walking goes through `TownNavMesh`, the town's one question to the
// navigation mesh (the nearest point on it within a radius), so the mesh
// behind it can change without the player's rules changing.
#include <functional>
#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/foundation/delegates.h"
#include "platform/anim/particle_system.h"
#include "platform/object/ref.h"
#include "town/world/character_movement.h"
#include "town/world/player_avatar.h"
#include "town/world/town_touch.h"

class TownNavMesh {
 public:
  using Sampler = std::function<std::optional<glm::vec3>(const glm::vec3& pos, float radius)>;
  // The nearest point on the mesh within `radius`; none without a mesh.
  // Without a sampler set, the navigation mesh of the loaded scenes.
  static std::optional<glm::vec3> SamplePosition(const glm::vec3& pos, float radius);
  // The saved-position snap: radius 0.3, then 1.3, then 3.3.
  static std::optional<glm::vec3> __DetectNavMeshPosition(const glm::vec3& pos);
  static void SetSampler(Sampler sampler) { s_sampler = std::move(sampler); }
  static void __Reset() { s_sampler = nullptr; }

 private:
  static inline Sampler s_sampler;
};



// Walks through the character movement on the same object when there is
// one (the town's navigation agent); else straight towards the goal on the
// sampled mesh.
class TownPlayer final : public TownBaseObject, public ITownTouchObject {
 public:
  static constexpr const char* kPrefab = "Assets/Contents/Remote/Town/Prefabs/Player.prefab";
  static constexpr float kStopDistance = 0.3f;

  static constexpr const char* kStopExtraTrigger = "StopExtraTrigger";

  float m_maxSpeed = 4.0f;
  // Both optional: without them the walk keeps its timing and shows nothing.
  platform::Ref<PlayerAvatar> m_avatar;
  platform::Ref<platform::ParticleSystem> m_runParticle;
  FIELDS(m_maxSpeed, m_avatar, m_runParticle)

  TownTouchObjectType Type() const override { return TownTouchObjectType::PLAYER; }

  // The point on the mesh the player walks to.
  glm::vec3 DestinationPos() const;
  bool IsMoving() const;
  // Refused (false, nothing changes) when no mesh is near the goal.
  bool MoveTo(const glm::vec3& goal, VoidDelegate<> onGoal);
  bool MoveTo(const glm::vec3& goal, float remainLength, VoidDelegate<> onGoal);
  void Stop();
  void LookAt(const glm::vec3& position);
  void WarpTo(const glm::vec3& position, const glm::quat& rotation);
  PlayerAvatar* Avatar() const { return m_avatar.Get(); }
  // A state of the avatar's animator played over the walk, and its end.
  void PlayExtraAnimation(std::string_view stateName);
  void StopExtraAnimation();

  void Awake() override;
  void Update() override;

 private:
  TownCharacterMovement* movement() const { return m_movement.Get(); }
  platform::Animator* animator() const;
  void startedMoving(float speed);
  void stoppedMoving();
  platform::Ref<TownCharacterMovement> m_movement;
  VoidDelegate<> m_onGoal;
  glm::vec3 m_goal{0.0f};
  float m_remain = kStopDistance;
  bool m_moving = false;
};
