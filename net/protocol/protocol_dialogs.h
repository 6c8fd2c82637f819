#pragma once
// The dialogs the protocol raises, in one seam: the transport's retry box
// and fatal box, the error-code dialogs and the plain message box, all the
// modal system's; and the store page of the client-update dialog, which
// the platform's page opener shows in the user's browser.
// Messages are "#" and a localization key, or a literal text.
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"

class ProtocolDialogs {
 public:
  // One button that runs the action; nothing else happens.
  static void RetryPostMsgBox(const std::string& message, VoidDelegate<> action);
  // One button: runs the action, when given, then quits the application.
  static void SystemErrorMsg(const std::string& message, VoidDelegate<> action = {});
  // An ordinary box with one confirm button ("#ID_CONFIRM").
  static void MessageBox(const std::string& message, VoidDelegate<> action = {});
  static void MessageBoxFormat(const std::string& format, std::vector<std::string> args, VoidDelegate<> action = {});
  // Opens an address in the platform's browser or store.
  static void OpenURL(const std::string& url);
};
