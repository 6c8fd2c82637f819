#pragma once
// The game's message-box helpers: the two quit confirmations (one at a
// time), the content blocks a message box can carry (a gold amount, an
// item with its price, a purchase), the titled box, and a button that
// shows a fixed message.
#include <cstdint>
#include <string>

#include "framework/app/core/opal_component.h"
#include "framework/app/ui/modal/msg_box.h"
#include "platform/object/reflection.h"
#include "platform/ui/graphic.h"

class PomeloMsgBoxContent_BuyItem : public OpalComponent, public IMsgBoxContent {
 public:
  platform::Ref<platform::Image> m_itemImg;
  platform::Ref<platform::Text> m_priceText;
  FIELDS(m_itemImg, m_priceText)

  platform::Image* ItemImg() const { return m_itemImg.Get(); }
  platform::Text* PriceText() const { return m_priceText.Get(); }
  void attachContent(platform::RectTransform& parent) override;
};

class PomeloMsgBoxContent_GoldPoint : public OpalComponent, public IMsgBoxContent {
 public:
  platform::Ref<platform::Text> m_point;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_point, m_text)

  platform::Text* Point() const { return m_point.Get(); }
  platform::Text* Text() const { return m_text.Get(); }
  void attachContent(platform::RectTransform& parent) override;
};

class PomeloMsgBoxContent_Purchased : public OpalComponent, public IMsgBoxContent {
 public:
  platform::Ref<platform::Image> m_image;
  platform::Ref<platform::Text> m_valueText;
  FIELDS(m_image, m_valueText)

  platform::Image* Img() const { return m_image.Get(); }
  platform::Text* ValueText() const { return m_valueText.Get(); }
  void attachContent(platform::RectTransform& parent) override;
};

class PomeloMsgBoxExtensions {
 public:
  // Nothing while a quit confirmation is up. The first button quits the
  // application; the second (and the back key) runs `onCancel`.
  static void ShowQuitApplication(VoidDelegate<> onCancel);
  // Nothing while a quit confirmation is up. The first button gives up the
  // running stage; the second (and the back key) only closes the box.
  static void ShowQuitMatch();

  static MsgBox::Builder& SetTitleEx(MsgBox::Builder& builder, const std::string& title);
  static MsgBox::Builder& SetGoldPoint(MsgBox::Builder& builder, std::uint32_t point, const std::string& msg);
  static MsgBox::Builder& SetFreeGoldPoint(MsgBox::Builder& builder, const std::string& msg);
  static MsgBox::Builder& SetBuyItem(MsgBox::Builder& builder, platform::Sprite* itemImg, std::uint32_t price);
  static MsgBox::Builder& SetPurchased(MsgBox::Builder& builder, platform::Sprite* img, std::uint32_t value);

  // The quit confirmation up now, or none.
  static MsgBox* QuitBox() { return s_quitMsgBox.Get(); }

 private:
  static void closeQuitBoxOnSceneChange();

  static inline platform::Ref<MsgBox> s_quitMsgBox;
};

// Shows "#" + `MessageID` in a one-button box at each click of the button
// on its own object.
class PomeloMsgBoxButton : public OpalComponent {
 public:
  std::string MessageID;
  FIELDS(MessageID)

 protected:
  void initialize() override;
};
