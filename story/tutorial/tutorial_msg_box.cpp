/*
 * Collects the settings of a tutorial box and makes the box once its layout prefab has loaded. The
 * setters forward to one inner framework builder and return the same object for chaining, and a
 * flag shared by the content and message setters decides whether a message is still taken. `Build`
 * moves the inner builder into a coroutine, so it is the last call to make on a builder.
 */
#include "story/tutorial/tutorial_msg_box.h"

#include <memory>

#include "framework/app/core/opal_app.h"
#include "framework/app/resources/opal_res.h"
#include "framework/foundation/opal_log.h"
#include "ui/common/msg_box_extensions.h"

TutorialMsgBox::Builder::Builder(platform::GameObject* parent) : m_parent(parent) {}

TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetTitle(std::string title) {
  m_inner.SetTitle(std::move(title));
  return *this;
}

TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetContent(IMsgBoxContent* content) {
  m_inner.SetContent(content);
  // Null content clears the flag, so a message set afterwards is taken again.
  m_hasContent = content != nullptr;
  return *this;
}

// A message never replaces content given before it.
TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetMessage(const std::string& msg) {
  if (m_hasContent) return *this;
  m_inner.SetMessage(msg);
  // A message counts as content too: the first one stays, and later calls of either overload are
  // ignored.
  m_hasContent = true;
  return *this;
}

TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetMessage(const std::string& msg, LocArgs args) {
  if (m_hasContent) return *this;
  m_inner.SetMessage(msg, std::move(args));
  m_hasContent = true;
  return *this;
}

TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetActions(std::vector<VoidDelegate<>> actions) {
  m_inner.SetActions(std::move(actions));
  return *this;
}

TutorialMsgBox::Builder& TutorialMsgBox::Builder::SetDetails(std::vector<MsgBoxButtonDetails> details) {
  m_inner.SetDetails(std::move(details));
  return *this;
}

void TutorialMsgBox::Builder::Build() {
  // The coroutine runs on after this call returns, so it owns the settings and uses nothing of
  // this Builder.
  auto inner = std::make_shared<MsgBox::Builder>(std::move(m_inner));
  const platform::Ref<platform::GameObject> parent = m_parent;
  // No captures: parameters are kept in the coroutine's frame, while captures would go with the
  // temporary lambda.
  OpalApp::RunCo([](std::shared_ptr<MsgBox::Builder> builder, platform::Ref<platform::GameObject> under) -> platform::Routine {
    const std::shared_ptr<COpalPrefabT<TutorialMsgBox>> layout = OpalRes::GetPrefabT<TutorialMsgBox>(kTemplate, true);
    platform::WaitUntil loaded{[layout] { return layout->IsDone(); }};
    co_yield std::move(loaded);
    TutorialMsgBox* origin = layout->CompT();
    if (origin == nullptr) {
      // Nothing was made yet, so no blocker is left behind.
      OpalLog::Error(std::string("[Pomelo] TutorialMsgBox.Builder.Build(): the layout ") + kTemplate + " did not load");
      layout->Dispose();
      co_return;
    }
    builder->SetUIPrefab(origin).SetRootParent(under.Get()).Build();
    // Released only after the box has been built from `origin`.
    layout->Dispose();
  }(std::move(inner), parent));
}

TutorialMsgBox::Builder& TutorialMsgBoxHelper::SetFreeGoldPoint(TutorialMsgBox::Builder& builder, const std::string& msg) {
  PomeloMsgBoxExtensions::SetFreeGoldPoint(builder.Inner(), msg);
  return builder;
}
