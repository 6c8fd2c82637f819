/*
 * Moves one clock's time totals forward a frame at a time and serves them to code that holds no
 * clock. BeginFrame feeds game, unscaled and real time from one delta, and UtcNow is derived from
 * real time, so it stands still between frames. Each Time function looks up the current clock on
 * every call and answers a fixed value when none is set.
 */
#include "platform/core/clock.h"

namespace platform {

const char* ToString(FramePhase phase) {
  switch (phase) {
    case FramePhase::Idle: return "Idle";
    case FramePhase::Input: return "Input";
    case FramePhase::FirstFrame: return "FirstFrame";
    case FramePhase::Update: return "Update";
    case FramePhase::Routines: return "Routines";
    case FramePhase::LateUpdate: return "LateUpdate";
    case FramePhase::PostStep: return "PostStep";
    case FramePhase::Draw: return "Draw";
    case FramePhase::EndOfFrame: return "EndOfFrame";
    case FramePhase::DeferredDestroy: return "DeferredDestroy";
    case FramePhase::SceneEvents: return "SceneEvents";
  }
  return "?";
}

FrameClock::FrameClock() : m_utcBase(std::chrono::system_clock::now()) {}

// The scale set at this moment covers the whole frame: a delta of 0.5 at scale 0.5 adds 0.25 to
// game time and 0.5 to the other two totals.
void FrameClock::BeginFrame(double unscaledDelta) {
  // A negative delta counts as zero, so no total runs backwards, yet the frame is still counted.
  if (unscaledDelta < 0.0) unscaledDelta = 0.0;
  ++m_frame;
  m_unscaledDelta = unscaledDelta;
  m_delta = unscaledDelta * m_timeScale;
  m_gameTime += m_delta;
  m_unscaledTime += unscaledDelta;
  m_realTime += unscaledDelta;
}

FrameClock::UtcTime FrameClock::UtcNow() const {
  const auto elapsed = std::chrono::duration<double>(m_realTime - m_utcBaseRealTime);
  return m_utcBase + std::chrono::duration_cast<std::chrono::system_clock::duration>(elapsed);
}

// Both halves of the base change together: with the old real time kept, UtcNow would add the
// seconds already elapsed to the new time.
void FrameClock::SetUtcNow(UtcTime now) {
  m_utcBase = now;
  m_utcBaseRealTime = m_realTime;
}

double Time::DeltaTime() { auto* c = FrameClock::Current(); return c ? c->DeltaTime() : 0.0; }
double Time::UnscaledDeltaTime() { auto* c = FrameClock::Current(); return c ? c->UnscaledDeltaTime() : 0.0; }
double Time::GameTime() { auto* c = FrameClock::Current(); return c ? c->GameTime() : 0.0; }
double Time::UnscaledTime() { auto* c = FrameClock::Current(); return c ? c->UnscaledTime() : 0.0; }
double Time::RealtimeSinceStartup() { auto* c = FrameClock::Current(); return c ? c->RealtimeSinceStartup() : 0.0; }
std::int64_t Time::FrameCount() { auto* c = FrameClock::Current(); return c ? c->FrameCount() : 0; }
// With no clock the scale reads 1, so products with it are unchanged.
double Time::TimeScale() { auto* c = FrameClock::Current(); return c ? c->TimeScale() : 1.0; }
void Time::SetTimeScale(double scale) { if (auto* c = FrameClock::Current()) c->SetTimeScale(scale); }
FramePhase Time::Phase() { auto* c = FrameClock::Current(); return c ? c->Phase() : FramePhase::Idle; }
FrameClock::UtcTime Time::UtcNow() {
  auto* c = FrameClock::Current();
  return c ? c->UtcNow() : std::chrono::system_clock::now();
}

}  // namespace platform
