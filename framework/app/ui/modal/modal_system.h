#pragma once
// The modal system: two full-screen canvases with the layers everything
// modal is shown on. "ModalRoot_Contents" (panels, off-screen interface,
// message boxes, notices) draws below the screen system's canvas, and
// "ModalRoot_System" (the busy indicator, then system message boxes above
// it) draws above everything.
#include <cstdint>
#include <memory>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/resources/opal_resource.h"
#include "framework/foundation/delegates.h"
#include "platform/content/asset_reference.h"
#include "framework/app/ui/modal/msg_box.h"
#include "platform/ui/rect_transform.h"

class ModalConfig : public platform::Component {
 public:
  platform::Ref<MsgBox> DefaultMsgBox;
  platform::Ref<MsgBoxContent_Text> Content_Text;
  platform::Ref<platform::GameObject> ING;

  FIELDS(DefaultMsgBox, Content_Text, ING)
};

// The base of the game's own modal configuration; the modal system only
// loads it and hands it out.
class GameModalConfig : public platform::Component {};

class ModalSystem : public OpalStaticFWComponent<ModalSystem> {
 public:
  class ModalConfigReference : public platform::AssetReferenceT<ModalConfig> {
   public:
    ModalConfigReference() = default;
    explicit ModalConfigReference(std::string guid) : AssetReferenceT(std::move(guid)) {}
  };
  class GameModalConfigReference : public platform::AssetReferenceT<GameModalConfig> {
   public:
    GameModalConfigReference() = default;
    explicit GameModalConfigReference(std::string guid) : AssetReferenceT(std::move(guid)) {}
  };

  ModalConfig* OpalCfg() const { return m_modalConfig ? m_modalConfig->CompT() : nullptr; }
  GameModalConfig* GameCfg() const { return m_gameConfig ? m_gameConfig->CompT() : nullptr; }

  // Not counted: one hide ends any number of shows.
  void showING();
  void hideING();
  bool IsINGShown() const;

  bool showModal(platform::GameObject* modalPanel, platform::Ref<platform::GameObject>* newRootObject);
  static platform::GameObject& makeFullScreenPanel(const std::string& name, platform::GameObject& parent);

  platform::GameObject* PanelRoot() const { return m_panelRoot.Get(); }
  void SetPanelRoot(platform::GameObject* o) { m_panelRoot = o; }
  platform::GameObject* OffScreenRoot() const { return m_offScreenRoot.Get(); }
  void SetOffScreenRoot(platform::GameObject* o) { m_offScreenRoot = o; }
  platform::GameObject* MsgRoot() const { return m_msgRoot.Get(); }
  void SetMsgRoot(platform::GameObject* o) { m_msgRoot = o; }
  platform::GameObject* IssueRoot() const { return m_issueRoot.Get(); }
  void SetIssueRoot(platform::GameObject* o) { m_issueRoot = o; }
  platform::GameObject* SystemMsgRoot() const { return m_systemMsgRoot.Get(); }
  platform::GameObject* INGPanel() const { return m_INGPanel.Get(); }

  // The system message boxes, above everything. The fatal ones quit the
  // application after their button.
  static void SystemErrorMsg(const std::string& msg, VoidDelegate<> onClicked);
  static void SystemErrorMsg(const std::string& msg, const std::string& arg, VoidDelegate<> onClicked);
  static void RetryPostMsgBox(const std::string& msg, VoidDelegate<> onClicked);

 protected:
  FWComponentType FWType() const override { return FWComponentType::MODAL_SYSTEM; }
  bool setup() override;
  bool configuration() override;
  void cleanup() override;

 private:
  platform::Routine co_setup();
  void buildSystemCanvas(const ModalConfig* cfg);
  void buildContentsCanvas();

  platform::Ref<platform::GameObject> m_sysRootObj;
  platform::Ref<platform::GameObject> m_contentsRootObj;
  ModalConfigReference m_opalConfigRef;
  GameModalConfigReference m_gameConfigRef;
  std::int32_t m_systemOrder = 100;
  std::int32_t m_contentsOrder = 8;
  platform::Ref<platform::GameObject> m_INGPanel;
  platform::Ref<platform::GameObject> m_systemMsgRoot;
  std::shared_ptr<COpalPrefabT<ModalConfig>> m_modalConfig;
  std::shared_ptr<COpalPrefabT<GameModalConfig>> m_gameConfig;
  platform::Ref<platform::GameObject> m_panelRoot;
  platform::Ref<platform::GameObject> m_offScreenRoot;
  platform::Ref<platform::GameObject> m_msgRoot;
  platform::Ref<platform::GameObject> m_issueRoot;

 public:
  FIELDS(m_opalConfigRef, m_gameConfigRef, m_systemOrder, m_contentsOrder)
};

// A panel that puts itself into the panel layer, behind an invisible
// full-screen blocker of its own, for its whole life.
class ModalPanel : public OpalComponent {
 public:
  bool StartHide = false;

  // Shows the blocker and raises it above the other panels.
  void Show();
  void Hide();
  void Close();
  platform::GameObject* Root() const { return m_root.Get(); }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  platform::Ref<platform::GameObject> m_root;

 public:
  FIELDS(StartHide)
};
