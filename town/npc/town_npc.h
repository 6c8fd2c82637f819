#pragma once
// One character of the town: a touchable object that travels its
// district's stations, performs short timed actions (stand, a looped
// action, the arrival, an emotion), shows its balloons, can be held
// waiting while the player talks to it, sit at furniture, and vanishes.
// It keeps its callers from stepping on each other: one timed action at a
// time, none while waiting or when not travelling.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "framework/foundation/delegates.h"
#include "game/shell/user_enums.h"
#include "platform/anim/animator.h"
#include "platform/routine/routine.h"
#include "platform/world/physics.h"
#include "town/npc/npc_balloon.h"
#include "town/npc/trip_control.h"
#include "town/world/town_touch.h"

class TownNpc;

// The one behaviour component of a character: what it does at each
// station it reaches and at a furniture slot.
class ITownNPCAction {
 public:
  virtual ~ITownNPCAction() = default;
  virtual void OnReachedStation(TownDistrictID district, std::uint32_t from, std::uint32_t to, bool tramp) = 0;
  virtual void PlayInteract(const std::string& action) = 0;
  virtual void StopInteract() = 0;
  // A character kept for reuse: back to the state it was made in, and, on
  // the first frame after it walks in again, its first-frame step again.
  virtual void ResetForReuse() {}
  virtual void SetUpAgain() {}
  // Adds, made and not started, one of each routine the behaviour may
  // start while its character is in town (see `TownNpc::AddRoutineRoom`).
  virtual void AddRoutineRoom(std::vector<platform::Routine>&) {}
};

class TownNpc final : public TownBaseObject, public ITownTouchObject {
 public:
  static constexpr float kVanishTail = 0.3f;

  platform::Ref<platform::Animator> m_avatar;
  platform::Ref<platform::GameObject> m_balloonPosition;
  NPCKind m_kind = NPCKind::BELVA;
  bool m_isWitch = false;
  bool m_hasCutScene = false;
  FIELDS(m_avatar, m_balloonPosition, m_kind, m_isWitch, m_hasCutScene)

  TownTouchObjectType Type() const override { return TownTouchObjectType::NPC; }

  platform::Animator* Avatar() const { return m_avatar.Get(); }
  bool HasCutScene() const { return m_hasCutScene; }
  platform::GameObject* BalloonPosition() const { return m_balloonPosition.Get(); }
  NPCKind Kind() const { return m_kind; }
  bool IsWitch() const { return m_isWitch; }
  TownDistrictID DistrictID() const;
  std::uint32_t DistrictGoal() const;
  bool IsDoingAction() const { return !m_actionCO.IsDone(); }
  bool IsWaiting() const { return m_watingFor; }
  ITownNPCAction* Action() const;
  std::uint32_t WalkInBlock() const;
  bool IsGoalIN() const;
  bool WalkingForGoal() const;
  bool HasFavorMission() const;
  TownTripControl* Trip() const { return m_tripCtrl.Get(); }
  TownCharacterMovement* Movement() const { return m_movement.Get(); }
  TownNPCBalloonBehaviour* Balloon() const { return m_balloon.Get(); }
  platform::Collider* TouchCollider() const { return m_collider.Get(); }

  // --- travel ---
  void WarpTo(const glm::vec3& position, const glm::quat& rotation);
  void InitTravel(TownWayStationControl& originCtrl, std::uint32_t originStation, TownDistrictID finalDistrict,
                  std::uint32_t finalStation);
  void SetFinalDistrict(TownDistrictID district, std::uint32_t station);
  bool ChangeDistrict(TownWayStationControl& stationCtrl, std::uint32_t origin);
  void ChangeStation(std::uint32_t station);
  void GoTravel(bool next);
  void StopTravel();
  void SetReachedGoalListener(VoidDelegate<TownNpc*, std::uint32_t> listener) {
    m_onReachedGoal = std::move(listener);
    m_reachListenersOf = {};
    m_reachListening = true;
  }
  void SetReachedStationListener(VoidDelegate<TownNpc*, std::uint32_t, std::uint32_t, bool> listener) {
    m_onReachedStation = std::move(listener);
    m_reachListenersOf = {};
    m_reachListening = true;
  }
  // Both listeners, set by `owner`; a reused character keeps them asleep,
  // and the same owner wakes them instead of making them again.
  void SetReachListeners(platform::Component& owner, VoidDelegate<TownNpc*, std::uint32_t> goal,
                         VoidDelegate<TownNpc*, std::uint32_t, std::uint32_t, bool> station);
  bool WakeReachListeners(const platform::Component& owner);
  void LookAt(const glm::vec3& position);
  void Look(const glm::vec3& direction);
  void LookFront();

  // --- timed actions ---
  void StandingFor(float sec);
  void DoAction(const std::string& actionName, float duration, float endDelay);
  void DoSpawn(float duration);
  bool DoEmotion(NPCEmotionType emotion, float duration);
  void StopAction();

  // --- waiting, balloons, cut scene ---
  void WaitingFor();
  void StopWaiting();
  void PlayActionBalloon(std::function<void()> onEnd);
  void UpdateFMBalloon();
  void PlayCutScene(VoidDelegate<bool> onEnd);
  void SetCutScene() { m_hasCutScene = true; }

  // --- furniture, removal ---
  void StartInteracting(platform::GameObject& attachNode, const std::string& action);
  void StopInteracting();
  bool IsInteracting() const { return m_interacting; }
  void Vanish();
  bool IsVanishing() const { return m_vanishing; }
  VoidDelegate<TownNpc*>& OnVanished() { return m_onVanished; }
  // The first listener is taken as it is (no new list is made): a
  // follower made once costs nothing per arrival.
  void AddVanishListener(const VoidDelegate<TownNpc*>& listener) {
    if (m_onVanished) {
      m_onVanished += listener;
    } else {
      m_onVanished = listener;
    }
  }
  // Back to the state the character was made in, its parts with it; its
  // first-frame steps run again on the first frame after it is next made
  // active. The NPC manager calls it on a character it pools.
  void ResetForReuse();
  // What a character made ahead does before it is kept: reads its lines.
  void Prepare();
  // Adds one of each routine the character, its balloons and its behaviour
  // may start while it is in town, made and not started (a routine runs
  // nothing before its start). Each kind runs once at a time per character,
  // so whoever holds these for every character at once and then lets them
  // go leaves the routine frame pool with a frame for each: no action,
  // line or departure of a warm frame then takes a new frame from the heap.
  void AddRoutineRoom(std::vector<platform::Routine>& room);

  // The speech cut scene's player (the cut-scene system installs it); unset,
  // a character has no scene to play and answers false at once.
  using CutScenePlayer = std::function<void(NPCKind, VoidDelegate<bool>)>;
  static void SetCutScenePlayer(CutScenePlayer player) { s_cutScenePlayer = std::move(player); }
  static void __ResetHooks() { s_cutScenePlayer = nullptr; }

 protected:
  // The town's touchables are plain components: the one-time steps run
  // from the engine's hooks.
  void Awake() override { initialize(); }
  void Start() override { setup(); }
  void OnEnable() override;
  void OnDestroy() override { onDestroy(); }
  void initialize();
  // The listeners the character puts on its parts.
  void wireParts();
  void setup();
  void onDestroy();

 private:
  bool admits(float time) const;
  float play(const std::string& state);
  void trigger(const char* name);
  void opening();
  void closing();
  void stopAction();
  void _vanish();
  platform::Routine co_standingFor(float delay);
  platform::Routine co_action(std::string name, float duration, float endDelay);
  platform::Routine co_spawn(float duration);
  platform::Routine co_emotion(std::string name, float duration, NPCEmotionType type);
  platform::Routine co_vanish(float after);
  platform::Routine co_setUpAgain();

  platform::Ref<TownNPCBalloonBehaviour> m_balloon;
  platform::Ref<TownTripControl> m_tripCtrl;
  platform::Ref<TownCharacterMovement> m_movement;
  platform::Ref<platform::Collider> m_collider;
  platform::RoutineHandle m_actionCO;
  VoidDelegate<TownNpc*, std::uint32_t> m_onReachedGoal;
  VoidDelegate<TownNpc*, std::uint32_t, std::uint32_t, bool> m_onReachedStation;
  platform::Ref<platform::Component> m_actionRef;
  bool m_watingFor = false;
  bool m_interacting = false;
  bool m_vanishing = false;
  VoidDelegate<TownNpc*> m_onVanished;
  // What it was made with, as its creation step found it.
  glm::vec3 m_madePosition{0.0f};
  glm::quat m_madeRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 m_madeScale{1.0f};
  bool m_madeColliderOn = false;
  bool m_setUpAgain = false;
  platform::Ref<platform::Component> m_reachListenersOf;
  bool m_reachListening = true;
  static inline CutScenePlayer s_cutScenePlayer;
};
