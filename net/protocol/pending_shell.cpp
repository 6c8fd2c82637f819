#include "net/protocol/pending_shell.h"

#include <memory>

namespace {
std::unique_ptr<PendingPomeloGame>& RootSlot() {
  static std::unique_ptr<PendingPomeloGame> root;
  return root;
}
std::unique_ptr<PendingManagers>& ManagerSlot() {
  static std::unique_ptr<PendingManagers> managers;
  return managers;
}
}  // namespace

PendingPomeloGame& PendingPomeloGame::Inst() {
  if (!RootSlot()) RootSlot() = std::make_unique<PendingPomeloGame>();
  return *RootSlot();
}

void PendingPomeloGame::__Reset() {
  RootSlot().reset();
  OnChangedRuby = nullptr;
}

platform::Routine PendingPomeloGame::Co_SetRouletteEventInfo(CRouletteEventInfo info) {
  // The real store loads the roulette table first: at least one frame.
  co_yield platform::WaitNextFrame{};
  ++rouletteFrames;
  m_rouletteEventInfo = std::move(info);
}

PendingManagers& PendingManagers::Inst() {
  if (!ManagerSlot()) ManagerSlot() = std::make_unique<PendingManagers>();
  return *ManagerSlot();
}

void PendingManagers::__Reset() { ManagerSlot().reset(); }
