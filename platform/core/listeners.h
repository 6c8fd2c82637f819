#pragma once
// A listener list that stays safe while it is being raised: adding or
// removing replaces the list as a whole, so a raise walks the list as it was
// when the raise began. A listener added during a raise is first called by
// the next one; one removed during a raise that has not been reached yet is
// still called by this one. A listener added twice is called twice.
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
    auto next = std::make_shared<std::vector<Entry>>(*m_list);
    const Id id = m_nextId++;
    next->push_back({id, std::move(fn)});
    m_list = std::move(next);
    return id;
  }

  bool Remove(Id id) {
    auto next = std::make_shared<std::vector<Entry>>(*m_list);
    for (auto it = next->begin(); it != next->end(); ++it) {
      if (it->id == id) {
        next->erase(it);
        m_list = std::move(next);
        return true;
      }
    }
    return false;
  }

  void Raise(Args... args) const {
    const std::shared_ptr<const std::vector<Entry>> snapshot = m_list;
    for (const Entry& e : *snapshot) e.fn(args...);
  }

  std::size_t Count() const { return m_list->size(); }
  void Clear() { m_list = std::make_shared<std::vector<Entry>>(); }

 private:
  struct Entry {
    Id id;
    Fn fn;
  };
  std::shared_ptr<const std::vector<Entry>> m_list = std::make_shared<std::vector<Entry>>();
  Id m_nextId = 1;
};

}  // namespace platform
