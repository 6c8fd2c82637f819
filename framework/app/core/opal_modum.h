#pragma once
// Modum components: components of one type in named groups where every
// member knows its slot. Members join at the end; a member leaves by having
// the last member moved into its slot; a group can be walked from its last
// member to its first while members leave during the walk.
//
// A member class Foo derives from `ModumWeakComponent<Foo>` (or another of
// the member bases) with itself as argument. The weak plain member comes
// with its group, `ModumWeakComponent<Foo>::CModum`, and the group's walk:
//
//   auto walk = group.GetEnumerator();
//   while (walk.MoveNext()) walk.Current()->Tick();   // last to first
//
// The group holds its members by handle, so a member destroyed without
// leaving reads as gone and is dropped when a walk reaches it; a group
// that goes purges its members and detaches its walks.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/type_name.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

namespace opal_modum_detail {

inline std::string GroupText(const std::string& name, std::size_t count, std::int32_t lockedIndex) {
  return platform::Format("Name={0},count={1},lock={2}", name, static_cast<std::int64_t>(count), lockedIndex);
}

inline std::string MemberText(const platform::Component& member, const char* modumWord, const std::string& group,
                              std::int32_t id) {
  return platform::Format(std::string("Name={0},") + modumWord + "={1},ID={2}]", member.GetGameObject().Name(),
                          group, id);
}

}  // namespace opal_modum_detail

// --- strong members ------------------------------------------------------------

namespace opal_modum_detail {

// A member that knows its group through an interface and leaves it by
// itself, at the latest when it is destroyed.
template <class TCOMP, class TBase, bool kModoom>
class StrongMember : public TBase {
 public:
  class _IModum {
   public:
    virtual ~_IModum() = default;
    virtual std::string Name() const = 0;
    virtual void Withdraw(TCOMP& member) = 0;
  };

  std::int32_t ID() const { return m_id; }
  bool IsMember() const { return m_id >= 0; }
  virtual void ToWithdraw() { _toWithdraw(); }
  std::string ToString() const {
    return MemberText(*this, kModoom ? "Modoom" : "Modum", m_modum ? m_modum->Name() : "null", m_id);
  }

  void procDestroy() final {
    _toWithdraw();
    TBase::procDestroy();
  }

 protected:
  void _toWithdraw() {
    if (m_modum != nullptr) m_modum->Withdraw(static_cast<TCOMP&>(*this));
  }

 private:
  void _purge() {
    m_id = -1;
    m_modum = nullptr;
  }

  _IModum* m_modum = nullptr;
  std::int32_t m_id = -1;
};

}  // namespace opal_modum_detail

template <class TCOMP>
class ModumComponent : public opal_modum_detail::StrongMember<TCOMP, OpalComponent, false> {};

template <class TCOMP>
class ModumAutoComponent : public opal_modum_detail::StrongMember<TCOMP, OpalAutoComponent, true> {};

// A weak automatic member carries its slot and a group reference for
// display only; its group has no operations.
template <class TCOMP>
class ModumWeakAutoComponent : public OpalAutoComponent {
 public:
  class CModum {
   public:
    std::string Name = "Unknown";
    std::string ToString() const { return opal_modum_detail::GroupText(Name, m_members.size(), m_lockedIndex); }

   protected:
    std::int32_t m_lockedIndex = -1;

   private:
    std::vector<platform::Ref<TCOMP>> m_members;
  };

  std::int32_t ID() const { return m_id; }
  bool IsMember() const { return m_id >= 0; }
  std::string ToString() const {
    return opal_modum_detail::MemberText(*this, "Modoom", Dev_m_modum ? Dev_m_modum->ToString() : "null", m_id);
  }

 private:
  void _purge() {
    m_id = -1;
    Dev_m_modum = nullptr;
  }

  CModum* Dev_m_modum = nullptr;
  std::int32_t m_id = -1;
};

// --- weak members and their group ----------------------------------------------

template <class TCOMP>
class ModumWeakComponent : public OpalComponent {
 public:
  class CModum;

  std::int32_t ID() const { return m_id; }
  bool IsMember() const { return m_id >= 0; }
  std::string ToString() const;

 private:
  void _purge() {
    m_id = -1;
    Dev_m_modum = nullptr;
  }

  CModum* Dev_m_modum = nullptr;  // cleared by the group before it goes
  std::int32_t m_id = -1;
};

template <class TCOMP>
class ModumWeakComponent<TCOMP>::CModum {
 public:
  class CEnumerator;

  std::string Name = "Unknown";

  CModum() = default;
  CModum(const CModum&) = delete;
  CModum& operator=(const CModum&) = delete;
  virtual ~CModum();

  bool IsEmpty() const { return m_members.empty(); }
  bool IsLocked() const { return m_lockedIndex >= 0; }
  std::size_t Count() const { return m_members.size(); }

  virtual void Join(TCOMP* member);
  virtual void Withdraw(TCOMP* member);
  CEnumerator GetEnumerator();
  std::string ToString() const { return opal_modum_detail::GroupText(Name, m_members.size(), m_lockedIndex); }

 protected:
  // The member list by slot; an entry reads null once its member is gone.
  const std::vector<platform::Ref<TCOMP>>& AsReadOnly() const { return m_members; }
  void _join(TCOMP& member);
  void _withdraw(TCOMP& member);
  void removeAt(std::int32_t index);

  std::int32_t m_lockedIndex = -1;

 private:
  bool _checkValidMember(const TCOMP& member) const;
  const std::string& TypeName() const { return platform::TypeName(typeid(*this)); }
  [[noreturn]] void Reject(const char* op, const TCOMP* member, const char* text) const;

  std::vector<platform::Ref<TCOMP>> m_members;
  std::vector<CEnumerator*> m_walks;  // live walks, detached when the group goes
};

template <class TCOMP>
class ModumWeakComponent<TCOMP>::CModum::CEnumerator {
 public:
  explicit CEnumerator(CModum& modum) : m_modum(&modum) {
    m_modum->m_walks.push_back(this);
    _reset();
  }
  CEnumerator(CEnumerator&& other) noexcept { TakeOver(other); }
  CEnumerator& operator=(CEnumerator&&) = delete;
  CEnumerator(const CEnumerator&) = delete;
  CEnumerator& operator=(const CEnumerator&) = delete;
  ~CEnumerator() { _dispose(); }

  TCOMP* Current() const { return m_currentComp.Get(); }
  bool MoveNext();
  void Reset() {
    if (m_modum == nullptr) return;
    if (isEnumerating()) m_modum->m_lockedIndex = -1;
    _reset();
  }
  void Dispose() { _dispose(); }

 private:
  friend class CModum;

  bool isEnumerating() const {
    return m_modum != nullptr && m_modum->IsLocked() && m_modum->m_lockedIndex == m_currentIndex;
  }
  void _reset() {
    m_currentIndex = static_cast<std::int32_t>(m_modum->m_members.size());
    m_currentComp = nullptr;
  }
  void _dispose();
  void Detach() {
    m_modum = nullptr;
    m_currentComp = nullptr;
    m_currentIndex = -1;
  }
  void TakeOver(CEnumerator& other);

  CModum* m_modum = nullptr;
  std::int32_t m_currentIndex = -1;
  bool m_disposed = false;
  platform::Ref<TCOMP> m_currentComp;
};

// --- implementation ------------------------------------------------------------

template <class TCOMP>
std::string ModumWeakComponent<TCOMP>::ToString() const {
  return opal_modum_detail::MemberText(*this, "Modoom", Dev_m_modum ? Dev_m_modum->ToString() : "null", m_id);
}

template <class TCOMP>
ModumWeakComponent<TCOMP>::CModum::~CModum() {
  for (CEnumerator* walk : m_walks) walk->Detach();
  for (const auto& ref : m_members) {
    if (TCOMP* member = ref.Get(); member != nullptr && member->Dev_m_modum == this) member->_purge();
  }
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::Reject(const char* op, const TCOMP* member, const char* text) const {
  OpalLog::Error(platform::Format("[Opal] {0}.{1}({2}): Invalid member.", TypeName(), op,
                                  member ? member->ToString() : std::string("null")));
  throw OpalArgumentError(text);
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::Join(TCOMP* member) {
  if (member == nullptr || member->IsMember()) Reject("Join", member, "Join:Invalid member.");
  _join(*member);
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::_join(TCOMP& member) {
  member.m_id = static_cast<std::int32_t>(m_members.size());
  member.Dev_m_modum = this;
  m_members.emplace_back(&member);
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::Withdraw(TCOMP* member) {
  if (member == nullptr || !_checkValidMember(*member)) Reject("Withdraw", member, "Withdraw:Invalid member.");
  _withdraw(*member);
}

// A member the running walk has not reached yet only leaves when the walk
// reaches its slot, so the walk's slots never shift under it.
template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::_withdraw(TCOMP& member) {
  if (member.m_id >= m_lockedIndex) removeAt(member.m_id);
  member._purge();
}

template <class TCOMP>
bool ModumWeakComponent<TCOMP>::CModum::_checkValidMember(const TCOMP& member) const {
  const std::int32_t id = member.m_id;
  return id >= 0 && id < static_cast<std::int32_t>(m_members.size()) &&
         m_members[static_cast<std::size_t>(id)].Get() == &member;
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::removeAt(std::int32_t index) {
  const std::size_t last = m_members.size() - 1;
  const auto at = static_cast<std::size_t>(index);
  if (at != last) {
    m_members[at] = m_members[last];
    if (TCOMP* moved = m_members[at].Get()) moved->m_id = index;
  }
  m_members.pop_back();
}

template <class TCOMP>
typename ModumWeakComponent<TCOMP>::CModum::CEnumerator ModumWeakComponent<TCOMP>::CModum::GetEnumerator() {
  if (IsLocked()) {
    OpalLog::Error("[Opal] " + TypeName() + ".GetEnumerator(): Locked.");
    throw OpalInvalidOperationError("GetEnumerator:Locked.");
  }
  return CEnumerator(*this);
}

template <class TCOMP>
bool ModumWeakComponent<TCOMP>::CModum::CEnumerator::MoveNext() {
  if (m_currentIndex < 0 || m_modum == nullptr) return false;
  if (m_modum->IsLocked() && m_modum->m_lockedIndex != m_currentIndex) {
    const std::string& type = platform::TypeName(typeid(*this));
    OpalLog::Error("[Opal] " + type + ".MoveNext(): Broken iterator, m_currentIndex=" +
                   std::to_string(m_currentIndex) + ", modum=" + m_modum->ToString() + ".");
    throw OpalArgumentError("MoveNext:Broken iterator.");
  }
  for (;;) {
    --m_currentIndex;
    if (m_currentIndex < 0) {
      m_modum->m_lockedIndex = -1;
      return false;
    }
    m_currentComp = m_modum->m_members[static_cast<std::size_t>(m_currentIndex)];
    // A handle that reads null is a member destroyed without leaving.
    const TCOMP* current = m_currentComp.Get();
    if (current != nullptr && current->IsMember()) {
      m_modum->m_lockedIndex = m_currentIndex;
      return true;
    }
    m_modum->removeAt(m_currentIndex);
  }
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::CEnumerator::_dispose() {
  if (!m_disposed) {
    if (m_modum != nullptr) {
      if (isEnumerating()) m_modum->m_lockedIndex = -1;
      auto& walks = m_modum->m_walks;
      std::erase(walks, this);
    }
    Detach();
  }
  m_disposed = true;
}

template <class TCOMP>
void ModumWeakComponent<TCOMP>::CModum::CEnumerator::TakeOver(CEnumerator& other) {
  m_modum = other.m_modum;
  m_currentIndex = other.m_currentIndex;
  m_disposed = other.m_disposed;
  m_currentComp = other.m_currentComp;
  if (m_modum != nullptr) {
    for (CEnumerator*& walk : m_modum->m_walks) {
      if (walk == &other) walk = this;
    }
  }
  other.m_modum = nullptr;
  other.m_disposed = true;
}
