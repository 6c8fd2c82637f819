#pragma once
// The furniture screen of the shop interior: for one furniture place, the
// owned items of its kind; a touch previews an item in the room with the
// place's change animation, apply stores it on the server, and leaving the
// place (closing or switching) puts the equipped item back at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/delegates.h"
#include "platform/content/assets.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownIndoorFurnitureArea;

// One listed item of the furniture screen: its icon, the equipped and
// selected marks and the new-item mark; the whole cell is a button.
class TownIndoorPanelPiece_UICtrl : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::Image> ItemImg;
  platform::Ref<platform::GameObject> AppliedPanel;
  platform::Ref<platform::GameObject> SelectedPanel;
  platform::Ref<platform::GameObject> NewMarkPanel;
  FIELDS(SelectBtn, ItemImg, AppliedPanel, SelectedPanel, NewMarkPanel)

  void SetData(int index, std::uint32_t itemUID, VoidDelegate<int> onClicked);
  void SetApplied(bool on);
  void SetSelected(bool on, bool isNew);
  void SetIcon(platform::Sprite* sprite);
  std::uint32_t GetItemUID() const { return m_itemUID; }

 protected:
  void initialize() override;

 private:
  int m_index = -1;
  std::uint32_t m_itemUID = 0;
  VoidDelegate<int> m_onClicked;
};

class TownIndoor_UICtrl : public OpalComponent {
 public:
  static constexpr std::int32_t kFirstKind = 50;
  static constexpr std::int32_t kLastKind = 80;

  // One listed item; a place's box (an id that is a multiple of 1000)
  // keeps its index but is never shown or offered.
  struct Piece {
    std::uint32_t ItemUID = 0;
    bool Visible = false;
    bool Applied = false;
    bool Selected = false;
  };

  static constexpr const char* kTemplate = "Assets/Contents/Local/UI/Town/TownIndoorUI";
  static constexpr const char* kFurnitureAtlas = "Assets/Contents/Remote/Preload/UI/ItemIcon/Atlas_Factory_ItemIcon";

  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  // Where the listed items' cells are copied to, and the cell they copy;
  // without them the screen keeps its list undrawn.
  platform::Ref<platform::GameObject> ContentPanel;
  platform::Ref<TownIndoorPanelPiece_UICtrl> PiecePrefab;
  FIELDS(ApplyBtn, CloseBtn, ContentPanel, PiecePrefab)

  // A screen of its own, copied from its template under `parent` (the
  // scene's root when none), open on place `kind`; once it closes it goes
  // and `onClosed` runs (also when the template cannot be copied). False
  // for a kind that is no furniture place.
  static bool Open(platform::GameObject* parent, std::int32_t kind, std::function<void()> onClosed);

  // The place shown at the next opening.
  void SetData(std::int32_t kind);
  void OpenUI();
  // Switches the open screen to another place.
  void ReopenUI(std::int32_t kind);
  void CloseUI();
  bool IsOpen() const { return m_open; }
  // False while the apply request runs.
  bool IsStable() const { return !m_requesting; }

  std::int32_t CurKind() const { return m_curKind; }
  const std::vector<Piece>& Pieces() const { return m_pieces; }
  // The drawn cells, one per listed item in list order.
  const std::vector<platform::Ref<TownIndoorPanelPiece_UICtrl>>& Cells() const { return m_cells; }
  int SelectedIdx() const { return m_selectedIdx; }
  int AppliedIdx() const { return m_appliedIdx; }

  void OnClickedPiece(int index);
  void OnClickedApply();

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  static TownIndoorFurnitureArea* area(std::int32_t kind);
  void buildCells();
  void refreshCell(int index);
  void showIcons();
  static std::uint32_t equippedAt(std::int32_t kind);
  void buildList();
  void clearList();
  void setSelected(int index, bool on);

  std::int32_t m_curKind = kFirstKind;
  std::vector<Piece> m_pieces;
  int m_selectedIdx = -1;
  int m_appliedIdx = -1;
  bool m_open = false;
  bool m_requesting = false;
  std::function<void()> m_onClosed;
  std::vector<platform::Ref<TownIndoorPanelPiece_UICtrl>> m_cells;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};
