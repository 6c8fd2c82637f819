/*
 * Runs the popup that offers a rewarded advert. Enabling it takes the town news lock, listens for
 * the date change and lets updateUI choose a panel from the user's advert record, with co_time
 * counting down a pending wait. A click starts co_view, which shows the advert, asks the server
 * for the reward, presents it and redraws. While m_viewCO is set, both buttons are ignored. m_busy
 * and m_inputLocks count the screen locks taken here, so that disable can give back exactly those
 * when a routine is cut off halfway.
 */
#include "progression/daily/town_ad_popup.h"

#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/pomelo_helper.h"
#include "game/shell/town_events.h"
#include "game/shell/user_activity_trigger.h"
#include "progression/town_popup_open.h"
#include "net/protocol/ad_manager.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/object/component_registry.h"
#include "platform/routine/scheduler.h"
#include "platform/services/attribution.h"
#include "progression/rewards/reward_texts.h"
#include "town/world/town_manager.h"
#include "town/world/town_menu.h"
#include "ui/common/multi_reward.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

void SetShown(const platform::Ref<platform::GameObject>& o, bool on) {
  if (platform::GameObject* go = Live(o)) go->SetActive(on);
}

// Holds the director by Ref because it can be destroyed between two frames; the wait then ends as
// if the animation had finished. A null director ends at once, so opening and closing still work
// without an animation.
Routine CoPlay(platform::PlayableDirector* director) {
  if (director == nullptr) co_return;
  const platform::Ref<platform::PlayableDirector> ref(director);
  director->Play();
  while (Live(ref) != nullptr && ref->IsPlaying()) co_yield platform::WaitNextFrame{};
}

// Without a running game or its shared data, the limit comes from a default-constructed
// PomeloSharedData, so the count text still has a daily maximum to show.
int PerDay() {
  const PomeloSharedData* shared = PomeloGame::__IsExist() ? PomeloGame::SharedData() : nullptr;
  return shared != nullptr ? shared->MAX_AD_TOWN_VIEW : PomeloSharedData{}.MAX_AD_TOWN_VIEW;
}

const std::map<std::string, std::string> kTownAdType = {{platform::Attribution::kAdRevenueType, "Town"}};

}  // namespace

bool TownAD_UICtrl::Open() { return OpenTownPopup<TownAD_UICtrl>(kTemplate, "the town advert popup"); }

void TownAD_UICtrl::initialize() {
  // The click listeners hold a Ref rather than `this`, so a click delivered after the popup is
  // gone does nothing.
  const platform::Ref<TownAD_UICtrl> self(this);
  if (platform::Button* b = m_viewBtn.Get()) b->OnClick().AddListener([self] {
      if (TownAD_UICtrl* p = Live(self)) p->onClickedView();
    });
  if (platform::Button* b = m_closeBtn.Get()) b->OnClick().AddListener([self] {
      if (TownAD_UICtrl* p = Live(self)) p->onClickedClose();
    });
}

void TownAD_UICtrl::enable() {
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    // Evaluate applies time 0 at once, which puts the first pose in place before OpenImpl plays
    // the animation.
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  // The flag records that this popup holds the lock, so a repeated enable takes no second one and
  // disable knows whether there is one to return.
  if (TownManager::IsExist() && !m_newsLocked) {
    TownManager::Inst()->TownNewsLock();
    m_newsLocked = true;
  }
  const platform::Ref<TownAD_UICtrl> self(this);
  m_dateListener = CTownEvents::OnPreChangeDate().Add([self] {
    if (TownAD_UICtrl* p = Live(self)) p->onChangedDate();
  });
  updateUI();
}

// The routines hosted here stop with the popup: what they held goes back,
// and the next opening takes its buttons again.
void TownAD_UICtrl::disable() {
  if (m_newsLocked && TownManager::IsExist()) TownManager::Inst()->TownNewsUnlock();
  m_newsLocked = false;
  // An id of 0 means no listener is registered.
  if (m_dateListener != 0) CTownEvents::OnPreChangeDate().Remove(m_dateListener);
  m_dateListener = 0;
  m_timeCO.reset();
  m_viewCO.reset();
  // If the popup is disabled while the advert shows, m_busy is 1 and one HideBusy runs here. A
  // late advert callback then finds 0 in hideBusy and does not hide a busy screen that belongs to
  // somebody else.
  for (; m_busy > 0; --m_busy) HideBusy();
  for (; m_inputLocks > 0; --m_inputLocks) UnlockInput();
}

void TownAD_UICtrl::showBusy() {
  ++m_busy;
  ShowBusy();
}

void TownAD_UICtrl::hideBusy() {
  if (m_busy <= 0) return;
  --m_busy;
  HideBusy();
}

Routine TownAD_UICtrl::OpenImpl() {
  ++m_inputLocks;
  LockInput();
  Routine play = CoPlay(Live(m_openPD));
  co_yield std::move(play);
  // A count of 0 means disable has already returned the lock; unlocking again would release
  // another screen's.
  if (m_inputLocks > 0) {
    --m_inputLocks;
    UnlockInput();
  }
}

Routine TownAD_UICtrl::CloseImpl() {
  ++m_inputLocks;
  LockInput();
  // Stops the countdown before the closing animation, so it cannot swap panels while that plays.
  if (m_timeCO) platform::StopRoutine(*m_timeCO);
  m_timeCO.reset();
  Routine play = CoPlay(Live(m_closePD));
  co_yield std::move(play);
  if (m_inputLocks > 0) {
    --m_inputLocks;
    UnlockInput();
  }
}

void TownAD_UICtrl::onClickedView() {
  if (m_viewCO) return;
  // Without an advert manager co_view reaches its end without yielding. Storing that finished
  // handle would leave m_viewCO set and both buttons dead.
  const platform::RoutineHandle view = platform::StartRoutine(*this, co_view());
  // A view that ended inside its start call is not running.
  if (!view.IsDone()) m_viewCO = view;
  updateUI();
}

void TownAD_UICtrl::onClickedClose() {
  if (m_viewCO) return;
  CloseUI();
}

// Closes without asking m_viewCO, unlike the close button.
void TownAD_UICtrl::onChangedDate() { CloseUI(); }

// Hides all three panels, then shows one. The views left are tested before the wait: with 0 left
// the inactive panel appears even if the end stamp lies ahead, while 2 left and a stamp 30 seconds
// ahead start the countdown.
void TownAD_UICtrl::updateUI() {
  SetShown(m_activePanel, false);
  SetShown(m_inactivePanel, false);
  SetShown(m_delayPanel, false);
  const CUserADInfo info = PomeloGame::__IsExist() ? PomeloGame::MyADInfo() : CUserADInfo{};
  if (platform::Text* count = Live(m_countText)) count->SetText(RewardTexts::TownAdCount(info.m_townViewCount, PerDay()));
  // A countdown from an earlier call must stop first, or two would write the same text.
  if (m_timeCO) platform::StopRoutine(*m_timeCO);
  m_timeCO.reset();
  if (info.m_townViewCount < 1) {
    SetShown(m_inactivePanel, true);
  } else if (info.m_townViewEndStamp <= CPomeloHelper::UtcNow()) {
    SetShown(m_activePanel, true);
  } else {
    m_timeCO = platform::StartRoutine(*this, co_time(info.m_townViewEndStamp));
  }
}

// Compares the clock with the stamp on every pass instead of counting ticks, so late wake-ups do
// not add up. The cast drops fractions: 90.4 seconds left is handed on as 90.
Routine TownAD_UICtrl::co_time(platform::UtcStamp stamp) {
  SetShown(m_delayPanel, true);
  for (;;) {
    const platform::UtcStamp now = CPomeloHelper::UtcNow();
    if (now >= stamp) {
      SetShown(m_delayPanel, false);
      SetShown(m_activePanel, true);
      m_timeCO.reset();
      co_return;
    }
    if (platform::Text* text = Live(m_timeText)) {
      text->SetText(RewardTexts::TownAdWait(std::chrono::duration_cast<std::chrono::seconds>(stamp - now)));
    }
    co_yield platform::WaitForSeconds{1.0};
  }
}

Routine TownAD_UICtrl::co_view() {
  // The flags are shared with the callbacks, which may arrive after this routine and its locals
  // are gone.
  const auto waiting = std::make_shared<bool>(true);
  const auto succeeded = std::make_shared<bool>(false);
  const platform::Ref<TownAD_UICtrl> self(this);
  showBusy();
  if (PomeloADManager::__IsExist()) {
    PomeloADManager::FW()->Show(
        ADViewPlace::TownView,
        [self, waiting, succeeded](bool rewarded) {
          if (TownAD_UICtrl* p = Live(self)) p->hideBusy();
          *succeeded = rewarded;
          *waiting = false;
        },
        [self, waiting](std::string text) {
          // On failure `waiting` stays true until the user confirms the message, so the view
          // counts as running while the box is open. `succeeded` is still false, and the routine
          // then ends without asking the server.
          if (TownAD_UICtrl* p = Live(self)) p->hideBusy();
          MsgBox::Builder().SetMessage(text).SetDetails({{"#ID_CONFIRM", [waiting] { *waiting = false; }}}).Build();
        });
  } else {
    hideBusy();
    *waiting = false;
  }
  while (*waiting) co_yield platform::WaitNextFrame{};
  platform::Attribution::SendEvent(platform::Attribution::kAdClick, kTownAdType);
  if (!*succeeded) {
    m_viewCO.reset();
    co_return;
  }
  platform::Attribution::SendEvent(platform::Attribution::kAdView, kTownAdType);
  const auto answered = std::make_shared<bool>(false);
  // Starts as Unknown, so a missing protocol or a call that ends unanswered takes the error path
  // below instead of passing for a grant.
  const auto error = std::make_shared<PomeloREQError>(PomeloREQError::Unknown);
  const auto rubies = std::make_shared<std::uint32_t>(0);
  showBusy();
  if (IPomeloProtocol* req = PomeloRPC::REQ()) {
    Routine op = req->TakeTownADView([answered, error, rubies](std::uint32_t ruby, PomeloREQError e) {
      *answered = true;
      *error = e;
      *rubies = ruby;
    });
    Routine call = AwaitOperation(std::move(op), answered);
    co_yield std::move(call);
  }
  hideBusy();
  if (*error != PomeloREQError::NONE) {
    SystemErrorBox(*error);
    m_viewCO.reset();
    co_return;
  }
  // A grant of 0 rubies opens no reward popup, but the view is still announced below, where
  // mission condition 35 listens for Show_AD.
  if (*rubies != 0) {
    if (PomeloMultiReward_UICtrl* popup = PomeloRewardUI::Spawn()) {
      popup->AddReward(*rubies);
      popup->OpenUI();
    }
  }
  CPomeloUserActivityTrigger::__Notify(UserActivityIDs::Show_AD);
  m_viewCO.reset();
  updateUI();
}

void RegisterTownAdTypes() { platform::ComponentRegistry::Register<TownAD_UICtrl>("TownAD_UICtrl"); }
