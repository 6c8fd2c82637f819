#pragma once
// Random draws, range(a, b) being a <= r < b, on the board's stream unless
// made for looks (`platform::RandomKind::Looks`):
//   CRandTable<T>   a shuffle bag: each cycle draws every element once
//   CRandPocket<T>  values drawn without replacement, which can be put back
//   CBeadSelector   a weighted draw without replacement over kinds of beads
//   CBeadPocket<T>  a bead selector that maps the drawn kind to a value
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "framework/foundation/element_type_name.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/value_text.h"
#include "platform/core/random.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

template <class T>
class CRandTable {
 public:
  CRandTable(platform::RandomKind stream = platform::RandomKind::Board) : m_stream(stream) {}
  // Callers fill the table through it; elements added during a cycle take
  // part from the next one.
  std::vector<T>& Data() { return m_data; }
  bool IsRemaining() const { return m_lastIndex >= 0; }
  int Length() const { return static_cast<int>(m_data.size()); }

  void Clear() {
    m_data.clear();
    m_lastIndex = -1;
  }
  void Reset() { _reset(); }

  // Opens the next cycle by itself when this one is used up.
  T Pick() {
    if (m_data.empty()) {
      OpalLog::Error("[Opal] " + platform::TypeName<CRandTable>() + ".Pop() : Reject, Data is Purge!");
      throw OpalError("Empty!");
    }
    fitCycle();
    int i = 0;
    if (IsRemaining()) {
      i = platform::Random::Of(m_stream).Range(0, m_lastIndex + 1);
    } else {
      _reset();
      i = Length() >= 2 ? platform::Random::Of(m_stream).Range(0, Length()) : 0;
    }
    return take(i);
  }

  // Draws from this cycle only.
  T Pop() {
    fitCycle();
    if (!IsRemaining()) {
      OpalLog::Error("[Opal] " + platform::TypeName<CRandTable>() + ".Pop() : Reject, Empty!");
      throw OpalError("Empty!");
    }
    return take(platform::Random::Of(m_stream).Range(0, m_lastIndex + 1));
  }

 private:
  void _reset() { m_lastIndex = Length() - 1; }
  // Elements taken out through `Data` during a cycle shrink it, so a draw
  // never reads past the end.
  void fitCycle() {
    if (m_lastIndex >= Length()) m_lastIndex = Length() - 1;
  }
  T take(int i) {
    if (i != m_lastIndex) std::swap(m_data[static_cast<std::size_t>(i)], m_data[static_cast<std::size_t>(m_lastIndex)]);
    return m_data[static_cast<std::size_t>(m_lastIndex--)];
  }

  std::vector<T> m_data;
  int m_lastIndex = -1;
  platform::RandomKind m_stream;
};

template <class T>
class CRandPocket {
 public:
  CRandPocket(platform::RandomKind stream = platform::RandomKind::Board) : m_stream(stream) {}
  std::vector<T>& Data() { return m_data; }
  bool IsRemaining() const { return !m_data.empty(); }
  int Length() const { return static_cast<int>(m_data.size()); }

  void Clear() { m_data.clear(); }
  void Push(const T& val) { m_data.push_back(val); }

  T Pop() {
    if (m_data.empty()) {
      OpalLog::Error("[Opal] " + platform::TypeName<CRandPocket>() + ".Pop() : Reject, Empty!");
      throw OpalError("Empty!");
    }
    const auto i = static_cast<std::size_t>(platform::Random::Of(m_stream).Range(0, Length()));
    T kept = std::move(m_data[i]);
    if (i + 1 != m_data.size()) m_data[i] = std::move(m_data.back());
    m_data.pop_back();
    return kept;
  }

  // Takes out the first value equal to `val`; false when there is none.
  bool PopAt(const T& val) {
    if (m_data.empty()) {
      OpalLog::Error(platform::Format("[Opal] {0}.PopAt({1}) : Reject, Empty!", platform::TypeName<CRandPocket>(), ValueText(val)));
      throw OpalError("Empty!");
    }
    for (std::size_t i = 0; i < m_data.size(); ++i) {
      if (!(m_data[i] == val)) continue;
      if (i + 1 != m_data.size()) m_data[i] = std::move(m_data.back());
      m_data.pop_back();
      return true;
    }
    return false;
  }

 private:
  std::vector<T> m_data;
  platform::RandomKind m_stream;
};

class CBeadSelector {
 public:
  static constexpr int INVALID_INDEX = -1;

  class CBeadData {
   public:
    CBeadData() = default;
    CBeadData(int beadIndex, int total) : m_beadIndex(beadIndex), m_total(total) {}

    int BeadIndex() const { return m_beadIndex; }
    int Total() const { return m_total; }
    int Count() const { return m_count; }
    void Reset() { m_count = m_total; }

   private:
    friend class CBeadSelector;
    int m_beadIndex = 0;
    int m_total = 1;
    int m_count = 0;
  };

  CBeadSelector() = default;
  // The authored kinds. A kind without beads is refused with a log line;
  // the cycle's total is the sum of the rest, so the two always agree.
  explicit CBeadSelector(std::vector<CBeadData> data);

  int DataCount() const { return static_cast<int>(m_data.size()); }
  bool IsEmpty() const { return m_count < 1; }
  int Total() const { return m_total; }

  void Reset();
  // The kind of one bead of this cycle, or INVALID_INDEX once it is used up.
  int Pop();

 private:
  friend void to_json(nlohmann::json& j, const CBeadSelector& selector);
  friend void from_json(const nlohmann::json& j, CBeadSelector& selector);

  int pickup(int dataIndex);
  int findKind(int bead) const;

  std::vector<CBeadData> m_data;
  int m_total = 0;
  int m_lastIndex = -1;
  int m_count = -1;
};

// {"m_data": [{"m_beadIndex": 0, "m_total": 3}, ...], "m_total": 3}; the
// stored total is checked against the kinds.
void to_json(nlohmann::json& j, const CBeadSelector& selector);
void from_json(const nlohmann::json& j, CBeadSelector& selector);

template <class T>
class CBeadPocket {
 public:
  CBeadPocket() = default;
  CBeadPocket(std::vector<T> beadTable, CBeadSelector selector)
      : m_beadTable(std::move(beadTable)), m_selector(std::move(selector)) {}

  const std::vector<T>& AsReadOnly() const { return m_beadTable; }

  // A bead index outside the value table raises the standard out-of-range
  // error.
  T Pick() {
    if (m_selector.DataCount() <= 0) {
      OpalLog::Error(" CBeadPocket<" + ElementTypeName<T>() + ">.Pop() : Data is Empty!");
      throw OpalError("Empty!");
    }
    if (m_selector.IsEmpty()) m_selector.Reset();
    return m_beadTable.at(static_cast<std::size_t>(m_selector.Pop()));
  }

  void Reset() { m_selector.Reset(); }

 private:
  std::vector<T> m_beadTable;
  CBeadSelector m_selector;
};
