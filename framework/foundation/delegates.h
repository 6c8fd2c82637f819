#pragma once
// Multicast callback values. Several targets combine into one value and are
// removed again; invoking calls them in the order combined, and a delegate
// with a result answers the result of the last target. A value is immutable
// once made (combining makes a new one), so a target may change the
// delegate it was called through without disturbing the call in progress.
// The one exception is never seen: a single target removed from a list that
// no other value or call holds leaves that list in place (listeners come and
// go inside frames, and a new list for each removal took two heap blocks).
//
//   VoidDelegate<>            no arguments
//   VoidDelegate<int>         one argument (up to four)
//   BoolDelegate<>            a predicate
//   T_Delegate<R, A...>       a function with a result
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

template <class R, class... Args>
class Delegate {
 public:
  using Fn = std::function<R(Args...)>;

  Delegate() = default;
  Delegate(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  template <class F>
    requires(std::is_invocable_r_v<R, F&, Args...> && !std::is_same_v<std::decay_t<F>, Delegate> &&
             !std::is_same_v<std::decay_t<F>, std::nullptr_t>)
  Delegate(F&& f)  // NOLINT(google-explicit-constructor)
      : m_targets(std::make_shared<Targets>(Targets{std::make_shared<const Fn>(std::forward<F>(f))})) {}

  explicit operator bool() const { return m_targets && !m_targets->empty(); }
  bool operator==(std::nullptr_t) const { return !static_cast<bool>(*this); }
  // Equal when both call the same targets in the same order.
  bool operator==(const Delegate& other) const {
    if (!*this || !other) return !*this && !other;
    return *m_targets == *other.m_targets;
  }
  std::size_t TargetCount() const { return m_targets ? m_targets->size() : 0; }

  Delegate& operator+=(const Delegate& other) {
    if (!other) return *this;
    Targets next = m_targets ? *m_targets : Targets{};
    next.insert(next.end(), other.m_targets->begin(), other.m_targets->end());
    m_targets = std::make_shared<Targets>(std::move(next));
    return *this;
  }

  // Removes the last occurrence of `other`'s targets as a run; nothing when
  // they are not found.
  Delegate& operator-=(const Delegate& other) {
    if (!*this || !other) return *this;
    const Targets& mine = *m_targets;
    const Targets& theirs = *other.m_targets;
    if (theirs.size() > mine.size()) return *this;
    for (std::size_t start = mine.size() - theirs.size() + 1; start-- > 0;) {
      if (std::equal(theirs.begin(), theirs.end(), mine.begin() + static_cast<std::ptrdiff_t>(start))) {
        if (theirs.size() == 1 && m_targets.use_count() == 1) {
          removeAlone(start);
          break;
        }
        Targets next(mine.begin(), mine.begin() + static_cast<std::ptrdiff_t>(start));
        next.insert(next.end(), mine.begin() + static_cast<std::ptrdiff_t>(start + theirs.size()), mine.end());
        m_targets = next.empty() ? nullptr : std::make_shared<Targets>(std::move(next));
        break;
      }
    }
    return *this;
  }

  friend Delegate operator+(Delegate a, const Delegate& b) { return a += b; }
  friend Delegate operator-(Delegate a, const Delegate& b) { return a -= b; }

  // Callers test for null first; a null delegate answers a default result.
  R operator()(Args... args) const {
    const std::shared_ptr<const Targets> targets = m_targets;
    if (!targets || targets->empty()) {
      if constexpr (std::is_void_v<R>) {
        return;
      } else {
        return R{};
      }
    }
    const std::size_t last = targets->size() - 1;
    for (std::size_t i = 0; i < last; ++i) (*(*targets)[i])(args...);
    return (*(*targets)[last])(args...);
  }
  R Invoke(Args... args) const { return (*this)(args...); }

 private:
  using Targets = std::vector<std::shared_ptr<const Fn>>;

  // The target at `at` out of a list this value alone holds. The target is
  // let go last, with the list whole again, as when a new list replaces the
  // old (`d -= d` holds it nowhere else).
  void removeAlone(std::size_t at) {
    std::shared_ptr<const Fn> gone = std::move((*m_targets)[at]);
    m_targets->erase(m_targets->begin() + static_cast<std::ptrdiff_t>(at));
    if (m_targets->empty()) m_targets = nullptr;
  }

  // Shared by the values copied from one another; changed in place only
  // where no other value or call holds it (`removeAlone`).
  std::shared_ptr<Targets> m_targets;
};

template <class... Args>
using VoidDelegate = Delegate<void, Args...>;
template <class... Args>
using BoolDelegate = Delegate<bool, Args...>;
template <class R, class... Args>
using T_Delegate = Delegate<R, Args...>;
