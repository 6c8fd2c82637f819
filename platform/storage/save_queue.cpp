#include "platform/storage/save_queue.h"

#include <algorithm>
#include <utility>

#include "platform/core/log.h"
#include "platform/storage/storage.h"

namespace platform {

SaveQueue& SaveQueue::Shared() {
  static SaveQueue queue;
  return queue;
}

SaveQueue::~SaveQueue() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
  }
  m_wake.notify_one();
  if (m_writer.joinable()) m_writer.join();
}

SaveQueue::Ticket SaveQueue::Submit(std::filesystem::path file, std::string bytes) {
  Ticket ticket = 0;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ticket = ++m_last;
    m_jobs.push_back(Job{std::move(file), std::move(bytes), ticket});
    if (!m_writer.joinable()) m_writer = std::thread([this] { Run(); });
  }
  m_wake.notify_one();
  return ticket;
}

bool SaveQueue::IsDurable(Ticket ticket) {
  bool durable = false;
  bool failed = false;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    durable = m_durable >= ticket;
    failed = !m_failures.empty();
  }
  if (failed) LogFailures();
  return durable;
}

void SaveQueue::Drain() {
  {
    std::unique_lock<std::mutex> lock(m_mutex);
    const Ticket last = m_last;
    m_idle.wait(lock, [&] { return m_durable >= last; });
  }
  LogFailures();
}

SaveQueue::Ticket SaveQueue::LastTicket() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_last;
}

void SaveQueue::LogFailures() {
  std::vector<std::string> failures;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    failures.swap(m_failures);
  }
  for (const std::string& line : failures) Log::Error(line);
}

// The writer thread: takes every queued text at once, writes the last one
// of each file in the order they came, and only then marks the batch
// durable. It never logs (the log belongs to the main thread): failures
// are handed over as their lines.
void SaveQueue::Run() {
  std::unique_lock<std::mutex> lock(m_mutex);
  for (;;) {
    m_wake.wait(lock, [&] { return m_stop || !m_jobs.empty(); });
    if (m_jobs.empty()) return;  // stopping with nothing left
    std::deque<Job> batch;
    batch.swap(m_jobs);
    lock.unlock();
    std::vector<std::string> failures;
    for (std::size_t i = 0; i < batch.size(); ++i) {
      const bool later = std::any_of(batch.begin() + static_cast<std::ptrdiff_t>(i) + 1, batch.end(),
                                     [&](const Job& j) { return j.file == batch[i].file; });
      if (later) continue;
      std::string error;
      if (!Storage::WriteAtomic(batch[i].file, batch[i].bytes, Storage::Flush::Device, &error)) {
        failures.push_back(std::move(error));
      }
    }
    lock.lock();
    m_durable = batch.back().ticket;
    for (std::string& line : failures) m_failures.push_back(std::move(line));
    m_idle.notify_all();
  }
}

}  // namespace platform
