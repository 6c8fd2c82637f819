#pragma once
// The hub of the town scene: one per loaded town. It keeps the town's state
// word and announces every change of it, counts the main-action lock, moves
// the player between districts, holds the registered camera, and routes
// every touch on the town (taps down a ray to what they hit; drags and
// pinches to the camera; holds on furniture slots).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/ref_bool.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "town/world/town_action_ui.h"
#include "town/world/town_camera_host.h"
#include "town/world/town_camera_link.h"
#include "town/world/town_contracts.h"
#include "town/world/town_furniture_area.h"
#include "town/world/town_light.h"
#include "town/world/town_player.h"
#include "town/world/town_state_flag.h"
#include "town/world/town_touch.h"
#include "town/world/town_warp.h"

class TownManager final : public OpalSingleton<TownManager>, public ITownTutorialListener, public ITownCameraHost {
 public:
  static constexpr float HOLDING_SUCCESS_SEC = 0.5f;
  static constexpr float _MEETING_LENGTH = 1.5f;
  // The town event a touch of the locked shop interior's warp plays.
  static constexpr const char* kShopInteriorEventKey = "SORVELOBJ";

  // What a touch ray hit: the touched component and the world point.
  struct TouchHit {
    platform::Ref<platform::Component> object;
    glm::vec3 point{0.0f};
  };
  // Replaces the ray cast into the town's touch layers (tests set it);
  // without it a tap casts from the main camera against the colliders.
  using TouchRayCaster = std::function<std::optional<TouchHit>(const glm::vec2& screenPos)>;
  static void SetTouchRayCaster(TouchRayCaster caster) { s_rayCaster = std::move(caster); }
  // Loads the district scene of a change; the loader ends the change with
  // `ChangeToDistrict`.
  using DistrictLoader = std::function<void(TownDistrictID target)>;
  static void SetDistrictLoader(DistrictLoader loader) { s_districtLoader = std::move(loader); }
  // Plays a town event scene by its key (the story's event manager,
  // installed by the game); unset, the town only logs what it would play.
  using TownEventPlayer = std::function<void(const std::string& key)>;
  static void SetTownEventPlayer(TownEventPlayer player) { s_townEventPlayer = std::move(player); }
  static void __ResetHooks();
  // What a tap on a town character does, and what releasing a met
  // character frees; installed by the town's population. Unset, a touch on
  // a character changes nothing.
  using NpcTouchHandler = std::function<void(TownManager& town, platform::Component& npc, const glm::vec3& point)>;
  using NpcReleaseHandler = std::function<void(TownManager& town, platform::Component& npc)>;
  static void SetNpcTouchHandlers(NpcTouchHandler touch, NpcReleaseHandler release) {
    s_npcTouch = std::move(touch);
    s_npcRelease = std::move(release);
  }

  platform::Ref<platform::GameObject> Pointer;
  platform::Ref<TownTouchInput> m_touchInput;
  // The layers a touch ray hits; none until the scene sets them.
  std::uint32_t m_townObjectMask = 0;
  // The action overlay with the hold ring; optional.
  platform::Ref<TownAction_UICtrl> m_actionUI;
  FIELDS(Pointer, m_touchInput, m_townObjectMask, m_actionUI)

  // --- state word ---
  TownStateWord StateFlags() const { return m_stateFlags; }
  bool IsMainAction() const { return TownStateFlagHelper::IsMainAction(m_stateFlags); }
  bool IsTownNews() const { return TownStateFlagHelper::IsTownNews(m_stateFlags); }
  bool IsIdleArea() const { return TownStateFlagHelper::IsIdleArea(m_stateFlags); }
  bool IsCameraMoving() const { return TownStateFlagHelper::IsCameraMoving(m_stateFlags); }
  bool IsClosedMainUI() const { return TownStateFlagHelper::IsClosedMainUI(m_stateFlags); }
  void AddOnChangedState(const VoidDelegate<TownStateWord>& listener) { m_onChangedStateFlags += listener; }
  void RemoveOnChangedState(const VoidDelegate<TownStateWord>& listener) { m_onChangedStateFlags -= listener; }
  void UIStateON(TownStateWord flags) { setFlags(m_stateFlags | flags); }
  void UIStateOFF(TownStateWord flags) { setFlags(m_stateFlags & ~flags); }
  void CutSceneON() { UIStateON(TownStateFlag::CUTSCENE); }
  void CutSceneOFF() { UIStateOFF(TownStateFlag::CUTSCENE); }
  void LockMainAction();
  void UnlockMainAction();
  std::int32_t MainActionLockCount() const { return m_lockMainActionRef.RefCount(); }
  void TownNewsLock() { UIStateON(TownStateFlag::TOWN_NEWS_LOCK); }
  void TownNewsUnlock() { UIStateOFF(TownStateFlag::TOWN_NEWS_LOCK); }
  // Raised once the day-change procedure has run.
  void AddOnPostChangeDate(const VoidDelegate<>& listener) { m_onPostChangeDate += listener; }
  void RemoveOnPostChangeDate(const VoidDelegate<>& listener) { m_onPostChangeDate -= listener; }
  void RaisePostChangeDate() {
    if (m_onPostChangeDate) m_onPostChangeDate();
  }

  // --- the day change (town_date_change.cpp) ---
  // Waits in real time for the day-change stamp, asks the server, and on
  // its yes shows the new day's screens one after another.
  void StartCheckChangeDate();
  void OnChangedDate(bool updated);
  void AddOnPreChangeDate(const VoidDelegate<>& listener) { m_onPreChangeDate += listener; }
  void RemoveOnPreChangeDate(const VoidDelegate<>& listener) { m_onPreChangeDate -= listener; }
  bool IsWaitingChangeDate() const { return !m_checkChangeDateCO.IsDone(); }
  bool IsChangingDate() const { return !m_procChangeDateCO.IsDone(); }
  // Unless one runs: the busy indicator and the day-change request; its
  // answer reaches the town manager of the moment, if any.
  static void RequestCheckChangeDate();

  void OnPrePlay(std::int32_t id) override;
  void OnPlay(std::int32_t) override {}
  void OnClose(std::int32_t id) override;

  // --- districts ---
  void EnterTown();
  void ExitTown();
  void ChangeToDistrict(TownDistrictID target);
  void Tutorial_ChangeToDistrict(TownDistrictID district, TownWarpID toWarpID);
  TownWarpID ToWarpID() const { return m_toWarpID; }

  // --- camera ---
  // Any component that is an `ITownCamera`; the town camera itself comes
  // through the camera host's registration.
  static void RegisterCamera(platform::Component& camera);
  static void UnregisterCamera(platform::Component& camera);
  static ITownCamera* TownCamera();
  void RegisterTownCamera(::TownCamera& camera) override;
  void UnregisterTownCamera(::TownCamera& camera) override;
  void LockTownTouchInput() override;
  void UnlockTownTouchInput() override;
  void HoldTownTwoFingers(bool hold) override;
  platform::GameObject* TownPlayerObject() override;
  // A full shot onto the target: distance 15 over 1 s.
  void FollowZoomIn(const platform::GameObject& target);

  // --- light ---
  // Without a manager or a registered light these do nothing.
  static void RegisterTownLight(TownLight& light);
  static void UnregisterTownLight(TownLight& light);
  static void LightON();
  static void LightOFF();
  TownLight* Light() const { return m_light.Get(); }

  // --- player and touches ---
  TownPlayer* GetPlayer() const { return m_townPlayer.Get(); }
  TownTouchInput* TouchInput() const { return m_touchInput.Get(); }
  void SetTouchInputFlag(std::uint32_t flags) { m_touchInputFlags = flags; }
  void StopAllCharacterActions();
  // The HUD's quick heart shop, for the witch world's screens.
  void OpenHeartShopUI();
  // The HUD's club screen: on its heart tab for a member, on its creation
  // tab otherwise (the heart shop's ask-the-club button).
  void OpenClubHeartUI();
  static constexpr std::int32_t kClubCreateTab = 0;
  static constexpr std::int32_t kClubHeartTab = 4;
  // Shows or hides the town camera's object, or the loading camera's when
  // no town camera is registered (around scenes shown over the town).
  static void CameraON();
  static void CameraOFF();
  // The HUD's furniture button: focuses the furniture place of `kind` and
  // walks the player to it; the focus opens the place's screen.
  void SetFocusFurniture(std::int32_t kind);
  // Taken by the routing from the input component's events; public so the
  // window's and the tests' touches reach the same steps.
  void OnTapped(const glm::vec2& screenPos);
  void OnBeginHoldPressed(const glm::vec2& screenPos);
  void OnEndHoldPressed(const glm::vec2& screenPos);
  void ReleaseFurniture();
  TownIndoorFurnitureArea* SelectedFurniture() const { return m_selectedFurniture.Get(); }
  // The action overlay's furniture select mark.
  void SetVisibleSelectUI(bool visible);
  void SetPosSelectUI(platform::GameObject* follow);
  platform::Component* OldTouchedObject() const { return m_oldTouchedObject.Get(); }
  void SetTouchedObject(platform::Component* object) { m_oldTouchedObject = platform::Ref<platform::Component>(object); }
  void ReleaseTouchedObject() {
    if (m_oldTouchedObject) releaseTouchedObject();
  }
  void HideMarker() { setMarker(false); }
  bool IsMarkerShown() const;

 protected:
  void initialize() override;
  void setup() override;
  void onDestroy() override;

 private:
  void setFlags(TownStateWord word);
  void changeToLoadDistrict(TownDistrictID target, TownWarpID toWarpID);
  void spawnPlayer(const glm::vec3& position, const glm::quat& rotation);
  void placePlayer(TownPlayer& player);
  TownPlayer& bareTownPlayer();
  void setMarker(bool shown, const glm::vec3* at = nullptr);
  void releaseTouchedObject();
  void touchGround(platform::Component& object, const glm::vec3& point);
  void touchPlayer(platform::Component& object, const glm::vec3& point);
  void touchFurniture(platform::Component& object, const glm::vec3& point);
  void touchWarp(platform::Component& object, const glm::vec3& point);
  void focusFurniture(TownIndoorFurnitureArea& slot);
  std::optional<TouchHit> castTouchRay(const glm::vec2& screenPos) const;
  static bool showLockedMessage(const char* key);
  platform::Routine co_checkChangeDate();
  platform::Routine co_procChangeDate();

  platform::Ref<TownPlayer> m_townPlayer;
  bool m_spawningPlayer = false;
  glm::vec3 m_spawnPosition{0.0f};
  glm::quat m_spawnRotation{1.0f, 0.0f, 0.0f, 0.0f};
  platform::Ref<TownLight> m_light;
  platform::Ref<platform::Component> m_camera;
  std::unique_ptr<ITownCamera> m_cameraLink;
  platform::Ref<platform::Component> m_holdingObject;
  platform::Ref<platform::Component> m_oldTouchedObject;
  platform::Ref<TownIndoorFurnitureArea> m_selectedFurniture;
  platform::RoutineHandle m_holdFurnitureCO;
  bool m_skipTapForHoldSuccess = false;
  std::uint32_t m_touchInputFlags = TownTouchObjectLayout::MASK;
  TownStateWord m_stateFlags = TownStateFlag::NONE;
  CRefBool m_lockMainActionRef;
  TownWarpID m_toWarpID = TownWarpID::None;
  std::array<std::function<void(platform::Component&, const glm::vec3&)>, TownTouchObjectLayout::COUNT> m_touchFunctor;
  VoidDelegate<TownStateWord> m_onChangedStateFlags;
  VoidDelegate<> m_onPreChangeDate;
  VoidDelegate<> m_onPostChangeDate;
  platform::RoutineHandle m_checkChangeDateCO;
  platform::RoutineHandle m_procChangeDateCO;
  std::vector<std::int32_t> m_dayEventUids;
  static inline bool s_requestingChangeDate = false;

  static inline TouchRayCaster s_rayCaster;
  static inline DistrictLoader s_districtLoader;
  static inline TownEventPlayer s_townEventPlayer;
  static inline NpcTouchHandler s_npcTouch;
  static inline NpcReleaseHandler s_npcRelease;
};
