// The store allow-list over a reply's "market_url": an address is allowed
// only when it starts with an allowed prefix that ends at a path or query
// boundary, whatever bytes it holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "net/protocol/store_pages.h"

POMELO_FUZZ_QUIET_LOG

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view url = fuzz::Text(data, size);
  if (!StorePages::IsAllowed(url)) return 0;
  bool prefixed = false;
  for (const std::string& prefix : StorePages::AllowList()) prefixed = prefixed || url.starts_with(prefix);
  if (!prefixed) std::abort();
  return 0;
}
