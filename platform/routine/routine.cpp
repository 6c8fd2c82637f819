/*
 * Steps coroutines from one wait to the next as the phases of a frame go by. Each yield either
 * goes straight on, when there is nothing left to wait for, or records in the promise what it
 * waits for and when the wait began. Advance tests that record and, once the wait is over, clears
 * it and runs the body to its next yield. An inner routine is owned by the promise of the one
 * waiting on it, so advancing the outermost routine reaches the innermost wait.
 */
#include "platform/routine/routine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define POMELO_POISON(addr, size) ASAN_POISON_MEMORY_REGION(addr, size)
#define POMELO_UNPOISON(addr, size) ASAN_UNPOISON_MEMORY_REGION(addr, size)
#else
#define POMELO_POISON(addr, size) ((void)(addr), (void)(size))
#define POMELO_UNPOISON(addr, size) ((void)(addr), (void)(size))
#endif

#include "platform/core/log.h"
#include "platform/routine/routine_frames.h"
#include "platform/routine/scheduler.h"

namespace platform {

// ---- frame pool ---------------------------------------------------------------
// Routines start all the time in frame work (a settle watch, a delayed call,
// a hint blink), and each needs a coroutine frame. Ended frames wait on a
// free list per 64-byte size class and are handed out again, so a warm frame
// allocates none; frames above 2 KiB, which only long set-up routines have,
// come from the heap. One main thread: no lock. Under AddressSanitizer a
// waiting frame is poisoned, so a use after the routine ended is still caught.
namespace {

constexpr std::size_t kFrameQuantum = 64;
constexpr std::size_t kPooledFrameMax = 2048;

// The link is written into the ended frame's own first bytes, so a waiting frame needs no extra
// memory.
struct FreeFrame {
  FreeFrame* next;
};

std::array<FreeFrame*, kPooledFrameMax / kFrameQuantum>& FreeFrames() {
  static std::array<FreeFrame*, kPooledFrameMax / kFrameQuantum> lists{};
  return lists;
}

// Sizes 1 to 64 give class 0, 65 gives 1 and 2048 gives 31, the last list. Zero is handled apart
// because size - 1 would wrap.
std::size_t SizeClass(std::size_t size) { return size == 0 ? 0 : (size - 1) / kFrameQuantum; }

// Counts oversized frames and pool misses alike; a frame taken from a free list leaves it
// unchanged.
std::uint64_t s_framesFromHeap = 0;

}  // namespace

std::uint64_t RoutineFramesFromHeap() { return s_framesFromHeap; }

void* Routine::promise_type::operator new(std::size_t size) {
  if (size > kPooledFrameMax) {
    ++s_framesFromHeap;
    return ::operator new(size);
  }
  const std::size_t sizeClass = SizeClass(size);
  // The block has the full size of its class, so it fits whatever frame of that class reuses it:
  // 200 bytes fall in class 3 and get 256.
  const std::size_t blockSize = (sizeClass + 1) * kFrameQuantum;
  FreeFrame*& head = FreeFrames()[sizeClass];
  if (head != nullptr) {
    FreeFrame* frame = head;
    POMELO_UNPOISON(frame, blockSize);
    head = frame->next;
    return frame;
  }
  ++s_framesFromHeap;
  return ::operator new(blockSize);
}

// The size must be the one given to operator new, as it alone decides between heap and list.
// Pooled blocks stay on their list and are not given back to the heap.
void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  if (frame == nullptr) return;
  if (size > kPooledFrameMax) {
    ::operator delete(frame);
    return;
  }
  const std::size_t sizeClass = SizeClass(size);
  FreeFrame*& head = FreeFrames()[sizeClass];
  auto* waiting = static_cast<FreeFrame*>(frame);
  waiting->next = head;
  head = waiting;
  // The link stays readable, because operator new and later frees work through it.
  POMELO_POISON(reinterpret_cast<char*>(frame) + sizeof(FreeFrame), (sizeClass + 1) * kFrameQuantum - sizeof(FreeFrame));
}

Routine::Routine(Routine&& other) noexcept
    : m_handle(std::exchange(other.m_handle, {})), m_begun(std::exchange(other.m_begun, false)) {}

// Destroys the coroutine held so far, even one in the middle of a wait; assigning an empty Routine
// is therefore a way to end it.
Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (m_handle) m_handle.destroy();
    m_handle = std::exchange(other.m_handle, {});
    m_begun = std::exchange(other.m_begun, false);
  }
  return *this;
}

Routine::~Routine() {
  if (m_handle) m_handle.destroy();
}

bool Routine::IsDone() const { return !m_handle || m_handle.done(); }

// The old wait is cleared before the body runs, since the body's next yield fills the same fields.
// Clearing the child also destroys its ended frame. The handle must be valid and not done.
void Routine::Resume() {
  promise_type& p = m_handle.promise();
  p.kind = promise_type::WaitKind::None;
  p.predicate = nullptr;
  p.park = nullptr;
  p.predicateHeld = false;
  p.async.reset();
  p.child = Routine();
  m_handle.resume();
}

// The coroutine starts suspended, so its body does nothing until this first resume. Later calls
// only report whether it still runs.
bool Routine::Begin() {
  if (!m_handle || m_handle.done()) return false;
  if (!m_begun) {
    m_begun = true;
    m_handle.resume();
  }
  return !m_handle.done();
}

bool Routine::Advance(FramePhase phase) {
  if (!m_handle || m_handle.done()) return false;
  if (!m_begun) return Begin();
  using Kind = promise_type::WaitKind;
  promise_type& p = m_handle.promise();
  // A wait cannot end in a routine phase of the frame it began in: a yield in frame 10 is over in
  // frame 11 at the earliest.
  const bool later = Time::FrameCount() > p.yieldFrame;
  const bool routines = phase == FramePhase::Routines && later;
  bool go = false;
  switch (p.kind) {
    case Kind::None: go = true; break;
    case Kind::NextFrame: go = routines; break;
    case Kind::Seconds: go = routines && Time::GameTime() >= p.until; break;
    case Kind::RealSeconds: go = routines && Time::RealtimeSinceStartup() >= p.until; break;
    case Kind::EndOfFrame:
      // Yielded in the routine phase of frame 10, this wait ends with frame 10; yielded in the
      // end-of-frame phase itself, it lasts until frame 11.
      go = phase == FramePhase::EndOfFrame && (later || p.yieldPhase != FramePhase::EndOfFrame);
      break;
    // Checking predicateHeld first spares a second call of a predicate that PredicateStillWaits
    // has already found true.
    case Kind::Predicate: go = routines && (p.predicateHeld || p.predicate()); break;
    case Kind::Async: go = routines && !p.async->MoveNext(); break;
    // The phase goes down unfiltered because the child's own wait applies the frame rules. When
    // the child ends, the parent resumes in the same call.
    case Kind::Child: go = !p.child.Advance(phase); break;
    case Kind::Handle: go = routines && p.awaited.IsDone(); break;
  }
  if (go) Resume();
  return !m_handle.done();
}

// Kind None counts as well, since Advance resumes such a routine in whatever phase it is given.
bool Routine::WaitsForEndOfFrame() const {
  if (!m_handle || m_handle.done() || !m_begun) return false;
  const promise_type& p = m_handle.promise();
  if (p.kind == promise_type::WaitKind::Child) return p.child.WaitsForEndOfFrame();
  return p.kind == promise_type::WaitKind::EndOfFrame || p.kind == promise_type::WaitKind::None;
}

bool Routine::MoveNext() {
  return Advance(Time::Phase() == FramePhase::EndOfFrame ? FramePhase::EndOfFrame : FramePhase::Routines);
}

// --- promise ---------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  // Rethrowing gives access to the current exception's type. Once it is logged the coroutine
  // reaches its final suspend, so a waiting parent sees an ordinary end.
  try {
    throw;
  } catch (const std::exception& ex) {
    Log::Error(std::string("[Platform] Routine ended by an error: ") + ex.what());
  } catch (...) {
    Log::Error("[Platform] Routine ended by an unknown error");
  }
}

Routine::promise_type::YieldAwaiter Routine::promise_type::Wait(WaitKind waitKind) {
  kind = waitKind;
  yieldFrame = Time::FrameCount();
  yieldPhase = Time::Phase();
  return YieldAwaiter{false};
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitForSeconds w) {
  until = Time::GameTime() + w.seconds;
  return Wait(WaitKind::Seconds);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitForSecondsRealtime w) {
  until = Time::RealtimeSinceStartup() + w.seconds;
  return Wait(WaitKind::RealSeconds);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(WaitUntil w) {
  // An empty predicate counts as fulfilled. A ready awaiter does not suspend, so no wait is
  // recorded.
  if (!w.predicate || w.predicate()) return YieldAwaiter{true};
  predicate = std::move(w.predicate);
  park = std::move(w.park);
  return Wait(WaitKind::Predicate);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(AsyncPtr awaited) {
  // The awaited work gets its first step here, inside the yield.
  if (!awaited || !awaited->MoveNext()) return YieldAwaiter{true};
  async = std::move(awaited);
  return Wait(WaitKind::Async);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(Routine inner) {
  if (!inner.Begin()) return YieldAwaiter{true};
  // Moving a routine that has begun is fine: only the handle moves, the coroutine frame stays in
  // place.
  child = std::move(inner);
  return Wait(WaitKind::Child);
}

Routine::promise_type::YieldAwaiter Routine::promise_type::yield_value(RoutineHandle handle) {
  if (handle.IsDone()) return YieldAwaiter{true};
  awaited = handle;
  return Wait(WaitKind::Handle);
}

bool RoutineHandle::IsDone() const {
  const RoutineScheduler* s = RoutineScheduler::Current();
  // Without a current scheduler a handle reads as done, so a wait on it ends.
  return s == nullptr || s->IsDone(*this);
}

}  // namespace platform
