#pragma once
// The controls over the viewer's 3D half: the drag-and-wheel area, the two
// view angle buttons and the animation dropdown (avatar view), and the
// three furniture animation buttons (furniture view). Each control calls
// its callback only when one is set; what is shown is kept here so the
// drawn panel can follow it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/object/ref.h"

class RotateZoomArea;

enum class ViewAngle : std::int32_t { TOWN = 0, INVENTORY = 1 };

class ViewportCtrlUI final : public platform::Component {
 public:
  platform::Ref<RotateZoomArea> rotateZoomArea;

  // The controls' own clicks.
  void OnTownViewClick() {
    if (onViewAngleChange) onViewAngleChange(ViewAngle::TOWN);
  }
  void OnInventoryViewClick() {
    if (onViewAngleChange) onViewAngleChange(ViewAngle::INVENTORY);
  }
  // "Create", "Remove" or "Touch".
  void OnFurnitureButtonClick(const std::string& btnName) {
    if (onFurnitureAnimClick) onFurnitureAnimClick(btnName);
  }
  // A new choice in the dropdown; an index past the options is ignored.
  void OnAnimDropdownChoice(std::size_t option) {
    if (option < m_animClipNames.size() && onAnimClipSelect) onAnimClipSelect(m_animClipNames[option]);
  }

  void SetViewAngleButtonsVisible(bool visible) {
    m_viewAngleButtonsVisible = visible;
    changed();
  }
  void ShowAvatarAnimDropdown() {
    m_animDropdownShown = true;
    m_furnitureButtonsShown = false;
    changed();
  }
  void ShowFurnitureAnimCtrl() {
    m_animDropdownShown = false;
    m_furnitureButtonsShown = true;
    changed();
  }
  void SetAnimClipNames(std::vector<std::string> names) {
    m_animClipNames = std::move(names);
    changed();
  }

  bool viewAngleButtonsVisible() const { return m_viewAngleButtonsVisible; }
  bool animDropdownShown() const { return m_animDropdownShown; }
  bool furnitureButtonsShown() const { return m_furnitureButtonsShown; }
  const std::vector<std::string>& animClipNames() const { return m_animClipNames; }

  std::function<void(const std::string&)> onAnimClipSelect;
  std::function<void(ViewAngle)> onViewAngleChange;
  std::function<void(const std::string&)> onFurnitureAnimClick;
  // Raised after every change of what is shown (the drawn panel follows it).
  std::function<void()> onChanged;

 private:
  void changed() {
    if (onChanged) onChanged();
  }
  bool m_viewAngleButtonsVisible = true;
  bool m_animDropdownShown = true;
  bool m_furnitureButtonsShown = false;
  std::vector<std::string> m_animClipNames;
};
