#pragma once
// The news cards: one per issue type, loaded and spawned under the modal
// system's issue root the first time its type is shown and reused after.
// A card opens with its "open" animation, stays 2 seconds and closes with
// "close"; a tap once it is fully open closes it early. The craft card
// records that its craft was announced.
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "framework/app/spawn/opal_auto_component.h"
#include "framework/app/resources/opal_res_group_manager.h"
#include "platform/anim/animator.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "town/world/town_news.h"

class CTownIssueUI : public OpalAutoComponent {
 public:
  static constexpr float m_waitSec = 2.0f;

  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::Animator> m_animator;

  bool IsClosed() const { return m_isClosed; }
  bool IsOpened() const { return m_isOpened; }
  virtual void SetData(const CTownIssue& issue) = 0;
  void Show();
  void Hide();
  void Vanish();

 protected:
  void initialize() override;
  // Once the card is fully open.
  virtual void onOpened() {}

 private:
  void onClicked();
  platform::Routine co_open();
  platform::Routine co_close();
  platform::Routine co_playToEnd(const char* trigger);

  platform::RoutineHandle m_openCO;
  platform::RoutineHandle m_closeCO;
  bool m_isOpened = false;
  bool m_isClosed = false;
};

class TownIssueTownBox_UICtrl final : public CTownIssueUI {
 public:
  FIELDS(SelectBtn, m_animator)
  void SetData(const CTownIssue& issue) override;

 private:
  std::uint32_t m_chapterUID = 0;
};

// The favour and witch cards: a message and its decoration, by arrival or
// departure.
class TownIssueFavor_UICtrl final : public CTownIssueUI {
 public:
  platform::Ref<platform::Text> MsgText;
  platform::Ref<platform::Text> MsgDecoText;
  FIELDS(SelectBtn, MsgText, MsgDecoText, m_animator)
  void SetData(const CTownIssue& issue) override;
};

class TownIssueWitch_UICtrl final : public CTownIssueUI {
 public:
  platform::Ref<platform::Text> MsgText;
  platform::Ref<platform::Text> MsgDecoText;
  FIELDS(SelectBtn, MsgText, MsgDecoText, m_animator)
  void SetData(const CTownIssue& issue) override;
};

class TownIssueCraft_UICtrl final : public CTownIssueUI {
 public:
  platform::Ref<platform::Text> NameText;
  FIELDS(SelectBtn, NameText, m_animator)
  void SetData(const CTownIssue& issue) override;
  std::uint32_t SlotUID() const { return m_slotUID; }

 protected:
  void onOpened() override;

 private:
  std::uint32_t m_slotUID = 0;
};

// The four card loaders, by issue type: each loads its template through the
// caller's loader, spawns a copy under the issue root, hands it over, and
// ends once the copy's sprites have loaded.
class CTownIssueUIRes {
 public:
  static constexpr std::array<const char*, IssueTypeLayout::COUNT> kAddress = {
      "Assets/Contents/Remote/Town/Prefabs/TownIssue/TownIssueTownBoxUI.prefab",
      "Assets/Contents/Remote/Town/Prefabs/TownIssue/TownIssueFavorUI.prefab",
      "Assets/Contents/Remote/Town/Prefabs/TownIssue/TownIssueWitchUI.prefab",
      "Assets/Contents/Remote/Town/Prefabs/TownIssue/TownIssueCraftUI.prefab",
  };
  using Loader = std::function<platform::Routine(IOpalResourceLoader& loader,
                                                 std::function<void(CTownIssueUI*)> onSpawned)>;
  static const std::array<Loader, IssueTypeLayout::COUNT>& __SPAWN();
};
