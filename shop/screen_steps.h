#pragma once
// The small steps the shop's screens share: showing and hiding their
// elements, rewinding a timeline to its first frame, a localized text,
// the remaining-time label of a timed screen, and the close of a screen
// that sits in a modal panel.
#include <optional>
#include <string>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/delegates.h"
#include "platform/anim/playable_director.h"
#include "platform/text/stamp.h"
#include "platform/object/object.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "platform/ui/graphic.h"
#include "shop/shop_rules.h"
#include "ui/common/screen_ops.h"

namespace shop_screen {

void ShowObject(const platform::Ref<platform::GameObject>& object, bool on);

template <class T>
void Show(const platform::Ref<T>& comp, bool on) {
  if (T* c = pomelo_screen::Live(comp)) c->GetGameObject().SetActive(on);
}

// The timeline at its first frame, evaluated, so the screen shows its
// opening pose before it plays.
void Rewind(const platform::Ref<platform::PlayableDirector>& director);

// The key's text, or the key itself without a localization system. A key
// may be written with its leading '#' (as the tables write names).
std::string Localized(const std::string& key);

// "#ID_MAIL_REMAIN_TIME_MENT" with the time left from `now` to `end` in its
// largest unit. The screens' timers ask every second; `shown` is what the
// label shows, and it is written only when that changes, as formatting the
// same text again each second allocates for nothing.
void ShowRemainTime(platform::Text* label, platform::UtcStamp now, platform::UtcStamp end,
                    shop_rules::RemainTime& shown);

// Closes the screen's modal panel, or destroys the screen's object when it
// has none.
void CloseModal(platform::Component& screen, const platform::Ref<ModalPanel>& modal);

// Closes as `CloseModal` does, then tells `onClose` (a copy: the close may
// destroy the screen that held it).
void CloseThenTell(platform::Component& screen, const platform::Ref<ModalPanel>& modal, VoidDelegate<> onClose);

// Stops a screen's running routine (a countdown, a refresh) and forgets it.
void StopAndForget(std::optional<platform::RoutineHandle>& routine);

// A screen's closing timeline played with the input locked; the input
// comes back when it ends, whether or not the screen is still there.
platform::Routine PlayLocked(platform::Ref<platform::PlayableDirector> director);

}  // namespace shop_screen
