#pragma once
// The authored data an animator plays: parameters, and per layer a list of
// states (name, tag, clip and its length) with the transitions between
// them. It is a plain reflected value, written inline in a template:
//
//   {"type": "Animator", "fields": {"m_controller": {
//     "parameters": [{"name": "is Closed?", "type": 4}],
//     "layers": [{"name": "Base", "defaultState": "Idle",
//       "states": [{"name": "Idle", "clip": "Ani_Msg_Idle", "length": 1, "loop": true},
//                  {"name": "Ani_Msg_Close", "clip": "Ani_Msg_Close", "length": 0.25}],
//       "transitions": [{"from": "Idle", "to": "Ani_Msg_Close",
//                        "conditions": [{"parameter": "is Closed?", "mode": 1}]}]}]}}}
//
// A transition with an empty "from" leaves any state but its target.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/reflection.h"

namespace platform {

enum class AnimatorParameterType : std::int32_t { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

enum class AnimatorConditionMode : std::int32_t {
  If = 1,        // bool or trigger set
  IfNot = 2,     // bool clear
  Greater = 3,
  Less = 4,
  Equals = 6,
  NotEqual = 7,
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0.0f;
  std::int32_t defaultInt = 0;
  bool defaultBool = false;
  FIELDS(name, type, defaultFloat, defaultInt, defaultBool)
};

struct AnimatorCondition {
  std::string parameter;
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  float threshold = 0.0f;
  FIELDS(parameter, mode, threshold)
};

struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // Also wait until the source state's normalised time reaches exitTime.
  bool hasExitTime = false;
  float exitTime = 1.0f;
  FIELDS(from, to, conditions, hasExitTime, exitTime)
};

struct AnimatorStateData {
  std::string name;
  std::string tag;
  std::string clip;     // the clip's name; empty for a state without motion
  float length = 1.0f;  // seconds of one play of the clip
  float speed = 1.0f;
  bool loop = false;
  FIELDS(name, tag, clip, length, speed, loop)
};

struct AnimatorLayer {
  std::string name;
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorStateData> states;
  std::vector<AnimatorTransition> transitions;
  FIELDS(name, defaultState, states, transitions)
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  FIELDS(name, parameters, layers)
};

}  // namespace platform
