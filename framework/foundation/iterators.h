#pragma once
// Iterators over the caller's live lists (nothing is copied; a list must
// outlive its iterators), all behind one forward-iterator interface:
//
//   for (itr->Reset(); !itr->IsEnd(); itr->Next()) use(itr->Data());
//
// "Random" orders are a random start and a random direction walked
// cyclically, not shuffles.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/element_type_name.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

template <class T>
class IIterator {
 public:
  virtual ~IIterator() = default;
  // At the end: logs and raises an invalid-operation error "End Data".
  virtual const T& Data() const = 0;
  virtual bool IsEnd() const = 0;
  virtual void Next() = 0;
  virtual void Reset() = 0;
};

template <class T>
class IReverseIterator : public IIterator<T> {
 public:
  virtual int Total() const = 0;
};

template <class T>
class IRandomIterator : public IIterator<T> {
 public:
  virtual int Total() const = 0;
};

template <class T>
class IMultiReverseIterator : public IReverseIterator<T> {
 public:
  virtual void Add(const std::vector<T>& roList) = 0;
};

template <class T>
class IMultiRandomIterator : public IRandomIterator<T> {
 public:
  virtual void Add(const std::vector<T>& roList) = 0;
};

namespace opal_detail {

[[noreturn]] inline void EndDataOf(const std::string& className) {
  OpalLog::Error("[Opal] " + className + ".Data: End.");
  throw OpalInvalidOperationError("End Data");
}

template <class TIterator>
[[noreturn]] void EndData(const TIterator& self) {
  EndDataOf(platform::TypeName(typeid(self)));
}

// The last element moves into the hole; order is not kept.
template <class T>
void DelAt(std::vector<T>& list, std::size_t index) {
  if (index + 1 != list.size()) list[index] = std::move(list.back());
  list.pop_back();
}

template <class T, class TFunctor>
void CheckFunctor(const TFunctor& functor, const char* className) {
  if (functor) return;
  OpalLog::Error(platform::Format("[Opal] {0}<{1}>.__Build(functor): functor is null.", className, ElementTypeName<T>()));
  throw OpalArgumentNullError("functor is null");
}

}  // namespace opal_detail

// ---- one list --------------------------------------------------------------

template <class T>
class CReverseIterator final : public IReverseIterator<T> {
 public:
  // At its end until the first `Reset`.
  static std::shared_ptr<IReverseIterator<T>> __New(const std::vector<T>& roList) {
    return std::shared_ptr<IReverseIterator<T>>(new CReverseIterator(roList));
  }
  // Already reset: on the last element, or at the end of an empty list.
  static std::shared_ptr<IReverseIterator<T>> __Build(const std::vector<T>& roList) {
    auto itr = __New(roList);
    itr->Reset();
    return itr;
  }

  // A list that shrank during the pass raises the standard out-of-range error.
  const T& Data() const override {
    if (IsEnd()) opal_detail::EndData(*this);
    return m_list->at(static_cast<std::size_t>(m_currentIndex));
  }
  bool IsEnd() const override { return m_currentIndex < 0; }
  void Next() override {
    if (m_currentIndex >= 0) --m_currentIndex;
  }
  void Reset() override { _reset(); }
  int Total() const override { return m_total; }

 private:
  explicit CReverseIterator(const std::vector<T>& roList) : m_list(&roList) {}
  void _reset() {
    m_total = static_cast<int>(m_list->size());
    m_currentIndex = m_total - 1;
  }

  const std::vector<T>* m_list;
  int m_currentIndex = -1;
  int m_total = 0;
};

template <class T>
class CRandomIterator final : public IRandomIterator<T> {
 public:
  static std::shared_ptr<IRandomIterator<T>> __New(const std::vector<T>& roList) {
    return std::shared_ptr<IRandomIterator<T>>(new CRandomIterator(roList));
  }
  static std::shared_ptr<IRandomIterator<T>> __Build(const std::vector<T>& roList) {
    auto itr = __New(roList);
    itr->Reset();
    return itr;
  }

  const T& Data() const override {
    if (IsEnd()) opal_detail::EndData(*this);
    return m_list->at(static_cast<std::size_t>(m_currentIndex));
  }
  bool IsEnd() const override { return m_currentIndex < 0; }

  // A list whose size changed since `Reset` logs and raises an
  // invalid-operation error "broken iterator".
  void Next() override {
    if (IsEnd()) return;
    const int count = static_cast<int>(m_list->size());
    if (count != m_total) {
      OpalLog::Error(platform::Format("[Opal] {0}.Next: broken iterator, total={1}, count={2}",
                                      platform::TypeName(typeid(*this)), m_total, count));
      throw OpalInvalidOperationError("broken iterator");
    }
    if (m_ascending) {
      ascend();
    } else {
      descend();
    }
  }

  // Draws a start and then a direction (two draws, also for one element).
  void Reset() override { _reset(); }
  int Total() const override { return m_total; }

 private:
  explicit CRandomIterator(const std::vector<T>& roList) : m_list(&roList) {}

  void _reset() {
    m_total = static_cast<int>(m_list->size());
    if (m_total < 1) {
      m_currentIndex = m_startIndex = -1;
      return;
    }
    m_startIndex = m_currentIndex = platform::Random::Range(0, m_total);
    m_ascending = platform::Random::Range(0, 2) == 0;
  }
  void ascend() {
    const int next = m_currentIndex + 1 < m_total ? m_currentIndex + 1 : 0;
    m_currentIndex = next == m_startIndex ? -1 : next;
  }
  void descend() {
    const int next = m_currentIndex > 0 ? m_currentIndex - 1 : m_total - 1;
    m_currentIndex = next == m_startIndex ? -1 : next;
  }

  const std::vector<T>* m_list;
  int m_currentIndex = -1;
  int m_startIndex = -1;
  bool m_ascending = true;  // the step of this pass
  int m_total = 0;
};

// ---- several lists -----------------------------------------------------------

// The last added list first, each from its last element to its first. Lists
// that are empty at a `Reset` are dropped for good.
template <class T>
class CMultiReverseIterator final : public IMultiReverseIterator<T> {
 public:
  static std::shared_ptr<IMultiReverseIterator<T>> __Build(const VoidDelegate<IMultiReverseIterator<T>&>& functor) {
    if (!functor) {
      OpalLog::Error(platform::Format("[Opal] CMultiIterator<{0}>.__Build(functor): functor is null.", ElementTypeName<T>()));
      throw OpalArgumentNullError("functor is null");
    }
    auto itr = std::shared_ptr<IMultiReverseIterator<T>>(new CMultiReverseIterator());
    functor(*itr);
    itr->Reset();
    return itr;
  }

  // An empty list is ignored.
  void Add(const std::vector<T>& roList) override {
    if (roList.empty()) return;
    m_table.push_back(CReverseIterator<T>::__New(roList));
  }

  const T& Data() const override {
    if (IsEnd()) opal_detail::EndData(*this);
    return m_table[static_cast<std::size_t>(m_currentIndex)]->Data();
  }
  bool IsEnd() const override { return m_currentIndex < 0; }
  void Next() override {
    if (IsEnd()) return;
    auto& current = m_table[static_cast<std::size_t>(m_currentIndex)];
    current->Next();
    if (current->IsEnd()) --m_currentIndex;
  }
  void Reset() override {
    m_total = 0;
    for (std::size_t i = m_table.size(); i-- > 0;) {
      m_table[i]->Reset();
      if (m_table[i]->Total() > 0) {
        m_total += m_table[i]->Total();
      } else {
        opal_detail::DelAt(m_table, i);
      }
    }
    m_currentIndex = static_cast<int>(m_table.size()) - 1;
  }
  int Total() const override { return m_total; }

 private:
  CMultiReverseIterator() = default;

  std::vector<std::shared_ptr<IReverseIterator<T>>> m_table;
  int m_currentIndex = -1;
  int m_total = 0;
};

// The lists in random-iterator order, each in its own random-iterator order.
// `Fixed` keeps lists that are empty at a `Reset` and skips them, so they
// take part again once they hold elements; otherwise they are dropped.
template <class T, bool Fixed>
class CMultiRandomIteratorBase final : public IMultiRandomIterator<T> {
 public:
  using ListIterator = std::shared_ptr<IRandomIterator<T>>;

  static std::shared_ptr<IMultiRandomIterator<T>> __New() {
    return std::shared_ptr<IMultiRandomIterator<T>>(new CMultiRandomIteratorBase());
  }
  static std::shared_ptr<IMultiRandomIterator<T>> __Build(const VoidDelegate<IMultiRandomIterator<T>&>& functor) {
    opal_detail::CheckFunctor<T>(functor, Fixed ? "CFixedMultiRandomIterator" : "CMultiRandomIterator");
    auto itr = __New();
    functor(*itr);
    itr->Reset();
    return itr;
  }

  // Lists added after the last `Reset` take part from the next one.
  void Add(const std::vector<T>& roList) override {
    if (!Fixed && roList.empty()) return;
    m_table.push_back(CRandomIterator<T>::__New(roList));
  }

  const T& Data() const override {
    if (IsEnd()) opal_detail::EndDataOf(Fixed ? "CFixedMultiRandomIterator`1" : "CMultiRandomIterator`1");
    return m_randomItr->Data()->Data();
  }
  bool IsEnd() const override { return m_randomItr->IsEnd(); }
  void Next() override {
    if (IsEnd()) return;
    m_randomItr->Data()->Next();
    if constexpr (Fixed) {
      skipFinishedLists();
    } else if (m_randomItr->Data()->IsEnd()) {
      m_randomItr->Next();
    }
  }
  void Reset() override {
    m_total = 0;
    for (std::size_t i = m_table.size(); i-- > 0;) {
      m_table[i]->Reset();
      m_total += m_table[i]->Total();
      if (!Fixed && m_table[i]->Total() <= 0) opal_detail::DelAt(m_table, i);
    }
    m_randomItr->Reset();
    if constexpr (Fixed) skipFinishedLists();
  }
  int Total() const override { return m_total; }

 private:
  CMultiRandomIteratorBase() : m_randomItr(CRandomIterator<ListIterator>::__New(m_table)) {}

  void skipFinishedLists() {
    while (!m_randomItr->IsEnd() && m_randomItr->Data()->IsEnd()) m_randomItr->Next();
  }

  std::vector<ListIterator> m_table;
  // Chooses the order of the lists; it walks `m_table`, so it is made after it.
  std::shared_ptr<IRandomIterator<ListIterator>> m_randomItr;
  int m_total = 0;
};

template <class T>
using CMultiRandomIterator = CMultiRandomIteratorBase<T, false>;
template <class T>
using CFixedMultiRandomIterator = CMultiRandomIteratorBase<T, true>;

// ---- picking -----------------------------------------------------------------

// Advances an iterator to the first (or the n-th) element a predicate
// accepts, leaving it just after that element. It does not reset it.
template <class T>
class CQueryPicker {
 public:
  explicit CQueryPicker(std::shared_ptr<IIterator<T>> itr) : m_iterator(std::move(itr)) {}

  bool QueryPick(const BoolDelegate<const T&>& queryFunctor) {
    while (!m_iterator->IsEnd()) {
      const bool accepted = queryFunctor(m_iterator->Data());
      m_iterator->Next();
      if (accepted) return true;
    }
    return false;
  }

  // A count of 0 or less walks to the end and answers false.
  bool QueryPick(int count, const BoolDelegate<const T&>& queryFunctor) {
    int accepted = 0;
    while (!m_iterator->IsEnd()) {
      if (queryFunctor(m_iterator->Data()) && ++accepted == count) {
        m_iterator->Next();
        return true;
      }
      m_iterator->Next();
    }
    return false;
  }

 private:
  std::shared_ptr<IIterator<T>> m_iterator;
};
