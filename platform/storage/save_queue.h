#pragma once
// Durable saves that never hold the main thread on the device. The main
// thread hands a file's whole new text (or what makes it) to the queue and
// gets a ticket; the
// storage layer's one writer thread writes it atomically and flushes the
// file and its folder to the device (`Storage::WriteAtomic`,
// `Flush::Device`); the main thread asks once a frame whether the ticket
// is durable and only then lets the answer that depends on it go out. A
// kill at any moment leaves the last flushed whole file; a power cut can
// no longer bring back an older one once a ticket is durable.
//
//   const SaveQueue::Ticket t = SaveQueue::Shared().Submit(path, text);
//   co_yield WaitUntil{[t] { return SaveQueue::Shared().IsDurable(t); }};
//
// Tickets grow in submission order, and the writer takes everything queued
// at once, so a durable ticket vouches for every earlier one; of several
// texts queued for one file only the last is written (it holds the
// others). A load asks the queue first (`Pending`): the newest text queued
// or being written for its file is what the file is about to hold, so a
// load never waits for the device. A text that could not be written (a
// full device, a folder made read-only) is not lost: the queue keeps it,
// answers it to loads and writes it again until it succeeds. After a
// storage fault (`StorageFault`) nothing more is queued. This is the only thread of the game: the lock and the wake-up
// below are the queue's own, and nothing outside the storage layer shares
// data with the writer.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform {

class SaveQueue {
 public:
  using Ticket = std::uint64_t;

  // The process's queue; its writer starts with the first save. A child
  // forked from the process starts its own writer (see `BeforeFork`).
  static SaveQueue& Shared();

  SaveQueue() = default;
  // Writes what is still queued, then ends the writer.
  ~SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;

  // Queues `bytes` as the next whole text of `file`; never waits for the
  // device. Main thread.
  Ticket Submit(std::filesystem::path file, std::string bytes);
  // The same with the text made on the writer thread by `makeText`, which
  // owns what it reads (a copy of the records, taken on the main thread,
  // is far cheaper than their text). It runs only if no later text for the
  // file is queued with it, and must touch nothing the main thread uses.
  Ticket Submit(std::filesystem::path file, std::function<std::string()> makeText);
  // Whether the write of `ticket` (or a later one) has reached the device,
  // or failed; a failure is logged here, on the main thread, in one line.
  // Ticket 0 (nothing saved) is always durable. Main thread.
  bool IsDurable(Ticket ticket);
  // Waits until everything submitted so far is on the device (quitting,
  // and tests that read the file), then logs failures as `IsDurable` does.
  void Drain();
  // The newest text queued or being written for `file` (the same path as
  // its saves name), none when the file is as its last write left it. A
  // text still to be made is made here, on the calling thread; nothing
  // waits for the writer. Main thread.
  std::optional<std::string> Pending(const std::filesystem::path& file) const;
  // The last ticket handed out (0 before the first save).
  Ticket LastTicket() const;
  // Logs, on the main thread, what the writer could not write (saves no
  // answer waits for); the runtime calls it once a frame.
  void LogFailures();
  // Called on the main thread with the line of the first write that failed
  // since it was set (the game's box telling the player); once only.
  void SetFailureNotice(std::function<void(const std::string&)> notice);
  // How many files hold a text that failed to be written and waits for its
  // retry (tests).
  std::size_t Unsaved() const;

 private:
  // A text handed over made is shared, so a load can read it while the
  // writer writes it; a maker is only ever read (called) on both sides.
  struct Job {
    std::filesystem::path file;
    std::shared_ptr<const std::string> bytes;
    std::function<std::string()> make;
    Ticket ticket = 0;
  };
  // What the main thread and the writer share.
  struct State {
    mutable std::mutex mutex;
    std::condition_variable wake;  // the writer: work or the end
    std::condition_variable idle;  // `Drain`: a batch is on the device
    std::deque<Job> jobs;
    std::deque<Job> writing;  // the writer's batch; changed under the lock only
    // The last text of each file whose write failed: it stays here (and
    // `Pending` answers it) until a write of that file succeeds; the writer
    // tries again every `kRetry` and with every later batch.
    std::deque<Job> unsaved;
    std::vector<std::string> failures;
    // Whether `failures` holds lines: set by the writer after it adds them,
    // under the lock, so the main thread's check every frame needs no lock
    // while nothing failed (a line added after the check is logged in the
    // next frame).
    std::atomic<bool> failed{false};
    Ticket last = 0;
    Ticket durable = 0;
    bool stop = false;
    std::thread writer;
  };
  Ticket push(Job job);
  static void Run(State& state);
  // The fork handlers of the shared queue. Only the forking thread goes on
  // in a child, so the fork waits until nothing is queued or being written
  // (each save before it is on the device, once, by the parent's writer)
  // and holds the lock across it; the child then starts its own writer
  // with its first save.
  void BeforeFork();
  void AfterForkInParent();
  void AfterForkInChild();

  State m_state;
  // Main thread only: the last ticket this queue's own `Drain` found on the
  // device, which `IsDurable` answers while the runtime settles. Each queue
  // keeps its own: another queue's drain says nothing of this one's texts.
  Ticket m_settled = 0;
  std::function<void(const std::string&)> m_notice;
};

}  // namespace platform
