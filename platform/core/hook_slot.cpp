#include "platform/core/hook_slot.h"

#include <algorithm>

namespace platform {
namespace {

// Made on the first slot's construction, so it is destroyed after the last
// slot's destruction.
std::vector<const HookSlotBase*>& Slots() {
  static std::vector<const HookSlotBase*> slots;
  return slots;
}

}  // namespace

HookSlotBase::HookSlotBase(const char* name) : m_name(name) { Slots().push_back(this); }

HookSlotBase::~HookSlotBase() {
  std::vector<const HookSlotBase*>& slots = Slots();
  slots.erase(std::remove(slots.begin(), slots.end(), this), slots.end());
}

const std::vector<const HookSlotBase*>& HookSlotBase::All() { return Slots(); }

}  // namespace platform
