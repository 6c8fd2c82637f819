#pragma once
// The tutorial steps that play over the town. A step scene holds its cut
// scene, a full-screen dimming overlay with a cut-out over one spot of the
// town, and these components: while the timeline holds at a pause, a tap
// (or a held press) inside the cut-out does the town action the step
// teaches and lets the timeline go on; others move the camera to the step's
// target and put the cut-out over it, or hand the next tutorial kind to the
// tutorial manager. None ends the step: that happens when its timeline
// ends. The town is reached through `ITownTutorialServices`.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "framework/app/core/opal_component.h"
#include "game/shell/town_district.h"
#include "platform/object/ref.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/scene_event.h"
#include "story/cutscene/timeline_pauser.h"
#include "story/tutorial/tutorial_mgr.h"

enum class Tut_FurnitureType : std::int32_t { TABLE = 50, DISPLAY_STAND = 51 };

// The touch point of a town step: the first touch's screen position (the
// mouse stands for it in the window), else the event's own.
glm::vec2 TownStepTouchPoint(const platform::PointerEventData& data);

// A tap component: takes the press so that the release reaches it, and acts
// on a release inside the cut-out while the timeline holds.
class TownTapStep : public platform::Component, public platform::IPointerDownHandler, public platform::IPointerUpHandler {
 public:
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;

  void OnPointerDown(const platform::PointerEventData&) override {}
  void OnPointerUp(const platform::PointerEventData& data) override;

 protected:
  bool available() const;
  virtual void onTap(glm::vec2 point) = 0;
  // The first button beneath the overlay, outside the step scene's own
  // interface; none when there is none.
  platform::Button* buttonBeneath(glm::vec2 point) const;
};

class Tutorial_Click final : public TownTapStep {
 public:
  FIELDS(m_pauser, m_unmask)

 protected:
  void onTap(glm::vec2 point) override;
};

// Clicks the button beneath and waits for the screen it opens to report the
// tutorial event before `m_event` runs; it never resumes the timeline
// itself.
class Tutorial_EventAfterClick final : public TownTapStep {
 public:
  SceneEventList m_event;
  SceneEventList m_onClick;
  FIELDS(m_pauser, m_unmask, m_event, m_onClick)

 protected:
  void onTap(glm::vec2 point) override;
};

class Tutorial_ChangeToDistrcit final : public TownTapStep {
 public:
  TownDistrictID m_districtID = TownDistrictID::Sorvel;
  std::int32_t m_toWarpID = 1;
  FIELDS(m_pauser, m_unmask, m_districtID, m_toWarpID)

 protected:
  void onTap(glm::vec2 point) override;
};

class Tutorial_CheckActiveTownMainUI final : public platform::Component {};

// Frames a warp point, then puts the cut-out over it.
class Tutorial_FollowBuilding final : public platform::Component {
 public:
  std::int32_t m_warpID = 0;
  platform::Ref<platform::RectTransform> m_unmask;
  glm::vec3 m_offset{0.0f};
  SceneEventList OnEndFollow;
  FIELDS(m_warpID, m_unmask, m_offset, OnEndFollow)

  void Start() override;
};

// Moves to the favour mission's character, puts the cut-out over it and the
// guide beside it, and makes the character wait facing the camera.
class Tutorial_FollowFavorMisison final : public platform::Component {
 public:
  platform::Ref<platform::RectTransform> m_unmask;
  platform::Ref<platform::RectTransform> m_pirro;
  SceneEventList OnEndFollow;
  FIELDS(m_unmask, m_pirro, OnEndFollow)

  void Start() override;
};

class Tutorial_FollowFurniture final : public platform::Component {
 public:
  Tut_FurnitureType m_furniture = Tut_FurnitureType::TABLE;
  platform::Ref<platform::RectTransform> m_unmask;
  SceneEventList OnEndFollow;
  FIELDS(m_furniture, m_unmask, OnEndFollow)

  void Start() override;
};

// Shows the town's boxes one after the other through the cut-out, then
// lets the timeline go on.
class Tutorial_FollowTownBox final : public platform::Component {
 public:
  platform::Ref<CutSceneCtrl> m_ctrl;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  float m_followLength = 1.0f;
  float m_boxDelay = 1.0f;
  FIELDS(m_ctrl, m_pauser, m_unmask, m_followLength, m_boxDelay)

  std::vector<glm::vec3> m_posBoxes;
  platform::Ref<platform::Graphic> m_unmaskImg;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void onPlay();
  void onPause();
  void placeOver(const glm::vec3& box);
  platform::UiEvent<>::Id m_playId = 0;
  platform::UiEvent<>::Id m_pauseId = 0;
  bool m_listeningPlay = false;
  bool m_listeningPause = false;
};

// A press held on a furniture slot for half a second opens the indoor
// furniture screen on that slot's kind; an early release cancels it.
class Tutorial_HoldingFurniture final : public OpalComponent,
                                        public platform::IPointerDownHandler,
                                        public platform::IPointerUpHandler {
 public:
  static constexpr float kHoldSec = 0.5f;
  Tut_FurnitureType m_furniture = Tut_FurnitureType::TABLE;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::RectTransform> m_unmask;
  platform::Ref<platform::RectTransform> m_rectHold;
  SceneEventList m_onShowIndoor;
  FIELDS(m_furniture, m_pauser, m_unmask, m_rectHold, m_onShowIndoor)

  platform::RoutineHandle m_checkHoldCO;
  bool m_holding = false;
  glm::vec3 m_furniturePos{0.0f};

  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;
  // The hold has lasted: the timeline goes on and the indoor screen opens.
  void onHeldNow();

 protected:
  void setup() override;
  void onCleanup() override;

 private:
  void stopHold();
  bool available() const;
};

class Tutorial_PushReserveEvent final : public platform::Component {
 public:
  TutorialKind m_kind = TutorialKind::COUNT;
  FIELDS(m_kind)
  void AddReserveEvent();
};

class Tutorial_ReservePlay final : public platform::Component {
 public:
  TutorialKind m_kind = TutorialKind::COUNT;
  FIELDS(m_kind)
  void DoReserve();
};

// A tap on the button over the favour character walks the player there;
// `OnReachedNPC` fires once the player has arrived and the timeline has
// stopped. A character missing from the district ends the step instead
// of leaving it waiting.
class Tutorial_TouchFavorMisisonNPC final : public platform::Component {
 public:
  platform::Ref<CutSceneCtrl> m_ctrl;
  platform::Ref<TimelinePauser> m_pauser;
  platform::Ref<platform::Button> m_button;
  SceneEventList OnReachedNPC;
  FIELDS(m_ctrl, m_pauser, m_button, OnReachedNPC)

  bool m_reached = false;
  bool m_stopped = false;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void onClick();
  platform::UiEvent<>::Id m_clickId = 0;
  platform::UiEvent<>::Id m_playId = 0;
  platform::UiEvent<>::Id m_stopId = 0;
  bool m_listening = false;
  bool m_listeningStop = false;
};

class Tutorial_TownCloseChapter final : public platform::Component {
 public:
  platform::Ref<platform::GameObject> targetObject;
  FIELDS(targetObject)
  void Start() override;
};

void RegisterTownStepTypes();
