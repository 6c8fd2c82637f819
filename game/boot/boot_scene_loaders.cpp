#include "game/boot/boot_scene_loaders.h"

#include "game/shell/town_game.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/ui/opal_screen_system.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"

namespace {

// One plain job over a list of (single?, address) steps.
class CBootLoader final : public CPomeloPlainSceneLoader {
 public:
  CBootLoader(SceneLoaderIDs id, std::vector<std::pair<bool, std::string>> steps, std::function<void()> done)
      : m_id(id), m_steps(std::move(steps)), m_done(std::move(done)) {}

  std::int32_t ID() const override { return static_cast<std::int32_t>(m_id); }

  void Load() {
    IOpalSceneJobBuilderPtr job = newJobBuilder();
    for (const auto& [single, address] : m_steps) {
      if (single) {
        job->Single(address);
      } else {
        job->Additive(address);
      }
    }
    startLoad(std::move(job));
  }

 protected:
  void doneSteps() override {
    if (m_done) m_done();
  }

 private:
  SceneLoaderIDs m_id;
  std::vector<std::pair<bool, std::string>> m_steps;
  std::function<void()> m_done;
};

void Run(SceneLoaderIDs id, std::vector<std::pair<bool, std::string>> steps, std::function<void()> done = {}) {
  std::make_shared<CBootLoader>(id, std::move(steps), std::move(done))->Load();
}

}  // namespace

void CPatchSceneLoader::__Load() { Run(SceneLoaderIDs::PATCH, {{true, kScene}}); }

void CTitleForPatchLoader::__LoadForPatch(std::function<void()> onDone) {
  Run(SceneLoaderIDs::TITLE, {{false, kScene}}, std::move(onDone));
}

void CCreateUserSceneLoader::Load() { Run(SceneLoaderIDs::CREATE_USER, {{true, kScene}}); }

void CTownSceneLoader::__Load() {
  TownGame::PrepareEntry(PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().MatchStage + 1 : 1);
  // The sequence's hold is taken in the same call that gives the loader's
  // back, so no frame sees input open before the sequence has run.
  Run(SceneLoaderIDs::TOWN,
      {{true, kEmptyScene}, {true, kTownScene}, {false, kTownUIScene}, {false, kDistrictScene}}, [] {
        if (m__onEnterTown) m__onEnterTown();
        if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
        // The saved choice of town music; the town's own track when none is saved.
        if (SoundManager* sound = SoundManager::DInst()) {
          sound->PlayBGMAsync(PomeloGame::__IsExist() ? PomeloGame::FW()->TownBgmName() : SoundManager::kTownBGM);
        }
      });
}
