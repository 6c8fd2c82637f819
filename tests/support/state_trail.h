#pragma once
// The states an animator's base layer has stood in, in order, as a test
// samples it after each frame: a state seen in several samples in a row is
// one entry, so the trail reads like the figure's performance.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/object/ref.h"

namespace test_support {

class StateTrail {
 public:
  explicit StateTrail(platform::Animator& animator) : m_animator(&animator) { Sample(); }

  void Sample() {
    const platform::Animator* a = m_animator.Get();
    if (a == nullptr) return;
    const std::string now = a->GetCurrentAnimatorStateInfo(0).name;
    if (m_states.empty() || m_states.back() != now) m_states.push_back(now);
  }
  // `step` runs one frame; the state is sampled after each.
  template <class Step>
  void Follow(int frames, Step step) {
    for (int i = 0; i < frames; ++i) {
      step();
      Sample();
    }
  }

  const std::vector<std::string>& States() const { return m_states; }
  const std::string& Last() const { return m_states.back(); }
  int Count(const std::string& state) const {
    return static_cast<int>(std::count(m_states.begin(), m_states.end(), state));
  }

 private:
  platform::Ref<platform::Animator> m_animator;
  std::vector<std::string> m_states;
};

}  // namespace test_support
