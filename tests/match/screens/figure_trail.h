#pragma once
// What a ready popup's figure performs, read from its animator: it
// appears, greets, idles and acts; after a minute without a touch it takes
// the think pose, which the next touch ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "tests/support/state_trail.h"

namespace figure_trail {

// The figure's first seconds: appear, hello, idle, then one of its acts,
// and no thinking yet.
inline void ExpectOpening(const test_support::StateTrail& trail) {
  const std::vector<std::string>& seen = trail.States();
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 3),
            (std::vector<std::string>{"Appear", "Hello", "Idle"}));
  EXPECT_EQ(seen[3].rfind("Act_0", 0), 0u) << seen[3];
  EXPECT_EQ(trail.Count("Think_Start") + trail.Count("Think"), 0);
}

// A touch ended the think pose: the loop went on to its end and the flag
// is off.
inline void ExpectThinkEnded(const test_support::StateTrail& trail, const platform::Animator& animator) {
  EXPECT_FALSE(animator.GetBool("IsThink"));
  const std::vector<std::string>& after = trail.States();
  const auto end = std::find(after.begin(), after.end(), "Think_End");
  ASSERT_NE(end, after.end()) << "the touch ends the think pose";
  ASSERT_NE(end, after.begin());
  EXPECT_EQ(*(end - 1), "Think");
}

}  // namespace figure_trail
