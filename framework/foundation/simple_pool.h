#pragma once
// A stack of reusable plain objects. Released objects are not reset: the
// caller clears them before or after.
#include <algorithm>
#include <concepts>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"

namespace opal_detail {

template <class T>
concept HasToString = requires(const T& t) {
  { t.ToString() } -> std::convertible_to<std::string>;
};

// How a pooled object prints in a log line.
template <class T>
std::string PooledText(const T& value) {
  if constexpr (HasToString<T>) {
    return value.ToString();
  } else {
    return platform::TypeName<T>();
  }
}

}  // namespace opal_detail

template <class T>
class CSimplePool {
 public:
  using Ptr = std::shared_ptr<T>;

  CSimplePool() = default;

  // The top object, or a new one when the pool is empty.
  Ptr Assign() {
    if (m_pool.empty()) return make();
    Ptr top = std::move(m_pool.back());
    m_pool.pop_back();
    return top;
  }

  void Release(Ptr value) {
    if (!value) return;
    for (const Ptr& held : m_pool) {
      if (held != value) continue;
      OpalLog::Error("[Opal] " + platform::TypeName<CSimplePool>() + ".Release(" + opal_detail::PooledText(*value) +
                     "): Reject, already exist!");
      return;
    }
    m_pool.push_back(std::move(value));
  }

  // Fills the pool up to `size` new objects; a fuller pool is left alone.
  void Capacity(int size) {
    while (static_cast<int>(m_pool.size()) < size) m_pool.push_back(make());
  }

  int Count() const { return static_cast<int>(m_pool.size()); }

 private:
  // The stack keeps room for every object made, so taking them back never
  // grows it: the one allocation falls where an object is made.
  Ptr make() {
    ++m_made;
    if (m_pool.capacity() < m_made) m_pool.reserve(std::max(m_made, 2 * m_pool.capacity()));
    return std::make_shared<T>();
  }

  std::vector<Ptr> m_pool;
  std::size_t m_made = 0;
};
