/*
 * Runs the loaded town: its state word, the player's entry and exit, district changes, and
 * touches. A tap goes from the touch input to OnTapped, through castTouchRay to an object, and by
 * that object's type to a handler in m_touchFunctor. The handlers share m_oldTouchedObject, whose
 * effects releaseTouchedObject undoes before another object takes its place. A district change
 * begins in changeToLoadDistrict and ends in ChangeToDistrict, with m_toWarpID carrying the
 * arrival warp between them. The touch table is filled in initialize, and setup subscribes the
 * input events that use it.
 */
#include "town/world/town_manager.h"

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/town_game.h"
#include "platform/input/screen.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "platform/world/camera.h"
#include "platform/world/physics.h"
#include "game/shell/pomelo_game.h"
#include "town/world/player_avatar.h"
#include "town/world/town_camera.h"
#include "town/world/town_menu.h"

namespace {

// The enum value is the slot in m_touchFunctor, and OnTapped uses the same value as a bit number
// in m_touchInputFlags, so renumbering the types shifts both.
constexpr std::size_t Index(TownTouchObjectType type) { return static_cast<std::size_t>(type); }

// A cross cast from the component to its touch interface; it gives null for a component that
// cannot be touched and for a null pointer.
ITownTouchObject* TouchObjectOf(platform::Component* c) { return dynamic_cast<ITownTouchObject*>(c); }

// How long the camera takes to catch up with a player who starts a walk.
constexpr float kWalkChaseLapTime = 1.0f;

// The town camera as the manager hands it gestures and areas.
class CTownCameraLink final : public ITownCamera {
 public:
  // Adapts a TownCamera to ITownCamera. The camera is held by Ref and looked up on each call, so
  // once it is gone the gestures do nothing and CameraPosition answers the origin.
  explicit CTownCameraLink(::TownCamera& camera) : m_camera(&camera) {}
  void ChangeArea(const glm::vec3& ground) override {
    if (::TownCamera* c = m_camera.Get()) c->ChangeArea(ground);
  }
  void OnBeginDrag(const glm::vec2& pos) override {
    if (::TownCamera* c = m_camera.Get()) c->OnBeginDrag(pos);
  }
  void OnDragged(const glm::vec2& pos) override {
    if (::TownCamera* c = m_camera.Get()) c->OnDragged(pos);
  }
  void OnEndDrag(const glm::vec2&) override {
    if (::TownCamera* c = m_camera.Get()) c->OnEndDrag();
  }
  void OnBeginZoom(const glm::vec2& centre) override {
    if (::TownCamera* c = m_camera.Get()) c->OnBeginZoom(centre);
  }
  void OnZoom(const glm::vec2& centre, float delta) override {
    if (::TownCamera* c = m_camera.Get()) c->OnZoom(centre, delta);
  }
  void OnEndZoom() override {
    if (::TownCamera* c = m_camera.Get()) c->OnEndZoom();
  }
  glm::vec3 CameraPosition() const override {
    const ::TownCamera* c = m_camera.Get();
    return c != nullptr ? c->GetGameObject().WorldPosition() : glm::vec3(0.0f);
  }

 private:
  platform::Ref<::TownCamera> m_camera;
};

}  // namespace

// These are static and shared by the whole class, so they outlast a single manager and stay set
// until they are cleared here or assigned again.
void TownManager::__ResetHooks() {
  s_rayCaster = nullptr;
  s_districtLoader = nullptr;
  s_townEventPlayer = nullptr;
  s_npcTouch = nullptr;
  s_npcRelease = nullptr;
  s_requestingChangeDate = false;
}

// Ground and floor share one handler, and the NPC slot reads its hook at the moment of the touch,
// so a hook set after this call still works. Input and light are looked up only when they are not
// already set.
void TownManager::initialize() {
  m_touchFunctor[Index(TownTouchObjectType::GROUND)] = [this](platform::Component& o, const glm::vec3& p) {
    touchGround(o, p);
  };
  m_touchFunctor[Index(TownTouchObjectType::PLAYER)] = [this](platform::Component& o, const glm::vec3& p) {
    touchPlayer(o, p);
  };
  m_touchFunctor[Index(TownTouchObjectType::NPC)] = [this](platform::Component& o, const glm::vec3& p) {
    if (s_npcTouch) s_npcTouch(*this, o, p);
  };
  m_touchFunctor[Index(TownTouchObjectType::FLOOR)] = [this](platform::Component& o, const glm::vec3& p) {
    touchGround(o, p);
  };
  m_touchFunctor[Index(TownTouchObjectType::FURNITURE_AREA)] = [this](platform::Component& o, const glm::vec3& p) {
    touchFurniture(o, p);
  };
  m_touchFunctor[Index(TownTouchObjectType::WARP_OBJECT)] = [this](platform::Component& o, const glm::vec3& p) {
    touchWarp(o, p);
  };
  if (!m_touchInput) {
    if (TownTouchInput* input = GetGameObject().GetComponent<TownTouchInput>()) m_touchInput = platform::Ref(input);
  }
  TownCameraHost::Set(*this);
  // Covers the light that was set up before this manager: RegisterTownLight found no manager then
  // and did nothing. A light that comes later registers itself, so either order ends with m_light
  // set.
  if (!m_light) {
    if (TownLight* light = TownLight::Current()) m_light = platform::Ref<TownLight>(light);
  }
}

void TownManager::setup() {
  // Added before the input check, so the tutorial bit still follows the tutorial in a town that
  // has no touch input.
  TownContracts::Tutorial().AddListener(this);
  TownTouchInput* input = m_touchInput.Get();
  if (input == nullptr) return;
  input->OnTapped += VoidDelegate<TouchPos>([this](TouchPos p) { OnTapped(p); });
  input->OnBeginHoldPressed += VoidDelegate<TouchPos>([this](TouchPos p) { OnBeginHoldPressed(p); });
  input->OnEndHoldPressed += VoidDelegate<TouchPos>([this](TouchPos p) { OnEndHoldPressed(p); });
  // Camera gestures only while the camera may move; the pinch's end always
  // goes, so a pinch cut short by a lock still lets the camera settle.
  const auto camera = [this]() -> ITownCamera* { return IsCameraMoving() ? TownCamera() : nullptr; };
  input->AddOnBeginDrag([camera](TouchPos p) {
    if (ITownCamera* cam = camera()) cam->OnBeginDrag(p);
  });
  input->AddOnDragged([camera](TouchPos p) {
    if (ITownCamera* cam = camera()) cam->OnDragged(p);
  });
  input->AddOnEndDrag([camera](TouchPos p) {
    if (ITownCamera* cam = camera()) cam->OnEndDrag(p);
  });
  input->OnBeginZoom += VoidDelegate<TouchPos>([camera](TouchPos p) {
    if (ITownCamera* cam = camera()) cam->OnBeginZoom(p);
  });
  input->OnZoom += VoidDelegate<TouchPos, float>([camera](TouchPos p, float d) {
    if (ITownCamera* cam = camera()) cam->OnZoom(p, d);
  });
  input->AddOnEndZoom([] {
    if (ITownCamera* cam = TownCamera()) cam->OnEndZoom();
  });
}

void TownManager::onDestroy() {
  TownContracts::Tutorial().RemoveListener(this);
  // Another manager may have taken the host over by now, and its entry must stay.
  if (TownCameraHost::Get() == this) TownCameraHost::Clear();
}

// --- state word ---------------------------------------------------------------

// Announced on every call, changed or not: listeners read the word, not a
// difference.
void TownManager::setFlags(TownStateWord word) {
  m_stateFlags = word;
  if (m_onChangedStateFlags) m_onChangedStateFlags(m_stateFlags);
}

// Locks are counted, and the state bit changes only when the counter answers true. Each lock
// therefore needs its own unlock, or the bit stays behind.
void TownManager::LockMainAction() {
  if (m_lockMainActionRef.ON()) UIStateON(TownStateFlag::LOCK_MAIN_ACTION);
}

void TownManager::UnlockMainAction() {
  if (m_lockMainActionRef.OFF()) UIStateOFF(TownStateFlag::LOCK_MAIN_ACTION);
}

void TownManager::OnPrePlay(std::int32_t) { UIStateON(TownStateFlag::TUTORIAL); }
void TownManager::OnClose(std::int32_t) { UIStateOFF(TownStateFlag::TUTORIAL); }

// --- districts ----------------------------------------------------------------

void TownManager::EnterTown() {
  // A word saved on leaving may name the district it was left from and
  // hold locks whose owners went with that town: the area part is rebuilt
  // from the district entered, the news lock is dropped, the main-action
  // bit follows this manager's own count and the tutorial bit the tutorial
  // as it is now (a step that closed while the town was away never told
  // this manager, and its bit would keep the town out of its main action).
  const TownStateWord saved = TownGame::StageFlags;
  const TownDistrictID district = TownGame::District;
  std::uint32_t bit = TownStateFlagHelper::DistrictBit(district);
  // A district without a bit of its own falls back to the front yard, so the word does not go out
  // with an empty area part.
  if (bit == 0) bit = TownStateFlag::SORVEL_FRONT_YARD;
  TownStateWord word =
      saved & ~(TownStateFlagLayout::AREA_TYPE_MASK | TownStateFlag::LOCK_MAIN_ACTION | TownStateFlag::TOWN_NEWS_LOCK |
                TownStateFlag::TUTORIAL);
  if (m_lockMainActionRef.IsON()) word |= TownStateFlag::LOCK_MAIN_ACTION;
  if (TownContracts::Tutorial().IsPlaying()) word |= TownStateFlag::TUTORIAL;
  // Everything is joined before this one call, so listeners hear a single finished word and not
  // the steps between, such as a word with no district in it.
  setFlags(word | bit | TownStateFlag::MAIN_UI);
  if (TownMainUI::IsExist()) TownMainUI::Ext()->TownMenuUI()->SetDistrictUI(district);
  // The saved position is put onto the walkable mesh; when no mesh position is found, the saved
  // one is used as it is.
  const glm::vec3 ground = TownNavMesh::__DetectNavMeshPosition(TownGame::LastPlayerPosition).value_or(TownGame::LastPlayerPosition);
  spawnPlayer(ground, TownGame::LastPlayerRotation);
  // The camera is given the entry point itself, not the player's position, because the player may
  // still be spawning at this moment.
  if (ITownCamera* cam = TownCamera()) cam->ChangeArea(ground);
}

// Lets the camera go and stores what EnterTown reads back. Without a live player the earlier
// position and rotation are kept. The word is stored with its locks, which EnterTown filters out
// again.
void TownManager::ExitTown() {
  m_camera = platform::Ref<platform::Component>();
  m_cameraLink.reset();
  TownGame::StageFlags = m_stateFlags;
  if (const TownPlayer* player = m_townPlayer.Get()) {
    TownGame::LastPlayerPosition = player->GetGameObject().WorldPosition();
    TownGame::LastPlayerRotation = player->GetGameObject().GetTransform().localRotation;
  }
  TownContracts::News().CancelNews();
}

// The player object of the scene when there is one (the town scene
// carries it), else a new one; either way it stands at the entry point.
void TownManager::spawnPlayer(const glm::vec3& position, const glm::quat& rotation) {
  // Kept in members because an asynchronous spawn finishes later: if the town is entered at A and
  // then at B while the spawn runs, placePlayer reads B and the player stands there.
  m_spawnPosition = position;
  m_spawnRotation = rotation;
  TownPlayer* player = m_townPlayer.Get();
  if (player == nullptr) {
    platform::World::Current()->ForEachRoot([&](platform::GameObject& root) {
      // The walk over the roots is not broken off from inside, so once a player is found the
      // remaining roots return at once and the first one found is kept.
      if (player != nullptr) return;
      const std::vector<TownPlayer*> found = root.GetComponentsInChildren<TownPlayer>(false);
      if (!found.empty()) player = found.front();
    });
  }
  if (player != nullptr) {
    placePlayer(*player);
    return;
  }
  // A spawn under way places its player where the latest entry asked.
  if (m_spawningPlayer) return;
  m_spawningPlayer = true;
  const platform::Ref<TownManager> self(this);
  OpalAutoAsync::SpawnAsyncT<TownPlayer>(TownPlayer::kPrefab, position, rotation,
                                         VoidDelegate<TownPlayer*>([self](TownPlayer* spawned) {
                                           // The town may be unloaded before the template arrives,
                                           // so the manager is looked up again through its Ref
                                           // before its members are touched.
                                           TownManager* town = self.Get();
                                           if (town == nullptr) return;
                                           town->m_spawningPlayer = false;
                                           town->placePlayer(spawned != nullptr ? *spawned : town->bareTownPlayer());
                                         }));
}

// Without the template (a content set that lacks it) the player is a bare
// object that still walks and warps.
TownPlayer& TownManager::bareTownPlayer() {
  _ERR(std::string(".spawnPlayer(): ") + TownPlayer::kPrefab + " did not spawn; the player is a bare object");
  platform::World& world = *platform::World::Current();
  platform::GameObject& object = world.CreateObject("Player");
  return world.AddComponent<TownPlayer>(object);
}

void TownManager::placePlayer(TownPlayer& player) {
  m_townPlayer = platform::Ref<TownPlayer>(&player);
  // Stopped before the warp, so that a walk begun earlier does not carry on from the new place.
  player.Stop();
  player.WarpTo(m_spawnPosition, m_spawnRotation);
  // Dressed in the player's hair, body and accessories.
  if (PomeloGame::__IsExist()) {
    const std::vector<PlayerAvatar*> avatars = player.GetGameObject().GetComponentsInChildren<PlayerAvatar>(false);
    if (!avatars.empty()) WearTownLoadout(*avatars.front(), PomeloGame::MyUserInfo().Loadout);
  }
}

void TownManager::changeToLoadDistrict(TownDistrictID target, TownWarpID toWarpID) {
  // Stored before anything else: without a loader ChangeToDistrict runs inside this very call and
  // looks the warp up by this ID.
  m_toWarpID = toWarpID;
  // The area part becomes CHANGE_AREA while the bits outside the mask stay. A word of front yard
  // plus MAIN_UI turns into CHANGE_AREA plus MAIN_UI, and ChangeToDistrict later puts the target's
  // bit in the area part.
  setFlags((m_stateFlags & ~TownStateFlagLayout::AREA_TYPE_MASK) | TownStateFlag::CHANGE_AREA);
  TownGame::District = target;
  if (s_districtLoader) {
    s_districtLoader(target);
    return;
  }
  // No district scenes to swap: the change ends at once, so the town is
  // never left in the middle of one.
  OpalLog::Warning("[Town] no district loader; the change ends in place");
  ChangeToDistrict(target);
}

// Does what a tap on an open warp does, but without asking whether the target is open and without
// walking the player to a warp.
void TownManager::Tutorial_ChangeToDistrict(TownDistrictID district, TownWarpID toWarpID) {
  if (m_oldTouchedObject) releaseTouchedObject();
  setMarker(false);
  changeToLoadDistrict(district, toWarpID);
}

// The second half of a change. The target's objects must already be set up, since the arrival warp
// is searched for among them. When it is missing, the player and camera stay put but the state
// word still moves on to the new district.
void TownManager::ChangeToDistrict(TownDistrictID target) {
  if (TownMainUI::IsExist()) TownMainUI::Ext()->TownMenuUI()->SetDistrictUI(target);
  const TownWarpObject* warp =
      TownWarpObjectManager::IsExist() ? TownWarpObjectManager::Ext()->FindWarp(m_toWarpID) : nullptr;
  if (warp == nullptr) {
    OpalLog::Error("[Town] the district has no arrival warp " + std::to_string(static_cast<int>(m_toWarpID)) +
                   "; the player stays where it stands");
  } else {
    const glm::vec3 arrival = warp->SpawnPositon();
    if (ITownCamera* cam = TownCamera()) cam->ChangeArea(arrival);
    if (TownPlayer* player = m_townPlayer.Get()) {
      player->Stop();
      // The quaternion with w = 1 and the rest 0 means no rotation, so the player arrives facing
      // the default way whatever the direction before.
      player->WarpTo(arrival, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
  }
  const std::uint32_t bit = TownStateFlagHelper::DistrictBit(target);
  if (bit != 0) setFlags((m_stateFlags & ~TownStateFlagLayout::AREA_TYPE_MASK) | bit);
}

// --- camera -------------------------------------------------------------------

void TownManager::RegisterCamera(platform::Component& camera) {
  // Takes only a component that implements ITownCamera itself. It needs no link, so one left from
  // an earlier TownCamera is dropped.
  if (!IsExist() || dynamic_cast<ITownCamera*>(&camera) == nullptr) return;
  Inst()->m_camera = platform::Ref<platform::Component>(&camera);
  Inst()->m_cameraLink.reset();
}

void TownManager::UnregisterCamera(platform::Component& camera) {
  // A camera that leaves after its successor has registered must not remove the successor.
  if (!IsExist() || Inst()->m_camera.Get() != &camera) return;
  Inst()->m_camera = platform::Ref<platform::Component>();
  Inst()->m_cameraLink.reset();
}

// A camera that implements the interface is returned directly, a TownCamera through its link.
// m_camera is tested first, so a link whose camera has gone is not handed out. Callers have to
// expect null.
ITownCamera* TownManager::TownCamera() {
  if (!IsExist()) return nullptr;
  TownManager* town = Inst();
  platform::Component* camera = town->m_camera.Get();
  if (camera == nullptr) return nullptr;
  if (auto* direct = dynamic_cast<ITownCamera*>(camera)) return direct;
  return town->m_cameraLink.get();
}

void TownManager::RegisterTownCamera(::TownCamera& camera) {
  m_camera = platform::Ref<platform::Component>(&camera);
  m_cameraLink = std::make_unique<CTownCameraLink>(camera);
}

void TownManager::UnregisterTownCamera(::TownCamera& camera) {
  if (m_camera.Get() != &camera) return;
  m_camera = platform::Ref<platform::Component>();
  m_cameraLink.reset();
}

void TownManager::LockTownTouchInput() {
  if (TownTouchInput* input = m_touchInput.Get()) input->Lock();
}

void TownManager::UnlockTownTouchInput() {
  if (TownTouchInput* input = m_touchInput.Get()) input->Unlock();
}

void TownManager::HoldTownTwoFingers(bool hold) {
  TownTouchInput* input = m_touchInput.Get();
  if (input == nullptr) return;
  if (hold) {
    input->HoldZoom();
  } else {
    input->ReleaseZoom();
  }
}

platform::GameObject* TownManager::TownPlayerObject() {
  TownPlayer* player = m_townPlayer.Get();
  return player != nullptr ? &player->GetGameObject() : nullptr;
}

void TownManager::FollowZoomIn(const platform::GameObject& target) {
  // The full shot belongs to TownCamera and not to the interface, so with any other registered
  // camera this does nothing.
  if (auto* camera = dynamic_cast<::TownCamera*>(m_camera.Get())) {
    camera->FullShot(target.WorldPosition(), 15.0f, 1.0f, VoidDelegate<>());
  }
}

// --- light --------------------------------------------------------------------

void TownManager::RegisterTownLight(TownLight& light) {
  if (IsExist()) Inst()->m_light = platform::Ref<TownLight>(&light);
}

void TownManager::UnregisterTownLight(TownLight& light) {
  if (IsExist() && Inst()->m_light.Get() == &light) Inst()->m_light = platform::Ref<TownLight>();
}

// Switches the camera's whole object through m_camera. The registration therefore has to outlast
// CameraOFF, or there is nothing left here to switch on again. LightON and LightOFF depend on
// m_light in the same way.
void TownManager::CameraON() {
  platform::Component* camera = IsExist() ? Inst()->m_camera.Get() : nullptr;
  if (camera != nullptr) platform::World::Current()->SetActive(camera->GetGameObject(), true);
}

void TownManager::CameraOFF() {
  platform::Component* camera = IsExist() ? Inst()->m_camera.Get() : nullptr;
  if (camera != nullptr) platform::World::Current()->SetActive(camera->GetGameObject(), false);
}

void TownManager::LightON() {
  if (TownLight* light = IsExist() ? Inst()->m_light.Get() : nullptr) {
    platform::World::Current()->SetActive(light->GetGameObject(), true);
  }
}

void TownManager::LightOFF() {
  if (TownLight* light = IsExist() ? Inst()->m_light.Get() : nullptr) {
    platform::World::Current()->SetActive(light->GetGameObject(), false);
  }
}

// --- touches ------------------------------------------------------------------

// The ray reaches as far as the camera sees. The nearest collider on the
// touch layers answers; when its object has nothing touchable, the tap stops
// there and nothing behind it is reached.
std::optional<TownManager::TouchHit> TownManager::castTouchRay(const glm::vec2& screenPos) const {
  // The hook replaces the entire test, so the main camera, the layer mask and the live check below
  // do not apply to its answer.
  if (s_rayCaster) return s_rayCaster(screenPos);
  const platform::Camera* camera = platform::Camera::Main();
  // An empty layer mask could match no collider, so the tap ends here without casting.
  if (camera == nullptr || m_townObjectMask == 0) return std::nullopt;
  const platform::Ray ray = platform::ScreenPointToRay(*camera, screenPos, static_cast<float>(platform::Screen::Width()),
                                                       static_cast<float>(platform::Screen::Height()));
  platform::RaycastHit hit;
  if (!platform::Physics::Raycast(ray, hit, camera->FarClipPlane(), m_townObjectMask)) return std::nullopt;
  const platform::Collider* collider = hit.collider.Get();
  if (collider == nullptr) return std::nullopt;
  // An object may carry several components; the first live one with a touch interface, in
  // component order, receives the tap.
  for (platform::Component* c : collider->GetGameObject().Components()) {
    if (TouchObjectOf(c) != nullptr && c->IsLive()) return TouchHit{platform::Ref<platform::Component>(c), hit.point};
  }
  return std::nullopt;
}

bool TownManager::IsMarkerShown() const {
  const platform::GameObject* marker = Pointer.Get();
  return marker != nullptr && marker->ActiveSelf();
}

void TownManager::setMarker(bool shown, const glm::vec3* at) {
  platform::GameObject* marker = Pointer.Get();
  if (marker == nullptr) return;
  // Moved before it is switched on, so the marker does not appear at its old place first. Without
  // a position it stays where it was.
  if (at != nullptr) marker->SetWorldPosition(*at);
  platform::World::Current()->SetActive(*marker, shown);
}

void TownManager::StopAllCharacterActions() {
  if (TownPlayer* player = m_townPlayer.Get()) player->Stop();
  if (m_oldTouchedObject) releaseTouchedObject();
}

// Undoes what the last touch left on screen and forgets the object. An object destroyed in the
// meantime casts to null, so only the reference is cleared. For the player and warps there is
// nothing to undo beyond that.
void TownManager::releaseTouchedObject() {
  if (ITownTouchObject* old = TouchObjectOf(m_oldTouchedObject.Get())) {
    switch (old->Type()) {
      case TownTouchObjectType::GROUND:
      case TownTouchObjectType::FLOOR: setMarker(false); break;
      case TownTouchObjectType::FURNITURE_AREA:
        // Only a walkable place puts the marker down when touched; the others have already hidden
        // it.
        if (static_cast<TownIndoorFurnitureArea*>(old)->IsWalkable()) setMarker(false);
        break;
      case TownTouchObjectType::NPC: {
        // Cleared first: freeing the character may start another touch.
        const platform::Ref<platform::Component> npc = m_oldTouchedObject;
        m_oldTouchedObject = platform::Ref<platform::Component>();
        if (s_npcRelease) s_npcRelease(*this, *npc.Get());
        return;
      }
      default: break;
    }
  }
  m_oldTouchedObject = platform::Ref<platform::Component>();
}

// The state word is not tested for a tap: only the warp asks it.
void TownManager::OnTapped(const glm::vec2& screenPos) {
  // Set by a hold that ran to its end. Lifting that finger may still report a tap, which would act
  // on the place just focused, so one tap is swallowed and the flag is cleared.
  if (m_skipTapForHoldSuccess) {
    m_skipTapForHoldSuccess = false;
    return;
  }
  const std::optional<TouchHit> hit = castTouchRay(screenPos);
  if (!hit) return;
  platform::Component* object = hit->object.Get();
  const ITownTouchObject* touched = TouchObjectOf(object);
  if (touched == nullptr) return;
  const auto type = static_cast<std::uint32_t>(touched->Type());
  // A type of value 2 is tested against 1 << 2 = 4 and, if that bit is set, calls slot 2. A
  // cleared bit makes the whole type deaf to taps.
  if ((m_touchInputFlags & (1u << type)) == 0) return;
  if (const auto& handler = m_touchFunctor[type]) handler(*object, hit->point);
}

// The camera keeps the walking player in sight: without it a walk towards
// the screen's edge ends behind the HUD or off the screen. Only the town's
// own camera chases (it keeps inside its boundary); a stand-in camera
// given to the manager does not.
static void ChaseWalk(TownPlayer& player) {
  platform::Camera* main = platform::Camera::Main();
  if (::TownCamera* cam = main != nullptr ? main->GetGameObject().GetComponent<::TownCamera>() : nullptr) {
    cam->Chasing(&player.GetGameObject(), kWalkChaseLapTime);
  }
}

void TownManager::touchGround(platform::Component& object, const glm::vec3& point) {
  TownPlayer* player = m_townPlayer.Get();
  if (player == nullptr) return;
  const platform::Ref<TownManager> self(this);
  // Asked before anything is released: when the player cannot walk there, the tap leaves the
  // earlier touch and its marker as they were.
  if (!player->MoveTo(point, [self] {
        if (TownManager* m = self.Get()) m->setMarker(false);
      })) {
    return;
  }
  if (m_oldTouchedObject) releaseTouchedObject();
  // The marker goes where the walk will end, which may differ from the tapped point. It is shown
  // after the release above, since releasing an earlier ground touch hides it.
  const glm::vec3 at = player->DestinationPos();
  setMarker(true, &at);
  m_oldTouchedObject = platform::Ref<platform::Component>(&object);
  ChaseWalk(*player);
}

// Stops the player and turns it to the camera. A second tap in a row on the same object changes
// nothing, because it is still the one remembered.
void TownManager::touchPlayer(platform::Component& object, const glm::vec3&) {
  if (m_oldTouchedObject.Get() == &object) return;
  if (m_oldTouchedObject) releaseTouchedObject();
  setMarker(false);
  if (TownPlayer* player = m_townPlayer.Get()) {
    player->Stop();
    if (const ITownCamera* cam = TownCamera()) player->LookAt(cam->CameraPosition());
  }
  m_oldTouchedObject = platform::Ref<platform::Component>(&object);
}

void TownManager::touchFurniture(platform::Component& object, const glm::vec3& point) {
  auto& slot = static_cast<TownIndoorFurnitureArea&>(object);
  // Read before OnTouch, so the branch is chosen by the focus as it was when the tap came. With a
  // place focused, a tap on another moves the focus; without one, the tap just walks the player.
  const bool focused = m_selectedFurniture.Get() != nullptr;
  slot.OnTouch();
  TownPlayer* player = m_townPlayer.Get();
  if (focused) {
    if (m_selectedFurniture.Get() == &slot) return;
    if (m_oldTouchedObject) releaseTouchedObject();
    focusFurniture(slot);
    if (player != nullptr) player->MoveTo(slot.m_interactionOrigin, nullptr);
  } else if (slot.IsWalkable()) {
    if (m_oldTouchedObject) releaseTouchedObject();
    // The tapped point must have walkable mesh within 0.5 units. Otherwise there is no marker and
    // no walk, though the place is still remembered as touched.
    if (const std::optional<glm::vec3> onMesh = TownNavMesh::SamplePosition(point, 0.5f)) {
      setMarker(true, &*onMesh);
      const platform::Ref<TownManager> self(this);
      if (player != nullptr) {
        player->MoveTo(*onMesh, [self] {
          if (TownManager* m = self.Get()) m->setMarker(false);
        });
      }
    }
  } else {
    // The goal is the fixed interaction point, so a repeated tap adds nothing. A walkable place
    // has no such check, because each tap there may name a different spot.
    if (m_oldTouchedObject.Get() == &slot) return;
    if (m_oldTouchedObject) releaseTouchedObject();
    setMarker(false);
    if (player != nullptr) player->MoveTo(slot.m_interactionOrigin, nullptr);
  }
  m_oldTouchedObject = platform::Ref<platform::Component>(&slot);
}

void TownManager::focusFurniture(TownIndoorFurnitureArea& slot) {
  // One place at most is selected: the previous one is told before m_selectedFurniture moves on.
  // Focusing the same place again skips this and does not deselect it.
  if (TownIndoorFurnitureArea* other = m_selectedFurniture.Get(); other != nullptr && other != &slot) {
    other->OnSelect(false);
  }
  // The hold ends with the focus; a leftover reference would make OnBeginHoldPressed refuse the
  // next hold after the furniture is released.
  m_holdingObject = platform::Ref<platform::Component>();
  m_selectedFurniture = platform::Ref<TownIndoorFurnitureArea>(&slot);
  slot.OnTouch();
  slot.OnSelect(true);
  if (TownMainUI::IsExist()) TownMainUI::Ext()->TownMenuUI()->OpenIndoorUI(slot.m_itemKind);
}

void TownManager::SetFocusFurniture(std::int32_t kind) {
  // Searches the places of the current district by kind. When there is none, it returns before
  // anything is released, so the present touch and focus stay.
  TownIndoorFurnitureArea* slot =
      TownIndoorFurnitureAreaMgr::IsExist() ? TownIndoorFurnitureAreaMgr::Inst()->GetFurnitureArea(kind) : nullptr;
  if (slot == nullptr) {
    OpalLog::Error("[Town] no furniture place of kind " + std::to_string(kind) + " in this district");
    return;
  }
  if (m_oldTouchedObject) releaseTouchedObject();
  setMarker(false);
  focusFurniture(*slot);
  if (TownPlayer* player = m_townPlayer.Get()) player->MoveTo(slot->GetGameObject().WorldPosition(), nullptr);
}

void TownManager::OpenHeartShopUI() {
  if (TownMainUI::IsExist() && TownMainUI::Ext()->TownMenuUI() != nullptr) {
    TownMainUI::Ext()->TownMenuUI()->QuickOpenHeartShopUI();
  }
}

void TownManager::OpenClubHeartUI() {
  if (!TownMainUI::IsExist() || TownMainUI::Ext()->TownMenuUI() == nullptr) return;
  TownMainUI::Ext()->TownMenuUI()->QuickOpenClubUI(TownContracts::Club().HasClub() ? kClubHeartTab : kClubCreateTab);
}

void TownManager::SetVisibleSelectUI(bool visible) {
  if (TownAction_UICtrl* action = m_actionUI.Get()) action->SetVisibleSelecUI(visible);
}

void TownManager::SetPosSelectUI(platform::GameObject* follow) {
  if (TownAction_UICtrl* action = m_actionUI.Get()) action->SetPosSelectUI(follow);
}

void TownManager::ReleaseFurniture() {
  TownIndoorFurnitureArea* slot = m_selectedFurniture.Get();
  if (slot == nullptr) return;
  slot->OnSelect(false);
  m_selectedFurniture = platform::Ref<TownIndoorFurnitureArea>();
}

void TownManager::OnBeginHoldPressed(const glm::vec2& screenPos) {
  // A hold starts only while the camera may move, with nothing focused and no other hold under
  // way.
  if (!IsCameraMoving() || m_selectedFurniture || m_holdingObject) return;
  const std::optional<TouchHit> hit = castTouchRay(screenPos);
  if (!hit) return;
  auto* slot = dynamic_cast<TownIndoorFurnitureArea*>(hit->object.Get());
  if (slot == nullptr) return;
  if (m_oldTouchedObject) releaseTouchedObject();
  setMarker(false);
  if (TownPlayer* player = m_townPlayer.Get()) player->MoveTo(slot->m_interactionOrigin, nullptr);
  m_holdingObject = platform::Ref<platform::Component>(slot);
  // The ring and the routine below run for the same HOLDING_SUCCESS_SEC, so the ring is full when
  // the focus comes.
  if (TownAction_UICtrl* action = m_actionUI.Get()) action->PlayHoldRing(slot->BalloonPos(), HOLDING_SUCCESS_SEC);
  const platform::Ref<TownIndoorFurnitureArea> held(slot);
  // The manager and the place are passed as parameters, not captured: parameters are copied into
  // the coroutine's frame, while the lambda object is gone at the end of this statement, long
  // before the wait is over.
  m_holdFurnitureCO = platform::StartRoutine(*this, [](TownManager* self, platform::Ref<TownIndoorFurnitureArea> target) -> platform::Routine {
    co_yield platform::WaitForSeconds{HOLDING_SUCCESS_SEC};
    self->m_holdFurnitureCO = platform::RoutineHandle();
    self->m_skipTapForHoldSuccess = true;
    if (TownAction_UICtrl* action = self->m_actionUI.Get()) action->StopHoldRing();
    // The place may have been removed during the wait, so it is looked up again and the focus is
    // skipped when it is gone.
    if (TownIndoorFurnitureArea* s = target.Get()) self->focusFurniture(*s);
  }(this, held));
}

// Lifting the finger early cancels the focus: the routine is stopped before it can select, and the
// ring goes. The walk begun by the hold is left running. After a completed hold there is a
// selection, so this returns at once.
void TownManager::OnEndHoldPressed(const glm::vec2&) {
  if (!IsCameraMoving() || m_selectedFurniture) return;
  if (dynamic_cast<TownIndoorFurnitureArea*>(m_holdingObject.Get()) == nullptr || m_holdFurnitureCO.IsDone()) return;
  platform::StopRoutine(m_holdFurnitureCO);
  m_holdFurnitureCO = platform::RoutineHandle();
  m_holdingObject = platform::Ref<platform::Component>();
  if (TownAction_UICtrl* action = m_actionUI.Get()) action->StopHoldRing();
}

bool TownManager::showLockedMessage(const char* key) {
  MsgBox::Builder builder;
  builder.SetMessage(key).SetActions({VoidDelegate<>([] {})});
  builder.Build();
  return builder.Box() != nullptr;
}

void TownManager::touchWarp(platform::Component& object, const glm::vec3&) {
  // A change under way or a lock must not start a second one, so this asks the state first, which
  // the other tap handlers do not.
  if (!IsCameraMoving()) return;
  auto& warp = static_cast<TownWarpObject&>(object);
  if (m_oldTouchedObject) releaseTouchedObject();
  setMarker(false);
  const TownDistrictID target = warp.ToDistrictID();
  // A closed target ends here without a walk or a district change. School and Market show their
  // own message, Sorvel plays its event when a player for it is set, and other closed targets show
  // nothing.
  if (!TownWarpObject::IsOpen(target)) {
    if (target == TownDistrictID::School) showLockedMessage("#ID_MSG_PORTAL_LOCK_SCHOOL");
    if (target == TownDistrictID::Market) showLockedMessage("#ID_MSG_PORTAL_LOCK_MARKET");
    // Before its unlock step the shop interior tells its story instead.
    if (target == TownDistrictID::Sorvel) {
      if (s_townEventPlayer) {
        s_townEventPlayer(kShopInteriorEventKey);
      } else {
        OpalLog::Log("[Town] the shop interior is not open yet");
      }
    }
    m_oldTouchedObject = platform::Ref<platform::Component>(&object);
    return;
  }
  if (TownPlayer* player = m_townPlayer.Get()) player->MoveTo(warp.GetGameObject().WorldPosition(), nullptr);
  m_oldTouchedObject = platform::Ref<platform::Component>(&object);
  // Comes last because without a loader the whole change runs inside this call: a walk ordered
  // afterwards would send the player from the arrival point back towards the old warp.
  changeToLoadDistrict(target, warp.ToWarpID());
}
