#include "game/boot/boot_scene_loaders.h"

#include "game/shell/town_game.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/opal_screen_system.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/boot/town_logic.h"
#include "platform/content/assets.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"

namespace {

// The NPC table, held with the town like the two tables of the header:
// the characters are made from the rows it has.
constexpr const char* kNpcInfoData = "Assets/Contents/Remote/ScriptDatas/NpcInfoData";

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

std::string CTownSceneLoader::DistrictSceneName(TownDistrictID district) {
  switch (district) {
    case TownDistrictID::SorvelFrontYard: return "SorvelFrontYard";
    case TownDistrictID::Sorvel: return "Sorvel";
    case TownDistrictID::Market: return "Market";
    case TownDistrictID::School: return "School";
  }
  return "SorvelFrontYard";
}

std::string CTownSceneLoader::DistrictScene(TownDistrictID district) {
  return "Assets/Contents/Local/Scenes/" + DistrictSceneName(district);
}

// The town's entry: the empty scene, the town and its interface singles and
// additives, then the district's, behind the timeline screen. The town is
// set up before the screen hides; the enter-town sequence starts once the
// job has ended, so none of its popups opens under the screen.
class CTownLoader final : public CPomeloScreenSceneLoader {
 public:
  std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::TOWN); }

  void Load() {
    CTownSceneLoader::m__loadedDistrict = TownGame::District;
    IOpalSceneJobBuilderPtr job = newJobBuilder();
    job->Single(CTownSceneLoader::kEmptyScene);
    job->Single(CTownSceneLoader::kTownScene);
    job->Additive(CTownSceneLoader::kTownUIScene);
    job->Additive(CTownSceneLoader::DistrictScene(TownGame::District));
    startLoad(std::move(job));
  }

 protected:
  std::string loadingUIAddress() const override { return CTownSceneLoader::kTimelineLoadingUI; }
  bool stopsMusic() const override { return true; }
  bool waitsForScreenReady() const override { return true; }

  // The tutorial's list of pending steps is built behind the screen, before
  // any scene of the town exists.
  bool shownSteps() override {
    if (const auto& shown = CTownSceneLoader::m__onShownLoadingUI) shown();
    return true;
  }
  // Once the empty scene has replaced the previous single scene, the town's
  // resource set takes over from the one before it.
  bool onProgressEnd(int jobIndex) override {
    if (jobIndex != 0 || HasGivenUp()) return true;
    runCo(co_resourceStep());
    return false;
  }
  // After the wait on the resource manager, so the town's scene content
  // (the walkable ground) is in before the player is placed on it.
  platform::Routine closingSteps() override {
    if (CTownSceneLoader::m__onEnterTown) CTownSceneLoader::m__onEnterTown();
    // The saved choice of town music; the town's own track when none is saved.
    if (SoundManager* sound = SoundManager::DInst()) {
      const std::string saved = PomeloGame::__IsExist() ? PomeloGame::FW()->TownBgmName() : SoundManager::kTownBGM;
      sound->PlayBGMAsync(SoundManager::IsCatalogueTrack(saved) ? saved : SoundManager::kTownBGM);
    }
    handOverToWitchWorld();
    co_return;
  }
  // The sequence's hold is taken in the same call that gives the loader's
  // back, so no frame sees input open before the sequence has run.
  void doneSteps() override {
    if (OpalScreenSystemCore::__IsExist()) OpalScreenSystemCore::FW()->LockInputArea();
  }

 private:
  platform::Routine co_resourceStep() {
    const std::shared_ptr<CPomeloScreenSceneLoader> keep = self();
    IOpalResGroupManager& groups = OpalRes::GMgr();
    groups.SwapSingleResources();
    groups.CheckInSingle(CTownSceneLoader::kTownNPCGroup);
    groups.LoadSingle();
    groups.SingleAssetAsyncT<platform::TextAsset>(CTownSceneLoader::kMatchAssistInfo);
    groups.SingleAssetAsyncT<platform::TextAsset>(CTownSceneLoader::kTownMiniGameWitch);
    groups.SingleAssetAsyncT<platform::TextAsset>(kNpcInfoData);
    platform::WaitUntil loaded{[] { return OpalRes::GMgr().IsDone(); }};
    co_yield std::move(loaded);
    if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
    groups.UnloadPrevious();
    notifyProgressEnd();
  }

  // Back from a witch-world stage with the world open, the screen stays up
  // for the witch world's loader: this job ends without hiding it, and the
  // enter-town sequence runs only its finish.
  void handOverToWitchWorld() {
    const CTownSceneLoader::WitchHooks& witch = CTownSceneLoader::m__witchHooks;
    if (!witch.fromWitchStage || !witch.fromWitchStage()) return;
    if (!witch.isOpen || !witch.isOpen() || !witch.comeFromMatch) return;
    const platform::Ref<OpalLoadingUICtrl> screen = m_loadingUI;
    if (screen.Get() == nullptr) return;
    m_loadingUI = {};
    CEnterTownSequence::__SetFinishOnly(true);
    if (Owes(NotiFlags::DONE)) notifyDone();
    witch.comeFromMatch(screen);
  }
};

// A district change: the new district's scene comes in additively behind
// the fade screen, the old one goes as the screen is up.
class CDistrictLoader final : public CPomeloScreenSceneLoader {
 public:
  std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::DISTRICT); }

  void Load(TownDistrictID target) {
    m_prev = CTownSceneLoader::m__loadedDistrict;
    TownGame::District = target;
    CTownSceneLoader::m__loadedDistrict = target;
    IOpalSceneJobBuilderPtr job = newJobBuilder();
    job->Additive(CTownSceneLoader::DistrictScene(target));
    startLoad(std::move(job));
  }

 protected:
  std::string loadingUIAddress() const override { return CTownSceneLoader::kFadeLoadingUI; }

  bool onBegin() override {
    if (const auto& begin = CTownSceneLoader::m__districtHooks.onBegin) begin();
    return CPomeloScreenSceneLoader::onBegin();
  }
  bool shownSteps() override {
    const std::string name = CTownSceneLoader::DistrictSceneName(m_prev);
    OpalSceneSYS::UnloadSceneAsync(name);
    OpalRes::GMgr().UnloadAdditive(name);
    return true;
  }
  platform::Routine setupSteps() override {
    if (const auto& changed = CTownSceneLoader::m__districtHooks.onChanged) changed(TownGame::District);
    co_return;
  }
  void doneSteps() override {
    if (const auto& done = CTownSceneLoader::m__districtHooks.onDone) done();
  }

 private:
  TownDistrictID m_prev = TownDistrictID::SorvelFrontYard;
};

void CTownSceneLoader::__Load() {
  TownGame::PrepareEntry(PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().MatchStage + 1 : 1);
  std::make_shared<CTownLoader>()->Load();
}

void CTownSceneLoader::__ChangeDistrict(TownDistrictID targetDistrict) {
  std::make_shared<CDistrictLoader>()->Load(targetDistrict);
}
