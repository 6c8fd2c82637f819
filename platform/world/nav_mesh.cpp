/*
 * Turns authored triangles into a Detour navigation mesh, answers point and path queries on it,
 * and walks agents over it with a Detour crowd. BuildTile runs Recast, TileOf keeps recent
 * results, and NavMeshData::Build makes a mesh and its query from a copy. A NavMeshSurface pairs
 * that mesh with a crowd; Join and Leave tie an agent's m_slot to its crowd slot, and Step copies
 * the simulated positions back to the game objects. Path queries share the buffers in
 * NavMeshData::Detail, so a result must be copied out before the next one runs.
 */
#include "platform/world/nav_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <glm/geometric.hpp>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace platform {
namespace {

// In cells: at the default cell size of 0.2 this allows about 409 world units along a side.
constexpr int kMaxGridSide = 2048;
// The longest polygon corridor findPath may return. A longer route is cut off before its end
// polygon, which CalculatePath then reports as partial.
constexpr int kMaxPathPolys = 256;
constexpr int kMaxStraightPath = 256;
// A search that runs out of nodes ends with the best route found so far, so a long way can also
// come back as partial.
constexpr int kQueryNodes = 2048;
// Detour's own limit, DT_VERTS_PER_POLYGON; dtCreateNavMeshData refuses more.
constexpr int kVertsPerPoly = 6;
// dtCrowd sizes its proximity grid and its placement search box from this radius.
constexpr float kMaxAgentRadius = 2.0f;

// Recast and Detour objects come from the libraries' own allocators, so each must go back through
// its matching free function and not through `delete`.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* p) const { Free(p); }
};
using HeightfieldPtr = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactPtr = std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourPtr = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMeshPtr = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using DetailPtr = std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;
using DetourMeshPtr = std::unique_ptr<dtNavMesh, Freer<dtNavMesh, dtFreeNavMesh>>;
using QueryPtr = std::unique_ptr<dtNavMeshQuery, Freer<dtNavMeshQuery, dtFreeNavMeshQuery>>;
using CrowdPtr = std::unique_ptr<dtCrowd, Freer<dtCrowd, dtFreeCrowd>>;

void ToArray(const glm::vec3& v, float* out) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
glm::vec3 FromArray(const float* p) { return {p[0], p[1], p[2]}; }

// Polygon flags carry the area as a bit, so an area mask is a Detour
// include filter.
void SetMask(dtQueryFilter& filter, std::uint32_t areaMask) {
  // Polygon flags are 16 bits wide, so higher mask bits are dropped. Mask 5 admits areas 0 and 2;
  // mask 0 admits no polygon.
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
  filter.setExcludeFlags(0);
}

// Kept in the order of enabling, which Active reads from the back. An entry can become empty, so
// readers have to test it.
std::vector<Ref<NavMeshSurface>>& EnabledSurfaces() {
  static std::vector<Ref<NavMeshSurface>> surfaces;
  return surfaces;
}

// The states between asking for a target and having a route to it.
bool IsPending(unsigned char state) {
  return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

}  // namespace

// The query points into the mesh. Members are destroyed in reverse order, so declaring the mesh
// first lets the query go before it.
struct NavMeshData::Detail {
  DetourMeshPtr mesh;
  QueryPtr query;
  // Half sizes of the box in which path ends and destinations are snapped to the mesh; Build
  // replaces these values with ones fitted to the agent.
  float halfExtents[3] = {1.0f, 2.0f, 1.0f};
  // Buffers of one query at a time: queries run on the main thread only.
  dtPolyRef path[kMaxPathPolys];
  float straight[kMaxStraightPath * 3];
  unsigned char straightFlags[kMaxStraightPath];
  dtPolyRef straightPolys[kMaxStraightPath];
};

// No corner or a single one gives 0, as the sum starts at the second.
float NavMeshPath::Length() const {
  float length = 0.0f;
  for (std::size_t i = 1; i < corners.size(); ++i) length += glm::distance(corners[i - 1], corners[i]);
  return length;
}

NavMeshData::NavMeshData() : m_detail(std::make_unique<Detail>()) {}
// Defined here because destroying a Detail needs its full type.
NavMeshData::~NavMeshData() = default;

namespace {

// One built Detour tile: the Recast build's output, which the Detour mesh
// is made from.
using Tile = std::vector<unsigned char>;

// The Recast build of `geometry` (its rasterising, regions, contours and
// polygons): empty with `error` set when it builds nothing.
Tile BuildTile(const NavGeometry& geometry, std::string& error) {
  const NavBuildSettings& s = geometry.settings;
  const int nv = static_cast<int>(geometry.vertices.size());
  const int nt = static_cast<int>(geometry.TriangleCount());
  // Tested first, since the bounds below need at least one vertex to start from. An empty vertex
  // list can only go with an empty triangle list when the geometry came through ReadNavGeometry.
  if (nt == 0) {
    error = "no walkable triangles";
    return {};
  }
  std::vector<float> verts(geometry.vertices.size() * 3);
  for (int i = 0; i < nv; ++i) ToArray(geometry.vertices[i], &verts[i * 3]);

  rcConfig cfg{};
  cfg.cs = s.cellSize;
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Sizes in cells; the slack keeps a radius of exactly 3 cells (0.3 at
  // 0.1) from becoming 4 by float rounding.
  constexpr float kSlack = 1e-3f;
  // Height and radius round up and climb rounds down, so rounding to cells errs towards a larger,
  // less able agent. The defaults give 2.0 / 0.1 = 20 cells of height, 0.4 / 0.1 = 4 of climb, and
  // 0.3 / 0.2 = 1.5, so 2, of radius. Recast needs a height of at least 3.
  cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agentHeight / cfg.ch - kSlack)));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch + kSlack));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs - kSlack));
  // 12 world units turned into cells, 60 at the default size. The two region areas below are plain
  // cell counts, so their world size shrinks with the cell: 64 cells of 0.2 by 0.2 cover 2.56
  // square units.
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = kVertsPerPoly;
  cfg.detailSampleDist = cfg.cs * 6.0f;
  cfg.detailSampleMaxError = cfg.ch;
  rcCalcBounds(verts.data(), nv, cfg.bmin, cfg.bmax);
  // Cell counts from the float extents, checked before Recast converts them.
  const double spanX = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / cfg.cs;
  const double spanZ = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / cfg.cs;
  // Vertices a million units either side of the origin with a cell size of 0.01 would span 200
  // million cells; the limit turns this into an error before any grid is allocated.
  if (spanX > kMaxGridSide || spanZ > kMaxGridSide) {
    error = "the walkable area spans " + std::to_string(static_cast<long long>(std::ceil(std::max(spanX, spanZ)))) +
            " cells, more than " + std::to_string(kMaxGridSide) + " along a side";
    return {};
  }
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  // Recast rounds to the nearest cell, so a side shorter than half a cell counts as none. Geometry
  // made of a single axis-aligned wall ends here too.
  if (cfg.width < 1 || cfg.height < 1) {
    error = "the walkable area has no extent";
    return {};
  }

  rcContext ctx(false);
  // Recast's area 0 is "not walkable": authored area n is Recast's n + 1.
  std::vector<unsigned char> areas(geometry.TriangleCount(), 0);
  // Marks the triangles that face up within the slope limit and leaves the others at 0, so steep
  // and downward faces stay unwalkable.
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, geometry.triangles.data(), nt,
                          areas.data());
  for (int i = 0; i < nt; ++i) {
    // Reads geometry.areas by triangle number, so that list must have an entry for each triangle.
    // Unwalkable triangles keep 0 whatever area they were given.
    if (areas[i] != RC_NULL_AREA) areas[i] = static_cast<unsigned char>(geometry.areas[i] + 1);
  }

  HeightfieldPtr solid(rcAllocHeightfield());
  CompactPtr chf(rcAllocCompactHeightfield());
  ContourPtr cset(rcAllocContourSet());
  PolyMeshPtr pmesh(rcAllocPolyMesh());
  DetailPtr dmesh(rcAllocPolyMeshDetail());
  // Names the first stage that failed; the else-if chains make sure that no stage runs on the
  // output of a failed one.
  const char* failed = nullptr;
  if (!solid || !chf || !cset || !pmesh || !dmesh) {
    failed = "memory";
  } else if (!rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    failed = "the height field";
  } else if (!rcRasterizeTriangles(&ctx, verts.data(), nv, geometry.triangles.data(), areas.data(), nt, *solid,
                                   cfg.walkableClimb)) {
    failed = "rasterising";
  } else {
    // The order counts: the first filter makes low obstacles walkable again, and run after the
    // ledge filter it would undo some of that filter's work.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
    // Each stage feeds the next. Eroding by the agent's radius lets the rest of the build treat
    // the agent as a point, and the regions need the distance field to be there first.
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
      failed = "the compact height field";
    } else if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) {
      failed = "eroding by the agent radius";
    } else if (!rcBuildDistanceField(&ctx, *chf)) {
      failed = "the distance field";
    } else if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
      failed = "regions";
    } else if (!rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
      failed = "contours";
    } else if (!rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
      failed = "polygons";
    } else if (!rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
      failed = "the detail mesh";
    }
  }
  if (failed != nullptr) {
    error = std::string("building the navigation mesh failed at ") + failed;
    return {};
  }
  // Recast treats an empty result as a success, so it is tested separately. A strip narrower than
  // twice the agent's radius, for one, is eroded away entirely.
  if (pmesh->npolys == 0) {
    error = "no walkable polygon (the geometry is too small or too steep for the agent)";
    return {};
  }
  // Polygons hold 16-bit vertex indices, and Detour would refuse this count without saying why.
  if (pmesh->nverts >= 0xFFFF) {
    error = "more than 65534 polygon vertices";
    return {};
  }
  for (int i = 0; i < pmesh->npolys; ++i) {
    const int area = pmesh->areas[i];
    // Turns areas 1 to 16 into bits 0 to 15: authored area 2 is stored as 3 and gets the flag 4. A
    // polygon with flag 0 passes no filter.
    pmesh->flags[i] = area >= 1 && area <= kMaxNavAreas ? static_cast<unsigned short>(1u << (area - 1)) : 0;
  }

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  // These stay one above the authored numbers; only the flags are shifted back.
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour takes these three in world units, unlike the cell counts in cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  // The tree lets a box search skip polygons far from the box.
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
    error = "building the navigation mesh failed at the Detour data";
    return {};
  }
  // The block belongs to Detour's allocator, so its bytes are copied into the vector and the block
  // is freed here.
  Tile tile(data, data + dataSize);
  dtFree(data);
  return tile;
}

// Floats are compared exactly: a tiny difference costs a new build and cannot match the wrong
// tile. A field added to NavBuildSettings must be compared here too, or TileOf would answer with a
// tile built from another value.
bool SameGeometry(const NavGeometry& a, const NavGeometry& b) {
  const NavBuildSettings& x = a.settings;
  const NavBuildSettings& y = b.settings;
  return x.cellSize == y.cellSize && x.cellHeight == y.cellHeight && x.agentRadius == y.agentRadius &&
         x.agentHeight == y.agentHeight && x.agentMaxClimb == y.agentMaxClimb && x.agentMaxSlope == y.agentMaxSlope &&
         a.vertices == b.vertices && a.triangles == b.triangles && a.areas == b.areas;
}

// The tiles of the last geometries built, for the whole process: a scene
// that comes back (the town after every stage) builds the same geometry
// again, and the Recast build is by far the largest part of its load. The
// build is a function of the geometry alone, so an identical geometry gets
// the identical tile; each mesh is made from its own copy of it.
struct KeptTile {
  // The whole geometry is kept as the key, so a match rests on a full comparison and not on a
  // hash.
  NavGeometry geometry;
  std::shared_ptr<const Tile> tile;
};
constexpr std::size_t kKeptTiles = 4;

std::vector<KeptTile>& KeptTiles() {
  static std::vector<KeptTile> kept;
  return kept;
}

// Answers null with `error` set when the build fails. The shared pointer keeps a tile alive for a
// caller still copying it, even after it has dropped off the list.
std::shared_ptr<const Tile> TileOf(const NavGeometry& geometry, std::string& error) {
  std::vector<KeptTile>& kept = KeptTiles();
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (!SameGeometry(it->geometry, geometry)) continue;
    // The most recent first, so the least recently built goes when full.
    std::rotate(kept.begin(), it, it + 1);
    // The rotation has brought the match to the front: A B C with a hit on C is now C A B.
    return kept.front().tile;
  }
  Tile built = BuildTile(geometry, error);
  // Failures are not kept, so the same bad geometry is built again and gives its error text again.
  if (built.empty()) return nullptr;
  auto tile = std::make_shared<const Tile>(std::move(built));
  // Making room before the insert keeps the list at four entries or fewer.
  if (kept.size() == kKeptTiles) kept.pop_back();
  kept.insert(kept.begin(), KeptTile{geometry, tile});
  return tile;
}

}  // namespace

std::unique_ptr<NavMeshData> NavMeshData::Build(const NavGeometry& geometry, std::string& error) {
  const std::shared_ptr<const Tile> tile = TileOf(geometry, error);
  if (!tile) return nullptr;
  const NavBuildSettings& s = geometry.settings;
  // Detour frees the data it is given with the mesh: each mesh its own copy.
  const int dataSize = static_cast<int>(tile->size());
  // DT_TILE_FREE_DATA makes the mesh release this block with dtFree, so it has to come from
  // dtAlloc.
  auto* data = static_cast<unsigned char*>(dtAlloc(tile->size(), DT_ALLOC_PERM));
  if (data == nullptr) {
    error = "building the navigation mesh failed at memory";
    return nullptr;
  }
  std::memcpy(data, tile->data(), tile->size());
  std::unique_ptr<NavMeshData> out(new NavMeshData());
  Detail& d = *out->m_detail;
  d.mesh.reset(dtAllocNavMesh());
  if (!d.mesh || dtStatusFailed(d.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);  // init takes the data only when it succeeds
    error = "building the navigation mesh failed at the Detour mesh";
    return nullptr;
  }
  // From here the mesh owns the data, so a failure needs no dtFree: dropping `out` releases
  // everything.
  d.query.reset(dtAllocNavMeshQuery());
  if (!d.query || dtStatusFailed(d.query->init(d.mesh.get(), kQueryNodes))) {
    error = "building the navigation mesh failed at the query";
    return nullptr;
  }
  // With the default settings this is the larger of 0.6 and 0.8, so path ends snap within 0.8
  // units sideways, and within 2 up or down.
  const float reach = std::max(s.agentRadius * 2.0f, s.cellSize * 4.0f);
  d.halfExtents[0] = reach;
  d.halfExtents[1] = std::max(s.agentHeight, s.cellHeight * 4.0f);
  d.halfExtents[2] = reach;
  out->m_settings = s;
  return out;
}

int NavMeshData::PolygonCount() const {
  const dtNavMesh* mesh = m_detail->mesh.get();
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    // Slots without a loaded tile have no header and count nothing.
    if (tile != nullptr && tile->header != nullptr) count += tile->header->polyCount;
  }
  return count;
}

bool NavMeshData::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance,
                                 std::uint32_t areaMask) const {
  hit = NavMeshHit{};
  // Written as a negated comparison so that a NaN distance is refused as well. One infinite or NaN
  // coordinate makes the whole sum non-finite, so a single test covers all three.
  if (!(maxDistance >= 0.0f) || !std::isfinite(source.x + source.y + source.z)) return false;
  dtQueryFilter filter;
  SetMask(filter, areaMask);
  float center[3], extents[3] = {maxDistance, maxDistance, maxDistance}, nearest[3];
  ToArray(source, center);
  dtPolyRef ref = 0;
  // Finding nothing in the box is a success for Detour, with a ref of 0, so both are tested.
  if (dtStatusFailed(m_detail->query->findNearestPoly(center, extents, &filter, &ref, nearest)) || ref == 0) {
    return false;
  }
  const glm::vec3 point = FromArray(nearest);
  const float distance = glm::distance(point, source);
  // The search box is a cube and reaches further at its corners. With maxDistance 1, a point off
  // by 0.9 in both x and y lies inside the box but 1.27 away, and is refused.
  if (distance > maxDistance) return false;
  hit.position = point;
  hit.distance = distance;
  hit.hit = true;
  return true;
}

bool NavMeshData::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask,
                                NavMeshPath& path) const {
  // Set up front, so each early return leaves an empty, invalid path and not the previous result.
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  Detail& d = *m_detail;
  dtQueryFilter filter;
  SetMask(filter, areaMask);
  float start[3], end[3], startPt[3], endPt[3];
  ToArray(from, start);
  ToArray(to, end);
  dtPolyRef startRef = 0, endRef = 0;
  // The statuses are not read: a search that fails or finds nothing leaves its ref at 0, which is
  // tested below.
  d.query->findNearestPoly(start, d.halfExtents, &filter, &startRef, startPt);
  d.query->findNearestPoly(end, d.halfExtents, &filter, &endRef, endPt);
  if (startRef == 0 || endRef == 0) return false;
  int count = 0;
  if (dtStatusFailed(d.query->findPath(startRef, endRef, startPt, endPt, &filter, d.path, &count, kMaxPathPolys)) ||
      count == 0) {
    return false;
  }
  // When the end cannot be reached, findPath still succeeds with a corridor to the closest polygon
  // it got to, so the last polygon tells the two cases apart.
  bool partial = d.path[count - 1] != endRef;
  // Moves the end point onto the last polygon reached, so that the corners end inside the
  // corridor.
  if (partial) d.query->closestPointOnPoly(d.path[count - 1], end, endPt, nullptr);
  int corners = 0;
  if (dtStatusFailed(d.query->findStraightPath(startPt, endPt, d.path, count, d.straight, d.straightFlags,
                                               d.straightPolys, &corners, kMaxStraightPath))) {
    return false;
  }
  // Copies the corners out of the shared buffer, which the next query overwrites.
  for (int i = 0; i < corners; ++i) path.corners.push_back(FromArray(&d.straight[i * 3]));
  path.status = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

// --- NavMeshSurface -----------------------------------------------------

struct NavMeshSurface::Crowd {
  CrowdPtr crowd;
  std::uint32_t filterMasks[DT_CROWD_MAX_QUERY_FILTER_TYPE] = {};
  int filterCount = 0;

  // The crowd's filter slot for an area mask (the last slot is shared
  // once every slot is taken).
  unsigned char FilterFor(std::uint32_t mask) {
    // Equal masks share a slot: on a new crowd, agents with masks 1, 5 and 1 get slots 0, 1 and 0.
    // Slots are not given back, so the numbers stored in agents stay right until the crowd is
    // replaced.
    for (int i = 0; i < filterCount; ++i) {
      if (filterMasks[i] == mask) return static_cast<unsigned char>(i);
    }
    if (filterCount == DT_CROWD_MAX_QUERY_FILTER_TYPE) return DT_CROWD_MAX_QUERY_FILTER_TYPE - 1;
    filterMasks[filterCount] = mask;
    SetMask(*crowd->getEditableFilter(filterCount), mask);
    return static_cast<unsigned char>(filterCount++);
  }
};

// The constructor and destructor are defined here because Crowd has its full type only from this
// point on.
NavMeshSurface::NavMeshSurface() = default;
NavMeshSurface::~NavMeshSurface() = default;

// The mesh and the crowd are both made before any member changes, so a failed build leaves the old
// mesh and its agents at work.
bool NavMeshSurface::Build(const NavGeometry& geometry, std::string& error) {
  std::unique_ptr<NavMeshData> data = NavMeshData::Build(geometry, error);
  if (!data) return false;
  auto crowd = std::make_unique<Crowd>();
  crowd->crowd.reset(dtAllocCrowd());
  // A limit of 0 or less still makes a crowd for one agent.
  if (!crowd->crowd || !crowd->crowd->init(std::max(1, m_maxAgents), kMaxAgentRadius, data->Internals().mesh.get())) {
    error = "the agents' crowd could not be made";
    return false;
  }
  std::vector<Ref<NavMeshAgent>> agents;
  // Join writes to m_agents, so the old list is moved aside before it is walked.
  agents.swap(m_agents);
  for (const Ref<NavMeshAgent>& ref : agents) {
    // The old numbers mean nothing in the new crowd. Agents that are not live, or cannot join
    // below, keep -1 and count as not on the mesh.
    if (NavMeshAgent* a = ref.Get()) a->m_slot = -1;
  }
  // The crowd is replaced first, so the old one goes while the mesh it points to still exists.
  // Join needs both members in place.
  m_crowd = std::move(crowd);
  m_data = std::move(data);
  for (const Ref<NavMeshAgent>& ref : agents) {
    if (NavMeshAgent* a = ref.Get(); a != nullptr && a->IsLive()) Join(*a);
  }
  return true;
}

void NavMeshSurface::OnEnable() { EnabledSurfaces().push_back(Ref<NavMeshSurface>(this)); }

void NavMeshSurface::OnDisable() {
  auto& list = EnabledSurfaces();
  const Ref<NavMeshSurface> self(this);
  // Also sweeps out entries whose surface is gone.
  list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<NavMeshSurface>& s) { return s == self || !s; }),
             list.end());
}

// The surface enabled last wins, passing over those that have no mesh yet, so callers can use its
// data without a test.
NavMeshSurface* NavMeshSurface::Active() {
  auto& list = EnabledSurfaces();
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    NavMeshSurface* s = it->Get();
    if (s != nullptr && s->IsLive() && s->m_data) return s;
  }
  return nullptr;
}

void NavMeshSurface::LateUpdate() { Step(static_cast<float>(Time::DeltaTime())); }

void NavMeshSurface::Step(float dt) {
  // With no time passed nothing moves, and object positions are not written either.
  if (!m_crowd || dt <= 0.0f) return;
  m_crowd->crowd->update(dt, nullptr);
  for (std::size_t i = 0; i < m_agents.size(); ++i) {
    NavMeshAgent* agent = m_agents[i].Get();
    // m_agents is indexed by crowd slot; an agent whose own slot number disagrees is skipped.
    if (agent == nullptr || agent->m_slot != static_cast<int>(i)) continue;
    const dtCrowdAgent* ag = m_crowd->crowd->getAgent(static_cast<int>(i));
    // The crowd decides where an agent is: a position set directly on its object is overwritten
    // here, so moving an agent elsewhere takes Warp.
    if (ag != nullptr && ag->active) agent->GetGameObject().SetWorldPosition(FromArray(ag->npos));
  }
}

// The agent must not hold a slot already, or the old one would stay occupied; Warp calls Leave
// first for this reason. On failure its slot and surface stay as they were.
bool NavMeshSurface::Join(NavMeshAgent& agent) {
  if (!m_crowd) return false;
  dtCrowd& crowd = *m_crowd->crowd;
  float pos[3], nearest[3];
  ToArray(agent.GetGameObject().WorldPosition(), pos);
  dtPolyRef ref = 0;
  const dtQueryFilter* filter = crowd.getFilter(m_crowd->FilterFor(agent.m_areaMask));
  // Uses the crowd's own box, 4 units sideways and 3 up or down for a maximum radius of 2, so an
  // agent can join from further off than a path end may lie.
  m_data->Internals().query->findNearestPoly(pos, crowd.getQueryHalfExtents(), filter, &ref, nearest);
  if (ref == 0) {
    Log::Warning("[Platform] NavMeshAgent " + agent.GetGameObject().Name() +
                 ": not close enough to the navigation mesh to join it");
    return false;
  }
  dtCrowdAgentParams params{};
  params.radius = agent.m_radius;
  params.height = agent.m_height;
  params.maxAcceleration = agent.m_acceleration;
  // Stopping is a speed limit of 0, which lets the agent keep its slot and target.
  params.maxSpeed = agent.m_isStopped ? 0.0f : agent.m_speed;
  // ApplyParams repeats these two factors, so they must change together. A radius of 0.5 gives
  // ranges of 6 and 15 units.
  params.collisionQueryRange = agent.m_radius * 12.0f;
  params.pathOptimizationRange = agent.m_radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = 3;
  params.queryFilterType = m_crowd->FilterFor(agent.m_areaMask);
  const int slot = crowd.addAgent(nearest, &params);
  if (slot < 0) {
    Log::Warning("[Platform] NavMeshAgent " + agent.GetGameObject().Name() + ": the surface holds " +
                 std::to_string(m_maxAgents) + " agents already");
    return false;
  }
  // The slot doubles as the index here, so the list grows to reach it.
  if (static_cast<std::size_t>(slot) >= m_agents.size()) m_agents.resize(slot + 1);
  m_agents[slot] = Ref<NavMeshAgent>(&agent);
  agent.m_slot = slot;
  agent.m_surface = Ref<NavMeshSurface>(this);
  // Puts the object on the snapped point, so that it agrees with the crowd before the first step.
  agent.GetGameObject().SetWorldPosition(FromArray(nearest));
  return true;
}

// Clears the agent's side even when it holds no slot, so a second call changes nothing.
void NavMeshSurface::Leave(NavMeshAgent& agent) {
  if (m_crowd && agent.m_slot >= 0) {
    m_crowd->crowd->removeAgent(agent.m_slot);
    if (static_cast<std::size_t>(agent.m_slot) < m_agents.size()) m_agents[agent.m_slot].Reset();
  }
  agent.m_slot = -1;
  agent.m_surface.Reset();
}

bool NavMesh::SamplePosition(const glm::vec3& source, NavMeshHit& hit, float maxDistance, std::uint32_t areaMask) {
  hit = NavMeshHit{};
  const NavMeshSurface* s = NavMeshSurface::Active();
  // Without an active surface the answer is false and `hit` stays at its defaults.
  return s != nullptr && s->Data()->SamplePosition(source, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(const glm::vec3& from, const glm::vec3& to, std::uint32_t areaMask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  const NavMeshSurface* s = NavMeshSurface::Active();
  return s != nullptr && s->Data()->CalculatePath(from, to, areaMask, path);
}

// --- NavMeshAgent -------------------------------------------------------

void NavMeshAgent::OnEnable() {
  // With no surface ready the agent simply stays off the mesh; SetDestination and Warp try again
  // later.
  if (NavMeshSurface* s = NavMeshSurface::Active()) s->Join(*this);
}

void NavMeshAgent::OnDisable() {
  if (NavMeshSurface* s = m_surface.Get()) s->Leave(*this);
  // Repeats part of Leave for the case that the surface no longer exists.
  m_slot = -1;
  m_hasDestination = false;
}

void NavMeshAgent::ApplyParams() {
  NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return;
  const dtCrowdAgent* ag = s->m_crowd->crowd->getAgent(m_slot);
  if (ag == nullptr) return;
  // Starts from the crowd's current values, so the height, flags and filter slot set by Join are
  // kept.
  dtCrowdAgentParams params = ag->params;
  params.radius = m_radius;
  params.maxAcceleration = m_acceleration;
  params.maxSpeed = m_isStopped ? 0.0f : m_speed;
  params.collisionQueryRange = m_radius * 12.0f;
  params.pathOptimizationRange = m_radius * 30.0f;
  s->m_crowd->crowd->updateAgentParameters(m_slot, &params);
}

void NavMeshAgent::SetSpeed(float speed) {
  // Negative values become 0, and so does NaN, because std::max answers its first argument when
  // the comparison fails.
  m_speed = std::max(0.0f, speed);
  ApplyParams();
}
void NavMeshAgent::SetAcceleration(float acceleration) {
  m_acceleration = std::max(0.0f, acceleration);
  ApplyParams();
}
void NavMeshAgent::SetRadius(float radius) {
  m_radius = std::max(0.0f, radius);
  ApplyParams();
}

bool NavMeshAgent::SetDestination(const glm::vec3& destination) {
  NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) {
    // An agent enabled before its surface had a mesh joins here, on its first destination.
    if (!IsLive() || (s = NavMeshSurface::Active()) == nullptr || !s->Join(*this)) return false;
  }
  dtCrowd& crowd = *s->m_crowd->crowd;
  const dtCrowdAgent* ag = crowd.getAgent(m_slot);
  float target[3], nearest[3];
  ToArray(destination, target);
  dtPolyRef ref = 0;
  s->m_data->Internals().query->findNearestPoly(target, s->m_data->Internals().halfExtents,
                                                crowd.getFilter(ag->params.queryFilterType), &ref, nearest);
  // This only files the request. The route is worked out during later steps, and PathPending tells
  // when it is still under way. A refused request leaves the previous destination in place.
  if (ref == 0 || !crowd.requestMoveTarget(m_slot, ref, nearest)) return false;
  // Keeps the snapped point, which can differ from the one asked for.
  m_destination = FromArray(nearest);
  m_hasDestination = true;
  return true;
}

bool NavMeshAgent::HasPath() const {
  const NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return false;
  return s->m_crowd->crowd->getAgent(m_slot)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavMeshAgent::PathPending() const {
  const NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return false;
  return IsPending(s->m_crowd->crowd->getAgent(m_slot)->targetState);
}

float NavMeshAgent::RemainingDistance() const {
  const NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0 || !m_hasDestination) return 0.0f;
  dtCrowd& crowd = *s->m_crowd->crowd;
  dtCrowdAgent* ag = crowd.getEditableAgent(m_slot);
  // Infinity keeps a test such as "less than 0.5 left" from passing before the route is known.
  if (IsPending(ag->targetState)) return std::numeric_limits<float>::infinity();
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
  NavMeshData::Detail& d = s->m_data->Internals();
  // Fills the same buffers CalculatePath uses, so it must not run between that method's query and
  // its copying of the corners.
  const int n = ag->corridor.findCorners(d.straight, d.straightFlags, d.straightPolys, kMaxStraightPath,
                                         d.query.get(), crowd.getFilter(ag->params.queryFilterType));
  glm::vec3 from = FromArray(ag->npos);
  float length = 0.0f;
  // Sums from the agent through the corners: at the origin, with corners (3, 0, 0) and (3, 0, 4),
  // it has 3 + 4 = 7 left.
  for (int i = 0; i < n; ++i) {
    const glm::vec3 corner = FromArray(&d.straight[i * 3]);
    length += glm::distance(from, corner);
    from = corner;
  }
  // A path with more corners than the buffer holds goes on straight.
  if (n == kMaxStraightPath) length += glm::distance(from, FromArray(ag->corridor.getTarget()));
  return length;
}

void NavMeshAgent::SetStopped(bool stopped) {
  m_isStopped = stopped;
  // The target stays with the crowd, so clearing the stop lets the agent walk on without a new
  // destination.
  ApplyParams();
}

glm::vec3 NavMeshAgent::Velocity() const {
  const NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return glm::vec3(0.0f);
  return FromArray(s->m_crowd->crowd->getAgent(m_slot)->vel);
}

void NavMeshAgent::SetVelocity(const glm::vec3& velocity) {
  NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return;
  dtCrowdAgent* ag = s->m_crowd->crowd->getEditableAgent(m_slot);
  // Sets the actual velocity together with the planned and desired ones, so that all three agree
  // until the next step computes them anew.
  ToArray(velocity, ag->vel);
  ToArray(velocity, ag->nvel);
  ToArray(velocity, ag->dvel);
}

// The velocity the agent wants before it steers around others; Velocity gives the one it has.
glm::vec3 NavMeshAgent::DesiredVelocity() const {
  const NavMeshSurface* s = m_surface.Get();
  if (s == nullptr || m_slot < 0) return glm::vec3(0.0f);
  return FromArray(s->m_crowd->crowd->getAgent(m_slot)->dvel);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  NavMeshSurface* s = m_surface.Get();
  if (s == nullptr) s = NavMeshSurface::Active();
  if (s == nullptr || !IsLive()) return false;
  NavMeshHit hit;
  const float reach = s->m_data->Internals().halfExtents[0];
  // Sampled before anything changes, so a target off the mesh leaves the agent where it was, still
  // walking.
  if (!s->m_data->SamplePosition(position, hit, std::max(reach, 1.0f), m_areaMask)) return false;
  // Saved because leaving drops the crowd's target, and the new slot starts without one.
  const bool walking = m_hasDestination;
  const glm::vec3 destination = m_destination;
  s->Leave(*this);
  // Must come before Join, which reads the object's position to find its place on the mesh.
  GetGameObject().SetWorldPosition(hit.position);
  if (!s->Join(*this)) return false;
  // Cleared first, as SetDestination sets it again only if the old destination is accepted from
  // the new place.
  m_hasDestination = false;
  if (walking) SetDestination(destination);
  return true;
}

// Forgets the target but keeps the slot, so the agent stays in the crowd and others still avoid
// it.
void NavMeshAgent::ResetPath() {
  NavMeshSurface* s = m_surface.Get();
  m_hasDestination = false;
  if (s != nullptr && m_slot >= 0) s->m_crowd->crowd->resetMoveTarget(m_slot);
}

}  // namespace platform
