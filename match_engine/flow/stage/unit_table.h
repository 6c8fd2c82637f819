#pragma once
// Tables of live units that keep a slot of their own apart from the block
// group's slot: a brick sits in the block group and in one brick table,
// each remembering its own place.
#include "framework/foundation/index_container.h"
#include "platform/object/object.h"

template <class T>
class CTableSlot final : public IIndexedValue<T> {
 public:
  int Index() const override { return m_index; }
  void Indexed(int index) override { m_index = index; }

 private:
  int m_index = -1;
};

// A handle that reaches its unit's table slot; reads empty once the unit is
// destroyed. T answers `TableSlot()`.
template <class T>
class CTableRef {
 public:
  CTableRef() = default;
  CTableRef(T* unit) : m_unit(unit) {}  // NOLINT(google-explicit-constructor): a handle is made from its target

  T* Get() const { return m_unit.Get(); }
  explicit operator bool() const { return m_unit.Get() != nullptr; }
  CTableSlot<T>* operator->() const { return &m_unit.Get()->TableSlot(); }
  T& operator*() const { return *m_unit.Get(); }
  bool operator==(const CTableRef& other) const { return m_unit == other.m_unit; }

 private:
  platform::Ref<T> m_unit;
};

template <class T>
using CUnitTable = CIndexedContainer<T, CTableRef<T>>;
