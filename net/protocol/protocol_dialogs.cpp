/*
 * Hands the protocol's dialogs on to the modal system, the message-box builder and the platform's
 * page opener, and keeps no state of its own.
 */
#include "net/protocol/protocol_dialogs.h"

#include <utility>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "platform/core/pages.h"

void ProtocolDialogs::RetryPostMsgBox(const std::string& message, VoidDelegate<> action) {
  ModalSystem::RetryPostMsgBox(message, std::move(action));
}

void ProtocolDialogs::SystemErrorMsg(const std::string& message, VoidDelegate<> action) {
  ModalSystem::SystemErrorMsg(message, std::move(action));
}

void ProtocolDialogs::MessageBox(const std::string& message, VoidDelegate<> action) {
  // The list holds one entry even when no action was given, so an empty delegate is passed on as
  // it is.
  MsgBox::Builder().SetMessage(message).SetActions({std::move(action)}).Build();
}

void ProtocolDialogs::MessageBoxFormat(const std::string& format, std::vector<std::string> args,
                                       VoidDelegate<> action) {
  LocArgs values;
  values.reserve(args.size());
  // `args` came by value, so its strings can be moved out; order and count stay the same.
  for (std::string& arg : args) values.emplace_back(std::move(arg));
  MsgBox::Builder().SetMessage(format, std::move(values)).SetActions({std::move(action)}).Build();
}

void ProtocolDialogs::OpenURL(const std::string& url) { platform::Pages::Open(url); }
