#pragma once
// The craft workshop's two small slot views: a slot icon inside a recipe
// row (its icon, crafting or owned marks, selected look, a touch), and the
// detail of the selected slot (costs against what the player has, its name
// and icon, the duration or the live countdown with the finish-now price,
// and the start, finish-now, collect and probability buttons). Both only
// show and report; the screen sends the requests.
#include <cstdint>
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "game/shell/item_tables.h"
#include "game/shell/user_state_records.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class CraftSlot_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_btn;
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::GameObject> m_selectedBG;
  platform::Ref<platform::GameObject> m_unselectedBG;
  platform::Ref<platform::GameObject> m_completeBG;
  platform::Ref<platform::GameObject> m_craftingImg;
  platform::Ref<platform::GameObject> m_complateImg;
  FIELDS(m_btn, m_iconImg, m_selectedBG, m_unselectedBG, m_completeBG, m_craftingImg, m_complateImg)

  VoidDelegate<int> OnClicked;

  void SetIcon(platform::Sprite* sprite);
  void SetUI(int index, CraftState state);
  void UpdateSelect(bool selected);
  int Index() const { return m_index; }
  CraftState State() const { return m_state; }

 protected:
  void initialize() override;

 private:
  int m_index = -1;
  CraftState m_state = CraftState::None;
};

struct CCraftPointIcon {
  platform::Ref<platform::Image> m_iconImg;
  platform::Ref<platform::Text> m_countText;
  FIELDS(m_iconImg, m_countText)
};

class CraftSlotDetail_UICtrl final : public OpalComponent {
 public:
  // The label colours, 8-bit RGB.
  static inline const glm::vec4 kCannotPay{203 / 255.0f, 55 / 255.0f, 71 / 255.0f, 1.0f};
  static inline const glm::vec4 kCanPay{154 / 255.0f, 234 / 255.0f, 13 / 255.0f, 1.0f};
  static inline const glm::vec4 kTimeIdle{133 / 255.0f, 38 / 255.0f, 36 / 255.0f, 1.0f};
  static inline const glm::vec4 kTimeDone{123 / 255.0f, 186 / 255.0f, 11 / 255.0f, 1.0f};

  platform::Ref<platform::Button> m_craftingBtn;
  platform::Ref<platform::GameObject> m_craftInactiveBtn;
  platform::Ref<platform::Button> m_immediateBtn;
  platform::Ref<platform::Text> m_immediatePriceText;
  platform::Ref<platform::Button> m_rewardBtn;
  platform::Ref<platform::GameObject> m_itemTypeIconPanel;
  platform::Ref<platform::Image> m_itemTypeIconImg;
  platform::Ref<platform::GameObject> m_pointTypeIconPanel;
  platform::Ref<platform::Image> m_pointTypeIconImg;
  platform::Ref<platform::Button> m_probabilityDescBtn;
  platform::Ref<platform::Text> m_craftText;
  platform::Ref<platform::GameObject> m_timePanel;
  platform::Ref<platform::Text> m_timeText;
  std::vector<CCraftPointIcon> m_craftPointIcon;
  FIELDS(m_craftingBtn, m_craftInactiveBtn, m_immediateBtn, m_immediatePriceText, m_rewardBtn, m_itemTypeIconPanel,
         m_itemTypeIconImg, m_pointTypeIconPanel, m_pointTypeIconImg, m_probabilityDescBtn, m_craftText, m_timePanel,
         m_timeText, m_craftPointIcon)

  VoidDelegate<std::uint32_t> OnStartCraft;
  VoidDelegate<std::uint32_t> OnRewardCraft;
  VoidDelegate<std::uint32_t> OnImmediateCraft;
  VoidDelegate<std::uint32_t> OnProbabilityDesc;

  void UpdateUI(const CCraftSlotInfo& slotInfo);
  void StartCrafting();
  std::uint32_t SlotUID() const { return m_slotUID; }
  bool IsCounting() const { return m_craftCO.has_value(); }

 protected:
  void initialize() override;
  void disable() override { stopCounting(); }

 private:
  platform::Routine co_crafting();
  void stopCounting();

  std::uint32_t m_slotUID = 0;
  std::optional<platform::RoutineHandle> m_craftCO;
};

void RegisterCraftSlotTypes();
