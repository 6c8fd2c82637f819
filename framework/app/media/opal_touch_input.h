/*
 * Defines the gesture interface, its state machine and the components that run it. Listeners store
 * one delegate per gesture through the setters; the component's update runs the recogniser, which
 * calls them during that same update. The drag limit has to be set before the first run, which the
 * component's Awake does from the screen density; with the initial limit of zero, the first
 * reported move already begins a drag.
 */
#pragma once
// One- and two-finger gestures from the touch list, polled once a frame:
// the recogniser (`CTouch2FingersInput`) and the component that owns and
// drives it (`OpalTouch2FingerInputCore`).
#include <array>
#include <cstdint>
#include <memory>

#include <glm/vec2.hpp>

#include "framework/foundation/delegates.h"
#include "framework/foundation/ref_bool.h"
#include "platform/object/object.h"
#include "platform/ui/rect_transform.h"

using TouchPos = glm::vec2;

// Setters replace the delegate held, and the recogniser tests each one before calling it, so an
// event without a listener may stay empty.
class ITwoFingerInput {
 public:
  virtual ~ITwoFingerInput() = default;
  virtual VoidDelegate<TouchPos> OnBeginTouch() const = 0;
  virtual void SetOnBeginTouch(VoidDelegate<TouchPos> d) = 0;
  virtual VoidDelegate<TouchPos> OnTouchMoved() const = 0;
  virtual void SetOnTouchMoved(VoidDelegate<TouchPos> d) = 0;
  // Comes last, after OnEndDrag or OnTapped; a cancelled touch does not get it.
  virtual VoidDelegate<TouchPos> OnEndTouch() const = 0;
  virtual void SetOnEndTouch(VoidDelegate<TouchPos> d) = 0;
  virtual VoidDelegate<TouchPos> OnTapped() const = 0;
  virtual void SetOnTapped(VoidDelegate<TouchPos> d) = 0;
  virtual VoidDelegate<TouchPos> OnBeginDrag() const = 0;
  virtual void SetOnBeginDrag(VoidDelegate<TouchPos> d) = 0;
  virtual VoidDelegate<TouchPos> OnDragged() const = 0;
  virtual void SetOnDragged(VoidDelegate<TouchPos> d) = 0;
  virtual VoidDelegate<TouchPos> OnEndDrag() const = 0;
  virtual void SetOnEndDrag(VoidDelegate<TouchPos> d) = 0;
  // Can arrive without an OnBeginTouch before it, when the moving or lifted finger is not the
  // tracked one.
  virtual VoidDelegate<> OnCancelTouch() const = 0;
  virtual void SetOnCancelTouch(VoidDelegate<> d) = 0;
  // Write-only.
  virtual void SetOnBeginTwoFingers(VoidDelegate<TouchPos, TouchPos> d) = 0;
  // Called while either finger's phase is other than Stationary, but not in the frame that reports
  // the begin.
  virtual VoidDelegate<TouchPos, TouchPos> OnTwoFingersMoved() const = 0;
  virtual void SetOnTwoFingersMoved(VoidDelegate<TouchPos, TouchPos> d) = 0;
  virtual VoidDelegate<> OnEndTwoFingers() const = 0;
  virtual void SetOnEndTwoFingers(VoidDelegate<> d) = 0;
  // Takes a plain length in pixels; the implementation squares it, so 10 is kept as 100.
  virtual void SetDragPixels(float pixels) = 0;
  // Returns to the state without touches. A running two-finger gesture is reported as ended, a
  // single touch is dropped without a callback.
  virtual void Reset() = 0;
  virtual void Run() = 0;
  // While true, two touches produce no callbacks, apart from the end of a gesture already running.
  virtual void HoldTwoFingers(bool holding) = 0;
};

class CTouch2FingersInput final : public ITwoFingerInput {
 public:
  // The values double as indexes into the state table and, up to TWO, as touch counts, so the
  // order of the table must match.
  enum class State : std::int32_t { ZERO = 0, ONE = 1, TWO = 2, OVER = 3 };

  struct Finger_t {
    std::int32_t ID = -1;
    TouchPos StartPos{0.0f};
    TouchPos EndPos{0.0f};
  };

  CTouch2FingersInput();
  // The state table's actions hold this object.
  CTouch2FingersInput(const CTouch2FingersInput&) = delete;
  CTouch2FingersInput& operator=(const CTouch2FingersInput&) = delete;

  VoidDelegate<TouchPos> OnBeginTouch() const override { return m_onBeginTouch; }
  void SetOnBeginTouch(VoidDelegate<TouchPos> d) override { m_onBeginTouch = std::move(d); }
  VoidDelegate<TouchPos> OnTouchMoved() const override { return m_onTouchMoved; }
  void SetOnTouchMoved(VoidDelegate<TouchPos> d) override { m_onTouchMoved = std::move(d); }
  VoidDelegate<TouchPos> OnEndTouch() const override { return m_onEndTouch; }
  void SetOnEndTouch(VoidDelegate<TouchPos> d) override { m_onEndTouch = std::move(d); }
  VoidDelegate<TouchPos> OnTapped() const override { return m_onTapped; }
  void SetOnTapped(VoidDelegate<TouchPos> d) override { m_onTapped = std::move(d); }
  VoidDelegate<TouchPos> OnBeginDrag() const override { return m_onBeginDrag; }
  void SetOnBeginDrag(VoidDelegate<TouchPos> d) override { m_onBeginDrag = std::move(d); }
  VoidDelegate<TouchPos> OnDragged() const override { return m_onDragged; }
  void SetOnDragged(VoidDelegate<TouchPos> d) override { m_onDragged = std::move(d); }
  VoidDelegate<TouchPos> OnEndDrag() const override { return m_onEndDrag; }
  void SetOnEndDrag(VoidDelegate<TouchPos> d) override { m_onEndDrag = std::move(d); }
  VoidDelegate<> OnCancelTouch() const override { return m_onCancelTouch; }
  void SetOnCancelTouch(VoidDelegate<> d) override { m_onCancelTouch = std::move(d); }
  void SetOnBeginTwoFingers(VoidDelegate<TouchPos, TouchPos> d) override { m_onBeginTwoFingers = std::move(d); }
  VoidDelegate<TouchPos, TouchPos> OnTwoFingersMoved() const override { return m_onTwoFingersMoved; }
  void SetOnTwoFingersMoved(VoidDelegate<TouchPos, TouchPos> d) override { m_onTwoFingersMoved = std::move(d); }
  VoidDelegate<> OnEndTwoFingers() const override { return m_onEndTwoFingers; }
  void SetOnEndTwoFingers(VoidDelegate<> d) override { m_onEndTwoFingers = std::move(d); }

  void SetDragPixels(float pixels) override { m_sqrDragPixels = pixels * pixels; }
  void Reset() override;
  void Run() override;
  void HoldTwoFingers(bool holding) override { m_heldTwoFingers = holding; }

  State CurrentState() const { return m_currentState->m_state; }
  float SqrDragPixels() const { return m_sqrDragPixels; }

 private:
  // One state and its actions. Empty actions are skipped, except that ZERO needs its enter action,
  // which the constructor calls untested.
  struct CState {
    State m_state = State::ZERO;
    VoidDelegate<> m_enter;
    VoidDelegate<> m_run;
    VoidDelegate<> m_exit;
  };

  void changeState(State target);
  void runOneFinger();
  void runTwoFingers();
  void cancel();

  std::array<CState, 4> m_stateTable;
  float m_sqrDragPixels = 0.0f;
  // Points into this object's own m_stateTable, so a copied pointer would aim at another object's
  // table; not null once constructed.
  const CState* m_currentState = nullptr;
  VoidDelegate<TouchPos> m_onBeginTouch, m_onTouchMoved, m_onEndTouch, m_onTapped, m_onBeginDrag, m_onDragged,
      m_onEndDrag;
  VoidDelegate<TouchPos, TouchPos> m_onBeginTwoFingers, m_onTwoFingersMoved;
  VoidDelegate<> m_onEndTwoFingers, m_onCancelTouch;
  Finger_t m_tapFinger;
  // Armed by entering ZERO; while false, ONE ignores its touch.
  bool m_readyTap = false;
  // True between OnBeginDrag and OnEndDrag; also decides whether a lifted finger counts as a tap.
  bool m_dragging = false;
  // True from the begin callback to the end callback, even while both fingers rest, so an end is
  // reported only after a begin.
  bool m_twoFingersMoving = false;
  bool m_heldTwoFingers = false;
};

// Ties the component's lifecycle to two hooks: initialize from Awake and run from Update.
class OpalTouchInputBase : public platform::Component {
 public:
  void Awake() override { initialize(); }
  void Update() override { run(); }

 protected:
  virtual void initialize() {}
  virtual void run() = 0;
};

class OpalTouch2FingerInputCore : public OpalTouchInputBase {
 public:
  // Counted; the first lock hides the owner element and resets the
  // recogniser, the last unlock shows the element again.
  void Lock();
  void Unlock();
  bool IsLocked() const { return m_lockRef.IsON(); }

  // Replaces the base version and calls initialize last, so that hook finds the drag limit set. An
  // override has to call this one to keep both.
  void Awake() override;
  void Update() override { run(); }

 protected:
  void run() override;
  // Runs after the recogniser, only in frames where the recogniser ran.
  virtual void postRun() {}

  // Finger travel in millimetres before a drag begins; read in Awake, so a later change does not
  // move the limit.
  float m_dragSensitivity = 1.0f;
  // Optional. When set, this element is hidden by the lock and must be selected for touches to be
  // read.
  platform::Ref<platform::RectTransform> m_ownerUI;
  std::unique_ptr<ITwoFingerInput> m_input = std::make_unique<CTouch2FingersInput>();
  CRefBool m_lockRef;

 public:
  FIELDS(m_dragSensitivity, m_ownerUI)
};

class OpalTouch2FingerInput final : public OpalTouch2FingerInputCore {
 public:
  VoidDelegate<TouchPos> OnBeginTouch() const { return m_input->OnBeginTouch(); }
  void SetOnBeginTouch(VoidDelegate<TouchPos> d) { m_input->SetOnBeginTouch(std::move(d)); }
  VoidDelegate<TouchPos> OnTouchMoved() const { return m_input->OnTouchMoved(); }
  void SetOnTouchMoved(VoidDelegate<TouchPos> d) { m_input->SetOnTouchMoved(std::move(d)); }
  VoidDelegate<TouchPos> OnEndTouch() const { return m_input->OnEndTouch(); }
  void SetOnEndTouch(VoidDelegate<TouchPos> d) { m_input->SetOnEndTouch(std::move(d)); }
  VoidDelegate<TouchPos> OnTapped() const { return m_input->OnTapped(); }
  void SetOnTapped(VoidDelegate<TouchPos> d) { m_input->SetOnTapped(std::move(d)); }
  VoidDelegate<TouchPos> OnBeginDrag() const { return m_input->OnBeginDrag(); }
  void SetOnBeginDrag(VoidDelegate<TouchPos> d) { m_input->SetOnBeginDrag(std::move(d)); }
  VoidDelegate<TouchPos> OnDragged() const { return m_input->OnDragged(); }
  void SetOnDragged(VoidDelegate<TouchPos> d) { m_input->SetOnDragged(std::move(d)); }
  VoidDelegate<TouchPos> OnEndDrag() const { return m_input->OnEndDrag(); }
  void SetOnEndDrag(VoidDelegate<TouchPos> d) { m_input->SetOnEndDrag(std::move(d)); }
  VoidDelegate<> OnCancelTouch() const { return m_input->OnCancelTouch(); }
  void SetOnCancelTouch(VoidDelegate<> d) { m_input->SetOnCancelTouch(std::move(d)); }
  // Write-only, as on the recogniser.
  void SetOnBeginTwoFingers(VoidDelegate<TouchPos, TouchPos> d) { m_input->SetOnBeginTwoFingers(std::move(d)); }
  VoidDelegate<TouchPos, TouchPos> OnTwoFingersMoved() const { return m_input->OnTwoFingersMoved(); }
  void SetOnTwoFingersMoved(VoidDelegate<TouchPos, TouchPos> d) { m_input->SetOnTwoFingersMoved(std::move(d)); }
  VoidDelegate<> OnEndTwoFingers() const { return m_input->OnEndTwoFingers(); }
  void SetOnEndTwoFingers(VoidDelegate<> d) { m_input->SetOnEndTwoFingers(std::move(d)); }

  // Reaches the calls not forwarded here, such as HoldTwoFingers. Calling Run through it bypasses
  // the lock and the owner test.
  ITwoFingerInput& Recogniser() { return *m_input; }
};
