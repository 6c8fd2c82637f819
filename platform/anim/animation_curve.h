#pragma once
// A curve of keys (time, value, in and out slopes) evaluated by cubic
// Hermite segments; before the first key and after the last it holds the
// end value. A curve without keys answers 0.
#include <vector>

#include "platform/object/reflection.h"

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;
  FIELDS(time, value, inTangent, outTangent)
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
  static AnimationCurve Constant(float timeStart, float timeEnd, float value);
  static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

  float Evaluate(float time) const;
  const std::vector<Keyframe>& Keys() const { return keys; }
  void AddKey(Keyframe key);

  std::vector<Keyframe> keys;  // by time
  FIELDS(keys)
};

}  // namespace platform
