/*
 * Turns stage events into animator triggers and keeps track of when a reaction is over. A reaction
 * passes isAvaiableTrigger, resets the idle loop, fires its trigger and is then watched on the
 * first animator until its state ends. The running watch is itself the busy flag, so a reaction
 * that arrives meanwhile is dropped, not queued. A separate timer turns idle into thinking, and
 * m_lock holds the result poses until Retry. The apprentice works apart from this, with routines
 * its caller can wait on.
 */
#include "match/logic/match_npc.h"

#include "framework/app/media/animator_extensions.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "match/logic/match_game.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/stabilizer.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"

// Indexed by the numeric value of TriggerType, so the order must match the enum. The four combo
// names must also stay together from index 4, because PlayBreakCombo reaches them by adding an
// offset.
const std::array<const char*, 12> MatchNPC::TriggerName = {
    "Hello", "Idle", "Think", "UseSkill", "ComboNice", "ComboGood", "ComboPerfect", "ComboFantastic",
    "Assist", "Success", "Fail", "Retry"};

namespace {
constexpr const char* kThinkFlag = "IsThink";

// Skips references that are unset or whose animator is gone, so the callbacks can take a plain
// reference.
template <class Each>
void ForEach(const std::vector<platform::Ref<platform::Animator>>& animators, Each each) {
  for (const auto& ref : animators) {
    if (platform::Animator* animator = ref.Get()) each(*animator);
  }
}
}  // namespace

platform::Animator* MatchNPC::first() const { return m_animators.empty() ? nullptr : m_animators.front().Get(); }

bool MatchNPC::IsWatching() const { return IsRunning(m_checkEndTriggerCO); }

bool MatchNPC::isAvaiableTrigger() const { return !m_lock && !IsWatching(); }

void MatchNPC::trigger(TriggerType type) {
  const char* name = TriggerName[static_cast<std::size_t>(type)];
  ForEach(m_animators, [name](platform::Animator& a) { a.SetTrigger(name); });
}

// Does nothing while locked. For that reason the result poses call it before they set the lock,
// and Retry clears the lock before calling it.
void MatchNPC::setThink(bool on) {
  if (m_lock) return;
  m_loopState = on ? LoopState::THINK : LoopState::IDLE;
  ForEach(m_animators, [on](platform::Animator& a) { a.SetBool(kThinkFlag, on); });
}

void MatchNPC::stopCheckThink() {
  if (!m_checkThinkCO.IsNull()) platform::RoutineScheduler::Current()->Stop(m_checkThinkCO);
  m_checkThinkCO = {};
}

// Any earlier timer is stopped first, so at most one is pending and the quiet spell is counted
// afresh.
void MatchNPC::startCheckThink() {
  stopCheckThink();
  if (!GetGameObject().ActiveInHierarchy()) return;
  m_checkThinkCO = platform::StartRoutine(*this, co_checkThink());
}

platform::Routine MatchNPC::co_checkThink() {
  co_yield platform::WaitForSeconds{MatchGame::AssistIdleToThinkTime};
  setThink(true);
  // The timer has run out, so its handle is dropped and a later stopCheckThink has nothing to
  // stop.
  m_checkThinkCO = {};
}

// The think timer is started from the stabilizer's callback, not at once, so time spent while the
// board is still moving doesn't count as quiet. The callback may outlive this character, hence the
// reference that is tested when it runs.
void MatchNPC::resetIdle() {
  stopCheckThink();
  setThink(false);
  const platform::Ref<MatchNPC> self(this);
  __LOGIC_::Stabilizer().Evaluate(MatchStable::Lv4, [self] {
    if (MatchNPC* npc = self.Get()) npc->startCheckThink();
  });
}

// With no first animator or an inactive object the reaction counts as over at once: done runs
// inside this call and IsWatching stays false.
void MatchNPC::watch(std::string state, std::function<void()> done) {
  if (first() == nullptr || !GetGameObject().ActiveInHierarchy()) {
    if (done) done();
    return;
  }
  m_checkEndTriggerCO = platform::StartRoutine(*this, co_checkEndTrigger(std::move(state), std::move(done)));
}

platform::Routine MatchNPC::co_checkEndTrigger(std::string state, std::function<void()> done) {
  // A reaction has also ended once the animator has left its state: a
  // controller that moves on at the very end never shows the last tenth.
  bool entered = false;
  // The animator is fetched again each frame, so the wait also ends if it disappears. Until the
  // state has been seen once, not being in it means that the trigger has yet to take effect, not
  // that the reaction is over.
  while (platform::Animator* lead = first()) {
    if (AnimatorExtensions::IsEndAnimation(*lead, state)) break;
    const bool inState = lead->GetCurrentAnimatorStateInfo(0).IsName(state);
    if (entered && !inState) break;
    entered = entered || inState;
    co_yield platform::WaitNextFrame{};
  }
  // Cleared before done is called, so the callback already finds the character free for another
  // reaction.
  m_checkEndTriggerCO = {};
  if (done) done();
}

// The greeting doesn't test the lock or a running watch. The think timer starts when it ends,
// unless the character is thinking by then.
void MatchNPC::PlayHello() {
  trigger(TriggerType::HELLO);
  const platform::Ref<MatchNPC> self(this);
  watch("Hello", [self] {
    MatchNPC* npc = self.Get();
    if (npc != nullptr && npc->m_loopState != LoopState::THINK) npc->startCheckThink();
  });
}

void MatchNPC::PlayIdle() {
  if (m_lock) return;
  stopCheckThink();
  setThink(false);
  startCheckThink();
}

void MatchNPC::PlayThink() {
  if (m_lock) return;
  stopCheckThink();
  setThink(true);
}

void MatchNPC::PlayUseSkill() {
  if (!isAvaiableTrigger()) return;
  resetIdle();
  trigger(TriggerType::USE_SKILL);
  watch("UseSkill", nullptr);
}

// Types 0 to 3 map onto the combo triggers. Type 2 gives 4 + 2 = 6, which is COMBO_PERFECT and the
// name "ComboPerfect"; since the trigger and the state share that name, it serves for the watch
// too.
void MatchNPC::PlayBreakCombo(int type) {
  if (!isAvaiableTrigger() || type < 0 || type > 3) return;
  resetIdle();
  const auto trig = static_cast<TriggerType>(static_cast<int>(TriggerLayout::COMBO_BEGIN) + type);
  trigger(trig);
  watch(TriggerName[static_cast<std::size_t>(trig)], nullptr);
}

void MatchNPC::PlayAssist() {
  if (!isAvaiableTrigger()) return;
  resetIdle();
  trigger(TriggerType::ASSIST);
  watch("Assist", nullptr);
}

// Thinking is switched off before the lock is set, as setThink would ignore the call afterwards. A
// callback left over from resetIdle may still start the timer, but its setThink then has no
// effect. The pose isn't watched, as the lock alone keeps reactions out.
void MatchNPC::PlaySuccess() {
  stopCheckThink();
  setThink(false);
  m_lock = true;
  trigger(TriggerType::SUCCESS);
}

void MatchNPC::PlayFail() {
  stopCheckThink();
  setThink(false);
  m_lock = true;
  trigger(TriggerType::FAIL);
}

void MatchNPC::Retry() {
  m_lock = false;
  stopCheckThink();
  setThink(false);
  trigger(TriggerType::RETRY);
  const platform::Ref<MatchNPC> self(this);
  // The state waited for is the one named "Fail_End", not one named after the RETRY trigger, and
  // idling resumes when it ends.
  watch("Fail_End", [self] {
    MatchNPC* npc = self.Get();
    if (npc != nullptr && npc->m_loopState != LoopState::THINK) npc->startCheckThink();
  });
}

platform::Routine MatchNPC::EndShapeShifting() {
  ForEach(m_animators, [](platform::Animator& a) { a.Play("ShapeShiftingEnd"); });
  while (first() != nullptr && !AnimatorExtensions::IsEndAnimation(*first(), "ShapeShiftingEnd")) {
    co_yield platform::WaitNextFrame{};
  }
}

// ---- the apprentice ---------------------------------------------------------------------------

platform::Routine MatchWitchApprenticeNPC::Appear() {
  // Goes from last to first, so the lead animator is started last. The step of zero time lets Play
  // take effect before the state's length is read below.
  for (auto it = m_animators.rbegin(); it != m_animators.rend(); ++it) {
    if (platform::Animator* a = it->Get()) {
      a->Play(_APPEAR);
      a->Advance(0.0f);
    }
  }
  platform::Animator* lead = m_animators.empty() ? nullptr : m_animators.front().Get();
  const float length = lead != nullptr ? lead->GetCurrentAnimatorStateInfo(0).length : 0.0f;
  co_yield platform::WaitForSeconds{length};
}

// The particle runs on its own delay beside the animation, 1.2 seconds by default, and the routine
// doesn't wait for it. It ends with the lead animator's state, or at once if there is no lead.
platform::Routine MatchWitchApprenticeNPC::StartShapeShifting() {
  const platform::Ref<MatchWitchApprenticeNPC> self(this);
  platform::RoutineScheduler::Current()->Invoke(*this, m_delayParticle, [self] {
    if (MatchWitchApprenticeNPC* npc = self.Get()) npc->playParticle();
  });
  for (auto it = m_animators.rbegin(); it != m_animators.rend(); ++it) {
    if (platform::Animator* a = it->Get()) a->SetBool(_PARAM_SHAPE_SHIFTING, true);
  }
  platform::Animator* lead = m_animators.empty() ? nullptr : m_animators.front().Get();
  while (lead != nullptr && !AnimatorExtensions::IsEndAnimation(*lead, _STATE_SHAFE_SHIFTING)) {
    co_yield platform::WaitNextFrame{};
    lead = m_animators.front().Get();
  }
}

// Without a position object the effect stays where the prefab puts it. It is placed before being
// activated, so it doesn't show at the wrong spot first.
void MatchWitchApprenticeNPC::playParticle() {
  const platform::GameObject* prefab = m_fxPrefab.Get();
  if (prefab == nullptr) return;
  platform::GameObject* fx = COpalAutoCore::Inst().Instantiate(prefab);
  if (fx == nullptr) return;
  if (const platform::GameObject* at = m_particlePos.Get()) {
    fx->SetWorldPosition(at->WorldPosition());
    fx->GetTransform().localRotation = at->WorldRotation();
  }
  fx->SetActive(true);
}

void RegisterNPCTypes() {
  platform::ComponentRegistry::Register<MatchNPC>("MatchNPC");
  platform::ComponentRegistry::Register<MatchWitchApprenticeNPC>("MatchWitchApprenticeNPC");
}
