#pragma once
// The town's rewarded advert: a few views a day with a wait between two,
// each paid in free rubies by the server. The popup shows the views left
// and the wait, shows the advert, reports the view and presents what the
// server granted. The limits are the server's, read from the user's advert
// record. It closes when the day is about to change, so the old day's count
// is never shown across it.
#include <chrono>
#include <cstdint>
#include <optional>

#include "platform/anim/playable_director.h"
#include "platform/core/listeners.h"
#include "platform/text/stamp.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

class TownAD_UICtrl : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/Town/Prefabs/PF_TownAD";

  platform::Ref<platform::Button> m_viewBtn;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_timeText;
  platform::Ref<platform::Text> m_countText;
  platform::Ref<platform::GameObject> m_activePanel;
  platform::Ref<platform::GameObject> m_inactivePanel;
  platform::Ref<platform::GameObject> m_delayPanel;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, m_viewBtn, m_closeBtn, m_timeText, m_countText, m_activePanel, m_inactivePanel,
         m_delayPanel, m_openPD, m_closePD)

  // Spawns the popup over the town and opens it; false without a popup
  // stack.
  static bool Open();

  void onClickedView();
  void onClickedClose();
  bool IsViewing() const { return m_viewCO.has_value(); }
  bool IsCounting() const { return m_timeCO.has_value(); }

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

 protected:
  void initialize() override;
  void enable() override;
  void disable() override;

 private:
  void updateUI();
  void onChangedDate();
  platform::Routine co_time(platform::UtcStamp stamp);
  platform::Routine co_view();
  void showBusy();
  void hideBusy();

  std::optional<platform::RoutineHandle> m_timeCO;
  std::optional<platform::RoutineHandle> m_viewCO;
  platform::ListenerList<>::Id m_dateListener = 0;
  bool m_newsLocked = false;
  int m_busy = 0;
  int m_inputLocks = 0;
};

void RegisterTownAdTypes();
