// The stage's own screens on the player's road, drawn on SDL's offscreen
// driver over the shipped content and a fresh data folder: the magic-sphere
// counter's buy button, clicked with the mouse, opens the in-stage shop; a
// stage lost shows its fail screen with every caption, a stage won its
// clear banner and result screen with theirs, and none of the stage's
// labels says it was never initialised.
#include <SDL.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/localization/localized_text.h"
#include "match/screens/hud/match_magic_spheres.h"
#include "match/screens/hud/match_stage_clear.h"
#include "platform/render/sdl_backend.h"
#include "shop/shop_popup.h"
#include "tests/app/road_fixture.h"
#include "tests/support/drawn_kit.h"
#include "ui/common/popup_stack.h"

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// The base class supplies road, the running game, and log, its recorded lines; this fixture adds a
// window-sized offscreen backend. A click travels from SDL's queue through the input handler set
// up here, and Draw turns the current scene into a picture whose path the assertions print.
class StageScreensWords : public stage_road::CRoadTest {
 protected:
  StageScreensWords() : CRoadTest("pomelo_stage_words") {}
  // Stops the game while the backend still exists. The input handler added in SetUp reaches
  // backend through this, and road belongs to the base class, so it would otherwise outlive this
  // class's members.
  ~StageScreensWords() override {
    road.Stop();
    backend.reset();
  }
  void SetUp() override {
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue belongs to the process, so input left by an earlier test would reach this
    // game on its first poll.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ASSERT_TRUE(road.Start());
    // Pushed events are only polled while the runtime steps; a click with no step after it has no
    // effect on the game.
    road.runtime->OnInput().Add([this] { backend->PollEvents(); });
    ASSERT_EQ(road.ToTown("Mina"), "");
  }

  // A picture that can't be saved fails the test without stopping it, and the path is returned
  // either way, so callers can name it in their own messages.
  std::string Draw(const std::string& name) {
    backend->DrawScene();
    const std::string shot = ::testing::TempDir() + name + ".png";
    std::string error;
    EXPECT_TRUE(backend->SavePng(shot, &error)) << error;
    return shot;
  }
  // Queues the click at the widget's centre, then steps three frames so the input handler can poll
  // it and the widget can respond.
  void Click(const platform::Component& widget) {
    drawn_kit::PushLeftClick(drawn_kit::Centre(widget, kHeight));
    road.runtime->Step(3);
  }

  // Every label of the stage's interface scene, shown or hidden, carries
  // the words of its key in the player's language.
  static std::vector<std::string> Wordless(const platform::GameObject& screen) {
    // Collects one line for each faulty label instead of stopping at the first. With no
    // localization system the looked-up words are empty, so every label is reported rather than
    // passing unchecked.
    std::vector<std::string> wrong;
    ILocalizationSystem* loc = LocalizationSystemCore::FW();
    for (LocalizedTextCore* label : screen.GetComponentsInChildren<LocalizedTextCore>(true)) {
      const platform::Text* text = label->GetGameObject().GetComponent<platform::Text>();
      const std::string words = loc != nullptr ? loc->GetLocalizedText(label->Key()) : "";
      // A lookup that gives back the key itself counts as missing words. The null test comes first
      // because the last comparison reads text.
      if (text == nullptr || words.empty() || words == label->Key() || text->GetText() != words) {
        wrong.push_back(screen.Name() + "/" + label->GetGameObject().Name() + " " + label->Key() + ": \"" +
                        (text != nullptr ? text->GetText() : "") + "\"");
      }
    }
    return wrong;
  }
  static int Uninitialised(const LogRecorder& log) {
    int n = 0;
    // Adds 1 for each line containing the phrase, however often the phrase occurs in that line.
    for (const std::string& line : log.Lines()) n += line.find("Use OpalAuto.Spawn instead!") != std::string::npos;
    return n;
  }

  std::unique_ptr<platform::SdlBackend> backend;
};

TEST_F(StageScreensWords, TheBuyButtonOfAStageOpensTheShopOverTheBoard) {
  PomeloGame::MyUserInfo().CurrentMatchStage = 0;
  ASSERT_TRUE(road.Call(PomeloGame::FW()->Co_UpdateUserStageData()));
  bool started = false;
  // The flag stays false unless the callback reports success, so the assertion after this call
  // catches a refused start as well as an answer that never came.
  ASSERT_TRUE(road.Call(PomeloRPC::REQ()->StartMatch({}, 0, false, [&](bool ok, std::uint32_t) { started = ok; })));
  ASSERT_TRUE(started);
  MatchGame::SetViewType(MatchViewType::BASIC);
  CMatchSceneLoader::__LoadForDefault(stage_road::CStageRoad::StageOf(0), MatchAssistant::POMELO, false);
  // Existence is tested first, so the state of play is read only once the stage logic is there.
  // Loading, the mode's start and the input lock must all have settled in the same frame.
  ASSERT_TRUE(road.StepUntil([] {
    return PomeloLogic::Inst() != nullptr && !OpalSceneSYS::IsLoading() && __LOGIC_::IsPlaying() &&
           __MODE_::IsStarted() && !__LOGIC_::LockUserInput.IsON();
  }));
  road.runtime->Step(30);
  // The first stage opens with the swipe tutorial over the board: the
  // player skips it first.
  for (int i = 0; i < 10; ++i) {
    // Looked up again on every turn, since a skip may take the cutscene manager away. The loop
    // ends at the first turn without a visible skip button, and after ten skips at the latest.
    CutSceneMgr* mgr = CutSceneMgr::IsExist() ? CutSceneMgr::Inst() : nullptr;
    platform::Button* skip = mgr != nullptr ? mgr->m_skipBtn.Get() : nullptr;
    if (skip == nullptr || !skip->GetGameObject().ActiveInHierarchy()) break;
    Click(*skip);
    road.runtime->Step(60);
  }
  ASSERT_TRUE(road.StepUntil([] { return !__LOGIC_::LockUserInput.IsON(); }, 600));
  EXPECT_TRUE(PomeloPopupUIManager::IsExist()) << "the stage's interface scene keeps its popups";
  MatchMagicSpheres_UICtrl* spheres = road.Find<MatchMagicSpheres_UICtrl>();
  ASSERT_NE(spheres, nullptr);
  ASSERT_TRUE(spheres->m_buyBtn);
  Click(*spheres->m_buyBtn);
  // Kept in a variable and asserted only after the drawing, so a shop that never opened still
  // leaves a picture to look at.
  const bool opened = road.StepUntil([&] {
    PomeloShop_UICtrl* shop = road.Find<PomeloShop_UICtrl>();
    return shop != nullptr && shop->GetGameObject().ActiveInHierarchy();
  }, 300);
  road.runtime->Step(60);
  const std::string shot = Draw("stage_shop");
  ASSERT_TRUE(opened) << "the click opened the shop " << shot;
  EXPECT_EQ(road.Find<PomeloShop_UICtrl>()->Category(), PomeloShop_UICtrl::ShopCategory::GameItem) << shot;
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find("PomeloPopupUIManager.Inst: instance is NULL."), std::string::npos) << line;
  }
}

TEST_F(StageScreensWords, TheFailAndResultScreensOfTheFirstStageShowTheirWords) {
  std::string why;
  // A false result alone could also mean the play broke down; the empty why on the next line shows
  // that the stage was really lost.
  EXPECT_FALSE(road.PlayStage(0, &why, 1));
  ASSERT_TRUE(why.empty()) << why;
  MatchRegular_StageFailUI_Basic* fail = MatchRegularView_Basic_Main::Ext()->FailUI();
  ASSERT_NE(fail, nullptr);
  road.runtime->Step(60);
  std::string shot = Draw("stage_fail_words");
  EXPECT_TRUE(fail->GetGameObject().ActiveInHierarchy()) << shot;
  const std::vector<std::string> failWords = Wordless(fail->GetGameObject());
  for (const std::string& line : failWords) ADD_FAILURE() << line << " " << shot;
  EXPECT_EQ(fail->m_modeUI.addLimitText->GetText(), "+5");
  EXPECT_EQ(Uninitialised(log), 0) << shot;
  ASSERT_TRUE(road.Report(0, false));

  // Played again, from the seed the hint player wins it from.
  const bool cleared = road.PlayStage(0, &why);
  ASSERT_TRUE(why.empty()) << why;
  ASSERT_TRUE(cleared) << "lost from its winning seed " << stage_road::WinningSeed(0);
  MatchRegularView_Basic_Main* main = MatchRegularView_Basic_Main::Ext();
  // Reward popups are closed on each pass while waiting for the result screen. The wait ends only
  // when its town button exists and can be pressed.
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    MatchRegular_ResultUI_Basic* ui = main->ResultUI();
    return ui != nullptr && ui->m_closeUI.m_townBtn && ui->m_closeUI.m_townBtn->IsInteractable();
  }, 6000));
  road.runtime->Step(30);
  shot = Draw("stage_result_words");
  MatchRegular_ResultUI_Basic* result = main->ResultUI();
  for (const std::string& line : Wordless(result->GetGameObject())) ADD_FAILURE() << line << " " << shot;
  MatchStageClearUI* banner = road.Find<MatchStageClearUI>();
  // When the plain search finds nothing, every root is walked with inactive children included, so
  // a banner already hidden still has its captions checked.
  if (banner == nullptr) {
    road.runtime->GetWorld().ForEachRoot([&](platform::GameObject& root) {
      for (MatchStageClearUI* c : root.GetComponentsInChildren<MatchStageClearUI>(true)) banner = c;
    });
  }
  ASSERT_NE(banner, nullptr);
  for (const std::string& line : Wordless(banner->GetGameObject())) ADD_FAILURE() << line;
  EXPECT_FALSE(result->m_userGoldUI.Count->GetText().empty()) << shot;
  // The log spans both plays, so this count covers the lost round as well as the won one.
  EXPECT_EQ(Uninitialised(log), 0) << shot;
  for (const std::string& line : log.Lines()) {
    if (line.find("Use OpalAuto.Spawn instead!") != std::string::npos) ADD_FAILURE() << line;
  }
}

}  // namespace
