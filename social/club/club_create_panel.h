/*
 * Declares a form for founding or editing a club and the icon picker it opens. Choices travel
 * upwards through stored delegates: a piece takes a hook with an int, and the picker takes one
 * with a 32-bit icon id, the type that onApplyIcon on the form accepts. The form holds its own
 * icon id, name and description, with a four-way state for the name and a plain flag for the
 * description.
 */
#pragma once
// The create panel: without a club the player founds one (name, icon,
// description, a gold price); in a club it edits the description and icon.
// The name is checked with the server when its field loses focus.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/selectable.h"
#include "social/club/club_screen.h"

// One choice in the picker. It keeps its index apart from the icon's uid, since the select hook
// carries an int while the picker passes on a uid.
class TownClubIconPiece_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  std::vector<platform::Ref<platform::GameObject>> ActiveObjs;
  platform::Ref<platform::Image> IconImg;
  FIELDS(SelectBtn, ActiveObjs, IconImg)

  void SetData(int idx, std::uint32_t uid) {
    m_idx = idx;
    m_uid = uid;
  }
  // Replaces the earlier hook, as a piece holds a single one.
  void SetHook(VoidDelegate<int> onSelect) { m_onSelect = std::move(onSelect); }
  void SetActive(bool on);
  std::uint32_t UID() const { return m_uid; }

 protected:
  void initialize() override;

 private:
  int m_idx = 0;
  std::uint32_t m_uid = 0;
  VoidDelegate<int> m_onSelect;
};

class TownClubIcon_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> ApplyBtn;
  platform::Ref<platform::Button> CancelBtn;
  std::vector<platform::Ref<TownClubIconPiece_UICtrl>> m_pieces;
  FIELDS(ApplyBtn, CancelBtn, m_pieces)

  void SetHook(VoidDelegate<std::uint32_t> onApply) { m_onApply = std::move(onApply); }
  void OpenUI();
  void CloseUI();
  // Highlights an icon; icon 0 (none chosen yet) highlights the first.
  void SetData(std::uint32_t iconUID);
  // Can be -1, so check it before using it as an index into m_pieces.
  int SelectedIndex() const { return m_selectedIdx; }

 protected:
  void initialize() override;

 private:
  void onSelectItem(int idx);
  void onApply();

  int m_selectedIdx = -1;
  VoidDelegate<std::uint32_t> m_onApply;
};

class TownClubCreate_UICtrl final : public TownClubPanel_UICtrl {
 public:
  // A name waiting for its check differs from a refused one. IsNameValid() accepts VALID alone, so
  // UNCHECKED and EMPTY count as not valid too.
  enum class InputValidType : std::int32_t { VALID = 0, INVALID = 1, UNCHECKED = 2, EMPTY = 3 };
  static constexpr int kNameLimit = 8;
  static constexpr int kDescLimit = 60;

  platform::Ref<platform::Button> ChangeIconBtn;
  platform::Ref<platform::Button> CreateBtn;
  platform::Ref<platform::Button> EditBtn;
  platform::Ref<platform::Button> CancelBtn;
  platform::Ref<TownClubIcon_UICtrl> IconPanel;
  platform::Ref<platform::Image> IconImage;
  platform::Ref<platform::InputField> ClubNameField;
  platform::Ref<platform::InputField> ClubDescField;
  platform::Ref<platform::GameObject> ClubNameValidText;
  platform::Ref<platform::Text> ClubNameInvalidText;
  platform::Ref<platform::Text> CreateGoldText;
  std::vector<platform::Ref<platform::GameObject>> CreateObjs;
  std::vector<platform::Ref<platform::GameObject>> EditObjs;
  platform::Ref<platform::Text> ClubNameText;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(ChangeIconBtn, CreateBtn, EditBtn, CancelBtn, IconPanel, IconImage, ClubNameField, ClubDescField,
         ClubNameValidText, ClubNameInvalidText, CreateGoldText, CreateObjs, EditObjs, ClubNameText, m_openPD, m_closePD)

  InputValidType NameState() const { return m_nameValidType; }
  bool IsNameValid() const { return m_nameValidType == InputValidType::VALID; }
  std::uint32_t IconID() const { return m_IconID; }
  void onApplyIcon(std::uint32_t iconID);

  platform::Routine ShowImpl() override { return PlayTimeline(m_openPD); }
  platform::Routine HideImpl() override;

 protected:
  void initialize() override;
  void enable() override;

 private:
  void setupCreate();
  void setupEdit();
  void onEndEditClubName(const std::string& name);
  void onClubNameChanged(const std::string&);
  void checkClubDesc(const std::string& text);
  void onClickedCreate();
  void onClickedEdit();
  void onClickedCancel();
  void onClickedChangeIcon();
  void setNameState(InputValidType state);
  void showIcon();
  void toMineInfo();

  // 0 means that no icon has been chosen yet.
  std::uint32_t m_IconID = 0;
  std::string m_clubName;
  std::string m_clubDesc;
  // The two checks start on opposite sides: the name counts as not valid until it is set to VALID,
  // the description as valid until it is found otherwise.
  InputValidType m_nameValidType = InputValidType::INVALID;
  bool m_isValidClubDesc = true;
};
