#include "platform/storage/save_queue.h"

#include <pthread.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {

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
  return Submit(std::move(file), [bytes = std::move(bytes)]() mutable { return std::move(bytes); });
}

SaveQueue::Ticket SaveQueue::Submit(std::filesystem::path file, std::function<std::string()> makeText) {
  State& state = m_state;
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    ticket = ++state.last;
    state.jobs.push_back(Job{std::move(file), std::move(makeText), ticket});
    if (!state.writer.joinable()) state.writer = std::thread([&state] { Run(state); });
  }
  state.wake.notify_one();
  return ticket;
}

bool SaveQueue::IsDurable(Ticket ticket) {
  bool durable = false;
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    durable = m_state.durable >= ticket;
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
  }
  LogFailures();
}

SaveQueue::Ticket SaveQueue::LastTicket() const {
  std::lock_guard<std::mutex> lock(m_state.mutex);
  return m_state.last;
}

void SaveQueue::LogFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(m_state.mutex);
    failures.swap(m_state.failures);
  }
  for (const std::string& line : failures) Log::Error(line);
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
// last one of each file in the order they came, and only then marks the batch
// durable. It never logs (the log belongs to the main thread): failures
// are handed over as their lines.
void SaveQueue::Run(State& state) {
  std::unique_lock<std::mutex> lock(state.mutex);
  for (;;) {
    state.wake.wait(lock, [&] { return state.stop || !state.jobs.empty(); });
    if (state.jobs.empty()) return;  // stopping with nothing left
    std::deque<Job> batch;
    batch.swap(state.jobs);
    lock.unlock();
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const bool later = std::any_of(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end(),
                                     [&](const Job& j) { return j.file == batch[i].file; });
      if (later) continue;
      std::string error;
      const std::string bytes = batch[i].text();
      if (!Storage::WriteAtomic(batch[i].file, bytes, Storage::Flush::Device, &error)) {
        failures.push_back(std::move(error));
      }
    }
    lock.lock();
    state.durable = batch.back().ticket;
    for (std::string& line : failures) state.failures.push_back(std::move(line));
    state.idle.notify_all();
  }
}

}  // namespace platform
