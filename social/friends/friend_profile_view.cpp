/*
 * Dresses an avatar in the profile's items, with at most one dressing running at a time.
 * ChangeAvatar stops the current dressing before starting the next, and the avatar, once spawned,
 * is reused until the view is disabled. m_holdsLock records that a dressing has locked input, so
 * stopDressing can release the lock exactly once when it cuts one short.
 */
#include "social/friends/friend_profile_view.h"

#include "framework/app/resources/opal_res.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "social/avatar_view.h"
#include "ui/common/screen_ops.h"

using platform::Routine;
using pomelo_screen::Live;

void TownFriendListMainDetailView::ChangeAvatar(const EquipItems& items) {
  stopDressing();
  Routine dress = co_changeAvatar(items);
  const platform::RoutineHandle started = platform::StartRoutine(*this, std::move(dress));
  // A dressing that needed no wait has ended inside the start.
  m_changeAvatarCO = started.IsDone() ? platform::RoutineHandle{} : started;
}

// Takes the items by value, because the routine runs on over many frames after the caller's list
// may be gone.
Routine TownFriendListMainDetailView::co_changeAvatar(EquipItems items) {
  pomelo_screen::LockInput();
  m_holdsLock = true;
  if (Live(m_avatar) == nullptr) {
    if (m_prefabAsset == nullptr) m_prefabAsset = OpalRes::GetPrefabT<TownPlayer>(TownPlayer::kPrefab);
    // The avatar is copied only once the template is there.
    while (!m_prefabAsset->IsDone()) co_yield platform::WaitNextFrame{};
    const TownPlayer* player = m_prefabAsset->CompT();
    CharacterViewCtrl* view = Live(m_modelView);
    if (player != nullptr && view != nullptr) {
      social_avatar::ConnectPicture(*view, m_modelPicture.Get());
      m_avatar = platform::Ref<PlayerAvatar>(
          social_avatar::Spawn(*player, *view, Live(m_charViewRotate), "TownFriendListMainDetailView"));
    }
  }
  // The view stays off while items change one by one, so no half-dressed avatar is seen; it comes
  // back on at the end.
  if (CharacterViewCtrl* view = Live(m_modelView)) view->Off();
  if (PlayerAvatar* avatar = Live(m_avatar)) avatar->UnequipAllItem();
  for (const auto& [slot, uid] : items) {
    PlayerAvatar* avatar = Live(m_avatar);
    // Leaves only the loop, so the unlock below still runs when the avatar has gone.
    if (avatar == nullptr) break;
    avatar->EquipItem(uid);
    while (Live(m_avatar) != nullptr && m_avatar->IsLoad()) co_yield platform::WaitNextFrame{};
  }
  m_holdsLock = false;
  pomelo_screen::UnlockInput();
  if (CharacterViewCtrl* view = Live(m_modelView)) view->On();
  m_changeAvatarCO = {};
}

void TownFriendListMainDetailView::stopDressing() {
  if (!m_changeAvatarCO.IsNull()) platform::StopRoutine(m_changeAvatarCO);
  m_changeAvatarCO = {};
  if (!m_holdsLock) return;
  m_holdsLock = false;
  pomelo_screen::UnlockInput();
}

void TownFriendListMainDetailView::disable() {
  stopDressing();
  // The avatar is a copy made from the template, so it is destroyed before the template's asset is
  // disposed.
  if (PlayerAvatar* avatar = Live(m_avatar)) platform::World::Current()->Destroy(avatar->GetGameObject());
  m_avatar = {};
  if (m_prefabAsset) m_prefabAsset->Dispose();
  // Dropping the handle makes the next dressing request the template anew.
  m_prefabAsset.reset();
  if (CharacterViewCtrl* view = Live(m_modelView)) {
    view->Off();
    view->UpdateRender();
  }
}

void TownFriendListMainDetailView::onCleanup() {
  stopDressing();
  // Read without the liveness check: the screen is going, these with it.
  social_avatar::ReleasePicture(m_modelView.Get(), m_modelPicture.Get());
  // Does nothing when disable has already dropped the handle.
  if (m_prefabAsset) m_prefabAsset->Dispose();
  m_prefabAsset.reset();
}
