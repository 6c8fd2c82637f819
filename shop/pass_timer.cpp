/*
 * Runs a pass screen's countdown by comparing the current UTC time with the end stamp each round,
 * so late wake-ups do not add up to an error.
 */
#include "shop/pass_timer.h"

#include <utility>

#include "game/shell/pomelo_helper.h"
#include "shop/screen_steps.h"
#include "ui/common/screen_ops.h"

namespace pass_screen {

platform::Routine RemainTime(platform::Ref<platform::Component> screen, platform::Ref<platform::Text> label,
                             platform::UtcStamp endStamp, Seconds seconds, std::function<void()> ended) {
  shop_rules::RemainTime shown{-1, ""};  // nothing shown yet
  while (pomelo_screen::Live(screen) != nullptr) {
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    // The end stamp itself counts as ended; a pass already over shows no time.
    if (now >= endStamp) {
      if (ended) ended();
      co_return;
    }
    shop_screen::ShowRemainTime(pomelo_screen::Live(label), now, endStamp, shown);
    if (seconds == Seconds::Real) {
      co_yield platform::WaitForSecondsRealtime{1.0f};
    } else {
      co_yield platform::WaitForSeconds{1.0f};
    }
  }
}

}  // namespace pass_screen
