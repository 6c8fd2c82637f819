#include "net/protocol/protocol_dialogs.h"

#include "net/protocol/pending_ui.h"

void ProtocolDialogs::RetryPostMsgBox(const std::string& message, VoidDelegate<> action) {
  PendingModal::Show({PendingBoxKind::Retry, message, {}, std::move(action)});
}

void ProtocolDialogs::SystemErrorMsg(const std::string& message, VoidDelegate<> action) {
  PendingModal::Show({PendingBoxKind::System, message, {}, std::move(action)});
}

void ProtocolDialogs::MessageBox(const std::string& message, VoidDelegate<> action) {
  PendingModal::Show({PendingBoxKind::Message, message, {}, std::move(action)});
}

void ProtocolDialogs::MessageBoxFormat(const std::string& formatKey, std::vector<std::string> args,
                                       VoidDelegate<> action) {
  PendingModal::Show({PendingBoxKind::Message, formatKey, std::move(args), std::move(action)});
}

void ProtocolDialogs::OpenURL(const std::string& url) { PendingModal::AddOpenedURL(url); }
