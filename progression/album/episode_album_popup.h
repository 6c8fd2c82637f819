#pragma once
// The episode album popup: the story's episodes as tabs, a page of them at
// a time, the selected episode's number, name and picture, and its cleared
// chapters as rows (copies of one row template, kept and reused); a row's
// button replays its chapter's cut scene through the episode manager, with
// a listener that holds the town's input and cut-scene state around it.
#include <memory>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/episode_manager.h"
#include "platform/anim/playable_director.h"
#include "platform/content/assets.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "progression/album/album_rules.h"
#include "ui/common/popup_stack.h"

class TownEpisodeAlbumTab_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::Text> NumText;
  FIELDS(SelectBtn, NumText)

  void SetData(int idx);
  // The selected tab reads "Ep.<n>" in gold, the others "<n>" in rose.
  void Selected(bool select);
  int Index() const { return m_index; }

 private:
  int m_index = 0;
};

class TownEpisodeAlbumPageBtn_UICtrl final : public OpalComponent {
 public:
  platform::Ref<platform::Button> SelectBtn;
  platform::Ref<platform::GameObject> EnablePanel;
  platform::Ref<platform::GameObject> DisablePanel;
  FIELDS(SelectBtn, EnablePanel, DisablePanel)

  void SetEnable(bool enable);
};

class TownEpisodeAlbumPiece_UICtrl final : public OpalComponent {
 public:
  // The replay's town handling: the input held from the start of the
  // texts' load until the scene is there, the town in cut-scene state
  // until the town's music is back.
  class CEpisodeListener final : public IEpisodeListener {
   public:
    void OnPreLoadLocalization() override;
    void OnLoadedLocalization(bool result) override;
    void OnSceneJobDone() override;
    void OnPreUnloadScene() override;
    void OnUnloadedScene() override;
  };

  platform::Ref<platform::Button> PlayButton;
  platform::Ref<platform::Text> NumText;
  platform::Ref<platform::Text> NameText;
  FIELDS(PlayButton, NumText, NameText)

  void SetData(int index, const PersistentChapter& chapter);
  const PersistentChapter& Chapter() const { return m_chapter; }
  static CEpisodeListener& EpisodeListener() { return m__episodeListener; }

 protected:
  void initialize() override;

 private:
  void onClickedPlay();

  PersistentChapter m_chapter;
  static inline CEpisodeListener m__episodeListener;
};

class TownEpisodeAlbum_UICtrl final : public PomeloPopupUIOpalComponent {
 public:
  static constexpr const char* kTemplate = "Assets/Contents/Remote/Town/Prefabs/PF_TownEpisodeAlbum";
  // The town's album button, by its title on the town menu.
  static constexpr const char* kMenuTitle = "EpisodeAlbum";
  static constexpr const char* kEpisodeAtlas =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Episode/Episode_Ep/EpisodeChapterEp_Atlas.spriteatlas";

  platform::Ref<platform::Image> EpImage;
  platform::Ref<platform::Text> EpNumText;
  platform::Ref<platform::Text> EpNameText;
  platform::Ref<platform::Button> CloseBtn;
  // Where the rows stand, one under another.
  platform::Ref<platform::RectTransform> ChapterContent;
  platform::Ref<TownEpisodeAlbumPiece_UICtrl> PiecePrefab;
  std::vector<platform::Ref<TownEpisodeAlbumTab_UICtrl>> Tabs;
  platform::Ref<TownEpisodeAlbumPageBtn_UICtrl> PrevPageBtn;
  platform::Ref<TownEpisodeAlbumPageBtn_UICtrl> NextPageBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  FIELDS(Unlink, EpImage, EpNumText, EpNameText, CloseBtn, ChapterContent, PiecePrefab, Tabs, PrevPageBtn,
         NextPageBtn, m_openPD, m_closePD, m_canvasGroup)

  // Spawns the album from its template and opens it on the popup stack;
  // false without a popup stack.
  static bool Open();

  platform::Routine PreOpenImpl() override;
  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;

  void setPage(int p);
  void onClickedTab(int idx);
  void onClickedPrev();
  void onClickedNext();
  int PageIndex() const { return m_pageIdx; }
  int PageMax() const { return m_book ? m_book->PageMax() : 1; }
  int SelectedTab() const { return m_selectTabIdx; }
  // The rows now shown, in order.
  std::vector<TownEpisodeAlbumPiece_UICtrl*> Rows() const;
  // Rows made from the template so far (shown or kept for reuse).
  std::size_t RowsMade() const { return m_pieces.size() + m_piecePool.size(); }

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void onCleanup() override;

 private:
  void setData();
  void setDetail(int idx);
  TownEpisodeAlbumPiece_UICtrl* takeRow();
  void disposeIcon();

  std::unique_ptr<EpisodeAlbumBook> m_book;
  std::vector<platform::Ref<TownEpisodeAlbumPiece_UICtrl>> m_pieces;
  std::vector<platform::Ref<TownEpisodeAlbumPiece_UICtrl>> m_piecePool;
  int m_pageIdx = 0;
  int m_selectTabIdx = 0;
  std::shared_ptr<COpalAssetT<platform::SpriteAtlas>> m_iconAsset;
};

void RegisterEpisodeAlbumTypes();
