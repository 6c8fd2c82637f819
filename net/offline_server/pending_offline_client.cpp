/*
 * Holds one recorder behind a function-local static pointer, made on first use.
 */
#include "net/offline_server/pending_offline_client.h"

#include <memory>

namespace {
std::unique_ptr<PendingOfflineManagers>& Slot() {
  static std::unique_ptr<PendingOfflineManagers> managers;
  return managers;
}
}  // namespace

PendingOfflineManagers& PendingOfflineManagers::Inst() {
  if (!Slot()) Slot() = std::make_unique<PendingOfflineManagers>();
  return *Slot();
}

// References from Inst() end here; the next Inst() makes an empty recorder.
void PendingOfflineManagers::__Reset() { Slot().reset(); }
