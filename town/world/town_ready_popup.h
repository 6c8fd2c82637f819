#pragma once
// The stage's ready popup as the town opens it: spawned inactive, given its
// listener, then opened on the popup stack. This small one shows the stage
// number with a start and a close button; the start asks the server to
// begin the stage and hands the stage to the listener to load.
#include <memory>

#include "match/screens/ready/basic_match_ready_listener.h"
#include "platform/object/ref.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

class ITownMatchReadyListener {
 public:
  virtual ~ITownMatchReadyListener() = default;
  virtual bool IsCustomClose() = 0;
  virtual void OnEnable() = 0;
  virtual void OnOpened() = 0;
  virtual void OnClickedClose() = 0;
  virtual void LoadMatch() = 0;
};

// The menu's listener of the regular ready popup and the stage list: the
// news waits while the popup opens, closing goes through the popup stack
// (the menu comes back when the last popup closes), and the stage loads
// with its empty loading scene and the assistant's opening.
class CBasicMatchReadyListener final : public IBasicMatchReadyListener {
 public:
  explicit CBasicMatchReadyListener(platform::Ref<PomeloPopupUIOpalComponent> ready = {}) : m_ready(std::move(ready)) {}
  bool IsCustomClose() const override { return false; }
  void OnEnable() override;
  void OnOpened() override;
  void OpenInventory() override;
  void OnClickedClose() override {}
  void LoadMatch(const CMatchStageDataPtr& stageData, MatchAssistant assistant) override;
  void OpenMatchReady() override;
  void OpenMatchList() override;

 private:
  platform::Ref<PomeloPopupUIOpalComponent> m_ready;
};

// The stage list over the town, with the town's listener.
void OpenTownMatchList();

class TownMatchReadyPopup final : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kPrefab = "Assets/Contents/Local/UI/Town/TownMatchReadyPopup";

  platform::Ref<platform::Button> m_startBtn;
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::Text> m_stageText;
  FIELDS(Unlink, KeptInScene, m_startBtn, m_closeBtn, m_stageText)

  std::shared_ptr<ITownMatchReadyListener> m_listener;

  void PostOpenImpl() override;
  bool IsStarting() const { return m_starting; }

 protected:
  void initialize() override;
  void enable() override;

 private:
  platform::Routine co_start();
  bool m_starting = false;
};
