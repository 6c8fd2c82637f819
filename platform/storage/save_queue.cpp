#include "platform/storage/save_queue.h"
#include "platform/storage/save_settle.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {
namespace {

// How long a failed write waits before its next try when nothing else is
// written meanwhile.
constexpr std::chrono::seconds kRetry{2};

}  // namespace

SaveQueue& SaveQueue::Shared() {
  static SaveQueue queue;
  [[maybe_unused]] static const int handlers =
      ::pthread_atfork([] { Shared().BeforeFork(); }, [] { Shared().AfterForkInParent(); },
                       [] { Shared().AfterForkInChild(); });
  return queue;
}

SaveQueue::~SaveQueue() {
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    m_state.stop = true;
  }
  m_state.wake.notify_one();
  if (m_state.writer.joinable()) m_state.writer.join();
}

SaveQueue::Ticket SaveQueue::Submit(std::filesystem::path file, std::string bytes) {
  return push(Job{std::move(file), std::make_shared<const std::string>(std::move(bytes)), {}, 0});
}

SaveQueue::Ticket SaveQueue::Submit(std::filesystem::path file, std::function<std::string()> makeText) {
  return push(Job{std::move(file), nullptr, std::move(makeText), 0});
}

SaveQueue::Ticket SaveQueue::push(Job job) {
  State& state = m_state;
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    ticket = job.ticket = ++state.last;
    if (StorageFault::Raised()) {
      // The game is stopping over a file it cannot read: nothing is written.
      state.durable = std::max(state.durable, ticket);
      return ticket;
    }
    state.jobs.push_back(std::move(job));
    if (!state.writer.joinable()) state.writer = std::thread([&state] { Run(state); });
  }
  state.wake.notify_one();
  return ticket;
}

std::optional<std::string> SaveQueue::Pending(const std::filesystem::path& file) const {
  Job newest;
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    const auto find = [&file](const std::deque<Job>& jobs) {
      return std::find_if(jobs.rbegin(), jobs.rend(), [&file](const Job& j) { return j.file == file; });
    };
    if (const auto queued = find(m_state.jobs); queued != m_state.jobs.rend()) {
      newest = *queued;
    } else if (const auto written = find(m_state.writing); written != m_state.writing.rend()) {
      newest = *written;
    } else if (const auto unsaved = find(m_state.unsaved); unsaved != m_state.unsaved.rend()) {
      newest = *unsaved;
    } else {
      return std::nullopt;
    }
  }
  if (newest.bytes) return *newest.bytes;
  return newest.make();
}

namespace {
// Main thread only: whether a settling runtime runs.
bool g_settling = false;
}  // namespace

void SetSaveSettling(bool settling) {
  if (settling == g_settling) return;
  g_settling = settling;
  if (settling) SaveQueue::Shared().Drain();  // what is queued now is settled
}

bool SaveQueue::IsDurable(Ticket ticket) {
  bool durable = false;
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    durable = (g_settling ? m_settled : m_state.durable) >= ticket;
    failed = !m_state.failures.empty();
  }
  if (failed) LogFailures();
  return durable;
}

void SaveQueue::Drain() {
  {
    State& state = m_state;
    std::unique_lock<std::mutex> lock(state.mutex);
    const Ticket last = state.last;
    state.idle.wait(lock, [&] { return state.durable >= last; });
    m_settled = last;
  }
  LogFailures();
}

SaveQueue::Ticket SaveQueue::LastTicket() const {
  std::lock_guard<std::mutex> lock(m_state.mutex);
  return m_state.last;
}

void SaveQueue::LogFailures() {
  if (!m_state.failed.load(std::memory_order_acquire)) return;
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    failures.swap(m_state.failures);
    m_state.failed.store(false, std::memory_order_relaxed);
  }
  for (const std::string& line : failures) Log::Error(line);
  if (m_notice && !failures.empty()) {
    const std::function<void(const std::string&)> notice = std::move(m_notice);
    m_notice = nullptr;
    notice(failures.front());
  }
}

void SaveQueue::SetFailureNotice(std::function<void(const std::string&)> notice) { m_notice = std::move(notice); }

std::size_t SaveQueue::Unsaved() const {
  std::lock_guard<std::mutex> lock(m_state.mutex);
  return m_state.unsaved.size();
}

void SaveQueue::BeforeFork() {
  State& state = m_state;
  std::unique_lock<std::mutex> lock(state.mutex);
  state.idle.wait(lock, [&] { return state.jobs.empty() && state.durable >= state.last; });
  lock.release();  // held across the fork; the handlers after it let go
}

void SaveQueue::AfterForkInParent() { m_state.mutex.unlock(); }

void SaveQueue::AfterForkInChild() {
  // The child has this thread only. The parent's writer, the lock this
  // thread holds and the parent's waits on the wake-ups are not in this
  // process: those four are made anew in place, never unlocked, joined or
  // destroyed (a wake-up with a waiter that is not there may not be). The
  // queue itself is empty and its tickets carry on; the child's first save
  // starts its own writer.
  std::construct_at(&m_state.mutex);
  std::construct_at(&m_state.wake);
  std::construct_at(&m_state.idle);
  std::construct_at(&m_state.writer);
}

// The writer thread: takes every queued text at once, makes and writes the
// last one of each file in the order they came, flushes each folder once
// for all its files, and only then marks the batch durable. It never logs
// (the log belongs to the main thread): failures are handed over as their
// lines. The batch stays in `writing` until it is durable, so a load finds
// its texts there meanwhile; only the writer changes it, under the lock.
void SaveQueue::Run(State& state) {
  std::unique_lock<std::mutex> lock(state.mutex);
  for (;;) {
    const auto ready = [&] { return state.stop || !state.jobs.empty(); };
    if (state.unsaved.empty()) {
      state.wake.wait(lock, ready);
    } else {
      state.wake.wait_for(lock, kRetry, ready);
    }
    if (state.jobs.empty() && (state.unsaved.empty() || StorageFault::Raised())) {
      if (state.stop) return;  // stopping with nothing left
      continue;
    }
    // A failed text goes first, so a newer text of its file in the batch
    // still wins; retried alone it vouches for no ticket of its own.
    const bool retryOnly = state.jobs.empty();
    const std::size_t retried = state.unsaved.size();  // the batch's first ones
    state.writing.swap(state.unsaved);
    for (Job& job : state.jobs) state.writing.push_back(std::move(job));
    state.jobs.clear();
    const std::deque<Job>& batch = state.writing;
    lock.unlock();
    std::vector<std::string> failures;
    std::vector<Job> failed;
    std::vector<std::filesystem::path> folders;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const Job& job = batch[i];
      const bool later = std::any_of(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end(),
                                     [&](const Job& j) { return j.file == job.file; });
      if (later) continue;
      std::string error;
      const std::string made = job.bytes ? std::string() : job.make();
      const std::string_view bytes = job.bytes ? std::string_view(*job.bytes) : std::string_view(made);
      if (!Storage::WriteAtomic(job.file, bytes, Storage::Flush::DeviceButFolder, &error)) {
        // Kept as made, so a retry or a load never calls the maker again.
        if (!StorageFault::Raised()) {
          // A kept text that fails again was said once already, whichever
          // batch its retry rides with.
          if (i >= retried) failures.push_back(std::move(error));
          failed.push_back(Job{job.file, job.bytes ? job.bytes : std::make_shared<const std::string>(made), {},
                               job.ticket});
        }
        continue;
      }
      std::filesystem::path folder = job.file.has_parent_path() ? job.file.parent_path() : std::filesystem::path(".");
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
    }
    for (const std::filesystem::path& folder : folders) {
      std::string error;
      if (!Storage::SyncFolder(folder, &error)) failures.push_back(std::move(error));
    }
    lock.lock();
    if (!retryOnly) state.durable = std::max(state.durable, batch.back().ticket);
    state.writing.clear();
    // A text queued meanwhile for a failed file is newer: it replaces it.
    for (Job& job : failed) {
      const bool newer = std::any_of(state.jobs.begin(), state.jobs.end(), [&](const Job& j) { return j.file == job.file; });
      if (!newer) state.unsaved.push_back(std::move(job));
    }
    // A retry that fails again was said once already.
    if (!retryOnly) {
      for (std::string& line : failures) state.failures.push_back(std::move(line));
    }
    if (!state.failures.empty()) state.failed.store(true, std::memory_order_release);
    state.idle.notify_all();
    // Stopping: what still fails had its last try.
    if (state.stop && state.jobs.empty()) return;
  }
}

}  // namespace platform
