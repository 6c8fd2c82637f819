#pragma once
// The skin panel's details: the assistant's skill view for the focused
// skin (a template of its own per assistant and skin, spawned into the
// panel's area) and the skin's name and skill texts. Hidden until shown;
// the skin panel refreshes it while it is shown.
#include <cstdint>

#include "framework/app/core/opal_component.h"
#include "game/shell/match_assist_info.h"
#include "platform/anim/playable_director.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

class AssistantInfo_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Text> CharSkillDesc;
  platform::Ref<platform::RectTransform> SkillViewRT;
  platform::Ref<platform::Text> PartsSkillName;
  platform::Ref<platform::Text> PartsSkillDesc;
  platform::Ref<platform::PlayableDirector> OpenPD;
  platform::Ref<platform::PlayableDirector> ClosePD;
  FIELDS(CloseBtn, CharSkillDesc, SkillViewRT, PartsSkillName, PartsSkillDesc, OpenPD, ClosePD)

  bool IsShow() const;
  // Switches the panel on and plays its opening.
  void Show();
  // Asks for the skill view of the assistant and skin; when it arrives it
  // replaces the view shown then.
  void SetCharUI(const PersistentMatchAssist& assistant, std::uint32_t skinItemUID);
  // The three texts of the skin.
  void SetPartsUI(std::uint32_t skinItemUID);
  platform::GameObject* SkillView() const { return m_skillView.Get(); }

 protected:
  void initialize() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  platform::Ref<platform::GameObject> m_skillView;
};
