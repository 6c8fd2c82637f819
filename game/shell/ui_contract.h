#pragma once
// What the shell reads of the common game UI: the off-screen cover, the
// game's modal configuration and the simple red-dot registry. The common
// UI stands above the shell and builds on these.
#include <cstdint>
#include <set>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "platform/object/object.h"

// The full-screen cover of scene changes; the game root spawns it and parks
// it inactive.
class PomeloOffScreen_UICtrl : public platform::Component {
 public:
  // Fully opaque.
  virtual void Show();
  // Fades the cover out, then calls back.
  virtual void FadeOUT(const VoidDelegate<>& onEnd);
};

// The game's modal configuration: the template of the off-screen cover.
class PomeloModalConfig : public GameModalConfig {
 public:
  platform::Ref<PomeloOffScreen_UICtrl> m_offScreenUI;

  FIELDS(m_offScreenUI)
};

enum class RedDotSimplePos : std::int32_t { Mail = 0, Craft = 1, CashPackage = 2, Cashback = 3 };

class CRedDotSimple {
 public:
  bool Has(RedDotSimplePos pos) const { return m_on.contains(pos); }
  void Add(RedDotSimplePos pos) { m_on.insert(pos); }
  void Remove(RedDotSimplePos pos) { m_on.erase(pos); }

 private:
  std::set<RedDotSimplePos> m_on;
};

class CPomeloRedDot {
 public:
  static CRedDotSimple& Simple() { return m__simple; }
  static void __Reset() { m__simple = CRedDotSimple{}; }

 private:
  static inline CRedDotSimple m__simple;
};
