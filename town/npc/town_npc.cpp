/*
 * Carries out what the town asks of one character by passing it on to parts found once in
 * initialize: trip, movement, balloon, collider, animator and behaviour, most of which may be
 * absent. Timed actions share one slot, m_actionCO: admits lets an action in only while the slot
 * is free, opening and closing bracket it, and stopAction cuts it short. Waiting and furniture use
 * end the running action first. A character's life is a loop: initialize records how it was made,
 * _vanish hands it to the manager, ResetForReuse restores the record, and OnEnable schedules the
 * first-frame steps again.
 */
#include "town/npc/town_npc.h"

#include "game/shell/pomelo_game.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "town/npc/npc_manager.h"
#include "town/world/town_contracts.h"

namespace {

// Gives the animator state that co_emotion plays. A value outside the five cases falls through the
// switch and greets with "Hi", so the result is never null.
const char* EmotionClip(NPCEmotionType type) {
  switch (type) {
    case NPCEmotionType::ANGRY: return "Angry";
    case NPCEmotionType::SAD: return "Sad";
    case NPCEmotionType::HI: return "Hi";
    case NPCEmotionType::HAPPY: return "Happy";
    case NPCEmotionType::OOPS: return "Oops";
  }
  return "Hi";
}

}  // namespace

// The balloon part is added here rather than looked up, so a character needs none of its own
// beforehand. The collider, movement and trip parts are taken only if the object already has them.
void TownNpc::initialize() {
  platform::World& world = *platform::World::Current();
  platform::GameObject& o = GetGameObject();
  m_balloon = platform::Ref(&world.AddComponent<TownNPCBalloonBehaviour>(o));
  if (auto* c = o.GetComponent<platform::Collider>()) m_collider = platform::Ref(c);
  if (auto* m = o.GetComponent<TownCharacterMovement>()) m_movement = platform::Ref(m);
  if (auto* t = o.GetComponent<TownTripControl>()) m_tripCtrl = platform::Ref(t);
  // Takes the first component, in the object's order, that implements ITownNPCAction; any further
  // one is ignored. The interface is not itself a component, so the ref holds the component and
  // Action() casts it back at each use.
  for (platform::Component* c : o.Components()) {
    if (dynamic_cast<ITownNPCAction*>(c) != nullptr) {
      m_actionRef = platform::Ref<platform::Component>(c);
      break;
    }
  }
  const platform::Transform& t = o.GetTransform();
  // The pose, scale and collider state are recorded before any travel changes them, because
  // ResetForReuse puts exactly these values back.
  m_madePosition = t.localPosition;
  m_madeRotation = t.localRotation;
  m_madeScale = t.localScale;
  if (const platform::Collider* c = m_collider.Get()) m_madeColliderOn = c->IsEnabled();
  wireParts();
  // A character is made asleep (kept for later, or woken only as it comes),
  // so the routines of its balloon and action can only be counted now.
  if (TownNPCManager::IsExist()) TownNPCManager::Inst()->MakeRoutineRoom({}, this);
}

void TownNpc::Prepare() {
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->ReadAhead(m_kind);
}

// The arguments are placeholders: a routine that is never started runs none of its body, so only
// its frame matters. The list has to name each co_ routine of this class; one added to the class
// but not here would have no frame set aside.
void TownNpc::AddRoutineRoom(std::vector<platform::Routine>& room) {
  room.push_back(co_standingFor(0.0f));
  room.push_back(co_action(std::string(), 0.0f, 0.0f));
  room.push_back(co_spawn(0.0f));
  room.push_back(co_emotion(std::string(), 0.0f, NPCEmotionType::HI));
  room.push_back(co_vanish(0.0f));
  room.push_back(co_setUpAgain());
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->AddRoutineRoom(room);
  if (ITownNPCAction* action = Action()) action->AddRoutineRoom(room);
}

void TownNpc::wireParts() {
  // The listeners capture a Ref instead of a bare pointer, since a part may call one after the
  // character is gone. Get() then gives null and the call does nothing.
  const platform::Ref<TownNpc> self(this);
  if (TownCharacterMovement* m = m_movement.Get()) {
    m->OnStartMoving() = [self] {
      TownNpc* n = self.Get();
      if (n == nullptr) return;
      // The clip speed follows the movement's top speed, not its momentary one, and goes to zero
      // in the stop listener below. Avatars without a "Speed" parameter are left alone.
      if (platform::Animator* a = n->Avatar(); a != nullptr && a->HasParameter("Speed")) {
        a->SetFloat("Speed", n->Movement()->MaxSpeed());
      }
    };
    m->OnStopMoving() = [self] {
      TownNpc* n = self.Get();
      if (n == nullptr) return;
      if (platform::Animator* a = n->Avatar(); a != nullptr && a->HasParameter("Speed")) a->SetFloat("Speed", 0.0f);
    };
  }
  if (TownTripControl* t = m_tripCtrl.Get()) {
    t->SetReachedGoalListener([self](std::uint32_t goal) {
      TownNpc* n = self.Get();
      if (n == nullptr) return;
      if (TownNPCBalloonBehaviour* b = n->Balloon()) b->CloseAutoBalloon();
      // At its goal the character can no longer be touched. InitTravel turns the collider on again
      // for the next trip.
      if (platform::Collider* c = n->TouchCollider()) c->SetEnabled(false);
      // Called through a copy, because the listener may set a new goal listener on this same
      // character and would otherwise replace the function that is still running.
      const auto listener = n->m_onReachedGoal;
      if (listener && n->m_reachListening) listener(n, goal);
    });
    t->SetReachedStationListener([self](std::uint32_t from, std::uint32_t to, bool tramp) {
      TownNpc* n = self.Get();
      if (n == nullptr) return;
      const auto listener = n->m_onReachedStation;
      if (listener && n->m_reachListening) listener(n, from, to, tramp);
    });
  }
}

// A reused character keeps its parts and their components; only what its
// life changed goes back. The auto lines it read stay with it.
void TownNpc::ResetForReuse() {
  // The routine is stopped directly and not through stopAction, which would also show the auto
  // balloon and set a trigger. The trip, balloon and animator are each reset further down anyway.
  if (!m_actionCO.IsDone()) platform::StopRoutine(m_actionCO);
  m_actionCO = {};
  // Reach listeners fall silent here in either case. A pair set through SetReachListeners has an
  // owner and is kept until WakeReachListeners; listeners set one by one have no owner and are
  // dropped, so the next user must set them again.
  m_reachListening = false;
  if (!m_reachListenersOf) {
    m_onReachedGoal = nullptr;
    m_onReachedStation = nullptr;
  }
  m_onVanished = nullptr;
  m_watingFor = m_interacting = m_vanishing = m_hasCutScene = false;
  platform::Transform& t = GetGameObject().GetTransform();
  t.localPosition = m_madePosition;
  t.localRotation = m_madeRotation;
  t.localScale = m_madeScale;
  if (platform::Collider* c = m_collider.Get()) c->SetEnabled(m_madeColliderOn);
  if (TownTripControl* trip = m_tripCtrl.Get()) trip->Reset();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->ResetForReuse();
  if (platform::Animator* a = m_avatar.Get()) a->Restart();
  if (ITownNPCAction* action = Action()) action->ResetForReuse();
  // One never started still has its first-frame steps ahead of it.
  m_setUpAgain = IsStarted();
}

// Unlike the two single setters, which clear the owner, this one records it, and that record is
// what lets the pair survive ResetForReuse.
void TownNpc::SetReachListeners(platform::Component& owner, VoidDelegate<TownNpc*, std::uint32_t> goal,
                                VoidDelegate<TownNpc*, std::uint32_t, std::uint32_t, bool> station) {
  m_onReachedGoal = std::move(goal);
  m_onReachedStation = std::move(station);
  m_reachListenersOf = platform::Ref<platform::Component>(&owner);
  m_reachListening = true;
}

// False means that the listeners on the character belong to someone else or to no one, and the
// caller has to set its own.
bool TownNpc::WakeReachListeners(const platform::Component& owner) {
  if (m_reachListenersOf.Get() != &owner) return false;
  m_reachListening = true;
  return true;
}

void TownNpc::OnEnable() {
  // The flag is set only by ResetForReuse on a character that had already started. A fresh one
  // passes by here and gets its setup from Start, so setup is not run twice.
  if (!m_setUpAgain) return;
  m_setUpAgain = false;
  // The handle is not kept in m_actionCO, so this routine neither blocks a timed action nor is
  // ended by StopAction.
  platform::StartRoutine(*this, co_setUpAgain());
}

// A fresh copy's first-frame steps run on the first frame after it is
// made active: the behaviour's, then the character's own.
platform::Routine TownNpc::co_setUpAgain() {
  co_yield platform::WaitNextFrame{};
  if (ITownNPCAction* action = Action()) action->SetUpAgain();
  setup();
}

void TownNpc::setup() {
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->Init(m_kind, m_balloonPosition.Get(), HasFavorMission());
}

// A pooled character was already released in _vanish, so destroying it later reaches ReleaseNPC a
// second time for the same character.
void TownNpc::onDestroy() {
  if (TownNPCManager::IsExist()) TownNPCManager::Inst()->ReleaseNPC(*this);
}

ITownNPCAction* TownNpc::Action() const { return dynamic_cast<ITownNPCAction*>(m_actionRef.Get()); }

// This query and the four after it answer with a fixed value when there is no trip part. The
// fallback district looks the same as a trip that is really there, so a caller that must tell them
// apart checks Trip().
TownDistrictID TownNpc::DistrictID() const {
  const TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr ? t->DistrictID() : TownDistrictID::SorvelFrontYard;
}
std::uint32_t TownNpc::DistrictGoal() const {
  const TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr ? t->GoalStation() : CTownWayStationFinder::INVALID_STATION;
}
std::uint32_t TownNpc::WalkInBlock() const {
  const TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr ? t->WalkInBlock() : 0;
}
bool TownNpc::IsGoalIN() const {
  const TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr && t->IsGoalIN();
}
bool TownNpc::WalkingForGoal() const {
  const TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr && t->WakingForGoal();
}

// There is one current favour mission per user, and it is matched by kind, not by the single
// character. Before the market tutorial has left its NONE state the answer is false, whatever the
// mission info holds.
bool TownNpc::HasFavorMission() const {
  if (TownContracts::Tutorial().GetState(TownTutorialID::UNLOCK_MARKET) == TownTutorialState::NONE) return false;
  const CUserFavorMissionInfo& info = PomeloGame::MyFavorMissionInfo();
  return info.m_isInit && info.m_mission.has_value() && info.m_kind == m_kind;
}

// --- travel -------------------------------------------------------------------

void TownNpc::WarpTo(const glm::vec3& position, const glm::quat& rotation) {
  // The position goes through the movement part, while the rotation is written straight to the
  // transform. Without a movement part the character turns but stays where it is.
  if (TownCharacterMovement* m = m_movement.Get()) m->WarpTo(position);
  GetGameObject().GetTransform().localRotation = rotation;
}

void TownNpc::InitTravel(TownWayStationControl& originCtrl, std::uint32_t originStation, TownDistrictID finalDistrict,
                         std::uint32_t finalStation) {
  // The collider may still be off from the last goal, so it is turned on before the new trip is
  // set up.
  if (platform::Collider* c = m_collider.Get()) c->SetEnabled(true);
  if (TownTripControl* t = m_tripCtrl.Get()) t->InitTrip(originCtrl, originStation, finalDistrict, finalStation);
}

void TownNpc::SetFinalDistrict(TownDistrictID district, std::uint32_t station) {
  if (TownTripControl* t = m_tripCtrl.Get()) t->SetFinalDistrict(district, station);
}
// False covers both a missing trip part and a change that the trip itself turned down.
bool TownNpc::ChangeDistrict(TownWayStationControl& stationCtrl, std::uint32_t origin) {
  TownTripControl* t = m_tripCtrl.Get();
  return t != nullptr && t->ChangeDistrict(stationCtrl, origin);
}
void TownNpc::ChangeStation(std::uint32_t station) {
  if (TownTripControl* t = m_tripCtrl.Get()) t->ChangeStation(station);
}
void TownNpc::GoTravel(bool next) {
  if (TownTripControl* t = m_tripCtrl.Get()) t->Go(next);
}
void TownNpc::StopTravel() {
  if (TownTripControl* t = m_tripCtrl.Get()) t->Stop();
}
void TownNpc::LookAt(const glm::vec3& position) {
  if (TownCharacterMovement* m = m_movement.Get()) m->LookAt(position);
}
void TownNpc::Look(const glm::vec3& direction) {
  if (TownCharacterMovement* m = m_movement.Get()) m->Look(direction);
}
void TownNpc::LookFront() {
  if (TownCharacterMovement* m = m_movement.Get()) m->LookFront();
}

// --- timed actions ------------------------------------------------------------

bool TownNpc::admits(float time) const {
  // The gate for the four timed actions: a positive time, a trip under way, a free slot and nobody
  // holding the character. DoEmotion for 2 seconds while a spawn still runs is refused, and so is
  // StandingFor(0).
  const TownTripControl* t = m_tripCtrl.Get();
  return time > 0.0f && t != nullptr && t->IsGoing() && m_actionCO.IsDone() && !m_watingFor;
}

// Jumps to the state at once so its clip's length reads right away; 0
// without an animator or such a state.
float TownNpc::play(const std::string& state) {
  platform::Animator* a = m_avatar.Get();
  if (a == nullptr || !a->Play(state)) return 0.0f;
  a->Advance(0.0f);
  return a->GetCurrentAnimatorStateInfo(0).length;
}

void TownNpc::trigger(const char* name) {
  if (platform::Animator* a = m_avatar.Get(); a != nullptr && a->HasParameter(name)) a->SetTrigger(name);
}

// Pairs with closing: what is shut and halted here is shown and set going again there. A routine
// that is cut short never reaches closing, so stopAction has to do its own version of that work.
void TownNpc::opening() {
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->CloseActionBalloon();
    b->CloseAutoBalloon();
  }
  if (TownTripControl* t = m_tripCtrl.Get()) t->Standing();
}

void TownNpc::closing() {
  if (TownTripControl* t = m_tripCtrl.Get()) t->ResumeGoing();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->ShowAutoBalloon();
  // An empty handle counts as done, which is what admits looks for. Until this line the slot stays
  // taken, even though the trip already goes on.
  m_actionCO = {};
}

void TownNpc::StandingFor(float sec) {
  if (!admits(sec)) return;
  m_actionCO = platform::StartRoutine(*this, co_standingFor(sec));
}

// Only the duration is checked by admits. A refused call is dropped without a sign to the caller,
// as in StandingFor and DoSpawn; DoEmotion alone reports it.
void TownNpc::DoAction(const std::string& actionName, float duration, float endDelay) {
  if (!admits(duration)) return;
  m_actionCO = platform::StartRoutine(*this, co_action(actionName, duration, endDelay));
}

void TownNpc::DoSpawn(float duration) {
  if (!admits(duration)) return;
  LookFront();
  m_actionCO = platform::StartRoutine(*this, co_spawn(duration));
}

bool TownNpc::DoEmotion(NPCEmotionType emotion, float duration) {
  if (!admits(duration)) return false;
  // The turn comes after the gate, so a refused emotion does not swing a walking character round.
  LookFront();
  m_actionCO = platform::StartRoutine(*this, co_emotion(EmotionClip(emotion), duration, emotion));
  return true;
}

platform::Routine TownNpc::co_standingFor(float delay) {
  opening();
  co_yield platform::WaitForSeconds{delay};
  closing();
}

// The name is taken by value because the routine's frame can outlive the caller's string. The trip
// stands for both waits together: a duration of 5 and an endDelay of 1 hold it for 6 seconds, with
// "StopLoop" set after the fifth.
platform::Routine TownNpc::co_action(std::string name, float duration, float endDelay) {
  opening();
  play(name);
  co_yield platform::WaitForSeconds{duration};
  trigger("StopLoop");
  co_yield platform::WaitForSeconds{endDelay};
  closing();
}

platform::Routine TownNpc::co_spawn(float duration) {
  opening();
  const float length = play("Spawn");
  // The wait is never shorter than the clip. With a duration of 1.5, a clip of 2.0 seconds gives
  // 2.0 + 0.3 = 2.3, while a clip of 1.0 leaves 1.5. A missing clip has length 0 and also leaves
  // the duration as asked.
  const float wait = length >= duration ? length + kVanishTail : duration;
  co_yield platform::WaitForSeconds{wait};
  closing();
}

// The balloon comes one second after the clip starts and outlasts the standing by one second. For
// a duration of 3 with a clip of 2, it opens at 1, the walk resumes at 3 and it closes at 4. A
// clip of 3.5 stretches the duration to 3.8, so the walk resumes then and the balloon closes at
// 4.8.
platform::Routine TownNpc::co_emotion(std::string name, float duration, NPCEmotionType type) {
  opening();
  const float length = play(name);
  if (length >= duration) duration = length + kVanishTail;
  co_yield platform::WaitForSeconds{1.0f};
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->ShowEmotion(type);
  co_yield platform::WaitForSeconds{duration - 1.0f};
  // The character walks on while its emotion is still up. The slot is freed only on the last line,
  // so no other action can start during that second.
  if (TownTripControl* t = m_tripCtrl.Get()) t->ResumeGoing();
  co_yield platform::WaitForSeconds{1.0f};
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->CloseEmotion();
    b->ShowAutoBalloon();
  }
  m_actionCO = {};
}

void TownNpc::StopAction() {
  if (!m_actionCO.IsDone()) stopAction();
}

// Callers check first that an action is running. The emotion balloon is closed whatever the action
// was, since the routine may have been cut between opening and closing it.
void TownNpc::stopAction() {
  platform::StopRoutine(m_actionCO);
  m_actionCO = {};
  if (TownTripControl* t = m_tripCtrl.Get()) t->StopStanding();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->CloseEmotion();
    b->ShowAutoBalloon();
  }
  trigger("StopAction");
}

// --- waiting, balloons, cut scene ---------------------------------------------

void TownNpc::WaitingFor() {
  // Waiting does not nest: after two calls a single StopWaiting lets the character go.
  if (m_watingFor) return;
  m_watingFor = true;
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->CloseActionBalloon();
    b->CloseAutoBalloon();
  }
  if (!m_actionCO.IsDone()) stopAction();
  // Has to follow stopAction, which takes the trip out of standing; the other way round, the
  // character would not be held.
  if (TownTripControl* t = m_tripCtrl.Get()) t->Standing();
}

void TownNpc::StopWaiting() {
  if (!m_watingFor) return;
  m_watingFor = false;
  if (!m_actionCO.IsDone()) stopAction();
  if (TownTripControl* t = m_tripCtrl.Get()) t->ResumeGoing();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->ShowAutoBalloon();
}

void TownNpc::PlayActionBalloon(std::function<void()> onEnd) {
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->ShowActionBalloon(std::move(onEnd));
  } else if (onEnd) {
    onEnd();
  }
}

void TownNpc::UpdateFMBalloon() {
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->UpdateFMBalloon(HasFavorMission());
}

void TownNpc::PlayCutScene(VoidDelegate<bool> onEnd) {
  if (!s_cutScenePlayer) {
    if (onEnd) onEnd(false);
    return;
  }
  s_cutScenePlayer(m_kind, std::move(onEnd));
}

// --- furniture, removal ---------------------------------------------------------

void TownNpc::StartInteracting(platform::GameObject& attachNode, const std::string& action) {
  if (platform::Collider* c = m_collider.Get()) c->SetEnabled(false);
  // Stopped by hand, because stopAction would bring the auto balloon back and set the "StopAction"
  // trigger just before the furniture action plays.
  if (!m_actionCO.IsDone()) {
    platform::StopRoutine(m_actionCO);
    m_actionCO = {};
  }
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    b->Lock();
    b->CloseActionBalloon();
    b->CloseAutoBalloon();
    b->CloseEmotion();
  }
  StopTravel();
  platform::World::Current()->SetParent(GetGameObject(), &attachNode, false);
  // A zero position and an identity rotation relative to the node place the character exactly on
  // it, facing as the node does.
  GetGameObject().GetTransform().localPosition = glm::vec3(0.0f);
  GetGameObject().GetTransform().localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  m_interacting = true;
  if (ITownNPCAction* a = Action()) a->PlayInteract(action);
}

// StartInteracting stopped the trip and nothing here starts it again, so the caller sends the
// character on, for example with GoTravel.
void TownNpc::StopInteracting() {
  platform::World::Current()->SetParent(GetGameObject(), nullptr, true);
  GetGameObject().GetTransform().localScale = glm::vec3(1.0f);
  m_interacting = false;
  if (ITownNPCAction* a = Action()) a->StopInteract();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) {
    // The lock from StartInteracting is lifted before the auto balloon is asked for.
    b->Unlock();
    b->ShowAutoBalloon();
  }
  if (platform::Collider* c = m_collider.Get()) c->SetEnabled(true);
}

void TownNpc::Vanish() {
  // The flag stays set until ResetForReuse, so repeated calls start one departure only, and the
  // listeners hear of it once.
  if (m_vanishing) return;
  m_vanishing = true;
  StopTravel();
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->CloseAutoBalloon();
  if (platform::Collider* c = m_collider.Get()) c->SetEnabled(false);
  LookFront();
  const float length = play("Vanish");
  // A clip of 1.2 seconds gives a wait of 1.5; without an animator or a "Vanish" state it is just
  // the 0.3 tail. The routine is outside m_actionCO, so StopAction cannot call the departure off.
  platform::StartRoutine(*this, co_vanish(length + kVanishTail));
}

platform::Routine TownNpc::co_vanish(float after) {
  co_yield platform::WaitForSeconds{after};
  _vanish();
}

void TownNpc::_vanish() {
  // The manager is told before the listeners run, so one that places a new character does so after
  // this one has been given up.
  if (TownNPCManager::IsExist()) TownNPCManager::Inst()->ReleaseNPC(*this);
  // Copied and dropped first: a listener may place a new character.
  const auto listeners = m_onVanished;
  m_onVanished = nullptr;
  // Listeners get the character while it is still whole; pooling or destroying it comes only after
  // they return.
  if (listeners) listeners(this);
  if (TownNPCBalloonBehaviour* b = m_balloon.Get()) b->OnVanish();
  play("Stand");
  // Kept for the kind's next arrival, so a warm town copies no template.
  if (TownNPCManager::IsExist()) {
    TownNPCManager::Inst()->Recycle(*this);
  } else {
    if (TownTripControl* t = m_tripCtrl.Get()) t->Clear();
    platform::World::Current()->Destroy(GetGameObject());
  }
}
