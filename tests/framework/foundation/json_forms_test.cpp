// The JSON forms of masks, containers and bead selectors on bad records:
// each throws std::invalid_argument naming the member's path, and the
// value read into keeps what it held.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/foundation/bit_mask.h"
#include "framework/foundation/index_container.h"
#include "framework/foundation/mask_json.h"
#include "framework/foundation/rand_pick.h"

namespace {

// Catches only std::invalid_argument. The JSON library's own exceptions do not derive from it, so
// they would escape and fail the test. A record accepted by mistake shows up as "no error", which
// matches no expected path.
template <class T>
std::string ErrorOf(const char* text, T& into) {
  try {
    nlohmann::json::parse(text).get_to(into);
  } catch (const std::invalid_argument& error) {
    return error.what();
  }
  return "no error";
}

TEST(JsonForms, EachBadRecordNamesThePathAndLeavesTheValue) {
  struct Case {
    const char* text;
    const char* error;
  };
  // 2147483648 is one more than an int can hold, and -1 is below the range of an unsigned word. A
  // bad element is named by its position in the array. The last row is an array, which has no
  // members, so the first member looked for is reported missing.
  const Case masks[] = {
      {R"({"m_maskTable": [1]})", "/m_maximumIndex: missing"},
      {R"({"m_maximumIndex": "40", "m_maskTable": [1]})", "/m_maximumIndex: expected an integer, found string"},
      {R"({"m_maximumIndex": 2147483648, "m_maskTable": [1]})",
       "/m_maximumIndex: 2147483648 is outside -2147483648..2147483647"},
      {R"({"m_maximumIndex": 40, "m_maskTable": {}})", "/m_maskTable: expected an array, found object"},
      {R"({"m_maximumIndex": 40, "m_maskTable": [1, -1]})", "/m_maskTable/1: -1 is outside 0..4294967295"},
      {R"([1])", "/m_maximumIndex: missing"},
  };
  for (const Case& c : masks) {
    // In the row with [1, -1] the first word is good. A reader that wrote straight into the mask
    // would have changed it before failing on the second.
    CIndexMask mask(7);
    mask.ON(3);
    EXPECT_EQ(ErrorOf(c.text, mask), c.error) << c.text;
    EXPECT_EQ(mask.MaximumIndex(), 7);
    EXPECT_TRUE(mask[3]);
  }

  CIndexContainer container(31);
  EXPECT_EQ(ErrorOf(R"({"m_maxIndex": 1.5, "m_maskTable": []})", container),
            "/m_maxIndex: expected an integer, found number");
  CSimpleIndexContainer simple;
  // 4294967296 is 2^32, one more than a 32-bit mask can hold.
  EXPECT_EQ(ErrorOf(R"({"m_indexMask": 4294967296})", simple), "/m_indexMask: 4294967296 is outside 0..4294967295");

  const Case beads[] = {
      {R"({"m_data": {}})", "/m_data: expected an array, found object"},
      {R"({"m_data": [{"m_beadIndex": 0, "m_total": 2}, {"m_total": 1}]})", "/m_data/1/m_beadIndex: missing"},
      {R"({"m_data": [{"m_beadIndex": 0, "m_total": "2"}]})", "/m_data/0/m_total: expected an integer, found string"},
      {R"({"m_data": [], "m_total": true})", "/m_total: expected an integer, found boolean"},
  };
  for (const Case& c : beads) {
    // Holds one bead, so the expected total is 3. In the second row the first bead is valid and
    // must still not be kept.
    CBeadSelector selector({{4, 3}});
    EXPECT_EQ(ErrorOf(c.text, selector), c.error) << c.text;
    EXPECT_EQ(nlohmann::json(selector), nlohmann::json::parse(R"({"m_data": [{"m_beadIndex": 4, "m_total": 3}],
                                                                  "m_total": 3})"));
  }
}

}  // namespace
