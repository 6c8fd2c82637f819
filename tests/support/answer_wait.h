#pragma once
// Waits of tests that play the game through frames for what an offline
// answer brings. The answer comes once its save is on the disk, which takes
// real time however fast the frames go (seconds on a busy machine), so a
// cap in frames alone says nothing: the frames stepped while a save is on
// its way to the disk are not counted (each gives the writer a little real
// time), and a wall-clock limit ends a wait that never comes true.
// `scripts/slow-sync-ctest.sh` holds every flush back to find waits that
// assume less.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/runtime/runtime.h"
#include "platform/storage/save_queue.h"

namespace test_support {

inline constexpr int kAnswerFrames = 20000;

// Runs `step` (one frame) until `done` holds; false once `maxFrames`
// frames with no save on its way have passed, or five minutes.
inline bool StepUntilAnswered(const std::function<void()>& step, const std::function<bool()>& done,
                              int maxFrames = kAnswerFrames) {
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(5);
  platform::SaveQueue& saves = platform::SaveQueue::Shared();
  for (int counted = 0; !done();) {
    if (saves.IsDurable(saves.LastTicket())) {
      if (++counted > maxFrames) return false;
    } else {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    step();
  }
  return true;
}

// The same for the frames of `runtime`.
inline bool StepUntilAnswered(platform::Runtime& runtime, const std::function<bool()>& done,
                              int maxFrames = kAnswerFrames) {
  return StepUntilAnswered([&runtime] { runtime.Step(); }, done, maxFrames);
}

}  // namespace test_support
