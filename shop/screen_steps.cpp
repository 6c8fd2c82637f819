/*
 * Steps that take a Ref resolve it through Live and skip the work, or take another path, when the
 * object is gone, so a screen need not check first. ShowRemainTime gets its value from Remaining
 * and its unit text from Localized, and the caller keeps the last value shown. CloseThenTell
 * builds on CloseModal, and PlayLocked puts an input lock and its release around a timeline.
 */
#include "shop/screen_steps.h"

#include <string_view>

#include "framework/foundation/localization/localization_system.h"
#include "platform/object/world.h"
#include "shop/shop_rules.h"

namespace shop_screen {

using pomelo_screen::Live;

void ShowObject(const platform::Ref<platform::GameObject>& object, bool on) {
  if (platform::GameObject* o = Live(object)) o->SetActive(on);
}

void Rewind(const platform::Ref<platform::PlayableDirector>& director) {
  if (platform::PlayableDirector* pd = Live(director)) {
    pd->SetTime(0.0);
    pd->Evaluate();
  }
}

std::string Localized(const std::string& key) {
  ILocalizationSystem* loc = LocalizationSystemCore::__IsExist() ? LocalizationSystemCore::FW() : nullptr;
  // A single leading '#' is dropped, so "#ID_X" is looked up as "ID_X". The empty test comes first
  // because front() needs a character.
  const std::string bare = !key.empty() && key.front() == '#' ? key.substr(1) : key;
  return loc != nullptr ? loc->GetLocalizedText(bare) : bare;
}

void ShowRemainTime(platform::Text* label, platform::UtcStamp now, platform::UtcStamp end,
                    shop_rules::RemainTime& shown) {
  const shop_rules::RemainTime left = shop_rules::Remaining(now, end);
  // Number and unit both count: 5 of one unit and 5 of the next share the number but not the text.
  if (left.number == shown.number && std::string_view(left.unitKey) == shown.unitKey) return;
  shown = left;
  pomelo_screen::SetLabel(label, "#ID_MAIL_REMAIN_TIME_MENT", LocArgs{left.number, Localized(left.unitKey)});
}

void CloseModal(platform::Component& screen, const platform::Ref<ModalPanel>& modal) {
  if (ModalPanel* m = Live(modal)) {
    m->Close();
  } else {
    platform::World::Current()->Destroy(screen.GetGameObject());
  }
}

void CloseThenTell(platform::Component& screen, const platform::Ref<ModalPanel>& modal, VoidDelegate<> onClose) {
  CloseModal(screen, modal);
  if (onClose) onClose();
}

void StopAndForget(std::optional<platform::RoutineHandle>& routine) {
  // The handle is forgotten after the stop, so a second call does nothing.
  if (!routine) return;
  platform::StopRoutine(*routine);
  routine.reset();
}

platform::Routine PlayLocked(platform::Ref<platform::PlayableDirector> director) {
  pomelo_screen::LockInput();
  {
    auto step = pomelo_screen::PlayAndWait(std::move(director));
    co_yield std::move(step);
  }
  pomelo_screen::UnlockInput();
}

}  // namespace shop_screen
