#pragma once
// The listener list of a widget event (a button's click, a field's edit).
// Listeners are named by the id `AddListener` answers. The list is copied
// on change, so a listener that adds or removes listeners during a raise
// changes only the next raise.
#include <cstdint>

#include "platform/core/listeners.h"

namespace platform {

template <class... Args>
class UiEvent {
 public:
  using Fn = typename ListenerList<Args...>::Fn;
  using Id = typename ListenerList<Args...>::Id;

  Id AddListener(Fn fn) { return m_list.Add(std::move(fn)); }
  bool RemoveListener(Id id) { return m_list.Remove(id); }
  void RemoveAllListeners() { m_list.Clear(); }
  void Invoke(Args... args) const { m_list.Raise(args...); }
  std::size_t ListenerCount() const { return m_list.Count(); }

 private:
  ListenerList<Args...> m_list;
};

}  // namespace platform
