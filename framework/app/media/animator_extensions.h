#pragma once
// Tests on an animator's current state: is it the given one (by name or
// tag) and has it (nearly) reached its end.
#include <string_view>

#include "platform/anim/animator.h"

class AnimatorExtensions {
 public:
  static bool IsEndAnimation(const platform::Animator& animator, std::string_view StateName) {
    return IsEndAnimation(animator, 0, StateName);
  }
  static bool IsEndAnimation(const platform::Animator& animator, int layerIndex, std::string_view StateName) {
    if (!animator.GetCurrentAnimatorStateInfo(layerIndex).IsName(StateName)) return false;
    return animator.GetCurrentAnimatorStateInfo(layerIndex).normalizedTime >= kEndTime;
  }
  static bool IsEndAnimationWithTag(const platform::Animator& animator, std::string_view TagName) {
    return IsEndAnimationWithTag(animator, 0, TagName);
  }
  static bool IsEndAnimationWithTag(const platform::Animator& animator, int layerIndex, std::string_view TagName) {
    if (!animator.GetCurrentAnimatorStateInfo(layerIndex).IsTag(TagName)) return false;
    return animator.GetCurrentAnimatorStateInfo(layerIndex).normalizedTime >= kEndTime;
  }

 private:
  static constexpr float kEndTime = 0.99f;
};
