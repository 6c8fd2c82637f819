#pragma once
// Base of plain (non-component) singletons: the one instance of `T` is made
// with its parameterless constructor on first use. Static registries are
// reset explicitly (stage clean-up, test fixtures), never by the order of
// static initialisation, hence `__ResetInstance`.
//
// `T` befriends this base when its constructor is not public.
#include <memory>

template <class T>
class CSimpleSingletonBase {
 public:
  static void __ResetInstance() { m__instance.reset(); }

 protected:
  CSimpleSingletonBase() = default;

  static T& __Instance() {
    if (!m__instance) m__instance = std::unique_ptr<T>(new T());
    return *m__instance;
  }

  static inline std::unique_ptr<T> m__instance;
};
