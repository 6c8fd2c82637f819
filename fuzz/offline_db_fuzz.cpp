// The offline database ("DummyDB") as its save file reads it, with its date
// texts, and the favour-mission rotation the offline server picks from.
#include "fuzz/fuzz_support.h"
#include "net/offline_server/dummy_db.h"
#include "net/offline_server/offline_tables.h"
#include "platform/core/json_read.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  (void)offline_tables::ReadRotation(std::string(text), &error);
  nlohmann::json doc;
  if (!platform::ParseJson(text, doc).empty() || !doc.is_object()) return 0;
  try {
    CDummyDB db;
    doc.get_to(db);
    ReadTextTwins(db);
    WriteTextTwins(db);
    const nlohmann::json back = db;
    (void)back.dump(4, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    // a broken file: kept aside, and a new account is made
  }
  return 0;
}
