#pragma once
// Stage boards as content files: the stored board (rows of cells and the
// pipelines) together with the logic component's board settings. A board
// file is outside input, so every index, direction, slide rule and point is
// checked against the board before anything is built; a file that fails
// builds nothing and logs one line naming the file, the cell and the field.
//
//   {"m_boardType": 0, "m_milepostStartRow": 0, "m_milepostBoardCount": 0,
//    "RowNum": 9, "ColNum": 9, "BlockWidth": 1.0, "BlockHeight": 1.0,
//    "TurnOnRowIndex": 0, "TurnOnColIndex": 0, "TurnOnRowSize": 9, "TurnOnColSize": 9,
//    "m_roundingFactorW": 1.0, "m_roundingFactorH": 1.0,
//    "m_halfBlockWidth": 0.5, "m_halfBlockHeight": 0.5,
//    "m_board": {"m_rowNum": 9, "m_colNum": 9,
//                "m_rows": [{"m_cols": [<cell>, ...]}, ...],
//                "m_pipelineCtrl": {"m_pipelines": [
//                    {"m_startPoint": [0, 0], "m_maxMemberIndex": 8, "m_flowFlags": [0, ...]}]}}}
//
//   <cell> = {"m_milepost": 4, "m_moveType": 0, "m_point": [r, c], "m_flags": 0,
//             "m_entryBits": 1,
//             "m_pipelineInfos": [{"m_pipelineIndex": 0, "m_memberIndex": 3, "m_flow": 28}],
//             "m_persistentBarrierFlags": 0, "m_whiteHolePoint": [99999, 99999],
//             "m_entryPoints": [[r - 1, c]]}
//
// Enumerations are stored as their numbers; a point is [row, column].
#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "match_engine/board/match_board.h"

enum class BoardType : std::int32_t { NATIVE = 0, MILEPOST = 1 };

// The logic component's stored board settings, with a new component's
// defaults.
struct CStageBoardSettings {
  BoardType m_boardType = BoardType::NATIVE;
  int m_milepostStartRow = 0;
  int m_milepostBoardCount = 0;
  int RowNum = 10;
  int ColNum = 10;
  float BlockWidth = 1.0f;
  float BlockHeight = 1.0f;
  int TurnOnRowIndex = 0;
  int TurnOnColIndex = 0;
  int TurnOnRowSize = 10;
  int TurnOnColSize = 10;
  float m_roundingFactorW = 1.0f;
  float m_roundingFactorH = 1.0f;
  float m_halfBlockWidth = 0.5f;
  float m_halfBlockHeight = 0.5f;
};

struct CStageBoard {
  CStageBoardSettings m_settings;
  std::unique_ptr<CMatchBoard> m_board;
};

class CStageBoardFile {
 public:
  // Largest row or column count a board file may declare.
  static constexpr int kMaxBoardSide = 256;

  // None (and one error line) when the file cannot be read or fails a check.
  // A file is read and checked once while it is unchanged: each load gets
  // its own copy of the board it made.
  static std::unique_ptr<CStageBoard> Load(const std::filesystem::path& file);
  static std::unique_ptr<CStageBoard> Read(const nlohmann::json& doc, const std::string& fileName);
  // A new board as the reader made `read`: its settings, cells and
  // pipelines as stored, nothing of what play later set on them.
  static std::unique_ptr<CStageBoard> Copy(const CStageBoard& read);
  // The first failure of the last refused load, as logged.
  static const std::string& LastError() { return m__lastError; }

 private:
  static inline std::string m__lastError;
};
