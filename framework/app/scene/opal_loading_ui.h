#pragma once
// The base of loading screens. A screen is spawned inactive; `Show`
// activates it and `Hide` deactivates it, each finishing at once or later
// (`notifyShow`, `notifyHide`) and telling the listener (the loader).
#include <cstdint>
#include <memory>

#include "framework/app/scene/opal_scene_loader.h"
#include "framework/app/spawn/opal_auto_component.h"
#include "platform/routine/routine.h"

class OpalLoadingUICtrl : public OpalAutoComponent {
 public:
  enum class NotiFlags : std::uint32_t { NONE = 0, SHOW = 1, HIDE = 4 };

  void SetListener(std::weak_ptr<IOpalLoadingUIListener> listener) { m_listener = std::move(listener); }
  bool IsReady() const { return m_isReady; }
  void SetReady(bool ready) { m_isReady = ready; }

  // As an enumerator a routine waits on: running until ready.
  bool MoveNext() const { return !m_isReady; }
  void Reset() {}

  void Show();
  void Hide();
  void notifyShow();
  void notifyHide();
  // Removes the screen's object.
  void Vanish();

  virtual void AttachTo(platform::GameObject& parent);
  virtual void Detach();

 protected:
  OpalLoadingUICtrl() = default;
  explicit OpalLoadingUICtrl(bool usePrepare, bool callOnDestory = false) : OpalAutoComponent(usePrepare, callOnDestory) {}

  virtual bool onShow() { return true; }
  virtual bool onHide() { return true; }

  platform::RoutineHandle runCo(platform::Routine routine);
  void stopCo(platform::RoutineHandle handle);

 private:
  bool Owes(NotiFlags flag) const {
    return (static_cast<std::uint32_t>(m_notiFlags) & static_cast<std::uint32_t>(flag)) != 0;
  }
  void SetNoti(NotiFlags flag, bool on);

  NotiFlags m_notiFlags = NotiFlags::NONE;
  std::weak_ptr<IOpalLoadingUIListener> m_listener;
  bool m_isReady = true;
};
