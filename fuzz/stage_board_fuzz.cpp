// Stage-board files.
#include "fuzz/fuzz_support.h"
#include "match_engine/board/stage_board_file.h"
#include "platform/core/json_read.h"

// Reads a stage board from any input that parses as JSON.
POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  // An empty answer means it parsed; the root may be any JSON type.
  if (!platform::ParseJson(fuzz::Text(data, size), doc).empty()) return 0;
  std::unique_ptr<CStageBoard> board = CStageBoardFile::Read(doc, "fuzz.json");
  return 0;
}
