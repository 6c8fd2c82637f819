// Scenes by address: loads that take frames (or none), activation on its
// own, single loads replacing scenes, unloads and the two notifications.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/object/component_registry.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/log_recorder.h"

namespace {

using Lines = std::vector<std::string>;

// A function-local static outlives each test, so the tests of this process share one list and
// SetUp has to clear it.
Lines& Journal() {
  static Lines lines;
  return lines;
}

// The scene files below name this type "Recorder", so the lines carry the object name read from
// the file, such as "InA.Awake".
class Recorder : public platform::Component {
 public:
  void Awake() override { Journal().push_back(GetGameObject().Name() + ".Awake"); }
  void OnEnable() override { Journal().push_back(GetGameObject().Name() + ".OnEnable"); }
  void OnDestroy() override { Journal().push_back(GetGameObject().Name() + ".OnDestroy"); }
};

class Scenes : public ::testing::Test {
 protected:
  // The type is registered before a test loads a scene that names it. A failed ASSERT here keeps
  // the test body from running.
  void SetUp() override {
    Journal().clear();
    platform::ComponentRegistry::Register<Recorder>("Recorder");
    // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and not
    // a pointer to a literal.
    char pattern[] = "/tmp/pomelo_scene_XXXXXX";
    m_dir = mkdtemp(pattern);
    Write("catalog.json", R"({"entries": [
        {"address": "Scenes/A", "type": "Scene", "file": "a.json"},
        {"address": "Scenes/B", "type": "Scene", "file": "b.json"},
        {"address": "Scenes/C", "type": "Scene", "file": "c.json"},
        {"address": "Scenes/Bad", "type": "Scene", "file": "bad.json"}]})");
    for (const char* name : {"A", "B", "C"}) {
      // Adding 32 lowers an ASCII capital: 'A' is 65 and becomes 97, 'a', which gives "a.json" as
      // the catalogue spells it. The object in it is named "InA".
      Write(std::string(1, static_cast<char>(name[0] + 32)) + ".json",
            std::string(R"({"objects": [{"name": "In)") + name + R"(", "components": [{"type": "Recorder"}]}]})");
    }
    // No test registers "Nope", so this file parses but its scene cannot be built.
    Write("bad.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    std::string error;
    ASSERT_TRUE(catalog.Load(m_dir, &error)) << error;
    // These two listeners subscribe before any that a test adds, so their lines come first in the
    // journal.
    scenes.SceneLoaded().Add([](const platform::SceneInfo& s, platform::LoadSceneMode m) {
      Journal().push_back("loaded " + s.name + " " + platform::ToString(m));
    });
    scenes.SceneUnloaded().Add([](const platform::SceneInfo& s) { Journal().push_back("unloaded " + s.name); });
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  void Write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }

  // Frames as the runtime runs them: the scene-events phase ends each.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) scenes.RunSceneEvents();
  }

  // The order of the members matters: the scene manager is built from the world and the catalogue,
  // so it comes after them and is destroyed before them. The log recorder stands ahead of the
  // world and outlives it.
  std::filesystem::path m_dir;
  LogRecorder log;
  platform::World world;
  platform::ContentCatalog catalog;
  platform::SceneManager scenes{world, catalog};
};

}  // namespace

// With 3 frames the inner loop sees 1/3 and 2/3 and one more frame completes the load. With 1 the
// loop is skipped, and with 0 the load is done when LoadAsync returns.
TEST_F(Scenes, ALoadTakesItsFramesThenWaitsForActivation) {
  for (const int frames : {0, 1, 3}) {
    Journal().clear();
    scenes.SetLoadFrames(frames);
    const auto load = scenes.LoadAsync("Scenes/A", platform::LoadSceneMode::Additive, false, 100);
    EXPECT_EQ(load->IsDone(), frames == 0) << frames;
    for (int f = 1; f < frames; ++f) {
      Frames(1);
      EXPECT_FALSE(load->IsDone()) << frames;
      EXPECT_FLOAT_EQ(load->PercentComplete(), static_cast<float>(f) / static_cast<float>(frames));
    }
    Frames(frames == 0 ? 0 : 1);
    ASSERT_TRUE(load->IsDone()) << frames;
    EXPECT_EQ(load->Status(), platform::SceneOpStatus::Succeeded);
    EXPECT_FLOAT_EQ(load->PercentComplete(), 1.0f);
    const platform::SceneInfo* info = scenes.Find(load->Scene());
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(scenes.IsValid(load->Scene()));
    // A finished load already has a valid scene handle, but the scene counts as loaded only once
    // it is activated.
    EXPECT_FALSE(info->isLoaded);
    Frames(2);
    EXPECT_TRUE(Journal().empty()) << "no hook before activation";
    const auto activation = scenes.Activate(load);
    // Asking again returns the operation already pending, so the scene is not activated twice.
    EXPECT_EQ(scenes.Activate(load), activation);
    // Activation waits for the next scene-events phase even when the load itself took no frames.
    EXPECT_FALSE(activation->IsDone());
    Frames(1);
    EXPECT_TRUE(activation->IsDone());
    EXPECT_EQ(Journal(), (Lines{"InA.Awake", "InA.OnEnable", "loaded A Additive"})) << frames;
    EXPECT_TRUE(scenes.Find(load->Scene())->isLoaded);
    // The scene goes before the next round, which loads the same address again and expects the
    // same journal.
    ASSERT_TRUE(scenes.Unload(load->Scene()));
  }
}

TEST_F(Scenes, ASingleActivationUnloadsEveryLoadedSceneButThePersistentOne) {
  scenes.SetLoadFrames(0);
  ASSERT_TRUE(scenes.LoadNow("Scenes/A", platform::LoadSceneMode::Single));
  ASSERT_TRUE(scenes.LoadNow("Scenes/B", platform::LoadSceneMode::Additive));
  platform::GameObject& keeper = world.CreateObject("keeper");
  world.DontDestroyOnLoad(keeper);
  Journal().clear();
  const auto load = scenes.LoadAsync("Scenes/C", platform::LoadSceneMode::Single, true);
  // Even with zero load frames and activation on load, nothing is torn down inside the call. The
  // old scenes stay until the next scene-events phase.
  EXPECT_TRUE(Journal().empty());
  Frames(1);
  // The old scenes go in the order they were loaded, each destroying its objects before its
  // notification, and only then does the new scene wake.
  EXPECT_EQ(Journal(), (Lines{"InA.OnDestroy", "unloaded A", "InB.OnDestroy", "unloaded B", "InC.Awake",
                              "InC.OnEnable", "loaded C Single"}));
  EXPECT_EQ(world.ActiveScene(), load->Scene());
  // The persistent scene still holds the keeper but is not part of this count.
  EXPECT_EQ(scenes.SceneCount(), 1);
  EXPECT_NE(world.FindRootObject(platform::kPersistentScene, "keeper"), nullptr);
  EXPECT_FALSE(scenes.UnloadAsync(platform::kPersistentScene)->Status() == platform::SceneOpStatus::Succeeded);
}

TEST_F(Scenes, ListenersAreCalledInSubscriptionOrder) {
  scenes.SetLoadFrames(0);
  scenes.SceneUnloaded().Add([](const platform::SceneInfo&) { Journal().push_back("second"); });
  scenes.SceneUnloaded().Add([](const platform::SceneInfo&) { Journal().push_back("third"); });
  const auto a = scenes.LoadNow("Scenes/A", platform::LoadSceneMode::Additive);
  Journal().clear();
  scenes.Unload(*a);
  EXPECT_EQ(Journal(), (Lines{"InA.OnDestroy", "unloaded A", "second", "third"}));
}

// Both kinds of failure, an unknown address and a scene that cannot be built, are held back until
// the load's frames have passed. After one of the two frames there is neither a result nor an
// error line.
TEST_F(Scenes, FailedLoadsAreDoneAndFailedAfterTheirFrames) {
  scenes.SetLoadFrames(2);
  const auto unknown = scenes.LoadAsync("Scenes/Nowhere", platform::LoadSceneMode::Additive, false);
  const auto bad = scenes.LoadAsync("Scenes/Bad", platform::LoadSceneMode::Additive, true);
  Frames(1);
  EXPECT_FALSE(unknown->IsDone());
  EXPECT_EQ(log.ErrorCount(), 0);
  Frames(1);
  for (const auto& load : {unknown, bad}) {
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Status(), platform::SceneOpStatus::Failed);
    EXPECT_EQ(load->Scene(), platform::kInvalidScene);
  }
  EXPECT_EQ(log.ErrorCount(), 2);
  EXPECT_EQ(log.Count("no such address in the catalogue"), 1);
  EXPECT_EQ(log.Count("unknown component type \"Nope\""), 1);
  // This load asked for activation, so its activation operation fails along with it. Activating
  // the other failed load by hand also yields a failed operation, not a null one.
  EXPECT_EQ(bad->Activation()->Status(), platform::SceneOpStatus::Failed);
  EXPECT_EQ(scenes.Activate(unknown)->Status(), platform::SceneOpStatus::Failed);
  EXPECT_EQ(world.ObjectCount(), 0u);
}

// The low-priority load is requested first, so request order alone would give "low", "high".
TEST_F(Scenes, LoadsDueInOneFrameCompleteByPriority) {
  scenes.SetLoadFrames(1);
  Lines order;
  const auto low = scenes.LoadAsync("Scenes/A", platform::LoadSceneMode::Additive, false, 0);
  const auto high = scenes.LoadAsync("Scenes/B", platform::LoadSceneMode::Additive, false, 100);
  low->OnCompleted([&](const platform::SceneOperation&) { order.push_back("low"); });
  high->OnCompleted([&](const platform::SceneOperation&) { order.push_back("high"); });
  Frames(1);
  EXPECT_EQ(order, (Lines{"high", "low"}));
  // A callback added to an operation that is already done runs inside OnCompleted, with no frame
  // in between.
  high->OnCompleted([&](const platform::SceneOperation&) { order.push_back("late"); });
  EXPECT_EQ(order.back(), "late");
}

TEST_F(Scenes, UnloadsTakeTheirFramesThenRaiseTheNotification) {
  for (const int frames : {0, 2}) {
    scenes.SetLoadFrames(0);
    const auto a = scenes.LoadNow("Scenes/A", platform::LoadSceneMode::Additive);
    // The load frame count governs unloads too. It is set after LoadNow so that only the unload
    // takes these frames.
    scenes.SetLoadFrames(frames);
    Journal().clear();
    const auto unload = scenes.UnloadAsync(*a);
    EXPECT_EQ(unload->IsDone(), frames == 0);
    Frames(frames);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_EQ(unload->Status(), platform::SceneOpStatus::Succeeded);
    EXPECT_EQ(Journal(), (Lines{"InA.OnDestroy", "unloaded A"})) << frames;
    EXPECT_FALSE(scenes.IsValid(*a));
  }
  // The count is still 2 from the last round and no frame is run, so an unknown handle fails at
  // once.
  EXPECT_EQ(scenes.UnloadAsync(12345)->Status(), platform::SceneOpStatus::Failed);
}

TEST_F(Scenes, AnOperationOfAnotherRuntimeIsRefused) {
  scenes.SetLoadFrames(0);
  platform::World otherWorld;
  platform::SceneManager other(otherWorld, catalog);
  const auto foreign = other.LoadAsync("Scenes/A", platform::LoadSceneMode::Additive, false);
  // Makes the fixture's world the current one again after the second world was set up, before the
  // fixture's manager is used.
  platform::World::SetCurrent(&world);
  EXPECT_EQ(scenes.Activate(foreign)->Status(), platform::SceneOpStatus::Failed);
  EXPECT_EQ(log.Count("Reject, not a load of this runtime"), 1);
}

TEST_F(Scenes, TheLastLoadedSceneStaysAndTheActiveSceneMovesOn) {
  scenes.SetLoadFrames(0);
  // The single load leaves A as the only loaded scene, and B joins it. Once A is gone, B is the
  // last one and cannot be unloaded.
  const auto a = scenes.LoadNow("Scenes/A", platform::LoadSceneMode::Single);
  const auto b = scenes.LoadNow("Scenes/B", platform::LoadSceneMode::Additive);
  EXPECT_EQ(world.ActiveScene(), *a);
  EXPECT_TRUE(scenes.Unload(*a));
  EXPECT_EQ(world.ActiveScene(), *b) << "new objects go to a scene still loaded";
  // Cleared so that the count of 2 covers just the two refusals that follow, one from each form of
  // unload.
  log.Clear();
  EXPECT_FALSE(scenes.Unload(*b));
  EXPECT_EQ(scenes.UnloadAsync(*b)->Status(), platform::SceneOpStatus::Failed);
  EXPECT_EQ(log.Count("Reject, the last loaded scene stays"), 2);
  EXPECT_TRUE(scenes.IsValid(*b));
  // A single load still replaces it.
  const auto c = scenes.LoadNow("Scenes/C", platform::LoadSceneMode::Single);
  EXPECT_FALSE(scenes.IsValid(*b));
  EXPECT_EQ(world.ActiveScene(), *c);
}

// A scene names the clips its references use, as a template does: each is
// read with the scene and goes when the scene is unloaded; a reference the
// catalogue cannot answer with a clip fails the load with one line.
namespace {

// FIELDS makes the member settable by name, which is how the "clip" entry under "fields" in the
// scene file reaches it.
class ClipHolder : public platform::Component {
 public:
  platform::Ref<platform::AudioClip> clip;
  FIELDS(clip)
};

// A short 16-bit mono WAVE: its header and four silent samples.
std::string TinyWave() {
  std::string bytes = "RIFF";
  // Writes the lowest byte first, as WAVE requires, whatever the host's byte order: 44 becomes 2c
  // 00 00 00.
  const auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto u16 = [&](std::uint16_t v) {
    for (int i = 0; i < 2; ++i) bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  // The size of all that follows this field: 4 for "WAVE", 24 for the format chunk and 8 for the
  // data chunk's header make 36, plus 8 bytes of samples.
  u32(36 + 8);
  bytes += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(22050);
  // Bytes per second: 22050 samples of one channel at 2 bytes each. A change to the rate, channels
  // or sample width must be carried into this and the block size after it.
  u32(44100);
  u16(2);
  u16(16);
  bytes += "data";
  u32(8);
  bytes.append(8, '\0');
  return bytes;
}

}  // namespace

TEST_F(Scenes, AScenesClipsAreReadWithItAndGoWithIt) {
  platform::ComponentRegistry::Register<ClipHolder>("ClipHolder");
  // Replaces the fixture's catalogue file, so the catalogue has to be loaded again below before
  // these addresses can be used.
  Write("catalog.json", R"({"entries": [
      {"address": "Scenes/Heard", "type": "Scene", "file": "heard.json"},
      {"address": "Scenes/Unknown", "type": "Scene", "file": "unknown.json"},
      {"address": "Scenes/NotAClip", "type": "Scene", "file": "not_a_clip.json"},
      {"address": "Scenes/BadClip", "type": "Scene", "file": "bad_clip.json"},
      {"address": "Sounds/Beep", "type": "AudioClip", "file": "beep.wav"},
      {"address": "Sounds/Broken", "type": "AudioClip", "file": "broken.wav"}]})");
  Write("beep.wav", TinyWave());
  Write("broken.wav", "not a wave");
  const auto holding = [](const char* address) {
    return std::string(R"({"objects": [{"name": "H", "components": [{"type": "ClipHolder", "fields": {"clip": {"asset": ")") +
           address + R"("}}}]}]})";
  };
  Write("heard.json", holding("Sounds/Beep"));
  Write("unknown.json", holding("Sounds/Nowhere"));
  // The address exists but belongs to a scene entry, so this fails on the entry's type. The next
  // one has the right type and fails on the file's contents.
  Write("not_a_clip.json", holding("Scenes/Heard"));
  Write("bad_clip.json", holding("Sounds/Broken"));
  std::string error;
  ASSERT_TRUE(catalog.Load(m_dir, &error)) << error;
  scenes.SetLoadFrames(0);

  const auto heard = scenes.LoadNow("Scenes/Heard", platform::LoadSceneMode::Additive);
  ASSERT_TRUE(heard.has_value());
  ClipHolder* holder = nullptr;
  world.ForEachRoot([&](platform::GameObject& root) {
    if (root.Name() == "H") holder = root.GetComponent<ClipHolder>();
  });
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->clip.Get(), nullptr);
  EXPECT_EQ(holder->clip->Name(), "Beep");
  // Taken while the holder is alive: the unload destroys it, so afterwards the clip can only be
  // looked up by its id.
  const platform::ObjectId clip = holder->clip->Id();
  scenes.UnloadAsync(*heard);
  EXPECT_EQ(world.Resolve(clip), nullptr) << "the clip went with its scene";
  EXPECT_EQ(log.ErrorCount(), 0);

  const struct {
    const char* scene;
    const char* line;
  } refused[] = {
      {"Scenes/Unknown", "asset \"Sounds/Nowhere\": expected the address of an AudioClip entry"},
      {"Scenes/NotAClip", "asset \"Scenes/Heard\": expected the address of an AudioClip entry"},
      {"Scenes/BadClip", "broken.wav: "},
  };
  for (const auto& c : refused) {
    // A fresh recorder for each case, so the expected single error does not include those of
    // earlier cases.
    LogRecorder lines;
    EXPECT_FALSE(scenes.LoadNow(c.scene, platform::LoadSceneMode::Additive).has_value()) << c.scene;
    EXPECT_EQ(lines.ErrorCount(), 1) << c.scene;
    EXPECT_EQ(lines.Count(c.line), 1) << c.scene;
    // The count covers the whole world. It can be zero because the scene that loaded well was
    // unloaded above.
    EXPECT_EQ(world.ObjectCount(), 0u) << c.scene << ": nothing is left of a refused scene";
  }
}
