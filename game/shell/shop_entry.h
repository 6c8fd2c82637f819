#pragma once
// How screens outside the shop open the ruby shop (the cashback steps'
// shop buttons). The shop installs its opener; without one the request is
// logged and nothing opens.
#include <functional>

class CShopEntry {
 public:
  using Opener = std::function<void()>;
  static void SetRubyShopOpener(Opener open) { m__rubyShop = std::move(open); }
  static void OpenRubyShop();

 private:
  static inline Opener m__rubyShop;
};
