/*
 * Moves the player in one of two ways, depending on whether Awake found a TownCharacterMovement.
 * With it, walking is handed over, and its events come back to run the arrival callback and the
 * walk effects. Without it, MoveTo snaps the goal to the mesh and Update steps the object there
 * frame by frame; m_goal, m_remain and m_moving matter only on this path. The mesh is asked about
 * the goal alone, so this straight walk does not steer round anything.
 */
#include "town/world/town_player.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/world/nav_mesh.h"
#include "town/world/character_movement.h"

std::optional<glm::vec3> TownNavMesh::SamplePosition(const glm::vec3& pos, float radius) {
  if (s_sampler) return s_sampler(pos, radius);
  platform::NavMeshHit hit;
  if (!platform::NavMesh::SamplePosition(pos, hit, radius, 1u)) return std::nullopt;
  return hit.position;
}

std::optional<glm::vec3> TownNavMesh::__DetectNavMeshPosition(const glm::vec3& pos) {
  // A saved point 2.0 away from the mesh misses at 0.3 and 1.3 and is snapped at 3.3; one 4.0 away
  // gives none.
  for (const float radius : {0.3f, 1.3f, 3.3f}) {
    if (std::optional<glm::vec3> found = SamplePosition(pos, radius)) return found;
  }
  return std::nullopt;
}

bool TownPlayer::MoveTo(const glm::vec3& goal, VoidDelegate<> onGoal) { return MoveTo(goal, kStopDistance, std::move(onGoal)); }

void TownPlayer::Awake() {
  if (TownCharacterMovement* m = GetGameObject().GetComponent<TownCharacterMovement>()) {
    m_movement = platform::Ref<TownCharacterMovement>(m);
    const platform::Ref<TownPlayer> self(this);
    // The callback is looked up when the goal is reached, not captured here, so this one hookup
    // serves each later MoveTo.
    m->OnGoal() = VoidDelegate<>([self] {
      TownPlayer* player = self.Get();
      if (player != nullptr && player->m_onGoal) player->m_onGoal();
    });
    m->OnStartMoving() = VoidDelegate<>([self] {
      TownPlayer* player = self.Get();
      if (player != nullptr && player->movement() != nullptr) player->startedMoving(player->movement()->MaxSpeed());
    });
    m->OnStopMoving() = VoidDelegate<>([self] {
      if (TownPlayer* player = self.Get()) player->stoppedMoving();
    });
  }
}

platform::Animator* TownPlayer::animator() const {
  PlayerAvatar* avatar = m_avatar.Get();
  return avatar != nullptr ? avatar->Anim.Get() : nullptr;
}

void TownPlayer::startedMoving(float speed) {
  if (platform::Animator* anim = animator()) {
    anim->SetFloat("Speed", speed);
  }
  if (platform::ParticleSystem* run = m_runParticle.Get()) run->Play();
}

void TownPlayer::stoppedMoving() {
  if (platform::ParticleSystem* run = m_runParticle.Get()) run->Stop();
  if (platform::Animator* anim = animator()) {
    anim->SetFloat("Speed", 0.0f);
  }
}

void TownPlayer::PlayExtraAnimation(std::string_view stateName) {
  if (platform::Animator* anim = animator()) {
    anim->Play(stateName);
  }
}

void TownPlayer::StopExtraAnimation() {
  if (platform::Animator* anim = animator()) {
    anim->SetTrigger(kStopExtraTrigger);
  }
}

// Without a movement component this is the last accepted goal, even after Stop, and the origin
// before the first walk.
glm::vec3 TownPlayer::DestinationPos() const { return movement() != nullptr ? movement()->GoalPosition() : m_goal; }

bool TownPlayer::IsMoving() const { return movement() != nullptr ? movement()->IsGoing() : m_moving; }

bool TownPlayer::MoveTo(const glm::vec3& goal, float remainLength, VoidDelegate<> onGoal) {
  if (TownCharacterMovement* m = movement()) {
    if (!m->MoveTo(goal, remainLength)) return false;
    m_onGoal = std::move(onGoal);
    if (platform::ParticleSystem* run = m_runParticle.Get()) run->Play();
    return true;
  }
  // A goal 0.4 off the mesh is accepted and replaced by the mesh point; one 0.6 off is refused
  // before any state changes, so a walk under way goes on.
  const std::optional<glm::vec3> onMesh = TownNavMesh::SamplePosition(goal, 0.5f);
  if (!onMesh) return false;
  m_onGoal = std::move(onGoal);
  m_goal = *onMesh;
  m_remain = remainLength;
  // A new goal in mid-walk only redirects it; the animation and particles are not started again.
  if (!m_moving) startedMoving(m_maxSpeed);
  m_moving = true;
  return true;
}

void TownPlayer::Stop() {
  // Cleared first, so an interrupted walk does not report arrival.
  m_onGoal = nullptr;
  const bool walking = m_moving;
  m_moving = false;
  if (TownCharacterMovement* m = movement()) {
    m->Stop();
    if (platform::ParticleSystem* run = m_runParticle.Get()) run->Stop();
  } else if (walking) {
    stoppedMoving();
  } else if (platform::ParticleSystem* run = m_runParticle.Get()) {
    run->Stop();
  }
}

void TownPlayer::LookAt(const glm::vec3& position) {
  if (TownCharacterMovement* m = movement()) {
    m->LookAt(position);
    return;
  }
  glm::vec3 to = position - GetGameObject().WorldPosition();
  // Height is ignored so the player turns without tilting. A target straight above or below leaves
  // almost no direction to normalize, and the rotation is kept.
  to.y = 0.0f;
  if (glm::length(to) < 1e-4f) return;
  GetGameObject().GetTransform().localRotation = glm::quatLookAtLH(glm::normalize(to), glm::vec3(0.0f, 1.0f, 0.0f));
}

void TownPlayer::WarpTo(const glm::vec3& position, const glm::quat& rotation) {
  // A walk made by Update is not ended here: the next frame heads for the same goal from the new
  // place.
  if (TownCharacterMovement* m = movement()) m->WarpTo(position);
  GetGameObject().SetWorldPosition(position);
  GetGameObject().GetTransform().localRotation = rotation;
}

// Straight towards the goal on the mesh at the player's speed; the goal's
// callback stays set until the next walk or stop replaces it.
void TownPlayer::Update() {
  if (!m_moving || movement() != nullptr) return;
  const glm::vec3 here = GetGameObject().WorldPosition();
  glm::vec3 to = m_goal - here;
  const float left = glm::length(to);
  // A hair over the stop distance counts as there: the last step lands on it.
  if (left <= m_remain + 1e-3f) {
    // Cleared before the callback runs, because the callback may call MoveTo; clearing it
    // afterwards would cancel that new walk.
    m_moving = false;
    stoppedMoving();
    if (m_onGoal) m_onGoal();
    return;
  }
  LookAt(m_goal);
  // The step is capped so it never passes the stop distance. With 0.5 left, 0.3 to keep, speed 4
  // and frames of 0.02 s, the steps are 0.08, 0.08 and 0.04; the frame after that reports the
  // arrival.
  const float step = std::min(left - m_remain, m_maxSpeed * static_cast<float>(platform::Time::DeltaTime()));
  GetGameObject().SetWorldPosition(here + to / left * step);
}
