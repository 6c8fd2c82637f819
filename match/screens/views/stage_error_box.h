#pragma once
// The message box of a failed server operation on a stage screen: the
// localised "#ID_MSG_SYSTEM_ERR" with the error's number (a player reads
// no internal name), and one log line naming the operation and the error,
// so a report can be matched with the server's.
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"
#include "net/protocol/pomelo_req_error.h"

struct StageErrorButton {
  std::string title;  // "#" and a key
  VoidDelegate<> action;
};

// The text shown in place of {0}: the error's number.
std::string StageErrorArgument(PomeloREQError error);

// Logs "<operation>: failed, error <name> (<number>)" and shows the box with
// the given buttons (one "#ID_CONFIRM" without action when none is given).
void ShowStageErrorBox(const char* operation, PomeloREQError error, std::vector<StageErrorButton> buttons = {});
// A report that answered only "failed" (no code).
void ShowStageFailedBox(const char* operation, std::vector<StageErrorButton> buttons = {});
