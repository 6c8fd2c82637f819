#pragma once
// Awaitables a routine can wait on, and their makers.
#include <memory>
#include <vector>

#include "framework/foundation/delegates.h"
#include "platform/routine/async.h"

// The engine's awaitable: `MoveNext` answers true while the work still runs.
using IOpalAsync = platform::IAsync;
using IOpalAsyncPtr = std::shared_ptr<IOpalAsync>;

class IWaitDoneAsync : public IOpalAsync {
 public:
  virtual void Done() = 0;
};

class IAsyncChain : public IOpalAsync {
 public:
  // Appends one step.
  virtual void SetAsync(IOpalAsyncPtr step) = 0;
};

class OpalAsync {
 public:
  // Finished from the start: what operations with nothing to wait for answer.
  static const IOpalAsyncPtr& Break();
  // Done while the predicate holds; the predicate is called at every read of
  // `IsDone` and at every advance, never at creation.
  static IOpalAsyncPtr WaitUntil(BoolDelegate<> predicate);
  static std::shared_ptr<IWaitDoneAsync> WaitDone();
  static std::shared_ptr<IAsyncChain> MakeChain();

  struct BreakAsync_t final : IOpalAsync {
    bool MoveNext() override { return false; }
    bool IsDone() const override { return true; }
  };

  class CWaitUntilAsync final : public IOpalAsync {
   public:
    explicit CWaitUntilAsync(BoolDelegate<> predicate) : m_predicate(std::move(predicate)) {}
    bool MoveNext() override { return !m_predicate(); }
    bool IsDone() const override { return m_predicate(); }

   private:
    BoolDelegate<> m_predicate;
  };

  class CWaitDoneAsync final : public IWaitDoneAsync {
   public:
    bool MoveNext() override { return !m_isDone; }
    bool IsDone() const override { return m_isDone; }
    void Done() override { m_isDone = true; }

   private:
    bool m_isDone = false;
  };

  // Steps run one after another. One advance passes every step that has
  // finished and stops at the first that still runs, so a chain never spends
  // a frame on a finished step.
  class CAsyncChain final : public IAsyncChain {
   public:
    void SetAsync(IOpalAsyncPtr step) override { m_table.push_back(std::move(step)); }
    bool IsDone() const override { return m_currentIndex >= static_cast<int>(m_table.size()); }
    bool MoveNext() override;

   private:
    std::vector<IOpalAsyncPtr> m_table;
    int m_currentIndex = 0;
  };
};
