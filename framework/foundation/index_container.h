#pragma once
// Containers keyed by position:
//   CIndexContainer        a set of the integers 0..MaxIndex in 32-bit words
//   CSimpleIndexContainer  a set of 0..31 in one word, strict add and remove
//   CIndexedContainer<T>   unordered items that know their own slot
#include <cstdint>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/element_type_name.h"
#include "framework/foundation/enumerator_range.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/set_bit_enumerator.h"
#include "framework/foundation/value_text.h"
#include "platform/text/format.h"

class IIndexContainerRaw {
 public:
  virtual ~IIndexContainerRaw() = default;
  virtual int Count() const = 0;
  virtual int MaskCount() const = 0;
  virtual std::uint32_t GetMask(int digit) const = 0;
};

// Stored state: the word table. `Count` is rebuilt after loading.
class CIndexContainerBase {
 public:
  virtual ~CIndexContainerBase() = default;

  int MaskCount() const { return static_cast<int>(m_maskTable.size()); }
  // Out-of-range error outside the table.
  std::uint32_t GetMask(int maskIndex) const;
  int Count() const { return m_count; }

  void OnBeforeSerialize() {}
  void OnAfterDeserialize();

 protected:
  // `concrete` names the class in the log line of a bad maxIndex.
  CIndexContainerBase(int maxIndex, const std::type_info& concrete);
  CIndexContainerBase(const CIndexContainerBase&) = default;
  CIndexContainerBase& operator=(const CIndexContainerBase&) = default;

  // Unchecked against the maximum; outside the table (or below 0) they raise
  // the standard out-of-range error.
  bool _tryAdd(int index);
  bool _has(int index) const;
  void _clear();
  void _resize(int maxIndex);

  std::vector<std::uint32_t> m_maskTable;

 private:
  int m_count = 0;
};

class CIndexContainer final : public CIndexContainerBase, public IIndexContainerRaw {
 public:
  static constexpr int _DEFAULT_MAXINDEX = 63;

  // Ascending; the loaded word is a copy, later words are read live. Must
  // not outlive the container.
  using CEnumerator = TSetBitEnumerator<IIndexContainerRaw>;

  explicit CIndexContainer(int maxIndex);

  int MaxIndex() const { return m_maxIndex; }
  int Count() const override { return CIndexContainerBase::Count(); }
  int MaskCount() const override { return CIndexContainerBase::MaskCount(); }
  std::uint32_t GetMask(int digit) const override { return CIndexContainerBase::GetMask(digit); }

  // Outside 0..MaxIndex: logs and raises a general error "Invalid index.".
  bool TryAdd(int index);
  // Outside 0..MaxIndex: logs and answers false.
  bool Has(int index) const;
  void Clear();

  CEnumerator GetEnumerator() const { return CEnumerator(*this); }
  CEnumeratorIterator<CEnumerator> begin() const { return CEnumeratorIterator<CEnumerator>(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

  // Stored state, for serialisers; the table is refitted to `maxIndex`.
  const std::vector<std::uint32_t>& StoredTable() const { return m_maskTable; }
  void SetStoredState(int maxIndex, std::vector<std::uint32_t> table);

 private:
  bool inRange(int index) const { return index >= 0 && index <= m_maxIndex; }

  int m_maxIndex = _DEFAULT_MAXINDEX;
};

class CSimpleIndexContainer {
 public:
  static constexpr int MaxIndex = 31;

  // Walks the word as it was when the enumerator was made; `Reset` goes
  // back to that copy, not to the container.
  class CEnumerator {
   public:
    explicit CEnumerator(std::uint32_t indexMask) : m_indexMask(indexMask) { Reset(); }
    bool MoveNext();
    void Reset();
    void Dispose() {}
    int Current() const { return m_current; }

   private:
    std::uint32_t m_indexMask;
    std::uint32_t m_currBitMask = 0;
    int m_currIndex = 0;
    int m_current = -1;
  };

  std::uint32_t IndexMask() const { return m_indexMask; }
  int Count() const { return m_count; }
  bool IsEmpty() const { return m_indexMask == 0; }

  // Outside 0..31: logs and answers false.
  bool Has(int index) const;
  // Outside 0..31 or already there: logs and raises a general error.
  void Add(int index);
  // Outside 0..31 or not there: logs and raises a general error.
  void Remove(int index);
  void Clear();

  std::string ToString() const;

  CEnumerator GetEnumerator() const { return CEnumerator(m_indexMask); }
  CEnumeratorIterator<CEnumerator> begin() const { return CEnumeratorIterator<CEnumerator>(GetEnumerator()); }
  std::default_sentinel_t end() const { return {}; }

  // Stored state, for serialisers; `Count` is recounted.
  void SetStoredMask(std::uint32_t indexMask);

 private:
  bool _has(int index) const { return (m_indexMask & (1u << index)) != 0; }
  bool inRange(int index, const char* operation) const;

  std::uint32_t m_indexMask = 0;
  int m_count = 0;
};

// ---- self-indexed items --------------------------------------------------------

// An item of a `CIndexedContainer`: it keeps its own slot, -1 while no
// container holds it (also when newly made).
template <class T>
class IIndexedValue {
 public:
  virtual ~IIndexedValue() = default;
  virtual int Index() const = 0;
  // Only the container calls it.
  virtual void Indexed(int index) = 0;
};

// Unordered items with constant-time add, remove and membership test:
// removing moves the last item into the hole. Items are held through
// `TRef`, a handle that reads null when empty: `std::shared_ptr<T>` for
// plain objects, `platform::Ref<T>` for engine objects (a destroyed one
// reads null instead of dangling).
template <class T, class TRef = std::shared_ptr<T>>
class CIndexedContainer {
 public:
  int Count() const { return static_cast<int>(m_table.size()); }

  // Above the last slot: logs and answers an empty handle. Below 0: the
  // standard out-of-range error.
  TRef operator[](int index) const {
    if (index < 0) throw std::out_of_range("Index was out of range.");
    if (index > m_lastIndex) {
      OpalLog::Error(platform::Format("[Opal] CIndexedContainer<{0}>[{1}]: Invalid index, Count={2}, lastIndex={3}!",
                                      ElementTypeName<T>(), index, Count(), m_lastIndex));
      return TRef{};
    }
    return m_table[static_cast<std::size_t>(index)];
  }

  // Room for `count` items, so adding up to that many allocates nothing.
  void Reserve(std::size_t count) { m_table.reserve(count); }

  // A live view.
  const std::vector<TRef>& ToReadOnly() const { return m_table; }
  auto begin() const { return m_table.begin(); }
  auto end() const { return m_table.end(); }

  bool Has(const TRef& val) const {
    if (!val) return false;
    const int index = val->Index();
    if (index < 0 || index > m_lastIndex) return false;
    return m_table[static_cast<std::size_t>(index)] == val;
  }

  // Only an item in no container is taken; any other is ignored.
  void Add(const TRef& val) {
    if (!val || val->Index() != -1) return;
    m_lastIndex = Count();
    val->Indexed(m_lastIndex);
    m_table.push_back(val);
  }

  void Remove(const TRef& target) {
    // A copy: `target` may be a slot of this very table, which is overwritten below.
    const TRef val = target;
    if (!val || val->Index() == -1) return;
    const int index = val->Index();
    if (index < 0 || index > m_lastIndex || !(m_table[static_cast<std::size_t>(index)] == val)) {
      OpalLog::Error(platform::Format("[Opal] CIndexedContainer<{0}>.Remove({1}): Reject, Invalid val.Index={2}!",
                                      ElementTypeName<T>(), ValueText(*val), index));
      return;
    }
    if (index != m_lastIndex) {
      const TRef& last = m_table[static_cast<std::size_t>(m_lastIndex)];
      if (last) last->Indexed(index);
      m_table[static_cast<std::size_t>(index)] = last;
    }
    val->Indexed(-1);
    m_table.pop_back();
    --m_lastIndex;
  }

  void Clear() {
    for (int i = m_lastIndex; i >= 0; --i) {
      const TRef& item = m_table[static_cast<std::size_t>(i)];
      if (item) item->Indexed(-1);
    }
    m_table.clear();
    m_lastIndex = -1;
  }

  std::string ToString() const {
    return platform::Format("CIndexedContainer<{0}>:Count={1},LastIndex={2}", ElementTypeName<T>(), Count(), m_lastIndex);
  }

 private:
  std::vector<TRef> m_table;
  int m_lastIndex = -1;
};
