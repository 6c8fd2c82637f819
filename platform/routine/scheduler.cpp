#include "platform/routine/scheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/object/object_kind.h"
#include "platform/object/world.h"

namespace platform {

namespace {

// Room made with the scheduler for the routines and delayed calls that run
// at once in a busy stage (a path-notice wave runs a routine a path and
// keeps a call waiting a shown cell), so their first bursts take no
// allocation in their frames.
constexpr std::size_t kReadySlots = 128;
constexpr std::size_t kReadyCalls = 256;

// The slot table holds the null slot alone; free slots are taken from the
// back of the free list, the lowest first, so the table fills as it would
// have grown. Ended order entries stay until the next walk compacts them,
// and the walk appends the routines started during it.
template <class Slots, class Order, class Calls>
void MakeRoom(Slots& slots, std::vector<std::uint32_t>& free, Order& order, Order& endOfFrame, Calls& calls) {
  slots.resize(1 + kReadySlots);
  free.reserve(kReadySlots);
  for (std::size_t index = kReadySlots; index >= 1; --index) free.push_back(static_cast<std::uint32_t>(index));
  order.reserve(2 * kReadySlots);
  endOfFrame.reserve(kReadySlots);
  calls.reserve(kReadyCalls);
}

}  // namespace

RoutineScheduler::RoutineScheduler() {
  m_slots.emplace_back();  // index 0 is the null handle
  MakeRoom(m_slots, m_free, m_order, m_endOfFrameOrder, m_calls);
  m__current = this;
}

RoutineScheduler::~RoutineScheduler() {
  // The room a later start would use is not made again for a table that goes.
  DropAll(false);
  if (m__current == this) m__current = nullptr;
}

void RoutineScheduler::Clear() { DropAll(true); }

void RoutineScheduler::DropAll(bool makeRoom) {
  // Destroying a frame may run destructors that reach back here; move the
  // routines out first so the tables stay consistent.
  std::vector<Routine> dying;
  // Handles kept from before must read as done, so the fresh slots start
  // past every generation handed out.
  for (Slot& slot : m_slots) {
    if (slot.used) dying.push_back(std::move(slot.routine));
    m_firstGeneration = std::max(m_firstGeneration, slot.used ? slot.generation + 1 : slot.generation);
  }
  if (m_firstGeneration == 0) m_firstGeneration = 1;
  m_slots.clear();
  m_slots.emplace_back();
  m_free.clear();
  m_order.clear();
  m_endOfFrameOrder.clear();
  m_calls.clear();
  if (makeRoom) MakeRoom(m_slots, m_free, m_order, m_endOfFrameOrder, m_calls);
  for (Slot& slot : m_slots) slot.generation = m_firstGeneration;
  m_running = 0;
  m_endOfFrameWaits = 0;
  dying.clear();
}

bool RoutineScheduler::HostAlive(const Slot& slot) const {
  // The id was taken from a component and its generation still matches, so
  // the object behind it is that component.
  const auto* host = static_cast<const Component*>(ResolveObject(slot.host));
  return host != nullptr && host->ActivationEpoch() == slot.hostEpoch;
}

// The walks' test: nothing that could end a host has happened since this
// one was last found alive, so the host need not be looked up again.
bool RoutineScheduler::HostStillAlive(Slot& slot) const {
  if (slot.hostSeenAt == HostChanges::count && slot.hostSeenAt != 0) return true;
  if (!HostAlive(slot)) return false;
  slot.hostSeenAt = HostChanges::count;
  return true;
}

RoutineHandle RoutineScheduler::Start(Component& host, Routine routine) {
  if (!routine.IsValid()) return {};
  if (host.IsDestroyed() || !host.GetGameObject().ActiveInHierarchy()) {
    Log::Warning("[Platform] RoutineScheduler.Start(): " + host.GetGameObject().Name() +
                 " is not active; the routine was not started");
    return {};
  }
  std::uint32_t index;
  if (!m_free.empty()) {
    index = m_free.back();
    m_free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(m_slots.size());
    m_slots.emplace_back().generation = m_firstGeneration;
  }
  {
    Slot& slot = m_slots[index];
    slot.routine = std::move(routine);
    slot.host = host.Id();
    slot.hostEpoch = host.ActivationEpoch();
    slot.hostSeenAt = 0;
    slot.used = true;
    slot.running = false;
    slot.stopRequested = false;
    slot.inEndOfFrameList = false;
    slot.parked = false;
    slot.serial = m_nextSerial++;
  }
  Slot& slot = m_slots[index];
  const RoutineHandle handle(index, slot.generation);
  ++m_running;
  m_order.push_back({&slot, index, slot.generation, slot.serial});
  Step(index, FramePhase::Idle);
  return handle;
}

void RoutineScheduler::Step(std::uint32_t index, FramePhase phase) { Step(m_slots[index], index, phase); }

void RoutineScheduler::Step(Slot& slot, std::uint32_t index, FramePhase phase) {
  // Begin on the first call, Advance afterwards. The slot stays put while
  // the routine starts others (the table is a deque).
  slot.running = true;
  const bool alive = phase == FramePhase::Idle ? slot.routine.Begin() : slot.routine.Advance(phase);
  slot.running = false;
  const bool waits = alive && slot.routine.WaitsForEndOfFrame();
  if (waits != slot.waitsEndOfFrame) {
    slot.waitsEndOfFrame = waits;
    if (waits) {
      ++m_endOfFrameWaits;
      if (!slot.inEndOfFrameList) ListEndOfFrame(slot, index);
    } else {
      --m_endOfFrameWaits;
    }
  }
  if (!alive || slot.stopRequested) Free(index);
}

void RoutineScheduler::ListEndOfFrame(Slot& slot, std::uint32_t index) {
  slot.inEndOfFrameList = true;
  const OrderEntry entry{&slot, index, slot.generation, slot.serial};
  // Almost always the latest started: its place is at the end.
  auto at = m_endOfFrameOrder.end();
  while (at != m_endOfFrameOrder.begin() && (at - 1)->serial > entry.serial) --at;
  m_endOfFrameOrder.insert(at, entry);
}

void RoutineScheduler::Free(std::uint32_t index) {
  Slot& slot = m_slots[index];
  if (!slot.used) return;
  if (slot.running) {
    slot.stopRequested = true;
    return;
  }
  Routine dying = std::move(slot.routine);
  if (slot.waitsEndOfFrame) {
    slot.waitsEndOfFrame = false;
    --m_endOfFrameWaits;
  }
  slot.used = false;
  slot.stopRequested = false;
  slot.inEndOfFrameList = false;
  slot.parked = false;
  ++slot.generation;
  if (slot.generation == 0) slot.generation = 1;
  m_free.push_back(index);
  --m_running;
  // m_order is compacted by the next phase walk.
}

bool RoutineScheduler::IsDone(RoutineHandle handle) const {
  if (handle.IsNull() || handle.Index() >= m_slots.size()) return true;
  const Slot& slot = m_slots[handle.Index()];
  if (!slot.used || slot.generation != handle.Generation() || slot.stopRequested) return true;
  return !HostAlive(slot);
}

void RoutineScheduler::Wake(RoutineHandle handle) {
  if (handle.IsNull() || handle.Index() >= m_slots.size()) return;
  Slot& slot = m_slots[handle.Index()];
  if (slot.used && slot.generation == handle.Generation()) slot.parked = false;
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  if (handle.IsNull() || handle.Index() >= m_slots.size()) return;
  const Slot& slot = m_slots[handle.Index()];
  if (slot.used && slot.generation == handle.Generation()) Free(handle.Index());
}

void RoutineScheduler::StopAll(const Component& host) {
  for (std::uint32_t i = 1; i < m_slots.size(); ++i) {
    if (m_slots[i].used && m_slots[i].host == host.Id()) Free(i);
  }
}

void RoutineScheduler::RunPhase(FramePhase phase) {
  std::size_t kept = 0;
  // Routines started during the walk are appended and walked too; their
  // waits were set in this frame, so they do not resume before the next.
  for (std::size_t i = 0; i < m_order.size(); ++i) {
    const OrderEntry entry = m_order[i];
    Slot& slot = *entry.slot;
    // A slot freed earlier in this walk may already hold a newer routine,
    // which has its own entry further on.
    if (!slot.used || slot.generation != entry.generation) continue;
    if (!HostStillAlive(slot)) {
      Free(entry.index);
      continue;
    }
    // A parked routine's predicate does not hold until its wake: it stays
    // where it is, as if tested.
    const bool parked = slot.parked;
    if (parked && !m_parkCheck) {
      if (kept != i) m_order[kept] = entry;
      ++kept;
      continue;
    }
    // A predicate that does not hold yet leaves the routine as it is: the
    // step is taken only when it may resume. It runs as a step would, so a
    // stop asked from inside it ends the routine after it. Its wait may
    // then hold the handle out for a wake and park the routine.
    slot.running = true;
    const bool waits = phase == FramePhase::Routines && slot.routine.PredicateStillWaits();
    if (parked && !waits) {
      slot.parked = false;
      ++m_missedWakes;
    }
    if (waits && !slot.stopRequested) slot.parked = slot.routine.Park(RoutineHandle(entry.index, entry.generation));
    slot.running = false;
    if (waits && !slot.stopRequested) {
      // Most routines stay where they are: nothing to move up.
      if (kept != i) m_order[kept] = entry;
      ++kept;
      continue;
    }
    if (waits) {
      Free(entry.index);
      continue;
    }
    Step(slot, entry.index, phase);
    if (slot.used && slot.generation == entry.generation) {
      if (kept != i) m_order[kept] = entry;
      ++kept;
    }
  }
  m_order.resize(kept);
}

void RoutineScheduler::RunRoutines() {
  RunPhase(FramePhase::Routines);
  RunDelayedCalls();
}

// The end-of-frame walk looks only at the routines waiting for it, in start
// order; the others (and those whose host went) are served by the routine
// phase. A routine started during the walk that waits for the frame's end
// is listed last and visited too, as it would be in start order.
void RoutineScheduler::RunEndOfFrameWaits() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_endOfFrameOrder.size(); ++i) {
    const OrderEntry entry = m_endOfFrameOrder[i];
    Slot& slot = *entry.slot;
    if (!slot.used || slot.generation != entry.generation) continue;
    if (!slot.waitsEndOfFrame) {
      slot.inEndOfFrameList = false;
      continue;
    }
    if (!HostStillAlive(slot)) {
      Free(entry.index);
      continue;
    }
    Step(slot, entry.index, FramePhase::EndOfFrame);
    if (!slot.used || slot.generation != entry.generation) continue;
    if (slot.waitsEndOfFrame) {
      m_endOfFrameOrder[kept++] = entry;
    } else {
      slot.inEndOfFrameList = false;
    }
  }
  m_endOfFrameOrder.resize(kept);
}

void RoutineScheduler::RunEndOfFrame() {
  if (m_endOfFrameWaits != 0) RunEndOfFrameWaits();
}

InvokeId RoutineScheduler::Invoke(Component& host, double seconds, std::function<void()> call) {
  const InvokeId id = m_nextInvoke++;
  m_calls.push_back({id, host.Id(), Time::GameTime() + seconds, std::move(call)});
  return id;
}

void RoutineScheduler::CancelInvoke(InvokeId id) {
  for (DelayedCall& c : m_calls) {
    if (c.id == id) c.call = nullptr;
  }
}

void RoutineScheduler::CancelInvokes(const Component& host) {
  for (DelayedCall& c : m_calls) {
    if (c.host == host.Id()) c.call = nullptr;
  }
}

bool RoutineScheduler::IsInvoking(InvokeId id) const {
  return std::any_of(m_calls.begin(), m_calls.end(),
                     [id](const DelayedCall& c) { return c.id == id && c.call != nullptr; });
}

void RoutineScheduler::RunDelayedCalls() {
  const double now = Time::GameTime();
  // Calls added by a call wait for a later frame; only those present now run.
  const std::size_t n = m_calls.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (!m_calls[i].call || m_calls[i].due > now) continue;
    // The id was a component's, so whatever it still names is that component.
    Object* named = ResolveObject(m_calls[i].host);
    auto* host = named != nullptr && KindOf(*named) == ObjectKind::Component ? static_cast<Component*>(named) : nullptr;
    std::function<void()> call = std::move(m_calls[i].call);
    m_calls[i].call = nullptr;
    if (host != nullptr && !host->IsDestroyed()) call();
  }
  std::erase_if(m_calls, [](const DelayedCall& c) { return !c.call; });
}

std::size_t RoutineScheduler::RunningCount() const { return m_running; }

std::size_t RoutineScheduler::ParkedCount() const {
  return static_cast<std::size_t>(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& slot) { return slot.used && slot.parked; }));
}

RoutineHandle StartRoutine(Component& host, Routine routine) {
  RoutineScheduler* s = RoutineScheduler::Current();
  return s ? s->Start(host, std::move(routine)) : RoutineHandle{};
}

void StopRoutine(RoutineHandle handle) {
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(handle);
}

void WakeRoutine(RoutineHandle handle) {
  if (RoutineScheduler* s = RoutineScheduler::Current()) s->Wake(handle);
}

}  // namespace platform
