// Localization lookups and a layout plus hit-test pass over a 500-element
// interface tree.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_framework.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localization_types.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"

namespace {

// The framework object with the screen, back-key and localization systems
// over the shipped content, set up.
class LocalizedRun {
 public:
  // Everything the two lookup benchmarks need is built here, once per run and outside their timed
  // loops. The runtime must exist before the world can be asked for the framework object, so
  // m_runtime is filled before any component is added.
  LocalizedRun() {
    platform::Log::SetConsoleEnabled(false);
    RegisterFrameworkTypes();
    RegisterLocalizationTypes();
    m_runtime = std::make_unique<platform::Runtime>(
        platform::RuntimeOptions{.contentDir = std::string(POMELO_SOURCE_DIR) + "/content"});
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    platform::World& w = m_runtime->GetWorld();
    // The object starts inactive, so the components below can be added and the config reference
    // written before SetActive turns them on together.
    platform::GameObject& o = w.CreateInactiveObject("Framework");
    w.AddComponent<OpalFramework>(o);
    w.AddComponent<OpalScreenSystem>(o);
    w.AddComponent<OpalESCSystem>(o);
    auto& config = w.AddComponent<LocalizationSysConfig>(o);
    auto& loc = w.AddComponent<LocalizationSystem>(o);
    // The collector hands out untyped pointers to the system's fields. The write below relies on
    // the config reference being the first field visited and having exactly the cast type; a field
    // visited ahead of it would be overwritten instead.
    platform::FieldCollector fields;
    loc.VisitFields(fields);
    *static_cast<platform::Ref<LocalizationSysConfigCore>*>(fields.fields[0].field.ptr) = &config;
    w.SetActive(o, true);
    // Gives the systems ten steps to come up, since Loc() dereferences its lookup without a null
    // check.
    m_runtime->Step(10);
  }

  // The reference belongs to the running framework, so it must not be kept longer than this
  // LocalizedRun.
  ILocalizationSystem& Loc() { return *OpalIStaticFWComponent<LocalizationSystemCore, ILocalizationSystem>::FW(); }

 private:
  std::unique_ptr<platform::Runtime> m_runtime;
};

void BM_LocalizedLookup(benchmark::State& state) {
  LocalizedRun run;
  ILocalizationSystem& loc = run.Loc();
  const std::string key = "ID_CONFIRM";
  for (auto _ : state) benchmark::DoNotOptimize(loc.GetLocalizedText(key));
}
BENCHMARK(BM_LocalizedLookup);

void BM_LocalizedLookupWithArgument(benchmark::State& state) {
  LocalizedRun run;
  ILocalizationSystem& loc = run.Loc();
  const std::string key = "ID_ERROR_CODE";
  // Built once and passed by address, so the loop times the lookup and substitution but not the
  // making of the argument.
  const LocArgs args{std::string("E1042")};
  for (auto _ : state) benchmark::DoNotOptimize(loc.GetLocalizedText(key, &args));
}
BENCHMARK(BM_LocalizedLookupWithArgument);

// 25 panels of 19 images each under one canvas: 500 elements.
void BM_LayoutAndHitTest500(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  platform::Runtime runtime;
  platform::World& w = runtime.GetWorld();
  platform::GameObject& root = w.CreateObject("Canvas");
  w.AddComponent<platform::RectTransform>(root);
  w.AddComponent<platform::Canvas>(root);
  auto& scaler = w.AddComponent<platform::CanvasScaler>(root);
  scaler.SetUiScaleMode(platform::ScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({1920, 1080});
  scaler.SetMatchWidthOrHeight(1.0f);
  w.AddComponent<platform::GraphicRaycaster>(root);
  int elements = 0;
  for (int p = 0; p < 25; ++p) {
    platform::GameObject& panel = w.CreateObject("Panel", &root);
    auto& rt = w.AddComponent<platform::RectTransform>(panel);
    // The anchors cut the canvas into a five by five grid. Panel 7 is column 2, row 1, so it spans
    // 0.4 to 0.6 across and 0.2 to 0.4 up.
    rt.SetAnchorMin({static_cast<float>(p % 5) / 5.0f, static_cast<float>(p / 5) / 5.0f});
    rt.SetAnchorMax({static_cast<float>(p % 5 + 1) / 5.0f, static_cast<float>(p / 5 + 1) / 5.0f});
    rt.SetSizeDelta({0, 0});
    ++elements;
    for (int i = 0; i < 19; ++i) {
      platform::GameObject& item = w.CreateObject("Item", &panel);
      auto& irt = w.AddComponent<platform::RectTransform>(item);
      irt.SetAnchorMin({0, 0});
      irt.SetAnchorMax({0, 0});
      irt.SetPivot({0, 0});
      irt.SetSizeDelta({60, 40});
      // Steps of 70 by 50 around items of 60 by 40 leave gaps of 10, so items of one panel don't
      // overlap. Item 13 is column 3, row 2, at (210, 100).
      irt.SetAnchoredPosition({static_cast<float>(i % 5) * 70.0f, static_cast<float>(i / 5) * 50.0f});
      w.AddComponent<platform::Image>(item);
      ++elements;
    }
  }
  glm::vec2 point(0.0f);
  for (auto _ : state) {
    // The point moves on each pass, so hits and gaps are both sampled. It starts at (97, 53); on
    // pass 20 x reaches 1940 and wraps to 20.
    point = glm::vec2(std::fmod(point.x + 97.0f, 1920.0f), std::fmod(point.y + 53.0f, 1080.0f));
    benchmark::DoNotOptimize(platform::UiEvents::RaycastAll(point));
  }
  // 25 panels plus 25 times 19 items give 500; the canvas root isn't counted.
  state.counters["elements"] = elements;
}
BENCHMARK(BM_LayoutAndHitTest500);

}  // namespace
