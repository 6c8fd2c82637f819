#pragma once
// A small yes/close dialog showing one item's icon; it reports the answer
// to its caller, who watches `IsClosed` and removes it with `Vanish`.
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/app/core/opal_component.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class TownIndoorQuickOpen_UICtrl : public OpalComponent {
 public:
  platform::Ref<platform::Button> YesBtn;
  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Image> IconImg;
  FIELDS(YesBtn, CloseBtn, IconImg)

  void OpenUI(std::uint32_t itemUID, std::function<void(bool)> onFun);
  bool IsClosed() const { return m_isClosed; }
  // True from the end of the opening until an answer.
  bool IsInteractable() const { return m_interactable; }
  void Vanish();

  void OnClickedYes() { answer(true); }
  void OnClickedClose() { answer(false); }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  platform::Routine co_open(std::uint32_t itemUID);
  void answer(bool yes);
  void disposeAtlas();

  bool m_isClosed = false;
  bool m_interactable = false;
  bool m_inputLocked = false;
  std::function<void(bool)> m_onClicked;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_atlasAsset;
};
