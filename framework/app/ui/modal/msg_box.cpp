/*
 * Builds message boxes in two stages and tears them down again. The Builder gathers template,
 * title, content and buttons; Build then makes an invisible wrapper, spawns the template under it,
 * fills it and wires the buttons. How a box closes is fixed at that point by its measured clip
 * length: with a clip, a click runs co_close, which waits for the animation before the action;
 * without one, the action runs straight from the click. Both ways end in the box's destroy hook,
 * which takes the wrapper along.
 */
#include "framework/app/ui/modal/msg_box.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/media/animator_extensions.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "framework/app/ui/atlased_sprite_binder.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/app/ui/rect_transform_extensions.h"
#include "framework/app/ui/safe_area.h"
#include "framework/foundation/localization/localized_text.h"
#include "framework/foundation/opal_log.h"
#include "platform/object/world.h"
#include "platform/routine/scheduler.h"

namespace {

platform::World& World() { return *platform::World::Current(); }
ModalSystem* Modal() { return OpalStaticFWComponent<ModalSystem>::FW(); }

constexpr const char* kClosedParam = "is Closed?";

}  // namespace

// --- MsgBoxContent_Text --------------------------------------------------------

void MsgBoxContent_Text::attachContent(platform::RectTransform& parent) {
  World().SetParent(GetGameObject(), &parent.GetGameObject(), false);
}

// --- MsgBox --------------------------------------------------------------------

// Shown only with all its sprites: hidden until the collector's loads end.
void MsgBox::initialize() {
  m_canvasGroup = GetGameObject().GetComponent<platform::CanvasGroup>();
  AtlasedSpriteBinderCollector* collector = GetGameObject().GetComponent<AtlasedSpriteBinderCollector>();
  if (collector == nullptr) return;
  const platform::Ref<platform::GameObject> self(&GetGameObject());
  IOpalAsyncPtr ready = collector->WaitReadyAsync();
  if (ready->IsDone()) return;
  World().SetActive(GetGameObject(), false);
  // The box and the wait are passed as parameters because a coroutine's frame keeps copies of
  // those, while captures would die with this temporary lambda. The box is a Ref since it may be
  // destroyed before the loads end.
  OpalApp::RunCo([](platform::Ref<platform::GameObject> box, IOpalAsyncPtr wait) -> platform::Routine {
    co_yield wait;
    if (platform::GameObject* o = box.Get()) World().SetActive(*o, true);
  }(self, std::move(ready)));
}

void MsgBox::onDestroy() {
  if (platform::GameObject* root = m_root.Get()) World().Destroy(*root);
}

// Each box measures its own template: one without an animator (or without
// the close clip) closes at once.
void MsgBox::measureCloseLength() {
  // Cleared first, so a missing animator or clip leaves 0, which setupButton reads as closing at
  // once.
  m_closeLength = 0.0f;
  const platform::Animator* animator = m_animator.Get();
  if (animator == nullptr) return;
  for (const platform::AnimationClipInfo& clip : animator->Clips()) {
    if (clip.name == CloseAnimName) {
      m_closeLength = clip.length;
      return;
    }
  }
}

// Plays the close, then runs the action, then destroys the box, so the action starts only once the
// wait for the animation is over. An empty action just closes the box.
platform::Routine MsgBox::co_close(VoidDelegate<> action) {
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(false);
  if (platform::Animator* animator = m_animator.Get()) animator->SetBool(kClosedParam, true);
  const platform::Ref<platform::Animator> animator = m_animator;
  // The lambda holds its own Ref to the animator, so the wait also ends when the animator is gone
  // instead of reading a dead object.
  co_yield platform::WaitUntil{[animator] {
    const platform::Animator* a = animator.Get();
    return a == nullptr || AnimatorExtensions::IsEndAnimation(*a, CloseAnimName);
  }};
  if (platform::CanvasGroup* group = m_canvasGroup.Get()) group->SetInteractable(true);
  if (platform::Animator* a = m_animator.Get()) a->SetBool(kClosedParam, false);
  // The action may take the box with it (a quit destroys everything).
  const platform::Ref<MsgBox> self(this);
  if (action) action();
  if (MsgBox* box = self.Get()) World().Destroy(box->GetGameObject());
}

// --- MsgBox::Builder -------------------------------------------------------------

MsgBox::Builder::Builder() {
  // The defaults come from the modal system; without it the prefab stays empty, and Build makes no
  // box unless SetUIPrefab supplies one.
  const ModalSystem* modal = Modal();
  if (modal == nullptr) return;
  if (const ModalConfig* cfg = modal->OpalCfg()) m_prefab = cfg->DefaultMsgBox;
  m_rootParent = modal->MsgRoot();
}

MsgBox::Builder& MsgBox::Builder::SetUIPrefab(MsgBox* prefab) {
  m_prefab = prefab;
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetRootParent(platform::GameObject* parent) {
  m_rootParent = parent;
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetTitle(std::string title) {
  m_title = std::move(title);
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetMessage(const std::string& msg) {
  // Content that is already set wins here: the new text is dropped with a warning before anything
  // is spawned.
  if (m_content) {
    OpalLog::Warning("MessageBoxBuilder - m_constents already setup..");
    return *this;
  }
  const ModalSystem* modal = Modal();
  const ModalConfig* cfg = modal != nullptr ? modal->OpalCfg() : nullptr;
  const MsgBoxContent_Text* origin = cfg != nullptr ? cfg->Content_Text.Get() : nullptr;
  if (origin == nullptr) {
    OpalLog::Error("MessageBoxBuilder - ModalConfig.Content_Text is Empty..");
    return *this;
  }
  // The text copy is spawned now, before there is a box to hold it; Build attaches it to the
  // content root later.
  MsgBoxContent_Text* content = OpalAuto::SpawnT(origin);
  if (content == nullptr) return *this;
  if (platform::Text* label = content->Text()) LocalizedText_Helper::SetText(*label, msg);
  m_content = content;
  return *this;
}

// A configuration without a text template gives no content here either,
// instead of failing on the missing copy.
MsgBox::Builder& MsgBox::Builder::SetMessage(const std::string& msg, LocArgs args) {
  const ModalSystem* modal = Modal();
  const ModalConfig* cfg = modal != nullptr ? modal->OpalCfg() : nullptr;
  const MsgBoxContent_Text* origin = cfg != nullptr ? cfg->Content_Text.Get() : nullptr;
  MsgBoxContent_Text* content = origin != nullptr ? OpalAuto::SpawnT(origin) : nullptr;
  if (content == nullptr) return *this;
  if (platform::Text* label = content->Text()) LocalizedText_Helper::SetText(*label, msg, std::move(args));
  m_content = content;
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetContent(IMsgBoxContent* content) {
  m_content = content;
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetActions(std::vector<VoidDelegate<>> actions) {
  // A lone action becomes a detail titled #ID_CONFIRM, so its button gets a localized caption. Two
  // or more go to m_actions, which Build turns into entries with empty titles, keeping the
  // template's captions.
  if (actions.size() == 1) {
    m_details = {MsgBoxButtonDetails("#ID_CONFIRM", std::move(actions.front()))};
    return *this;
  }
  m_actions = std::move(actions);
  return *this;
}

MsgBox::Builder& MsgBox::Builder::SetDetails(std::vector<MsgBoxButtonDetails> details) {
  m_details = std::move(details);
  return *this;
}

// The wrapper is an invisible blocker of everything below, so a box that
// could not be made takes its wrapper with it.
bool MsgBox::Builder::createMessageBox() {
  platform::GameObject* parent = m_rootParent.Get();
  platform::GameObject& wrapper = World().CreateObject("MsgBoxObj", parent);
  auto& rect = World().AddComponent<platform::RectTransform>(wrapper);
  World().AddComponent<platform::CanvasRenderer>(wrapper);
  World().AddComponent<platform::Image>(wrapper).SetColor({0.0f, 0.0f, 0.0f, 0.0f});
  RectTransformExtensions::FullStretch(rect);
  World().AddComponent<SafeAreaElement>(wrapper).StrechScreenSize = true;
  m_rootObj = &wrapper;

  MsgBox* box = OpalAuto::SpawnT(m_prefab.Get());
  if (box == nullptr) {
    OpalLog::Error("createMessageBox - Not exist MessageBox Component");
    World().Destroy(wrapper);
    m_rootObj = nullptr;
    return false;
  }
  World().SetParent(box->GetGameObject(), &wrapper, false);
  // From here on, destroying the box also destroys the wrapper, through onDestroy.
  box->m_root = &wrapper;
  // Must come before Build sets up the buttons, because setupButton picks the closing path from
  // this length.
  box->measureCloseLength();
  m_msgBox = box;
  return true;
}

void MsgBox::Builder::Build() {
  if (!m_prefab) {
    OpalLog::Error("MessageBoxBuilder - UI Prefab is Empty..");
    return;
  }
  if (!createMessageBox()) return;
  MsgBox& box = *m_msgBox;
  if (platform::Text* title = box.TextTitle.Get(); title != nullptr && !m_title.empty()) {
    LocalizedText_Helper::SetText(*title, m_title);
  }
  if (IMsgBoxContent* content = m_content.Get()) {
    if (platform::RectTransform* root = box.m_contentRoot.Get()) content->attachContent(*root);
  }
  if (!m_actions.empty()) {
    std::vector<MsgBoxButtonDetails> untitled;
    for (const VoidDelegate<>& action : m_actions) untitled.emplace_back(std::string(), action);
    setupButtons(untitled);
  }
  if (!m_details.empty()) setupButtons(m_details);
}

// Shows the groups whose button count equals the number of entries and hides the others. With two
// entries, groups of one and three buttons are switched off and the group of two is filled: j = 0
// gets escape false, j = 1 gets true since 1 + 1 == 2. If no group fits, no button is wired.
void MsgBox::Builder::setupButtons(const std::vector<MsgBoxButtonDetails>& entries) {
  const std::size_t n = entries.size();
  for (const ButtonInfo& group : m_msgBox->Buttons) {
    platform::GameObject* root = group.Root.Get();
    if (group.Buttons.size() != n) {
      if (root != nullptr) World().SetActive(*root, false);
      continue;
    }
    if (root != nullptr) World().SetActive(*root, true);
    for (std::size_t j = 0; j < n; ++j) {
      if (platform::Button* button = group.Buttons[j].Get()) {
        setupButton(*button, entries[j].buttonTitle, entries[j].action, j + 1 == n);
      }
    }
  }
}

void MsgBox::Builder::setupButton(platform::Button& button, const std::string& title, const VoidDelegate<>& action,
                                  bool escape) {
  if (!title.empty()) {
    const std::vector<platform::Text*> labels = button.GetGameObject().GetComponentsInChildren<platform::Text>(true);
    if (!labels.empty()) LocalizedText_Helper::SetText(*labels.front(), title);
  }
  // The listeners capture this Ref, not the Builder, which may be gone by the time of the click,
  // as may the box.
  const platform::Ref<MsgBox> box = m_msgBox;
  // A clip of 0.25 seconds takes this path, so the click starts co_close and the action waits for
  // it; a length of 0 takes the other, where the action runs within the click.
  if (m_msgBox->m_closeLength > 0.0f) {
    button.OnClick().AddListener([box, action] {
      if (MsgBox* b = box.Get()) platform::StartRoutine(*b, b->co_close(action));
    });
  } else {
    if (action) button.OnClick().AddListener([action] { action(); });
    // The box's destroy hook takes the wrapper, and the whole box, with it.
    button.OnClick().AddListener([box] {
      if (MsgBox* b = box.Get()) World().Destroy(*b);
    });
  }
  if (!escape) return;
  // The listener sits on the button's own object, so it registers and unregisters as that object
  // is enabled and disabled. The back key then invokes the same click listeners as a tap,
  // including the one that closes the box.
  auto& esc = World().AddComponent<OpalEventESC>(button.GetGameObject());
  esc.SetESCBtn(&button);
}
