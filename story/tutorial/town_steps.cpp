/*
 * Turns taps, holds and timeline events into calls on the town service and the timeline pauser.
 * Tap steps share one gate, a live step and cut-out with the timeline paused, and differ only in
 * what they do once a release passes it. Follow steps ask the town for a position, start a camera
 * move and do the rest in its completion callback. Callbacks and routines hold a Ref to their step
 * and test it on waking, because the step can go while they wait. The town service is fetched anew
 * at each use and may be null.
 */
#include "story/tutorial/town_steps.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/routine/routine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "story/tutorial/town_tutorial_services.h"

namespace {

// Climbs until an object has no parent; an object that is already a root is returned itself.
// Comparing two results by address tells whether two objects belong to the same hierarchy.
const platform::GameObject& RootOf(const platform::GameObject& object) {
  const platform::GameObject* o = &object;
  while (o->Parent() != nullptr) o = o->Parent();
  return *o;
}

// The shared gate for taps and holds. Code that runs after it dereferences the cut-out and the
// pauser without further null checks, so dropping a condition here would expose those uses.
bool PausedAndLive(const platform::Component& self, const platform::RectTransform* unmask,
                   const TimelinePauser* pauser) {
  return self.IsLive() && unmask != nullptr && unmask->IsLive() && pauser != nullptr && pauser->IsPaused();
}

// Asks whether the manager exists before fetching it, so callers get null when there is none and
// simply skip their request.
TutorialMgr* Tutorials() { return TutorialMgr::__IsExist() ? TutorialMgr::FW() : nullptr; }

void Raise(const SceneEventList& event) {
  if (event.IsBound()) event.Invoke();
}

// The cut-out (and anything else) placed at a world point's screen point,
// moved up by a share of its own height.
void PlaceAtScreenOf(platform::RectTransform* rect, const glm::vec3& world, float liftShare = 0.0f) {
  // A missing rect, town or screen point leaves the rect where it was. With liftShare 0.1 and a
  // rect 200 high, the result is 20 above the projected point.
  ITownTutorialServices* town = ITownTutorialServices::Get();
  if (rect == nullptr || town == nullptr) return;
  const std::optional<glm::vec2> screen = town->WorldToScreen(world);
  if (!screen) return;
  rect->SetWorldPosition(*screen + glm::vec2(0.0f, liftShare * rect->WorldRect().size.y));
}

}  // namespace

glm::vec2 TownStepTouchPoint(const platform::PointerEventData& data) {
  return platform::Input::TouchCount() > 0 ? platform::Input::GetTouch(0).position : data.position;
}

// ---- taps -----------------------------------------------------------------------------------

bool TownTapStep::available() const { return PausedAndLive(*this, m_unmask.Get(), m_pauser.Get()); }

void TownTapStep::OnPointerUp(const platform::PointerEventData& data) {
  // Must come before the Contains test, which dereferences the cut-out, and before onTap, whose
  // overrides may use the pauser unchecked.
  if (!available()) return;
  const glm::vec2 point = TownStepTouchPoint(data);
  if (!m_unmask->WorldRect().Contains(point)) return;
  onTap(point);
}

// Walks the raycast hits in order and ignores all of them up to and including this step's own
// object. For hits of skip button, this overlay, speech box, town button, the first is passed
// over, the second sets `below`, the third shares our root, and the fourth is returned. If this
// object is not among the hits, the result is null.
platform::Button* TownTapStep::buttonBeneath(glm::vec2 point) const {
  const platform::GameObject& own = GetGameObject();
  const platform::GameObject& ownRoot = RootOf(own);
  bool below = false;
  for (platform::Graphic* hit : platform::UiEvents::RaycastAll(point)) {
    const platform::GameObject& object = hit->GetGameObject();
    if (!below) {
      below = &object == &own;
      continue;
    }
    // The step scene's own interface (its speech box, its skip button) is
    // not what the step teaches.
    if (&RootOf(object) == &ownRoot) continue;
    if (auto* button = object.GetComponent<platform::Button>()) return button;
  }
  return nullptr;
}

void Tutorial_Click::onTap(glm::vec2 point) {
  platform::Button* button = buttonBeneath(point);
  // With no button beneath, the tap is ignored and the timeline stays paused, so the player can
  // try again.
  if (button == nullptr) return;
  m_pauser->DoNextButton();
  button->OnClick().Invoke();
}

void Tutorial_EventAfterClick::onTap(glm::vec2 point) {
  platform::Button* button = buttonBeneath(point);
  if (button == nullptr) return;
  // The callback is registered before the click, so an event reported while the button's own
  // listeners run is not missed. Without a manager the click still goes through, but m_event is
  // not scheduled.
  if (TutorialMgr* tutorials = Tutorials()) {
    const platform::Ref<Tutorial_EventAfterClick> self(this);
    tutorials->AddOnEvent([self] {
      if (auto* s = self.Get()) Raise(s->m_event);
    });
  }
  button->OnClick().Invoke();
  // Runs straight after the button's listeners, whereas m_event waits for the tutorial event.
  Raise(m_onClick);
}

// Needs no button beneath: a release anywhere in the cut-out is enough. The timeline is moved on
// before the district change is requested.
void Tutorial_ChangeToDistrcit::onTap(glm::vec2) {
  m_pauser->DoNextButton();
  if (ITownTutorialServices* town = ITownTutorialServices::Get()) town->ChangeToDistrict(m_districtID, m_toWarpID);
}

// ---- camera follows -----------------------------------------------------------------------------

void Tutorial_FollowBuilding::Start() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  const std::optional<glm::vec3> target = town != nullptr ? town->WarpSpawnPosition(m_warpID) : std::nullopt;
  if (!target) {
    // The step goes on rather than waiting for a shot that never comes.
    platform::Log::Error("[Tutorial] no warp point " + std::to_string(m_warpID) + " to follow in this district");
    Raise(OnEndFollow);
    return;
  }
  const platform::Ref<Tutorial_FollowBuilding> self(this);
  // The position is copied into the callback, because Start has returned by the time the shot
  // ends.
  const glm::vec3 at = *target;
  town->FullShot(at, 1.0f, [self, at] {
    Tutorial_FollowBuilding* s = self.Get();
    ITownTutorialServices* t = ITownTutorialServices::Get();
    if (s == nullptr) return;
    if (platform::RectTransform* unmask = s->m_unmask.Get(); unmask != nullptr && t != nullptr) {
      // Only x and y of m_offset are used, added to the projected screen point. If the town is
      // gone or the point has no screen position, the cut-out stays put and OnEndFollow is still
      // raised.
      if (const std::optional<glm::vec2> screen = t->WorldToScreen(at)) {
        unmask->SetWorldPosition(*screen + glm::vec2(s->m_offset.x, s->m_offset.y));
      }
    }
    Raise(s->OnEndFollow);
  });
}

void Tutorial_FollowFavorMisison::Start() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  const std::optional<ITownTutorialServices::Npc> npc = town != nullptr ? town->FavorNpc() : std::nullopt;
  if (!npc) {
    platform::Log::Error("[Tutorial] the favour mission's character is not in this district");
    Raise(OnEndFollow);
    return;
  }
  const platform::Ref<Tutorial_FollowFavorMisison> self(this);
  const ITownTutorialServices::Npc at = *npc;
  town->Moving(at.position, 1.0f, [self, at] {
    Tutorial_FollowFavorMisison* s = self.Get();
    ITownTutorialServices* t = ITownTutorialServices::Get();
    if (s == nullptr || t == nullptr) return;
    // Aims at the midpoint between the feet and the balloon anchor, so that the cut-out covers the
    // character rather than the ground under it.
    const std::optional<glm::vec2> p = t->WorldToScreen((at.balloon + at.position) * 0.5f);
    if (p) {
      platform::RectTransform* unmask = s->m_unmask.Get();
      // The cut-out's size also spaces the guide, so a missing cut-out counts as zero size and the
      // guide is still placed.
      const glm::vec2 cut = unmask != nullptr ? unmask->WorldRect().size : glm::vec2(0.0f);
      if (unmask != nullptr) unmask->SetWorldPosition({p->x, p->y + 0.1f * cut.y});
      if (platform::RectTransform* pirro = s->m_pirro.Get()) {
        const glm::vec2 guide = pirro->WorldRect().size;
        // With a 100 by 200 cut-out and a 40 by 60 guide, the guide lands 100 + 60 = 160 to the
        // right of the projected point and 20 + 120 = 140 above it.
        pirro->SetWorldPosition({p->x + cut.x + 1.5f * guide.x, p->y + 0.1f * cut.y + 2.0f * guide.y});
      }
    }
    t->HoldFavorNpc();
    Raise(s->OnEndFollow);
  });
}

void Tutorial_FollowFurniture::Start() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  // The enum's numeric value is the slot kind the town expects, so TABLE is asked for as 50.
  // Renumbering the enum would ask for a different slot.
  const std::optional<glm::vec3> slot =
      town != nullptr ? town->FurnitureSlotPosition(static_cast<std::int32_t>(m_furniture)) : std::nullopt;
  if (!slot) {
    platform::Log::Error("[Tutorial] no furniture slot of kind " + std::to_string(static_cast<int>(m_furniture)));
    Raise(OnEndFollow);
    return;
  }
  const platform::Ref<Tutorial_FollowFurniture> self(this);
  const glm::vec3 at = *slot;
  town->Moving(at, 1.0f, [self, at] {
    if (Tutorial_FollowFurniture* s = self.Get()) {
      PlaceAtScreenOf(s->m_unmask.Get(), at);
      Raise(s->OnEndFollow);
    }
  });
}

// ---- the town's boxes ---------------------------------------------------------------------------------

namespace {

// Waits `seconds` of game time, or until the step goes.
platform::Routine WaitWhileStepLives(platform::Ref<Tutorial_FollowTownBox> step, float seconds) {
  // The frame time is subtracted after the routine resumes. One second at 0.25 s a frame yields
  // four times; zero or a negative time returns without yielding.
  for (float left = seconds; step && left > 0.0f; left -= static_cast<float>(platform::Time::DeltaTime())) {
    co_yield platform::WaitNextFrame{};
  }
}

// Starts from the first box, which onPlay has already put the cut-out over, and so waits before it
// moves. With the single box that OnEnable stores, the loop is skipped: one delay passes, then the
// timeline goes on.
platform::Routine FollowBoxes(platform::Ref<Tutorial_FollowTownBox> step) {
  if (!step) co_return;
  {
    platform::Routine pause = WaitWhileStepLives(step, step->m_boxDelay);
    co_yield std::move(pause);
  }
  for (std::size_t i = 1; step && i < step->m_posBoxes.size(); ++i) {
    // Copied rather than referenced, since OnEnable can replace the vector while this routine is
    // suspended.
    const glm::vec3 box = step->m_posBoxes[i];
    // Hides the cut-out during the camera move; the arrival callback shows it again and places it.
    if (platform::Graphic* image = step->m_unmaskImg.Get()) image->GetGameObject().SetActive(false);
    // Shared between the routine and the callback, because the callback may run after this
    // routine's frame has been destroyed, when a reference to a local would dangle.
    auto arrived = std::make_shared<bool>(false);
    if (ITownTutorialServices* town = ITownTutorialServices::Get()) {
      town->Moving(box, step->m_followLength, [step, box, arrived] {
        *arrived = true;
        Tutorial_FollowTownBox* s = step.Get();
        if (s == nullptr) return;
        if (platform::Graphic* image = s->m_unmaskImg.Get()) image->GetGameObject().SetActive(true);
        PlaceAtScreenOf(s->m_unmask.Get(), box, 0.1f);
      });
    } else {
      *arrived = true;
    }
    while (step && !*arrived) co_yield platform::WaitNextFrame{};
    // The step may have gone during the move, and the next line reads its delay.
    if (!step) co_return;
    platform::Routine pause = WaitWhileStepLives(step, step->m_boxDelay);
    co_yield std::move(pause);
  }
  if (Tutorial_FollowTownBox* s = step.Get()) {
    if (TimelinePauser* pauser = s->m_pauser.Get()) pauser->DoNextButton();
  }
}

}  // namespace

void Tutorial_FollowTownBox::Awake() {
  // Caches the graphic on the cut-out's object so FollowBoxes can hide it. Without a graphic the
  // Ref stays empty and the hiding is skipped.
  if (platform::RectTransform* unmask = m_unmask.Get()) m_unmaskImg = unmask->GetGameObject().GetComponent<platform::Graphic>();
}

// Begins a chain of one-shot listeners: play places the cut-out and listens for the pause, and the
// pause starts FollowBoxes. The flag prevents a second registration, which would overwrite
// m_playId and lose the first.
void Tutorial_FollowTownBox::OnEnable() {
  m_posBoxes = {glm::vec3(0.0f)};
  if (ITownTutorialServices* town = ITownTutorialServices::Get()) town->WarpTo(m_posBoxes[0]);
  if (CutSceneCtrl* ctrl = m_ctrl.Get(); ctrl != nullptr && !m_listeningPlay) {
    const platform::Ref<Tutorial_FollowTownBox> self(this);
    m_playId = ctrl->OnPlayEvent.AddListener([self] {
      if (auto* s = self.Get()) s->onPlay();
    });
    m_listeningPlay = true;
  }
}

void Tutorial_FollowTownBox::OnDisable() {
  // An id means something only while its flag is set, so each removal tests the flag first.
  if (CutSceneCtrl* ctrl = m_ctrl.Get(); ctrl != nullptr && m_listeningPlay) ctrl->OnPlayEvent.RemoveListener(m_playId);
  if (TimelinePauser* pauser = m_pauser.Get(); pauser != nullptr && m_listeningPause) pauser->RemoveOnPause(m_pauseId);
  m_listeningPlay = m_listeningPause = false;
}

void Tutorial_FollowTownBox::onPlay() {
  // The listener removes itself, so a later play event does not place the cut-out again until the
  // step is re-enabled.
  if (CutSceneCtrl* ctrl = m_ctrl.Get(); ctrl != nullptr && m_listeningPlay) ctrl->OnPlayEvent.RemoveListener(m_playId);
  m_listeningPlay = false;
  if (TimelinePauser* pauser = m_pauser.Get(); pauser != nullptr && !m_listeningPause) {
    const platform::Ref<Tutorial_FollowTownBox> self(this);
    m_pauseId = pauser->AddOnPause([self] {
      if (auto* s = self.Get()) s->onPause();
    });
    m_listeningPause = true;
  }
  if (!m_posBoxes.empty()) placeOver(m_posBoxes[0]);
}

void Tutorial_FollowTownBox::onPause() {
  // Unsubscribes before starting the routine; otherwise the next pause would start a second
  // FollowBoxes alongside the first.
  if (TimelinePauser* pauser = m_pauser.Get(); pauser != nullptr && m_listeningPause) pauser->RemoveOnPause(m_pauseId);
  m_listeningPause = false;
  platform::StartRoutine(*this, FollowBoxes(platform::Ref<Tutorial_FollowTownBox>(this)));
}

// Uses the same 0.1 lift as the arrival callback in FollowBoxes, so the first box is framed like
// the later ones.
void Tutorial_FollowTownBox::placeOver(const glm::vec3& box) { PlaceAtScreenOf(m_unmask.Get(), box, 0.1f); }

// ---- holding a furniture slot ---------------------------------------------------------------------------

namespace {

platform::Routine HoldFurniture(platform::Ref<Tutorial_HoldingFurniture> step) {
  if (ITownTutorialServices* town = ITownTutorialServices::Get()) {
    // The ring is given the same duration as the loop below, so it fills as the hold completes.
    town->PlayHoldRing(step->m_furniturePos, Tutorial_HoldingFurniture::kHoldSec);
  }
  for (float held = 0.0f; held < Tutorial_HoldingFurniture::kHoldSec;
       held += static_cast<float>(platform::Time::DeltaTime())) {
    // Time is added only after a frame has passed: at 0.25 s a frame, the 0.5 s hold takes two
    // frames. An early release stops the routine through stopHold, so onHeldNow is not reached.
    co_yield platform::WaitNextFrame{};
    if (!step) co_return;
  }
  if (Tutorial_HoldingFurniture* s = step.Get()) s->onHeldNow();
}

}  // namespace

bool Tutorial_HoldingFurniture::available() const { return PausedAndLive(*this, m_unmask.Get(), m_pauser.Get()); }

void Tutorial_HoldingFurniture::setup() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  const std::optional<glm::vec3> slot =
      town != nullptr ? town->FurnitureSlotPosition(static_cast<std::int32_t>(m_furniture)) : std::nullopt;
  // The ring is drawn 2 units above the slot. Without a slot, m_furniturePos keeps its earlier
  // value, which is zero by default.
  if (slot) m_furniturePos = *slot + glm::vec3(0.0f, 2.0f, 0.0f);
}

void Tutorial_HoldingFurniture::OnPointerDown(const platform::PointerEventData& data) {
  if (!available()) return;
  const platform::RectTransform* area = m_rectHold.Get();
  // The press is tested against m_rectHold, not the cut-out, although the gate above still needs a
  // live cut-out.
  if (area == nullptr || !area->WorldRect().Contains(TownStepTouchPoint(data))) return;
  // Clears any earlier hold first, so that two presses cannot leave two hold routines running.
  stopHold();
  m_holding = true;
  m_checkHoldCO = platform::StartRoutine(*this, HoldFurniture(platform::Ref<Tutorial_HoldingFurniture>(this)));
}

void Tutorial_HoldingFurniture::OnPointerUp(const platform::PointerEventData&) {
  // The release position does not matter: letting go anywhere ends the hold.
  if (m_holding) stopHold();
}

// Also called by OnPointerDown when nothing is held, so it has to work with an empty routine
// handle.
void Tutorial_HoldingFurniture::stopHold() {
  if (ITownTutorialServices* town = ITownTutorialServices::Get()) town->StopHoldRing();
  platform::StopRoutine(m_checkHoldCO);
  m_checkHoldCO = {};
  m_holding = false;
}

void Tutorial_HoldingFurniture::onHeldNow() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  // Stops only the ring and not the routine, because this call comes from inside the hold routine
  // as it finishes.
  if (town != nullptr) town->StopHoldRing();
  if (TimelinePauser* pauser = m_pauser.Get()) pauser->DoNextButton();
  if (TutorialMgr* tutorials = Tutorials()) {
    const platform::Ref<Tutorial_HoldingFurniture> self(this);
    // Registered before OpenIndoorUI, so an event reported while the screen opens still reaches
    // m_onShowIndoor.
    tutorials->AddOnEvent([self] {
      if (auto* s = self.Get()) Raise(s->m_onShowIndoor);
    });
  }
  if (town != nullptr) town->OpenIndoorUI(static_cast<std::int32_t>(m_furniture));
}

void Tutorial_HoldingFurniture::onCleanup() {
  // Keeps the ring and the routine from outliving the step when it is torn down during a press.
  if (m_holding) stopHold();
}

// ---- reservations -------------------------------------------------------------------------------------

void Tutorial_PushReserveEvent::AddReserveEvent() {
  // COUNT is the field's default and stands for no tutorial chosen, so nothing is reserved.
  if (m_kind == TutorialKind::COUNT) return;
  if (TutorialMgr* tutorials = Tutorials()) tutorials->PushReserveEvent(m_kind);
}

void Tutorial_ReservePlay::DoReserve() {
  // As above, a kind left at COUNT makes the call do nothing.
  if (m_kind == TutorialKind::COUNT) return;
  if (TutorialMgr* tutorials = Tutorials()) tutorials->ConinuePlay(m_kind);
}

// ---- the favour character ---------------------------------------------------------------------------------

void Tutorial_TouchFavorMisisonNPC::OnEnable() {
  // Cleared on every enable, even when the listeners are already in place, so a stop from an
  // earlier run cannot satisfy the wait in WaitReachedAndStopped.
  m_stopped = false;
  if (m_listening) return;
  const platform::Ref<Tutorial_TouchFavorMisisonNPC> self(this);
  if (platform::Button* button = m_button.Get()) {
    m_clickId = button->OnClick().AddListener([self] {
      if (auto* s = self.Get()) s->onClick();
    });
  }
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) {
    m_playId = ctrl->OnPlayEvent.AddListener([self] {
      Tutorial_TouchFavorMisisonNPC* s = self.Get();
      CutSceneCtrl* c = s != nullptr ? s->m_ctrl.Get() : nullptr;
      if (c == nullptr || s->m_listeningStop) return;
      // The stop listener is added only once play has begun, so a stop before that does not count.
      s->m_stopId = c->OnStopEvent.AddListener([self] {
        Tutorial_TouchFavorMisisonNPC* t = self.Get();
        if (t == nullptr) return;
        t->m_stopped = true;
        // Removes itself after one stop; clearing the flag lets the next play event add it again.
        if (CutSceneCtrl* cc = t->m_ctrl.Get(); cc != nullptr && t->m_listeningStop) cc->OnStopEvent.RemoveListener(t->m_stopId);
        t->m_listeningStop = false;
      });
      s->m_listeningStop = true;
    });
  }
  m_listening = true;
}

// Drops the click and play listeners only. The stop listener stays until a stop arrives, so a wait
// already running on the controller can still finish.
void Tutorial_TouchFavorMisisonNPC::OnDisable() {
  if (!m_listening) return;
  m_listening = false;
  if (platform::Button* button = m_button.Get()) button->OnClick().RemoveListener(m_clickId);
  if (CutSceneCtrl* ctrl = m_ctrl.Get()) ctrl->OnPlayEvent.RemoveListener(m_playId);
}

namespace {

platform::Routine WaitReachedAndStopped(platform::Ref<Tutorial_TouchFavorMisisonNPC> step) {
  while (step && !(step->m_reached && step->m_stopped)) co_yield platform::WaitNextFrame{};
  // The two flags may be set in either order. If the step goes first, the loop ends and nothing is
  // raised.
  if (Tutorial_TouchFavorMisisonNPC* s = step.Get()) Raise(s->OnReachedNPC);
}

}  // namespace

void Tutorial_TouchFavorMisisonNPC::onClick() {
  TimelinePauser* pauser = m_pauser.Get();
  if (pauser == nullptr || !pauser->IsPaused()) return;
  pauser->DoNextButton();
  // Reset before the walk is requested, because clearing it afterwards could erase an arrival
  // reported during the call.
  m_reached = false;
  const platform::Ref<Tutorial_TouchFavorMisisonNPC> self(this);
  ITownTutorialServices* town = ITownTutorialServices::Get();
  if (town == nullptr || !town->TouchFavorNpc([self] {
        if (auto* s = self.Get()) s->m_reached = true;
      })) {
    // Without the character the step would wait for ever: it ends here.
    platform::Log::Error("[Tutorial] the favour mission's character is not in this district; the step is aborted");
    if (TutorialMgr* tutorials = Tutorials()) tutorials->Abort();
    return;
  }
  // The wait runs on the cut scene controller when there is one, so it is not tied to this
  // component; otherwise the step hosts it itself.
  platform::Component& host = m_ctrl ? static_cast<platform::Component&>(*m_ctrl.Get()) : *this;
  platform::StartRoutine(host, WaitReachedAndStopped(self));
}

void Tutorial_TownCloseChapter::Start() {
  ITownTutorialServices* town = ITownTutorialServices::Get();
  // Without a town or a live target the camera is left alone.
  if (town != nullptr && targetObject) town->FollowZoomIn(*targetObject.Get());
}

// Each string repeats its class name letter for letter, unusual spellings included, so a rename
// has to change both together.
void RegisterTownStepTypes() {
  using platform::ComponentRegistry;
  ComponentRegistry::Register<Tutorial_Click>("Tutorial_Click");
  ComponentRegistry::Register<Tutorial_EventAfterClick>("Tutorial_EventAfterClick");
  ComponentRegistry::Register<Tutorial_ChangeToDistrcit>("Tutorial_ChangeToDistrcit");
  ComponentRegistry::Register<Tutorial_CheckActiveTownMainUI>("Tutorial_CheckActiveTownMainUI");
  ComponentRegistry::Register<Tutorial_FollowBuilding>("Tutorial_FollowBuilding");
  ComponentRegistry::Register<Tutorial_FollowFavorMisison>("Tutorial_FollowFavorMisison");
  ComponentRegistry::Register<Tutorial_FollowFurniture>("Tutorial_FollowFurniture");
  ComponentRegistry::Register<Tutorial_FollowTownBox>("Tutorial_FollowTownBox");
  ComponentRegistry::Register<Tutorial_HoldingFurniture>("Tutorial_HoldingFurniture");
  ComponentRegistry::Register<Tutorial_PushReserveEvent>("Tutorial_PushReserveEvent");
  ComponentRegistry::Register<Tutorial_ReservePlay>("Tutorial_ReservePlay");
  ComponentRegistry::Register<Tutorial_TouchFavorMisisonNPC>("Tutorial_TouchFavorMisisonNPC");
  ComponentRegistry::Register<Tutorial_TownCloseChapter>("Tutorial_TownCloseChapter");
  // Lets a SceneEventList call the two reservation methods by name; the lambdas adapt them to a
  // plain call on the component.
  SceneEventList::RegisterMethod<Tutorial_PushReserveEvent>("AddReserveEvent",
                                                            [](Tutorial_PushReserveEvent& c) { c.AddReserveEvent(); });
  SceneEventList::RegisterMethod<Tutorial_ReservePlay>("DoReserve", [](Tutorial_ReservePlay& c) { c.DoReserve(); });
}
