/*
 * Parses JSON text into a NavGeometry, checking each value before it is stored. The steps form one
 * && chain, so the first failure skips the rest and its text, kept in the Reader, becomes the
 * answer. Vertices are read before triangles and triangles before areas, because each later check
 * needs the count the earlier step produced. Everything is collected in a local NavGeometry and
 * moved to the caller at the end.
 */
#include "platform/world/nav_geometry.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_read.h"

namespace platform {
namespace {

// Refers to the caller's `where` string, so a Reader must not outlive it.
struct Reader {
  const std::string& where;
  std::string error;

  // Answers false so that a check can fail with a single return statement. With `where` "a.json"
  // and path "/areas" the text starts "a.json: /areas: ".
  bool Fail(const std::string& path, const std::string& what) {
    error = where + ": " + path + ": " + what;
    return false;
  }
  // An empty `what` means the value passed, which is how the Json helpers report success.
  bool Check(const std::string& path, const std::string& what) { return what.empty() || Fail(path, what); }

  // A missing key is a success and leaves `out` at the default NavBuildSettings gave it.
  bool Setting(const nlohmann::json& doc, const char* key, double lo, double hi, float& out) {
    const nlohmann::json* value = JsonMember(doc, key);
    if (value == nullptr) return true;
    double v = 0.0;
    if (!Check(std::string("/") + key, JsonNumber(*value, lo, hi, v))) return false;
    out = static_cast<float>(v);
    return true;
  }

  // On success `out` points into `doc`, so the document must stay alive and unchanged while the
  // list is read. The count is checked here, before the readers below reserve room for that many
  // entries.
  bool Array(const nlohmann::json& doc, const char* key, std::size_t maxCount, const nlohmann::json*& out) {
    out = JsonMember(doc, key);
    const std::string path = std::string("/") + key;
    if (out == nullptr) return Fail(path, "missing");
    if (!out->is_array()) return Fail(path, JsonExpected("an array", *out));
    if (out->size() > maxCount) return Fail(path, "more than " + std::to_string(maxCount) + " entries");
    return true;
  }

  bool Vertices(const nlohmann::json& list, std::vector<glm::vec3>& out) {
    out.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/vertices/" + std::to_string(i);
      const nlohmann::json& v = list[i];
      if (!v.is_array() || v.size() != 3) return Fail(path, JsonExpected("an array of 3 numbers", v));
      glm::vec3 p{0.0f};
      for (int k = 0; k < 3; ++k) {
        double c = 0.0;
        // Town coordinates are tens of units; a million keeps every sum
        // and grid size far from overflow.
        if (!Check(path + "/" + std::to_string(k), JsonNumber(v[k], -1e6, 1e6, c))) return false;
        p[k] = static_cast<float>(c);
      }
      out.push_back(p);
    }
    return true;
  }

  bool Triangles(const nlohmann::json& list, std::size_t vertexCount, std::vector<std::int32_t>& out) {
    out.reserve(list.size() * 3);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/triangles/" + std::to_string(i);
      const nlohmann::json& t = list[i];
      if (!t.is_array() || t.size() != 3) return Fail(path, JsonExpected("an array of 3 vertex indices", t));
      for (int k = 0; k < 3; ++k) {
        std::int64_t index = 0;
        const std::int64_t hi = static_cast<std::int64_t>(vertexCount) - 1;
        // Without vertices the allowed range would run from 0 to -1, hence a message of its own.
        // An empty triangle list passes this reader even then.
        if (vertexCount == 0) return Fail(path + "/" + std::to_string(k), "there are no vertices");
        if (!Check(path + "/" + std::to_string(k), JsonInt(t[k], 0, hi, index))) return false;
        out.push_back(static_cast<std::int32_t>(index));
      }
    }
    return true;
  }

  bool Areas(const nlohmann::json& doc, std::size_t triangleCount, std::vector<std::uint8_t>& out) {
    const nlohmann::json* list = JsonMember(doc, "areas");
    if (list == nullptr) {
      // Filling in area 0 keeps one entry per triangle, which the navigation mesh build relies on
      // when it indexes areas by triangle.
      out.assign(triangleCount, 0);
      return true;
    }
    if (!list->is_array()) return Fail("/areas", JsonExpected("an array", *list));
    if (list->size() != triangleCount) {
      return Fail("/areas", std::to_string(list->size()) + " entries for " + std::to_string(triangleCount) +
                                " triangles");
    }
    out.reserve(triangleCount);
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::int64_t area = 0;
      // The limit of 15 keeps an area within the 16 bits of an area mask.
      if (!Check("/areas/" + std::to_string(i), JsonInt((*list)[i], 0, kMaxNavAreas - 1, area))) return false;
      out.push_back(static_cast<std::uint8_t>(area));
    }
    return true;
  }
};

}  // namespace

// The height comes from min.y alone; max.y is not read. `min` must be the smaller corner in both x
// and z, since swapping one pair would reverse the winding and turn the faces down. With 4
// vertices already present, base is 4 and the new triangles are 4 5 6 and 4 6 7.
void NavGeometry::AddQuad(const glm::vec3& min, const glm::vec3& max, std::uint8_t area) {
  const auto base = static_cast<std::int32_t>(vertices.size());
  vertices.push_back({min.x, min.y, min.z});
  vertices.push_back({min.x, min.y, max.z});
  vertices.push_back({max.x, min.y, max.z});
  vertices.push_back({max.x, min.y, min.z});
  // Counter-clockwise seen from above, so the faces look up.
  triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  // One entry for each of the two triangles, to keep the lists in step.
  areas.insert(areas.end(), {area, area});
}

std::string ReadNavGeometry(std::string_view text, const std::string& where, NavGeometry& out) {
  nlohmann::json doc;
  if (std::string error = ParseJson(text, doc); !error.empty()) return where + ": " + error;
  Reader r{where, {}};
  if (!doc.is_object()) return where + ": " + JsonExpected("an object", doc);
  NavGeometry geometry;
  NavBuildSettings& s = geometry.settings;
  const nlohmann::json* vertices = nullptr;
  const nlohmann::json* triangles = nullptr;
  const bool ok = r.Setting(doc, "cellSize", 0.01, 10.0, s.cellSize) &&
                  r.Setting(doc, "cellHeight", 0.01, 10.0, s.cellHeight) &&
                  r.Setting(doc, "agentRadius", 0.0, 100.0, s.agentRadius) &&
                  r.Setting(doc, "agentHeight", 0.01, 100.0, s.agentHeight) &&
                  r.Setting(doc, "agentMaxClimb", 0.0, 100.0, s.agentMaxClimb) &&
                  r.Setting(doc, "agentMaxSlope", 0.0, 90.0, s.agentMaxSlope) &&
                  r.Array(doc, "vertices", kMaxNavVertices, vertices) &&
                  r.Array(doc, "triangles", kMaxNavTriangles, triangles) && r.Vertices(*vertices, geometry.vertices) &&
                  r.Triangles(*triangles, geometry.vertices.size(), geometry.triangles) &&
                  r.Areas(doc, geometry.TriangleCount(), geometry.areas);
  if (!ok) return r.error;
  out = std::move(geometry);
  return {};
}

}  // namespace platform
