#pragma once
// The result screens' count of what a stage won: the row counts up to the
// sum, a projectile flies from the row to the player's counter, then the
// counter counts up from what the player had. The regular and the witch
// result screens count this way, each on its own row and counter.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "match/screens/views/match_regular_binders.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "ui/common/screen_ops.h"

// 1234567 as "1,234,567".
std::string Thousands(std::uint64_t value);

// Writes `text` into a label that is still there.
void SetResultText(const platform::Ref<platform::Text>& ref, const std::string& text);

// The row and the counter of one count, each null once its screen is gone.
struct ResultCountTarget {
  std::function<ResultPointUI*()> row;
  std::function<UserPointUI*()> user;
};

// Row `row` of the screen `screen` and its counter `user`.
template <class UI, class Owner>
ResultCountTarget ResultCountTargetOf(const platform::Ref<UI>& screen, std::size_t row, UserPointUI Owner::*user) {
  return {[screen, row]() -> ResultPointUI* {
            UI* live = pomelo_screen::Live(screen);
            return live != nullptr && row < live->m_resultUIs.size() ? &live->m_resultUIs[row] : nullptr;
          },
          [screen, user]() -> UserPointUI* {
            UI* live = pomelo_screen::Live(screen);
            return live != nullptr ? &(live->*user) : nullptr;
          }};
}

// Counts `sumPoint` into the row after `resultDelay` seconds, then the
// counter from `myPoint` to `myPoint + sumPoint`; `rowFull` (when given) is
// set as the row reaches its sum. A screen that goes ends the count.
platform::Routine Co_CountResultRow(ResultCountTarget target, std::uint32_t myPoint, std::uint32_t sumPoint,
                                    float resultDelay, std::shared_ptr<bool> rowFull = nullptr);
