// Hook slots: each is listed by its name from the moment it is made until
// it goes, and answers whether a function is installed; and the page opener
// built on one.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/hook_slot.h"
#include "platform/core/pages.h"
#include "tests/support/log_capture.h"

namespace {

// Reads the global slot list and the page opener that the tests below use. The slot tests compare
// what the list holds with the address of a slot they own or of a static one, and the page tests
// install functions in the static opener and check the result and the log. This lookup returns the
// first slot of that name, or null, so a caller that goes on to use the pointer needs the slot to
// be alive still.
const platform::HookSlotBase* Listed(const std::string& name) {
  for (const platform::HookSlotBase* slot : platform::HookSlotBase::All()) {
    if (slot->Name() == name) return slot;
  }
  return nullptr;
}

}  // namespace

TEST(HookSlot, IsListedByNameWhileItLivesAndTellsWhetherItIsSet) {
  std::optional<platform::HookSlot<int(int)>> slot;
  slot.emplace("Test::__Twice");
  // Compares addresses, not names: the list must hold the very object that lives inside the
  // optional.
  ASSERT_EQ(Listed("Test::__Twice"), &*slot);
  EXPECT_FALSE(Listed("Test::__Twice")->IsSet());
  *slot = [](int x) { return 2 * x; };
  EXPECT_TRUE(Listed("Test::__Twice")->IsSet());
  EXPECT_EQ((*slot)(21), 42);
  *slot = nullptr;
  EXPECT_FALSE(Listed("Test::__Twice")->IsSet());
  // Resetting the optional runs the slot's destructor at this point, in the middle of the test.
  // The old address is dead from here on, so the check after it only compares with null.
  slot.reset();
  EXPECT_EQ(Listed("Test::__Twice"), nullptr) << "a slot that went is no longer listed";
}

TEST(HookSlot, TheStaticSlotsOfTheLibraryAreListed) {
  EXPECT_EQ(Listed("platform::Pages::__Opener"), &platform::Pages::__Opener);
}

class PagesTest : public ::testing::Test {
 protected:
  // The opener is static and outlives each test. Left installed, the lambda that captures the
  // local `opened` by reference would dangle and the next test would not start without an opener.
  void TearDown() override { platform::Pages::__Opener = nullptr; }
  LogCapture log;
};

TEST_F(PagesTest, APageGoesToTheInstalledOpener) {
  std::vector<std::string> opened;
  platform::Pages::__Opener = [&opened](const std::string& url) {
    opened.push_back(url);
    return true;
  };
  EXPECT_TRUE(platform::Pages::Open("https://apps.apple.com/app/id1"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://apps.apple.com/app/id1"});
}

TEST_F(PagesTest, WithoutAnOpenerOrWhenItFailsThePageIsNotOpenedAndTheLogSaysSo) {
  EXPECT_FALSE(platform::Pages::Open("https://apps.apple.com/app/id1"));
  // Calling back() on an empty vector is undefined, so this has to stop the test first.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_NE(log.lines.back().find("not opened: https://apps.apple.com/app/id1"), std::string::npos) << log.lines.back();
  platform::Pages::__Opener = [](const std::string&) { return false; };
  EXPECT_FALSE(platform::Pages::Open("market://details?id=x"));
  EXPECT_NE(log.lines.back().find("could not open the page: market://details?id=x"), std::string::npos)
      << log.lines.back();
}
