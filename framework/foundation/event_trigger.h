#pragma once
// Event points, enum-indexed tables of them, and the enum-indexed factory.
//
//   CEventTrigger<>     listeners without an argument
//   CEventTrigger<int>  listeners with one argument
//
// A raise walks the listener sequence as it was when the raise began (a
// sequence is immutable; adding or removing makes a new one), so a listener
// that removes itself does not stop the ones after it. A listener added
// twice is heard twice; removing takes out the last occurrence.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/foundation/delegates.h"
#include "framework/foundation/element_type_name.h"
#include "framework/foundation/enum_mask.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "framework/foundation/simple_singleton_base.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

class CEventTriggerRaw {
 public:
  virtual ~CEventTriggerRaw() = default;
};

template <class... TARG>
class CEventTrigger;

template <>
class CEventTrigger<> : public CEventTriggerRaw {
 public:
  virtual void Notify() {
    const VoidDelegate<> listeners = OnTriggered;
    if (listeners) listeners();
  }

  VoidDelegate<> OnTriggered;
};

template <class TARG>
class CEventTrigger<TARG> : public CEventTriggerRaw {
 public:
  virtual void Notify(TARG arg) {
    const VoidDelegate<TARG> listeners = OnTriggered;
    if (listeners) listeners(arg);
  }

  VoidDelegate<TARG> OnTriggered;
};

using CEventTriggerTable = std::vector<std::unique_ptr<CEventTriggerRaw>>;

// One trigger per member of `TID` in one process-wide table `T`, reached by
// the member alone through the static calls. The concrete table's
// constructor installs one trigger per member, in member order; it is
// protected, with `CSimpleSingletonBase<T>` as a friend.
template <class T, class TID>
class CEventTriggerTableSingleton : public CSimpleSingletonBase<T> {
 public:
  static void __Notify(TID id) { entry<>(id, "__Notify").Notify(); }
  static void __Add(TID id, const VoidDelegate<>& listener) { entry<>(id, "__Add").OnTriggered += listener; }
  static void __Remove(TID id, const VoidDelegate<>& listener) { entry<>(id, "__Remove").OnTriggered -= listener; }

  // The entry must carry exactly `TArg`.
  template <class TArg>
  static void __Notify(TID id, TArg arg) {
    entry<TArg>(id, "__Notify").Notify(arg);
  }
  template <class TArg>
  static void __Add(TID id, const VoidDelegate<TArg>& listener) {
    entry<TArg>(id, "__Add").OnTriggered += listener;
  }
  template <class TArg>
  static void __Remove(TID id, const VoidDelegate<TArg>& listener) {
    entry<TArg>(id, "__Remove").OnTriggered -= listener;
  }

  virtual ~CEventTriggerTableSingleton() = default;

 protected:
  CEventTriggerTableSingleton() {
    if (!EnumMaskHelper::__CheckIndices<TID>()) {
      OpalLog::Error("[Opal] " + platform::TypeName<T>() + "(): Invalid index.");
      throw OpalError("Invalid index.");
    }
  }

  // A later call replaces the table.
  void _initTriggerTable(CEventTriggerTable table) { m_triggerTable = std::move(table); }

  virtual int _toInt(TID id) const = 0;

 private:
  CEventTriggerRaw* at(TID id) {
    if (m_triggerTable.empty()) {
      OpalLog::Error(platform::Format("[Opal] {0}[{1}]: table is null", platform::TypeName(typeid(*this)), id));
      throw OpalError("table is null.");
    }
    const int index = _toInt(id);
    if (index < 0 || static_cast<std::size_t>(index) >= m_triggerTable.size()) {
      OpalLog::Error(platform::Format("[Opal] {0}[{1}]: Invalid index.", platform::TypeName(typeid(*this)), id));
      throw OpalOutOfRangeError("Invalid index.");
    }
    return m_triggerTable[static_cast<std::size_t>(index)].get();
  }

  template <class... TArg>
  static CEventTrigger<TArg...>& entry(TID id, const char* operation) {
    CEventTriggerTableSingleton& table = CSimpleSingletonBase<T>::__Instance();
    auto* trigger = dynamic_cast<CEventTrigger<TArg...>*>(table.at(id));
    if (trigger != nullptr) return *trigger;
    const std::string& name = platform::TypeName(typeid(table));
    if constexpr (sizeof...(TArg) == 0) {
      OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): invalid cast.", name, operation, id));
    } else {
      OpalLog::Error(platform::Format("[Opal] {0}.{1}<{2}>({3}): invalid cast.", name, operation,
                                      ElementTypeName<TArg...>(), id));
    }
    throw OpalInvalidCastError("invalid cast.");
  }

  CEventTriggerTable m_triggerTable;
};

// One creation function per member of `TID`; `Make` calls the one at an
// index anew on every call.
template <class TID, class TPRODUCT>
class COpalSimpleFactory {
 public:
  using _makeDelegate = std::function<TPRODUCT()>;

  virtual ~COpalSimpleFactory() = default;

  TPRODUCT Make(int indexID) const {
    if (!m_installed) {
      OpalLog::Error(platform::Format("[Opal] {0}.Make({1}): table is null", typeName(), indexID));
      throw OpalArgumentNullError("table is null.");
    }
    if (indexID < 0 || static_cast<std::size_t>(indexID) >= m_funcTable.size()) {
      OpalLog::Error(platform::Format("[Opal] {0}.Make({1}): Invalid indexID", typeName(), indexID));
      throw OpalOutOfRangeError("Invalid indexID.");
    }
    const _makeDelegate& make = m_funcTable[static_cast<std::size_t>(indexID)];
    if (!make) {
      OpalLog::Error(platform::Format("[Opal] {0}.Make({1}): table is null", typeName(), indexID));
      throw OpalArgumentNullError("table is null.");
    }
    return make();
  }

 protected:
  COpalSimpleFactory() {
    if (!EnumMaskHelper::__CheckIndices<TID>()) {
      OpalLog::Error("[Opal] " + platform::TypeName<COpalSimpleFactory>() + "(): Invalid index.");
      throw OpalError("Invalid index.");
    }
  }

  // Once, with one function per member in member order.
  void _initFuncTable(std::vector<_makeDelegate> table) {
    const std::size_t count = platform::EnumTraits<TID>::Count();
    if (table.size() != count) {
      OpalLog::Error(platform::Format("[Opal] {0}._initFuncTable(): Invalid table length={1}.{2}", typeName(), table.size(),
                                      platform::TypeName<TID>()));
      throw OpalOutOfRangeError("Invalid table length.");
    }
    if (m_installed) {
      OpalLog::Error("[Opal] " + typeName() + "._initFuncTable(): Already init table.");
      throw OpalError("Already init table.");
    }
    m_funcTable = std::move(table);
    m_installed = true;
  }

  virtual int _toInt(TID id) const = 0;

 private:
  std::string typeName() const { return platform::TypeName(typeid(*this)); }

  std::vector<_makeDelegate> m_funcTable;
  bool m_installed = false;
};
