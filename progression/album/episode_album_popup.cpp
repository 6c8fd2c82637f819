/*
 * Runs the town popup that lists cleared chapters by episode and replays one on request. setData
 * fills an EpisodeAlbumBook, setPage takes the tab and button states from it, and setDetail shows
 * one episode with its picture and chapter rows; clicks on tabs and page buttons lead back into
 * setPage and setDetail. Rows are pooled between episodes, and each carries the listener that
 * follows its replay. Opening runs in order: PreOpenImpl activates the popup and waits for its
 * enable step, which takes the town news lock, and OpenImpl plays the animation and releases that
 * lock.
 */
#include "progression/album/episode_album_popup.h"

#include "framework/app/resources/opal_res.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "game/shell/pomelo_game.h"
#include "game/shell/sound_manager.h"
#include "platform/object/component_registry.h"
#include "platform/object/world.h"
#include "platform/text/format.h"
#include "progression/town_popup_open.h"
#include "town/world/town_manager.h"
#include "ui/common/screen_ops.h"

using namespace pomelo_screen;
using platform::Routine;

namespace {

// Null while there is no town manager, so each caller can skip the town's part.
TownManager* Town() { return TownManager::IsExist() ? TownManager::Inst() : nullptr; }
const EpisodeManager* Episodes() { return EpisodeManager::__IsExist() ? EpisodeManager::FW() : nullptr; }

constexpr glm::vec4 kSelectedColour{1.0f, 0.9333334f, 0.5568628f, 1.0f};
constexpr glm::vec4 kUnselectedColour{1.0f, 0.6980392f, 0.7019608f, 1.0f};

}  // namespace

// ---- tabs, page buttons and rows --------------------------------------------------------

void TownEpisodeAlbumTab_UICtrl::SetData(int idx) {
  // The index counts from 0 in the episode table and the label from 1: index 3 reads "4", or
  // "Ep.4" once selected.
  m_index = idx;
  if (platform::Text* t = Live(NumText)) t->SetText(std::to_string(idx + 1));
}

void TownEpisodeAlbumTab_UICtrl::Selected(bool select) {
  // An inactive tab keeps its old label and colour, so a tab has to be activated before it is
  // selected, as setPage does.
  if (!GetGameObject().ActiveSelf()) return;
  platform::Text* t = Live(NumText);
  if (t == nullptr) return;
  t->SetText(select ? platform::Format("Ep.{0}", m_index + 1) : std::to_string(m_index + 1));
  t->SetColor(select ? kSelectedColour : kUnselectedColour);
}

void TownEpisodeAlbumPageBtn_UICtrl::SetEnable(bool enable) {
  if (platform::GameObject* o = Live(EnablePanel)) o->SetActive(enable);
  if (platform::GameObject* o = Live(DisablePanel)) o->SetActive(!enable);
}

void TownEpisodeAlbumPiece_UICtrl::initialize() {
  // The click handler holds a reference instead of `this` and looks the row up again at each
  // click, as the row may be gone by then.
  const platform::Ref<TownEpisodeAlbumPiece_UICtrl> self(this);
  if (platform::Button* b = PlayButton.Get()) b->OnClick().AddListener([self] {
      if (TownEpisodeAlbumPiece_UICtrl* p = Live(self)) p->onClickedPlay();
    });
}

void TownEpisodeAlbumPiece_UICtrl::SetData(int index, const PersistentChapter& chapter) {
  // Kept for its UID, which onClickedPlay looks up. The index is only the row's place within its
  // episode, not a place in the chapter table.
  m_chapter = chapter;
  if (platform::Text* t = Live(NumText)) t->SetText(std::to_string(index + 1));
  SetLabel(Live(NameText), "#" + chapter.Name);
}

void TownEpisodeAlbumPiece_UICtrl::onClickedPlay() {
  if (!EpisodeManager::__IsExist()) return;
  EpisodeManager* episodes = EpisodeManager::FW();
  // By UID: a gap in the table must not replay another chapter.
  const std::optional<int> index = album::ChapterIndexByUID(episodes->GetChapterTable(), m_chapter.UID);
  if (!index) return;
  // The manager is given the address of a member of this row, so the row has to outlive the
  // replay's callbacks.
  episodes->Play(*index, &m__episodeListener);
}

// Input is locked and the town put in its cut-scene state before loading begins. On success the
// lock lasts until OnSceneJobDone and the cut-scene state until OnUnloadedScene.
void TownEpisodeAlbumPiece_UICtrl::CEpisodeListener::OnPreLoadLocalization() {
  LockInput();
  if (TownManager* town = Town()) town->CutSceneON();
}

void TownEpisodeAlbumPiece_UICtrl::CEpisodeListener::OnLoadedLocalization(bool result) {
  // Only a failed load is undone here; after a good one the later callbacks do it.
  if (result) return;
  UnlockInput();
  if (TownManager* town = Town()) town->CutSceneOFF();
}

void TownEpisodeAlbumPiece_UICtrl::CEpisodeListener::OnSceneJobDone() { UnlockInput(); }

void TownEpisodeAlbumPiece_UICtrl::CEpisodeListener::OnPreUnloadScene() {}

// The replay is over: the town's music starts again, the episode manager is cleared and the town
// leaves its cut-scene state. Each part is skipped when its manager does not exist.
void TownEpisodeAlbumPiece_UICtrl::CEpisodeListener::OnUnloadedScene() {
  SoundManager* sound = SoundManager::DInst();
  if (sound != nullptr && PomeloGame::__IsExist()) sound->PlayBGMAsync(PomeloGame::FW()->TownBgmName());
  if (EpisodeManager::__IsExist()) EpisodeManager::FW()->Clear();
  if (TownManager* town = Town()) town->CutSceneOFF();
}

// ---- the popup --------------------------------------------------------------------------

bool TownEpisodeAlbum_UICtrl::Open() { return OpenTownPopup<TownEpisodeAlbum_UICtrl>(kTemplate, "the episode album"); }

void TownEpisodeAlbum_UICtrl::initialize() {
  const platform::Ref<TownEpisodeAlbum_UICtrl> self(this);
  if (platform::Button* b = CloseBtn.Get()) b->OnClick().AddListener([self] {
      if (TownEpisodeAlbum_UICtrl* p = Live(self)) p->CloseUI();
    });
  if (TownEpisodeAlbumPageBtn_UICtrl* prev = PrevPageBtn.Get(); prev != nullptr && prev->SelectBtn.Get() != nullptr) {
    prev->SelectBtn->OnClick().AddListener([self] {
      if (TownEpisodeAlbum_UICtrl* p = Live(self)) p->onClickedPrev();
    });
  }
  if (TownEpisodeAlbumPageBtn_UICtrl* next = NextPageBtn.Get(); next != nullptr && next->SelectBtn.Get() != nullptr) {
    next->SelectBtn->OnClick().AddListener([self] {
      if (TownEpisodeAlbum_UICtrl* p = Live(self)) p->onClickedNext();
    });
  }
  for (const auto& ref : Tabs) {
    TownEpisodeAlbumTab_UICtrl* tab = ref.Get();
    if (tab == nullptr || tab->SelectBtn.Get() == nullptr) continue;
    const platform::Ref<TownEpisodeAlbumTab_UICtrl> tabRef(tab);
    tab->SelectBtn->OnClick().AddListener([self, tabRef] {
      // The index is read at the click, not captured at set-up, because setPage gives the same tab
      // a new index on every page.
      TownEpisodeAlbum_UICtrl* p = Live(self);
      const TownEpisodeAlbumTab_UICtrl* t = Live(tabRef);
      if (p != nullptr && t != nullptr) p->onClickedTab(t->Index());
    });
  }
  // The template row stays hidden; takeRow spawns rows from it and setDetail reads its position as
  // their starting place.
  if (TownEpisodeAlbumPiece_UICtrl* row = PiecePrefab.Get()) row->GetGameObject().SetActive(false);
}

void TownEpisodeAlbum_UICtrl::setup() { setData(); }

void TownEpisodeAlbum_UICtrl::enable() {
  // Paired with the TownNewsUnlock at the end of OpenImpl.
  if (TownManager* town = Town()) town->TownNewsLock();
  const std::uint32_t cleared = PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().ChapterID : 0;
  // Catches chapters cleared since the last fill. With no game `cleared` is 0, so an existing book
  // is left as it is.
  if (!m_book || m_book->NeedsFill(cleared)) setData();
  setPage(0);
  if (platform::PlayableDirector* open = Live(m_openPD)) {
    // Puts the popup in the first pose of its opening animation, so that it does not show another
    // pose before OpenImpl plays it.
    open->SetTime(0.0);
    open->Evaluate();
  }
}

void TownEpisodeAlbum_UICtrl::setData() {
  // The number of tabs is the page size. The book is made even when the managers are missing, so
  // setPage still has one to read and simply shows no active tabs.
  if (!m_book) m_book = std::make_unique<EpisodeAlbumBook>(static_cast<int>(Tabs.size()));
  const EpisodeManager* episodes = Episodes();
  if (episodes == nullptr || !PomeloGame::__IsExist()) return;
  m_book->Fill(episodes->GetChapterTable(), PomeloGame::MyUserInfo().ChapterID);
}

Routine TownEpisodeAlbum_UICtrl::PreOpenImpl() {
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  GetGameObject().SetActive(true);
  // The first opening fills the album in its set-up and enable steps, which
  // the engine runs on the popup's first frame: it opens filled, never
  // shown or touched blank.
  const platform::Ref<TownEpisodeAlbum_UICtrl> self(this);
  platform::WaitUntil filled{[self] {
    const TownEpisodeAlbum_UICtrl* p = self.Get();
    // Besides the finished enable step, a popup that is destroyed or deactivated also ends the
    // wait; otherwise the routine could wait forever.
    return p == nullptr || !p->GetGameObject().ActiveInHierarchy() || p->JobFlags() == ENABLE;
  }};
  co_yield std::move(filled);
}

Routine TownEpisodeAlbum_UICtrl::OpenImpl() {
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield PlayAndWait(m_openPD);
  // Touches count only after the animation has played to its end.
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  if (TownManager* town = Town()) town->TownNewsUnlock();
}

Routine TownEpisodeAlbum_UICtrl::CloseImpl() {
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(false);
  co_yield ReplayAndWait(m_closePD);
  if (platform::CanvasGroup* g = Live(m_canvasGroup)) g->SetInteractable(true);
  // The atlas is let go only after the closing animation, as the picture is still on view until
  // then.
  disposeIcon();
}

void TownEpisodeAlbum_UICtrl::onCleanup() { disposeIcon(); }

// May be called repeatedly: the reset leaves nothing to dispose, so a close followed by onCleanup
// disposes the atlas once.
void TownEpisodeAlbum_UICtrl::disposeIcon() {
  if (m_iconAsset) m_iconAsset->Dispose();
  m_iconAsset.reset();
}

void TownEpisodeAlbum_UICtrl::setPage(int p) {
  if (!m_book) return;
  m_pageIdx = p;
  // Matches PageAt, which marks the first tab of a page as selected; onClickedTab relies on this
  // to know which tab to deselect.
  m_selectTabIdx = 0;
  const EpisodeAlbumBook::Page page = m_book->PageAt(p);
  for (std::size_t i = 0; i < Tabs.size() && i < page.tabs.size(); ++i) {
    TownEpisodeAlbumTab_UICtrl* tab = Live(Tabs[i]);
    if (tab == nullptr) continue;
    tab->SetData(page.tabs[i].index);
    tab->GetGameObject().SetActive(page.tabs[i].active);
    tab->Selected(page.tabs[i].selected);
  }
  if (TownEpisodeAlbumPageBtn_UICtrl* prev = Live(PrevPageBtn)) prev->SetEnable(page.prevEnabled);
  if (TownEpisodeAlbumPageBtn_UICtrl* next = Live(NextPageBtn)) next->SetEnable(page.nextEnabled);
  // Shows the page's first episode: with 3 tabs, page 2 starts at table index 6.
  setDetail(p * m_book->PageViewCount());
}

void TownEpisodeAlbum_UICtrl::onClickedPrev() {
  if (m_pageIdx > 0) setPage(m_pageIdx - 1);
}

void TownEpisodeAlbum_UICtrl::onClickedNext() {
  if (m_book && m_pageIdx < m_book->PageMax() - 1) setPage(m_pageIdx + 1);
}

void TownEpisodeAlbum_UICtrl::onClickedTab(int idx) {
  if (!m_book) return;
  // From table index to place on the page: index 7 on page 2 with 3 tabs is 7 - 2 * 3 = 1. An
  // index from another page falls outside the range checked below and leaves the selection alone.
  const int pos = idx - m_pageIdx * m_book->PageViewCount();
  if (pos != m_selectTabIdx && pos >= 0 && static_cast<std::size_t>(pos) < Tabs.size()) {
    if (TownEpisodeAlbumTab_UICtrl* old = Live(Tabs[static_cast<std::size_t>(m_selectTabIdx)])) old->Selected(false);
    if (TownEpisodeAlbumTab_UICtrl* now = Live(Tabs[static_cast<std::size_t>(pos)])) now->Selected(true);
    m_selectTabIdx = pos;
  }
  setDetail(idx);
}

void TownEpisodeAlbum_UICtrl::setDetail(int idx) {
  const EpisodeManager* episodes = Episodes();
  if (episodes == nullptr || !m_book) return;
  const std::vector<PersistentEpisode>& table = episodes->GetEpisodeTable();
  // Returns before anything is changed, so an episode not yet reached leaves the previous detail
  // on screen.
  if (!m_book->Shows(idx, table.size())) return;
  const PersistentEpisode& episode = table[static_cast<std::size_t>(idx)];
  if (platform::Text* t = Live(EpNumText)) t->SetText(platform::Format("Episode {0}", episode.UID));
  SetLabel(Live(EpNameText), "#" + episode.Name);
  // The previous episode's atlas is released before another is requested, so the popup holds one
  // at most.
  disposeIcon();
  m_iconAsset = OpalRes::GetAssetT<platform::SpriteAtlas>(kEpisodeAtlas);
  if (m_iconAsset) {
    const platform::Ref<TownEpisodeAlbum_UICtrl> self(this);
    // Copied, because the completion callback may run after this method has returned.
    const std::string image = episode.Image;
    m_iconAsset->SetCompleted(VoidDelegate<COpalAssetT<platform::SpriteAtlas>&>(
        [self, image](COpalAssetT<platform::SpriteAtlas>& asset) {
          TownEpisodeAlbum_UICtrl* p = Live(self);
          const platform::SpriteAtlas* atlas = asset.AssetT();
          if (p == nullptr || atlas == nullptr) return;
          if (platform::Image* img = Live(p->EpImage)) img->SetSprite(atlas->GetSprite(image));
        }));
  }
  // Rows of the previous episode are hidden and pooled for takeRow. Those that no longer exist are
  // dropped when the list is cleared.
  for (const auto& row : m_pieces) {
    if (TownEpisodeAlbumPiece_UICtrl* r = Live(row)) {
      r->GetGameObject().SetActive(false);
      m_piecePool.push_back(row);
    }
  }
  m_pieces.clear();
  const std::vector<PersistentChapter>& chapters = m_book->Chapters(episode.UID);
  for (std::size_t j = 0; j < chapters.size(); ++j) {
    TownEpisodeAlbumPiece_UICtrl* row = takeRow();
    // Without a template or a parent no row can be made, so the list ends early.
    if (row == nullptr) break;
    row->GetGameObject().SetActive(true);
    row->SetData(static_cast<int>(j), chapters[j]);
    if (platform::RectTransform* rt = platform::FindRectTransform(row->GetGameObject())) {
      // A pooled row still stands where its last use left it, so it goes back to the template's
      // position before StackBelow places it as row j.
      rt->SetAnchoredPosition(PiecePrefab.Get() != nullptr && platform::FindRectTransform(PiecePrefab->GetGameObject())
                                  ? platform::FindRectTransform(PiecePrefab->GetGameObject())->AnchoredPosition()
                                  : glm::vec2(0.0f));
    }
    StackBelow(*row, j);
    m_pieces.emplace_back(row);
  }
  // Undoes any scrolling left over from the previous episode.
  if (platform::RectTransform* content = Live(ChapterContent)) content->SetAnchoredPosition({0.0f, 0.0f});
}

// Reuses the most recently pooled row that still exists, discarding dead references on the way,
// and spawns a new one only when the pool runs out. New rows go under the list's content, or
// beside the template when there is no content. The result may still be inactive; setDetail
// activates it.
TownEpisodeAlbumPiece_UICtrl* TownEpisodeAlbum_UICtrl::takeRow() {
  while (!m_piecePool.empty()) {
    const platform::Ref<TownEpisodeAlbumPiece_UICtrl> row = m_piecePool.back();
    m_piecePool.pop_back();
    if (TownEpisodeAlbumPiece_UICtrl* r = Live(row)) return r;
  }
  const TownEpisodeAlbumPiece_UICtrl* prefab = Live(PiecePrefab);
  platform::RectTransform* content = Live(ChapterContent);
  if (prefab == nullptr) return nullptr;
  platform::GameObject* parent = content != nullptr ? &content->GetGameObject() : prefab->GetGameObject().Parent();
  if (parent == nullptr) return nullptr;
  // Spawned, not cloned: the row's labels are automatic components, whose
  // steps only the spawn drives.
  return OpalAuto::SpawnT(prefab, *parent);
}

// The rows on show, in chapter order. The pointers are plain ones and the next setDetail may pool
// or refill their rows, so they should not be kept.
std::vector<TownEpisodeAlbumPiece_UICtrl*> TownEpisodeAlbum_UICtrl::Rows() const {
  std::vector<TownEpisodeAlbumPiece_UICtrl*> out;
  for (const auto& row : m_pieces) {
    if (TownEpisodeAlbumPiece_UICtrl* r = Live(row)) out.push_back(r);
  }
  return out;
}

void RegisterEpisodeAlbumTypes() {
  platform::ComponentRegistry::Register<TownEpisodeAlbumTab_UICtrl>("TownEpisodeAlbumTab_UICtrl");
  platform::ComponentRegistry::Register<TownEpisodeAlbumPageBtn_UICtrl>("TownEpisodeAlbumPageBtn_UICtrl");
  platform::ComponentRegistry::Register<TownEpisodeAlbumPiece_UICtrl>("TownEpisodeAlbumPiece_UICtrl");
  platform::ComponentRegistry::Register<TownEpisodeAlbum_UICtrl>("TownEpisodeAlbum_UICtrl");
}
