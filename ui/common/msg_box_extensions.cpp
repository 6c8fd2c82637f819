/*
 * Builds the game's own message boxes: the two quit questions, and boxes whose content block is
 * copied from the modal configuration. The content setters spawn a block, fill the labels and
 * images it has and hand it to the builder; when the block is missing they return the builder
 * unchanged, so a chain of calls goes on and the box appears without that content. Both quit
 * questions share `s_quitMsgBox`, so only one of them is open at a time, and each registers a
 * listener that removes the box when the scene is replaced.
 */
#include "ui/common/msg_box_extensions.h"

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/ui_contract.h"
#include "match_engine/flow/stage/engine_state.h"
#include "match_engine/flow/stage/match_mode.h"
#include "platform/runtime/runtime.h"
#include "platform/text/format.h"
#include "platform/ui/selectable.h"
#include "ui/common/screen_ops.h"
#include "ui/common/ui_helper.h"

using pomelo_screen::Live;

namespace {

void Attach(platform::Component& content, platform::RectTransform& parent) {
  platform::World::Current()->SetParent(content.GetGameObject(), &parent.GetGameObject(), false);
}

// Null without a modal system, without a game configuration or with one of another type, so
// callers have to test the result.
const PomeloModalConfig* GameConfig() {
  const ModalSystem* modal = ModalSystem::__IsExist() ? ModalSystem::FW() : nullptr;
  return modal != nullptr ? dynamic_cast<const PomeloModalConfig*>(modal->GameCfg()) : nullptr;
}

// A copy of the configuration's block of type T, or none (logged).
template <class T>
T* SpawnBlock(platform::Ref<platform::GameObject> PomeloModalConfig::*field, const char* name) {
  // `field` selects which of the configuration's objects to copy and `T` the component expected on
  // it. A missing configuration, object or component ends in the same logged error and a null
  // result.
  const PomeloModalConfig* config = GameConfig();
  const platform::GameObject* origin = config != nullptr ? (config->*field).Get() : nullptr;
  const T* block = origin != nullptr ? origin->GetComponent<T>() : nullptr;
  if (block == nullptr) {
    OpalLog::Error(std::string("[Pomelo] PomeloMsgBoxExtensions: the game's modal configuration has no ") + name + ".");
    return nullptr;
  }
  T* copy = OpalAuto::SpawnT(block);
  // The copy is switched on explicitly, so the original may be stored inactive.
  if (copy != nullptr) copy->GetGameObject().SetActive(true);
  return copy;
}

// Groups the thousands: 1234567 becomes 1,234,567, and 0 is still shown as 0.
std::string Amount(std::uint32_t n) { return platform::Format("{0:#,##0}", n); }

}  // namespace

// The quit box asks about the screen the player was on: the modal layer
// outlives scene changes, so the next scene that replaces that screen takes
// the box away instead of showing it over a screen it does not belong to.
void PomeloMsgBoxExtensions::closeQuitBoxOnSceneChange() {
  auto& activations = COpalSceneSYSCore::OnPrevActivateScene();
  // The id is known only once `Add` has returned, after the listener was built, so the two share
  // it through a pointer that is filled in afterwards.
  auto id = std::make_shared<platform::ListenerList<const platform::SceneInfo&, bool>::Id>();
  // The listener keeps its own reference, so it removes the box it was registered for even when
  // `s_quitMsgBox` has since moved on to a newer one.
  const platform::Ref<MsgBox> box = s_quitMsgBox;
  *id = activations.Add([id, box](const platform::SceneInfo&, bool isSingle) {
    // A scene added beside the current one leaves the player's screen in place, so the box stays
    // and the listener keeps waiting.
    if (!isSingle) return;
    // The listener goes at the first replacing scene, also when the box was closed long before;
    // then only the destroying is skipped.
    COpalSceneSYSCore::OnPrevActivateScene().Remove(*id);
    if (MsgBox* b = Live(box)) platform::World::Current()->Destroy(*b);
  });
}

void PomeloMsgBoxContent_BuyItem::attachContent(platform::RectTransform& parent) { Attach(*this, parent); }
void PomeloMsgBoxContent_GoldPoint::attachContent(platform::RectTransform& parent) { Attach(*this, parent); }
void PomeloMsgBoxContent_Purchased::attachContent(platform::RectTransform& parent) { Attach(*this, parent); }

void PomeloMsgBoxExtensions::ShowQuitApplication(VoidDelegate<> onCancel) {
  // An open quit question of either kind blocks a new one, so repeated requests do not stack
  // boxes.
  if (Live(s_quitMsgBox) != nullptr) return;
  MsgBox::Builder builder;
  builder.SetMessage("#ID_MESSAGE_QUIT_APP")
      .SetActions({[] {
                     if (platform::Runtime* runtime = platform::Runtime::Current()) runtime->Quit();
                   },
                   onCancel ? onCancel : VoidDelegate<>([] {})});
  builder.Build();
  // Read after `Build`, which creates the box. If none could be shown the reference is empty, and
  // the next request is not blocked.
  s_quitMsgBox = builder.Box();
  closeQuitBoxOnSceneChange();
}

void PomeloMsgBoxExtensions::ShowQuitMatch() {
  if (Live(s_quitMsgBox) != nullptr) return;
  MsgBox::Builder builder;
  builder.SetMessage("#ID_MESSAGE_QUIT_MATCH")
      .SetActions({[] {
                     // The mode is looked up at the press, not when the box opens, so a match that
                     // is gone by then is not touched.
                     if (IMatchMode* mode = __LOGIC_::Mode()) mode->Abort();
                   },
                   VoidDelegate<>([] {})});
  builder.Build();
  s_quitMsgBox = builder.Box();
  closeQuitBoxOnSceneChange();
}

MsgBox::Builder& PomeloMsgBoxExtensions::SetTitleEx(MsgBox::Builder& builder, const std::string& title) {
  const PomeloModalConfig* config = GameConfig();
  MsgBox* titled = config != nullptr ? config->TitleMsgBox.Get() : nullptr;
  // Without the titled prefab the title is still set, on the prefab the builder already has.
  if (titled == nullptr) {
    OpalLog::Error("[Pomelo] PomeloMsgBoxExtensions.SetTitleEx(): the game's modal configuration has no TitleMsgBox.");
  } else {
    builder.SetUIPrefab(titled);
  }
  return builder.SetTitle(title);
}

MsgBox::Builder& PomeloMsgBoxExtensions::SetGoldPoint(MsgBox::Builder& builder, std::uint32_t point,
                                                      const std::string& msg) {
  auto* block = SpawnBlock<PomeloMsgBoxContent_GoldPoint>(&PomeloModalConfig::GoldPoint, "GoldPoint");
  if (block == nullptr) return builder;
  if (platform::Text* t = block->Point()) t->SetText(Amount(point));
  // The message goes in as plain text here, whereas `SetFreeGoldPoint` looks up a message that
  // starts with "#".
  if (platform::Text* t = block->Text()) t->SetText(msg);
  return builder.SetContent(block);
}

MsgBox::Builder& PomeloMsgBoxExtensions::SetFreeGoldPoint(MsgBox::Builder& builder, const std::string& msg) {
  auto* block = SpawnBlock<PomeloMsgBoxContent_GoldPoint>(&PomeloModalConfig::GoldPoint, "GoldPoint");
  if (block == nullptr) return builder;
  if (platform::Text* t = block->Point()) {
    // This label holds a plain number in `SetGoldPoint`; here it shows a key, so the localizing
    // component is put on it before the key is set.
    OpalAutoExtension::AutoAddComponent<LocalizedText>(&t->GetGameObject());
    LocalizedText_Helper::SetText(*t, "#ID_MSG_FREEGOLD");
  }
  // A leading "#" makes the message a key.
  pomelo_screen::SetLabel(block->Text(), msg);
  return builder.SetContent(block);
}

MsgBox::Builder& PomeloMsgBoxExtensions::SetBuyItem(MsgBox::Builder& builder, platform::Sprite* itemImg,
                                                    std::uint32_t price) {
  auto* block = SpawnBlock<PomeloMsgBoxContent_BuyItem>(&PomeloModalConfig::BuyItem, "BuyItem");
  if (block == nullptr) return builder;
  if (platform::Text* t = block->PriceText()) t->SetText(Amount(price));
  // The sprite is passed on as given and stays separate from the price, so a block without an
  // image still shows its price.
  if (platform::Image* i = block->ItemImg()) i->SetSprite(itemImg);
  return builder.SetContent(block);
}

MsgBox::Builder& PomeloMsgBoxExtensions::SetPurchased(MsgBox::Builder& builder, platform::Sprite* img,
                                                      std::uint32_t value) {
  auto* block = SpawnBlock<PomeloMsgBoxContent_Purchased>(&PomeloModalConfig::Purchased, "Purchased");
  if (block == nullptr) return builder;
  // The text comes from the shared helper rather than from `Amount`, so a change to the number
  // format above does not reach it.
  if (platform::Text* t = block->ValueText()) t->SetText(CPomeloUIHelper::PurchasedText(value));
  if (platform::Image* i = block->Img()) i->SetSprite(img);
  return builder.SetContent(block);
}

void PomeloMsgBoxButton::initialize() {
  platform::Button* button = GetGameObject().GetComponent<platform::Button>();
  // On an object without a button the component stays idle.
  if (button == nullptr) return;
  const platform::Ref<PomeloMsgBoxButton> self(this);
  button->OnClick().AddListener([self] {
    PomeloMsgBoxButton* b = Live(self);
    if (b == nullptr) return;
    // `MessageID` is read at each press and holds the key without its "#", so ID_X is looked up as
    // #ID_X. The single empty action gives the box one button that does nothing further.
    MsgBox::Builder().SetMessage("#" + b->MessageID).SetActions({VoidDelegate<>([] {})}).Build();
  });
}
