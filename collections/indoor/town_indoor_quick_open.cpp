/*
 * Asks a yes or close question about one item and hands the answer to the caller's function.
 * Opening locks the input, loads the atlas with the item's icon and only then accepts an answer.
 * After the answer the dialog merely reports itself closed; the caller has to remove it with
 * Vanish.
 */
#include "collections/indoor/town_indoor_quick_open.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/opal_screen_system.h"
#include "platform/routine/scheduler.h"
#include "ui/common/ui_helper.h"

void TownIndoorQuickOpen_UICtrl::initialize() {
  const platform::Ref<TownIndoorQuickOpen_UICtrl> self(this);
  if (platform::Button* yes = YesBtn.Get()) {
    yes->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedYes();
    });
  }
  if (platform::Button* close = CloseBtn.Get()) {
    close->OnClick().AddListener([self] {
      if (auto* ui = self.Get()) ui->OnClickedClose();
    });
  }
}

void TownIndoorQuickOpen_UICtrl::OpenUI(std::uint32_t itemUID, std::function<void(bool)> onFun) {
  m_onClicked = std::move(onFun);
  m_isClosed = false;
  m_interactable = false;
  platform::StartRoutine(*this, co_open(itemUID));
}

platform::Routine TownIndoorQuickOpen_UICtrl::co_open(std::uint32_t itemUID) {
  // The flag pairs each lock with one unlock, so an opening that finds the lock already held does
  // not take it twice.
  if (OpalScreenSystemCore::__IsExist() && !m_inputLocked) {
    OpalScreenSystemCore::FW()->LockInputArea();
    m_inputLocked = true;
  }
  disposeAtlas();
  m_atlasAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(CPomeloUIHelper::GetItemSpriteAtlas(itemUID));
  while (m_atlasAsset && !m_atlasAsset->IsDone()) co_yield platform::WaitNextFrame{};
  // A failed load leaves the icon unchanged, but the code below still unlocks the input and lets
  // the dialog be answered.
  if (m_atlasAsset) {
    if (const platform::SpriteAtlas* atlas = m_atlasAsset->AssetT()) {
      if (platform::Image* icon = IconImg.Get()) icon->SetSprite(CPomeloUIHelper::GetItemSpriteAtlas(*atlas, itemUID));
    }
  }
  if (m_inputLocked && OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
  m_inputLocked = false;
  m_interactable = true;
}

void TownIndoorQuickOpen_UICtrl::answer(bool yes) {
  // One answer per opening: a second touch during the close reports nothing.
  if (!m_interactable) return;
  // Cleared before the callback, so a touch raised from within it is ignored. IsClosed turns true
  // only after the callback has returned.
  m_interactable = false;
  if (m_onClicked) m_onClicked(yes);
  m_isClosed = true;
}

void TownIndoorQuickOpen_UICtrl::disposeAtlas() {
  if (m_atlasAsset) m_atlasAsset->Dispose();
  // Dropping the reference makes a second call do nothing, as when onDestroy follows Vanish.
  m_atlasAsset.reset();
}

void TownIndoorQuickOpen_UICtrl::Vanish() {
  disposeAtlas();
  OpalAutoExtension::AutoDestroy(GetGameObject());
}

void TownIndoorQuickOpen_UICtrl::onDestroy() {
  disposeAtlas();
  // Destroyed during the load, the dialog would otherwise leave the input locked, since the unlock
  // stands at the end of co_open.
  if (m_inputLocked && OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->UnlockInputArea();
  m_inputLocked = false;
}
