// The content catalogue: the shipped one, and the remote one as served and
// as cached.
#include "fuzz/fuzz_support.h"
#include "platform/content/catalog.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  std::string error;
  platform::ContentCatalog catalog;
  catalog.LoadText(text, "fuzz", &error);
  catalog.ApplyRemote(text, "fuzz", &error);
  for (const platform::CatalogEntry& entry : catalog.Entries()) (void)catalog.PathOf(entry);
  return 0;
}
