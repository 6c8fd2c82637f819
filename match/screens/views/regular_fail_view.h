/*
 * Splits a fail view into a plain core that holds the screen's whole flow and a template that ties
 * this core to one main view. The core reaches its surroundings through virtual hooks, so one body
 * of code serves the three kinds of stage. FailedMatch() and Abort() come in through the template,
 * which lets the base count them and then passes on to showFailUI() or abort(). The buttons get
 * their handlers when the main view's prepare callback runs.
 */
#pragma once
// The fail views of the turn-limited stages: the fail screen over the board
// (the goals still open, the paid retry, the retry for an advert with its
// cooldown, restart and close), the failure report that leaving it sends,
// the counters that drive the heart offer, and the abort from the options'
// quit box. Regular and weekly stages share everything; the witch stage
// has only the paid retry, reports with its own operation and counts
// nothing. A leave or a retry on its way takes no second press.
#include "platform/core/hook_slot.h"
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "match/screens/ready/basic_match_ready_listener.h"
#include "match/screens/views/match_regular_views.h"

// What later layers fill: the shop opened from a stage. Unset, the shop
// stays shut (logged).
struct StageShopHooks {
  // This opener and the heart shop's get the number of spheres used in the stage. The witch stage
  // goes through __OpenGoldShop, which takes no count.
  static inline platform::HookSlot<std::function<void(std::uint32_t consumedMagicSpheres)>> __OpenMatchGoldShop{"StageShopHooks::__OpenMatchGoldShop"};
  static inline platform::HookSlot<std::function<void()>> __OpenGoldShop{"StageShopHooks::__OpenGoldShop"};
  static inline platform::HookSlot<std::function<void(std::uint32_t consumedMagicSpheres)>> __OpenHeartShop{"StageShopHooks::__OpenHeartShop"};
};

// WITCH switches parts of the flow off and picks other requests. WEEKLY_CHALLENGE differs from
// BASIC only in the origin a restart gives to the ready screen.
enum class RegularFailKind { BASIC, WITCH, WEEKLY_CHALLENGE };

class CRegularFailCore {
 public:
  void onClickedFailUI_Close();
  void onClickedFailUI_Restart();
  void onClickedFailUI_Retry();
  void onClickedFailUI_RetryAD();
  // True when a press on close or restart would bring up the advice instead of leaving. Asking
  // does not use the advice up.
  bool hasAdvice() const;

  std::uint32_t RetryPrice() const { return m_retryPrice; }
  int AdviceCount() const { return m_adviceCount; }
  bool IsBusy() const { return m_busy; }
  bool CountdownRunning() const { return IsRunning(ADTimeBackward); }

  // The fail screen's elements, read alike from the three binders.
  struct FailRefs {
    // A null root means that there is no binder: showing and closing stop there, and the other
    // null elements are skipped one by one.
    platform::GameObject* root = nullptr;
    platform::CanvasGroup* canvasGroup = nullptr;
    platform::PlayableDirector* openPD = nullptr;
    platform::PlayableDirector* closePD = nullptr;
    platform::PlayableDirector* openAdvicePD = nullptr;
    // Points into the binder's own list, like the image and text lists below, so it holds only
    // while the binder lives. Call failRefs() again after a wait instead of keeping it.
    const std::vector<platform::Ref<MatchGoalPiece_UICtrl>>* goalPieces = nullptr;
    platform::Text* retryPointText = nullptr;
    platform::Text* addLimitText = nullptr;
    platform::Button* retryBtn = nullptr;
    platform::Button* retryADBtn = nullptr;
    platform::Text* retryADCountBackwardText = nullptr;
    const std::vector<platform::Ref<platform::Image>>* retryADCountBackwardImages = nullptr;
    const std::vector<platform::Ref<platform::Text>>* retryADCountBackwardTexts = nullptr;
    platform::Button* restartBtn = nullptr;
    platform::Button* closeBtn = nullptr;
    platform::Button* BGBtn = nullptr;
    platform::GameObject* advicePanel = nullptr;
    platform::GameObject* mysteryBoxIcon = nullptr;
    platform::GameObject* queenBuffIcon = nullptr;
    platform::GameObject* witchIcon = nullptr;
  };

 protected:
  explicit CRegularFailCore(RegularFailKind kind) : m_kind(kind) {}
  // Protected, so a view cannot be deleted through a pointer to its core.
  virtual ~CRegularFailCore() = default;
  // The component that runs the core's routines. Listeners hold a reference to it to find out
  // whether the view is still alive.
  virtual platform::Component& failHost() = 0;
  virtual MatchTurnModeBase* failMode() const = 0;
  virtual FailRefs failRefs() const = 0;
  virtual platform::Text* limitText() const = 0;
  virtual platform::PlayableDirector* addTurnPD() const = 0;

  void bindButtons();
  void showFailUI();
  void abort();

 private:
  platform::Routine co_showFailUI();
  platform::Routine co_advice();
  platform::Routine co_fail(bool restart);
  platform::Routine co_closeFailUI();
  platform::Routine co_abort();
  platform::Routine co_retry();
  platform::Routine co_retryAD();
  platform::Routine co_addTurns();
  platform::Routine co_ADTimeBackward(double sec);
  void SetRetryADBtnInteractable(bool active);
  void prepareRetryPanel();
  void stopCountdown();
  void countFailure();
  bool witch() const { return m_kind == RegularFailKind::WITCH; }

  RegularFailKind m_kind;
  // One advice for the life of the view object. Nothing in the core raises it again, so once it is
  // used, a fail screen after a retry comes without advice.
  int m_adviceCount = 1;
  // The price found at the last showing that offered a paid retry; 0 when the lookup found none.
  std::uint32_t m_retryPrice = 0;
  // Kept so that a new showing can stop the old countdown before it starts another.
  platform::RoutineHandle ADTimeBackward;
  // Set while advice, a leave or a retry is under way; the click handlers return at once as long
  // as it is true.
  bool m_busy = false;
};

template <class Self, class Main, RegularFailKind K>
class CRegularFailViewT : public CMatchRegularFailView<Self, Main>, public CRegularFailCore {
 public:
  CRegularFailViewT() : CRegularFailCore(K) {}
  // The base counts first, so Fails() goes up even when there is no binder to show.
  void FailedMatch() override {
    CMatchRegularFailView<Self, Main>::FailedMatch();
    showFailUI();
  }
  void Abort() override {
    CMatchRegularFailView<Self, Main>::Abort();
    abort();
  }

 protected:
  void setup() override {
    CMatchRegularFailView<Self, Main>::setup();
    // The handlers wait for the prepare step, because the binder's buttons are looked up at that
    // moment. This callback is pushed after the base's own.
    if (Main* main = Main::Ext()) main->PushOnPrepareUI([this] { bindButtons(); });
  }
  platform::Component& failHost() override { return *this; }
  // Null when the main view is gone: the fail screen then does not open, and a granted retry skips
  // the call to the mode.
  MatchTurnModeBase* failMode() const override {
    Main* main = Main::IsExist() ? Main::Ext() : nullptr;
    return main != nullptr ? main->Mode() : nullptr;
  }
  FailRefs failRefs() const override {
    FailRefs r;
    Main* main = Main::IsExist() ? Main::Ext() : nullptr;
    auto* ui = main != nullptr ? main->FailUI() : nullptr;
    // A destroyed binder counts as none, so the caller gets null elements and no pointers into it.
    if (ui == nullptr || ui->IsDestroyed()) return r;
    r.root = &ui->GetGameObject();
    r.canvasGroup = ui->m_canvasGroup.Get();
    r.openPD = ui->m_openPD.Get();
    r.closePD = ui->m_closePD.Get();
    r.openAdvicePD = ui->m_openAdvicePD.Get();
    r.goalPieces = &ui->m_goalPiece;
    r.retryPointText = ui->m_modeUI.retryPointText.Get();
    r.addLimitText = ui->m_modeUI.addLimitText.Get();
    r.retryBtn = ui->m_modeUI.retryBtn.Get();
    r.closeBtn = ui->m_closeBtn.Get();
    r.BGBtn = ui->m_BGBtn.Get();
    r.advicePanel = ui->m_adviceUI.panel.Get();
    // The branch not taken is not compiled for that K, so the witch binder needs no advert,
    // restart or buff members, and the other binders need no witchIcon.
    if constexpr (K == RegularFailKind::WITCH) {
      r.witchIcon = ui->m_adviceUI.witchIcon.Get();
    } else {
      r.retryADBtn = ui->m_modeUI.retryADBtn.Get();
      r.retryADCountBackwardText = ui->m_modeUI.retryADCountBackwardText.Get();
      r.retryADCountBackwardImages = &ui->m_modeUI.retryADCountBackwardImages;
      r.retryADCountBackwardTexts = &ui->m_modeUI.retryADCountBackwardTexts;
      r.restartBtn = ui->m_restartBtn.Get();
      r.mysteryBoxIcon = ui->m_adviceUI.mysteryBoxIcon.Get();
      r.queenBuffIcon = ui->m_adviceUI.queenBuffIcon.Get();
    }
    return r;
  }
  // Taken from the board's HUD and not from the fail binder, because the count-up plays after the
  // fail screen has closed.
  platform::Text* limitText() const override {
    Main* main = Main::IsExist() ? Main::Ext() : nullptr;
    auto* hud = main != nullptr ? main->MainUI() : nullptr;
    return hud != nullptr ? hud->m_modeLimitText.Get() : nullptr;
  }
  platform::PlayableDirector* addTurnPD() const override {
    Main* main = Main::IsExist() ? Main::Ext() : nullptr;
    auto* hud = main != nullptr ? main->MainUI() : nullptr;
    return hud != nullptr ? hud->m_addTurnPD.Get() : nullptr;
  }
};

class MatchRegularView_Basic_Fail final
    : public CRegularFailViewT<MatchRegularView_Basic_Fail, MatchRegularView_Basic_Main, RegularFailKind::BASIC> {};
class MatchRegularView_Witch_Fail final
    : public CRegularFailViewT<MatchRegularView_Witch_Fail, MatchRegularView_Witch_Main, RegularFailKind::WITCH> {};
class MatchRegularView_WeeklyChallenge_Fail final
    : public CRegularFailViewT<MatchRegularView_WeeklyChallenge_Fail, MatchRegularView_WeeklyChallenge_Main,
                               RegularFailKind::WEEKLY_CHALLENGE> {};

