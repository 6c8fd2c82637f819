#pragma once
// The resource facade: boot initialises its resource manager and then its
// resource-group manager.
class OpalRes {
 public:
  static void __Initialize();
  static bool IsInitialized() { return m__initialized; }
  static void __Reset();

 private:
  static inline bool m__initialized = false;
};
