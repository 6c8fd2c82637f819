// The unsent weekly report ("weekly_report.json" in the data folder): any
// bytes give a report or one error line and a kept copy; a refused file is
// never sent and never left in place to be read again.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "match/modes/weekly_report_outbox.h"
#include "platform/storage/storage.h"

namespace {

const std::filesystem::path& Folder() {
  static const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("pomelo_fuzz_weekly_" + std::to_string(::getpid()));
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  std::filesystem::remove_all(Folder());
  std::filesystem::create_directories(Folder());
  platform::Storage::SetDataDir(Folder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(Folder(), ec);
  std::filesystem::create_directories(Folder(), ec);
  std::ofstream(CWeeklyReportOutbox::File(), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                      static_cast<std::streamsize>(size));
  const auto report = CWeeklyReportOutbox::Pending();
  if (!report && std::filesystem::exists(CWeeklyReportOutbox::File())) std::abort();
  return 0;
}
