#pragma once
// Two small overlays of the craft workshop: the bubble that tells from which
// stage a locked recipe opens (it follows the touched row and goes after two
// seconds), and the panel listing the selected slot's possible results with
// their chances as the content table gives them.
#include <optional>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "game/shell/user_state_records.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

class TownCraftLockMsg_UICtrl final : public OpalComponent {
 public:
  static constexpr double kShowSeconds = 2.0;

  platform::Ref<platform::Text> m_msgText;
  FIELDS(m_msgText)

  void ShowUI(int unlockStage, platform::RectTransform* anchor);
  void HideUI();
  bool IsActive() const { return GetGameObject().ActiveSelf(); }

 private:
  platform::Routine co_attach();
  void stopFollowing();

  platform::Ref<platform::RectTransform> m_parentRT;
  std::optional<platform::RoutineHandle> m_attachCO;
};

class TownCraftProbabilityInfoPiece_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Text> m_nameText;
  platform::Ref<platform::Text> m_weightText;
  FIELDS(m_nameText, m_weightText)

  void SetUI(const std::string& name, float weight);
};

class TownCraftProbabilityInfo_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::GameObject> m_pieceRoot;
  platform::Ref<TownCraftProbabilityInfoPiece_UICtrl> m_piecePrefab;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_closeBtn, m_pieceRoot, m_piecePrefab, m_openPD, m_closePD)

  // An absent or empty list opens nothing.
  void OpenUI(const std::vector<CProbabilityInfo>* probabilityInfos);
  const std::vector<platform::Ref<TownCraftProbabilityInfoPiece_UICtrl>>& Pieces() const { return m_pieces; }

 protected:
  void initialize() override;
  void disable() override;

 private:
  platform::Routine co_open();
  platform::Routine co_close();

  std::vector<CProbabilityInfo> m_probabilityInfos;
  std::vector<platform::Ref<TownCraftProbabilityInfoPiece_UICtrl>> m_pieces;
  int m_inputLocks = 0;
};

void RegisterCraftOverlayTypes();
