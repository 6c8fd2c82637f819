/*
 * Takes a story chapter from the table to an unloaded scene, in routines that report their steps
 * to one listener. The configuration pass parses the table and numbers the chapters; a play then
 * loads the chapter's texts in the current language and starts the additive scene job only if they
 * parsed. Closing unloads the scene named by the copy the play left in m_curChapter, so it has to
 * come before Clear. Recording a chapter as seen is separate and goes through an installed server
 * operation.
 */
#include "game/shell/episode_manager.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/scene/opal_scene_sys.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "game/shell/table_reader.h"
#include "platform/content/assets.h"
#include "platform/routine/scheduler.h"
#include "platform/text/enum_traits.h"
#include "platform/text/format.h"

namespace {

// A chapter's text table: {"list": [{"key": ..., "localize": ...}]}.
struct ChapterTextRow {
  std::string key;
  std::string localize;
  FIELDS(key, localize)
};
struct ChapterTextTable {
  std::vector<ChapterTextRow> list;
  FIELDS(list)
};

}  // namespace

std::string CEpisodeSceneLoader::ScenePath(const std::string& sceneName) {
  // "EP01-A-02" splits at its last dash, so the scene is looked for in
  // ".../Episode/EP01-A/Scenes/EP01-A-02".
  const std::size_t dash = sceneName.rfind('-');
  const std::string folder = dash == std::string::npos ? sceneName : sceneName.substr(0, dash);
  return "Assets/Contents/Remote/Town/CutScene/Episode/" + folder + "/Scenes/" + sceneName;
}

void CEpisodeSceneLoader::Load(const PersistentChapter& chapter) { std::make_shared<CLoader>()->Load(chapter); }

void CEpisodeSceneLoader::CLoader::Load(const PersistentChapter& chapter) {
  IOpalSceneJobBuilderPtr job = newJobBuilder();
  job->Additive(ScenePath(chapter.SceneName));
  startLoad(std::move(job));
}

bool EpisodeManager::configuration() {
  const platform::Ref<EpisodeManager> self(this);
  OpalRes::DisposableAssetT<platform::TextAsset>(
      kTable, VoidDelegate<COpalAssetT<platform::TextAsset>&>([self](COpalAssetT<platform::TextAsset>& handle) {
        EpisodeManager* mgr = self.Get();
        if (mgr == nullptr) return;
        const platform::TextAsset* text = handle.AssetT();
        std::string error = text == nullptr ? "the table did not load" : "";
        std::optional<PersistentEpisodeData> table;
        if (text != nullptr) table = ParseTable<PersistentEpisodeData>(text->Text(), &error);
        if (table) {
          mgr->Build(std::move(*table));
        } else {
          mgr->_ERR(std::string(".configuration(): ") + kTable + ": " + error);
        }
        // Reached after a failed load or parse too, so a bad table leaves the manager empty but
        // still ends its configuration.
        mgr->notifyDoneInConfiguration();
      }));
  // False because the work is still pending; the callback above reports its end.
  return false;
}

// Numbers chapters in one pass by comparing each with its predecessor, so an episode's chapters
// must be adjacent in the table. Chapters 11, 12 and 21 of episodes 1, 1 and 2 get 1, 2 and 1: a
// new episode restarts at 1 and leaves the counter at 2 for the next row.
void EpisodeManager::Build(PersistentEpisodeData table) {
  m_table = std::move(table);
  m_indexByEpisode.clear();
  std::uint32_t previous = 0;
  std::uint32_t counter = 0;
  for (const PersistentChapter& chapter : m_table.Chapters) {
    if (chapter.EpisodeUID == previous) {
      m_indexByEpisode[chapter.UID] = counter++;
    } else {
      m_indexByEpisode[chapter.UID] = 1;
      counter = 2;
    }
    previous = chapter.EpisodeUID;
  }
}

std::optional<std::uint32_t> EpisodeManager::ToChapterIndex(std::uint32_t chapterUID) const {
  const auto it = m_indexByEpisode.find(chapterUID);
  if (it == m_indexByEpisode.end()) return std::nullopt;
  return it->second;
}

void EpisodeManager::Play(int index, IEpisodeListener* listener) {
  m_listener = listener;
  platform::StartRoutine(*this, co_play(index));
}

platform::Routine EpisodeManager::co_play(int index) {
  if (index < 0 || index >= static_cast<int>(m_table.Chapters.size())) co_return;
  // A copy, so the play and the later unload do not depend on the table's storage.
  m_curChapter = m_table.Chapters[static_cast<std::size_t>(index)];
  if (m_listener != nullptr) m_listener->OnPreLoadLocalization();
  // Texts() gives null from here until the new texts are in, never the previous chapter's.
  m_localizedDatas.reset();
  const platform::SystemLanguage language = LocalizationSystemCore::__IsExist()
                                                ? LocalizationSystemCore::FW()->CurrentLanguage()
                                                : platform::SystemLanguage::English;
  const std::string address = platform::Format("{0}/Chapter{1}/{2}", kTextFolder, m_curChapter->UID,
                                               platform::EnumToString(language));
  // Shared with the load's callback, which may fill it while this routine is suspended; it stays
  // empty when the asset is missing or does not parse.
  auto loaded = std::make_shared<std::optional<std::map<std::string, std::string>>>();
  IOpalAsyncPtr load = OpalRes::DisposableAssetT<platform::TextAsset>(
      address, VoidDelegate<COpalAssetT<platform::TextAsset>&>([loaded, address](COpalAssetT<platform::TextAsset>& handle) {
        const platform::TextAsset* text = handle.AssetT();
        if (text == nullptr) return;
        std::string error;
        if (auto table = ParseTable<ChapterTextTable>(text->Text(), &error)) {
          std::map<std::string, std::string> texts;
          // A key listed twice keeps its last text.
          for (const ChapterTextRow& row : table->list) texts[row.key] = row.localize;
          *loaded = std::move(texts);
        } else {
          // What is wrong with the table is said, not only that it is missing.
          OpalLog::Error("[Pomelo] " + address + ": " + error);
        }
      }));
  co_yield load;
  m_localizedDatas = std::move(*loaded);
  // A table that parsed with no rows still counts as found; only a missing or unreadable one stops
  // the play here.
  const bool found = m_localizedDatas.has_value();
  if (!found) _ERR(".Play(" + std::to_string(index) + "): the chapter's texts did not load: " + address);
  if (m_listener != nullptr) m_listener->OnLoadedLocalization(found);
  if (!found) co_return;
  CEpisodeSceneLoader::Load(*m_curChapter);
  const platform::Ref<EpisodeManager> self(this);
  // The listener is read when the job ends, not captured now, so a Clear in between silences the
  // call.
  OpalSceneSYS::PushJobDone([self](SysJobStatus) {
    EpisodeManager* mgr = self.Get();
    if (mgr != nullptr && mgr->m_listener != nullptr) mgr->m_listener->OnSceneJobDone();
  });
}

void EpisodeManager::Close() {
  if (m_listener != nullptr) m_listener->OnPreUnloadScene();
  platform::StartRoutine(*this, co_unload());
}

platform::Routine EpisodeManager::co_unload() {
  // Copied before the first wait, since a Clear during the unload would reset m_curChapter. With
  // no chapter the unload is skipped, but the steps after it still run and the listener still
  // hears the end.
  const std::string scene = m_curChapter ? m_curChapter->SceneName : std::string();
  if (!scene.empty()) {
    IOpalAsyncPtr unload = OpalSceneSYS::UnloadSceneAsync(scene);
    co_yield unload;
    // Only after the scene's own unload has finished are the resources held for it released.
    OpalRes::GMgr().UnloadAdditive(scene);
  }
  co_yield platform::WaitNextFrame{};
  if (LocalizationSystemCore::__IsExist()) LocalizationSystemCore::FW()->ClearFontAssetData();
  if (m_listener != nullptr) m_listener->OnUnloadedScene();
}

void EpisodeManager::RequestClearChapter(VoidDelegate<bool> callback) {
  platform::StartRoutine(*this, co_clearChapter(std::move(callback)));
}

platform::Routine EpisodeManager::co_clearChapter(VoidDelegate<bool> callback) {
  if (!m__clearChapter) {
    _ERR(".RequestClearChapter(): no server operation is installed");
    if (callback) callback(false);
    co_return;
  }
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
  auto answer = std::make_shared<std::optional<ClearChapterAnswer>>();
  platform::Routine operation = m__clearChapter(VoidDelegate<ClearChapterAnswer>([answer](ClearChapterAnswer a) {
    *answer = a;
  }));
  // An operation may return no routine at all; there is then nothing to wait for, and its answer,
  // if it gave one, is already stored.
  if (operation.IsValid()) co_yield std::move(operation);
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
  // An operation that ended without answering has shown its own failure.
  const ClearChapterAnswer result = answer->value_or(ClearChapterAnswer::FAILED);
  if (result == ClearChapterAnswer::OK) {
    if (callback) callback(true);
    co_return;
  }
  // The box outlives this routine, so its action keeps its own copy of the callback; the caller
  // hears false only when the button is pressed.
  MsgBox::Builder()
      .SetMessage(result == ClearChapterAnswer::INVALID_CHAPTER ? kSaveFailedInvalidChapter : kSaveFailed)
      .SetActions({[callback] {
        if (callback) callback(false);
      }})
      .Build();
}

// Forgets the play but keeps the table and chapter numbers, so another chapter can be played
// without configuring again.
void EpisodeManager::Clear() {
  m_localizedDatas.reset();
  m_curChapter.reset();
  m_listener = nullptr;
}

void EpisodeManager::cleanup() { Clear(); }
