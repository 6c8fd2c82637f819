#pragma once
// STAND-IN until the platform can open a page in the device's browser or
// store: each address asked for is logged and kept in order. Replace by the
// platform's call in protocol_dialogs.cpp and delete this file.
#include <string>
#include <vector>

class PendingBrowser {
 public:
  static void Open(std::string url);
  static const std::vector<std::string>& OpenedURLs() { return m__urls; }
  static void __Reset() { m__urls.clear(); }

 private:
  static inline std::vector<std::string> m__urls;
};
