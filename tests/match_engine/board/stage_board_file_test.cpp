// Board files: the shipped boards load; bad files are refused with a line
// that names the file and the cell, and build nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "board_fixture.h"
#include "platform/text/format.h"

namespace {

using json = nlohmann::json;

// Text that does not parse throws, which fails the calling test. Refusing bad files with a log
// line is tested through CStageBoardFile instead.
json ReadJson(const std::string& path) {
  std::ifstream in(path);
  return json::parse(in);
}

TEST_F(BoardTest, EveryCatalogueBoardLoadsAndStarts) {
  const json catalog = ReadJson(ContentPath("catalog.json"));
  int boards = 0;
  for (const json& entry : catalog["entries"]) {
    // The catalogue is const, and a const lookup needs the key to exist: each entry must have a
    // type, and each board entry a file.
    if (entry["type"] != "StageBoard") continue;
    ++boards;
    const std::string file = entry["file"];
    auto stage = CStageBoardFile::Load(ContentPath(file));
    ASSERT_NE(stage, nullptr) << file << ": " << CStageBoardFile::LastError();
    const CStageBoardSettings& s = stage->m_settings;
    // The area to turn on comes from the file's own settings, so boards of different sizes start
    // in the same loop.
    stage->m_board->InitAllGrids(s.TurnOnRowIndex, s.TurnOnColIndex, s.TurnOnRowSize, s.TurnOnColSize,
                                 std::make_shared<CBlankUnderGrids>());
    EXPECT_GT(stage->m_board->Pipelines().Count(), 0) << file;
  }
  int files = 0;
  for (const auto& item : std::filesystem::directory_iterator(ContentPath("boards"))) {
    // Counted on disk independently of the catalogue, so a board file added without an entry makes
    // the two numbers differ.
    files += item.path().extension() == ".json" ? 1 : 0;
  }
  EXPECT_EQ(boards, files) << "every board file is in the catalogue";
  EXPECT_GE(boards, 4);
  // The last log line is added to the message if there is one; an empty list has no last element
  // to read.
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST_F(BoardTest, TheWormholeBoardLinksItsHoles) {
  auto stage = CStageBoardFile::Load(ContentPath("boards/wormhole_9x9.json"));
  ASSERT_NE(stage, nullptr);
  CMatchBoard& board = *stage->m_board;
  board.InitAllGrids(0, 0, 9, 9, nullptr);
  // The two ends are far apart: Row[3],Col[1] passes on to Row[5],Col[7], not to the cell below
  // it, which is why Row[4],Col[1] has no entry at all.
  const CGrid* black = board.Item(3, 1);
  const CGrid* white = board.Item(5, 7);
  EXPECT_EQ(black->PredictionNextPoint().ToString(), "Row[5],Col[7]");
  EXPECT_TRUE(white->IsTop()) << "fed through the wormhole";
  EXPECT_EQ(white->EntryGrids().size(), 2u);
  EXPECT_EQ(white->m_pipelineInfos.size(), 2u) << "the column and the wormhole chain meet";
  EXPECT_TRUE(board.Item(4, 1)->EntryGrids().empty()) << "the black hole feeds nothing below it";
}

TEST_F(BoardTest, TheBarrierBoardEndsItsChainsAtTheWall) {
  auto stage = CStageBoardFile::Load(ContentPath("boards/barrier_9x9.json"));
  ASSERT_NE(stage, nullptr);
  CMatchBoard& board = *stage->m_board;
  board.InitAllGrids(0, 0, 9, 9, nullptr);
  EXPECT_EQ(board.Pipelines().Count(), 11);
  EXPECT_TRUE(board.Item(5, 3)->IsPipelineBlocked()) << "nothing falls through the fixed wall";
  EXPECT_FALSE(board.Item(5, 2)->IsPipelineBlocked());
  // A membership is a pair, the pipeline's index on the board and the member's index in it. Both
  // are needed to look up the flow stored for this cell.
  const CPipelineInfo& walled = board.Item(6, 6)->m_pipelineInfos.front();
  EXPECT_EQ(board.Pipelines().Item(walled.m_pipelineIndex)->Flow(walled.m_memberIndex), FlowFlag::CW);
}

// Everything a board file sets on its board, as text.
std::string Stored(const CStageBoard& stage) {
  // One string holds settings, pipelines and cells, so two boards can be compared with a single
  // check and a failure shows the differing text. Enums and flags are written as numbers. Entries
  // and memberships keep their stored order, so a changed order counts as a difference.
  const CStageBoardSettings& s = stage.m_settings;
  std::string out = platform::Format("type {0} rows {1} cols {2} block {3}x{4} on {5},{6} {7}x{8}\n",
                                     static_cast<int>(s.m_boardType), s.RowNum, s.ColNum, s.BlockWidth, s.BlockHeight,
                                     s.TurnOnRowIndex, s.TurnOnColIndex, s.TurnOnRowSize, s.TurnOnColSize);
  const CMatchBoard& board = *stage.m_board;
  for (const auto& pipeline : board.Pipelines().AsReadOnly()) {
    out += "pipe " + pipeline->StartPoint().ToString() + " " + std::to_string(pipeline->MaxMemberIndex()) + ":";
    // One number per member, so a cleared or shortened flag list shows up in the text.
    for (FlowFlag flag : pipeline->m_flowFlags) out += " " + std::to_string(static_cast<int>(flag));
    out += "\n";
  }
  for (int r = 0; r < board.RowNum(); ++r) {
    for (int c = 0; c < board.ColNum(); ++c) {
      const CGrid& g = *board.Item(r, c);
      // The number of entry points comes before the points themselves, and memberships follow as
      // pipeline, member and flow.
      out += platform::Format("{0} m{1} t{2} f{3} e{4} w{5} {6} hole {7}:", g.m_point.ToString(),
                              static_cast<int>(g.m_milepost), static_cast<int>(g.m_moveType),
                              static_cast<int>(g.m_flags), static_cast<int>(g.m_entryBits),
                              static_cast<int>(g.m_persistentBarrierFlags), g.m_whiteHolePoint.ToString(),
                              g.m_entryPoints.size());
      for (const CPoint& entry : g.m_entryPoints) out += " " + entry.ToString();
      for (const CPipelineInfo& info : g.m_pipelineInfos) {
        out += platform::Format(" [{0}.{1} {2}]", info.m_pipelineIndex, info.m_memberIndex, static_cast<int>(info.m_flow));
      }
      out += "\n";
    }
  }
  return out;
}

// A board file is read once while it is unchanged; every load is a board
// of its own, as the file says, whatever play did to an earlier one.
TEST_F(BoardTest, EachLoadIsABoardOfItsOwnAsItsFileSays) {
  for (const char* file : {"boards/wormhole_9x9.json", "boards/barrier_9x9.json"}) {
    SCOPED_TRACE(file);
    const std::string path = ContentPath(file);
    // Built directly from the parsed JSON and not started or edited afterwards, this board is the
    // reference for both loads.
    const auto read = CStageBoardFile::Read(ReadJson(path), path);
    ASSERT_NE(read, nullptr);
    auto first = CStageBoardFile::Load(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(Stored(*first), Stored(*read));
    const CStageBoardSettings& s = first->m_settings;
    // Starts the first board and then damages a cell and a pipeline of it. If a later load shared
    // either one, the second text would differ from the reference.
    first->m_board->InitAllGrids(s.TurnOnRowIndex, s.TurnOnColIndex, s.TurnOnRowSize, s.TurnOnColSize, nullptr);
    first->m_board->Item(4, 4)->m_entryPoints.clear();
    first->m_board->Pipelines().Item(0)->m_flowFlags.clear();
    auto second = CStageBoardFile::Load(path);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Stored(*second), Stored(*read));
    // Both boards are alive here, so different addresses prove different cells.
    EXPECT_NE(second->m_board->Item(4, 4), first->m_board->Item(4, 4));
    // The settings are still those of the first board, which must therefore stay alive until this
    // point.
    second->m_board->InitAllGrids(s.TurnOnRowIndex, s.TurnOnColIndex, s.TurnOnRowSize, s.TurnOnColSize, nullptr);
    EXPECT_EQ(second->m_board->Pipelines().Count(), read->m_board->Pipelines().Count());
  }
  EXPECT_EQ(log.ErrorCount(), 0);
}

// One way to spoil a good board, with the parts of the log line that must name the damage.
struct BadCase {
  const char* name;
  // Receives a fresh copy of the good board and changes it in place.
  std::function<void(json&)> edit;
  const char* cell;   // "" when the failure is not a cell's
  const char* where;  // part of the JSON path and reason
};

class BadBoardTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // The good board is read once per test. Cases work on copies, so it stays as the file has it.
    base = ReadJson(ContentPath("boards/plain_9x9.json"));
  }
  // Returns a reference into the document, so an assignment edits it. The non-const lookup adds
  // what it does not find, which is how a case can introduce an unknown field.
  json& Cell(json& doc, int row, int col) { return doc["m_board"]["m_rows"][row]["m_cols"][col]; }

  json base;
};

TEST_F(BadBoardTest, EveryIndexDirectionAndPointIsChecked) {
  // Each case breaks one rule and expects one error. Limits follow from the nine by nine board:
  // members run from 0 to 8, so 9 is refused. In the case claimed twice, Row[5],Col[5] takes over
  // the membership of the cell above, and both then name member 4 of pipeline 5.
  const BadCase cases[] = {
      {"move type", [this](json& d) { Cell(d, 3, 4)["m_moveType"] = 9; }, "Row[3],Col[4]", "m_moveType: 9 is no slide rule"},
      {"milepost", [this](json& d) { Cell(d, 2, 2)["m_milepost"] = 8; }, "Row[2],Col[2]", "m_milepost: 8"},
      {"entry off board", [this](json& d) { Cell(d, 0, 1)["m_entryPoints"] = json::array({{-1, 1}}); }, "Row[0],Col[1]",
       "m_entryPoints/0: Row[-1],Col[1] is off the board"},
      {"pipeline index", [this](json& d) { Cell(d, 4, 4)["m_pipelineInfos"][0]["m_pipelineIndex"] = 99; },
       "Row[4],Col[4]", "m_pipelineIndex: 99 names no pipeline"},
      {"member index", [this](json& d) { Cell(d, 4, 4)["m_pipelineInfos"][0]["m_memberIndex"] = 9; }, "Row[4],Col[4]",
       "m_memberIndex: 9 is outside 0..8"},
      {"flow", [this](json& d) { Cell(d, 4, 5)["m_pipelineInfos"][0]["m_flow"] = 56; }, "Row[4],Col[5]", "m_flow"},
      {"own point", [this](json& d) { Cell(d, 6, 1)["m_point"] = json::array({1, 6}); }, "Row[6],Col[1]",
       "is not the cell's place"},
      {"white hole", [this](json& d) { Cell(d, 1, 1)["m_whiteHolePoint"] = json::array({1, 20}); }, "Row[1],Col[1]",
       "m_whiteHolePoint: Row[1],Col[20] is off the board"},
      {"stored flags", [this](json& d) { Cell(d, 7, 7)["m_flags"] = 128; }, "Row[7],Col[7]", "m_flags: 128"},
      {"walls", [this](json& d) { Cell(d, 7, 7)["m_persistentBarrierFlags"] = 16; }, "Row[7],Col[7]",
       "m_persistentBarrierFlags"},
      {"entry to a closed cell",
       [this](json& d) {
         // The closed cell also loses its memberships, so that it is not the one complained about.
         // The error belongs to the cell below, whose entry point still names it.
         Cell(d, 0, 0)["m_flags"] = 1;
         Cell(d, 0, 0)["m_pipelineInfos"] = json::array();
       },
       "Row[1],Col[0]", "m_entryPoints/0: Row[0],Col[0] is a closed cell"},
      {"unknown field", [this](json& d) { Cell(d, 0, 0)["m_units"] = json::array(); }, "Row[0],Col[0]",
       "m_units: unknown field"},
      {"a string for a number", [this](json& d) { Cell(d, 8, 8)["m_milepost"] = "DOWN"; }, "Row[8],Col[8]",
       "expected an integer"},
      {"row count", [](json& d) { d["m_board"]["m_rows"].erase(8); }, "", "/m_board/m_rows: expected an array of 9 rows"},
      {"cell count", [](json& d) { d["m_board"]["m_rows"][2]["m_cols"].erase(0); }, "",
       "/m_board/m_rows/2/m_cols: expected an array of 9 cells"},
      {"logic rows", [](json& d) { d["RowNum"] = 10; }, "", "/RowNum: differs from /m_board/m_rowNum"},
      {"block width", [](json& d) { d["BlockWidth"] = 0; }, "", "/BlockWidth: must be above 0"},
      {"flow flags", [](json& d) { d["m_board"]["m_pipelineCtrl"]["m_pipelines"][0]["m_flowFlags"].erase(0); }, "",
       "m_flowFlags: expected one flow flag per member"},
      {"pipeline start", [](json& d) { d["m_board"]["m_pipelineCtrl"]["m_pipelines"][3]["m_startPoint"] = {9, 3}; }, "",
       "m_startPoint: Row[9],Col[3] is off the board"},
      {"claimed twice", [this](json& d) { Cell(d, 5, 5)["m_pipelineInfos"] = Cell(d, 4, 5)["m_pipelineInfos"]; },
       "Row[5],Col[5]", "member 4 of pipeline 5 is claimed twice"},
      {"huge board", [](json& d) { d["m_board"]["m_rowNum"] = 100000; }, "", "/m_board/m_rowNum: 100000 is outside"},
      {"stacked boards", [](json& d) {
         // The board has rows 0 to 8, while these stacking values call for rows up to 13.
         d["m_boardType"] = 1;
         d["m_milepostStartRow"] = 5;
         d["m_milepostBoardCount"] = 1;
       }, "", "/m_milepostBoardCount: stacked boards need rows up to 13"},
  };
  for (const BadCase& c : cases) {
    // A new copy for every case, so the damage of one does not reach the next.
    json doc = base;
    c.edit(doc);
    // Clearing the log makes the count of one belong to this case. That check is fatal because the
    // next line reads the last entry.
    log.Clear();
    EXPECT_EQ(CStageBoardFile::Read(doc, "boards/bad.json"), nullptr) << c.name;
    ASSERT_EQ(log.ErrorCount(), 1) << c.name;
    const std::string& line = log.Lines().back();
    EXPECT_NE(line.find("[Opal] --- CStageBoardFile.Load(): Reject, boards/bad.json: "), std::string::npos) << line;
    // An empty cell text marks a failure of the whole board, for which no cell name is looked up.
    if (c.cell[0] != '\0') {
      EXPECT_NE(line.find(std::string("cell ") + c.cell + ": "), std::string::npos) << line;
    }
    EXPECT_NE(line.find(c.where), std::string::npos) << c.name << ": " << line;
  }
}

TEST_F(BadBoardTest, UnreadableFilesAreRefused) {
  const std::string path = testing::TempDir() + "/broken_board.json";
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // opens the file. It is 13 bytes long, and the error is reported at byte 14, where the input
  // ends too early.
  std::ofstream(path) << "{\"m_board\": [";
  EXPECT_EQ(CStageBoardFile::Load(path), nullptr);
  EXPECT_EQ(log.Count("broken_board.json: /: malformed JSON at byte 14"), 1);
  EXPECT_EQ(CStageBoardFile::Load(testing::TempDir() + "/missing_board.json"), nullptr);
  EXPECT_EQ(log.Count("missing_board.json: /: cannot be read"), 1);
  // The brackets are balanced, so depth is the sole reason for refusal. The text before them takes
  // 12 bytes and its brace is the first level; 511 brackets more reach level 512 at 523 bytes, and
  // the next one goes too deep.
  std::ofstream(path, std::ios::trunc) << "{\"m_board\": " << std::string(800, '[') << std::string(800, ']') << "}";
  EXPECT_EQ(CStageBoardFile::Load(path), nullptr);
  EXPECT_EQ(CStageBoardFile::LastError(), path + ": /: nested deeper than 512 levels at byte 523");
  EXPECT_EQ(log.ErrorCount(), 3);
}

TEST_F(BadBoardTest, AChangedBoardFileIsReadAgainAndABadOneIsRefusedEachTime) {
  const std::string path = testing::TempDir() + "/changing_board.json";
  // Replaces the whole file under the same path and closes it before the next load.
  const auto write = [&](const json& doc) { std::ofstream(path, std::ios::trunc) << doc.dump(); };
  write(base);
  auto board = CStageBoardFile::Load(path);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_settings.BlockWidth, 1.0f);
  json wider = base;
  wider["BlockWidth"] = 2.0;
  // The path has already been loaded once, so a board kept from that load would still show width
  // 1.
  write(wider);
  board = CStageBoardFile::Load(path);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_settings.BlockWidth, 2.0f);
  json bad = base;
  bad["RowNum"] = 10;
  write(bad);
  // The second round leaves the bad file untouched: it must be refused again with the same reason
  // and a log line of its own, which makes two errors in total.
  for (int load = 0; load < 2; ++load) {
    EXPECT_EQ(CStageBoardFile::Load(path), nullptr) << "load " << load;
    EXPECT_EQ(CStageBoardFile::LastError(), path + ": /RowNum: differs from /m_board/m_rowNum") << "load " << load;
  }
  EXPECT_EQ(log.ErrorCount(), 2);
  // The file returns to its first content. Neither the refusals nor the wider board may show in
  // this load.
  write(base);
  board = CStageBoardFile::Load(path);
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->m_settings.BlockWidth, 1.0f);
}

TEST_F(BoardTest, MoreThanThirtyTwoPipelinesTurnOn) {
  // One pipeline per column gives forty, and turning on the whole board must reach those with
  // index 32 and above too.
  auto board = ColumnBoard(2, 40);
  board->InitAllGrids(0, 0, 2, 40, nullptr);
  int on = 0;
  for (const auto& pipeline : board->Pipelines().AsReadOnly()) on += pipeline->TurnON() ? 1 : 0;
  EXPECT_EQ(on, 40);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
