// The player's avatar in the favour mission's screens, over the shipped
// content and the game's own wiring, drawn offscreen: the ready popup's
// slot shows the avatar copied from the town player template in the worn
// hair and body, and its picture goes with the popup; Play takes the player to the
// favour stage, where the same dressed avatar stands before the match
// camera, turned to face the player, at the HUD's player point.
#include "match/screens/ready/favor_ready_popup.h"
#include "match/screens/views/favor_mission_main_view.h"
#include "match_engine/flow/turns/match_camera.h"
#include "platform/object/world.h"
#include "platform/ui/raw_image.h"
#include "platform/world/camera.h"
#include "tests/app/drawn_town_fixture.h"
#include "town/world/player_avatar.h"
#include "town/world/town_screen_openers.h"

namespace {

using drawn_town::kHeight;
using drawn_town::kWidth;

// The shipped placeholder models of hair 1001 and body 1101.
const glm::vec3 kHair{0.35f, 0.2f, 0.1f};
const glm::vec3 kBody{0.2f, 0.45f, 0.8f};

class FavorAvatarRoad : public drawn_town::DrawnTown {
 protected:
  void SetUp() override {
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
    ASSERT_NO_FATAL_FAILURE(DrawnTown::SetUp());
    // Worn: hair 1001, body 1101, and an emblem, which no avatar wears.
    auto& worn = PomeloGame::MyUserInfo().Loadout.Player;
    worn[0] = 1001;
    worn[1] = 1101;
    worn[4] = 1301;
  }
  void TearDown() override {
    DrawnTown::TearDown();
    FavorMissionReadyPopup_UICtrl::__ResetRanking();
  }

  // `started` tells whether a match began once the popup has gone.
  FavorMissionReadyPopup_UICtrl* OpenPopup(CMatchStageDataPtr stage, bool* started) {
    NPCKind kind = PomeloGame::MyFavorMissionInfo().m_kind;
    if (kind == kNoNPCKind) kind = NPCKind::TIRSA;
    TownScreenOpeners::__OpenFavorMissionReady(kind, CPersistentFavorMissionData{}, std::move(stage), false,
                                               [started](bool s) { *started = s; });
    FavorMissionReadyPopup_UICtrl* popup = nullptr;
    const bool up = road.StepUntil([&] {
      popup = road.Find<FavorMissionReadyPopup_UICtrl>();
      return popup != nullptr && popup->GetGameObject().ActiveInHierarchy() && popup->IsInteractable();
    });
    return up ? popup : nullptr;
  }
  static std::vector<std::string> Worn(const PlayerAvatar& avatar) {
    std::vector<std::string> names;
    for (platform::GameObject* c : avatar.GetGameObject().Children()) {
      if (!c->IsDestroyed() && c->GetComponent<platform::SkinnedMeshRenderer>() != nullptr) names.push_back(c->Name());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  // Pixels of the rectangle (origin lower left) of the colour's hue.
  int CountHue(const platform::UiRect& r, glm::vec3 colour) { return DrawnTown::CountHue(r, colour, 0.998f); }
};

}  // namespace

TEST_F(FavorAvatarRoad, TheReadyPopupShowsTheDressedAvatarInItsSlotAndTheStageStandsItBeforeTheCamera) {
  bool started = false;
  FavorMissionReadyPopup_UICtrl* popup = OpenPopup(modes_kit::TimeScoreStage(3, 0), &started);
  ASSERT_NE(popup, nullptr) << "the popup never came up";
  platform::GameObject* view = popup->Avatar();
  ASSERT_NE(view, nullptr) << "the game's spawner made the slot's view";
  EXPECT_EQ(view->Parent(), popup->m_modelView.Get());
  const std::vector<PlayerAvatar*> avatars = view->GetComponentsInChildren<PlayerAvatar>(false);
  ASSERT_EQ(avatars.size(), 1u);
  EXPECT_EQ(Worn(*avatars[0]), (std::vector<std::string>{"Body_1101Mesh", "Hair_1001Mesh"}));

  const platform::UiRect slot = popup->m_modelView->GetComponent<platform::RectTransform>()->WorldRect();
  ASSERT_GT(slot.size.x, 0.0f);
  EXPECT_GT(CountHue(slot, kHair), 30) << "the worn hair is drawn in the slot";
  EXPECT_GT(CountHue(slot, kBody), 30) << "the worn body is drawn in the slot";
  Draw("favor_ready_avatar");

  popup->m_playBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] {
    return MatchTimeScoreView_FM_Main::IsExist() && !OpalSceneSYS::IsLoading() &&
           MatchTimeScoreView_FM_Main::Ext()->MainUI() != nullptr && MatchTimeScoreView_FM_Main::Ext()->Avatar() != nullptr;
  })) << "the favour stage placed no avatar";
  EXPECT_TRUE(started);
  platform::GameObject* figure = MatchTimeScoreView_FM_Main::Ext()->Avatar();
  const PlayerAvatar* stageAvatar = figure->GetComponent<PlayerAvatar>();
  ASSERT_NE(stageAvatar, nullptr);
  road.runtime->Step(2);
  EXPECT_EQ(Worn(*stageAvatar), (std::vector<std::string>{"Body_1101Mesh", "Hair_1001Mesh"}));
  ASSERT_NE(figure->Parent(), nullptr);
  EXPECT_NE(figure->Parent()->GetComponent<platform::Camera>(), nullptr) << "under the stage's camera";
  EXPECT_NEAR(figure->GetTransform().localScale.x, 3.0f, 1e-4f);
  EXPECT_NEAR(figure->WorldPosition().y, 150.0f, 1e-3f);
}

TEST_F(FavorAvatarRoad, TheViewsPictureGoesWithThePopup) {
  bool started = false;
  FavorMissionReadyPopup_UICtrl* popup = OpenPopup(modes_kit::TimeScoreStage(3, 0), &started);
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->Avatar(), nullptr);
  EXPECT_EQ(popup->m_modelView->ChildCount(), 1u) << "one view in the slot";
  const platform::RawImage* picture = popup->Avatar()->GetComponent<platform::RawImage>();
  ASSERT_NE(picture, nullptr);
  const platform::Ref<platform::RenderTexture> texture(picture->Texture());
  ASSERT_NE(texture.Get(), nullptr) << "the view draws into a picture of its own";
  platform::World::Current()->Destroy(popup->GetGameObject());
  road.runtime->Step(2);
  EXPECT_EQ(texture.Get(), nullptr) << "the picture went with the popup";
  EXPECT_EQ(log.Count("the avatar could not be made"), 0);
}

// Every slot of the loadout filled: the stage's avatar wears the hair, the
// body and both accessories, never the profile's emblem, assist, frame,
// badge or name effect, which have no model to wear; it is turned to face
// the player and stands, drawn, at the HUD's player point.
TEST_F(FavorAvatarRoad, TheStagesAvatarWearsOnlyTheFourBodySlotsAndStandsFacingThePlayerAtTheHudsPoint) {
  auto& worn = PomeloGame::MyUserInfo().Loadout.Player;
  worn = {1001, 1101, 1201, 1202, 1301, 1401, 1501, 1601, 1701};
  const std::vector<std::string> body{"Back_1201Mesh", "Body_1101Mesh", "Face_1202Mesh", "Hair_1001Mesh"};
  bool started = false;
  FavorMissionReadyPopup_UICtrl* popup = OpenPopup(modes_kit::TimeScoreStage(3, 0), &started);
  ASSERT_NE(popup, nullptr);
  const std::vector<PlayerAvatar*> shown = popup->Avatar()->GetComponentsInChildren<PlayerAvatar>(false);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(Worn(*shown[0]), body) << "the popup's avatar";

  popup->m_playBtn->OnClick().Invoke();
  ASSERT_TRUE(road.StepUntil([&] {
    return MatchTimeScoreView_FM_Main::IsExist() && !OpalSceneSYS::IsLoading() &&
           MatchTimeScoreView_FM_Main::Ext()->MainUI() != nullptr && MatchTimeScoreView_FM_Main::Ext()->Avatar() != nullptr;
  }));
  road.runtime->Step(2);
  platform::GameObject& figure = *MatchTimeScoreView_FM_Main::Ext()->Avatar();
  EXPECT_EQ(Worn(*figure.GetComponent<PlayerAvatar>()), body) << "the stage's avatar";
  EXPECT_EQ(figure.GetComponent<PlayerAvatar>()->m_loadCount, 0) << "nothing left loading";

  const glm::quat turn = figure.GetTransform().localRotation;
  const glm::vec3 forward = turn * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = turn * glm::vec3(1.0f, 0.0f, 0.0f);
  EXPECT_NEAR(forward.z, -1.0f, 1e-4f) << "half a turn about the vertical axis";
  EXPECT_NEAR(right.x, -1.0f, 1e-4f);
  EXPECT_NEAR((turn * glm::vec3(0.0f, 1.0f, 0.0f)).y, 1.0f, 1e-4f) << "upright";

  // Where the stage's camera draws the avatar's feet: on the HUD's point.
  const platform::Camera* eye = figure.Parent()->GetComponent<platform::Camera>();
  ASSERT_NE(eye, nullptr);
  const glm::vec4 clip = eye->ViewProjection(kWidth, kHeight) * glm::vec4(figure.WorldPosition(), 1.0f);
  const glm::vec2 feet{(clip.x / clip.w * 0.5f + 0.5f) * kWidth, (clip.y / clip.w * 0.5f + 0.5f) * kHeight};
  const platform::RectTransform* point = MatchTimeScoreView_FM_Main::Ext()->MainUI()->m_playerPos.Get();
  ASSERT_NE(point, nullptr);
  const glm::vec2 hud = point->WorldPosition();
  EXPECT_NEAR(feet.x, hud.x, 2.0f);
  EXPECT_NEAR(feet.y, hud.y, 2.0f);
  // The board covers the head; the worn body shows above the point, and
  // only while the avatar stands there.
  const platform::UiRect around{feet - glm::vec2(150.0f, 0.0f), glm::vec2(300.0f, 400.0f)};
  EXPECT_GT(CountHue(around, kBody), 1000) << "the worn body is drawn above the point";
  Draw("favor_stage_avatar");
  figure.SetActive(false);
  EXPECT_EQ(CountHue(around, kBody), 0) << "nothing else there has the body's colour";
}
