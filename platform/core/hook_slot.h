#pragma once
// A hook slot: a function that a lower layer calls and a higher one (the
// game's start-up, a scene's component) installs, because the lower layer
// may not name the piece that answers. A slot is a std::function with a
// name: it registers itself in one process-wide list when it is made, so a
// test can boot the game and ask every slot whether the game filled it,
// from the list the code keeps rather than from a search of the sources.
//
// Slots are static members (`static inline platform::HookSlot<void()> __Open{"Owner::__Open"}`):
// they live for the whole process, and the list is made before the first of
// them, so it never names one that has gone.
#include <functional>
#include <vector>

namespace platform {

class HookSlotBase {
 public:
  HookSlotBase(const HookSlotBase&) = delete;
  HookSlotBase& operator=(const HookSlotBase&) = delete;

  // "Owner::__Name", as the code spells the slot.
  const char* Name() const { return m_name; }
  virtual bool IsSet() const = 0;

  // Every slot made so far, in the order they were made.
  static const std::vector<const HookSlotBase*>& All();

 protected:
  explicit HookSlotBase(const char* name);
  ~HookSlotBase();

 private:
  const char* m_name;
};

namespace hook_slot_detail {
template <class T>
struct FunctionOf {
  using type = std::function<T>;
};
template <class T>
struct FunctionOf<std::function<T>> {
  using type = std::function<T>;
};
}  // namespace hook_slot_detail

// `Signature` is a function type (`bool(int)`) or a std::function of one.
template <class Signature>
class HookSlot final : public hook_slot_detail::FunctionOf<Signature>::type, public HookSlotBase {
 public:
  using Function = typename hook_slot_detail::FunctionOf<Signature>::type;
  explicit HookSlot(const char* name) : HookSlotBase(name) {}
  using Function::operator=;
  using Function::operator();
  using Function::operator bool;

  bool IsSet() const override { return static_cast<bool>(static_cast<const Function&>(*this)); }
};

}  // namespace platform
