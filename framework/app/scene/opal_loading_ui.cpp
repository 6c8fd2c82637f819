/*
 * Runs the show and hide steps of a loading screen and reports each to the listener. Show and Hide
 * mark an answer as owed and call their hook; a hook that returns true finishes at once, while one
 * that returns false leaves it to a later notifyShow or notifyHide. The listener is held weakly,
 * so one that is gone is skipped.
 */
#include "framework/app/scene/opal_loading_ui.h"

#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/rect_transform_extensions.h"
#include "platform/object/world.h"

// Changes one bit and keeps the other: with SHOW (1) and HIDE (4) both owed the value is 5, and
// clearing HIDE leaves 1.
void OpalLoadingUICtrl::SetNoti(NotiFlags flag, bool on) {
  const auto bits = static_cast<std::uint32_t>(m_notiFlags);
  const auto bit = static_cast<std::uint32_t>(flag);
  m_notiFlags = static_cast<NotiFlags>(on ? bits | bit : bits & ~bit);
}

void OpalLoadingUICtrl::Show() {
  if (IsDestroyed()) return;
  if (GetGameObject().ActiveSelf()) {
    _ERR(".Show(): Already Shown, Start Inactive or duplicated call.");
    return;
  }
  GetGameObject().SetActive(true);
  SetNoti(NotiFlags::SHOW, true);
  if (onShow()) notifyShow();
}

void OpalLoadingUICtrl::notifyShow() {
  if (!Owes(NotiFlags::SHOW)) {
    _ERR(".notifyShow(): Already Notified");
    return;
  }
  // Cleared before the listener runs, so a repeated notifyShow from inside its callback is
  // refused.
  SetNoti(NotiFlags::SHOW, false);
  if (const auto listener = m_listener.lock()) listener->OnShownLoadingUI();
}

void OpalLoadingUICtrl::Hide() {
  if (IsDestroyed()) return;
  if (!GetGameObject().ActiveSelf()) {
    _WARN(".Hide(): Already Hidden");
    return;
  }
  SetNoti(NotiFlags::HIDE, true);
  if (onHide()) notifyHide();
}

void OpalLoadingUICtrl::notifyHide() {
  if (!Owes(NotiFlags::HIDE)) {
    _ERR(".notifyHide(): Already Notified");
    return;
  }
  // The object stays active until this point, so work started by onHide can still use it.
  GetGameObject().SetActive(false);
  SetNoti(NotiFlags::HIDE, false);
  if (const auto listener = m_listener.lock()) listener->OnHiddenLoadingUI();
}

void OpalLoadingUICtrl::Vanish() {
  if (!IsDestroyed()) OpalAutoExtension::AutoDestroy(*this);
}

void OpalLoadingUICtrl::AttachTo(platform::GameObject& parent) {
  _LOG(".AttachTo(" + parent.Name() + ")");
  platform::World::Current()->SetParent(GetGameObject(), &parent, false);
  if (auto* rect = GetGameObject().GetComponent<platform::RectTransform>()) RectTransformExtensions::FullStretch(*rect);
}

void OpalLoadingUICtrl::Detach() {
  _LOG(".Detach()");
  platform::World::Current()->SetParent(GetGameObject(), nullptr, false);
}

platform::RoutineHandle OpalLoadingUICtrl::runCo(platform::Routine routine) {
  return COpalSceneSYSCore::Inst().RunCo(std::move(routine));
}

void OpalLoadingUICtrl::stopCo(platform::RoutineHandle handle) { COpalSceneSYSCore::Inst().StopCo(handle); }
