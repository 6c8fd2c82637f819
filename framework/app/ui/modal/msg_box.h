#pragma once
// Message boxes: a template with a title, a content area and groups of
// buttons, built into a modal layer behind an invisible blocker by
// `MsgBox::Builder`. The group with as many buttons as actions is shown;
// its last button also takes the back key. A click runs its action and
// closes the box, after the template's close animation when it has one.
#include <memory>
#include <string>
#include <vector>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "framework/foundation/localization/loc_args.h"
#include "platform/anim/animator.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"

class IMsgBoxContent {
 public:
  virtual ~IMsgBoxContent() = default;
  virtual void attachContent(platform::RectTransform& parent) = 0;
};

class MsgBoxContent_Text : public platform::Component, public IMsgBoxContent {
 public:
  platform::Text* Text() const { return m_text.Get(); }
  void attachContent(platform::RectTransform& parent) override;

 private:
  platform::Ref<platform::Text> m_text;

 public:
  FIELDS(m_text)
};

struct MsgBoxButtonDetails {
  MsgBoxButtonDetails() = default;
  MsgBoxButtonDetails(std::string title, VoidDelegate<> action) : buttonTitle(std::move(title)), action(std::move(action)) {}
  // "#" and a key, or literal text; empty keeps the button's caption.
  std::string buttonTitle;
  VoidDelegate<> action;
};

class MsgBox : public OpalComponent {
 public:
  struct ButtonInfo {
    platform::Ref<platform::GameObject> Root;
    std::vector<platform::Ref<platform::Button>> Buttons;
    FIELDS(Root, Buttons)
  };

  static constexpr const char* CloseAnimName = "Ani_Msg_Close";

  class Builder {
   public:
    Builder();
    Builder& SetUIPrefab(MsgBox* prefab);
    Builder& SetRootParent(platform::GameObject* parent);
    Builder& SetTitle(std::string title);
    Builder& SetMessage(const std::string& msg);
    Builder& SetMessage(const std::string& msg, LocArgs args);
    Builder& SetContent(IMsgBoxContent* content);
    Builder& SetActions(std::vector<VoidDelegate<>> actions);
    Builder& SetDetails(std::vector<MsgBoxButtonDetails> details);
    void Build();
    template <class T>
    T* Build() {
      Build();
      MsgBox* box = m_msgBox.Get();
      return box != nullptr ? box->GetGameObject().GetComponent<T>() : nullptr;
    }

    platform::GameObject* RootObject() const { return m_rootObj.Get(); }
    MsgBox* Box() const { return m_msgBox.Get(); }

   private:
    bool createMessageBox();
    void setupButtons(const std::vector<MsgBoxButtonDetails>& entries);
    void setupButton(platform::Button& button, const std::string& title, const VoidDelegate<>& action, bool escape);

    platform::Ref<MsgBox> m_prefab;
    std::string m_title;
    platform::Ref<IMsgBoxContent> m_content;
    std::vector<VoidDelegate<>> m_actions;
    std::vector<MsgBoxButtonDetails> m_details;
    platform::Ref<platform::GameObject> m_rootParent;
    platform::Ref<platform::GameObject> m_rootObj;
    platform::Ref<MsgBox> m_msgBox;
  };

  // Seconds of this box's close clip; 0 when it has none and closes at once.
  float CloseLength() const { return m_closeLength; }
  platform::RectTransform* ContentRoot() const { return m_contentRoot.Get(); }
  platform::Text* Title() const { return TextTitle.Get(); }
  const std::vector<ButtonInfo>& ButtonGroups() const { return Buttons; }
  platform::GameObject* Wrapper() const { return m_root.Get(); }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  void measureCloseLength();
  platform::Routine co_close(VoidDelegate<> action);

  platform::Ref<platform::RectTransform> m_contentRoot;
  platform::Ref<platform::Text> TextTitle;
  std::vector<ButtonInfo> Buttons;
  platform::Ref<platform::Animator> m_animator;
  platform::Ref<platform::GameObject> m_root;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  float m_closeLength = 0.0f;

 public:
  FIELDS(m_contentRoot, TextTitle, Buttons, m_animator)
};
