/*
 * Shows the details of one assistant skin: texts looked up by the skin's item UID and a skill view
 * spawned asynchronously. Showing switches the object on and then plays its opening; closing plays
 * the other timeline and then switches it off. The object's active state is itself the shown flag,
 * so no separate one has to be kept in step.
 */
#include "collections/inventory/assistant_info.h"

#include <string>

#include "framework/app/spawn/opal_auto_async.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "match/logic/match_assistant_helper.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"
#include "ui/common/screen_ops.h"

namespace {

using pomelo_screen::Live;

// Builds a text key from prefix and UID: "ID_ITEM_" with 1234 gives "#ID_ITEM_1234".
std::string Key(const char* prefix, std::uint32_t uid) { return "#" + std::string(prefix) + std::to_string(uid); }

}  // namespace

void AssistantInfo_UICtrl::initialize() {
  if (platform::Button* close = CloseBtn.Get()) {
    const platform::Ref<AssistantInfo_UICtrl> self(this);
    close->OnClick().AddListener([self] {
      if (AssistantInfo_UICtrl* info = Live(self)) platform::StartRoutine(*info, info->co_close());
    });
  }
}

// Stays true while the closing timeline plays, because co_close switches the object off last.
bool AssistantInfo_UICtrl::IsShow() const { return GetGameObject().ActiveSelf(); }

void AssistantInfo_UICtrl::Show() {
  platform::World::Current()->SetActive(GetGameObject(), true);
  platform::StartRoutine(*this, co_open());
}

platform::Routine AssistantInfo_UICtrl::co_open() {
  // Without a director the routine ends at once and the panel is simply there.
  if (platform::PlayableDirector* open = Live(OpenPD)) {
    co_yield pomelo_screen::ReplayAndWait(platform::Ref<platform::PlayableDirector>(open));
  }
}

platform::Routine AssistantInfo_UICtrl::co_close() {
  if (platform::PlayableDirector* close = Live(ClosePD)) {
    co_yield pomelo_screen::ReplayAndWait(platform::Ref<platform::PlayableDirector>(close));
  }
  platform::World::Current()->SetActive(GetGameObject(), false);
}

void AssistantInfo_UICtrl::SetCharUI(const PersistentMatchAssist& assistant, std::uint32_t skinItemUID) {
  platform::RectTransform* area = Live(SkillViewRT);
  const std::string address = CMatchAssistantHelper::ToInventoryUISkillPrefabPath(assistant.Assistant, skinItemUID);
  // With no area or no address nothing is requested, and the view already shown stays.
  if (area == nullptr || address.empty()) return;
  const platform::Ref<AssistantInfo_UICtrl> self(this);
  // The panel can be gone when the view arrives, so the callback holds a reference and checks it
  // instead of using this.
  OpalAutoAsync::SpawnAsync(address, area->GetGameObject(), false, [self](platform::GameObject* spawned) {
    AssistantInfo_UICtrl* info = Live(self);
    if (info == nullptr) {
      // No panel is left to own the new view, so it is destroyed here.
      if (spawned != nullptr) AutoDestroyInstance(*spawned);
      return;
    }
    // A failed spawn returns before the old view is touched, so the panel keeps what it had.
    if (spawned == nullptr) return;
    // Each arrival replaces the view present then, so the last one stays.
    if (platform::GameObject* old = info->m_skillView.Get(); old != nullptr && old != spawned) AutoDestroyInstance(*old);
    info->m_skillView = platform::Ref<platform::GameObject>(spawned);
  });
}

void AssistantInfo_UICtrl::SetPartsUI(std::uint32_t skinItemUID) {
  pomelo_screen::SetLabel(Live(PartsSkillName), Key("ID_ITEM_", skinItemUID));
  pomelo_screen::SetLabel(Live(PartsSkillDesc), Key("ID_ITEM_SKILL_DESC_", skinItemUID));
  pomelo_screen::SetLabel(Live(CharSkillDesc), Key("ID_SKILL_DESC_", skinItemUID));
}
