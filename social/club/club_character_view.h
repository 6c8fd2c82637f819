#pragma once
// The signed-in player's own avatar in the club screen, dressed in the
// avatar items of the player's loadout, in a character view turned by
// dragging. It opens whenever its object becomes active (redressing the one
// avatar it keeps from the current loadout) and closes with its button.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/selectable.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_scroll_view_button.h"

class TownClubCharacterView_UICtrl final : public OpalAutoComponent {
 public:
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<CharacterViewCtrl> ViewCtrl;
  platform::Ref<CharViewRotate_UICtrl> CharRotatePanel;
  // Where the view's picture is shown.
  platform::Ref<platform::RawImage> ViewPicture;
  FIELDS(CloseBtn, ViewCtrl, CharRotatePanel, ViewPicture)

  void OpenUI();
  void CloseUI();
  platform::Routine co_partLoad();

  // The avatar items of the loadout's four avatar positions, in position
  // order: no empty one, none the player-item table lacks.
  static std::vector<std::uint32_t> WornItems();

  PlayerAvatar* Avatar() const { return m_avatar.Get(); }
  bool IsLoading() const { return !m_partLoadCO.IsNull(); }

 protected:
  void initialize() override;
  void enable() override { OpenUI(); }
  void disable() override;
  void onCleanup() override;

 private:
  platform::Ref<PlayerAvatar> m_avatar;
  std::shared_ptr<COpalPrefabT<TownPlayer>> m_loadPrefab;
  platform::RoutineHandle m_partLoadCO;
};
