#pragma once
// Small lists: a stack with a visible top index, a list indexed from a
// negative lowest index to a positive highest one, and a list whose delete
// fills the hole with the last element instead of shifting the tail.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "framework/foundation/element_type_name.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"

// A list used as a stack. `LastIndex` is always the element count minus 1.
template <class T>
class CStackList {
 public:
  CStackList() = default;

  // Only ever grows the storage: asking for less than is held keeps every
  // element (a stack never loses entries to a capacity change).
  void Capacity(int capacity) {
    if (capacity > 0) m_data.reserve(static_cast<std::size_t>(capacity));
  }
  std::size_t Capacity() const { return m_data.capacity(); }

  // The top element; an empty stack fails like any index out of range.
  const T& Last() const { return At(LastIndex()); }
  T& operator[](int index) { return const_cast<T&>(At(index)); }
  const T& operator[](int index) const { return At(index); }

  // A live view of the elements, bottom first.
  const std::vector<T>& Data() const { return m_data; }
  bool IsEmpty() const { return m_lastIndex < 0; }
  int LastIndex() const { return m_lastIndex; }

  // Adopts `src` as the element list (moved in, not copied).
  void SetData(std::vector<T> src) {
    m_data = std::move(src);
    m_lastIndex = static_cast<int>(m_data.size()) - 1;
  }

  void Push(const T& val) {
    ++m_lastIndex;
    m_data.push_back(val);
  }

  T Pop() {
    if (IsEmpty()) {
      OpalLog::Error("[Opal] " + platform::TypeName<CStackList>() + ".Pop(): Reject, Empty!");
      throw OpalError("Empty!");
    }
    T top = std::move(m_data.back());
    m_data.pop_back();
    --m_lastIndex;
    return top;
  }

  // Removes the first element equal to `val`; an absent value changes nothing.
  void Remove(const T& val) {
    const auto it = std::find(m_data.begin(), m_data.end(), val);
    if (it == m_data.end()) return;
    m_data.erase(it);
    --m_lastIndex;
  }

  void Clear() {
    m_lastIndex = -1;
    m_data.clear();
  }

 private:
  const T& At(int index) const {
    if (index < 0 || index >= static_cast<int>(m_data.size())) throw OpalOutOfRangeError("Index was out of range.");
    return m_data[static_cast<std::size_t>(index)];
  }

  std::vector<T> m_data;
  int m_lastIndex = -1;
};

template <class T>
class IReadOnlyNegativeList {
 public:
  virtual ~IReadOnlyNegativeList() = default;
  virtual const T& operator[](int index) const = 0;
};

// Grows at both ends. Index -1 is the first element pushed on the negative
// side, index 0 the first pushed on the positive side; valid indices run
// from `MinIndex` to `MaxIndex`.
template <class T>
class CNegativeList : public IReadOnlyNegativeList<T> {
 public:
  CNegativeList() = default;

  int MinIndex() const { return -static_cast<int>(m_negatives.size()); }
  int MaxIndex() const { return static_cast<int>(m_positives.size()) - 1; }
  int Count() const { return m_count; }
  bool IsEmpty() const { return m_count < 1; }
  bool IsMinusEmpty() const { return m_negatives.empty(); }
  bool IsPlusEmpty() const { return m_positives.empty(); }
  bool ValidIndex(int index) const { return MinIndex() <= index && index <= MaxIndex(); }

  const T& operator[](int index) const override { return Slot(index); }
  T& operator[](int index) { return const_cast<T&>(Slot(index)); }

  const T& MinValue() const {
    if (IsEmpty()) Empty("MinValue");
    return m_negatives.empty() ? m_positives.front() : m_negatives.back();
  }
  const T& MaxValue() const {
    if (IsEmpty()) Empty("MaxValue");
    return m_positives.empty() ? m_negatives.front() : m_positives.back();
  }

  // Live views; the negative side in push order.
  const std::vector<T>& PlusAsReadOnly() const { return m_positives; }
  const std::vector<T>& MinusAsReadOnly() const { return m_negatives; }

  void Capacity(int minus, int plus) {
    if (minus > 0) m_negatives.reserve(static_cast<std::size_t>(minus));
    if (plus > 0) m_positives.reserve(static_cast<std::size_t>(plus));
  }

  void PushMinus(const T& val) {
    m_negatives.push_back(val);
    ++m_count;
  }
  void PushPlus(const T& val) {
    m_positives.push_back(val);
    ++m_count;
  }

  // Each side pops only its own elements.
  void PopMinus() {
    if (m_negatives.empty()) Empty("PopMinus()");
    m_negatives.pop_back();
    --m_count;
  }
  void PopPlus() {
    if (m_positives.empty()) Empty("PopPlus()");
    m_positives.pop_back();
    --m_count;
  }

  void ClearAll() {
    m_negatives.clear();
    m_positives.clear();
    m_count = 0;
  }

 private:
  static std::string Prefix() { return "[Opal] CNegativeList<" + ElementTypeName<T>() + ">."; }

  [[noreturn]] static void Empty(const char* what) {
    OpalLog::Error(Prefix() + what + ": Empty.");
    throw OpalInvalidOperationError("Empty.");
  }

  const T& Slot(int index) const {
    if (!ValidIndex(index)) {
      OpalLog::Error(Prefix() + "[" + std::to_string(index) + "]: Invalid index.");
      throw OpalOutOfRangeError("Invalid index.");
    }
    return index < 0 ? m_negatives[static_cast<std::size_t>(~index)] : m_positives[static_cast<std::size_t>(index)];
  }

  std::vector<T> m_negatives;
  std::vector<T> m_positives;
  int m_count = 0;
};

// A list with a constant-time delete that does not keep the order.
template <class T>
class CDeList : public std::vector<T> {
 public:
  using std::vector<T>::vector;

  void DelAt(int index) {
    const int size = static_cast<int>(this->size());
    if (index < 0 || index >= size) {
      OpalLog::Error("[Opal] " + platform::TypeName<CDeList>() + ".DelAt(" + std::to_string(index) +
                     "): Reject, Invalid Index!");
      return;
    }
    const auto last = static_cast<std::size_t>(size - 1);
    if (static_cast<std::size_t>(index) != last) (*this)[static_cast<std::size_t>(index)] = std::move((*this)[last]);
    this->pop_back();
  }
};
