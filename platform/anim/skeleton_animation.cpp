#include "platform/anim/skeleton_animation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <functional>
#include <iterator>
#include <map>

#include "platform/content/catalog.h"
#include "platform/content/content_service.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/object/world.h"

namespace platform {

namespace {

constexpr int kMaxTracks = 32;
// A loop shorter than a frame fires its keys at most this many times per update.
constexpr int kMaxLoopsPerUpdate = 64;

const std::string& emptyName() {
  static const std::string name = TrackEntry::kEmptyName;
  return name;
}

void appendFixed(std::string& out, float value) {
  char buf[32];
  const int n = std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
  out.append(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

}  // namespace

// ---- call log ------------------------------------------------------------------

std::uint16_t SkeletonCallLog::nameIndex(std::string_view name) {
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (m_names[i] == name) return static_cast<std::uint16_t>(i);
  }
  m_names.emplace_back(name);
  return static_cast<std::uint16_t>(m_names.size() - 1);
}

void SkeletonCallLog::dropUnusedNames() {
  std::vector<bool> used(m_names.size(), false);
  for (const Record& r : m_records) {
    if (r.name != kNoName) used[r.name] = true;
    if (r.event != kNoName) used[r.event] = true;
  }
  std::vector<std::uint16_t> moved(m_names.size(), kNoName);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_names.size(); ++i) {
    if (!used[i]) continue;
    moved[i] = static_cast<std::uint16_t>(kept);
    if (kept != i) m_names[kept] = std::move(m_names[i]);
    ++kept;
  }
  m_names.resize(kept);
  for (Record& r : m_records) {
    if (r.name != kNoName) r.name = moved[r.name];
    if (r.event != kNoName) r.event = moved[r.event];
  }
}

void SkeletonCallLog::Add(Call call, const Values& values) {
  // The kept lines use two names each at most: a caller making up a new
  // name for every call cannot grow the log without end.
  if (m_names.size() + 2 > kMaxNames) dropUnusedNames();
  const std::uint16_t name = values.name.empty() ? kNoName : nameIndex(values.name);
  const std::uint16_t event = values.event != nullptr ? nameIndex(*values.event) : kNoName;
  const Record record{call, values.loop, name, event, values.track, values.first, values.second};
  if (m_records.size() < kCapacity) {
    m_records.push_back(record);
    return;
  }
  m_records[m_oldest] = record;
  m_oldest = (m_oldest + 1) % kCapacity;
}

void SkeletonCallLog::Add(Call call) { Add(call, Values()); }

void SkeletonCallLog::write(const Record& r, std::string& out) const {
  static const char* const kCalls[] = {"SetAnimation", "AddAnimation", "SetEmptyAnimation",   "AddEmptyAnimation",
                                       "ClearTrack",   "ClearTracks",  "start",               "complete",
                                       "end",          "event",        "SetSkin",             "SetSlotsToSetupPose",
                                       "Initialize",   "Enable",       "Disable"};
  static_assert(std::size(kCalls) == static_cast<std::size_t>(Call::Disable) + 1);
  const auto name = [&](std::uint16_t i) -> std::string_view {
    return i == kNoName ? std::string_view() : std::string_view(m_names[i]);
  };
  out.clear();
  out += kCalls[static_cast<std::size_t>(r.call)];
  const auto track = [&] {
    out += ' ';
    out += std::to_string(r.track);
  };
  switch (r.call) {
    case Call::SetAnimation:
    case Call::AddAnimation:
      track();
      out += ' ';
      out += name(r.name);
      out += r.loop ? " loop" : " once";
      if (r.call == Call::AddAnimation) {
        out += ' ';
        appendFixed(out, r.first);
      }
      break;
    case Call::SetEmptyAnimation:
    case Call::AddEmptyAnimation:
      track();
      out += ' ';
      appendFixed(out, r.first);
      if (r.call == Call::AddEmptyAnimation) {
        out += ' ';
        appendFixed(out, r.second);
      }
      break;
    case Call::ClearTrack:
      track();
      break;
    case Call::Start:
    case Call::Complete:
    case Call::End:
    case Call::Event:
      track();
      out += ' ';
      out += name(r.name);
      if (r.event != kNoName) {
        out += ' ';
        out += name(r.event);
      }
      break;
    case Call::SetSkin:
      out += ' ';
      out += name(r.name);
      break;
    case Call::ClearTracks:
    case Call::SetSlotsToSetupPose:
    case Call::Initialize:
    case Call::Enable:
    case Call::Disable:
      break;
  }
}

std::vector<std::string> SkeletonCallLog::Lines() const {
  std::vector<std::string> lines(m_records.size());
  for (std::size_t i = 0; i < m_records.size(); ++i) write(m_records[(m_oldest + i) % m_records.size()], lines[i]);
  return lines;
}

int SkeletonCallLog::Count(std::string_view line) const {
  std::string written;
  int count = 0;
  for (const Record& r : m_records) {
    write(r, written);
    if (written == line) ++count;
  }
  return count;
}

// ---- entries and events ---------------------------------------------------------

const std::string& TrackEntry::AnimationName() const {
  return m_animation != nullptr ? m_animation->name : emptyName();
}

float TrackEntry::TrackTime() const {
  if (!m_settled || m_owner == nullptr) return m_trackTime;
  return m_trackTime + static_cast<float>(m_owner->m_clock - m_heldFrom) * m_timeScale;
}

void TrackEntry::SetTrackTime(float time) {
  if (m_owner != nullptr) {
    m_owner->wake(*this);
    m_owner->posed();
  }
  m_trackTime = time;
}

void TrackEntry::SetTimeScale(float scale) {
  if (m_owner != nullptr) m_owner->wake(*this);
  m_timeScale = scale;
}

void TrackEntry::SetMixDuration(float mix) {
  // An empty entry completes after its mix: a new one may be still to come.
  if (m_owner != nullptr) m_owner->wake(*this);
  m_mixDuration = mix < 0.0f ? 0.0f : mix;
}

const std::string& SkeletonEvent::String() const {
  static const std::string none;
  return data != nullptr ? data->stringValue : none;
}

TrackEntryPtr TrackEntryPtr::make() {
  TrackEntryPtr made;
  made.m_entry = new TrackEntry();
  made.m_entry->m_holds = 1;
  return made;
}

// ---- state -----------------------------------------------------------------------

namespace {
constexpr std::size_t kReadyEntries = AnimationState::kReadyEntries;
constexpr std::size_t kReadyTracks = AnimationState::kReadyTracks;
}  // namespace

// A state's ready entries, made in one allocation with the state instead of
// one each, and the room its lists start in: the block goes when the last
// hold on any of them (and the state's own) does, so an entry a caller
// still holds outlives its state as a lone entry would.
struct TrackEntryBlock {
  std::uint32_t live = 0;
  TrackEntry entries[kReadyEntries];
  alignas(std::max_align_t) std::byte room[AnimationState::kRoomBytes];

  void Release() {
    if (--live == 0) delete this;
  }
};

TrackEntryBlock* AnimationState::makeReady() {
  auto* block = new TrackEntryBlock;  // the room is left as it comes: the lists write before they read
  block->live = kReadyEntries + 1;  // the entries' holds and the state's
  return block;
}

void* AnimationState::roomIn(TrackEntryBlock& block) { return block.room; }

AnimationState::ReadyHold::~ReadyHold() { block->Release(); }

void TrackEntryPtr::free(TrackEntry* entry) {
  TrackEntryBlock* block = entry->m_block;
  if (block == nullptr) {
    delete entry;
  } else {
    block->Release();
  }
}

void AnimationState::EntryQueue::push_back(TrackEntryPtr entry) {
  if (!m_spilled && m_size < kInline) {
    m_inline[m_size++] = std::move(entry);
    return;
  }
  if (!m_spilled) {
    m_heap.reserve(2 * kInline);
    for (TrackEntryPtr& held : m_inline) m_heap.push_back(std::move(held));
    m_size = 0;
    m_spilled = true;
  }
  m_heap.push_back(std::move(entry));
}

void AnimationState::EntryQueue::pop_front() {
  if (m_spilled) {
    m_heap.erase(m_heap.begin());
    return;
  }
  std::move(m_inline + 1, m_inline + m_size, m_inline);
  m_inline[--m_size] = nullptr;
}

void AnimationState::EntryQueue::clear() {
  if (m_spilled) {
    m_heap.clear();
    return;
  }
  for (std::uint32_t i = 0; i < m_size; ++i) m_inline[i] = nullptr;
  m_size = 0;
}

AnimationState::AnimationState(SkeletonData::Ptr data, std::shared_ptr<SkeletonCallLog> log)
    : m_data(std::move(data)),
      m_log(std::move(log)),
      m_ready(makeReady()),
      m_arena(roomIn(*m_ready.block), kRoomBytes),
      m_tracks(&m_arena),
      m_pending(&m_arena),
      m_entries(&m_arena),
      m_endedSlots(&m_arena) {
  m_tracks.reserve(kReadyTracks);
  m_pending.reserve(AnimationState::kReadyNotes);
  m_entries.reserve(kReadyEntries);
  m_endedSlots.reserve(kReadyEntries);
  TrackEntryBlock* block = m_ready.block;
  for (std::size_t i = 0; i < kReadyEntries; ++i) {
    TrackEntry& made = block->entries[i];
    made.m_block = block;
    made.m_holds = 1;
    TrackEntryPtr& spare = m_entries.emplace_back(TrackEntryPtr::adopt(&made));
    spare->m_slot = static_cast<std::uint32_t>(i);
    spare->m_owner = this;
    spare->m_ended = true;
    m_endedSlots.push_back(static_cast<std::uint32_t>(i));
  }
  posed();
}

AnimationState::~AnimationState() {
  for (const TrackEntryPtr& entry : m_entries) {
    wake(*entry);
    entry->m_owner = nullptr;
  }
}

void AnimationState::wake(TrackEntry& entry) {
  if (!entry.m_settled) return;
  entry.m_trackTime = entry.TrackTime();
  entry.m_lastTime = entry.m_trackTime;
  entry.m_settled = false;
  if (static_cast<std::size_t>(entry.m_track) < m_tracks.size()) {
    Track& t = m_tracks[static_cast<std::size_t>(entry.m_track)];
    if (t.current.get() == &entry) t.held = false;
  }
  m_busyStale = true;
}

AnimationState::Track* AnimationState::track(int index, const char* operation) {
  if (index < 0 || index >= kMaxTracks) {
    if (Log::IsOn(LogLevel::Warning)) {
      Log::Warning(std::string("[Platform] AnimationState.") + operation + "(" + std::to_string(index) +
                   "): no such track");
    }
    return nullptr;
  }
  if (static_cast<std::size_t>(index) >= m_tracks.size()) {
    m_tracks.resize(static_cast<std::size_t>(index) + 1);
  }
  return &m_tracks[static_cast<std::size_t>(index)];
}

const SkeletonAnimationData* AnimationState::find(std::string_view name, const char* operation) const {
  const SkeletonAnimationData* animation = m_data->FindAnimation(name);
  // Units ask for clips from frame loops: the line is built only when it is written.
  if (animation == nullptr && Log::IsOn(LogLevel::Warning)) {
    Log::Warning(std::string("[Platform] AnimationState.") + operation + "(): no animation \"" + std::string(name) +
                 "\" in " + m_data->Name());
  }
  return animation;
}

TrackEntryPtr AnimationState::makeEntry(int track, const SkeletonAnimationData* animation, bool loop, float mix) {
  TrackEntryPtr entry;
  // Newest first: the entry that ended last was touched last, so its memory
  // is at hand; callers hold on to few entries once they have ended.
  for (auto slot = m_endedSlots.rbegin(); slot != m_endedSlots.rend(); ++slot) {
    const TrackEntryPtr& spare = m_entries[*slot];
    if (spare.use_count() != 1) continue;
    entry = spare;
    const std::uint32_t holds = entry->m_holds;
    TrackEntryBlock* block = entry->m_block;
    *entry = TrackEntry();
    entry->m_holds = holds;
    entry->m_block = block;
    entry->m_slot = *slot;
    entry->m_owner = this;
    m_endedSlots.erase(std::next(slot).base());
    break;
  }
  if (!entry) {
    entry = m_entries.emplace_back(TrackEntryPtr::make());
    entry->m_slot = static_cast<std::uint32_t>(m_entries.size() - 1);
    entry->m_owner = this;
    // Every entry may end while another still holds it, and each ending adds
    // a note: room for all of them is made now, in the call that made the
    // entry, so a later update that ends them allocates nothing.
    if (m_endedSlots.capacity() < m_entries.size()) m_endedSlots.reserve(m_entries.capacity());
    if (m_pending.capacity() < 2 * m_entries.size()) m_pending.reserve(2 * m_entries.capacity());
  }
  entry->m_track = track;
  entry->m_animation = animation;
  entry->m_loop = loop;
  entry->m_mixDuration = std::max(0.0f, mix);
  return entry;
}

TrackEntryPtr AnimationState::SetAnimation(int index, std::string_view name, bool loop) {
  posed();
  if (SkeletonCallLog::Recording())
    m_log->Add(SkeletonCallLog::Call::SetAnimation, {.track = index, .name = name, .loop = loop});
  const SkeletonAnimationData* animation = find(name, "SetAnimation");
  if (animation == nullptr || track(index, "SetAnimation") == nullptr) return nullptr;
  return set(index, makeEntry(index, animation, loop, m_data->DefaultMix()));
}

TrackEntryPtr AnimationState::AddAnimation(int index, std::string_view name, bool loop, float delay) {
  posed();
  if (SkeletonCallLog::Recording())
    m_log->Add(SkeletonCallLog::Call::AddAnimation, {.track = index, .name = name, .loop = loop, .first = delay});
  const SkeletonAnimationData* animation = find(name, "AddAnimation");
  if (animation == nullptr || track(index, "AddAnimation") == nullptr) return nullptr;
  return add(index, makeEntry(index, animation, loop, m_data->DefaultMix()), delay);
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int index, float mixDuration) {
  posed();
  if (SkeletonCallLog::Recording())
    m_log->Add(SkeletonCallLog::Call::SetEmptyAnimation, {.track = index, .first = mixDuration});
  if (track(index, "SetEmptyAnimation") == nullptr) return nullptr;
  return set(index, makeEntry(index, nullptr, false, mixDuration));
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int index, float mixDuration, float delay) {
  posed();
  if (SkeletonCallLog::Recording())
    m_log->Add(SkeletonCallLog::Call::AddEmptyAnimation, {.track = index, .first = mixDuration, .second = delay});
  if (track(index, "AddEmptyAnimation") == nullptr) return nullptr;
  return add(index, makeEntry(index, nullptr, false, mixDuration), delay);
}

TrackEntryPtr AnimationState::SetEmptyThenQueueEmpty(int index, float mixDuration) {
  const bool fresh = index >= 0 && index < kMaxTracks &&
                     (static_cast<std::size_t>(index) >= m_tracks.size() ||
                      (!m_tracks[static_cast<std::size_t>(index)].current &&
                       m_tracks[static_cast<std::size_t>(index)].queue.empty()));
  // The record keeps the two calls as they were asked.
  if (!fresh || SkeletonCallLog::Recording()) {
    SetEmptyAnimation(index, mixDuration);
    return AddEmptyAnimation(index, mixDuration, 0.0f);
  }
  posed();
  Track* t = track(index, "SetEmptyAnimation");
  t->wait = 0.0f;
  start(*t, makeEntry(index, nullptr, false, mixDuration));
  drain();
  // The start's listeners may have set or queued on the track: `add` queues
  // behind whatever is there now, as the second call would.
  posed();
  return add(index, makeEntry(index, nullptr, false, mixDuration), 0.0f);
}

TrackEntryPtr AnimationState::set(int index, TrackEntryPtr entry) {
  Track& t = m_tracks[static_cast<std::size_t>(index)];
  dropQueue(t);
  endCurrent(t);
  t.wait = 0.0f;
  start(t, entry);
  drain();
  return entry;
}

TrackEntryPtr AnimationState::add(int index, TrackEntryPtr entry, float delay) {
  Track& t = m_tracks[static_cast<std::size_t>(index)];
  if (!t.current) {
    t.wait = std::max(0.0f, delay);
    start(t, entry);
    drain();
    return entry;
  }
  entry->m_delay = queueDelay(t, delay);
  t.queue.push_back(entry);
  return entry;
}

float AnimationState::queueDelay(const Track& t, float delay) const {
  if (delay > 0.0f) return delay;
  const TrackEntry& last = t.queue.empty() ? *t.current : *t.queue.back();
  const bool running = t.queue.empty();
  float end = 0.0f;
  if (last.m_animation == nullptr) {
    end = running ? last.TrackTime() : 0.0f;
  } else if (last.m_loop && last.m_animation->duration > 0.0f) {
    const float d = last.m_animation->duration;
    end = running ? d * (1.0f + std::floor(last.TrackTime() / d)) : d;
  } else {
    end = running ? std::max(last.m_animation->duration, last.TrackTime()) : last.m_animation->duration;
  }
  return std::max(0.0f, end + delay);
}

void AnimationState::start(Track& t, TrackEntryPtr entry) {
  entry->m_started = true;
  const std::uint32_t bit = trackBit(t);
  if (entry->IsEmptyAnimation()) {
    m_clipTracks &= ~bit;
  } else {
    m_clipTracks |= bit;
  }
  t.held = false;
  t.current = entry;
  m_pending.push_back({Note::Start, std::move(entry), {}});
}

void AnimationState::retire(TrackEntry& entry) {
  if (entry.m_ended) return;
  wake(entry);  // off its track, its time stops where it is
  entry.m_ended = true;
  m_endedSlots.push_back(entry.m_slot);
}

void AnimationState::endCurrent(Track& t) {
  if (!t.current) return;
  retire(*t.current);
  m_pending.push_back({Note::End, std::move(t.current), {}});
  t.current = nullptr;
  m_clipTracks &= ~trackBit(t);
}

void AnimationState::dropQueue(Track& t) {
  for (const TrackEntryPtr& queued : t.queue) retire(*queued);
  t.queue.clear();
}

void AnimationState::ClearTrack(int index) {
  posed();
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::ClearTrack, {.track = index});
  if (index < 0 || static_cast<std::size_t>(index) >= m_tracks.size()) return;
  Track& t = m_tracks[static_cast<std::size_t>(index)];
  dropQueue(t);
  endCurrent(t);
  t.wait = 0.0f;
  drain();
}

void AnimationState::ClearTracks() {
  posed();
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::ClearTracks);
  for (Track& t : m_tracks) {
    dropQueue(t);
    endCurrent(t);
    t.wait = 0.0f;
  }
  drain();
}

TrackEntryPtr AnimationState::GetCurrent(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= m_tracks.size()) return nullptr;
  return m_tracks[static_cast<std::size_t>(index)].current;
}

void AnimationState::Update(float delta) {
  const float scaled = delta * m_timeScale;
  m_clock += scaled;
  // Most of a board's skeletons hold finished clips: with no track to visit
  // and nothing to raise, the update is the clock alone.
  if (!m_busyStale && m_busyTracks == 0 && m_pending.empty()) return;
  // Out of line, so that the clock-only update stays a short call.
  const auto tracks = [this, scaled]() __attribute__((noinline)) {
    if (m_busyStale) {
      m_busyStale = false;
      m_busyTracks = 0;
      for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        if (busy(m_tracks[i])) m_busyTracks |= std::uint32_t{1} << i;
      }
    }
    bool moved = false;
    // No callback runs before `drain`: only a track's own step changes it.
    for (std::uint32_t left = m_busyTracks; left != 0; left &= left - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(left));
      Track& t = m_tracks[i];
      moved |= updateTrack(t, scaled);
      if (!busy(t)) m_busyTracks &= ~(std::uint32_t{1} << i);
    }
    if (moved) m_poseSerial = ++s_poseSerials;  // the tracks' bits are up to date
    if (!m_pending.empty()) drain();
  };
  tracks();
}

// Answers whether the track's pose may have moved.
bool AnimationState::updateTrack(Track& t, float delta) {
  if (!t.current) return false;
  bool moved = false;
  if (t.wait > 0.0f) {
    t.wait -= delta;
    if (t.wait > 0.0f) return false;
    delta = -t.wait;
    t.wait = 0.0f;
    moved = true;
  }
  // No callback runs before `drain`, so the track's own hold keeps these alive.
  TrackEntry& current = *t.current;
  if (!current.m_settled) {
    const float from = current.m_lastTime;
    current.m_trackTime += delta * current.m_timeScale;
    const float to = current.m_trackTime;
    if (!s_shortSteps || !quietOnce(current, from, to)) advance(t.current, from, to);
    // An empty entry is not in the pose: its time alone leaves the pose standing.
    if (!s_shortSteps || !current.IsEmptyAnimation()) moved = true;
  }
  t.held = current.m_settled;
  if (t.queue.empty() || current.TrackTime() < t.queue.front()->m_delay) return moved;
  TrackEntryPtr next = std::move(t.queue.front());
  t.queue.pop_front();
  // One empty entry giving way to another leaves the pose as it stands.
  const bool clip = !s_shortSteps || !current.IsEmptyAnimation() || !next->IsEmptyAnimation();
  next->m_trackTime = current.TrackTime() - next->m_delay;
  endCurrent(t);
  start(t, std::move(next));
  advance(t.current, t.current->m_lastTime, t.current->m_trackTime);
  t.held = t.current->m_settled;
  return moved || clip;
}

// A step of an entry that plays once, short of its end and with no key
// left after `from`, raises nothing and leaves it unsettled: it only moves
// the entry's time, as `advance` would have. Most steps of a board's clips
// and empty entries are such steps.
bool AnimationState::quietOnce(TrackEntry& entry, float from, float to) const {
  if (entry.m_loop || !(to < entry.CompleteTime())) return false;
  // Keys are sorted by time: none lies after the last one.
  if (entry.m_animation != nullptr && !entry.m_animation->events.empty() &&
      !(entry.m_animation->events.back().time <= from))
    return false;
  entry.m_lastTime = to;
  entry.m_settled = false;
  entry.m_heldFrom = m_clock;
  return true;
}

// Raises the keys and completions an entry passes between two track times.
void AnimationState::advance(const TrackEntryPtr& entryPtr, float from, float to) {
  static const std::vector<SkeletonEventKey> kNoKeys;
  TrackEntry& entry = *entryPtr;
  entry.m_lastTime = to;
  const float end = entry.CompleteTime();
  const auto& keys = entry.m_animation != nullptr ? entry.m_animation->events : kNoKeys;
  const bool looping = entry.m_loop && end > 0.0f;
  // Keys are sorted by time: an entry that plays once and is past its end and
  // its last key has nothing left to raise, however long it is held.
  entry.m_settled = !entry.m_loop && to >= end && (keys.empty() || to >= keys.back().time);
  entry.m_heldFrom = m_clock;
  if (looping && keys.empty()) {
    // Loop ends lie at or past `m_quietUntil` from `m_quietFrom` on, as long
    // as time only moves forward.
    if (from == entry.m_quietFrom && to >= from && to < entry.m_quietUntil) {
      entry.m_quietFrom = to;
      return;
    }
    entry.m_quietFrom = to;
    entry.m_quietUntil = end * static_cast<float>(static_cast<int>(std::floor(std::max(to, 0.0f) / end))) + end;
  }
  if (!looping && from >= end && (keys.empty() || from >= keys.back().time)) return;
  const int firstLoop = looping ? static_cast<int>(std::floor(std::max(from, 0.0f) / end)) : 0;
  const int lastLoop = looping ? std::min(static_cast<int>(std::floor(to / end)), firstLoop + kMaxLoopsPerUpdate) : 0;
  for (int loop = firstLoop; loop <= lastLoop; ++loop) {
    const float base = end * static_cast<float>(loop);
    for (const SkeletonEventKey& key : keys) {
      const float at = base + key.time;
      if (at > from && at <= to) m_pending.push_back({Note::Event, entryPtr, {&m_data->Events()[key.event], key.time}});
    }
    const float loopEnd = base + end;
    if (loopEnd > from && loopEnd <= to) {
      entry.m_completed = true;
      m_pending.push_back({Note::Complete, entryPtr, {}});
    }
  }
}

SkeletonCallLog::Call AnimationState::noteCall(Note note) {
  switch (note) {
    case Note::Start:
      return SkeletonCallLog::Call::Start;
    case Note::Complete:
      return SkeletonCallLog::Call::Complete;
    case Note::End:
      return SkeletonCallLog::Call::End;
    case Note::Event:
      break;
  }
  return SkeletonCallLog::Call::Event;
}

void AnimationState::drain() {
  if (m_draining || m_pending.empty()) return;
  m_draining = true;
  // A callback may set or queue, which appends here: index, never iterate.
  while (m_pendingHead < m_pending.size()) {
    Pending p = std::move(m_pending[m_pendingHead]);
    ++m_pendingHead;
    if (!p.entry) continue;
    TrackEntry& e = *p.entry;
    if (SkeletonCallLog::Recording()) {
      m_log->Add(noteCall(p.note),
                 {.track = e.TrackIndex(),
                  .name = e.AnimationName(),
                  .event = p.event.data != nullptr ? &p.event.data->name : nullptr});
    }
    // A raise takes a hold on its list: not worth it for a list nobody joined.
    switch (p.note) {
      case Note::Start:
        if (m_start.Count() != 0) m_start.Raise(e);
        break;
      case Note::Complete:
        if (m_complete.Count() != 0) m_complete.Raise(e);
        break;
      case Note::End:
        if (m_end.Count() != 0) m_end.Raise(e);
        break;
      case Note::Event:
        if (m_event.Count() != 0) m_event.Raise(e, p.event);
        break;
    }
  }
  m_pending.clear();
  m_pendingHead = 0;
  m_draining = false;
}

void AnimationState::buildPose(std::vector<SkeletonTrackPose>& pose) const {
  pose.clear();
  for (std::uint32_t left = m_clipTracks; left != 0; left &= left - 1) {
    const int track = std::countr_zero(left);
    const TrackEntry* e = m_tracks[static_cast<std::size_t>(track)].current.get();
    float time = e->m_trackTime;  // a settled entry's clip plays once and is past its end: clamped below
    const float d = e->m_animation->duration;
    if (e->m_loop && d > 0.0f) time = std::fmod(time, d);
    if (!e->m_loop) time = std::min(time, d);
    pose.push_back({track, e->m_animation->name, time});
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  if (skeleton.m_poseSerial != m_poseSerial) {
    buildPose(skeleton.m_pose);
    skeleton.m_poseSerial = m_poseSerial;
  }
  ++skeleton.m_applyCount;
}

// ---- skeleton ----------------------------------------------------------------------

Skeleton::Skeleton(SkeletonData::Ptr data, std::shared_ptr<SkeletonCallLog> log)
    : m_data(std::move(data)), m_log(std::move(log)), m_skin(m_data->DefaultSkin()) {
  m_pose.reserve(kReadyTracks);  // one clip a track at most
}

bool Skeleton::SetSkin(std::string_view name) {
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::SetSkin, {.name = name});
  if (!m_data->HasSkin(name)) {
    Log::Warning("[Platform] Skeleton.SetSkin(): no skin \"" + std::string(name) + "\" in " + m_data->Name());
    return false;
  }
  m_skin = std::string(name);
  return true;
}

void Skeleton::SetSlotsToSetupPose() {
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::SetSlotsToSetupPose);
  m_pose.clear();
  m_poseSerial = 0;
}

// ---- component ---------------------------------------------------------------------

SkeletonAnimation& SkeletonAnimation::NewSkeletonAnimationGameObject(SkeletonData::Ptr data, const std::string& name) {
  World& world = *World::Current();
  GameObject& object = world.CreateInactiveObject(name);
  auto& anim = world.AddComponent<SkeletonAnimation>(object);
  anim.SetSkeletonData(std::move(data));
  anim.Initialize(false);
  world.SetActive(object, true);
  return anim;
}

void SkeletonAnimation::Initialize(bool overwrite) {
  if (IsValid() && !overwrite) return;
  // A copy of a template may be set up before it wakes.
  if (!m_data && !m_skeletonDataAddress.empty()) {
    m_data = LoadByAddress(m_skeletonDataAddress);
    m_dataFromAddress = m_data != nullptr;
  }
  if (!m_data) {
    Log::Warning("[Platform] SkeletonAnimation.Initialize(): " + GetGameObject().Name() + " has no skeleton data");
    return;
  }
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::Initialize);
  m_skeleton.emplace(m_data, m_log);
  m_state.emplace(m_data, m_log);
  ++m_stateSerial;
}

SkeletonData::Ptr SkeletonAnimation::LoadByAddress(std::string_view address) {
  const ContentService* content = ContentService::Current();
  const CatalogEntry* entry = content != nullptr ? content->Catalog().Find(address) : nullptr;
  if (entry == nullptr || entry->type != "SkeletonData") {
    Log::Error("[Platform] SkeletonAnimation: no skeleton data at \"" + std::string(address) + "\"");
    return nullptr;
  }
  // Every skeleton naming the same unchanged file shares one copy.
  return SkeletonData::Load(content->Catalog().PathOf(*entry));
}

bool SkeletonAnimation::CopyStateFrom(const Component& source) {
  // Only the data is carried here; the fields are left to the copy's walk,
  // so a field added to the list is copied without a word here.
  const auto& from = static_cast<const SkeletonAnimation&>(source);
  if (from.m_dataFromAddress) {
    m_data = from.m_data;
    m_dataFromAddress = true;
  }
  return false;
}

void SkeletonAnimation::Awake() {
  if (m_data || !m_skeletonDataAddress.empty()) Initialize(false);
}

void SkeletonAnimation::OnEnable() {
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::Enable);
}

void SkeletonAnimation::OnDisable() {
  if (SkeletonCallLog::Recording()) m_log->Add(SkeletonCallLog::Call::Disable);
  if (!m_clearStateOnDisable || !m_state) return;
  m_state->ClearTracks();
  m_skeleton->SetSlotsToSetupPose();
}

void SkeletonAnimation::Update() {
  if (!m_state) return;
  ++m_updateCount;
  m_state->Update(static_cast<float>(Time::DeltaTime()) * m_timeScale);
}

void SkeletonAnimation::LateUpdate() {
  if (m_state) m_state->Apply(*m_skeleton);
}

}  // namespace platform
