#include "game/shell/ui_contract.h"

void PomeloOffScreen_UICtrl::Show() { GetGameObject().SetActive(true); }

void PomeloOffScreen_UICtrl::FadeOUT(const VoidDelegate<>& onEnd) {
  GetGameObject().SetActive(false);
  if (onEnd) onEnd();
}
