// The shell's save files (device settings, progress, craft news), read the
// way their save file reads them: parsed, then converted, where a record of
// the wrong shape is a broken file. Written back as a save writes.
#include "framework/foundation/save_game.h"
#include "fuzz/fuzz_support.h"
#include "game/shell/save_records.h"
#include "platform/core/json_read.h"

POMELO_FUZZ_QUIET_LOG

namespace {

template <class T>
void ReadAndWrite(const nlohmann::json& doc) {
  try {
    T record{};
    doc.get_to(record);
    const nlohmann::json back = record;
    (void)back.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    // a broken file: the save file logs it and starts afresh
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json doc;
  if (!platform::ParseJson(fuzz::Text(data, size), doc).empty() || !doc.is_object()) return 0;
  ReadAndWrite<SaveGameConfig>(doc);
  ReadAndWrite<SaveGameData>(doc);
  ReadAndWrite<SavedIssueData>(doc);
  return 0;
}
