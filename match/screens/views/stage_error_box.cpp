/*
 * Turns a failed operation into one log line and one modal box. Both public functions log first
 * and then share Show, which builds the box from the argument and the buttons it is given.
 */
#include "match/screens/views/stage_error_box.h"

#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "platform/text/format.h"

namespace {

void Show(const std::string& argument, std::vector<StageErrorButton> buttons) {
  // An empty list gets a confirm button without an action, so the box has at least one button.
  if (buttons.empty()) buttons.push_back({"#ID_CONFIRM", {}});
  std::vector<MsgBoxButtonDetails> details;
  details.reserve(buttons.size());
  // The list was taken by value, so its titles and actions can be moved out.
  for (StageErrorButton& b : buttons) details.emplace_back(std::move(b.title), std::move(b.action));
  MsgBox::Builder().SetMessage("#ID_MSG_SYSTEM_ERR", LocArgs{argument}).SetDetails(std::move(details)).Build();
}

}  // namespace

std::string StageErrorArgument(PomeloREQError error) { return std::to_string(static_cast<std::int32_t>(error)); }

void ShowStageErrorBox(const char* operation, PomeloREQError error, std::vector<StageErrorButton> buttons) {
  OpalLog::Error(platform::Format("{0}: failed, error {1} ({2})", operation, ToString(error),
                                  static_cast<std::int32_t>(error)));
  Show(StageErrorArgument(error), std::move(buttons));
}

void ShowStageFailedBox(const char* operation, std::vector<StageErrorButton> buttons) {
  OpalLog::Error(platform::Format("{0}: failed", operation));
  Show(operation, std::move(buttons));
}
