// Localisation tables.
#include "framework/foundation/localization/localization_data.h"
#include "fuzz/fuzz_support.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::TextAsset asset;
  asset.SetName("fuzz");
  asset.SetText(std::string(fuzz::Text(data, size)));
  std::string error;
  // The conversion to a dictionary runs only on text that gave a table; a refused text ends here
  // with its error ignored.
  if (const auto table = LocalizationDataCore::FromText(asset, &error)) (void)table->ToDictionary();
  return 0;
}
