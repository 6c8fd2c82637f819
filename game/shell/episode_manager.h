#pragma once
// The story's episodes and chapters: the episode table (loaded in the
// configuration pass and kept), each chapter's number within its episode,
// and a chapter's play: its texts are loaded, then its cut scene through
// the episode scene loader, with the listener told each step.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/core/opal_framework.h"
#include "game/shell/scene_loaders.h"
#include "game/shell/story_tables.h"
#include "platform/routine/routine.h"

class IEpisodeListener {
 public:
  virtual ~IEpisodeListener() = default;
  virtual void OnPreLoadLocalization() = 0;
  virtual void OnLoadedLocalization(bool result) = 0;
  virtual void OnSceneJobDone() = 0;
  virtual void OnPreUnloadScene() = 0;
  virtual void OnUnloadedScene() = 0;
};

// A chapter's cut scene: "Assets/Contents/Remote/Town/CutScene/Episode/"
// + folder + "/Scenes/" + scene, the folder being the scene name up to its
// last "-" (the whole name when it has none).
class CEpisodeSceneLoader {
 public:
  static constexpr const char* kLoadingUI = "Assets/Contents/Remote/UI/LoadingUI/CutSceneLoadingUI";
  static std::string ScenePath(const std::string& sceneName);
  static void Load(const PersistentChapter& chapter);

  class CLoader final : public CPomeloScreenSceneLoader {
   public:
    std::int32_t ID() const override { return static_cast<std::int32_t>(SceneLoaderIDs::EPISODE); }
    void Load(const PersistentChapter& chapter);

   protected:
    std::string loadingUIAddress() const override { return kLoadingUI; }
    bool stopsMusic() const override { return true; }
  };
};

// The server's answer to recording a chapter as seen.
enum class ClearChapterAnswer { OK, INVALID_CHAPTER, FAILED };
// The server operation that records it; the protocol installs it, since it
// stands above the shell.
using ClearChapterOperation = std::function<platform::Routine(VoidDelegate<ClearChapterAnswer>)>;

class EpisodeManager : public OpalStaticFWComponent<EpisodeManager> {
 public:
  static constexpr const char* kSaveFailed = "#ID_EPISODE_DB_SAVE_FAILD";
  static constexpr const char* kSaveFailedInvalidChapter = "#ID_EPISODE_DB_SAVE_FAILD_INVALID_CHAPTER";

  static constexpr const char* kTable = "Assets/Contents/Remote/ScriptDatas/EpisodeTBL";
  static constexpr const char* kTextFolder = "Assets/Contents/Remote/Town/CutScene/Localization/Episode";

  const std::vector<PersistentEpisode>& GetEpisodeTable() const { return m_table.Episodes; }
  const std::vector<PersistentChapter>& GetChapterTable() const { return m_table.Chapters; }
  // The chapter's number in its episode; none for a chapter not in the table.
  std::optional<std::uint32_t> ToChapterIndex(std::uint32_t chapterUID) const;
  // The table as the configuration pass builds it.
  void Build(PersistentEpisodeData table);
  // An index outside the chapter list does nothing. The listener is kept
  // until `Clear`; it must outlive the play.
  void Play(int index, IEpisodeListener* listener);
  // The played chapter's scene goes: the listener hears `OnPreUnloadScene`
  // now and `OnUnloadedScene` once the scene and its resources are gone.
  void Close();
  // Records the chapter as seen on the server behind the busy indicator:
  // true on success; on an error a message box, whose button answers false.
  // Without the operation installed it answers false at once, logged.
  void RequestClearChapter(VoidDelegate<bool> callback);
  static void __SetClearChapterOperation(ClearChapterOperation operation) {
    m__clearChapter = std::move(operation);
  }
  const std::map<std::string, std::string>* Texts() const { return m_localizedDatas ? &*m_localizedDatas : nullptr; }
  const PersistentChapter* CurrentChapter() const { return m_curChapter ? &*m_curChapter : nullptr; }
  void Clear();

 protected:
  FWComponentType FWType() const override { return static_cast<FWComponentType>(109); }
  bool configuration() override;
  void cleanup() override;

 private:
  platform::Routine co_play(int index);
  platform::Routine co_unload();
  platform::Routine co_clearChapter(VoidDelegate<bool> callback);

  static inline ClearChapterOperation m__clearChapter;

  PersistentEpisodeData m_table;
  std::map<std::uint32_t, std::uint32_t> m_indexByEpisode;
  std::optional<std::map<std::string, std::string>> m_localizedDatas;
  std::optional<PersistentChapter> m_curChapter;
  IEpisodeListener* m_listener = nullptr;
};
