#pragma once
// The framework object as the protocol meets it in the game: screen, back
// key, localization and modal systems and the game root (and whatever a
// test adds, such as the protocol facade), set up and configured over the
// test's content; and the message boxes on the modal layers, read back by
// kind and shown text and pressed as the player would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/modal_types.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/full_set_manager.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/passive_item_manager.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/red_dot.h"
#include "game/shell/ui_contract.h"
#include "net/protocol/protocol_sinks.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/input/system_language.h"
#include "platform/object/world.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"
#include "platform/ui/event_system.h"
#include "tests/net/protocol/test_content.h"
#include "tests/support/pending_offline.h"
#include "tests/support/recording_pages.h"

namespace game_framework {

constexpr const char* kModalConfigGuid = "6d6f64616c636f6e6669676f70616c30";
constexpr const char* kGameModalConfigGuid = "6d6f64616c636f6e66696767616d6530";
constexpr const char* kLocGameConfigGuid = "6c6f63616c67616d65636f6e66696730";

template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

// The last framework component: its set-up step comes after every other
// one, so the set-up pass ends the frame it runs. It also counts the
// application's quits (a system box's button quits, and a quit takes every
// object with it).
class FrameworkProbe : public OpalFWComponent {
 public:
  void OnApplicationQuit() override { ++s_quits; }
  bool SetupReached() const { return m_setupReached; }
  static inline int s_quits = 0;

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(200); }
  bool setup() override {
    m_setupReached = true;
    return true;
  }

 private:
  bool m_setupReached = false;
};

// The process-wide state the game keeps between runtimes, back to its start.
inline void ResetProcessState(const ProtocolContent* content) {
  platform::Screen::Reset();
  platform::Input::Reset();
  platform::UiEvents::Reset();
  platform::Device::SetSystemLanguage(platform::SystemLanguage::English);
  LocalizationSystemCore::SavedLanguage = platform::SystemLanguage::Unknown;
  CPomeloRedDot::__Reset();
  PomeloGame::OnChangedRuby = nullptr;
  ProtocolMailHolder::__Reset();
  test_support::RecordPages();
  // The offline entry answers as a server not built, unless the test
  // installs a server of its own.
  test_support::UsePendingOffline();
  FrameworkProbe::s_quits = 0;
  if (content != nullptr) {
    platform::Storage::SetDataDir(content->Data());
  } else {
    platform::Storage::ClearDataDirOverride();
    platform::Device::ResetSystemLanguage();
  }
}

using ExtraComponents = std::function<void(platform::World&, platform::GameObject&)>;

// Builds the framework object with `extra` adding components of the test's
// own, activates it and runs the set-up and configuration passes and the
// table loads that follow them. False (with a failure) when they did not end.
inline bool Boot(platform::Runtime& runtime, const ExtraComponents& extra = {}) {
  RegisterFrameworkTypes();
  RegisterModalTypes();
  RegisterShellTypes();
  OpalApp::__runtimeInitialize();
  OpalAppHelper::__runtimeInitialize();

  platform::World& w = runtime.GetWorld();
  platform::GameObject& o = w.CreateInactiveObject("Framework");
  w.AddComponent<OpalFramework>(o);
  // Portrait, as the game's boot scene has it.
  SetAuthored(w.AddComponent<OpalScreenSystem>(o), "m_portrait", true);
  w.AddComponent<OpalESCSystem>(o);
  auto& config = w.AddComponent<LocalizationSysConfig>(o);
  config.SupportLanguage = {platform::SystemLanguage::English, platform::SystemLanguage::Japanese};
  auto& loc = w.AddComponent<LocalizationSystem>(o);
  SetAuthored(loc, "m_config", platform::Ref<LocalizationSysConfigCore>(&config));
  SetAuthored(loc, "m_gameCFG", platform::AssetReference(kLocGameConfigGuid));
  auto& modal = w.AddComponent<ModalSystem>(o);
  SetAuthored(modal, "m_opalConfigRef", ModalSystem::ModalConfigReference(kModalConfigGuid));
  SetAuthored(modal, "m_gameConfigRef", ModalSystem::GameModalConfigReference(kGameModalConfigGuid));
  w.AddComponent<PomeloGame>(o);
  w.AddComponent<HeartMgr>(o);
  w.AddComponent<MagicSphereManager>(o);
  w.AddComponent<PassiveItemManager>(o);
  w.AddComponent<FullSetManager>(o);
  const platform::Ref<FrameworkProbe> probe(&w.AddComponent<FrameworkProbe>(o));
  if (extra) extra(w, o);
  w.SetActive(o, true);

  // The configuration pass may begin only once the set-up pass has ended.
  for (int i = 0; i < 200 && probe && !probe->SetupReached(); ++i) runtime.Step();
  EXPECT_TRUE(probe && probe->SetupReached()) << "the framework's set-up pass did not end";
  runtime.Step();
  bool configured = false;
  OpalFrameworkCore::FW()->ApplyConfiguration([&configured] { configured = true; });
  for (int i = 0; i < 200 && !configured; ++i) runtime.Step();
  EXPECT_TRUE(configured) << "the framework's passes did not end";
  // The root's tables load after the pass.
  for (int i = 0; i < 60 && !PomeloGame::ItemTBL(); ++i) runtime.Step();
  EXPECT_TRUE(PomeloGame::ItemTBL().has_value()) << "the item table did not load";
  EXPECT_NE(PomeloGame::SharedData(), nullptr) << "the shared data did not load";
  return configured && PomeloGame::ItemTBL() && PomeloGame::SharedData() != nullptr;
}

// The kinds of box the protocol raises. Retry and system boxes share the
// system layer; the retry box is the one that asks about the network.
enum class BoxKind { Retry, System, Message };

struct ShownBox {
  BoxKind kind;
  std::string text;
  platform::Ref<MsgBox> box;
};

// What a message reads on screen: "#" and a key is the current language's
// text of the key (a key without a text fails the test), anything else as
// it stands.
inline std::string Shown(const std::string& message, const LocArgs& args = {}) {
  if (message.empty() || message.front() != '#') return message;
  ILocalizationSystem* loc = LocalizationSystemCore::FW();
  if (loc == nullptr) {
    ADD_FAILURE() << "no localization system";
    return message;
  }
  const std::string key = message.substr(1);
  const std::string text = args.empty() ? loc->GetLocalizedText(key) : loc->GetLocalizedText(key, &args);
  if (text == key) ADD_FAILURE() << "no text for " << message;
  return text;
}

inline std::string BoxText(const MsgBox& box) {
  const platform::RectTransform* content = box.ContentRoot();
  const platform::GameObject* label = content != nullptr ? content->GetGameObject().Child(0) : nullptr;
  const platform::Text* text = label != nullptr ? label->GetComponent<platform::Text>() : nullptr;
  return text != nullptr ? text->GetText() : std::string();
}

inline void CollectBoxes(const platform::GameObject* layer, bool system, std::vector<ShownBox>& out) {
  if (layer == nullptr) return;
  for (const platform::GameObject* wrapper : layer->Children()) {
    const platform::GameObject* inner = wrapper->Child(0);
    MsgBox* box = inner != nullptr ? inner->GetComponent<MsgBox>() : nullptr;
    if (box == nullptr) continue;
    const std::string text = BoxText(*box);
    const BoxKind kind = !system ? BoxKind::Message
                         : text == Shown("#ID_ERROR_NETWORK") ? BoxKind::Retry
                                                              : BoxKind::System;
    out.push_back({kind, text, platform::Ref<MsgBox>(box)});
  }
}

// The boxes up now, oldest first within each layer, system layer first.
inline std::vector<ShownBox> OpenBoxList() {
  std::vector<ShownBox> out;
  if (!ModalSystem::__IsExist()) return out;
  const ModalSystem& modal = *ModalSystem::FW();
  CollectBoxes(modal.SystemMsgRoot(), true, out);
  CollectBoxes(modal.MsgRoot(), false, out);
  return out;
}

inline std::size_t OpenCount() { return OpenBoxList().size(); }

inline int OpenBoxes(BoxKind kind, const std::string& message, const LocArgs& args = {}) {
  const std::string expected = Shown(message, args);
  int n = 0;
  for (const ShownBox& b : OpenBoxList()) n += (b.kind == kind && b.text == expected) ? 1 : 0;
  return n;
}

// Presses the one button of the oldest open box of that kind and steps
// until the box has closed and run its action; false when there is none,
// and a failure as well when a system box's button did not quit the
// application or another box's button did.
inline bool Press(platform::Runtime& runtime, BoxKind kind) {
  for (const ShownBox& shown : OpenBoxList()) {
    if (shown.kind != kind) continue;
    MsgBox& box = *shown.box;
    const platform::Ref<platform::GameObject> wrapper(box.Wrapper());
    platform::Button* button = nullptr;
    for (const MsgBox::ButtonInfo& group : box.ButtonGroups()) {
      if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 1) button = group.Buttons[0].Get();
    }
    if (button == nullptr) {
      ADD_FAILURE() << "the box \"" << shown.text << "\" has no single button";
      return false;
    }
    const int quitsBefore = FrameworkProbe::s_quits;
    button->OnClick().Invoke();
    for (int i = 0; i < 120 && wrapper && !runtime.HasQuit(); ++i) runtime.Step();
    EXPECT_FALSE(wrapper && !runtime.HasQuit()) << "the box \"" << shown.text << "\" did not close";
    const bool quit = FrameworkProbe::s_quits > quitsBefore;
    if (quit == (kind == BoxKind::System)) return true;
    ADD_FAILURE() << "pressing \"" << shown.text << "\" " << (quit ? "quit" : "did not quit");
    return false;
  }
  return false;
}

// Takes every open box away without pressing it, as if it had never been
// shown.
inline void CloseAll(platform::Runtime& runtime) {
  for (const ShownBox& shown : OpenBoxList()) {
    if (platform::GameObject* wrapper = shown.box->Wrapper()) runtime.GetWorld().Destroy(*wrapper);
  }
  runtime.Step();
}

inline int QuitCount() { return FrameworkProbe::s_quits; }

}  // namespace game_framework
