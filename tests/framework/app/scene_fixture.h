#pragma once
// A booted framework over scene files the test writes into a folder of its
// own: scenes "Scenes/<Name>" (file "<name>.json") that scene jobs and the
// scene manager load by address.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/runtime/runtime.h"
#include "tests/framework/app/fixture.h"
#include "tests/support/log_recorder.h"

class SceneFixture : public ::testing::Test {
 protected:
  SceneFixture() {
    char pattern[] = "/tmp/pomelo_scenes_XXXXXX";
    m_dir = mkdtemp(pattern);
  }
  ~SceneFixture() override {
    runtime.reset();
    std::filesystem::remove_all(m_dir);
  }

  // A scene whose top-level objects are `objects` (a JSON array).
  void AddScene(const std::string& name, const std::string& objects) {
    m_scenes[name] = objects;
  }

  // Writes the folder, makes the runtime and runs the two start-up hooks.
  void Boot(int sceneLoadFrames = 0) {
    std::string entries;
    for (const auto& [name, objects] : m_scenes) {
      std::string file = name;
      for (char& c : file) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::ofstream(m_dir / (file + ".json")) << R"({"objects": )" << objects << "}";
      if (!entries.empty()) entries += ",";
      entries += R"({"address": "Scenes/)" + name + R"(", "type": "Scene", "file": ")" + file + R"(.json"})";
    }
    std::ofstream(m_dir / "catalog.json") << R"({"entries": [)" << entries << "]}";
    Steps().clear();
    RegisterFrameworkTypes();
    platform::RuntimeOptions options;
    options.contentDir = m_dir;
    options.sceneLoadFrames = sceneLoadFrames;
    runtime = std::make_unique<platform::Runtime>(options);
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    log.Clear();
  }

  platform::World& World() { return runtime->GetWorld(); }
  platform::SceneManager& Scenes() { return runtime->Scenes(); }
  void Step(int frames = 1) { runtime->Step(frames); }
  std::int64_t Frame() const { return platform::Time::FrameCount(); }
  // The loaded scene of that name, or kInvalidScene.
  platform::SceneHandle SceneNamed(const std::string& name) {
    const platform::SceneInfo* info = Scenes().FindByName(name);
    return info ? info->handle : platform::kInvalidScene;
  }
  platform::SceneHandle LoadNow(const std::string& name, platform::LoadSceneMode mode) {
    const auto scene = Scenes().LoadNow("Scenes/" + name, mode);
    EXPECT_TRUE(scene.has_value()) << name;
    return scene.value_or(platform::kInvalidScene);
  }

  LogRecorder log;
  std::unique_ptr<platform::Runtime> runtime;

 private:
  std::filesystem::path m_dir;
  std::map<std::string, std::string> m_scenes;
};
