/*
 * The iterator owns its enumerator by value and steps it once on construction, so it already
 * stands on the first element. A failed step empties the optional, and that emptiness is what
 * comparison with the end sentinel tests.
 */
#pragma once
// Lets an enumerator (MoveNext / Current) drive a range-for loop:
//   for (int index : mask) ...
#include <iterator>
#include <optional>
#include <type_traits>
#include <utility>

template <class TEnumerator>
class CEnumeratorIterator {
 public:
  using value_type = std::remove_cvref_t<decltype(std::declval<const TEnumerator&>().Current())>;
  using difference_type = std::ptrdiff_t;

  CEnumeratorIterator() = default;
  explicit CEnumeratorIterator(TEnumerator enumerator) : m_enumerator(std::move(enumerator)) { Advance(); }

  value_type operator*() const { return m_enumerator->Current(); }
  CEnumeratorIterator& operator++() {
    Advance();
    return *this;
  }
  void operator++(int) { Advance(); }
  bool operator==(std::default_sentinel_t) const { return !m_enumerator.has_value(); }

 private:
  void Advance() {
    // Once emptied, the iterator must not be dereferenced or advanced again.
    if (!m_enumerator->MoveNext()) m_enumerator.reset();
  }

  std::optional<TEnumerator> m_enumerator;
};
