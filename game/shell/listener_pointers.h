#pragma once
// The listener list of a manager that tells its screens something every
// second (hearts, magic spheres). Telling walks the list as it was when the
// telling began, as the runtime's events do: a listener added meanwhile is
// first told next time, one removed meanwhile and not reached yet is still
// told this time, and nothing a listener does breaks the walk. Adding or
// removing replaces the list as a whole, so telling itself copies nothing:
// a frame that tells allocates nothing.
//
// The listeners are screens that remove themselves before they go. Removing
// one removes every copy of it, so none is left behind pointing at a screen
// that is gone.
#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class TListenerPointers {
 public:
  void Add(T* listener) {
    auto next = std::make_shared<std::vector<T*>>(*m_list);
    next->push_back(listener);
    m_list = std::move(next);
  }
  void Remove(T* listener) {
    if (std::find(m_list->begin(), m_list->end(), listener) == m_list->end()) return;
    auto next = std::make_shared<std::vector<T*>>(*m_list);
    next->erase(std::remove(next->begin(), next->end(), listener), next->end());
    m_list = std::move(next);
  }
  void Clear() {
    if (!m_list->empty()) m_list = Empty();
  }
  // `tell(listener)` for each listener of the list as it stands now.
  template <class F>
  void Tell(F&& tell) const {
    const std::shared_ptr<const std::vector<T*>> snapshot = m_list;
    for (T* l : *snapshot) tell(*l);
  }
  std::size_t Count() const { return m_list->size(); }

 private:
  static std::shared_ptr<const std::vector<T*>> Empty() { return std::make_shared<const std::vector<T*>>(); }
  std::shared_ptr<const std::vector<T*>> m_list = Empty();
};
