// The address hook every remote request of the patch flow passes through.
#include <gtest/gtest.h>

#include <string>

#include "game/boot/pomelo_patch_system.h"
#include "game/shell/shared_data.h"

namespace {

// Feeds addresses to the hook while a version is stored and once more after a reset, and compares
// the text that comes back. The stored version is static state of CPomeloAddressableWrapper, so it
// has to be set before the table of cases runs.
TEST(PatchHook, ReplacesEveryVersionHoleByTheStoredVersion) {
  struct Case {
    const char* url;
    const char* expected;
  };
  CPomeloAddressableWrapper::SetCatalogVer("3");
  // With 3 stored, the second address gets both its folder and its file name filled. A near miss
  // with one closing underscore is no hole and stays as written.
  for (const Case& c : {Case{"http://127.0.0.1:8000/__VER__/catalog.json", "http://127.0.0.1:8000/3/catalog.json"},
                        Case{"http://host/__VER__/packs/__VER__.bin", "http://host/3/packs/3.bin"},
                        Case{"http://host/static/catalog.json", "http://host/static/catalog.json"},
                        Case{"http://host/__VER_/a", "http://host/__VER_/a"}, Case{"", ""}}) {
    EXPECT_EQ(PomeloPatchSystem::hookWebRequestURL(c.url), c.expected) << c.url;
  }
  // Drops the stored 3, which would otherwise also be visible to later tests of the process.
  CPomeloAddressableWrapper::__Reset();
  EXPECT_EQ(PomeloPatchSystem::hookWebRequestURL("http://host/__VER__/a"), "http://host/__VER__/a")
      << "before the server answered, the address stays as it is";
}

}  // namespace
