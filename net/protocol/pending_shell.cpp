/*
 * Builds one shared PendingManagers on first use; after a reset the next Inst() builds another,
 * and earlier references are invalid.
 */
#include "net/protocol/pending_shell.h"

#include <memory>

namespace {
std::unique_ptr<PendingManagers>& ManagerSlot() {
  static std::unique_ptr<PendingManagers> managers;
  return managers;
}
}  // namespace

PendingManagers& PendingManagers::Inst() {
  if (!ManagerSlot()) ManagerSlot() = std::make_unique<PendingManagers>();
  return *ManagerSlot();
}

void PendingManagers::__Reset() { ManagerSlot().reset(); }
