/*
 * Makes the awaitables and advances a chain through its steps in order, dropping them once the
 * last has finished.
 */
#include "framework/foundation/opal_async.h"

const IOpalAsyncPtr& OpalAsync::Break() {
  // One stateless object serves every caller, so waiting on nothing allocates only once.
  static const IOpalAsyncPtr m__breakAsync = std::make_shared<BreakAsync_t>();
  return m__breakAsync;
}

IOpalAsyncPtr OpalAsync::WaitUntil(BoolDelegate<> predicate) {
  return std::make_shared<CWaitUntilAsync>(std::move(predicate));
}

std::shared_ptr<IWaitDoneAsync> OpalAsync::WaitDone() { return std::make_shared<CWaitDoneAsync>(); }

std::shared_ptr<IAsyncChain> OpalAsync::MakeChain() { return std::make_shared<CAsyncChain>(); }

bool OpalAsync::CAsyncChain::MoveNext() {
  if (m_currentIndex >= static_cast<int>(m_table.size())) return false;
  while (true) {
    const IOpalAsyncPtr& step = m_table[static_cast<std::size_t>(m_currentIndex)];
    // An empty step counts as finished and is passed over, so a null pointer cannot stall the
    // chain.
    if (step && step->MoveNext()) return true;
    ++m_currentIndex;
    if (m_currentIndex >= static_cast<int>(m_table.size())) break;
  }
  // The steps are released; the position stays, so IsDone stays true.
  const int finishedAt = m_currentIndex;
  m_table.clear();
  m_currentIndex = finishedAt;
  return false;
}
