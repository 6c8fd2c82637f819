#pragma once
// The frame clock: one per runtime, read through the static `Time` facade.
// Headless runs step a fixed delta on a virtual clock; windowed runs feed the
// measured delta, capped so a stall never makes the game jump.
#include <chrono>
#include <cstdint>

namespace platform {

// The phases of one frame, in order. This list is the frame's contract; the
// runtime calls them exactly in this order (see docs/ARCHITECTURE.md).
enum class FramePhase : std::uint8_t {
  Idle,            // between frames (start-up, tests calling in from outside)
  Input,           // 1. touches, back key, window events sampled
  FirstFrame,      // 2. first-frame hooks of created, live, unstarted components
  Update,          // 3. per-frame hooks
  Routines,        // 4. routines waiting on next frame / seconds / predicates, then delayed calls
  LateUpdate,      // 5. late per-frame hooks
  PostStep,        // 6. game code that runs after every per-frame step
  Draw,            // 7. drawing (nothing headless)
  EndOfFrame,      // 8. end-of-frame routines
  DeferredDestroy, // 9. objects destroyed during the frame go
  SceneEvents,     // 10. finished scene loads and unloads raise their notifications
};

const char* ToString(FramePhase phase);

class FrameClock {
 public:
  using UtcTime = std::chrono::system_clock::time_point;
  static constexpr double kMaxWindowedDelta = 1.0 / 3.0;

  FrameClock();

  // Advances to the next frame with the given unscaled delta.
  void BeginFrame(double unscaledDelta);
  void SetPhase(FramePhase phase) { m_phase = phase; }

  double DeltaTime() const { return m_delta; }
  double UnscaledDeltaTime() const { return m_unscaledDelta; }
  double GameTime() const { return m_gameTime; }
  double UnscaledTime() const { return m_unscaledTime; }
  double RealtimeSinceStartup() const { return m_realTime; }
  std::int64_t FrameCount() const { return m_frame; }
  double TimeScale() const { return m_timeScale; }
  void SetTimeScale(double scale) { m_timeScale = scale < 0.0 ? 0.0 : scale; }
  FramePhase Phase() const { return m_phase; }

  // Game and unscaled time back to 0; the frame count and real time run on.
  // For a kit that plays stage after stage in one runtime and wants each to
  // start where a fresh runtime starts: the stage keeps its timestamps as
  // floats, which round differently further on. Nothing may wait on the
  // clock across the call.
  void RestartTime() {
    m_gameTime = 0.0;
    m_unscaledTime = 0.0;
  }

  // UTC "now" moves with real time from a base that tests can set.
  UtcTime UtcNow() const;
  void SetUtcNow(UtcTime now);

  static FrameClock* Current() { return m__current; }
  static void SetCurrent(FrameClock* clock) { m__current = clock; }

 private:
  static inline FrameClock* m__current = nullptr;
  double m_delta = 0.0;
  double m_unscaledDelta = 0.0;
  double m_gameTime = 0.0;
  double m_unscaledTime = 0.0;
  double m_realTime = 0.0;
  std::int64_t m_frame = 0;
  double m_timeScale = 1.0;
  FramePhase m_phase = FramePhase::Idle;
  UtcTime m_utcBase;
  double m_utcBaseRealTime = 0.0;
};

// Static facade over the current runtime's clock; safe to call with none
// (answers zeros), so plain-logic tests need no runtime.
class Time {
 public:
  static double DeltaTime();
  static double UnscaledDeltaTime();
  static double GameTime();
  static double UnscaledTime();
  static double RealtimeSinceStartup();
  static std::int64_t FrameCount();
  static double TimeScale();
  static void SetTimeScale(double scale);
  static FramePhase Phase();
  static FrameClock::UtcTime UtcNow();
};

}  // namespace platform
