/*
 * Runs a controller's layers as state machines over one shared set of parameter values. Rebuilding
 * turns the authored data into runtime state: one value per parameter and one current state per
 * layer, both matched to the controller by index. Each step then moves a layer's time on, tests
 * its transitions against the parameters and switches state, telling the listeners on the same
 * object. Setters, direct plays and steps build this state on first use, while const reads work
 * with whatever has been built.
 */
#include "platform/anim/animator.h"

#include <cmath>

#include "platform/core/clock.h"
#include "platform/core/log.h"

namespace platform {

void Animator::SetController(AnimatorController controller) {
  m_controller = std::move(controller);
  Rebuild();
}

void Animator::Awake() { Rebuild(); }

void Animator::Update() { Advance(static_cast<float>(Time::DeltaTime())); }

void Animator::Rebuild() {
  // Set before anything else because listeners notified below may call back into Play or a setter,
  // which would otherwise start another rebuild.
  m_built = true;
  m_params.clear();
  for (const AnimatorParameter& p : m_controller.parameters) {
    ParamValue v;
    v.type = p.type;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    v.b = p.defaultBool;
    m_params.push_back(v);
  }
  m_layers.assign(m_controller.layers.size(), LayerState{});
  for (std::size_t i = 0; i < m_controller.layers.size(); ++i) {
    const AnimatorLayer& layer = m_controller.layers[i];
    const int start = layer.defaultState.empty() ? 0 : FindState(layer, layer.defaultState);
    // An unknown default state falls back to the first one; -1 marks a layer without states, which
    // stepping and notification skip.
    m_layers[i].state = layer.states.empty() ? -1 : (start < 0 ? 0 : start);
  }
  // A separate pass, so the first listener called already finds every layer in its starting state.
  for (std::size_t i = 0; i < m_layers.size(); ++i) {
    if (m_layers[i].state >= 0) Notify(true, i, m_layers[i].state);
  }
}

// Callers pass a valid layer and state index. The exit call goes out while the layer still holds
// the old state, and the enter call after the new one is stored, so a listener that queries the
// animator sees the state it is being told about. Replaying the current state sends only the enter
// call.
void Animator::ChangeState(std::size_t index, int state, float normalizedTime) {
  const int previous = m_layers[index].state;
  if (previous >= 0 && previous != state) Notify(false, index, previous);
  m_layers[index] = LayerState{state, normalizedTime};
  Notify(true, index, state);
}

void Animator::Notify(bool enter, std::size_t index, int state) {
  if (Component::IsDestroyed()) return;
  const std::string& name = m_controller.layers[index].states[static_cast<std::size_t>(state)].name;
  // The object's own list, walked by index: a listener may add components,
  // and a state change must not allocate.
  const std::vector<Component*>& components = GetGameObject().Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    auto* listener = dynamic_cast<IAnimatorStateListener*>(components[i]);
    if (listener == nullptr || components[i]->IsDestroyed()) continue;
    if (enter) {
      listener->OnStateEnter(*this, name, static_cast<int>(index));
    } else {
      listener->OnStateExit(*this, name, static_cast<int>(index));
    }
  }
}

// With duplicate names the first state wins; -1 means no match.
int Animator::FindState(const AnimatorLayer& layer, std::string_view name) const {
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return {};
  const LayerState& ls = m_layers[static_cast<std::size_t>(layer)];
  if (ls.state < 0) return {};
  const AnimatorStateData& s = m_controller.layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(ls.state)];
  return AnimatorStateInfo{s.name, s.tag, ls.normalizedTime, s.length, s.loop};
}

std::vector<AnimationClipInfo> Animator::Clips() const {
  std::vector<AnimationClipInfo> clips;
  for (const AnimatorLayer& layer : m_controller.layers) {
    for (const AnimatorStateData& s : layer.states) {
      if (!s.clip.empty()) clips.push_back({s.clip, s.length});
    }
  }
  return clips;
}

// The second bound matters before the first rebuild, when m_params is still empty: const lookups
// then find nothing instead of reading past its end.
int Animator::ParamIndex(std::string_view name) const {
  for (std::size_t i = 0; i < m_controller.parameters.size() && i < m_params.size(); ++i) {
    if (m_controller.parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

const Animator::ParamValue* Animator::FindParam(std::string_view name) const {
  const int index = ParamIndex(name);
  return index < 0 ? nullptr : &m_params[static_cast<std::size_t>(index)];
}

// The lookup behind the setters. A missing name and a type mismatch end in the same warning and a
// null result. The pointer leads into m_params, so it holds only until the next rebuild.
Animator::ParamValue* Animator::FindParam(std::string_view name, AnimatorParameterType type, const char* op) {
  if (!m_built) Rebuild();
  const int index = ParamIndex(name);
  ParamValue* p = index < 0 ? nullptr : &m_params[static_cast<std::size_t>(index)];
  if (p == nullptr || p->type != type) {
    if (Log::IsOn(LogLevel::Warning)) {
      Log::Warning("[Platform] Animator." + std::string(op) + "(" + std::string(name) + "): Parameter '" +
                   std::string(name) + "' does not exist.");
    }
    return nullptr;
  }
  return p;
}

bool Animator::HasParameter(std::string_view name) const { return FindParam(name) != nullptr; }

void Animator::SetBool(std::string_view name, bool value) {
  if (ParamValue* p = FindParam(name, AnimatorParameterType::Bool, "SetBool")) p->b = value;
}

bool Animator::GetBool(std::string_view name) const {
  const ParamValue* p = FindParam(name);
  return p != nullptr && p->b;
}

void Animator::SetInteger(std::string_view name, std::int32_t value) {
  if (ParamValue* p = FindParam(name, AnimatorParameterType::Int, "SetInteger")) p->i = value;
}

// Reads do not check the type: each value keeps separate float, int and bool slots, so asking for
// the integer of a float parameter returns its defaultInt, not a converted value.
std::int32_t Animator::GetInteger(std::string_view name) const {
  const ParamValue* p = FindParam(name);
  return p != nullptr ? p->i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (ParamValue* p = FindParam(name, AnimatorParameterType::Float, "SetFloat")) p->f = value;
}

float Animator::GetFloat(std::string_view name) const {
  const ParamValue* p = FindParam(name);
  return p != nullptr ? p->f : 0.0f;
}

// A trigger shares the bool slot and stays set across steps until a transition that tests it is
// taken, it is reset, or the animator is rebuilt.
void Animator::SetTrigger(std::string_view name) {
  if (ParamValue* p = FindParam(name, AnimatorParameterType::Trigger, "SetTrigger")) p->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  if (ParamValue* p = FindParam(name, AnimatorParameterType::Trigger, "ResetTrigger")) p->b = false;
}

// Jumps without looking at transitions, so no condition is tested and no trigger is consumed. A
// layer out of range returns false without a log line.
bool Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
  if (!m_built) Rebuild();
  if (layer < 0 || layer >= static_cast<int>(m_layers.size())) return false;
  const int state = FindState(m_controller.layers[static_cast<std::size_t>(layer)], stateName);
  if (state < 0) {
    // Asked for from frame loops: the line is built only when it is written.
    if (Log::IsOn(LogLevel::Warning)) {
      Log::Warning("[Platform] Animator.Play(" + std::string(stateName) + "): State could not be found.");
    }
    return false;
  }
  ChangeState(static_cast<std::size_t>(layer), state, normalizedTime);
  return true;
}

// All conditions must hold, so an empty list passes. A parameter the controller lacks blocks the
// transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue* p = FindParam(c.parameter);
    if (p == nullptr) return false;
    // Only Int parameters are converted; the numeric modes compare the float slot for every other
    // type.
    const float value = p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: holds = p->b; break;
      case AnimatorConditionMode::IfNot: holds = !p->b; break;
      case AnimatorConditionMode::Greater: holds = value > c.threshold; break;
      case AnimatorConditionMode::Less: holds = value < c.threshold; break;
      case AnimatorConditionMode::Equals: holds = value == c.threshold; break;
      case AnimatorConditionMode::NotEqual: holds = value != c.threshold; break;
    }
    if (!holds) return false;
  }
  return true;
}

// Clears only parameters of trigger type; a bool tested by the same transition keeps its value.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const AnimatorCondition& c : t.conditions) {
    for (std::size_t i = 0; i < m_controller.parameters.size() && i < m_params.size(); ++i) {
      if (m_controller.parameters[i].name == c.parameter && m_params[i].type == AnimatorParameterType::Trigger) {
        m_params[i].b = false;
      }
    }
  }
}

void Animator::StepLayer(std::size_t index, float seconds) {
  LayerState& ls = m_layers[index];
  const AnimatorLayer& layer = m_controller.layers[index];
  if (ls.state < 0) return;
  const AnimatorStateData& current = layer.states[static_cast<std::size_t>(ls.state)];
  // Example: 0.1 s at speed 2 over a 0.5 s clip adds 0.4. A state of length 0 keeps its time,
  // which also avoids the division by zero.
  if (current.length > 0.0f) ls.normalizedTime += seconds * current.speed / current.length;
  for (const AnimatorTransition& t : layer.transitions) {
    // Without the target check, an any-state transition whose bool stays set would restart its
    // target on every step. A transition that names its source may still lead back to it.
    const bool fromHere = t.from.empty() ? t.to != current.name : t.from == current.name;
    if (!fromHere) continue;
    if (t.hasExitTime && ls.normalizedTime < t.exitTime) continue;
    if (!ConditionsHold(t)) continue;
    const int target = FindState(layer, t.to);
    if (target < 0) continue;
    // Reached only once the target is known to exist, so a transition to a missing state leaves
    // its triggers set. Parameters are shared, so a trigger consumed here is already clear for the
    // layers stepped after this one.
    ConsumeTriggers(t);
    ChangeState(index, target, 0.0f);
    // One transition at most per step, in list order. Time beyond the exit point is not carried
    // into the new state.
    return;
  }
}

void Animator::Advance(float seconds) {
  if (!m_built) Rebuild();
  // Multiplies with each state's own speed. At speed 0 time stands still, yet transitions are
  // still tested and can fire.
  const float scaled = seconds * m_speed;
  for (std::size_t i = 0; i < m_layers.size(); ++i) StepLayer(i, scaled);
}

}  // namespace platform
