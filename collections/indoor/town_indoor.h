#pragma once
// The furniture screen of the shop interior: for one furniture place, the
// owned items of its kind; a touch previews an item in the room with the
// place's change animation, apply stores it on the server, and leaving the
// place (closing or switching) puts the equipped item back at once.
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "platform/object/ref.h"
#include "platform/ui/selectable.h"

class TownIndoorFurnitureArea;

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

  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CloseBtn;
  FIELDS(ApplyBtn, CloseBtn)

  // A screen of its own under `parent` (the scene's root when none), open
  // on place `kind`; once it closes it goes and `onClosed` runs. False for
  // a kind that is no furniture place.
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
  int SelectedIdx() const { return m_selectedIdx; }
  int AppliedIdx() const { return m_appliedIdx; }

  void OnClickedPiece(int index);
  void OnClickedApply();

 protected:
  void initialize() override;

 private:
  static TownIndoorFurnitureArea* area(std::int32_t kind);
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
};
