/*
 * Dresses one kept avatar in the loadout's items and shows it through a character view. Enabling
 * the object runs OpenUI, which starts co_partLoad; that routine waits for the player template if
 * it must, spawns the avatar when there is none and equips it. m_partLoadCO is non-null while a
 * dressing waits, and CloseUI does nothing until it is cleared. Disabling stops the work, and
 * onCleanup gives back the picture and the template.
 */
#include "social/club/club_character_view.h"

#include "framework/app/resources/opal_res.h"
#include "game/shell/pomelo_game.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "social/avatar_view.h"
#include "ui/common/screen_ops.h"

using platform::Routine;
using pomelo_screen::Live;

std::vector<std::uint32_t> TownClubCharacterView_UICtrl::WornItems() {
  constexpr std::size_t kAvatarPositions = 4;  // HAIR, BODY, ACCESSORY_1, ACCESSORY_2
  const auto& table = PomeloGame::PlayerItemTBL();
  const auto& loadout = PomeloGame::MyUserInfo().Loadout.Player;
  std::vector<std::uint32_t> uids;
  for (std::size_t pos = 0; pos < kAvatarPositions && pos < loadout.size(); ++pos) {
    const std::uint32_t uid = loadout[pos];
    if (uid != 0 && table && table->count(uid) != 0) uids.push_back(uid);
  }
  return uids;
}

void TownClubCharacterView_UICtrl::initialize() {
  const platform::Ref<TownClubCharacterView_UICtrl> self(this);
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (TownClubCharacterView_UICtrl* view = Live(self)) view->CloseUI();
    });
  }
}

void TownClubCharacterView_UICtrl::OpenUI() {
  platform::World::Current()->SetActive(GetGameObject(), true);
  // Hidden until it is redressed; with nothing to wear it stays hidden.
  if (PlayerAvatar* avatar = Live(m_avatar)) avatar->GetGameObject().SetActive(false);
  // A dressing still waiting is stopped first, so two never work on the same avatar. Its template
  // load stays in m_loadPrefab for the next one to wait on.
  if (!m_partLoadCO.IsNull()) platform::StopRoutine(m_partLoadCO);
  Routine load = co_partLoad();
  const platform::RoutineHandle started = platform::StartRoutine(*this, std::move(load));
  // A dressing that needed no wait has ended inside the start.
  m_partLoadCO = started.IsDone() ? platform::RoutineHandle{} : started;
}

Routine TownClubCharacterView_UICtrl::co_partLoad() {
  if (CharacterViewCtrl* view = Live(ViewCtrl)) view->Off();
  const std::vector<std::uint32_t> uids = WornItems();
  if (!uids.empty()) {
    if (PlayerAvatar* avatar = Live(m_avatar)) {
      // Stripping first keeps items that have left the loadout from staying on.
      avatar->UnequipAllItem();
    } else {
      if (m_loadPrefab == nullptr) m_loadPrefab = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
      // The avatar is copied only once the template is there.
      while (!m_loadPrefab->IsDone()) co_yield platform::WaitNextFrame{};
      // The view is looked up again because the wait can span frames in which it goes away.
      const TownPlayer* player = m_loadPrefab->CompT();
      CharacterViewCtrl* view = Live(ViewCtrl);
      if (player != nullptr && view != nullptr) {
        social_avatar::ConnectPicture(*view, ViewPicture.Get());
        m_avatar = platform::Ref<PlayerAvatar>(
            social_avatar::Spawn(*player, *view, Live(CharRotatePanel), "TownClubCharacterView_UICtrl"));
      }
    }
    if (PlayerAvatar* avatar = Live(m_avatar)) {
      // Undoes the turn left by dragging, so each dressing starts from the same facing.
      avatar->GetGameObject().GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
      avatar->GetGameObject().SetActive(true);
      for (const std::uint32_t uid : uids) avatar->EquipItem(uid);
    }
  }
  if (CharacterViewCtrl* view = Live(ViewCtrl)) view->On();
  m_partLoadCO = {};
}

void TownClubCharacterView_UICtrl::CloseUI() {
  if (!m_partLoadCO.IsNull()) return;
  if (CharacterViewCtrl* view = Live(ViewCtrl)) view->Off();
  platform::World::Current()->SetActive(GetGameObject(), false);
}

void TownClubCharacterView_UICtrl::disable() {
  // A dressing still waiting for the template ends with its host; it must
  // not leave the view refusing every later close.
  if (!m_partLoadCO.IsNull()) platform::StopRoutine(m_partLoadCO);
  m_partLoadCO = {};
  if (CharacterViewCtrl* view = Live(ViewCtrl)) view->Off();
}

void TownClubCharacterView_UICtrl::onCleanup() {
  // Read without the liveness check: the screen is going, these with it.
  social_avatar::ReleasePicture(ViewCtrl.Get(), ViewPicture.Get());
  if (m_loadPrefab) m_loadPrefab->Dispose();
  m_loadPrefab.reset();
}
