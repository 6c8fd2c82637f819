#pragma once
// A booted framework over a content folder the test writes: templates that
// carry a `Pin`, sprites, and labels for groups.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "framework/app/resources/opal_res.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

class Pin : public platform::Component {};
class Other : public platform::Component {};

class ContentFrameworkTest : public ::testing::Test {
 protected:
  explicit ContentFrameworkTest(int loadFrames = 2) : folder("framework"), m_loadFrames(loadFrames) {}

  // Adds entries, then boots; tests call it once from their body or SetUp.
  // A remote base makes the catalogue name a server for remote content.
  void Boot(const std::string& remoteBase = {}) {
    folder.Save(remoteBase);
    platform::ComponentRegistry::Register<Pin>("Pin");
    platform::ComponentRegistry::Register<Other>("Other");
    RegisterFrameworkTypes();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    runtime->Content().SetOptions({.loadFrames = m_loadFrames});
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    log.Clear();
  }

  void AddTemplate(const std::string& address, std::vector<std::string> labels = {}, const char* comp = "Pin") {
    const std::string name = address.substr(address.rfind('/') + 1);
    folder.Add(address, "Prefab", "prefabs/" + name + ".json", ContentFolder::Template(name, {comp}), std::move(labels));
  }
  void AddSprite(const std::string& address, std::vector<std::string> labels = {}) {
    const std::string name = address.substr(address.rfind('/') + 1);
    folder.Add(address, "Sprite", "sprites/" + name + ".png", ContentFolder::Png(4, 4), std::move(labels));
  }

  platform::ContentService& Content() { return runtime->Content(); }
  COpalResourceManager& RMgr() { return OpalRes::__RMgrCore(); }
  IOpalResGroupManager& GMgr() { return OpalRes::GMgr(); }

  ContentFolder folder;
  std::unique_ptr<platform::Runtime> runtime;
  LogRecorder log;

 private:
  int m_loadFrames;
};
