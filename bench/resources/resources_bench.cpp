// The resource manager's shared records and spawning against pooling.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_object_pool.h"
#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/core/log.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"

namespace {

// Times the cost of checking resource records in and out, of spawning and destroying a 50-object
// template, and of an assign and release on a pool of that same template. Each benchmark first
// builds a Booted, which writes a temporary content folder and then starts the runtime and the
// framework on it; this setup stays outside the timed loop. The spawn and pool benchmarks take
// their template from MakeTemplate under an inactive shelf object, so their figures can be
// compared.
class BenchAuto : public OpalAutoComponent {
 public:
  BenchAuto() : OpalAutoComponent(true) {}
};
class BenchPlain : public platform::Component {};

// A booted framework over a content folder of `keys` templates.
class Booted {
 public:
  explicit Booted(int keys) {
    // The process id keeps parallel runs apart, but each Booted in one process uses the same
    // folder, so only one may live at a time.
    m_dir = std::filesystem::temp_directory_path() / ("pomelo-bench-resources-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
    std::string entries;
    for (int i = 0; i < keys; ++i) {
      const std::string file = "t" + std::to_string(i) + ".json";
      // The stream is a temporary, so the file is flushed and closed at the end of this statement,
      // before the runtime starts.
      std::ofstream(m_dir / file) << R"({"objects": [{"name": "T"}]})";
      // The comma goes before each entry but the first, since JSON allows none after the last.
      // With two keys, Bench/T0 names t0.json and Bench/T1 names t1.json.
      entries += (i ? "," : "") + std::string(R"({"address": "Bench/T)") + std::to_string(i) +
                 R"(", "type": "Prefab", "file": ")" + file + "\"}";
    }
    std::ofstream(m_dir / "catalog.json") << R"({"entries": [)" + entries + "]}";
    platform::Log::SetConsoleEnabled(false);
    platform::ComponentRegistry::Register<BenchAuto>("BenchAuto");
    platform::ComponentRegistry::Register<BenchPlain>("BenchPlain");
    RegisterFrameworkTypes();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = m_dir});
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
  }
  ~Booted() {
    // The runtime ends while its content folder still exists; only then is the folder deleted.
    runtime.reset();
    std::filesystem::remove_all(m_dir);
  }

  std::unique_ptr<platform::Runtime> runtime;

 private:
  std::filesystem::path m_dir;
};

// 10,000 check-ins of resident records, then 10,000 check-outs.
void BM_CheckInCheckOut10k(benchmark::State& state) {
  const int keys = static_cast<int>(state.range(0));
  Booted booted(keys);
  COpalResourceManager& m = OpalRes::__RMgrCore();
  std::vector<std::string> addresses;
  std::vector<IResInfoPtr> held;
  for (int i = 0; i < keys; ++i) {
    addresses.push_back("Bench/T" + std::to_string(i));
    held.push_back(m.CheckInPrefab(addresses.back()));  // keeps each record resident
  }
  booted.runtime->Step(2);
  std::vector<IResInfoPtr> infos;
  // Reserved up front, and clear() keeps the capacity, so the timed loop never pays for growing
  // the vector.
  infos.reserve(10000);
  for (auto _ : state) {
    // With 1 key all 10,000 check-ins hit one record; with 100 keys each record takes 100 of them.
    for (int i = 0; i < 10000; ++i) infos.push_back(m.CheckInPrefab(addresses[static_cast<std::size_t>(i % keys)]));
    for (const IResInfoPtr& info : infos) m.CheckOutResource(info.get());
    infos.clear();
  }
  // Balances the setup's check-ins while the framework is still up.
  for (const IResInfoPtr& info : held) m.CheckOutResource(info.get());
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_CheckInCheckOut10k)->Arg(1)->Arg(100)->Unit(benchmark::kMicrosecond);

// 50 objects (a root, 7 children of 6 to 7 objects each), 20 of them
// carrying an automatic component, every object a plain one.
platform::GameObject& MakeTemplate(platform::World& world, platform::GameObject& parent) {
  platform::GameObject& root = world.CreateObject("Template", &parent);
  int objects = 1;
  int autos = 0;
  auto fill = [&](platform::GameObject& o) {
    world.AddComponent<BenchPlain>(o);
    // A branch is counted before its fill and a leaf after, so a leaf sees the count without
    // itself. The root takes 1 component and the first three branches 6 each, making 19; the
    // fourth branch object takes the 20th.
    if (autos < 20 && objects % 5 != 0) {
      world.AddComponent<BenchAuto>(o);
      ++autos;
    }
  };
  fill(root);
  // Each pass adds a branch and 6 leaves, so seven passes give 1 + 7 * 7 = 50.
  for (int c = 0; objects < 50; ++c) {
    platform::GameObject& branch = world.CreateObject("Branch" + std::to_string(c), &root);
    ++objects;
    fill(branch);
    for (int k = 0; k < 6 && objects < 50; ++k, ++objects) fill(world.CreateObject("Leaf", &branch));
  }
  return root;
}

void BM_SpawnTemplate(benchmark::State& state) {
  Booted booted(1);
  platform::World& world = booted.runtime->GetWorld();
  platform::GameObject& shelf = world.CreateInactiveObject("Shelf");
  platform::GameObject& templ = MakeTemplate(world, shelf);
  for (auto _ : state) {
    platform::GameObject* copy = OpalAuto::Spawn(&templ);
    benchmark::DoNotOptimize(copy);
    // Destroying the copy is part of the measured time, and it keeps copies from piling up across
    // iterations.
    world.DestroyImmediate(*copy);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SpawnTemplate)->Unit(benchmark::kMicrosecond);

void BM_PoolAssignRelease(benchmark::State& state) {
  Booted booted(1);
  platform::World& world = booted.runtime->GetWorld();
  platform::GameObject& shelf = world.CreateInactiveObject("Shelf");
  platform::GameObject& templ = MakeTemplate(world, shelf);
  platform::GameObject& owner = world.CreateObject("Owner");
  COpalObjectPool pool;
  pool.SetOwner(&owner);
  pool.SetPrefab(&templ);
  // One round before timing keeps the cost of the very first Assign out of the figure.
  pool.Release(pool.Assign());
  for (auto _ : state) {
    // As a caller uses it: the item is shown, then handed back.
    platform::GameObject* item = pool.Assign();
    world.SetActive(*item, true);
    pool.Release(item);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PoolAssignRelease)->Unit(benchmark::kMicrosecond);

}  // namespace
