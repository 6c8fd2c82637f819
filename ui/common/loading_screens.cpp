/*
 * Runs short presentation sequences as routines that check their objects again after each wait.
 * The loading screens return false when a fade starts and report the end through `notifyShow` or
 * `notifyHide`. A guide is spawned under an input lock, which its show routine gives back as its
 * first step; that routine runs on the application, hides the guide until its sprites are ready,
 * plays the opening and only then records the guide as shown. Closing stops a show still in
 * progress. The progress bar and the skeleton widget work on their own.
 */
#include "ui/common/loading_screens.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/ui_fade.h"
#include "platform/routine/scheduler.h"
#include "ui/common/screen_ops.h"
#include "platform/text/enum_traits.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Ends at once without a director, and also when the director is destroyed while it plays, so a
// caller is not left waiting.
Routine CoPlay(platform::Ref<platform::PlayableDirector> director) {
  platform::PlayableDirector* pd = Live(director);
  if (pd == nullptr) co_return;
  pd->Play();
  while (Live(director) != nullptr && director->IsPlaying()) co_yield platform::WaitNextFrame{};
}

}  // namespace

// --- loading screens ---------------------------------------------------------

void PomeloFadeLoadingUICtrl::initialize() { SetImageAlpha(FadeImg, 0.0f); }

bool PomeloFadeLoadingUICtrl::onShow() {
  const platform::Ref<PomeloFadeLoadingUICtrl> self(this);
  runCo(CoFadeImage(FadeImg, FadingSec, FadeTo::Opaque, [self] {
    if (auto* screen = Live(self)) screen->notifyShow();
  }));
  // The cover is still fading at this point; the fade's callback reports the end through
  // `notifyShow`.
  return false;
}

bool PomeloFadeLoadingUICtrl::onHide() {
  const platform::Ref<PomeloFadeLoadingUICtrl> self(this);
  runCo(CoFadeImage(FadeImg, FadingSec, FadeTo::Transparent, [self] {
    if (auto* screen = Live(self)) screen->notifyHide();
  }));
  return false;
}

void PomeloCutSceneLoadingUICtrl::initialize() { SetImageAlpha(FadeImg, 0.0f); }

bool PomeloCutSceneLoadingUICtrl::onShow() {
  const platform::Ref<PomeloCutSceneLoadingUICtrl> self(this);
  runCo(CoFadeImage(FadeImg, FadingSec, FadeTo::Opaque, [self] {
    if (auto* screen = Live(self)) screen->notifyShow();
  }));
  return false;
}

// --- first-visit guides ------------------------------------------------------

bool PomeloInformationUI::IsOnce(PomeloInformationType type) {
  const SaveGameData* save = PomeloGame::__IsExist() ? PomeloGame::FW()->SaveData() : nullptr;
  // Brings the index into 0..31 even for a negative value, which keeps the shift defined: 33 gives
  // 1, and -1 gives -1 + 32 = 31.
  const int bit = ((static_cast<int>(type) % 32) + 32) % 32;
  // Without save data the guide counts as not yet shown.
  return save == nullptr || (save->InformationFlags & (1u << bit)) == 0;
}

std::string PomeloInformationUI::TemplateAddress(PomeloInformationType type) {
  // The enumerator's name is part of the asset address, so Craft leads to PF_Info_Craft, and
  // renaming an enumerator means renaming its asset.
  return "Assets/Contents/Remote/UI/Information/PF_Info_" + platform::EnumToString(type);
}

Routine PomeloInformationUI::PlayThenGuide(platform::PlayableDirector* director, PomeloInformationType type,
                                           bool guideAfter) {
  // Ending here skips the guide too, even with `guideAfter` set.
  if (director == nullptr) co_return;
  LockInput();
  co_yield ReplayAndWait(platform::Ref<platform::PlayableDirector>(director));
  // Given back before `Open`, which takes a lock of its own for the time the guide is loading.
  UnlockInput();
  if (guideAfter && IsOnce(type)) Open(type);
}

void PomeloInformationUI::Open(PomeloInformationType type) {
  // Released by `co_procShow` when the guide arrives, or by the callback below when there is none.
  LockInput();
  OpalAutoAsync::SpawnAsync(TemplateAddress(type), [](platform::GameObject* spawned) {
    auto* guide = spawned != nullptr ? spawned->GetComponent<PomeloInformation_UICtrl>() : nullptr;
    if (guide == nullptr) {
      // Without a guide nothing would ever release the lock.
      UnlockInput();
      return;
    }
    // Started on the application because `co_procShow` deactivates the guide's object, which would
    // stop a routine running on the guide itself. The guide gets the handle so that `co_close` can
    // stop the routine.
    guide->SetShowRoutine(OpalApp::StartCo(guide->co_procShow()));
  });
}

void PomeloInformation_UICtrl::initialize() {
  m_modal = GetGameObject().GetComponent<ModalPanel>();
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  if (platform::Button* close = Live(m_closeBtn)) {
    const platform::Ref<PomeloInformation_UICtrl> self(this);
    close->OnClick().AddListener([self] {
      if (auto* guide = Live(self)) guide->onClickedClose();
    });
  }
}

void PomeloInformation_UICtrl::setInteractable(bool on) {
  if (platform::CanvasGroup* group = Live(m_canvasGroup)) group->SetInteractable(on);
}

void PomeloInformation_UICtrl::Show() { m_procShowCO = OpalApp::StartCo(co_procShow()); }

Routine PomeloInformation_UICtrl::co_procShow() {
  const platform::Ref<PomeloInformation_UICtrl> self(this);
  UnlockInput();
  // Stays hidden while the sprites are being bound, so the player does not see a half-filled
  // panel.
  GetGameObject().SetActive(false);
  setInteractable(false);
  if (auto* binder = GetGameObject().GetComponent<AtlasedSpriteBinderCollector>()) {
    co_yield binder->WaitReadyAsync();
  }
  // The routine does not belong to the guide and outlives it, so the guide may be gone after any
  // wait; members must not be touched before this test.
  if (Live(self) == nullptr) co_return;
  // Puts the objects in the timeline's first pose while they are still hidden, so activation does
  // not flash another pose.
  if (platform::PlayableDirector* pd = Live(m_openPD)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
  GetGameObject().SetActive(true);
  co_yield CoPlay(m_openPD);
  if (Live(self) == nullptr) co_return;
  setInteractable(true);
  m_procShowCO = {};
  // Reached only when the opening has played out; a guide closed earlier leaves its flag unset and
  // is offered again.
  if (PomeloGame::__IsExist()) PomeloGame::FW()->UpdateInformationFlag(static_cast<int>(m_type));
}

void PomeloInformation_UICtrl::onClickedClose() { platform::StartRoutine(*this, co_close()); }

Routine PomeloInformation_UICtrl::co_close() {
  if (!m_procShowCO.IsNull()) {
    // Left running, the show routine would make the panel interactable again during the closing
    // timeline and record the guide as shown.
    platform::StopRoutine(m_procShowCO);
    m_procShowCO = {};
  }
  setInteractable(false);
  co_yield CoPlay(m_closePD);
  setInteractable(true);
  // A guide that sits in a modal panel is closed through that panel; any other is destroyed
  // directly.
  if (ModalPanel* modal = Live(m_modal)) {
    modal->Close();
  } else {
    platform::World::Current()->Destroy(GetGameObject());
  }
}

// --- progress bar ------------------------------------------------------------

void ProgressUI_Ctrl::SetProgress(float amount, const std::string& text) { SetProgress(amount, text, LocArgs{}); }

void ProgressUI_Ctrl::SetProgress(float amount, const std::string& text, LocArgs args) {
  // The bar is set before the label is looked at, so a missing label or an empty text does not
  // hold back the progress.
  if (platform::Image* bar = Live(m_progessImg)) bar->SetFillAmount(amount);
  platform::Text* label = Live(m_text);
  if (label == nullptr) return;
  if (text.empty()) {
    label->GetGameObject().SetActive(false);
    return;
  }
  label->GetGameObject().SetActive(true);
  if (args.empty()) {
    LocalizedText_Helper::SetText(*label, text);
  } else {
    LocalizedText_Helper::SetText(*label, text, std::move(args));
  }
}

// --- skeleton widget ---------------------------------------------------------

void SkeletonAni_UICtrl::Awake() {
  m_sg = GetGameObject().GetComponent<platform::SkeletonAnimation>();
  if (IsPlayOnAwake) Play();
}

void SkeletonAni_UICtrl::Play() {
  platform::SkeletonAnimation* sg = Live(m_sg);
  // The test for an empty table also keeps `size() - 1` below from wrapping around.
  if (AnimTable.empty() || sg == nullptr || sg->GetAnimationState() == nullptr) return;
  platform::AnimationState& state = *sg->GetAnimationState();
  const std::size_t last = AnimTable.size() - 1;
  state.SetAnimation(0, AnimTable[0], false);
  // The first entry replaces what track 0 is playing and the others queue behind it: with walk,
  // turn and idle, walk and turn play once and idle repeats.
  for (std::size_t i = 1; i < AnimTable.size(); ++i) state.AddAnimation(0, AnimTable[i], i == last, 0.0f);
}
