#pragma once
// A listener list that stays safe while it is being raised: adding or
// removing during a raise replaces the list as a whole, so a raise walks the
// list as it was when the raise began. A listener added during a raise is
// first called by the next one; one removed during a raise that has not been
// reached yet is still called by this one. A listener added twice is called
// twice. A copy of a list has listeners of its own from then on.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args>
class ListenerList {
 public:
  using Fn = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Id Add(Fn fn) {
    const Id id = m_nextId++;
    writable().push_back({id, std::move(fn)});
    return id;
  }

  bool Remove(Id id) {
    if (!m_list) return false;
    const auto at = std::find_if(m_list->begin(), m_list->end(), [id](const Entry& e) { return e.id == id; });
    if (at == m_list->end()) return false;
    const auto index = at - m_list->begin();
    std::vector<Entry>& list = writable();
    list.erase(list.begin() + index);
    return true;
  }

  void Raise(Args... args) const {
    if (!m_list) return;
    const std::shared_ptr<const std::vector<Entry>> snapshot = m_list;
    for (const Entry& e : *snapshot) e.fn(args...);
  }

  std::size_t Count() const { return m_list ? m_list->size() : 0; }
  void Clear() { m_list = nullptr; }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  // The list to change: this one where nothing else holds it (no raise is
  // walking it, no copy of the list shares it), else a copy that replaces
  // it. Most lists are set up and torn down while nothing raises them, and
  // each copy was a heap block or two.
  std::vector<Entry>& writable() {
    if (!m_list) {
      m_list = std::make_shared<std::vector<Entry>>();
    } else if (m_list.use_count() > 1) {
      m_list = std::make_shared<std::vector<Entry>>(*m_list);
    }
    return *m_list;
  }
  // None until the first listener: a list nobody listens to costs nothing.
  std::shared_ptr<std::vector<Entry>> m_list;
  Id m_nextId = 1;
};

}  // namespace platform
