#pragma once
// The friend's dressed avatar in the profile: a copy of the town player's
// avatar in a character view the player turns by dragging, dressed in the
// items of the profile's rows. One dressing runs at a time: a new profile
// stops the one still dressing and gives back its input lock, as does
// switching the view off.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/raw_image.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_scroll_view_button.h"

class TownFriendListMainDetailView : public OpalComponent {
 public:
  using EquipItems = std::vector<std::pair<std::int32_t, std::uint32_t>>;

  platform::Ref<CharacterViewCtrl> m_modelView;
  platform::Ref<CharViewRotate_UICtrl> m_charViewRotate;
  // Where the view's picture is shown.
  platform::Ref<platform::RawImage> m_modelPicture;
  FIELDS(m_modelView, m_charViewRotate, m_modelPicture)

  // Stops a dressing still under way, then dresses the avatar (made on the
  // first profile) in `items`, in order.
  void ChangeAvatar(const EquipItems& items);
  platform::Routine co_changeAvatar(EquipItems items);

  PlayerAvatar* Avatar() const { return m_avatar.Get(); }
  bool IsDressing() const { return m_holdsLock; }
  bool HoldsTemplate() const { return m_prefabAsset != nullptr; }

 protected:
  void disable() override;
  void onCleanup() override;

 private:
  // Stops the running dressing and gives back the lock it held.
  void stopDressing();

  platform::Ref<PlayerAvatar> m_avatar;
  std::shared_ptr<COpalPrefabT<TownPlayer>> m_prefabAsset;
  platform::RoutineHandle m_changeAvatarCO;
  bool m_holdsLock = false;
};
