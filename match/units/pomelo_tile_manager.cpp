/*
 * Draws the match tiles onto one tilemap per unit layer and forwards expansion requests to the
 * tile outlines. The manager waits in a routine for the tile resources, then hands the stage
 * logic, the tilemaps and the rule tiles to the control. From then on AddTile and RemoveTile write
 * and erase single cells through that control; before that its validity check turns them away. The
 * rule tile source is shared by all managers and, when set, takes the place of the tile resources.
 */
#include "match/units/pomelo_tile_manager.h"

#include <cmath>
#include <string>

#include "framework/foundation/opal_log.h"
#include "match/logic/match_sprites.h"
#include "match/logic/pomelo_unit_res.h"
#include "platform/routine/scheduler.h"

namespace {

// Built on first use and empty until a source is set; initControl then falls back to
// resourceRuleTiles.
CMatchTilemapControl::RuleTileSource& ruleTileSource() {
  static CMatchTilemapControl::RuleTileSource s_source;
  return s_source;
}

const CMatchTilemapControl::RuleTiles* resourceRuleTiles(int tileType) {
  return PomeloUnitRes::Tile().GetRuleTile(tileType);
}

// Only the first outline is asked to expand. An empty container or a null first entry gives false.
template <class C>
bool expandFirst(C& container) {
  if (container.Count() == 0) return false;
  const auto first = container[0];
  return first ? first->Expand() : false;
}

}  // namespace

// ---- the tilemap control --------------------------------------------------------------------

void CMatchTilemapControl::Init(MatchLogicCore* logic, const Tilemaps& tilemaps, const RuleTileSource& source) {
  m_logic = logic;
  m_tilemap = tilemaps;
  for (std::size_t type = 0; type < m_ruleTileTable.size(); ++type) {
    // The table is filled once here, so a later change of source needs another Init. Types without
    // rule tiles keep a null entry, which SetTileSkin reports.
    m_ruleTileTable[type] = source ? source(static_cast<int>(type)) : nullptr;
  }
}

void CMatchTilemapControl::Clear() {
  m_logic = nullptr;
  m_tilemap = {};
  m_ruleTileTable.fill(nullptr);
}

platform::Tilemap* CMatchTilemapControl::tilemapOf(const MatchTile& tile) const {
  const int layer = tile.UnitLayer();
  // The layer is used as an array index, so one out of range yields null and the callers draw
  // nothing.
  if (layer < 0 || layer >= kUnitLayerCount) return nullptr;
  return m_tilemap[static_cast<std::size_t>(layer)].Get();
}

platform::TileCell CMatchTilemapControl::CellOf(const CPoint& point, platform::Tilemap& map) const {
  const MatchLogicCore* logic = m_logic.Get();
  // Without a logic the world origin stands in, which would name the wrong cell; both callers
  // check IsValid first.
  const glm::vec3 world = logic != nullptr ? logic->PointToWorldOfCenter(point) : glm::vec3(0.0f);
  return map.WorldToCell(world);
}

void CMatchTilemapControl::SetTileSkin(const MatchTile* tile) {
  if (tile == nullptr || tile->Life() < 1 || !IsValid()) return;
  platform::Tilemap* map = tilemapOf(*tile);
  if (map == nullptr) return;
  const int type = tile->UnitType();
  // The type check comes before the lookup because the type indexes the table directly.
  const RuleTiles* skins = CTileHelper::IsTileType(type) ? m_ruleTileTable[static_cast<std::size_t>(type)] : nullptr;
  if (skins == nullptr || skins->empty()) {
    OpalLog::Error("[Match] CMatchTilemapControl.SetTileSkin(" + tile->Point().ToString() + "): Reject, tile type " +
                   std::to_string(type) + " has no rule tiles!");
    return;
  }
  // Skins are ordered by life, starting at 1. With three skins, life 2 gives min(2, 3) - 1 = 1,
  // and life 5 gives min(5, 3) - 1 = 2, the last skin. The earlier checks for life and an empty
  // list keep the index from going below 0.
  const int index = std::min(tile->Life(), static_cast<int>(skins->size())) - 1;
  map->SetTile(CellOf(tile->Point(), *map), (*skins)[static_cast<std::size_t>(index)].Get());
}

void CMatchTilemapControl::EraseTileSkin(const MatchTile* tile) {
  // Life is not checked here, unlike in SetTileSkin, so a tile whose life has run out can still be
  // erased.
  if (tile == nullptr || !IsValid()) return;
  if (platform::Tilemap* map = tilemapOf(*tile)) map->EraseTile(CellOf(tile->Point(), *map));
}

// ---- the manager ------------------------------------------------------------------------------

PomeloTileManager* PomeloTileManager::Ext() {
  // A missing map is an ordinary case and returns null without a message; only a map of another
  // class is logged.
  if (!MatchTileMap::IsExist()) return nullptr;
  MatchTileMap* map = MatchTileMap::Ext();
  auto* manager = dynamic_cast<PomeloTileManager*>(map);
  if (manager == nullptr) OpalLog::Error("[Match] PomeloTileManager.Ext: the stage's tile map is not the game's!");
  return manager;
}

void PomeloTileManager::__SetRuleTileSource(CMatchTilemapControl::RuleTileSource source) {
  ruleTileSource() = std::move(source);
  if (PomeloTileManager* manager = MatchTileMap::IsExist() ? Ext() : nullptr) {
    // A control already running is set up again to take the new source; otherwise co_init picks it
    // up later. This swaps the table only: cells already drawn keep their tiles until they are set
    // again.
    if (manager->m_tilemapCtrl.IsValid()) manager->initControl();
  }
}

void PomeloTileManager::initialize() {
  MatchTileMap::initialize();
  platform::StartRoutine(*this, co_init());
}

// No tile is drawn before the tile resources are in: the control takes
// their arrays only once every rule tile has loaded.
platform::Routine PomeloTileManager::co_init() {
  // One frame passes even if the resources are ready, so initControl does not run within
  // initialize.
  co_yield platform::WaitNextFrame{};
  while (!PomeloUnitRes::Tile().IsReady()) co_yield platform::WaitNextFrame{};
  initControl();
}

void PomeloTileManager::initControl() {
  auto* logic = GetGameObject().GetComponent<MatchLogicCore>();
  if (logic == nullptr) _ERR(".initControl(): Reject, no stage logic beside the tile map!");
  CMatchTilemapControl::Tilemaps maps;
  // The index is the unit layer, the same one tilemapOf uses, so the order of m_tilemaps must
  // match the layer numbers.
  for (std::size_t layer = 0; layer < maps.size(); ++layer) maps[layer] = m_tilemaps[layer];
  drawTilemaps(maps);
  const CMatchTilemapControl::RuleTileSource& source = ruleTileSource();
  m_tilemapCtrl.Init(logic, maps, source ? source : CMatchTilemapControl::RuleTileSource(&resourceRuleTiles));
}

// A tile's cell is the one under its block's centre point, but a block's
// object stands at the cell's corner point, which the board draws as the
// cell's middle: the tiles are centred on that corner too. The floor under
// the units, the bubbles among them, the covers over them.
void PomeloTileManager::drawTilemaps(const CMatchTilemapControl::Tilemaps& maps) {
  // Listed by layer index: 0 sky, 1 playground, 2 underground. A changed layer order must be
  // repeated here.
  static constexpr std::array<int, kUnitLayerCount> kOrders{kSkyTileOrder, kPlaygroundTileOrder, kUndergroundTileOrder};
  std::array<platform::Ref<platform::TilemapRenderer>, kUnitLayerCount> renderers;
  for (std::size_t layer = 0; layer < maps.size(); ++layer) {
    platform::Tilemap* map = maps[layer].Get();
    if (map == nullptr) continue;
    map->SetTileAnchor(glm::vec3(0.0f));
    if (auto* renderer = map->GetGameObject().GetComponent<platform::TilemapRenderer>()) {
      renderer->SetSortingOrder(kOrders[layer]);
      renderers[layer] = renderer;
    }
  }
  // The atlas may arrive after this method has returned, so the renderers are captured by value.
  // Slots of missing tilemaps or renderers stay empty, hence the check inside.
  CMatchSpriteAtlas::WhenLoaded([renderers](platform::SpriteAtlas& atlas) {
    for (const auto& r : renderers) {
      if (platform::TilemapRenderer* renderer = r.Get()) renderer->SetAtlas(&atlas);
    }
  });
}

void PomeloTileManager::onDestroy() {
  m_honeyOutlines.Clear();
  // The bubble tables hold a separate container for each bubble type, so each one is cleared in
  // turn.
  for (auto& c : m_bubbleOutLineTable) c.Clear();
  for (auto& c : m_superBubbleOutLineTable) c.Clear();
  for (auto& c : m_superBubbleHPTable) c.Clear();
  m_coverOutlines.Clear();
  m_superCoverOutlines.Clear();
  m_superCoverHPs.Clear();
}

// The skin follows the tile's life at the moment of this call.
void PomeloTileManager::AddTile(MatchTile& tile) { m_tilemapCtrl.SetTileSkin(&tile); }

void PomeloTileManager::RemoveTile(MatchTile& tile) { m_tilemapCtrl.EraseTileSkin(&tile); }

bool PomeloTileManager::DoHoneyExpand() { return expandFirst(m_honeyOutlines); }

bool PomeloTileManager::DoBubbleExpand(MatchTileBubbleType bubbleType) {
  const auto index = static_cast<std::size_t>(bubbleType);
  // A negative type turns into a huge index after the cast, so this one comparison rejects both
  // ends before the table is read.
  return index < m_bubbleOutLineTable.size() && expandFirst(m_bubbleOutLineTable[index]);
}

bool PomeloTileManager::DoSuperBubbleExpand(MatchTileSuperBubbleType superBubbleType) {
  const auto index = static_cast<std::size_t>(superBubbleType);
  return index < m_superBubbleOutLineTable.size() && expandFirst(m_superBubbleOutLineTable[index]);
}

bool PomeloTileManager::DoCoverExpand() { return expandFirst(m_coverOutlines); }

// Super covers have their own outlines, so this call leaves the plain covers as they are.
bool PomeloTileManager::DoSuperCoverExpand() { return expandFirst(m_superCoverOutlines); }
