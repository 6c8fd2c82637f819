/*
 * Brings up a running application for each modal test and takes it down again. Every fixture owns
 * a temporary copy of the content, which the runtime reads from. SetUp builds the framework object
 * inactive, fills in its authored fields by name and then activates it. It steps frames until
 * first the go listener and then the configuration callback have fired, so a test body starts with
 * the systems ready and an empty log. Tests reach those systems through the static accessors,
 * which are valid while the runtime lives.
 */
#pragma once
// The framework object of the first scene with the whole interface core on
// it (screen, back key, localization, modal system), over the shipped
// content, set up and configured.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/modal_types.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/event_system.h"
#include "tests/support/log_recorder.h"

// Writes a field through its serialized name, as a scene file would. The pointer is untyped, so T
// must be exactly the field's declared type; a mismatch compiles and corrupts memory. A name that
// matches no field changes nothing and gives no error.
template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

// The environment variable wins whenever it is set; otherwise the content beside the sources is
// used.
inline std::string ShippedContent() {
  if (const char* dir = std::getenv("POMELO_CONTENT_DIR")) return dir;
  return std::string(POMELO_SOURCE_DIR) + "/content";
}

// A copy of the shipped content whose game modal configuration is of the
// framework's own kind: the game's own carries game components this layer
// does not register.
class FrameworkContent {
 public:
  FrameworkContent() {
    static int s_count = 0;
    // The process id keeps parallel test processes apart, and the counter keeps fixtures within
    // one process apart.
    m_root = std::filesystem::temp_directory_path() /
             ("pomelo_modal_" + std::to_string(::getpid()) + "_" + std::to_string(++s_count));
    // A process id can come round again, so a directory left by an earlier run is cleared before
    // copying.
    std::filesystem::remove_all(m_root);
    std::filesystem::copy(ShippedContent(), m_root, std::filesystem::copy_options::recursive);
    // The stream is a temporary: it truncates the copied file and is closed at the end of the
    // statement, before a runtime can read it.
    std::ofstream(m_root / "ui/game_modal_config.json")
        << R"({"objects": [{"name": "GameModalConfig", "components": [{"type": "GameModalConfig"}]}]})";
  }
  ~FrameworkContent() {
    std::error_code ec;
    // The error_code form reports failure without throwing, which a destructor must not do.
    std::filesystem::remove_all(m_root, ec);
  }
  // A copy would share the directory, and the first destructor to run would delete it under the
  // other.
  FrameworkContent(const FrameworkContent&) = delete;
  FrameworkContent& operator=(const FrameworkContent&) = delete;
  std::string Path() const { return m_root.string(); }

 private:
  std::filesystem::path m_root;
};

class ModalTest : public ::testing::Test {
 protected:
  static constexpr const char* kModalConfigGuid = "6d6f64616c636f6e6669676f70616c30";
  static constexpr const char* kGameModalConfigGuid = "6d6f64616c636f6e66696767616d6530";
  static constexpr const char* kLocGameConfigGuid = "6c6f63616c67616d65636f6e66696730";

  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    // Fixes the language so that captions such as "Notice" and "OK" can be compared as text on any
    // machine.
    platform::Device::SetSystemLanguage(platform::SystemLanguage::English);
    RegisterFrameworkTypes();
    RegisterModalTypes();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = content.Path()});
    runtime->Content().SetOptions({.loadFrames = 2});
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();

    platform::World& w = World();
    // Kept inactive until the fields below are written, so the components do not wake with empty
    // references.
    platform::GameObject& o = w.CreateInactiveObject("Framework");
    w.AddComponent<OpalFramework>(o).SetGoListener([this] { went = true; });
    w.AddComponent<OpalScreenSystem>(o);
    w.AddComponent<OpalESCSystem>(o);
    auto& config = w.AddComponent<LocalizationSysConfig>(o);
    config.SupportLanguage = {platform::SystemLanguage::English, platform::SystemLanguage::Japanese};
    auto& loc = w.AddComponent<LocalizationSystem>(o);
    SetAuthored(loc, "m_config", platform::Ref<LocalizationSysConfigCore>(&config));
    SetAuthored(loc, "m_gameCFG", platform::AssetReference(kLocGameConfigGuid));
    auto& modal = w.AddComponent<ModalSystem>(o);
    SetAuthored(modal, "m_opalConfigRef", ModalSystem::ModalConfigReference(kModalConfigGuid));
    SetAuthored(modal, "m_gameConfigRef", ModalSystem::GameModalConfigReference(kGameModalConfigGuid));
    w.SetActive(o, true);
    // Bounded, so a start that never finishes fails the assertion below and does not hang the run.
    for (int i = 0; i < 30 && !went; ++i) runtime->Step();
    ASSERT_TRUE(went);
    OpalFrameworkCore::FW()->ApplyConfiguration([this] { configured = true; });
    for (int i = 0; i < 30 && !configured; ++i) runtime->Step();
    ASSERT_TRUE(configured);
    // Drops what the start-up logged, so tests see their own lines.
    log.Clear();
  }
  void TearDown() override {
    // Goes before the resets, so that anything its teardown leaves in the static platform state is
    // cleared as well.
    runtime.reset();
    platform::Screen::Reset();
    platform::Input::Reset();
    platform::UiEvents::Reset();
    platform::Device::ResetSystemLanguage();
  }

  platform::World& World() { return runtime->GetWorld(); }
  static ModalSystem& Modal() { return *OpalStaticFWComponent<ModalSystem>::FW(); }
  static OpalScreenSystemCore& Screen() { return *OpalStaticFWComponent<OpalScreenSystemCore>::FW(); }

  // The key press is taken up in a frame, so one is stepped here.
  void PressBack() {
    platform::Input::PressBackKey();
    runtime->Step();
  }

  LogRecorder log;
  // Declared before the runtime, so the directory is there before the runtime opens it and is
  // deleted after the runtime has gone.
  FrameworkContent content;
  std::unique_ptr<platform::Runtime> runtime;
  bool went = false;
  bool configured = false;
};
