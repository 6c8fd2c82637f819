#pragma once
// How the local services answer: on the main thread, in the input phase of
// a later frame, as an SDK's callbacks would. Without a runtime nothing
// would step the frame, so nothing is answered.
#include <functional>
#include <memory>

#include "platform/core/clock.h"
#include "platform/runtime/runtime.h"

namespace platform::services_detail {

// Runs `answer` once, in the input phase of the first frame whose unscaled
// time has reached `seconds` from now (the next frame for 0).
inline void AnswerAfter(double seconds, std::function<void()> answer) {
  Runtime* runtime = Runtime::Current();
  if (runtime == nullptr || !answer) return;
  auto id = std::make_shared<ListenerList<>::Id>(0);
  const double due = Time::UnscaledTime() + seconds;
  const std::int64_t madeIn = Time::FrameCount();
  *id = runtime->OnInput().Add([runtime, id, due, madeIn, answer = std::move(answer)] {
    if (Time::FrameCount() == madeIn || Time::UnscaledTime() < due) return;
    runtime->OnInput().Remove(*id);
    answer();
  });
}

inline void AnswerNextFrame(std::function<void()> answer) { AnswerAfter(0.0, std::move(answer)); }

}  // namespace platform::services_detail
