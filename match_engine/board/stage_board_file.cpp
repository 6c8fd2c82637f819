/*
 * Turns a board document into a checked CStageBoard and hands out copies of it. Load asks the
 * content cache for the file's board; its callback parses the text and runs a BoardReader, and the
 * caller gets what Copy makes of the cached result. Read runs the same reader on a document that
 * is already parsed. The reader takes settings first, then pipelines, cells and the links between
 * cells, because later steps check against what earlier ones stored. A failed step is passed up by
 * its callers, so a refused document yields no board, just the first error text.
 */
#include "match_engine/board/stage_board_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "framework/foundation/opal_log.h"
#include "platform/content/content_cache.h"
#include "platform/core/json_read.h"
#include "platform/text/format.h"

namespace {

using json = nlohmann::json;

// Kept in 64 bits so that the range tests, and kInt32Max + 1 as the mark for anything larger,
// cannot overflow.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Reads one board document; stops at the first failure, which it keeps.
class BoardReader {
 public:
  // One reader serves one document: m_error is never cleared, so a second Read could still report
  // the first one's failure.
  explicit BoardReader(std::string fileName) : m_file(std::move(fileName)) {}

  // The board is built before the settings are compared with it, since that check needs its row
  // and column counts. The stage is owned here until the end, so each early return also frees what
  // was built so far.
  std::unique_ptr<CStageBoard> Read(const json& doc) {
    if (!doc.is_object()) return fail("", "expected an object");
    auto stage = std::make_unique<CStageBoard>();
    if (!readSettings(doc, stage->m_settings)) return nullptr;
    const json* board = member(doc, "m_board", "");
    if (board == nullptr || !board->is_object()) return fail("/m_board", "expected an object");
    stage->m_board = std::make_unique<CMatchBoard>();
    if (!readBoard(*board, *stage->m_board)) return nullptr;
    if (!checkSettingsAgainstBoard(stage->m_settings, *stage->m_board)) return nullptr;
    return stage;
  }

  const std::string& Error() const { return m_error; }

 private:
  // Keeps the first failure and ignores later ones, so a caller may report a broader error after a
  // callee has already named the exact field. The nullptr result lets functions returning a
  // unique_ptr write "return fail(...)"; those returning bool add ", false" to get their own
  // failure value.
  std::nullptr_t fail(const std::string& path, const std::string& what) {
    if (m_error.empty()) {
      const std::string cell = m_cell.IsValid() ? "cell " + m_cell.ToString() + ": " : std::string();
      m_error = m_file + ": " + cell + (path.empty() ? "/" : path) + ": " + what;
    }
    return nullptr;
  }

  const json* member(const json& object, const char* key, const std::string& at) {
    const auto it = object.find(key);
    if (it == object.end()) {
      fail(at + "/" + key, "missing");
      return nullptr;
    }
    return &*it;
  }

  // Together with member, which demands each field that is read, this makes the field list exact:
  // a misspelt name is refused as unknown instead of being passed over.
  bool knownKeys(const json& object, std::initializer_list<const char*> keys, const std::string& at) {
    for (const auto& [key, value] : object.items()) {
      bool known = false;
      for (const char* k : keys) known = known || key == k;
      if (!known) {
        fail(at + "/" + key, "unknown field");
        return false;
      }
    }
    return true;
  }

  // Leaves out untouched on failure. Both lo and hi are inclusive, and a value written as 3.0 is
  // refused because the JSON library stores it as a floating-point number.
  bool readInt(const json& object, const char* key, const std::string& at, std::int64_t lo, std::int64_t hi,
               int& out) {
    const json* value = member(object, key, at);
    if (value == nullptr) return false;
    const std::string where = at + "/" + key;
    if (!value->is_number_integer()) return fail(where, std::string("expected an integer, found ") + value->type_name()), false;
    std::int64_t v = 0;
    if (value->is_number_unsigned()) {
      const std::uint64_t u = value->get<std::uint64_t>();
      // A number above the signed 64-bit range would turn negative if read as int64 and might then
      // pass a range that allows negatives. Anything over 2147483647 therefore becomes 2147483648,
      // which is past every upper bound used here; 5000000000 is reported as that number too.
      v = u > static_cast<std::uint64_t>(kInt32Max) ? kInt32Max + std::int64_t{1} : static_cast<std::int64_t>(u);
    } else {
      v = value->get<std::int64_t>();
    }
    if (v < lo || v > hi) return fail(where, platform::Format("{0} is outside {1}..{2}", v, lo, hi)), false;
    out = static_cast<int>(v);
    return true;
  }

  bool readFloat(const json& object, const char* key, const std::string& at, bool positive, float& out) {
    const json* value = member(object, key, at);
    if (value == nullptr) return false;
    const std::string where = at + "/" + key;
    if (!value->is_number()) return fail(where, std::string("expected a number, found ") + value->type_name()), false;
    const double v = value->get<double>();
    // NaN compares false with everything, so the size test alone would let it through.
    if (!std::isfinite(v) || std::fabs(v) > 1.0e6) return fail(where, "not a usable number"), false;
    if (positive && v <= 0.0) return fail(where, "must be above 0"), false;
    out = static_cast<float>(v);
    return true;
  }

  bool readPoint(const json& value, const std::string& where, CPoint& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer()) {
      fail(where, "expected a point [row, column]");
      return false;
    }
    const std::int64_t row = value[0].get<std::int64_t>();
    const std::int64_t col = value[1].get<std::int64_t>();
    if (row < kInt32Min || row > kInt32Max || col < kInt32Min || col > kInt32Max) {
      fail(where, "point part outside 32 bits");
      return false;
    }
    out = CPoint(static_cast<int>(row), static_cast<int>(col));
    return true;
  }

  // Every field is required; the struct's defaults never fill a gap. The && chain stops at the
  // first failing field and leaves the later ones at their defaults, which does no harm because
  // the caller then drops the stage.
  bool readSettings(const json& doc, CStageBoardSettings& s) {
    if (!knownKeys(doc, {"m_board", "m_boardType", "m_milepostStartRow", "m_milepostBoardCount", "RowNum", "ColNum",
                         "BlockWidth", "BlockHeight", "TurnOnRowIndex", "TurnOnColIndex", "TurnOnRowSize",
                         "TurnOnColSize", "m_roundingFactorW", "m_roundingFactorH", "m_halfBlockWidth",
                         "m_halfBlockHeight"},
                   "")) {
      return false;
    }
    int boardType = 0;
    const std::int64_t side = CStageBoardFile::kMaxBoardSide;
    // The window may start before or beyond the board, since checkSettingsAgainstBoard clamps its
    // rows, but its sizes must be at least 1.
    const bool ok = readInt(doc, "m_boardType", "", 0, 1, boardType) &&
                    readInt(doc, "m_milepostStartRow", "", 0, side, s.m_milepostStartRow) &&
                    readInt(doc, "m_milepostBoardCount", "", 0, side, s.m_milepostBoardCount) &&
                    readInt(doc, "RowNum", "", 1, side, s.RowNum) && readInt(doc, "ColNum", "", 1, side, s.ColNum) &&
                    readFloat(doc, "BlockWidth", "", true, s.BlockWidth) &&
                    readFloat(doc, "BlockHeight", "", true, s.BlockHeight) &&
                    readInt(doc, "TurnOnRowIndex", "", -side, side, s.TurnOnRowIndex) &&
                    readInt(doc, "TurnOnColIndex", "", -side, side, s.TurnOnColIndex) &&
                    readInt(doc, "TurnOnRowSize", "", 1, side, s.TurnOnRowSize) &&
                    readInt(doc, "TurnOnColSize", "", 1, side, s.TurnOnColSize) &&
                    readFloat(doc, "m_roundingFactorW", "", false, s.m_roundingFactorW) &&
                    readFloat(doc, "m_roundingFactorH", "", false, s.m_roundingFactorH) &&
                    readFloat(doc, "m_halfBlockWidth", "", false, s.m_halfBlockWidth) &&
                    readFloat(doc, "m_halfBlockHeight", "", false, s.m_halfBlockHeight);
    s.m_boardType = static_cast<BoardType>(boardType);
    return ok;
  }

  // Row and column counts are stored twice, in the settings and in m_board, and must agree. The
  // milepost fields are compared with the board for MILEPOST only; on a NATIVE board they have
  // passed just their ranges.
  bool checkSettingsAgainstBoard(const CStageBoardSettings& s, const CMatchBoard& board) {
    if (s.RowNum != board.RowNum()) return fail("/RowNum", "differs from /m_board/m_rowNum"), false;
    if (s.ColNum != board.ColNum()) return fail("/ColNum", "differs from /m_board/m_colNum"), false;
    if (s.m_boardType != BoardType::MILEPOST) return true;
    if (s.m_milepostStartRow < 1 || s.m_milepostStartRow >= board.RowNum()) {
      return fail("/m_milepostStartRow", "must name a row below the play rows"), false;
    }
    // Stacked layouts have the window's height, one spare row between them.
    const int top = std::clamp(s.TurnOnRowIndex, 0, board.RowNum() - 1);
    // Both ends are clamped and the size is at least 1, so bottom never comes before top and the
    // height is at least 1. Index -2 with size 9 gives rows 0 to 6, a height of 7.
    const int bottom = std::clamp(s.TurnOnRowIndex + s.TurnOnRowSize - 1, 0, board.RowNum() - 1);
    const std::int64_t height = bottom - top + 1;
    // With start row 10, height 9 and two boards, rows 10 to 18 and 20 to 28 are used: 10 + 10 * 2
    // - 2 = 28. The -2 drops the spare row after the last board and turns a count into an index. A
    // board count of 0 needs no rows, so the test below lets it through.
    const std::int64_t lastRow = s.m_milepostStartRow + (height + 1) * s.m_milepostBoardCount - 2;
    if (s.m_milepostBoardCount > 0 && lastRow >= board.RowNum()) {
      return fail("/m_milepostBoardCount", platform::Format("stacked boards need rows up to {0}", lastRow)), false;
    }
    return true;
  }

  // The order matters: Resize fixes the dimensions that the point and size checks use, pipelines
  // must exist before cells name them by index, and links can be checked only once all cells are
  // in place.
  bool readBoard(const json& node, CMatchBoard& board) {
    if (!knownKeys(node, {"m_rowNum", "m_colNum", "m_rows", "m_pipelineCtrl"}, "/m_board")) return false;
    int rows = 0;
    int cols = 0;
    const std::int64_t side = CStageBoardFile::kMaxBoardSide;
    if (!readInt(node, "m_rowNum", "/m_board", 1, side, rows) || !readInt(node, "m_colNum", "/m_board", 1, side, cols)) {
      return false;
    }
    board.Resize(rows, cols);
    const json* pipelines = member(node, "m_pipelineCtrl", "/m_board");
    if (pipelines == nullptr || !readPipelines(*pipelines, board)) return false;
    const json* rowList = member(node, "m_rows", "/m_board");
    if (rowList == nullptr) return false;
    if (!rowList->is_array() || static_cast<int>(rowList->size()) != rows) {
      return fail("/m_board/m_rows", platform::Format("expected an array of {0} rows", rows)), false;
    }
    for (int r = 0; r < rows; ++r) {
      const std::string at = platform::Format("/m_board/m_rows/{0}", r);
      const json& row = (*rowList)[static_cast<std::size_t>(r)];
      if (!row.is_object() || !knownKeys(row, {"m_cols"}, at)) return fail(at, "expected {\"m_cols\": [...]}"), false;
      const json* cells = member(row, "m_cols", at);
      if (cells == nullptr) return false;
      if (!cells->is_array() || static_cast<int>(cells->size()) != cols) {
        return fail(at + "/m_cols", platform::Format("expected an array of {0} cells", cols)), false;
      }
      for (int c = 0; c < cols; ++c) {
        m_cell = CPoint(r, c);
        auto grid = readCell((*cells)[static_cast<std::size_t>(c)], platform::Format("{0}/m_cols/{1}", at, c), board);
        if (!grid) return false;
        board.Place(r, c, std::move(grid));
      }
    }
    m_cell = CPoint::Invalid;
    return checkLinks(board);
  }

  // Adds each pipeline as it is read, in file order, since cells refer to pipelines by position.
  // Whether the start cell is open cannot be told yet because the cells are read later; checkLinks
  // tests that.
  bool readPipelines(const json& node, CMatchBoard& board) {
    const std::string at = "/m_board/m_pipelineCtrl";
    if (!node.is_object() || !knownKeys(node, {"m_pipelines"}, at)) return fail(at, "expected an object"), false;
    const json* list = member(node, "m_pipelines", at);
    if (list == nullptr) return false;
    if (!list->is_array()) return fail(at + "/m_pipelines", "expected an array"), false;
    // A pipeline may have at most as many members as the board has cells, so on a 9 by 9 board the
    // last member index is at most 80.
    const std::int64_t maxMembers = std::int64_t{board.RowNum()} * board.ColNum();
    for (std::size_t i = 0; i < list->size(); ++i) {
      const std::string where = platform::Format("{0}/m_pipelines/{1}", at, i);
      const json& item = (*list)[i];
      if (!item.is_object()) return fail(where, "expected an object"), false;
      if (!knownKeys(item, {"m_debugPipelineIndex", "m_startPoint", "m_maxMemberIndex", "m_flowFlags"}, where)) {
        return false;
      }
      CPipeline& pipeline = board.Pipelines().Add();
      if (!readInt(item, "m_maxMemberIndex", where, 0, maxMembers - 1, pipeline.m_maxMemberIndex)) return false;
      const json* start = member(item, "m_startPoint", where);
      if (start == nullptr || !readPoint(*start, where + "/m_startPoint", pipeline.m_startPoint)) return false;
      if (!board.OnBoard(pipeline.m_startPoint.m_row, pipeline.m_startPoint.m_col)) {
        return fail(where + "/m_startPoint", pipeline.m_startPoint.ToString() + " is off the board"), false;
      }
      const json* flows = member(item, "m_flowFlags", where);
      if (flows == nullptr) return false;
      // m_maxMemberIndex is the last index, not a count: 8 means members 0 to 8 and so nine flags.
      if (!flows->is_array() || static_cast<std::int64_t>(flows->size()) != pipeline.m_maxMemberIndex + 1) {
        return fail(where + "/m_flowFlags", "expected one flow flag per member"), false;
      }
      for (std::size_t m = 0; m < flows->size(); ++m) {
        const json& flag = (*flows)[m];
        // The type test must stay first: get would throw on a string or an object.
        if (!flag.is_number_integer() || flag.get<std::int64_t>() < 0 || flag.get<std::int64_t>() > 15) {
          return fail(platform::Format("{0}/m_flowFlags/{1}", where, m), "expected a flow flag 0..15"), false;
        }
        pipeline.m_flowFlags.push_back(static_cast<FlowFlag>(flag.get<std::uint32_t>()));
      }
    }
    return true;
  }

  // Numbers go into plain ints and are cast to the enums only after their checks have passed. The
  // board already has its size and pipelines but not yet all its cells, so nothing here may depend
  // on another cell; a link to a closed cell is left for checkLinks to find.
  std::unique_ptr<CGrid> readCell(const json& node, const std::string& at, const CMatchBoard& board) {
    if (!node.is_object()) return fail(at, "expected an object");
    if (!knownKeys(node, {"m_milepost", "m_moveType", "m_point", "m_flags", "m_entryBits", "m_pipelineInfos",
                          "m_persistentBarrierFlags", "m_whiteHolePoint", "m_entryPoints"},
                   at)) {
      return nullptr;
    }
    auto grid = std::make_unique<CGrid>();
    int milepost = 0;
    int moveType = 0;
    int flags = 0;
    int entryBits = 0;
    int walls = 0;
    // The full 32-bit range is let through here because the valid values do not form one run:
    // IsStoredMilepost then decides, and its message can name both 0..7 and -999.
    if (!readInt(node, "m_milepost", at, kInt32Min, kInt32Max, milepost)) return nullptr;
    if (!IsStoredMilepost(milepost)) {
      return fail(at + "/m_milepost", platform::Format("{0} is no gravity direction (0..7 or -999)", milepost));
    }
    if (!readInt(node, "m_moveType", at, kInt32Min, kInt32Max, moveType)) return nullptr;
    if (!IsValidMoveType(moveType)) return fail(at + "/m_moveType", platform::Format("{0} is no slide rule (0..6)", moveType));
    if (!readInt(node, "m_flags", at, 0, 1, flags)) return nullptr;
    if (!readInt(node, "m_entryBits", at, 0, kAllEntryBits, entryBits)) return nullptr;
    if (!readInt(node, "m_persistentBarrierFlags", at, 0, 15, walls)) return nullptr;
    grid->m_milepost = static_cast<MatchMilepost>(milepost);
    grid->m_moveType = static_cast<MatchMoveType>(moveType);
    grid->m_flags = static_cast<MatchGridFlag>(flags);
    grid->m_entryBits = static_cast<MatchEntryBit>(entryBits);
    grid->m_persistentBarrierFlags = static_cast<CardinalDirectionBit>(walls);

    const json* point = member(node, "m_point", at);
    if (point == nullptr || !readPoint(*point, at + "/m_point", grid->m_point)) return nullptr;
    // The stored point repeats the cell's place in the arrays, so a cell that was moved or swapped
    // without updating its point is refused.
    if (grid->m_point.m_row != m_cell.m_row || grid->m_point.m_col != m_cell.m_col) {
      return fail(at + "/m_point", grid->m_point.ToString() + " is not the cell's place");
    }
    const json* white = member(node, "m_whiteHolePoint", at);
    if (white == nullptr || !readPoint(*white, at + "/m_whiteHolePoint", grid->m_whiteHolePoint)) return nullptr;
    // An invalid point means the cell has no white hole and is kept as stored; only a valid one
    // has to lie on the board.
    if (grid->m_whiteHolePoint.IsValid() &&
        !board.OnBoard(grid->m_whiteHolePoint.m_row, grid->m_whiteHolePoint.m_col)) {
      return fail(at + "/m_whiteHolePoint", grid->m_whiteHolePoint.ToString() + " is off the board");
    }
    const json* entries = member(node, "m_entryPoints", at);
    if (entries == nullptr) return nullptr;
    if (!entries->is_array()) return fail(at + "/m_entryPoints", "expected an array of points");
    for (std::size_t i = 0; i < entries->size(); ++i) {
      const std::string where = platform::Format("{0}/m_entryPoints/{1}", at, i);
      CPoint entry;
      if (!readPoint((*entries)[i], where, entry)) return nullptr;
      if (!board.OnBoard(entry.m_row, entry.m_col)) return fail(where, entry.ToString() + " is off the board");
      grid->m_entryPoints.push_back(entry);
    }
    const json* infos = member(node, "m_pipelineInfos", at);
    if (infos == nullptr) return nullptr;
    if (!infos->is_array()) return fail(at + "/m_pipelineInfos", "expected an array");
    for (std::size_t i = 0; i < infos->size(); ++i) {
      CPipelineInfo info;
      if (!readMembership((*infos)[i], platform::Format("{0}/m_pipelineInfos/{1}", at, i), board, info)) return nullptr;
      grid->m_pipelineInfos.push_back(info);
    }
    return grid;
  }

  bool readMembership(const json& node, const std::string& at, const CMatchBoard& board, CPipelineInfo& info) {
    if (!node.is_object()) return fail(at, "expected an object"), false;
    if (!knownKeys(node, {"m_pipelineIndex", "m_memberIndex", "m_flow"}, at)) return false;
    const int count = board.Pipelines().Count();
    int flow = 0;
    // The upper bound is left wide so that an index past the list gets the message with the
    // pipeline count. With no pipelines at all, even 0 is refused. Only after this test is the
    // index used to look up the pipeline whose last member limits m_memberIndex.
    if (!readInt(node, "m_pipelineIndex", at, 0, kInt32Max, info.m_pipelineIndex)) return false;
    if (info.m_pipelineIndex >= count) {
      return fail(at + "/m_pipelineIndex", platform::Format("{0} names no pipeline (count {1})", info.m_pipelineIndex, count)),
             false;
    }
    const int last = board.Pipelines().Item(info.m_pipelineIndex)->m_maxMemberIndex;
    if (!readInt(node, "m_memberIndex", at, 0, last, info.m_memberIndex)) return false;
    if (!readInt(node, "m_flow", at, 0, kPipelineFlowCount - 1, flow)) return false;
    info.m_flow = static_cast<PipelineFlow>(flow);
    return true;
  }

  // Links between cells: entries, white holes and pipeline starts must name
  // open cells; a pipeline member belongs to one cell only.
  bool checkLinks(const CMatchBoard& board) {
    // Holds pipeline and member together, because member 3 of pipeline 0 and member 3 of pipeline
    // 1 are different places.
    std::set<std::pair<int, int>> claimed;
    for (int r = 0; r < board.RowNum(); ++r) {
      for (int c = 0; c < board.ColNum(); ++c) {
        m_cell = CPoint(r, c);
        const CGrid* grid = board.Item(r, c);
        const std::string at = platform::Format("/m_board/m_rows/{0}/m_cols/{1}", r, c);
        for (std::size_t i = 0; i < grid->m_entryPoints.size(); ++i) {
          if (!isOpen(board, grid->m_entryPoints[i])) {
            return fail(platform::Format("{0}/m_entryPoints/{1}", at, i),
                        grid->m_entryPoints[i].ToString() + " is a closed cell"),
                   false;
          }
        }
        if (grid->m_whiteHolePoint.IsValid()) {
          if (!isOpen(board, grid->m_whiteHolePoint)) {
            return fail(at + "/m_whiteHolePoint", grid->m_whiteHolePoint.ToString() + " is a closed cell"), false;
          }
          if (grid->m_whiteHolePoint.m_row == r && grid->m_whiteHolePoint.m_col == c) {
            return fail(at + "/m_whiteHolePoint", "a cell cannot be its own white hole"), false;
          }
        }
        // Entry and white hole links are checked for closed cells too, but their pipeline
        // memberships do not count: a closed cell may repeat a member that an open cell claims.
        if (grid->IsFlagON(MatchGridFlag::CLOSED)) continue;
        for (std::size_t i = 0; i < grid->m_pipelineInfos.size(); ++i) {
          const CPipelineInfo& info = grid->m_pipelineInfos[i];
          if (!claimed.emplace(info.m_pipelineIndex, info.m_memberIndex).second) {
            return fail(platform::Format("{0}/m_pipelineInfos/{1}", at, i),
                        platform::Format("member {0} of pipeline {1} is claimed twice", info.m_memberIndex,
                                         info.m_pipelineIndex)),
                   false;
          }
        }
      }
    }
    // Pipeline starts are not tied to the cell visited last, so fail must not name it.
    m_cell = CPoint::Invalid;
    for (int i = 0; i < board.Pipelines().Count(); ++i) {
      const CPoint& start = board.Pipelines().Item(i)->m_startPoint;
      if (!isOpen(board, start)) {
        return fail(platform::Format("/m_board/m_pipelineCtrl/m_pipelines/{0}/m_startPoint", i),
                    start.ToString() + " is a closed cell"),
               false;
      }
    }
    return true;
  }

  static bool isOpen(const CMatchBoard& board, const CPoint& point) {
    const CGrid* grid = board.Item(point);
    return grid != nullptr && !grid->IsFlagON(MatchGridFlag::CLOSED);
  }

  std::string m_file;
  std::string m_error;
  // The cell being read or checked, set before readCell because that compares m_point with it. It
  // is Invalid outside the cell loops, and fail then leaves the cell out of its message.
  CPoint m_cell = CPoint::Invalid;
};

}  // namespace

// Only a refusal writes m__lastError; a later success leaves the old text there, so it is
// meaningful only right after a nullptr result.
std::unique_ptr<CStageBoard> CStageBoardFile::Read(const json& doc, const std::string& fileName) {
  BoardReader reader(fileName);
  auto stage = reader.Read(doc);
  if (stage) return stage;
  m__lastError = reader.Error();
  OpalLog::Error("[Opal] --- CStageBoardFile.Load(): Reject, " + m__lastError);
  return nullptr;
}

std::unique_ptr<CStageBoard> CStageBoardFile::Copy(const CStageBoard& read) {
  auto stage = std::make_unique<CStageBoard>();
  stage->m_settings = read.m_settings;
  stage->m_board = std::make_unique<CMatchBoard>();
  // A source without a board gives a stage with a new, unsized board rather than a null pointer.
  if (!read.m_board) return stage;
  const CMatchBoard& from = *read.m_board;
  CMatchBoard& board = *stage->m_board;
  board.Resize(from.RowNum(), from.ColNum());
  // Added in the same order, so the pipeline indices copied with the cells keep naming the same
  // pipelines.
  for (const auto& kept : from.Pipelines().AsReadOnly()) {
    CPipeline& pipeline = board.Pipelines().Add();
    pipeline.m_maxMemberIndex = kept->m_maxMemberIndex;
    pipeline.m_startPoint = kept->m_startPoint;
    pipeline.m_flowFlags = kept->m_flowFlags;
  }
  for (int r = 0; r < from.RowNum(); ++r) {
    for (int c = 0; c < from.ColNum(); ++c) {
      const CGrid* kept = from.Item(r, c);
      if (kept == nullptr) continue;
      // What the reader sets on a cell, and nothing else: a copy starts as
      // a freshly read cell does.
      auto grid = std::make_unique<CGrid>();
      grid->m_milepost = kept->m_milepost;
      grid->m_moveType = kept->m_moveType;
      grid->m_flags = kept->m_flags;
      grid->m_entryBits = kept->m_entryBits;
      grid->m_persistentBarrierFlags = kept->m_persistentBarrierFlags;
      grid->m_point = kept->m_point;
      grid->m_whiteHolePoint = kept->m_whiteHolePoint;
      grid->m_entryPoints = kept->m_entryPoints;
      grid->m_pipelineInfos.reserve(kept->m_pipelineInfos.size());
      for (const CPipelineInfo& info : kept->m_pipelineInfos) {
        CPipelineInfo copy;
        copy.m_pipelineIndex = info.m_pipelineIndex;
        copy.m_memberIndex = info.m_memberIndex;
        copy.m_flow = info.m_flow;
        grid->m_pipelineInfos.push_back(copy);
      }
      board.Place(r, c, std::move(grid));
    }
  }
  return stage;
}

std::unique_ptr<CStageBoard> CStageBoardFile::Load(const std::filesystem::path& file) {
  // The file is read and checked once while it is unchanged, and the board
  // it makes is kept for the process; every load gets a copy of its own.
  const std::string fileName = file.string();
  std::string bad;
  // The callback fills out and returns an empty string on success, or else the reason for the
  // refusal, which arrives here in bad. The cached board is shared and const, so callers get a
  // copy and never this object.
  const std::shared_ptr<const CStageBoard> kept = platform::ContentCache::Get<CStageBoard>(
      file,
      [&fileName](std::string_view text, CStageBoard& out) -> std::string {
        json doc;
        if (std::string why = platform::ParseJson(text, doc); !why.empty()) return fileName + ": /: " + why;
        // BoardReader is used directly because CStageBoardFile::Read would log the refusal itself,
        // before Load logs it below.
        BoardReader reader(fileName);
        std::unique_ptr<CStageBoard> read = reader.Read(doc);
        if (!read) return reader.Error();
        out = std::move(*read);
        return {};
      },
      &bad);
  if (!kept) {
    // The unreadable reason carries no file name, while parse and reader errors already begin with
    // one.
    m__lastError = bad == platform::ContentCache::kUnreadable ? fileName + ": /: " + bad : bad;
    OpalLog::Error("[Opal] --- CStageBoardFile.Load(): Reject, " + m__lastError);
    return nullptr;
  }
  return Copy(*kept);
}
