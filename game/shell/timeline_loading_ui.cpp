/*
 * Runs a loading screen through routines: setup picks a tip and waits for the sprites before
 * marking the screen ready, while showing and hiding each play a timeline and then notify.
 * Directors are held by Ref and looked up again every frame, because one may be destroyed while
 * its timeline plays; that also ends the wait.
 */
#include "game/shell/timeline_loading_ui.h"

#include "framework/app/ui/atlased_sprite_binder.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"

namespace {

platform::PlayableDirector* LiveDirector(const platform::Ref<platform::PlayableDirector>& ref) { return ref.Get(); }

}  // namespace

void PomeloTimelineLoadingUICtrl::initialize() { SetReady(false); }

void PomeloTimelineLoadingUICtrl::setup() {
  // Checked before the tip is drawn, since an empty list leaves no index to choose.
  if (TipPanel.empty() || LiveDirector(OpenDirector) == nullptr || LiveDirector(CloseDirector) == nullptr) {
    m_broken = true;
    _ERR(".setup(): Reject, the template needs a tip panel and both timelines.");
    return;
  }
  // The upper bound must be exclusive because the result indexes TipPanel directly: three panels
  // allow 0 to 2.
  m_shownTip = platform::Random::Looks().Range(0, static_cast<int>(TipPanel.size()));
  if (platform::GameObject* tip = TipPanel[static_cast<std::size_t>(m_shownTip)].Get()) tip->SetActive(true);
  OpenDirector->SetTime(0.0);
  runCo(co_waitSprites());
}

platform::Routine PomeloTimelineLoadingUICtrl::co_waitSprites() {
  const platform::Ref<PomeloTimelineLoadingUICtrl> self(this);
  // Without a collector there is nothing to wait for, and the screen becomes ready without
  // yielding.
  if (auto* collector = GetGameObject().GetComponent<AtlasedSpriteBinderCollector>()) {
    IOpalAsyncPtr pending = collector->WaitReadyAsync();
    co_yield pending;
  }
  if (auto* screen = self.Get()) screen->SetReady(true);
}

bool PomeloTimelineLoadingUICtrl::onShow() {
  runCo(co_open());
  return false;
}

bool PomeloTimelineLoadingUICtrl::onHide() {
  platform::StartRoutine(*this, co_close());
  return false;
}

platform::Routine PomeloTimelineLoadingUICtrl::co_open() {
  const platform::Ref<PomeloTimelineLoadingUICtrl> self(this);
  const platform::Ref<platform::PlayableDirector> director = OpenDirector;
  if (auto* pd = director.Get()) {
    pd->Play();
    while (director.Get() != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  // A missing director skips the playback but still reports the screen as shown.
  if (auto* screen = self.Get()) screen->notifyShow();
}

platform::Routine PomeloTimelineLoadingUICtrl::co_close() {
  const platform::Ref<platform::PlayableDirector> director = CloseDirector;
  if (auto* pd = director.Get()) {
    pd->Play();
    while (director.Get() != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
  }
  notifyHide();
}
