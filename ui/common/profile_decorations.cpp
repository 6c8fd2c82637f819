/*
 * Loads the name-effect and frame templates of items and puts copies of them into player rows.
 * CProfileDecorationAssets keeps one handle per item uid, and CProfileDecorationSlot asks it for a
 * template, spawns a copy under the row's root and remembers both uid and copy. Load has to finish
 * before a slot is filled; otherwise the slot finds no template, logs a warning and, for a name,
 * falls back to the plain label. Release disposes the handles, while Clear destroys a row's
 * copies.
 */
#include "ui/common/profile_decorations.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "framework/foundation/opal_log.h"
#include "ui/common/player_label.h"

// The uid fills both the folder and the file name, so uid 7 gives a path ending in Name_7/Name_7.
std::string CProfileDecorationAssets::NameEffectAddress(std::uint32_t uid) {
  return platform::Format("Assets/Contents/Remote/Town/Profile/NameEffect/Name_{0}/Name_{1}", uid, uid);
}

std::string CProfileDecorationAssets::FrameAddress(std::uint32_t uid) {
  return platform::Format("Assets/Contents/Remote/Town/Profile/Frame/Frame_{0}/PF_ProfileFrame_{1}", uid, uid);
}

platform::Routine CProfileDecorationAssets::Load(const std::vector<std::uint32_t>& nameEffects,
                                                 const std::vector<std::uint32_t>& frames) {
  std::vector<std::shared_ptr<COpalPrefab>> started;
  const auto want = [&started](std::map<std::uint32_t, std::shared_ptr<COpalPrefab>>& held, std::uint32_t uid,
                               const std::string& address) {
    // A uid listed twice is requested once, because the first pass has already put it in the map.
    // A null handle is stored as well, so an item that gave none is not requested again until
    // Release.
    if (uid == 0 || held.count(uid) != 0) return;
    std::shared_ptr<COpalPrefab> handle = OpalRes::GetPrefab(address);
    held[uid] = handle;
    if (handle) started.push_back(handle);
  };
  for (std::uint32_t uid : nameEffects) want(m_nameEffects, uid, NameEffectAddress(uid));
  for (std::uint32_t uid : frames) want(m_frames, uid, FrameAddress(uid));
  // All requests go out before the first wait. The list shares ownership of the handles, so they
  // outlive a Release that empties the maps during the wait.
  for (const auto& handle : started) co_yield handle;
}

void CProfileDecorationAssets::Release() {
  for (auto* held : {&m_nameEffects, &m_frames}) {
    for (auto& [uid, handle] : *held) {
      if (handle) handle->Dispose();
    }
    held->clear();
  }
}

namespace {

const platform::GameObject* Find(const std::map<std::uint32_t, std::shared_ptr<COpalPrefab>>& held,
                                 std::uint32_t uid) {
  const auto it = held.find(uid);
  return it != held.end() && it->second ? it->second->Prefab() : nullptr;
}

void DestroyHeld(platform::Ref<platform::GameObject>& held) {
  if (platform::GameObject* o = held.Get()) platform::World::Current()->Destroy(*o);
  held = {};
}

}  // namespace

const platform::GameObject* CProfileDecorationAssets::NameEffect(std::uint32_t uid) const {
  return Find(m_nameEffects, uid);
}

const platform::GameObject* CProfileDecorationAssets::Frame(std::uint32_t uid) const { return Find(m_frames, uid); }

void CProfileDecorationSlot::SetNameEffect(const CProfileDecorationAssets* assets, std::uint32_t uid,
                                           const std::string& name, platform::Text* plain, platform::GameObject* root) {
  // With the same item and a living copy only the name changes. Testing the copy as well as the
  // uid lets a refill try again when the template was missing the last time or the copy is gone.
  if (uid != 0 && uid == m_nameEffectUID && m_nameEffectObj.Get() != nullptr) {
    if (auto* effect = m_nameEffectObj->GetComponent<NameEffect_UICtrl>()) effect->SetName(name);
    return;
  }
  DestroyHeld(m_nameEffectObj);
  m_nameEffectUID = uid;
  const platform::GameObject* origin = uid != 0 && assets != nullptr ? assets->NameEffect(uid) : nullptr;
  if (uid != 0 && origin == nullptr) OpalLog::Warning(platform::Format("[Profile] Not Found Prefab[{0}]", uid));
  if (origin == nullptr || root == nullptr) {
    SetPlayerText(plain, name);
    if (plain != nullptr) plain->GetGameObject().SetActive(true);
    if (root != nullptr) root->SetActive(false);
    return;
  }
  if (plain != nullptr) plain->GetGameObject().SetActive(false);
  root->SetActive(true);
  platform::GameObject* copy = OpalAuto::Spawn(origin, *root);
  if (copy == nullptr) return;
  m_nameEffectObj = copy;
  if (auto* effect = copy->GetComponent<NameEffect_UICtrl>()) effect->SetName(name);
  // Markup in a player's name is drawn as typed instead of being interpreted.
  for (platform::Text* t : copy->GetComponentsInChildren<platform::Text>()) t->SetRichText(false);
}

void CProfileDecorationSlot::SetFrame(const CProfileDecorationAssets* assets, std::uint32_t uid,
                                      platform::GameObject* root) {
  // Uid 0 needs no copy, so 0 after 0 ends here; any other repeated uid ends here only while its
  // copy lives.
  if (uid == m_frameUID && (uid == 0 || m_frameObj.Get() != nullptr)) return;
  DestroyHeld(m_frameObj);
  m_frameUID = uid;
  const platform::GameObject* origin = uid != 0 && assets != nullptr ? assets->Frame(uid) : nullptr;
  if (uid != 0 && origin == nullptr) OpalLog::Warning(platform::Format("[Profile] Not Found Prefab[{0}]", uid));
  if (origin == nullptr || root == nullptr) return;
  if (platform::GameObject* copy = OpalAuto::Spawn(origin, *root)) m_frameObj = copy;
}

void CProfileDecorationSlot::Clear() {
  DestroyHeld(m_nameEffectObj);
  DestroyHeld(m_frameObj);
  m_nameEffectUID = 0;
  m_frameUID = 0;
}
