/*
 * Owns the single mail holder, built on the first `Inst()`.
 */
#include "net/protocol/protocol_sinks.h"

#include <memory>

namespace {
std::unique_ptr<ProtocolMailHolder>& HolderSlot() {
  static std::unique_ptr<ProtocolMailHolder> holder;
  return holder;
}
}  // namespace

ProtocolMailHolder& ProtocolMailHolder::Inst() {
  if (!HolderSlot()) HolderSlot() = std::make_unique<ProtocolMailHolder>();
  return *HolderSlot();
}

// Drops mails and sink together; references from `Inst()` dangle afterwards.
void ProtocolMailHolder::__Reset() { HolderSlot().reset(); }
