#pragma once
// Authored walkable geometry, the input of a navigation mesh: triangles
// over a vertex list, each in a numbered area (0, the plain walkable area,
// unless said otherwise), and the build settings of the agents that walk
// it. The file is JSON:
//
//   {"cellSize": 0.2, "cellHeight": 0.1,
//    "agentRadius": 0.3, "agentHeight": 2.0, "agentMaxClimb": 0.4, "agentMaxSlope": 45,
//    "vertices": [[x, y, z], ...], "triangles": [[a, b, c], ...], "areas": [0, ...]}
//
// Only "vertices" and "triangles" are required; "areas", when present, has
// one entry per triangle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace platform {

struct NavBuildSettings {
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
  float agentRadius = 0.3f;
  float agentHeight = 2.0f;
  float agentMaxClimb = 0.4f;
  float agentMaxSlope = 45.0f;
};

struct NavGeometry {
  NavBuildSettings settings;
  std::vector<glm::vec3> vertices;
  std::vector<std::int32_t> triangles;  // three vertex indices each
  std::vector<std::uint8_t> areas;      // one per triangle, 0..15

  std::size_t TriangleCount() const { return triangles.size() / 3; }
  // An axis-aligned walkable rectangle at height y, as two triangles.
  void AddQuad(const glm::vec3& min, const glm::vec3& max, std::uint8_t area = 0);
};

inline constexpr std::size_t kMaxNavVertices = 65535;
inline constexpr std::size_t kMaxNavTriangles = 131072;
inline constexpr int kMaxNavAreas = 16;

// Reads `text` into `out`. Answers "" or one error text "<where>: <json
// path>: <what>"; on error `out` is left as it was.
std::string ReadNavGeometry(std::string_view text, const std::string& where, NavGeometry& out);

}  // namespace platform
