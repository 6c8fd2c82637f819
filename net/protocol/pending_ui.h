#pragma once
// STAND-IN until the modal system and message boxes land: the least the
// protocol needs. Each box shown is kept in order with its kind, message
// and button action; pressing its button runs the action, and a system
// box then quits the application as the real one does. Replace by the
// modal system's `RetryPostMsgBox`, `SystemErrorMsg` and `MsgBox.Builder`
// in protocol_dialogs.cpp and delete this file.
#include <cstddef>
#include <string>
#include <vector>

#include "framework/foundation/delegates.h"

enum class PendingBoxKind { Retry, System, Message };

struct PendingBox {
  PendingBoxKind kind = PendingBoxKind::Message;
  std::string message;
  std::vector<std::string> args;
  VoidDelegate<> action;
  bool open = true;
};

class PendingModal {
 public:
  static void Show(PendingBox box);
  static const std::vector<PendingBox>& Boxes() { return m__boxes; }
  static std::size_t OpenCount();
  // Presses the button of the oldest open box of that kind; false when none.
  static bool Press(PendingBoxKind kind);
  static std::vector<std::string> OpenURLs() { return m__urls; }
  static void AddOpenedURL(std::string url) { m__urls.push_back(std::move(url)); }
  static int QuitCount() { return m__quits; }
  static void __Reset();

 private:
  static inline std::vector<PendingBox> m__boxes;
  static inline std::vector<std::string> m__urls;
  static inline int m__quits = 0;
};
