#pragma once
// The account-creation scene's behaviour: the nickname is checked here for
// its length and forbidden words, then the server creates the account; the
// player's local save files start afresh and the opening cut scene plays,
// at whose end the town loads (at once when the scene has no opening).
#include <string>

#include "platform/object/object.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

class CreateUserLogic : public platform::Component {
 public:
  static constexpr int NicknameLen = 8;

  platform::Ref<platform::InputField> m_input;
  platform::Ref<platform::Button> m_createBtn;
  platform::Ref<platform::Text> m_msgText;
  // The opening cut scene's trigger (an `ICutSceneTrigger`).
  platform::Ref<platform::Component> m_postCutSceneCtrl;
  // The opening's screen: hidden while the nickname is chosen (it would
  // cover the creation screen and take its touches), shown as it plays.
  platform::Ref<platform::GameObject> m_postCutSceneUI;
  FIELDS(m_input, m_createBtn, m_msgText, m_postCutSceneCtrl, m_postCutSceneUI)

  void Start() override;
  void onValueChanged(const std::string& text);
  void onCreate();
  const std::string& Nickname() const { return m_nickname; }
  // The message line's text while it is on, else "".
  std::string Message() const;

 private:
  void showMessage(const std::string& key);
  platform::Routine co_create();
  std::string m_nickname;
  bool m_creating = false;
};
