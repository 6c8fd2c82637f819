/*
 * Lets a result view ask for the ready popup: with an opener installed the request goes there,
 * otherwise the town is loaded.
 */
#include "match/screens/ready/basic_match_ready_listener.h"

#include "framework/foundation/opal_log.h"
#include "match/screens/views/stage_exit.h"

void BasicMatchReadyOpener::Open(From from, std::function<void()> onOpened) {
  if (__Open) {
    __Open(from, std::move(onOpened));
    return;
  }
  // Without an opener `onOpened` still runs, before the move to the town, so a caller waiting on
  // it is not left hanging.
  ++__standInCalls;
  OpalLog::Log("BasicMatchReadyOpener: no ready popup yet, back to the town");
  if (onOpened) onOpened();
  StageExit::ToTown();
}
