/*
 * Binds the component classes of the common interface to the names that authored templates use for
 * them. The sound components are registered first, through their own function, then the popups,
 * loading screens and message box parts one by one. It has to run before any template naming one
 * of these types is read.
 */
#include "ui/common/common_ui_types.h"

#include "game/shell/sound_components.h"
#include "platform/object/component_registry.h"
#include "ui/common/account_panels.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/checked_input.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/loading_screens.h"
#include "ui/common/msg_box_extensions.h"
#include "ui/common/multi_reward.h"
#include "ui/common/options_screen.h"
#include "ui/common/popup_stack.h"
#include "ui/common/roulette_popup.h"

void RegisterCommonUiTypes() {
  using platform::ComponentRegistry;
  // The shipped popups and screens sound through these: a popup that opens
  // from the common interface reads them with its template.
  RegisterSoundComponents();
  // The string is the contract with the content, while the class is only what it maps to. Renaming
  // a class here is harmless as long as its string stays, but changing a string cuts off the
  // templates that still carry the old one.
  ComponentRegistry::Register<PomeloPopupUIManager>("PomeloPopupUIManager");
  ComponentRegistry::Register<PomeloMultiReward_UICtrl>("PomeloMultiReward_UICtrl");
  ComponentRegistry::Register<PomeloMultiRewardPiece_UICtrl>("PomeloMultiRewardPiece_UICtrl");
  ComponentRegistry::Register<PomeloRewardBoxUI_Ctrl>("PomeloRewardBoxUI_Ctrl");
  ComponentRegistry::Register<PomeloFadeLoadingUICtrl>("PomeloFadeLoadingUICtrl");
  ComponentRegistry::Register<PomeloCutSceneLoadingUICtrl>("PomeloCutSceneLoadingUICtrl");
  ComponentRegistry::Register<PomeloLoadingUICtrl>("PomeloLoadingUICtrl");
  ComponentRegistry::Register<PomeloInformation_UICtrl>("PomeloInformation_UICtrl");
  ComponentRegistry::Register<ProgressUI_Ctrl>("ProgressUI_Ctrl");
  ComponentRegistry::Register<SkeletonAni_UICtrl>("SkeletonAni_UICtrl");
  ComponentRegistry::Register<PomeloUnicodeChecker>("PomeloUnicodeChecker");
  ComponentRegistry::Register<PomeloCouponPopup_UICtrl>("PomeloCouponPopup_UICtrl");
  ComponentRegistry::Register<PomeloOptionButton_UICtrl>("PomeloOptionButton_UICtrl");
  ComponentRegistry::Register<PomeloOption_UICtrl>("PomeloOption_UICtrl");
  ComponentRegistry::Register<PomeloOptionProfilePiece_UICtrl>("PomeloOptionProfilePiece_UICtrl");
  ComponentRegistry::Register<NameEffect_UICtrl>("NameEffect_UICtrl");
  ComponentRegistry::Register<PomeloAuth_UICtrl>("PomeloAuth_UICtrl");
  ComponentRegistry::Register<TownStaffRoll_UICtrl>("TownStaffRoll_UICtrl");
  ComponentRegistry::Register<PomeloMsgBoxContent_BuyItem>("PomeloMsgBoxContent_BuyItem");
  ComponentRegistry::Register<PomeloMsgBoxContent_GoldPoint>("PomeloMsgBoxContent_GoldPoint");
  ComponentRegistry::Register<PomeloMsgBoxContent_Purchased>("PomeloMsgBoxContent_Purchased");
  ComponentRegistry::Register<PomeloMsgBoxButton>("PomeloMsgBoxButton");
  ComponentRegistry::Register<PomeloRoulettePieceUI_Ctrl>("PomeloRoulettePieceUI_Ctrl");
  // The spelling in the string has to match the content letter for letter, so it is not to be
  // tidied on its own.
  ComponentRegistry::Register<PomeloRouletteProbabilbityPieceUI_Ctrl>("PomeloRouletteProbabilbityPieceUI_Ctrl");
  ComponentRegistry::Register<PomeloRouletteProbabilbityUI_Ctrl>("PomeloRouletteProbabilbityUI_Ctrl");
  ComponentRegistry::Register<PomeloRouletteUI_Ctrl>("PomeloRouletteUI_Ctrl");
  // The cashback popup nests these: the panel spawns a piece for each table row, and each piece
  // refers to its reward icons. All three names are needed for the popup to come up whole.
  ComponentRegistry::Register<PomeloCashbackReward_UICtrl>("PomeloCashbackReward_UICtrl");
  ComponentRegistry::Register<PomeloCashbackPiece_UICtrl>("PomeloCashbackPiece_UICtrl");
  ComponentRegistry::Register<PomeloCashback_UICtrl>("PomeloCashback_UICtrl");
}
