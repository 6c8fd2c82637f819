#include "ui/common/common_ui_types.h"

#include "platform/object/component_registry.h"
#include "ui/common/multi_reward.h"

void RegisterCommonUiTypes() {
  platform::ComponentRegistry::Register<PomeloMultiRewardPiece_UICtrl>("PomeloMultiRewardPiece_UICtrl");
  platform::ComponentRegistry::Register<PomeloMultiReward_UICtrl>("PomeloMultiReward_UICtrl");
  platform::ComponentRegistry::Register<PomeloRewardBoxUI_Ctrl>("PomeloRewardBoxUI_Ctrl");
}
