/*
 * Builds the text of a debug trace and files it in static maps under the HistoryID of its owner.
 * The Add calls prefix a running count and the frame to a ToDebugString snapshot. The shared
 * DoneBoard is a scratch grid instead: it is marked up first, then AddDoneBoard stores its picture
 * and wipes it. The dump helpers turn flags and kinds into words and touch none of that state.
 */
#include "match_engine/flow/stage/match_history.h"

#include <iterator>

#include "platform/core/clock.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

using F = MatchGridFlag;

constexpr int kLowFlagCount = 17;  // CLOSED to LAYER_UNDERGROUND
constexpr F kBlockStateFlags[] = {F::BLOCK_MOVING, F::BLOCK_DONE, F::BLOCK_POSSESSED, F::BLOCK_LOCK_MATCH,
                                  F::BLOCK_EXTENSION};

std::int64_t Frame() { return platform::Time::FrameCount(); }

// The names of the block-type field's values, by value.
const char* BlockTypeName(F blockType) {
  static constexpr const char* kNames[] = {"",        "BRICK_1", "BRICK_2", "BRICK_3", "BRICK_4",
                                           "BRICK_5", "BRICK_6", "BRICK_7", "SKILL",   "SINGLE"};
  // Dividing by the field's lowest nonzero value shifts it down to an index: BRICK_1 gives 1, an
  // empty field 0. The argument must hold the block-type field alone, or other bits would swell
  // the result.
  const std::uint32_t value = ToBits(blockType) / ToBits(F::BRICK_1);
  return value < std::size(kNames) ? kNames[value] : "BLOCK_TYPE";
}

}  // namespace

// ---- the done board ------------------------------------------------------------------------

void CDoneGridInfo::SetBlockID(int id) {
  // NextBlockID counts from 1, so a lower id means no block and blanks the cell.
  if (id < 1) {
    Clear();
    return;
  }
  m_blockID = id;
  m_strDone = "_X";
}

void CDoneGridInfo::Clear() {
  m_blockID = 0;
  m_strDone = "  ";
}

std::string CDoneGridInfo::ToDebugString() const {
  const std::string id = m_blockID != 0 ? std::to_string(m_blockID) : std::string();
  // The size test keeps the unsigned subtraction from wrapping for ids longer than six digits. Id
  // 42 marked _X becomes four spaces, 42 and _X: eight characters, which keeps the board's columns
  // aligned.
  return std::string(id.size() < 6 ? 6 - id.size() : 0, ' ') + id + m_strDone;
}

void CDoneBoard::Clear() {
  RowIdx = 0;
  ColIdx = 0;
  for (auto& row : board) {
    for (CDoneGridInfo& cell : row) cell.Clear();
  }
}

CDoneGridInfo* CDoneBoard::At(int row, int col) {
  // The offsets allow positions relative to a centre: with RowIdx 2, row -2 is the first line,
  // while row 3 lands on 5 and gives null.
  const int r = row + RowIdx;
  const int c = col + ColIdx;
  if (r < 0 || r >= kSize || c < 0 || c >= kSize) return nullptr;
  return &board[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

std::string CDoneBoard::ToDebugString() const {
  std::string text = "\t";
  for (int row = 0; row < kSize; ++row) {
    if (row > 0) text += "\n\t";
    for (int col = 0; col < kSize; ++col) {
      if (col > 0) text += " ";
      text += board[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].ToDebugString();
    }
  }
  return text + "\n";
}

// ---- the trace ----------------------------------------------------------------------------

std::string MatchHistory::format(std::string_view fmt, const std::vector<std::string>& args) {
  // Only braces around digits that name an existing argument are replaced; the rest is copied as
  // it stands. With the arguments 7 and 9, "{0}>{2}" becomes "7>{2}". Inserted text is not scanned
  // again.
  std::string out;
  for (std::size_t i = 0; i < fmt.size(); ++i) {
    if (fmt[i] == '{') {
      const std::size_t close = fmt.find('}', i);
      if (close != std::string::npos) {
        const std::string index(fmt.substr(i + 1, close - i - 1));
        if (!index.empty() && index.find_first_not_of("0123456789") == std::string::npos) {
          const auto n = static_cast<std::size_t>(std::stoi(index));
          if (n < args.size()) {
            out += args[n];
            i = close;
            continue;
          }
        }
      }
    }
    out += fmt[i];
  }
  return out;
}

void MatchHistory::AddHistory(const IMatchHistory* block, std::string_view line, int row, int col) {
  if constexpr (!kMatchHistorySwitch) return;
  if (block == nullptr) return;
  // Blocks and groups draw on the same s_HistoryCnt, so lines from both maps can be merged back
  // into the order they were written.
  m_datas[block->HistoryID()].push_back(platform::Format("[{0}, {1}] - Cnt[{2}], frame[{3}] : {4}\n", row, col,
                                                         s_HistoryCnt++, Frame(), line) +
                                        "\t" + block->ToDebugString());
}

void MatchHistory::AddGroupHistory(const IMatchHistory* group, std::string_view line) {
  if constexpr (!kMatchHistorySwitch) return;
  if (group == nullptr) return;
  m_groupDatas[group->HistoryID()].push_back(
      platform::Format("Cnt[{0}], frame[{1}] : {2}\n", s_HistoryCnt++, Frame(), line) + "\t" +
      group->ToDebugString());
}

void MatchHistory::AddDoneHistory(const IMatchHistory* decider, const IMatchHistory* finished,
                                  std::string_view line) {
  if constexpr (!kMatchHistorySwitch) return;
  if (decider == nullptr || finished == nullptr) return;
  // Filed under the decider but showing the state of the finished one, and numbered by a count of
  // its own.
  m_doneDatas[decider->HistoryID()].push_back(
      platform::Format("Cnt[{0}], frame[{1}], ID[{2}] : {3}\n", s_doneCnt++, Frame(), finished->HistoryID(), line) +
      "\t" + finished->ToDebugString());
}

void MatchHistory::AddDoneBoard(const IMatchHistory* block) {
  if constexpr (!kMatchHistorySwitch) return;
  if (block == nullptr) return;
  // Assigned, not appended: a block keeps only its latest board. The shared board is wiped at
  // once, or the next decider would inherit these marks.
  m_doneBoardDatas[block->HistoryID()] = DoneBoard.ToDebugString();
  DoneBoard.Clear();
}

void MatchHistory::Clear() {
  s_HistoryCnt = 0;
  s_doneCnt = 0;
  m_datas.clear();
  m_groupDatas.clear();
  m_gridDatas.clear();
  m_doneDatas.clear();
  m_doneBoardDatas.clear();
  DoneBoard.Clear();
  m__latestVanishData = CLatestVanishData{};
}

// ---- dump texts ---------------------------------------------------------------------------

std::string CMatchDumpHelper::DumpTo(MatchUnitKind kind, int type) {
  return platform::Format("{0}:{1}", platform::EnumToString(kind), type);
}

std::string CMatchDumpHelper::DumpTo(MatchGridFlag flags) {
  if (flags == F::NONE) return "None";
  std::string text = "|";
  for (int bit = 0; bit < kLowFlagCount; ++bit) {
    const auto flag = static_cast<F>(1u << static_cast<std::uint32_t>(bit));
    if (HasAny(flags, flag)) text += "| " + platform::EnumToString(flag);
  }
  // The block type is a number spread over several bits, so it is masked out and named as a whole;
  // testing single bits would report wrong kinds. BRICK_1 alone gives "|| BRICK_1||".
  const F blockType = flags & F::BLOCK_TYPE_MASK;
  if (blockType != F::NONE) text += std::string("| ") + BlockTypeName(blockType);
  for (const F flag : kBlockStateFlags) {
    if (HasAny(flags, flag)) text += "| " + platform::EnumToString(flag);
  }
  return text + "||";
}
