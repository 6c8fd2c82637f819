#pragma once
// The in-match booster bar of turn-limited stages: one slot per booster
// kind with the player's count. A stocked slot selects its booster (the
// board's input follows), a second touch deselects it, an empty slot opens
// the in-match shop. The balloon shows a pre-bought booster at the start.
#include "platform/core/hook_slot.h"
#include <functional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "game/shell/user_enums.h"
#include "game/shell/user_point_container.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class MatchBoosterActivePiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> ActivationPanel;
  std::vector<platform::Ref<platform::GameObject>> ActivationItemImg;
  platform::Ref<platform::GameObject> DeactivatePanel;
  std::vector<platform::Ref<platform::GameObject>> DeactivateItemImg;
  platform::Ref<platform::GameObject> LockPanel;
  platform::Ref<platform::GameObject> InfoPanel;
  platform::Ref<platform::Text> ItemCountText;
  platform::Ref<platform::GameObject> PlusActiveImg;
  platform::Ref<platform::GameObject> PlusInactiveImg;
  platform::Ref<platform::GameObject> SelectedItemImg;
  FIELDS(SelectBtn, ActivationPanel, ActivationItemImg, DeactivatePanel, DeactivateItemImg, LockPanel, InfoPanel,
         ItemCountText, PlusActiveImg, PlusInactiveImg, SelectedItemImg)

  void Setup(int index, int bindIdx, PointKind kind);
  void UpdateUI();
  void SetSelectedUI(bool selected);
  void UnlockUI();
  void SetListener(std::function<void(int)> callback) { m_callback = std::move(callback); }
  void OnSelected(int index);

  int Index() const { return m_index; }
  PointKind Kind() const { return m_pointKind; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  void onClick();
  void onPointChanged(std::uint32_t oldValue, std::uint32_t newValue);

  int m_index = -1;
  PointKind m_pointKind = PointKind::NONE;
  UserPointContainer* m_myPoints = nullptr;
  std::function<void(int)> m_callback;
  UserPointContainer::ChangedListener m_pointListener;
  bool m_subscribed = false;
};

class MatchBoosterActive_UICtrl : public platform::Component {
 public:
  std::vector<PointKind> ActhvesType;
  std::vector<platform::Ref<MatchBoosterActivePiece_UICtrl>> BoosterPiece;
  platform::Ref<platform::GameObject> DescPanel;
  // The description panel's two lines: the selected booster's name and what
  // it does, from the booster table's localised keys.
  platform::Ref<platform::Text> DescName;
  platform::Ref<platform::Text> DescText;
  FIELDS(ActhvesType, BoosterPiece, DescPanel, DescName, DescText)

  // The selected booster was applied (through the main view).
  void OnUsedBooster();
  // Clears a selection.
  void pieceCancel();
  int SelectedIndex() const { return m_selectedIndex; }

  // Whether a booster's first-use tutorial has been reached (playing or
  // done); the tutorial installs it. With none, every booster is.
  static inline platform::HookSlot<std::function<bool(PointKind)>> __IsBoosterReached{"MatchBoosterActive_UICtrl::__IsBoosterReached"};

  void Start() override;

 private:
  void onClickedPiece(int index);
  void showDescription(PointKind kind);

  VoidDelegate<int> m_onSelected;
  UserPointContainer* m_myPoints = nullptr;
  int m_selectedIndex = -1;
};

class MatchBoosterBalloon_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Image> m_img;
  platform::Ref<platform::PlayableDirector> m_director;
  FIELDS(m_img, m_director)

  // Shows the sprite until the balloon's timeline has played; the caller
  // runs it and may wait on it.
  platform::Routine ShowCo(platform::Sprite* sprite);
};
