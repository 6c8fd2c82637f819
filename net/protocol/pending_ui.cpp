/*
 * Records each shown box in a static list and plays the user's press on it. Closed boxes stay in
 * the list, so counting and pressing go by the open flag.
 */
#include "net/protocol/pending_ui.h"

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"

void PendingModal::Show(PendingBox box) {
  platform::Log::Info("[Pomelo] Dialog: " + box.message);
  m__boxes.push_back(std::move(box));
}

std::size_t PendingModal::OpenCount() {
  std::size_t n = 0;
  for (const PendingBox& b : m__boxes) n += b.open ? 1 : 0;
  return n;
}

bool PendingModal::Press(PendingBoxKind kind) {
  for (std::size_t i = 0; i < m__boxes.size(); ++i) {
    if (!m__boxes[i].open || m__boxes[i].kind != kind) continue;
    m__boxes[i].open = false;
    // Copied out, with the box already closed: a Show inside the action can reallocate the vector,
    // and a nested Press must not find this box again.
    const VoidDelegate<> action = m__boxes[i].action;  // the action may show more boxes
    if (action) action();
    if (kind == PendingBoxKind::System) {
      ++m__quits;
      if (platform::Runtime* rt = platform::Runtime::Current()) rt->Quit();
    }
    return true;
  }
  return false;
}

void PendingModal::__Reset() {
  m__boxes.clear();
  m__urls.clear();
  m__quits = 0;
}
