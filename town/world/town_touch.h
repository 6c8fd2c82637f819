#pragma once
// Touches on the town: what a touch ray can report (`ITownTouchObject` and
// the touchable bases) and the input component that turns the framework's
// two-finger recogniser into the town's gestures: tap, hold (a finger kept
// still for 0.4 s of real time), one-finger drag and pinch.
#include <cstdint>

#include <glm/vec2.hpp>

#include "framework/app/media/opal_touch_input.h"
#include "framework/foundation/delegates.h"
#include "platform/object/object.h"

enum class TownTouchObjectType : std::int32_t {
  GROUND = 0,
  PLAYER = 1,
  NPC = 2,
  FLOOR = 3,
  FURNITURE_AREA = 4,
  WARP_OBJECT = 5,
};
struct TownTouchObjectFlag {
  static constexpr std::uint32_t GROUND = 1;
  static constexpr std::uint32_t PLAYER = 2;
  static constexpr std::uint32_t NPC = 4;
  static constexpr std::uint32_t FLOOR = 8;
  static constexpr std::uint32_t FURNITURE_AREA = 16;
  static constexpr std::uint32_t WARP_OBJECT = 32;
};
struct TownTouchObjectLayout {
  static constexpr int LAST = 5;
  static constexpr int COUNT = 6;
  static constexpr std::uint32_t MASK = 63;
};

class ITownTouchObject {
 public:
  virtual ~ITownTouchObject() = default;
  virtual TownTouchObjectType Type() const = 0;
};

// The common base of the town's touchable objects.
class TownBaseObject : public platform::Component {};

class TownGround final : public TownBaseObject, public ITownTouchObject {
 public:
  TownTouchObjectType Type() const override { return TownTouchObjectType::GROUND; }
};
class TownFloor final : public TownBaseObject, public ITownTouchObject {
 public:
  TownTouchObjectType Type() const override { return TownTouchObjectType::FLOOR; }
};
// Scenery: reports no type, so a touch on it is ignored.
class TownObject : public TownBaseObject {};

class TownTouchInput final : public OpalTouch2FingerInputCore {
 public:
  static constexpr float _START_HOLD_PRESSED_DURATION = 0.4f;

  // Forwarded to the recogniser.
  void AddOnBeginDrag(const VoidDelegate<TouchPos>& d) { m_input->SetOnBeginDrag(m_input->OnBeginDrag() + d); }
  void AddOnDragged(const VoidDelegate<TouchPos>& d) { m_input->SetOnDragged(m_input->OnDragged() + d); }
  void AddOnEndDrag(const VoidDelegate<TouchPos>& d) { m_input->SetOnEndDrag(m_input->OnEndDrag() + d); }
  void AddOnEndZoom(const VoidDelegate<>& d) { m_input->SetOnEndTwoFingers(m_input->OnEndTwoFingers() + d); }
  void AddOnCancelTouch(const VoidDelegate<>& d) { m_input->SetOnCancelTouch(m_input->OnCancelTouch() + d); }

  // The component's own.
  VoidDelegate<TouchPos> OnTapped;
  VoidDelegate<TouchPos> OnBeginZoom;
  VoidDelegate<TouchPos, float> OnZoom;
  VoidDelegate<TouchPos> OnBeginHoldPressed;
  VoidDelegate<TouchPos> OnEndHoldPressed;

  void HoldZoom() { m_input->HoldTwoFingers(true); }
  void ReleaseZoom() { m_input->HoldTwoFingers(false); }

  bool IsHoldPressed() const { return m_holdPressed; }
  ITwoFingerInput& Recogniser() { return *m_input; }

 protected:
  void initialize() override;
  // A touch that begins this frame selects what it lands on before the
  // owner check: the town's scene is made before the interface scene, so
  // its hook runs before the event system has routed the touch.
  void run() override;
  void postRun() override;

 private:
  void onBeginTouch(TouchPos pos);
  void endHold();
  void onTapped(TouchPos pos);
  void onBeginTwoFingers(TouchPos f1, TouchPos f2);
  void onTwoFingersMoved(TouchPos f1, TouchPos f2);

  TouchPos m_pressedPos{0.0f};
  bool m_pressed = false;
  double m_pressedStamp = 0.0;
  bool m_holdPressed = false;
  float m_startDistanceOfFiingers = 0.0f;
};
