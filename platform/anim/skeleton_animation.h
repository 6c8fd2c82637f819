#pragma once
// A 2D skeletal animation, timing-only: a skeleton wearing one skin, and an
// animation state of numbered tracks that play the data's animations on
// the game clock. Nothing is drawn; the applied pose (animation and time
// per track) and every call are kept so tests and a drawing backend read
// the same thing.
//
// Track rules:
// - `SetAnimation` replaces the track's entry at once (the old one ends)
//   and drops what was queued; the new entry starts inside the call.
// - `AddAnimation` queues after the track's last entry; on an empty track
//   it starts inside the call. A delay above 0 counts from the start of
//   the previous entry; 0 or less counts back from the previous entry's
//   end (its duration, the next loop end of a loop, or at once for an
//   empty entry).
// - An empty entry eases back to the setup pose over its mix duration and
//   completes when that has passed; an animation completes when its
//   duration has passed (a loop at every loop end). A finished non-looping
//   entry holds its last pose until something replaces it.
// - Events fire when the track time passes their key; callbacks raised
//   during a call or an update run once the state is consistent again, in
//   order, so a callback may set or queue on any track.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/skeleton_data.h"
#include "platform/core/listeners.h"
#include "platform/object/object.h"

namespace platform {

// The record of what a skeleton was asked and what it raised, newest last;
// the oldest lines go past `kCapacity`. Recording is on by default; a run
// that measures allocations turns it off for the whole process.
//
// A call is kept as its raw values and written out as a line only when the
// lines are read, so recording formats nothing. Names are kept once each in
// the log (a skeleton plays a handful), so a warm recorder allocates
// nothing either.
class SkeletonCallLog {
 public:
  static constexpr std::size_t kCapacity = 512;
  enum class Call : std::uint8_t {
    SetAnimation,
    AddAnimation,
    SetEmptyAnimation,
    AddEmptyAnimation,
    ClearTrack,
    ClearTracks,
    Start,
    Complete,
    End,
    Event,
    SetSkin,
    SetSlotsToSetupPose,
    Initialize,
    Enable,
    Disable,
  };
  // What one line needs; which fields count depends on the call.
  struct Values {
    int track = 0;
    std::string_view name;               // the animation, the skin
    const std::string* event = nullptr;  // a raised event's name
    bool loop = false;
    float first = 0.0f;   // the mix of an empty entry, or a queued clip's delay
    float second = 0.0f;  // the delay of a queued empty entry
  };

  static bool Recording() { return s_recording; }
  static void SetRecording(bool on) { s_recording = on; }
  void Add(Call call, const Values& values);
  void Add(Call call);
  // The lines, oldest first, written out now.
  std::vector<std::string> Lines() const;
  int Count(std::string_view line) const;
  void Clear() {
    m_records.clear();
    m_oldest = 0;
    m_names.clear();
  }

 private:
  static constexpr std::uint16_t kNoName = 0xffff;
  static constexpr std::size_t kMaxNames = 4 * kCapacity;
  struct Record {
    Call call;
    bool loop;
    std::uint16_t name;
    std::uint16_t event;
    int track;
    float first;
    float second;
  };
  std::uint16_t nameIndex(std::string_view name);
  void dropUnusedNames();
  void write(const Record& record, std::string& out) const;

  std::vector<Record> m_records;  // a ring once full: m_oldest is its start
  std::size_t m_oldest = 0;
  std::vector<std::string> m_names;
  static inline bool s_recording = true;
};

// Turns recording off while it lives and puts it back as it was. The game
// records nothing (every board unit carries a skeleton, and the log is for
// tests), so a warm frame formats no line; a run that stands for the game
// records nothing either.
class SkeletonRecordingOff {
 public:
  SkeletonRecordingOff() : m_was(SkeletonCallLog::Recording()) { SkeletonCallLog::SetRecording(false); }
  ~SkeletonRecordingOff() { SkeletonCallLog::SetRecording(m_was); }
  SkeletonRecordingOff(const SkeletonRecordingOff&) = delete;
  SkeletonRecordingOff& operator=(const SkeletonRecordingOff&) = delete;

 private:
  bool m_was;
};

class TrackEntry;
class AnimationState;
struct TrackEntryBlock;

// A counted hold on a track entry, shaped like a shared pointer. The runtime
// runs on one thread, so the count is a plain integer: atomic counts cost on
// every copy, and a busy board sets and queues clips on every unit each frame.
// The last hold frees the entry, wherever it is.
class TrackEntryPtr {
 public:
  TrackEntryPtr() = default;
  TrackEntryPtr(std::nullptr_t) {}  // NOLINT: reads as a null pointer, as before
  TrackEntryPtr(const TrackEntryPtr& other) : m_entry(other.m_entry) { hold(); }
  TrackEntryPtr(TrackEntryPtr&& other) noexcept : m_entry(other.m_entry) { other.m_entry = nullptr; }
  TrackEntryPtr& operator=(const TrackEntryPtr& other) {
    TrackEntryPtr(other).swap(*this);
    return *this;
  }
  TrackEntryPtr& operator=(TrackEntryPtr&& other) noexcept {
    TrackEntryPtr(std::move(other)).swap(*this);
    return *this;
  }
  TrackEntryPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }
  ~TrackEntryPtr() { release(); }

  TrackEntry* get() const { return m_entry; }
  TrackEntry& operator*() const { return *m_entry; }
  TrackEntry* operator->() const { return m_entry; }
  explicit operator bool() const { return m_entry != nullptr; }
  long use_count() const;
  void reset() { TrackEntryPtr().swap(*this); }
  void swap(TrackEntryPtr& other) noexcept { std::swap(m_entry, other.m_entry); }
  friend bool operator==(const TrackEntryPtr& a, const TrackEntryPtr& b) { return a.m_entry == b.m_entry; }
  friend bool operator==(const TrackEntryPtr& a, std::nullptr_t) { return a.m_entry == nullptr; }

 private:
  friend class AnimationState;
  static TrackEntryPtr make();
  // Takes over the one hold an entry was made with.
  static TrackEntryPtr adopt(TrackEntry* entry) {
    TrackEntryPtr made;
    made.m_entry = entry;
    return made;
  }
  static void free(TrackEntry* entry);
  void hold();
  void release();
  TrackEntry* m_entry = nullptr;
};

class TrackEntry {
 public:
  static constexpr const char* kEmptyName = "<empty>";

  int TrackIndex() const { return m_track; }
  const SkeletonAnimationData* Animation() const { return m_animation; }
  const std::string& AnimationName() const;
  bool IsEmptyAnimation() const { return m_animation == nullptr; }
  bool Loop() const { return m_loop; }
  float Delay() const { return m_delay; }
  float MixDuration() const { return m_mixDuration; }
  void SetMixDuration(float mix);
  float TrackTime() const;
  void SetTrackTime(float time);
  // Per-entry playback rate and the mix thresholds of attachments, events
  // and draw order (kept for whoever poses the skeleton).
  float TimeScale() const { return m_timeScale; }
  void SetTimeScale(float scale);
  float AttachmentThreshold() const { return m_attachmentThreshold; }
  void SetAttachmentThreshold(float t) { m_attachmentThreshold = t; }
  float EventThreshold() const { return m_eventThreshold; }
  void SetEventThreshold(float t) { m_eventThreshold = t; }
  float DrawOrderThreshold() const { return m_drawOrderThreshold; }
  void SetDrawOrderThreshold(float t) { m_drawOrderThreshold = t; }
  float AnimationEnd() const { return m_animationEnd; }
  void SetAnimationEnd(float end) { m_animationEnd = end; }
  // Seconds until completion: the duration, or the mix of an empty entry.
  float CompleteTime() const { return m_animation != nullptr ? m_animation->duration : m_mixDuration; }
  bool IsStarted() const { return m_started; }
  bool IsComplete() const { return m_completed; }
  // Left its track: replaced, cleared, or dropped from the queue.
  bool IsEnded() const { return m_ended; }

 private:
  friend class AnimationState;
  int m_track = 0;
  const SkeletonAnimationData* m_animation = nullptr;
  bool m_loop = false;
  float m_delay = 0.0f;
  float m_mixDuration = 0.0f;
  float m_trackTime = 0.0f;
  float m_timeScale = 1.0f;
  float m_attachmentThreshold = 0.0f;
  float m_eventThreshold = 0.0f;
  float m_drawOrderThreshold = 0.0f;
  float m_animationEnd = -1.0f;
  float m_lastTime = -1.0f;  // nothing applied yet: keys at 0 still fire
  bool m_started = false;
  bool m_completed = false;
  bool m_ended = false;
  // Plays once, is past its end and its last key: nothing is left to raise
  // and the pose stands. An update does not visit it: its time runs with its
  // state's clock from `m_heldFrom`, read when asked for.
  bool m_settled = false;
  double m_heldFrom = 0.0;
  // A looping clip without keys raises nothing until its next loop end: an
  // update from `m_quietFrom` to a time short of `m_quietUntil` only moves
  // its time (a unit's idle loop is most of a board's clips).
  float m_quietFrom = 0.0f;
  float m_quietUntil = -std::numeric_limits<float>::infinity();
  std::uint32_t m_slot = 0;  // its place in the state's list of entries; kept when reused
  AnimationState* m_owner = nullptr;  // the state that made it, while that state lives

  friend class TrackEntryPtr;
  std::uint32_t m_holds = 0;  // not copied when an entry is reset for reuse
  // The block of ready entries it was made in, or none (made on its own);
  // kept when the entry is reset for reuse.
  TrackEntryBlock* m_block = nullptr;
};

inline long TrackEntryPtr::use_count() const { return m_entry != nullptr ? m_entry->m_holds : 0; }
inline void TrackEntryPtr::hold() {
  if (m_entry != nullptr) ++m_entry->m_holds;
}
inline void TrackEntryPtr::release() {
  if (m_entry != nullptr && --m_entry->m_holds == 0) free(m_entry);
  m_entry = nullptr;
}

struct SkeletonEvent {
  const SkeletonEventData* data = nullptr;
  float time = 0.0f;
  std::int32_t Int() const { return data != nullptr ? data->intValue : 0; }
  const std::string& String() const;
};

// What one track shows after `Apply`.
struct SkeletonTrackPose {
  int track = 0;
  std::string_view animation;  // the data's own name: valid while the skeleton lives
  float time = 0.0f;
};

class Skeleton;

class AnimationState {
 public:
  // What a state makes ready for its usual clips (a few tracks, each with a
  // clip and the empty entries queued behind it). An object that a pool
  // makes during play takes its first clips a few frames later; made with
  // the state, those frames allocate nothing, and an object that comes back
  // from its pool has them still.
  static constexpr std::size_t kReadyEntries = 12;
  static constexpr std::size_t kReadyTracks = 6;
  static constexpr std::size_t kReadyNotes = 32;

  // Off: every step of an entry takes the whole of `advance`, and every
  // step of a track builds the pose again (the plain form the short steps
  // must behave exactly like).
  static inline bool s_shortSteps = true;

  using EntryListeners = ListenerList<TrackEntry&>;
  using EventListeners = ListenerList<TrackEntry&, const SkeletonEvent&>;

  AnimationState(SkeletonData::Ptr data, std::shared_ptr<SkeletonCallLog> log);
  // Its entries know it (a time edit makes its pose stale): it stays in place.
  friend class TrackEntry;
  AnimationState(const AnimationState&) = delete;
  AnimationState& operator=(const AnimationState&) = delete;
  ~AnimationState();

  // An unknown name logs a warning and answers none.
  TrackEntryPtr SetAnimation(int track, std::string_view name, bool loop);
  TrackEntryPtr AddAnimation(int track, std::string_view name, bool loop, float delay);
  TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
  TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
  // `SetEmptyAnimation(track, mix)` and then `AddEmptyAnimation(track, mix,
  // 0)`, with the same entries, notes and record; answers the queued entry.
  // A track that holds nothing yet takes both in one step: every unit's
  // player empties each of its tracks so when it is made.
  TrackEntryPtr SetEmptyThenQueueEmpty(int track, float mixDuration);
  void ClearTrack(int track);
  void ClearTracks();
  TrackEntryPtr GetCurrent(int track) const;
  int TrackCount() const { return static_cast<int>(m_tracks.size()); }

  void Update(float delta);
  void Apply(Skeleton& skeleton) const;

  float TimeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale; }

  EntryListeners& Start() { return m_start; }
  EntryListeners& Complete() { return m_complete; }
  EntryListeners& End() { return m_end; }
  EventListeners& Event() { return m_event; }

 private:
  // What waits on a track behind its current entry, oldest first. A queue
  // holds a few entries at most, so they sit inside the track: a state's
  // tracks are made without a heap block apiece (every unit empties five as
  // it is set up). More than fit move to the heap and stay there, so a warm
  // frame that queues as many again allocates nothing.
  class EntryQueue {
   public:
    bool empty() const { return size() == 0; }
    std::size_t size() const { return m_spilled ? m_heap.size() : m_size; }
    TrackEntryPtr& front() { return *begin(); }
    const TrackEntryPtr& back() const { return *(end() - 1); }
    TrackEntryPtr* begin() { return m_spilled ? m_heap.data() : m_inline; }
    TrackEntryPtr* end() { return begin() + size(); }
    const TrackEntryPtr* begin() const { return m_spilled ? m_heap.data() : m_inline; }
    const TrackEntryPtr* end() const { return begin() + size(); }
    void push_back(TrackEntryPtr entry);
    void pop_front();
    void clear();

   private:
    static constexpr std::size_t kInline = 4;
    TrackEntryPtr m_inline[kInline];
    std::vector<TrackEntryPtr> m_heap;  // every entry, once more than fit inside came at once
    std::uint32_t m_size = 0;           // the entries inside, before that
    bool m_spilled = false;
  };
  // Containers here keep their capacity: a busy board sets and queues clips on
  // every unit each frame, and a warm frame must not allocate.
  struct Track {
    TrackEntryPtr current;
    EntryQueue queue;
    float wait = 0.0f;                 // an entry added to an empty track with a delay
    // The current entry is settled: with nothing queued, an update skips the
    // track without reaching for the entry. Most tracks of a board's units
    // hold a finished clip or an empty entry most of the time.
    bool held = false;
  };
  enum class Note { Start, Complete, End, Event };
  static SkeletonCallLog::Call noteCall(Note note);
  struct Pending {
    Note note;
    TrackEntryPtr entry;
    SkeletonEvent event;
  };

  Track* track(int index, const char* operation);
  TrackEntryPtr makeEntry(int track, const SkeletonAnimationData* animation, bool loop, float mix);
  const SkeletonAnimationData* find(std::string_view name, const char* operation) const;
  TrackEntryPtr set(int index, TrackEntryPtr entry);
  TrackEntryPtr add(int index, TrackEntryPtr entry, float delay);
  float queueDelay(const Track& t, float delay) const;
  void retire(TrackEntry& entry);
  void endCurrent(Track& t);
  void dropQueue(Track& t);
  void start(Track& t, TrackEntryPtr entry);
  void advance(const TrackEntryPtr& entry, float from, float to);
  bool quietOnce(TrackEntry& entry, float from, float to) const;
  bool updateTrack(Track& t, float delta);
  void posed() {
    m_poseSerial = ++s_poseSerials;
    m_busyStale = true;
  }
  // Whether an update has anything to do on the track.
  static bool busy(const Track& t) { return t.current && !(t.held && t.queue.empty()); }
  // Brings a settled entry's time up to now and wakes it: it is visited by
  // every update again (a time, scale or mix edit may give it work).
  void wake(TrackEntry& entry);
  void drain();
  void buildPose(std::vector<SkeletonTrackPose>& pose) const;

  SkeletonData::Ptr m_data;
  std::shared_ptr<SkeletonCallLog> m_log;
  // The lists below start in room made in the block of the state's ready
  // entries: a state made for a unit (one a brick) takes one heap block for
  // its entries and its lists together. A list that outgrows its room moves
  // to the heap and keeps that. The state holds the block for itself as well
  // as through its entries, and lets go of it after the lists are gone.
  friend struct TrackEntryBlock;
  static constexpr std::size_t kRoomBytes = kReadyTracks * sizeof(Track) + kReadyNotes * sizeof(Pending) +
                                            kReadyEntries * (sizeof(TrackEntryPtr) + sizeof(std::uint32_t)) +
                                            4 * alignof(std::max_align_t);
  struct ReadyHold {
    explicit ReadyHold(TrackEntryBlock* made) : block(made) {}
    ReadyHold(const ReadyHold&) = delete;
    ReadyHold& operator=(const ReadyHold&) = delete;
    ~ReadyHold();
    TrackEntryBlock* block;
  };
  static TrackEntryBlock* makeReady();
  static void* roomIn(TrackEntryBlock& block);
  ReadyHold m_ready;
  std::pmr::monotonic_buffer_resource m_arena;
  std::pmr::vector<Track> m_tracks;
  float m_timeScale = 1.0f;
  double m_clock = 0.0;  // the scaled time every update has added
  std::pmr::vector<Pending> m_pending;  // raised in order from m_pendingHead; emptied when drained
  std::size_t m_pendingHead = 0;
  bool m_draining = false;
  // Every entry this state made, and the places in it of those that ended,
  // in the order they ended. An ended entry that only `m_entries` still holds is seen by
  // nobody, so the next set or add reuses it; a busy board sets and queues on
  // every unit each frame, so that search looks at ended entries only.
  std::pmr::vector<TrackEntryPtr> m_entries;
  std::pmr::vector<std::uint32_t> m_endedSlots;
  // Names the pose the tracks stand in now: a new number, unique in the
  // process, after every call, time edit or update that may move it. A board
  // at rest holds finished clips on most units, and `Apply` builds again only
  // for a skeleton whose pose carries another number.
  std::uint64_t m_poseSerial = 0;
  static inline std::uint64_t s_poseSerials = 0;
  // The tracks an update visits, one bit a track (there are `kMaxTracks` at
  // most): most tracks of a unit at rest are empty or hold a finished clip.
  // Worked out again after any call or time edit that may change them.
  std::uint32_t m_busyTracks = 0;
  bool m_busyStale = true;
  // The tracks whose current entry plays a clip, one bit a track: the pose
  // lists only those (most tracks of a unit hold an empty entry).
  std::uint32_t m_clipTracks = 0;
  std::uint32_t trackBit(const Track& t) const {
    return std::uint32_t{1} << static_cast<std::uint32_t>(&t - m_tracks.data());
  }
  EntryListeners m_start;
  EntryListeners m_complete;
  EntryListeners m_end;
  EventListeners m_event;
};

class Skeleton {
 public:
  Skeleton(SkeletonData::Ptr data, std::shared_ptr<SkeletonCallLog> log);

  const SkeletonData& Data() const { return *m_data; }
  const std::string& Skin() const { return m_skin; }
  // A name the data has no skin of logs a warning and changes nothing.
  bool SetSkin(std::string_view name);
  void SetSlotsToSetupPose();
  const std::vector<SkeletonTrackPose>& Pose() const { return m_pose; }
  int ApplyCount() const { return m_applyCount; }

 private:
  friend class AnimationState;
  SkeletonData::Ptr m_data;
  std::shared_ptr<SkeletonCallLog> m_log;
  std::string m_skin;
  std::vector<SkeletonTrackPose> m_pose;
  std::uint64_t m_poseSerial = 0;  // the state's number of the pose applied; 0: none
  int m_applyCount = 0;
};

// The component: updates its state by the game clock in its per-frame hook
// and applies it to the skeleton in its late hook.
class SkeletonAnimation final : public Component {
 public:
  // A new active object carrying an initialised skeleton of `data`.
  static SkeletonAnimation& NewSkeletonAnimationGameObject(SkeletonData::Ptr data, const std::string& name);

  void SetSkeletonData(SkeletonData::Ptr data) {
    m_data = std::move(data);
    m_dataFromAddress = false;
  }
  const SkeletonData::Ptr& GetSkeletonData() const { return m_data; }
  // The catalogue address of the skeleton data (an entry of type
  // "SkeletonData") a template names; `Awake` loads it when no data was set
  // in code (and so does `Initialize`, for a copy set up before it wakes),
  // so a copy of the template plays its animations.
  const std::string& SkeletonDataAddress() const { return m_skeletonDataAddress; }
  void SetSkeletonDataAddress(std::string address) {
    if (address != m_skeletonDataAddress) m_dataFromAddress = false;
    m_skeletonDataAddress = std::move(address);
  }
  // The data at a catalogue address of the current content service, shared
  // by every skeleton that names it while one holds it; none, with one log
  // line, for an unknown address or an entry of another type or a bad file.
  static SkeletonData::Ptr LoadByAddress(std::string_view address);
  // Builds the skeleton and state from the data (again with `overwrite`).
  // Without data it logs and stays invalid.
  void Initialize(bool overwrite);
  bool IsValid() const { return m_state.has_value(); }
  // Advances each time `Initialize` makes a new state, so a listener knows
  // whether the state it joined is still the one in use.
  std::uint32_t StateSerial() const { return m_stateSerial; }
  AnimationState* GetAnimationState() const { return m_state ? &*m_state : nullptr; }
  Skeleton* GetSkeleton() const { return m_skeleton ? &*m_skeleton : nullptr; }
  bool ClearStateOnDisable() const { return m_clearStateOnDisable; }
  void SetClearStateOnDisable(bool clear) { m_clearStateOnDisable = clear; }
  float TimeScale() const { return m_timeScale; }
  void SetTimeScale(float scale) { m_timeScale = scale; }

  SkeletonCallLog& Calls() { return *m_log; }
  int UpdateCount() const { return m_updateCount; }

  // A copy takes the source's fields and, when the source's data was read
  // from the address they name, that data too: the copy would read the
  // same shared data again. Data set in code stays the source's own, as
  // with a copy of the fields alone.
  bool CopyStateFrom(const Component& source) override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void LateUpdate() override;

 private:
  SkeletonData::Ptr m_data;
  std::string m_skeletonDataAddress;
  std::shared_ptr<SkeletonCallLog> m_log = std::make_shared<SkeletonCallLog>();
  // Held in place rather than behind pointers: every frame visits each
  // skeleton twice, and one hop less per visit shows on a full board. As
  // through a pointer, a const component still hands out what it plays.
  mutable std::optional<Skeleton> m_skeleton;
  mutable std::optional<AnimationState> m_state;
  bool m_clearStateOnDisable = false;
  // `m_data` is the one read from `m_skeletonDataAddress`.
  bool m_dataFromAddress = false;
  float m_timeScale = 1.0f;
  int m_updateCount = 0;
  std::uint32_t m_stateSerial = 0;

 public:
  FIELDS(m_clearStateOnDisable, m_timeScale, m_skeletonDataAddress)
};

}  // namespace platform
