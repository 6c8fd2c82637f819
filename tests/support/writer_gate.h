#pragma once
// Holds the save queue's writer inside the making of one text until the
// test opens the gate, so what is queued behind it is still on its way to
// the disk. The writer gives up after a minute and the gate then reports
// that it was held too long: a test that waited for the writer fails
// instead of hanging. Only the first call of the maker waits (a load may
// make the same text again on the main thread).
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>

namespace test_support {

class WriterGate {
 public:
  std::function<std::string()> Maker(std::string text) const {
    return [shared = m_shared, text = std::move(text)] {
      if (shared->calls.fetch_add(1) == 0 &&
          shared->opened.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        shared->heldTooLong = true;
      }
      return text;
    };
  }
  // Until the writer is inside the maker.
  void WaitUntilEntered() const {
    while (m_shared->calls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  void Open() const { m_shared->open.set_value(); }
  bool HeldTooLong() const { return m_shared->heldTooLong.load(); }

 private:
  struct Shared {
    std::promise<void> open;
    std::shared_future<void> opened = open.get_future().share();
    std::atomic<int> calls{0};
    std::atomic<bool> heldTooLong{false};
  };
  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
};

}  // namespace test_support
