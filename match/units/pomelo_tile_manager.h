#pragma once
// The game's tile map: the containers the spreading floor tiles join while
// they have an open side (and the multi-life ones while below full life),
// the spread-once step of each kind, and the drawing of every tile through
// the rule tile of its kind and remaining life.
#include <array>
#include <functional>
#include <vector>

#include "framework/foundation/index_container.h"
#include "match_engine/board/match_tile.h"
#include "match_engine/flow/stage/logic_core.h"
#include "match/logic/tile_helper.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/world/tilemap.h"

class IHoneyOutline : public IIndexedValue<IHoneyOutline> {
 public:
  virtual bool Expand() = 0;
};
class IBubbleOutline : public IIndexedValue<IBubbleOutline> {
 public:
  virtual bool Expand() = 0;
};
class ISuperBubbleOutline : public IIndexedValue<ISuperBubbleOutline> {
 public:
  virtual bool Expand() = 0;
};
class ISuperBubbleHP : public IIndexedValue<ISuperBubbleHP> {
 public:
  virtual bool IncHP() = 0;
};
class ICoverOutline : public IIndexedValue<ICoverOutline> {
 public:
  virtual bool Expand() = 0;
};
class ISuperCoverOutline : public IIndexedValue<ISuperCoverOutline> {
 public:
  virtual bool Expand() = 0;
};
class ISuperCoverHP : public IIndexedValue<ISuperCoverHP> {
 public:
  virtual bool IncHP() = 0;
};

// A slot a tile keeps in one container: one tile sits in several
// containers at once, each with its own stored position.
template <class I>
class CIndexedSlot : public I {
 public:
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};

// A container's handle on a tile's slot: it reads empty once the tile's
// object is gone, so a container never follows a freed tile.
template <class I>
class CTileSlotRef {
 public:
  CTileSlotRef() = default;
  CTileSlotRef(MatchTile* tile, I* slot) : m_tile(tile), m_slot(slot) {}

  I* operator->() const { return m_tile ? m_slot : nullptr; }
  I& operator*() const { return *m_slot; }
  explicit operator bool() const { return static_cast<bool>(m_tile); }
  bool operator==(const CTileSlotRef& other) const { return m_slot == other.m_slot; }
  MatchTile* Tile() const { return m_tile.Get(); }

 private:
  platform::Ref<MatchTile> m_tile;
  I* m_slot = nullptr;  // a member of the tile, valid while the tile is
};

template <class I>
using CTileContainer = CIndexedContainer<I, CTileSlotRef<I>>;

// Chooses the rule tile of a tile from its kind and remaining life and
// writes it into the tilemap of the tile's layer.
class CMatchTilemapControl {
 public:
  using RuleTiles = std::vector<platform::Ref<platform::RuleTile>>;
  // The rule tiles of a tile type, or none.
  using RuleTileSource = std::function<const RuleTiles*(int tileType)>;
  using Tilemaps = std::array<platform::Ref<platform::Tilemap>, kUnitLayerCount>;

  // Keeps the source's arrays themselves, so tiles that finish loading
  // later are seen.
  void Init(MatchLogicCore* logic, const Tilemaps& tilemaps, const RuleTileSource& source);
  void SetTileSkin(const MatchTile* tile);
  void EraseTileSkin(const MatchTile* tile);
  void Clear();
  bool IsValid() const { return static_cast<bool>(m_logic); }
  // The tilemap cell a board point is drawn in, on a layer's map.
  platform::TileCell CellOf(const CPoint& point, platform::Tilemap& map) const;

 private:
  platform::Tilemap* tilemapOf(const MatchTile& tile) const;

  std::array<const RuleTiles*, static_cast<std::size_t>(MatchTileLayout::COUNT)> m_ruleTileTable{};
  platform::Ref<MatchLogicCore> m_logic;
  Tilemaps m_tilemap;
};

class PomeloTileManager : public MatchTileMap {
 public:
  // The stage's tile map as the game's; none when there is none.
  static PomeloTileManager* Ext();

  CTileContainer<IHoneyOutline>& HoneyOutlines() { return m_honeyOutlines; }
  std::array<CTileContainer<IBubbleOutline>, 2>& BubbleOutlineTable() { return m_bubbleOutLineTable; }
  std::array<CTileContainer<ISuperBubbleOutline>, 2>& SuperBubbleOutlineTable() { return m_superBubbleOutLineTable; }
  std::array<CTileContainer<ISuperBubbleHP>, 2>& SuperBubbleHPTable() { return m_superBubbleHPTable; }
  CTileContainer<ICoverOutline>& CoverOutlines() { return m_coverOutlines; }
  CTileContainer<ISuperCoverOutline>& SuperCoverOutlines() { return m_superCoverOutlines; }
  CTileContainer<ISuperCoverHP>& SuperCoverHPs() { return m_superCoverHPs; }
  CMatchTilemapControl& TilemapCtrl() { return m_tilemapCtrl; }

  void AddTile(MatchTile& tile) override;
  void RemoveTile(MatchTile& tile) override;

  // Spread the kind once: the member in slot 0 of its container is asked.
  bool DoHoneyExpand();
  bool DoBubbleExpand(MatchTileBubbleType bubbleType);
  bool DoSuperBubbleExpand(MatchTileSuperBubbleType superBubbleType);
  bool DoCoverExpand();
  bool DoSuperCoverExpand();

  // Where the control takes its rule tiles from (the tile resource control
  // unless a test says otherwise); applied at the next initialisation and
  // at once when the control is already valid.
  static void __SetRuleTileSource(CMatchTilemapControl::RuleTileSource source);

  // Sorting orders of the layers' tiles among the board's sprites (cells
  // 0, units 10, flights 15).
  static constexpr int kUndergroundTileOrder = 5;
  static constexpr int kPlaygroundTileOrder = 10;
  static constexpr int kSkyTileOrder = 12;

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  platform::Routine co_init();
  void initControl();
  void drawTilemaps(const CMatchTilemapControl::Tilemaps& maps);

  CTileContainer<IHoneyOutline> m_honeyOutlines;
  std::array<CTileContainer<IBubbleOutline>, 2> m_bubbleOutLineTable;
  std::array<CTileContainer<ISuperBubbleOutline>, 2> m_superBubbleOutLineTable;
  std::array<CTileContainer<ISuperBubbleHP>, 2> m_superBubbleHPTable;
  CTileContainer<ICoverOutline> m_coverOutlines;
  CTileContainer<ISuperCoverOutline> m_superCoverOutlines;
  CTileContainer<ISuperCoverHP> m_superCoverHPs;
  CMatchTilemapControl m_tilemapCtrl;
};
