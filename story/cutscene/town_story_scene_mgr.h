#pragma once
// The town's story scenes outside the tutorial: a character's short speech
// when the player meets it, and a town event scene named by a key. Each
// manager loads the scene's text table, opens the scene over the town
// (input locked and the town in its cut-scene state meanwhile), and when
// the scene's cut scene ends puts the town back behind the full-screen
// cover: camera, music, balloons and the town's state.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_singleton.h"
#include "framework/foundation/delegates.h"
#include "game/shell/item_tables.h"
#include "game/shell/user_enums.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/routine/scheduler.h"
#include "story/cutscene/cut_scene_mgr.h"

// What the story scenes ask of the running town. The town stands above
// this library, so the game installs an implementation that asks the town
// loaded at the time; while none is installed every request does nothing.
class ITownStoryServices {
 public:
  virtual ~ITownStoryServices() = default;
  // The town's cut-scene state (its state word's bit and its announcement).
  virtual void CutSceneON() = 0;
  virtual void CutSceneOFF() = 0;
  // The town camera's controller, and the town's main camera object.
  virtual void CameraON() = 0;
  virtual void CameraOFF() = 0;
  virtual void SetMainCameraActive(bool active) = 0;
  virtual void HideBalloons() = 0;
  virtual void ShowBalloons() = 0;

  static ITownStoryServices* Get() { return s_current.get(); }
  static void Set(std::unique_ptr<ITownStoryServices> services) { s_current = std::move(services); }

 private:
  static inline std::unique_ptr<ITownStoryServices> s_current;
};

// One character's speech scenes.
struct NPCSpeechMsgTableData {
  struct Data {
    std::int32_t Index = 0;
    std::string SceneName;
    FIELDS(Index, SceneName)
  };
  std::vector<Data> list;
  FIELDS(list)
};

struct PersistentTownEventSceneData {
  std::vector<PersistentTownEventSceneInfo> TownEventScenesInfos;
  FIELDS(TownEventScenesInfos)
};

class TownNPCSpeechMgr final : public OpalSingletonBehaviour<TownNPCSpeechMgr>, public ICutSceneLogicHelper {
 public:
  static constexpr const char* _TABLE_ASSET_FMT = "Assets/Contents/Remote/ScriptDatas/NPCSpeechTBL_{0}.asset";
  static constexpr const char* LocalizingFolder = "Assets/Contents/Remote/Town/CutScene/Localization/NPCSpeech";

  // Tells `callback` false at once while a speech row is chosen (from the
  // speech table's arrival until the speech has closed or been cancelled).
  void Play(NPCKind npcKind, VoidDelegate<bool> callback);
  // The speech's cut scene has ended; nothing without a current speech.
  void Close();
  const CutSceneTexts* Datas() const override { return m_localizedDatas ? &*m_localizedDatas : nullptr; }
  const std::optional<NPCSpeechMsgTableData::Data>& CurrentData() const { return m_currentData; }

 protected:
  void initialize() override;
  void onDestroy() override;

 private:
  platform::Routine co_play();
  platform::Routine co_close();
  void cancel();

  std::optional<CutSceneTexts> m_localizedDatas;
  NPCKind m_npcKind = kNoNPCKind;
  std::optional<NPCSpeechMsgTableData::Data> m_currentData;
  VoidDelegate<bool> m_callback;
  bool m_inputLocked = false;
};

class TownEventSceneMgr final : public OpalSingletonBehaviour<TownEventSceneMgr>, public ICutSceneLogicHelper {
 public:
  static constexpr const char* _TABLE_ASSET = "Assets/Contents/Remote/ScriptDatas/TownEventSceneTBL.asset";
  static constexpr const char* _LOCALIZING_FOLDER = "Assets/Contents/Remote/Town/CutScene/Localization/TownEventScene";

  // `call` hears true once the scene has closed and the town is back,
  // false when nothing was shown; a load while one runs is refused.
  void LoadScene(const std::string& key, VoidDelegate<bool> call = {});
  void Close();
  const CutSceneTexts* Datas() const override { return m_localizedDatas ? &*m_localizedDatas : nullptr; }
  const std::optional<PersistentTownEventSceneInfo>& CurrentInfo() const { return m_curInfo; }
  bool IsRunning() const { return m_running; }

 protected:
  void initialize() override;
  void onDestroy() override;
  void onCleanup() override;

 private:
  platform::Routine co_load(std::string key);
  platform::Routine co_close();
  void abort();
  void end(bool shown);

  std::optional<PersistentTownEventSceneInfo> m_curInfo;
  std::optional<CutSceneTexts> m_localizedDatas;
  VoidDelegate<bool> m_call;
  bool m_running = false;
  bool m_inputLocked = false;
};

void RegisterTownStorySceneTypes();
