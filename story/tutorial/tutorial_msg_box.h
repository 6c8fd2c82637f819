#pragma once
// The tutorial steps' message box: the framework's message box over a
// transparent blocker of its own, from one fixed layout template (a title,
// a content area and groups of one, two and three buttons, the group that
// matches the actions shown). The template loads asynchronously, so
// `Build` returns at once and the box appears when it has arrived.
#include <string>
#include <vector>

#include "framework/app/ui/modal/msg_box.h"
#include "platform/object/object.h"

class TutorialMsgBox : public MsgBox {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/Tutorial/Prefabs/TutorialMsgBoxFixed";

  class Builder {
   public:
    explicit Builder(platform::GameObject* parent);
    Builder& SetTitle(std::string title);
    Builder& SetContent(IMsgBoxContent* content);
    Builder& SetMessage(const std::string& msg);
    Builder& SetMessage(const std::string& msg, LocArgs args);
    Builder& SetActions(std::vector<VoidDelegate<>> actions);
    Builder& SetDetails(std::vector<MsgBoxButtonDetails> details);
    void Build();

    // The framework builder the box is finally made with (content blocks
    // of the game's helpers go in through it).
    MsgBox::Builder& Inner() { return m_inner; }

   private:
    platform::Ref<platform::GameObject> m_parent;
    bool m_hasContent = false;
    MsgBox::Builder m_inner;
  };
};

class TutorialMsgBoxHelper {
 public:
  // The gold-point block with `msg` as the box's content, in place of any.
  static TutorialMsgBox::Builder& SetFreeGoldPoint(TutorialMsgBox::Builder& builder, const std::string& msg);
};
