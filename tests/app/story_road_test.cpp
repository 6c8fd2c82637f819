// The story in the shipped game on a fresh data folder, used with the
// mouse: the first chapter plays as the new player first enters the town,
// its lines are its own texts, tapping through it hands the town back with
// the chapter recorded as seen and the next one waiting for its stage; the
// album lists the seen chapter and its row replays it.
#include "framework/app/media/opal_sound_manager.h"
#include "game/shell/episode_manager.h"
#include "story/cutscene/cut_scene_mgr.h"
#include "story/cutscene/cut_scene_text.h"
#include "story/cutscene/timeline_pauser.h"
#include "tests/app/drawn_town_fixture.h"
#include "tests/app/episode_album_kit.h"
#include "tests/app/witch_world_road_kit.h"
#include "town/npc/witch_world_timer.h"
#include "town/npc/npc_manager.h"
#include "town/npc/npc_meeting.h"

namespace {

constexpr const char* kFirstChapter = "Episode1_Chapter1";
constexpr std::uint32_t kTownCutScene = 128;

class StoryRoad : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    road.keptScene = kFirstChapter;
    ASSERT_TRUE(road.Start());
    road.runtime->OnInput().Add([this] { m_backend->PollEvents(); });
    road.runtime->Clock().SetUtcNow(std::chrono::system_clock::time_point(drawn_town::kEvening.time_since_epoch()));
    ASSERT_EQ(road.ToTown("Mina"), "");
  }

  // The clip the music channel holds now ("" for none).
  static std::string Music() {
    if (!OpalSoundManagerCore::IsExist()) return "";
    const platform::AudioSource* source = OpalSoundManagerCore::DInst()->Source(OpalAudioType::Music);
    const platform::AudioClip* clip = source != nullptr ? source->Clip() : nullptr;
    return clip != nullptr && source->IsPlaying() ? clip->Name() : std::string();
  }
  static constexpr const char* kStoryMusic = "BGM_CutScene";

  bool SceneUp(const char* scene) {
    const platform::SceneInfo* info = road.runtime->Scenes().FindByName(scene);
    return info != nullptr && info->isLoaded;
  }
  // Clicks the speech box at every hold until the scene has gone; the
  // lines it held on, in order.
  std::vector<std::string> TapThrough(const char* scene) {
    std::vector<std::string> lines;
    EXPECT_TRUE(road.StepUntil([&] { return road.Loaded(scene); }, 20000)) << scene << " never came";
    for (int frame = 0; frame < 20000 && SceneUp(scene); ++frame) {
      const TimelinePauser* pauser = CutSceneMgr::IsExist() ? CutSceneMgr::Inst()->Pauser() : nullptr;
      if (pauser == nullptr || !pauser->IsPaused()) {
        road.runtime->Step();
        continue;
      }
      const CutSceneText_UICtrl* text = road.Find<CutSceneText_UICtrl>();
      lines.push_back(text != nullptr ? text->CurrentText() : std::string());
      Click(*CutSceneMgr::Inst()->m_nextBtn);
      road.runtime->Step(2);
    }
    EXPECT_FALSE(SceneUp(scene)) << scene << " never ended";
    return lines;
  }
  const std::vector<std::string> kLines = {
      "Sorvel, a little town of bells and bakeries, wakes up under a grey sky.",
      "Mina! You came! The old shop is yours now, just as Grandma wished.",
      "It's dustier than I remember...",
      "Nothing a few puzzles can't fix. Let's get to work!",
  };
};

}  // namespace

TEST_F(StoryRoad, TheFirstChapterPlaysOnTheFirstEntryIsSeenAndTheAlbumReplaysIt) {
  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded(kFirstChapter) && CutSceneMgr::IsExist() &&
                                          CutSceneMgr::Inst()->Pauser() != nullptr &&
                                          CutSceneMgr::Inst()->Pauser()->IsPaused(); }, 20000))
      << "the chapter never held on its first line";
  EXPECT_NE(TownManager::Inst()->StateFlags() & kTownCutScene, 0u) << "the town is in its cut-scene state";
  EXPECT_FALSE(TownManager::Inst()->IsMainAction());
  EXPECT_NE(Music().find(kStoryMusic), std::string::npos) << "the chapter is told over its music, not " << Music();
  Draw("story_first_chapter");
  road.keptScene = nullptr;
  EXPECT_EQ(TapThrough(kFirstChapter), kLines);

  ASSERT_TRUE(road.StepUntil([&] { return road.TownFinished() && HudReady(); }, 20000))
      << "the town never came back after the chapter";
  EXPECT_EQ(TownManager::Inst()->StateFlags() & kTownCutScene, 0u);
  EXPECT_TRUE(road.StepUntil([&] { return Music().find("BGM_Town") != std::string::npos; }, 600))
      << "the town's music is back, not " << Music();
  EXPECT_EQ(PomeloGame::MyUserInfo().ChapterID, 1u) << "the chapter is recorded as seen";
  const CUserChapterInfo& next = PomeloGame::UserNextChapterInfo();
  EXPECT_EQ(next.ChapterIndex, 1);
  ASSERT_TRUE(next.PersistentData.has_value());
  EXPECT_EQ(next.PersistentData->MatchStage, 5u) << "the second chapter waits for its stage";

  // The album lists the seen chapter; its row plays it again over the
  // town, and the seen record does not move.
  TownEpisodeAlbum_UICtrl* album = episode_album_kit::OpenAlbum(road);
  ASSERT_NE(album, nullptr) << "the album never opened";
  ASSERT_EQ(album->Rows().size(), 1u);
  EXPECT_EQ(album->Rows()[0]->Chapter().SceneName, kFirstChapter);
  EXPECT_EQ(album->Rows()[0]->NameText->GetText().rfind("#", 0), std::string::npos) << "the name is looked up";
  EXPECT_FALSE(album->Tabs[1]->GetGameObject().ActiveInHierarchy()) << "no chapter of the second episode is seen";
  Draw("story_album_first_chapter");
  Click(*album->Rows()[0]->PlayButton);
  ASSERT_TRUE(road.StepUntil([&] { return road.Loaded(kFirstChapter); }, 20000));
  EXPECT_TRUE(road.StepUntil([&] { return Music().find(kStoryMusic) != std::string::npos; }, 600))
      << "the replay is told over the chapter's music, not " << Music();
  EXPECT_EQ(TapThrough(kFirstChapter), kLines);
  ASSERT_TRUE(road.StepUntil([&] { return (TownManager::Inst()->StateFlags() & kTownCutScene) == 0; }, 20000))
      << "the town stayed in its cut-scene state after the replay";
  EXPECT_EQ(PomeloGame::MyUserInfo().ChapterID, 1u);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

// A character the town's table flags as speaking is met as a player meets
// it (the town's touch on the character): its shipped speech plays over
// the town, is tapped through, and the town is the player's again.
TEST_F(StoryRoad, AFlaggedCharacterMetInTheTownSpeaksItsShippedLines) {
  road.keptScene = nullptr;
  ASSERT_TRUE(road.StepUntil([&] { return road.TownFinished() && HudReady(); }, 20000));
  TownNpc* speaker = nullptr;
  ASSERT_TRUE(road.StepUntil([&] {
    for (TownNpc* npc : TownNPCManager::Inst()->ToNPCList()) {
      if (npc->HasCutScene() && !npc->IsWitch()) speaker = npc;
    }
    return speaker != nullptr;
  }, 20000)) << "no speaking character walks in the town";
  const platform::Ref<TownNpc> held(speaker);
  const std::string kind = platform::EnumToString(speaker->Kind());
  TownNpcMeeting::OnTouch(*TownManager::Inst(), *speaker, speaker->GetGameObject().WorldPosition());
  std::string scene;
  ASSERT_TRUE(road.StepUntil([&] {
    for (const char* name : {"Speech_Tollan_01", "Speech_Tollan_02", "Speech_Fridda_01", "Speech_Zibber_01"}) {
      if (road.Loaded(name)) scene = name;
    }
    return !scene.empty();
  }, 20000)) << kind << " never spoke";
  EXPECT_NE(TownManager::Inst()->StateFlags() & kTownCutScene, 0u);
  Draw("story_speech");
  const std::vector<std::string> lines = TapThrough(scene.c_str());
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) EXPECT_EQ(line.rfind("ID_", 0), std::string::npos) << "a key, not its line";
  ASSERT_TRUE(road.StepUntil([&] { return HudReady() && (TownManager::Inst()->StateFlags() & kTownCutScene) == 0 &&
                                          !TownManager::Inst()->TouchInput()->IsLocked(); }, 20000))
      << "the town never came back after the speech";
  EXPECT_EQ(TownManager::Inst()->OldTouchedObject(), nullptr);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

namespace {

// Every chapter of the shipped story up to the one that opens the witch
// world waits for a shipped stage of its own, later than the one before,
// so that each plays after its stage is won and none is passed over.
TEST(ShippedStory, EveryChapterUpToTheWitchWorldsWaitsForAShippedStageOfItsOwn) {
  const auto episodes = stage_road::ReadShipped<PersistentEpisodeData>("episode_table.json");
  const auto stages = stage_road::ReadShipped<MatchStageTable>("stage_table.json");
  ASSERT_GE(episodes.Chapters.size(), TownWitchWorldMgr::_UNLOCK_CHAPTER_ID);
  for (std::size_t i = 0; i < episodes.Chapters.size(); ++i) {
    const PersistentChapter& chapter = episodes.Chapters[i];
    SCOPED_TRACE(chapter.SceneName);
    EXPECT_EQ(chapter.UID, i + 1) << "chapters are numbered in turn";
    if (i > 0) {
      EXPECT_GT(chapter.MatchStage, episodes.Chapters[i - 1].MatchStage) << "one chapter a stage";
    }
    EXPECT_LE(chapter.MatchStage, stages.m_stageData.size()) << "its stage ships";
    EXPECT_TRUE(std::any_of(episodes.Episodes.begin(), episodes.Episodes.end(),
                            [&](const PersistentEpisode& e) { return e.UID == chapter.EpisodeUID; }))
        << "its episode is listed";
  }
}

// A player who has won every stage before the witch world's chapter and
// seen every chapter before it, as the offline server keeps that account:
// the chapter's stage is won, its chapter plays over the result, and back
// in the town the witch world is open to the HUD's button.
class WitchChapterRoad : public StoryRoad {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NO_FATAL_FAILURE(ToTown(drawn_town::kEvening));
  }
};

TEST_F(WitchChapterRoad, TheWitchChapterPlaysAfterItsStageIsWonAndTheWitchWorldOpens) {
  const auto episodes = stage_road::ReadShipped<PersistentEpisodeData>("episode_table.json");
  const PersistentChapter& witch = episodes.Chapters.at(TownWitchWorldMgr::_UNLOCK_CHAPTER_ID - 1);
  const int stage = static_cast<int>(witch.MatchStage) - 1;  // the stage row whose win opens it
  ASSERT_NO_FATAL_FAILURE(RelaunchWith([&](nlohmann::json& user) {
    user["MatchStage"] = stage;
    user["RecvRewardMatchStage"] = stage;
    user["ChapterID"] = witch.UID - 1;
  }));
  ASSERT_TRUE(road.StepUntil([] { return HudReady(); }));
  ASSERT_FALSE(TownWitchWorldMgr::IsUnlock());
  TownWitchWorldOpen_UICtrl* button = road.Find<TownWitchWorldOpen_UICtrl>();
  ASSERT_NE(button, nullptr);

  std::string why;
  road.keptScene = witch.SceneName.c_str();
  ASSERT_TRUE(road.PlayStage(stage, &why)) << why << " (seed " << stage_road::WinningSeed(stage) << ")";
  ASSERT_TRUE(road.StepUntil([&] {
    road.CloseRewardPopups();
    return road.Loaded(witch.SceneName.c_str());
  }, 20000)) << "the chapter never played after its stage";
  Draw("story_witch_chapter");
  road.keptScene = nullptr;
  EXPECT_EQ(TapThrough(witch.SceneName.c_str()),
            (std::vector<std::string>{"The last bell rings, and a door of mist opens at the edge of the woods.",
                                      "That's the witches' world! Let's pay it a visit, Mina."}));
  ASSERT_TRUE(road.LeaveResult(true)) << "the result never offered the way to the town";
  ASSERT_TRUE(road.BackToTown());
  EXPECT_EQ(PomeloGame::MyUserInfo().ChapterID, witch.UID) << "the chapter is recorded as seen";
  EXPECT_TRUE(TownWitchWorldMgr::IsUnlock());

  // The day's invitation comes up over the town; closed, the HUD's button
  // leads into the witch world.
  ASSERT_NO_FATAL_FAILURE(CloseTheInvitation());
  button = road.Find<TownWitchWorldOpen_UICtrl>();
  ASSERT_NE(button, nullptr);
  Click(*button->m_button);
  TownWitchWorldMain_UICtrl* main = nullptr;
  ASSERT_TRUE(witch_road::MainScreenOpens(road, main)) << "the witch world's main screen never opened";
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

}  // namespace
