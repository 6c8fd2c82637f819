// The pieces that show a 3D character: the scroll list's step buttons, the
// drag that turns a model, the assistant model's states on all of its
// animators, the inventory manager's focus and listeners, and the shipped
// inventory scene over the town, drawn on SDL's offscreen driver, turned by
// a drag and closed with its button.
#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "collections/collections_types.h"
#include "ui/lists/list_types.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/world/camera.h"
#include "platform/world/tilemap.h"
#include "story/cutscene/assistant_appears_scene_mgr.h"
#include "story/tutorial/tutorial_mgr.h"
#include "tests/town/world/town_fixture.h"
#include "tests/support/drawn_kit.h"
#include "tests/ui/common/screen_audit.h"
#include "town/world/assistant_model.h"
#include "game/shell/town_game.h"
#include "town/world/inventory_manager.h"
#include "town/world/town_scroll_view_button.h"
#include "ui/common/loading_screens.h"

namespace {

using town_test::TownTest;

// The screen size is static state that would reach the next test, so it is reset both before this
// fixture sets its own and after each test.
class CharacterViewTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    platform::Screen::SetSize(1080, 1920);
  }
  void TearDown() override {
    platform::Screen::Reset();
    TownTest::TearDown();
  }
  // Both anchors sit at the parent's left middle, so size is the rectangle's own size and the x of
  // its anchored position counts from the parent's left edge. With the default pivot, x = 0 lies
  // flush left and a list scrolled forward has a negative x.
  platform::RectTransform& Rect(platform::GameObject& o, glm::vec2 size, glm::vec2 pivot = {0.0f, 0.5f}) {
    auto& r = world().AddComponent<platform::RectTransform>(o);
    r.SetAnchorMin({0.0f, 0.5f});
    r.SetAnchorMax({0.0f, 0.5f});
    r.SetPivot(pivot);
    r.SetSizeDelta(size);
    return r;
  }
};

// Five items of 200 with 20 between them (1080 wide) in a 500-wide window:
// the last step forward stops at -580.
TEST_F(CharacterViewTest, StepButtonsMoveTheListByWholeItemsAndStopFlushWithItsEnds) {
  platform::GameObject& canvas = world().CreateObject("Canvas");
  world().AddComponent<platform::Canvas>(canvas);
  world().AddComponent<platform::RectTransform>(canvas);
  platform::GameObject& viewport = world().CreateObject("Viewport");
  world().SetParent(viewport, &canvas, false);
  platform::RectTransform& port = Rect(viewport, {500.0f, 200.0f});
  platform::GameObject& content = world().CreateObject("Content");
  world().SetParent(content, &viewport, false);
  platform::RectTransform& list = Rect(content, {1080.0f, 200.0f});
  for (int i = 0; i < 5; ++i) {
    platform::GameObject& item = world().CreateObject("Item");
    world().SetParent(item, &content, false);
    Rect(item, {200.0f, 200.0f});
  }
  auto& buttons = world().AddComponent<TownScrollViewButton_UICtrl>(canvas);
  buttons.ViewportRect = platform::Ref<platform::RectTransform>(&port);
  buttons.ContentRect = platform::Ref<platform::RectTransform>(&list);
  // The items are given no positions; the stops expected below follow from the widths, 200 for an
  // item plus this gap of 20, which makes a step of 220.
  buttons.OffsetWidth = 20.0f;

  struct Case {
    float from;
    bool forward;
    float to;
  };
  // From -440 a whole step would reach -660, past the end, so the list stops at 500 - 1080 = -580.
  // The way back from there goes to the item boundary at -440 and not a full 220 to -360; likewise
  // -100 goes back to 0.
  const Case cases[] = {
      {0.0f, true, -220.0f},      {-220.0f, false, 0.0f},    {0.0f, false, 0.0f},
      {-219.97f, true, -440.0f},  // within the tolerance of the boundary: one whole item on
      {-440.0f, true, -580.0f},   {-580.0f, true, -580.0f},  {-580.0f, false, -440.0f},
      {-100.0f, false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.from << (c.forward ? " forward" : " back"));
    list.SetAnchoredPosition({c.from, 7.0f});
    if (c.forward) {
      buttons.OnClickedIncrement();
    } else {
      buttons.OnClickedDecrement();
    }
    EXPECT_NEAR(list.AnchoredPosition().x, c.to, 1e-3f);
    EXPECT_EQ(list.AnchoredPosition().y, 7.0f);
  }
}

// The yaw is half the drag's x with the sign turned: 10 gives -5 degrees. The drag's y of 3 must
// leave the other two angles at 0. The first OnDrag() comes before SetChar(), when there is no
// model to turn, and has to be harmless.
TEST_F(CharacterViewTest, ADragToTheRightTurnsTheModelLeftAndWithoutOneNothingTurns) {
  platform::GameObject& panel = world().CreateObject("Panel");
  auto& rotate = world().AddComponent<CharViewRotate_UICtrl>(panel);
  platform::PointerEventData drag;
  drag.delta = {10.0f, 3.0f};
  rotate.OnDrag(drag);  // no character yet
  platform::GameObject& model = world().CreateObject("Model");
  rotate.SetChar(&model);
  rotate.OnDrag(drag);
  const glm::vec3 euler = glm::degrees(glm::eulerAngles(model.GetTransform().localRotation));
  EXPECT_NEAR(euler.y, -5.0f, 1e-3f);
  EXPECT_NEAR(euler.x, 0.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 0.0f, 1e-3f);
}

// Builds a one-layer graph of the assistant's states, each half a second long. Think_Start is the
// one state with a way out, which opens when IsThink is false; PlayThinkEnd() depends on it to
// reach Think_End.
platform::AnimatorController AssistantGraph() {
  platform::AnimatorController c;
  c.parameters.push_back({"IsThink", platform::AnimatorParameterType::Bool});
  platform::AnimatorLayer layer;
  layer.defaultState = "Idle";
  for (const char* name : {"Idle", "Hello", "Appear", "Act_01", "Act_02", "Act_03", "Think_Start", "Think_End"}) {
    layer.states.push_back({name, "", name, 0.5f});
  }
  platform::AnimatorTransition toEnd{"Think_Start", "Think_End", {{"IsThink", platform::AnimatorConditionMode::IfNot}}};
  layer.transitions.push_back(toEnd);
  c.layers.push_back(layer);
  return c;
}

TEST_F(CharacterViewTest, TheAssistantPlaysItsStatesOnEveryAnimatorAndTheRoutineEndsWithTheFirst) {
  BootFramework();
  platform::GameObject& o = world().CreateObject("Assistant");
  auto& model = world().AddComponent<AssistantModelCtrl>(o);
  std::vector<platform::Animator*> parts;
  for (int i = 0; i < 2; ++i) {
    platform::GameObject& part = world().CreateObject("Part");
    auto& animator = world().AddComponent<platform::Animator>(part);
    animator.SetController(AssistantGraph());
    model.m_animators.emplace_back(&animator);
    parts.push_back(&animator);
  }
  Frames(1);
  const platform::RoutineHandle appear = model.PlayAppear();
  Frames(1);
  for (platform::Animator* a : parts) EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Appear"));
  // Checked early, so that the later IsDone() can't pass merely because the routine ended at once.
  EXPECT_FALSE(appear.IsDone());
  Frames(40);
  EXPECT_TRUE(appear.IsDone()) << "half a second of clip";

  model.PlayThinkStart();
  Frames(1);
  for (platform::Animator* a : parts) {
    EXPECT_TRUE(a->GetBool("IsThink"));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("Think_Start"));
  }
  const platform::RoutineHandle end = model.PlayThinkEnd();
  // No frame has run since PlayThinkEnd(), so the flag has to be cleared within the call itself
  // and on both animators.
  for (platform::Animator* a : parts) EXPECT_FALSE(a->GetBool("IsThink"));
  Frames(45);
  EXPECT_TRUE(end.IsDone()) << "the graph went on to Think_End and finished it";
}

TEST_F(CharacterViewTest, TheInventoryFocusSwitchesItsThreeRootsAndListenersHearItsNews) {
  BootFramework();
  platform::GameObject& o = world().CreateObject("InventoryManager");
  auto& inv = world().AddComponent<InventoryManager>(o);
  std::vector<platform::GameObject*> roots;
  for (const char* name : {"Camera", "Light", "UI"}) roots.push_back(&world().CreateObject(name));
  inv.CameraObj = platform::Ref<platform::GameObject>(roots[0]);
  inv.LightObj = platform::Ref<platform::GameObject>(roots[1]);
  inv.UIObj = platform::Ref<platform::GameObject>(roots[2]);
  // News sent before anyone listens is dropped and not kept for later: the list compared below
  // holds nothing of TIRSA.
  inv.NotifyApplied(MatchAssistant::TIRSA, 4);  // nobody listens yet
  inv.NotifyClosed();

  inv.SetFocus(false);
  for (platform::GameObject* r : roots) EXPECT_FALSE(r->ActiveSelf());
  inv.SetFocus(true);
  for (platform::GameObject* r : roots) EXPECT_TRUE(r->ActiveSelf());

  std::vector<std::string> heard;
  inv.PushApplied(VoidDelegate<MatchAssistant, std::uint32_t>([&](MatchAssistant a, std::uint32_t skin) {
    heard.push_back(platform::EnumToString(a) + " " + std::to_string(skin));
  }));
  inv.PushClosed(VoidDelegate<>([&] { heard.push_back("closed"); }));
  // A second push adds a listener and doesn't replace the first; both hear the one NotifyClosed(),
  // in the order they were pushed.
  inv.PushClosed(VoidDelegate<>([&] { heard.push_back("closed again"); }));
  inv.NotifyApplied(MatchAssistant::BELVA, 1203);
  inv.NotifyClosed();
  EXPECT_EQ(heard, (std::vector<std::string>{"BELVA 1203", "closed", "closed again"}));

  // No frame runs between Destroy() and SetFocus(), so inv can still be called while it is only
  // marked. The three roots are separate objects, not children of o, so they outlive it and can
  // show that the focus was left on.
  world().Destroy(o);
  inv.SetFocus(false);  // marked destroyed: nothing changes
  for (platform::GameObject* r : roots) EXPECT_TRUE(r->ActiveSelf());
}

// Draws the town and the shipped inventory scene into pixels at 360 by 640. The tests load the
// scene through the town's contracts, send pointer events to the centres of its widgets and read
// colours back from the last Draw().
class InventorySceneRender : public TownTest {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;
  void SetUp() override {
    TownTest::SetUp();
    platform::Screen::Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    // The types have to be registered before a test loads the inventory scene, which is made up of
    // them. The story's types, needed by the reveal alone, are registered in that test.
    platform::RegisterWorldTypes();
    // The shipped scene's panels are the collections' own, its skin
    // carousel the lists'.
    RegisterCollectionsTypes();
    RegisterListTypes();
    BootFramework();
    MakeTown();
    platform::GameObject& eye = world().CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    townCamera = &world().AddComponent<platform::Camera>(eye);
    townCamera->SetBackgroundColor(glm::vec4(0.45f, 0.7f, 0.4f, 1.0f));
    Frames(2);
  }
  void TearDown() override {
    backend.reset();
    platform::Screen::Reset();
    TownTest::TearDown();
  }
  // UI points count y from the bottom, the picture's rows count from the top, with 4 bytes a
  // pixel. For (180, 352) in 360 by 640 the row is 640 - 1 - 352 = 287 and the index (287 * 360 +
  // 180) * 4 = 414000. The point has to lie inside the picture, and a Draw() has to come first.
  glm::ivec3 Pixel(glm::vec2 p) const {
    const std::size_t i =
        (static_cast<std::size_t>(height - 1 - static_cast<int>(p.y)) * width + static_cast<int>(p.x)) * 4;
    return glm::ivec3(pixels[i], pixels[i + 1], pixels[i + 2]);
  }
  void Draw(const char* name) { drawn_kit::DrawAndKeep(*backend, name, pixels, width, height); }
  static glm::vec2 Centre(const platform::GameObject& o) {
    const platform::UiRect r = o.GetComponent<platform::RectTransform>()->WorldRect();
    return r.min + r.size * 0.5f;
  }

  std::unique_ptr<platform::SdlBackend> backend;
  platform::Camera* townCamera = nullptr;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;
};

TEST_F(InventorySceneRender, TheCharacterViewIsDrawnTurnsUnderADragAndItsButtonHandsTheTownBack) {
  bool back = false;
  ASSERT_TRUE(TownContracts::Inventory().LoadForPlayer([&] { back = true; }));
  // A second way in while the scene loads is refused and must not turn the
  // screen being loaded into the assistant's.
  EXPECT_FALSE(TownContracts::Inventory().LoadForAssistant([] {}));
  EXPECT_EQ(TownGame::InventoryKind, InventoryKind::PLAYER);
  // Loading takes frames, so the test steps until the manager exists, 120 frames at most; the
  // assertion after the loop turns a load that doesn't finish into a failure.
  for (int i = 0; i < 120 && !InventoryManager::IsExist(); ++i) Frames(1);
  ASSERT_TRUE(InventoryManager::IsExist());
  // The panel sets up and plays its opening; the dress-up's one-time guide
  // opens over it and is closed with its button.
  PomeloInformation_UICtrl* guide = nullptr;
  for (int i = 0; i < 120 && guide == nullptr; ++i) {
    Frames(1);
    world().ForEachRoot([&guide](platform::GameObject& root) {
      for (PomeloInformation_UICtrl* g : root.GetComponentsInChildren<PomeloInformation_UICtrl>(false)) guide = g;
    });
  }
  ASSERT_NE(guide, nullptr);
  Frames(60);
  const glm::vec2 guideClose = Centre(guide->m_closeBtn->GetGameObject());
  platform::UiEvents::PointerDown(0, guideClose);
  platform::UiEvents::PointerUp(0, guideClose);
  Frames(60);
  EXPECT_FALSE(townCamera->GetGameObject().ActiveSelf()) << "the town's camera gave way";
  EXPECT_TRUE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK) << "no news over the inventory";
  Draw("town_inventory_view");

  InventoryManager& inv = *InventoryManager::Inst();
  platform::GameObject& ui = *inv.UIObj.Get();
  screen_audit::ExpectFitForAPlayer(ui, glm::vec2(kWidth, kHeight), "town_inventory_view");
  // The model stands in the middle, in its own colour over the scene's.
  EXPECT_NE(Pixel({kWidth * 0.5f, kHeight * 0.55f}), Pixel({kWidth * 0.08f, kHeight * 0.55f}));

  platform::GameObject* view = ui.FindChild("CharView");
  ASSERT_NE(view, nullptr);
  const glm::vec2 from = Centre(*view);
  platform::UiEvents::PointerDown(0, from);
  // Four moves of 15 make 60 to the right, with a frame after each. At the half degree per unit of
  // the drag test above that is about 30 degrees; the check asks for just over 5, so it is about
  // the direction more than the amount.
  for (int step = 1; step <= 4; ++step) {
    platform::UiEvents::PointerMove(0, from + glm::vec2(15.0f * static_cast<float>(step), 0.0f));
    Frames(1);
  }
  platform::UiEvents::PointerUp(0, from + glm::vec2(60.0f, 0.0f));
  const platform::GameObject* model = view->GetComponent<CharViewRotate_UICtrl>()->CharObject.Get();
  ASSERT_NE(model, nullptr);
  const float yaw = glm::degrees(glm::eulerAngles(model->GetTransform().localRotation).y);
  EXPECT_LT(yaw, -5.0f) << "a drag to the right turned the model to the left";

  platform::GameObject* avatarPanel = ui.FindChild("AvatarPanel");
  ASSERT_NE(avatarPanel, nullptr);
  platform::GameObject* closeBtn = avatarPanel->FindChild("CloseBtn");
  ASSERT_NE(closeBtn, nullptr);
  const glm::vec2 close = Centre(*closeBtn);
  platform::UiEvents::PointerDown(0, close);
  platform::UiEvents::PointerUp(0, close);
  // Closing takes frames too. No further frame runs after the one that brings the callback, so by
  // then the manager must be gone, the town's camera on and the news lock lifted.
  for (int i = 0; i < 120 && !back; ++i) Frames(1);
  EXPECT_TRUE(back);
  EXPECT_FALSE(InventoryManager::IsExist());
  EXPECT_TRUE(townCamera->GetGameObject().ActiveSelf());
  EXPECT_FALSE(Town().StateFlags() & TownStateFlag::TOWN_NEWS_LOCK);
}

// The game's reveal of an assistant skin over the shipped inventory: the
// skin's reveal scene takes the inventory's focus, shows the item's name,
// the witch apprentice and the skin's figure in its own camera; its skip,
// clicked with the mouse, ends it, the scene goes and the inventory is
// back in focus.
TEST_F(InventorySceneRender, TheSkinsRevealPlaysOverTheInventoryAndItsSkipHandsTheInventoryBack) {
  RegisterStoryTypes();
  // The loader is static and would carry over into later tests, so the last line of this one sets
  // it back to null.
  InventoryManager::SetAppearsSceneLoader(&CAssistantAppearsSceneLoader::Load);
  ASSERT_TRUE(TownContracts::Inventory().LoadForAssistant([] {}));
  for (int i = 0; i < 120 && !InventoryManager::IsExist(); ++i) Frames(1);
  ASSERT_TRUE(InventoryManager::IsExist());
  Frames(3);
  // Pixels of a hue over the whole picture (the boxes' faces are shaded):
  // the skin's outfit, Tirsa's own colour and the apprentice's robe.
  const auto count = [this](glm::vec3 colour) {
    int n = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
      const glm::vec3 got = glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
      // Colours are compared by direction, so shade doesn't matter: the robe at half brightness,
      // (0.225, 0.10, 0.275), normalises to the same vector and counts. Its length of 0.37 passes
      // the 0.15 limit, which keeps out near-black pixels, whose hue means little, and keeps a
      // zero vector from being normalised.
      if (glm::length(got) > 0.15f && glm::length(glm::normalize(got) - glm::normalize(colour)) < 0.03f) ++n;
    }
    return n;
  };
  const glm::vec3 pajamas(0.98f, 0.66f, 0.86f), tirsa(0.35f, 0.55f, 0.95f), robe(0.45f, 0.20f, 0.55f);
  // The inventory's own pictures (a skin card's frame) may share the outfit's hue.
  Draw("assistant_inventory_before_reveal");
  // The baseline for the test's end, where the count must be exactly this again: an outfit left
  // behind in the picture would raise it.
  const int inventoryPajamas = count(pajamas);
  InventoryManager& inv = *InventoryManager::Inst();
  int unloaded = 0;
  inv.PushUnloadAppearScene(VoidDelegate<>([&unloaded] { ++unloaded; }));
  inv.LoadAppearsScene({1, 2, 2021});  // Tirsa's pajamas
  // IsExist() is asked first because Inst() is dereferenced right after it, and there is no
  // manager until the reveal's scene has loaded.
  const auto playedFor = [](double seconds) {
    return AssistantAppearsSceneMgr::IsExist() && AssistantAppearsSceneMgr::Inst()->m_playPD->Time() >= seconds;
  };
  for (int i = 0; i < 300 && !playedFor(1.5); ++i) Frames(1);
  ASSERT_TRUE(playedFor(1.5)) << "the reveal plays";
  // This reference lasts only as long as the reveal's scene; after the skip the test asks
  // IsExist() and doesn't touch reveal again.
  AssistantAppearsSceneMgr& reveal = *AssistantAppearsSceneMgr::Inst();
  EXPECT_FALSE(inv.UIObj->ActiveSelf()) << "the inventory gave the reveal its focus";
  EXPECT_FALSE(inv.CameraObj->ActiveSelf());
  EXPECT_TRUE(reveal.CameraObj->ActiveSelf());
  EXPECT_EQ(reveal.NameText->GetText(), "Tirsa's Pajamas");
  Draw("assistant_reveal_tirsa_pajamas");
  EXPECT_GT(count(pajamas), 300) << "the pajamas are drawn";
  EXPECT_GT(count(tirsa), 100) << "on Tirsa";
  EXPECT_GT(count(robe), 100) << "beside the witch apprentice";

  const glm::vec2 skip = Centre(reveal.SkipBtn->GetGameObject());
  platform::UiEvents::PointerDown(0, skip);
  platform::UiEvents::PointerUp(0, skip);
  // unloaded is a counter and not a flag, so an owner told twice by then would fail the check as
  // well.
  for (int i = 0; i < 120 && unloaded == 0; ++i) Frames(1);
  EXPECT_EQ(unloaded, 1) << "the owner is told once the reveal's scene has gone";
  EXPECT_FALSE(AssistantAppearsSceneMgr::IsExist());
  EXPECT_TRUE(inv.UIObj->ActiveSelf()) << "the inventory has its focus back";
  EXPECT_TRUE(inv.CameraObj->ActiveSelf());
  Frames(2);
  Draw("assistant_reveal_over");
  EXPECT_EQ(count(pajamas), inventoryPajamas) << "the outfit went with the reveal";
  InventoryManager::SetAppearsSceneLoader(nullptr);
}

}  // namespace
