#pragma once
// Development aids. `MatchHistory` is an in-memory trace of what happened
// to each block and each match group during a stage, kept as text lines for
// a developer to inspect in a debugger; nothing reads it back. Its writing
// operations do nothing in a build without the development-history switch
// (release builds). Callers hand it literal text or a format with its
// values; text that needs building is built only while `IsOn()`, so a
// release frame spends nothing on the trace. `CMatchDumpHelper` writes a cell's flag set and a
// unit's kind and type as readable text.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "match_engine/board/match_grid_types.h"
#include "match_engine/board/spawn_unit_info.h"

#ifdef NDEBUG
inline constexpr bool kMatchHistorySwitch = false;
#else
inline constexpr bool kMatchHistorySwitch = true;
#endif

// What the trace knows of its owners (blocks and match groups).
class IMatchHistory {
 public:
  virtual ~IMatchHistory() = default;
  virtual int HistoryID() const = 0;
  virtual std::string ToDebugString() const = 0;
};

class CDoneGridInfo {
 public:
  void SetBlockID(int id);
  void MarkDone(const std::string& mark) { m_strDone = mark; }
  void Clear();
  // The id right-aligned in six characters (blank for none), then the mark.
  std::string ToDebugString() const;

  int m_blockID = 0;
  std::string m_strDone = "  ";
};

// A 5 x 5 board around the block that is deciding a match.
class CDoneBoard {
 public:
  static constexpr int kSize = 5;

  void Clear();
  std::string ToDebugString() const;
  // The cell at (row, col) after the offsets; null outside the board.
  CDoneGridInfo* At(int row, int col);

  // Each cell starts from its own defaults; a value-initialised `board{}`
  // crashes clang 14 wherever a `CDoneBoard` is defined.
  std::array<std::array<CDoneGridInfo, kSize>, kSize> board;
  int RowIdx = 0;
  int ColIdx = 0;
};

class CLatestVanishData {
 public:
  static constexpr int kCapacity = 50;

  std::array<std::pair<int, std::string>, kCapacity> m_datas{};
  int m_startIndex = 0;
  int m_lastIndex = 0;
};

class MatchHistory {
 public:
  using Lines = std::vector<std::string>;

  static inline bool IS_LOGGING = true;
  static inline int s_HistoryCnt = 0;
  static inline int s_testID = 1;
  static inline std::map<int, Lines> m_datas;
  static inline int s_groupTestID = 1;
  static inline std::map<int, Lines> m_groupDatas;
  static inline std::map<int, Lines> m_gridDatas;
  static inline int s_doneCnt = 0;
  static inline std::map<int, Lines> m_doneDatas;
  static inline std::map<int, std::string> m_doneBoardDatas;
  static inline CDoneBoard DoneBoard;
  static inline CLatestVanishData m__latestVanishData;

  // Whether the trace is written: callers test it before they build text.
  static constexpr bool IsOn() { return kMatchHistorySwitch; }

  // The next ids of a block and of a match group.
  static int NextBlockID() { return s_testID++; }
  static int NextGroupID() { return s_groupTestID++; }

  static void AddHistory(const IMatchHistory* block, std::string_view text, int row, int col);
  // Arguments that are history owners are written as their history ids.
  template <class... Args>
  static void AddHistoryFormat(const IMatchHistory* block, int row, int col, std::string_view format,
                               const Args&... args);
  static void AddGroupHistory(const IMatchHistory* group, std::string_view text);
  template <class... Args>
  static void AddGroupHistoryFormat(const IMatchHistory* group, std::string_view format, const Args&... args);
  static void AddDoneHistory(const IMatchHistory* decider, const IMatchHistory* finished, std::string_view text);
  static void AddDoneBoard(const IMatchHistory* block);

  // Forgets every trace: each stage starts its own (the ids run on).
  static void Clear();

 private:
  template <class T>
  static auto historyArg(const T& value);
  static std::string format(std::string_view format, const std::vector<std::string>& args);
};

class CMatchDumpHelper {
 public:
  static std::string DumpTo(MatchUnitKind kind, int type);
  static std::string DumpTo(MatchGridFlag flags);
};

// ---- templates ------------------------------------------------------------------------------

template <class T>
auto MatchHistory::historyArg(const T& value) {
  if constexpr (std::is_convertible_v<T, const IMatchHistory*>) {
    const IMatchHistory* owner = value;
    return owner != nullptr ? std::to_string(owner->HistoryID()) : std::string();
  } else if constexpr (std::is_arithmetic_v<T>) {
    return std::to_string(value);
  } else {
    return std::string(value);
  }
}

template <class... Args>
void MatchHistory::AddHistoryFormat(const IMatchHistory* block, int row, int col, std::string_view fmt,
                                    const Args&... args) {
  if constexpr (!kMatchHistorySwitch) return;
  if (block == nullptr) return;
  AddHistory(block, format(fmt, {historyArg(args)...}), row, col);
}

template <class... Args>
void MatchHistory::AddGroupHistoryFormat(const IMatchHistory* group, std::string_view fmt, const Args&... args) {
  if constexpr (!kMatchHistorySwitch) return;
  if (group == nullptr) return;
  AddGroupHistory(group, format(fmt, {historyArg(args)...}));
}
