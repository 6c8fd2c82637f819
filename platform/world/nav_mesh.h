#pragma once
// Navigation: a mesh built from authored walkable geometry (nav_geometry.h)
// with Recast, queried with Detour; the surface component that holds the
// scene's mesh and steps its agents once a frame; and the agent component
// that walks an object over it.
//
// Areas: a triangle's area number n is bit `1 << n` of an area mask, so
// mask 1 is the plain walkable area.
//
// Agents are stepped together by their surface in its late per-frame hook,
// after game code set their destinations in the per-frame hooks; each
// agent's object is then moved to the agent's position. An agent walks on
// the latest enabled surface; it joins it when it is enabled (at the mesh
// point nearest to its object) and leaves it when disabled.
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/object/object.h"
#include "platform/world/nav_geometry.h"

namespace platform {

inline constexpr std::uint32_t kAllNavAreas = 0xFFFFFFFFu;

struct NavMeshHit {
  glm::vec3 position{0.0f};
  float distance = std::numeric_limits<float>::infinity();
  bool hit = false;
};

enum class NavMeshPathStatus : std::int32_t { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

struct NavMeshPath {
  std::vector<glm::vec3> corners;
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  float Length() const;
};

// A built mesh and its query. Queries do not allocate (the query's node
// pool and the path buffers are made at build time), except for the corner
// list a caller's path grows into.
class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // The mesh, or null with `error` saying why ("the walkable area spans
  // 5000 cells along x, more than 2048", "no walkable polygon").
  static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, std::string& error);

  // The nearest mesh point within maxDistance of source (a sphere).
  bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, std::uint32_t areaMask) const;
  // The straight path (corners, start and end included) between the mesh
  // points nearest to both ends; partial when the end cannot be reached.
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask, NavMeshPath& path) const;
  int PolygonCount() const;
  const NavBuildSettings& Settings() const { return m_settings; }

  struct Detail;
  Detail& Internals() const { return *m_detail; }

 private:
  NavMeshData();
  std::unique_ptr<Detail> m_detail;
  NavBuildSettings m_settings;
};

class NavMeshAgent;

class NavMeshSurface : public Component {
 public:
  NavMeshSurface();
  ~NavMeshSurface() override;

  // Builds the mesh; agents on the old one leave it and join the new one.
  // False with `error` set when the geometry builds nothing.
  bool Build(const NavGeometry& geometry, std::string& error);
  const NavMeshData* Data() const { return m_data.get(); }
  int MaxAgents() const { return m_maxAgents; }
  void SetMaxAgents(int count) { m_maxAgents = count; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  // Steps every agent by dt seconds (the late hook does it with the frame
  // time).
  void Step(float dt);

  // The latest enabled surface with a mesh, or null.
  static NavMeshSurface* Active();

 private:
  friend class NavMeshAgent;
  struct Crowd;
  bool Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);

  std::unique_ptr<NavMeshData> m_data;
  std::unique_ptr<Crowd> m_crowd;
  std::vector<Ref<NavMeshAgent>> m_agents;  // by crowd slot
  int m_maxAgents = 64;

 public:
  FIELDS(m_maxAgents)
};

// The active surface's queries: false when there is none.
class NavMesh {
 public:
  static bool SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, std::uint32_t areaMask);
  static bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask, NavMeshPath& path);
};

class NavMeshAgent : public Component {
 public:
  float Speed() const { return m_speed; }
  void SetSpeed(float speed);
  float Acceleration() const { return m_acceleration; }
  void SetAcceleration(float acceleration);
  float Radius() const { return m_radius; }
  void SetRadius(float radius);
  float Height() const { return m_height; }
  int AvoidancePriority() const { return m_avoidancePriority; }
  void SetAvoidancePriority(int priority) { m_avoidancePriority = priority; }
  bool UpdateRotation() const { return m_updateRotation; }
  void SetUpdateRotation(bool update) { m_updateRotation = update; }
  std::uint32_t AreaMask() const { return m_areaMask; }
  void SetAreaMask(std::uint32_t mask) { m_areaMask = mask; }

  // Walks to the mesh point nearest to the destination; false when the
  // agent is not on a mesh or the destination is nowhere near one.
  bool SetDestination(const glm::vec3& destination);
  glm::vec3 Destination() const { return m_destination; }
  bool HasPath() const;
  bool PathPending() const;
  // Along the path to the destination; 0 with no destination, infinite
  // while the path is still being found.
  float RemainingDistance() const;
  bool IsStopped() const { return m_isStopped; }
  // A stopped agent keeps its path and stands until it is let go.
  void SetStopped(bool stopped);
  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  // Where the agent wants to go this step (before avoidance and braking).
  glm::vec3 DesiredVelocity() const;
  // Moves the agent (and its object) to the mesh point nearest to the
  // position at once; a walk goes on from there. False off the mesh.
  bool Warp(const glm::vec3& position);
  void ResetPath();
  bool IsOnNavMesh() const { return m_slot >= 0 && m_surface; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavMeshSurface;
  void ApplyParams();

  float m_speed = 3.5f;
  float m_acceleration = 8.0f;
  float m_radius = 0.5f;
  float m_height = 2.0f;
  int m_avoidancePriority = 50;
  bool m_updateRotation = true;
  std::uint32_t m_areaMask = kAllNavAreas;

  Ref<NavMeshSurface> m_surface;
  int m_slot = -1;
  bool m_isStopped = false;
  bool m_hasDestination = false;
  glm::vec3 m_destination{0.0f};

 public:
  FIELDS(m_speed, m_acceleration, m_radius, m_height, m_avoidancePriority, m_updateRotation, m_areaMask)
};

}  // namespace platform
