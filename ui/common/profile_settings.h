#pragma once
// The profile the options popup carries: the four kinds of owned items the
// player wears around the nickname (emblem, badge, frame, name effect), one
// list piece per owned item, and the name-effect component that other
// screens' rows also use to draw a nickname.
#include <array>
#include <cstdint>
#include <functional>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/localization/localized_text.h"
#include "game/shell/red_dot.h"
#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

// The profile page's tabs; 4 is "no tab".
enum class ProfileKind : std::int32_t { Emblem = 0, Badge = 1, Frame = 2, NameEffect = 3 };
enum class ProfileLayout : std::int32_t { LAST = 3, COUNT = 4 };
inline constexpr std::size_t kProfileTabCount = 4;
inline constexpr ProfileKind kNoProfileTab = static_cast<ProfileKind>(4);

struct ConvertProfileInfo {
  ItemKind m_itemKind;
  RedDotPos m_redDotPos;
};

// What each tab lists and which red-dot position marks its new items.
inline constexpr std::array<ConvertProfileInfo, kProfileTabCount> m__covertTable{{
    {ItemKind::EMBLEM, RedDotPos::Menu_Emblem},
    {ItemKind::BADGE, RedDotPos::Menu_Badge},
    {ItemKind::FRAME, RedDotPos::Menu_Frame},
    {ItemKind::NAME_EFFECT, RedDotPos::Menu_NameEffect},
}};

// One tab's equipped item and, while its list is built, the indexes of the
// selected and the equipped piece (-1 for none). A selection is pending
// while they differ.
struct CProfileItemInfo {
  std::uint32_t applyItemUID = 0;
  int selectIdx = -1;
  int applyIdx = -1;
  bool IsPending() const { return selectIdx != applyIdx; }
};

// The loadout slot each tab equips.
LoadoutPosPlayer ProfileLoadoutPos(ProfileKind kind);

class PomeloOptionProfilePiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::Image> IconImg;
  platform::Ref<platform::GameObject> NewMarkImg;
  platform::Ref<platform::GameObject> SelectPanel;
  platform::Ref<platform::GameObject> ApplyPanel;
  FIELDS(SelectBtn, IconImg, NewMarkImg, SelectPanel, ApplyPanel)

  // Shows the item's icon from `atlas` (none: an empty image).
  void SetData(int index, std::uint32_t itemUID, std::function<void(int)> onselect,
               const platform::SpriteAtlas* atlas);
  void SetSelected(bool on);
  void SetApplied(bool on);
  void SetRedDot(bool on);
  std::uint32_t GetItemUID() const { return m_itemUID; }
  int Index() const { return m_index; }

 protected:
  void initialize() override;

 private:
  int m_index = -1;
  std::function<void(int)> m_onSelect;
  std::uint32_t m_itemUID = 0;
};

class NameEffect_UICtrl : public OpalComponent {
 public:
  platform::Ref<LocalizedText> m_text;
  FIELDS(m_text)

  // The label shows the name now and after every language change.
  void SetName(const std::string& name);
};
