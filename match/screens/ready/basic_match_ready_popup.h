#pragma once
// The popup before a regular stage: the stage's number, difficulty and
// goals, the progress towards the next story chapter, the stage's assistant
// as an animated figure, the magic spheres and their recharge time, the
// mystery box, the booster choice, and the play button that asks the
// server to start the stage and hands it to the opener's listener. The
// popup never loads a scene itself: whoever opened it decides, through the
// listener, what closing, the inventory, the stage list and a start lead to.
#include <memory>
#include <string>
#include <vector>

#include "framework/app/resources/opal_resource.h"
#include "game/shell/magic_sphere_manager.h"
#include "game/shell/match_assist_info.h"
#include "match/screens/ready/basic_match_ready_listener.h"
#include "match/screens/ready/booster_panel.h"
#include "match/screens/ready/ready_figure_slot.h"
#include "match/screens/ready/stage_level_panels.h"
#include "platform/anim/playable_director.h"
#include "platform/object/reflection.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/selectable.h"
#include "ui/common/popup_stack.h"

class ModalPanel;

class BasicMatchReadyPopup_UICtrl : public PomeloPopupUIOpalComponent,
                                    public IMagicSphereListener,
                                    public platform::IPointerDownHandler,
                                    public platform::IPointerUpHandler {
 public:
  static constexpr const char* kPrefab = "Assets/Contents/Remote/UI/Match/PF_BasicMatchReadyPopup";
  static constexpr const char* kAssistInfoTable = "Assets/Contents/Remote/ScriptDatas/MatchAssistInfo";
  static constexpr const char* kEpisodeAtlas =
      "Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Episode/Episode_Ep/EpisodeChapterEp_Atlas";
  static constexpr float _ASSIST_IDLE_MAXTIME = CReadyFigureSlot::kIdleMaxTime;

  platform::Ref<platform::Button> CloseBtn;
  platform::Ref<platform::Button> PlayBtn;
  platform::Ref<platform::Button> MatchListBtn;
  platform::Ref<TownMatchStageLevelPanel_UICtrl> m_stageUI;
  platform::Ref<TownMatchReadyGoal_Regular_UICtrl> m_goalRegular;
  platform::Ref<TownMatchBoosterPanel_UICtrl> BoosterPanel;
  platform::Ref<platform::GameObject> AssistantNewMark;
  platform::Ref<platform::GameObject> m_mysteryBoxPanel;
  // The queen's-buff panel's object: shown only while the buff is offered.
  platform::Ref<platform::GameObject> m_queensBuffUI;
  platform::Ref<platform::GameObject> m_assistPanel;
  // The figure's view: the figure is spawned under it.
  platform::Ref<platform::GameObject> m_modelView;
  platform::Ref<platform::Button> m_inventoryBtn;
  platform::Ref<platform::Image> m_episodeImg;
  platform::Ref<platform::Text> m_episodeNumText;
  platform::Ref<platform::Text> m_episodeTitleText;
  // A filled image: its fill amount is the progress (0..1).
  platform::Ref<platform::Image> m_episodeSlider;
  platform::Ref<platform::Text> m_episodeStageText;
  std::vector<platform::Ref<platform::GameObject>> m_magicSphereGauges;
  platform::Ref<platform::Text> m_magicSphereTimeText;
  platform::Ref<platform::Text> m_magicSphereCountText;
  platform::Ref<platform::Button> m_buyMagicSphereBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(Unlink, CloseBtn, PlayBtn, MatchListBtn, m_stageUI, m_goalRegular, BoosterPanel,
         AssistantNewMark, m_mysteryBoxPanel, m_queensBuffUI, m_assistPanel, m_modelView, m_inventoryBtn, m_episodeImg,
         m_episodeNumText, m_episodeTitleText, m_episodeSlider, m_episodeStageText, m_magicSphereGauges,
         m_magicSphereTimeText, m_magicSphereCountText, m_buyMagicSphereBtn, m_openPD, m_closePD)

  void SetListener(std::shared_ptr<IBasicMatchReadyListener> listener) { m_listener = std::move(listener); }
  IBasicMatchReadyListener* Listener() const { return m_listener.get(); }
  void resetIdleTime();

  // The jump flag of a start: a stage already cleared is replayed, except
  // the table's last stage played again once cleared.
  static bool IsJump(int current, int completed, int maxStageIndex);

  platform::Routine OpenImpl() override;
  platform::Routine CloseImpl() override;
  platform::Routine PreOpenImpl() override;
  void PostCloseImpl() override;
  void OnChangedRemainChargeTime(const std::string& text) override;
  void OnPointerDown(const platform::PointerEventData& data) override;
  void OnPointerUp(const platform::PointerEventData& data) override;

  void onClickedClose();
  void onClickedPlay();
  void onClickMatchList();
  void onClickedInventory();
  void onClickedBuyMagicSphere();

  // For tests and the stage's openers.
  bool IsLoaded() const { return m_isLoaded; }
  bool IsStarting() const { return m_starting; }
  bool IsVanish() const { return m_isVanish; }
  AssistantModelCtrl* Figure() const { return m_figureSlot.Figure(); }
  int FigureSpawns() const { return m_figureSlot.Spawns(); }
  float AssistIdleTime() const { return m_figureSlot.IdleTime(); }
  bool HoldsResources() const;

 protected:
  void initialize() override;
  void setup() override;
  void enable() override;
  void disable() override;
  void onCleanup() override;

 private:
  IOpalAsyncPtr loadChapterProgress();
  IOpalAsyncPtr spawnFigure();
  platform::Routine co_play();
  platform::Routine co_close();
  platform::Routine co_playClose();
  void resCleanup();
  void vanish();
  void onChangedSpheres(std::uint32_t count);

  std::shared_ptr<IBasicMatchReadyListener> m_listener;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  platform::Ref<ModalPanel> m_modal;
  std::shared_ptr<COpalAssetT<platform::TextAsset>> m_matchAssistInfoDataAsset;
  std::optional<MatchAssistInfoData> m_matchAssistInfoData;
  std::optional<PersistentMatchAssist> m_assistInfo;
  CReadyFigureSlot m_figureSlot;
  bool m_isVanish = true;
  bool m_isLoaded = false;
  bool m_starting = false;
  bool m_closing = false;
  bool m_bound = false;
  std::shared_ptr<COpalAssetT<platform::Sprite>> m_episodeImgAsset;
  UserPointContainer::ChangedListener m_sphereListener;
  VoidDelegate<int> m_redDotListener;
};
