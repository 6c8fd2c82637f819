#pragma once
// The attendance calendars: the basic one that always runs and the event
// ones the server runs for a while. They only show: the check-in that pays
// the day is the caller's request, sent before the calendar opens. Opened
// right after a check-in (`isAuto`), today's cell plays its taken-today
// animation and the day's reward popup opens; opened for viewing, every day
// up to today reads taken. A calendar is a modal panel spawned on demand and
// destroyed when closed.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "game/shell/event_tables.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/ui_helper.h"

class TownAttendanceUI {
 public:
  static constexpr const char* __TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/AttendanceTable";
  static constexpr const char* kBasicTemplate = "Assets/Contents/Remote/Town/Prefabs/PF_TownAttendance_Basic";
  static constexpr const char* kEventTemplate = "Assets/Contents/Remote/Town/Prefabs/PF_TownAttendance_Event01";
  static constexpr int __LOCK_STAGE = 9;

  // `onClose` runs once the calendar has gone, or at once when none could
  // be made (so a caller waiting on it goes on).
  static void OpenBasicUI(bool isAuto, VoidDelegate<> onClose);
  static void OpenEventUI(int uid, bool isAuto, VoidDelegate<> onClose);

  static bool __IsAvailable();
  static bool __IsAutoAvailableBasic();
  static bool __IsAutoAvailableEvent(int eventUID);
};

class TownAttendanceBasicPiece_UICtrl : public OpalAutoComponent {
 public:
  enum class State : std::int32_t { Default = 0, Select = 1, Clear = 2 };

  platform::Ref<platform::Image> m_img;
  platform::Ref<platform::Text> m_count;
  std::vector<platform::Ref<platform::GameObject>> m_selectImg;
  platform::Ref<platform::GameObject> m_clearImg;
  platform::Ref<platform::PlayableDirector> m_rewardPD;
  FIELDS(m_img, m_count, m_selectImg, m_clearImg, m_rewardPD)

  void SetUI(platform::Sprite* sprite, const std::string& text, State state);
  void setState(State state);
  State GetState() const { return m_state; }
  void PlayPD(VoidDelegate<> onEnd);
  platform::Routine co_reward(VoidDelegate<> onEnd);

 private:
  State m_state = State::Default;
};

class TownAttendanceEventPiece_UICtrl : public OpalAutoComponent {
 public:
  enum class State : std::int32_t { Default = 0, Today = 1, Clear = 2 };

  platform::Ref<platform::Image> m_img;
  platform::Ref<platform::Text> m_count;
  std::vector<platform::Ref<platform::GameObject>> m_todayImg;
  std::vector<platform::Ref<platform::GameObject>> m_clearImg;
  platform::Ref<platform::PlayableDirector> m_rewardPD;
  FIELDS(m_img, m_count, m_todayImg, m_clearImg, m_rewardPD)

  void SetUI(platform::Sprite* sprite, const std::string& text, State state);
  void setState(State state);
  State GetState() const { return m_state; }
  void PlayPD(VoidDelegate<> onEnd);
  platform::Routine co_reward(VoidDelegate<> onEnd);

 private:
  State m_state = State::Default;
};

// What both calendars hold besides their authored elements and their
// table: how they were opened, their modal panel, who hears the close, and
// the atlases of the days' icons. The shared calendar routines read and
// write these.
class TownAttendanceCalendar : public OpalAutoComponent {
 public:
  void SetAutoTrue() { m_isAuto = true; }
  void AddOnCloseListener(VoidDelegate<> onClose) { m_onClose = std::move(onClose); }
  bool IsAuto() const { return m_isAuto; }
  int TodayIdx() const { return m_todayIdx; }
  // The atlases this calendar holds now (point and item atlases), for tests.
  std::size_t AtlasCount() const { return m_atlases.size(); }

  platform::Ref<ModalPanel> m_modal;
  VoidDelegate<> m_onClose;
  bool m_isAuto = false;
  int m_todayIdx = -1;
  bool m_closing = false;
  CPomeloUIHelper::AtlasHandles m_atlases;
};

class TownAttendanceBasic_UICtrl : public TownAttendanceCalendar {
 public:
  using Cell = TownAttendanceBasicPiece_UICtrl;

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  std::vector<platform::Ref<Cell>> m_pieceUIs;
  FIELDS(m_closeBtn, m_openPD, m_closePD, m_pieceUIs)

  void OpenUI();
  void onClickedClose();

  std::vector<CPersistenttAttendacedBasic> m_basicTBL;

 protected:
  void initialize() override;
  void disable() override;
};

class TownAttendanceEvent_UICtrl : public TownAttendanceCalendar {
 public:
  using Cell = TownAttendanceEventPiece_UICtrl;

  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_remainText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  std::vector<platform::Ref<Cell>> m_pieceUIs;
  FIELDS(m_closeBtn, m_remainText, m_openPD, m_closePD, m_pieceUIs)

  void OpenUI(int eventUID);
  void onClickedClose();

  std::vector<CPersistenttAttendacedEvent> m_eventTBL;

 protected:
  void initialize() override;
  void disable() override;
};

void RegisterAttendanceTypes();
