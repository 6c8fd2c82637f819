#pragma once
// An animator: plays its controller on the game clock. Each per-frame step
// advances every layer's current state by the frame's time over the clip's
// length, then takes the first transition out of it whose conditions hold
// (a transition consumes the triggers it tested); a new state starts at
// normalised time 0. Transitions are instant: there is no blending.
// Normalised time keeps growing past 1 for a state that does not loop.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/object/object.h"

namespace platform {

struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  float normalizedTime = 0.0f;
  float length = 0.0f;
  bool loop = false;

  bool IsName(std::string_view n) const { return !name.empty() && name == n; }
  bool IsTag(std::string_view t) const { return !tag.empty() && tag == t; }
};

struct AnimationClipInfo {
  std::string name;
  float length = 0.0f;
};

class Animator;

// A component beside an animator that hears its layers' states change:
// entering a state (also the default state at start, and a state played
// again while it runs), and leaving it for another.
class IAnimatorStateListener {
 public:
  virtual ~IAnimatorStateListener() = default;
  virtual void OnStateEnter(Animator& /*animator*/, std::string_view /*state*/, int /*layer*/) {}
  virtual void OnStateExit(Animator& /*animator*/, std::string_view /*state*/, int /*layer*/) {}
};

class Animator : public Component {
 public:
  const AnimatorController& Controller() const { return m_controller; }
  // Replaces the controller and restarts every layer in its default state.
  void SetController(AnimatorController controller);
  bool HasController() const { return !m_controller.layers.empty(); }
  float Speed() const { return m_speed; }
  void SetSpeed(float speed) { m_speed = speed; }

  int LayerCount() const { return static_cast<int>(m_controller.layers.size()); }
  // The current state of a layer; an empty info for a layer that does not
  // exist.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  // The controller's clips, one entry per state with a clip, in layer and
  // state order.
  std::vector<AnimationClipInfo> Clips() const;

  // Parameters: a name the controller does not have, or a value of another
  // type, logs a warning and changes nothing (reads answer the default).
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void SetInteger(std::string_view name, std::int32_t value);
  std::int32_t GetInteger(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Jumps a layer to a state at a normalised time.
  bool Play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);
  // One step of `seconds` (the per-frame hook passes the frame's time).
  void Advance(float seconds);
  // Takes up the skeleton's parts again after they were reassigned (skinned
  // mesh parts added or rebound); the states and parameters are kept.
  void Rebind() { ++m_rebindCount; }
  // Every layer back in its default state and every parameter at its
  // default, as on creation; the controller is kept.
  void Restart() { Rebuild(); }
  int RebindCount() const { return m_rebindCount; }

  void Awake() override;
  void Update() override;

 private:
  struct LayerState {
    int state = -1;
    float normalizedTime = 0.0f;
  };
  struct ParamValue {
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0.0f;
    std::int32_t i = 0;
    bool b = false;
  };

  void Rebuild();
  ParamValue* FindParam(std::string_view name, AnimatorParameterType type, const char* op);
  const ParamValue* FindParam(std::string_view name) const;
  int ParamIndex(std::string_view name) const;
  int FindState(const AnimatorLayer& layer, std::string_view name) const;
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void StepLayer(std::size_t index, float seconds);
  void ChangeState(std::size_t index, int state, float normalizedTime);
  void Notify(bool enter, std::size_t index, int state);

  AnimatorController m_controller;
  float m_speed = 1.0f;
  std::vector<LayerState> m_layers;
  std::vector<ParamValue> m_params;  // in the controller's parameter order
  bool m_built = false;
  int m_rebindCount = 0;

 public:
  FIELDS(m_controller, m_speed)
};

}  // namespace platform
