// The viewer drawn on SDL's offscreen driver over the shipped content: the
// avatar with a hair item clicked on, and a furniture item clicked onto its
// display spot, both through the panel's buttons with the mouse; the
// loadout list's unequip button and the view angle buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/app/core/opal_app.h"
#include "framework/app/core/opal_registry.h"
#include "platform/anim/anim_types.h"
#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/world/tilemap.h"
#include "tests/support/drawn_kit.h"
#include "tools/model_viewer/mv_main.h"
#include "tools/model_viewer/viewer_scene.h"
#include "town/world/town_world_types.h"

namespace {

// Each test boots a runtime over the content folder, builds the complete viewer scene and works it
// through touches, as a user would. Click finds a button by name in the canvas and presses it over
// three frames. Draw reads the picture back into the fixture's pixels, and Count then looks for a
// material's colour in the 3D part of it. Screen, input and item data are static, so they are
// reset on both sides of a test.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

// Holds the backend, the runtime and the scene for one test. Count works on the last picture
// taken, so a Draw has to come before it.
struct ViewerRender : ::testing::Test {
  std::unique_ptr<platform::SdlBackend> backend;
  std::unique_ptr<platform::Runtime> runtime;
  ModelViewerScene scene;
  // False: the viewer's own icon load runs, as in the tool.
  bool iconsAtOnce = true;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;

  void SetUp() override {
    platform::Screen::Reset();
    platform::Input::Reset();
    MVMain::__Reset();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    const std::filesystem::path content = std::filesystem::path(POMELO_SOURCE_DIR) / "content";
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = content});
    // The types are registered before the scene is built and before its prefabs are loaded.
    RegisterFrameworkTypes();
    platform::RegisterAnimTypes();
    platform::RegisterWorldTypes();
    RegisterTownWorldTypes();
    RegisterModelViewerTypes();
    OpalApp::__runtimeInitialize();
    OpalAppHelper::__runtimeInitialize();
    std::ifstream in(content / "tables/preload/item_table.json");
    std::stringstream text;
    text << in.rdbuf();
    // The table goes in before the scene is built, since the explorer's item buttons stand for its
    // rows.
    ASSERT_TRUE(MVMain::LoadItemTable(text.str()));
    scene = BuildModelViewer(runtime->GetWorld());
    if (iconsAtOnce) MVMain::SetItemIconLoaded();
    runtime->Step(2);
  }
  void TearDown() override {
    // Taken down in the reverse order of creation: the runtime goes while the backend still
    // exists.
    runtime.reset();
    backend.reset();
    MVMain::__Reset();
    platform::Input::Reset();
    platform::Screen::Reset();
  }

  // Searches depth first and gives the first match below the root, or null. Destroyed children are
  // skipped because they can still be in the list. Active state is not looked at, so null means
  // the object is gone and not merely hidden.
  static platform::GameObject* Find(platform::GameObject& root, const std::string& name) {
    for (platform::GameObject* c : root.Children()) {
      if (c->IsDestroyed()) continue;
      if (c->Name() == name) return c;
      if (platform::GameObject* below = Find(*c, name)) return below;
    }
    return nullptr;
  }
  // Clicks the middle of the named button on the canvas.
  void Click(const std::string& name) {
    // The explorer's parent is the canvas, so this reaches the buttons of all the panels. A
    // missing button ends only this helper; the test goes on, already failed.
    platform::GameObject* target = Find(*scene.explorer->GetGameObject().Parent(), name);
    ASSERT_NE(target, nullptr) << name;
    const platform::UiRect r = target->GetComponent<platform::RectTransform>()->WorldRect();
    const glm::vec2 at = r.min + r.size * 0.5f;
    // Press, release and no touch each get a frame of their own, so the UI sees a complete click
    // and the next one starts from a clean state.
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Began, at}});
    runtime->Step();
    platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, at}});
    runtime->Step();
    platform::Input::SetTouches({});
    runtime->Step();
  }
  void Draw(const char* name) { drawn_kit::DrawAndKeep(*backend, name, pixels, width, height); }
  // How many pixels of the 3D half (rows from the top, the upper part
  // only when asked) are near the colour.
  int Count(glm::vec3 colour, int rows = -1) const {
    int n = 0;
    for (int y = 0; y < (rows < 0 ? height : rows); ++y) {
      // The left six tenths of the picture, 384 of 640 columns, so the panel's own colours are not
      // counted.
      for (int x = 0; x < width * 6 / 10; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
        const glm::vec3 got = glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
        // Comparing directions instead of values lets shaded pixels count too: the hair colour at
        // half brightness has length 0.21 and passes, while at a third it has 0.14 and is dropped
        // as too dark. Pure black normalises to NaN, which fails the comparison.
        if (glm::length(glm::normalize(got) - glm::normalize(colour)) < 0.03f && glm::length(got) > 0.15f) ++n;
      }
    }
    return n;
  }
};

const glm::vec3 kHair{0.35f, 0.20f, 0.10f};        // Hair_1001
const glm::vec3 kWorkTop{0.62f, 0.42f, 0.25f};     // Furniture_WorkTable_5001

}  // namespace

TEST_F(ViewerRender, AHairClickDressesTheAvatarAndAFurnitureClickShowsItOnItsSpot) {
  Draw("viewer_avatar_bare");
  // With none of the colour in the picture beforehand, the pixels counted later must come from the
  // clicked item.
  EXPECT_EQ(Count(kHair), 0);
  Click("Item_1001");
  runtime->Step(3);
  EXPECT_EQ(scene.explorer->activeUIDs(), std::vector<std::uint32_t>{1001});
  Draw("viewer_avatar_hair");
  EXPECT_GT(Count(kHair), 200) << "the hair is drawn on the avatar";
  // Equal counts mean that no hair pixel lies below the top 120 rows.
  EXPECT_EQ(Count(kHair, height / 3), Count(kHair)) << "on its head, in the picture's top third";

  // A drag across the 3D half turns the avatar, not its camera.
  const platform::GameObject& avatar = scene.viewport->viewportAvatar->avatar->GetGameObject();
  // The first position presses and the others move. They all stay within the 3D part, left of
  // column 384.
  for (float x : {100.0f, 110.0f, 130.0f, 160.0f, 200.0f}) {
    const auto phase = x == 100.0f ? platform::TouchPhase::Began : platform::TouchPhase::Moved;
    platform::Input::SetTouches({platform::Touch{0, phase, {x, 180.0f}}});
    runtime->Step();
  }
  platform::Input::SetTouches({platform::Touch{0, platform::TouchPhase::Ended, {200.0f, 180.0f}}});
  runtime->Step();
  platform::Input::SetTouches({});
  runtime->Step();
  const glm::quat turn = avatar.GetTransform().localRotation;
  // The absolute value leaves the direction open: the test asks only for a clear turn.
  EXPECT_GT(std::abs(glm::degrees(2.0f * std::atan2(turn.y, turn.w))), 10.0f);
  EXPECT_EQ(scene.explorer->activeUIDs(), std::vector<std::uint32_t>{1001}) << "a drag clicks nothing";

  Click("FurnitureTab");
  EXPECT_EQ(scene.viewport->viewType(), ModelViewport::ViewType::FURNITURE);
  Click("Item_5001");
  // The furniture template needs some frames to load before it can stand on its spot.
  runtime->Step(4);
  const ModelViewportFurniture* furniture = scene.viewport->viewportFurniture.Get();
  ASSERT_NE(furniture->currFurniture(), nullptr);
  EXPECT_EQ(furniture->currSpot()->Name(), "01_Spot");
  Draw("viewer_furniture");
  EXPECT_GT(Count(kWorkTop), 200) << "the work table stands on spot 1";
  EXPECT_EQ(Count(kHair), 0) << "the avatar view is hidden";
}

TEST_F(ViewerRender, TheLoadoutListsUnequipButtonUndressesAndTheAngleButtonsSwitchTheRig) {
  platform::GameObject& canvas = *scene.explorer->GetGameObject().Parent();
  EXPECT_EQ(Find(canvas, "Unequip_HAIR"), nullptr) << "an empty slot shows no unequip button";
  // The unequip button is looked for only after the click and the frames that fill the slot.
  Click("Item_1001");
  runtime->Step(3);
  Draw("viewer_loadout_hair");
  ASSERT_NE(Find(canvas, "Unequip_HAIR"), nullptr);
  EXPECT_EQ(scene.loadout->Slot(LoadoutType::HAIR).item, std::optional<std::uint32_t>(1001));

  const ModelViewportAvatar& avatar = *scene.viewport->viewportAvatar.Get();
  EXPECT_EQ(avatar.currEnv(), avatar.inventoryEnv.Get());
  Click("TownViewBtn");
  EXPECT_EQ(avatar.currEnv(), avatar.townEnv.Get());
  Draw("viewer_town_angle");
  EXPECT_GT(Count(kHair), 50) << "the town rig draws the avatar";
  Click("InventoryViewBtn");
  EXPECT_EQ(avatar.currEnv(), avatar.inventoryEnv.Get());

  // Goes through the list's own button, and must clear the explorer's mark as well as the slot.
  Click("Unequip_HAIR");
  runtime->Step(1);
  EXPECT_TRUE(scene.explorer->activeUIDs().empty());
  EXPECT_FALSE(scene.loadout->Slot(LoadoutType::HAIR).item.has_value());
  EXPECT_EQ(Find(canvas, "Unequip_HAIR"), nullptr);
  Draw("viewer_loadout_bare");
  EXPECT_EQ(Count(kHair), 0) << "the hair is taken off the avatar";

  Click("FurnitureTab");
  EXPECT_EQ(Find(canvas, "TownViewBtn"), nullptr) << "the furniture view has no angles";
  EXPECT_NE(Find(canvas, "FurniBtn_Touch"), nullptr);
  EXPECT_FALSE(scene.loadout->GetGameObject().ActiveSelf());
}

namespace {

// Turns the flag off in the constructor, which gtest runs before SetUp reads it.
struct ViewerIconRender : ViewerRender {
  ViewerIconRender() { iconsAtOnce = false; }
  // Gives null for a missing button, a missing "Icon" child and an image without a sprite alike.
  platform::Sprite* IconOf(const std::string& button) {
    platform::GameObject* b = Find(*scene.explorer->GetGameObject().Parent(), button);
    platform::GameObject* icon = b != nullptr ? b->FindChild("Icon") : nullptr;
    return icon != nullptr ? icon->GetComponent<platform::Image>()->GetSprite() : nullptr;
  }
};

}  // namespace

// Items listed before the icon atlases arrive take their icons when they
// do; those listed later (another tab, a filled slot) at once, each from
// the atlas of its kind.
TEST_F(ViewerIconRender, ItemButtonsAndFilledSlotsShowTheirItemsIcons) {
  EXPECT_EQ(IconOf("Item_1001"), nullptr) << "no icon before the atlases are in";
  MVMain::LoadItemIcons(*scene.viewport.Get());
  // Waits at most 120 frames, so a load that never ends fails at the assertion instead of hanging.
  for (int i = 0; i < 120 && !MVMain::isItemIconLoaded; ++i) runtime->Step();
  ASSERT_TRUE(MVMain::isItemIconLoaded);
  // One more frame for the buttons that were already listed to take their icons.
  runtime->Step();
  struct Case {
    const char* button;
    const char* sprite;
  };
  // Two skin items of different kinds, both listed before the icons came in.
  for (const Case& c : {Case{"Item_1001", "T_GUI_Icon_1001"}, Case{"Item_1202", "T_GUI_Icon_1202"}}) {
    platform::Sprite* icon = IconOf(c.button);
    ASSERT_NE(icon, nullptr) << c.button;
    EXPECT_EQ(icon->Name(), c.sprite);
  }
  Click("Item_1001");
  runtime->Step(3);
  platform::Sprite* slot = IconOf("Slot_HAIR");
  ASSERT_NE(slot, nullptr) << "the filled slot shows its item's icon";
  EXPECT_EQ(slot->Name(), "T_GUI_Icon_1001");
  EXPECT_EQ(IconOf("Slot_BODY"), nullptr) << "an empty slot shows none";
  Draw("viewer_icons");

  Click("FurnitureTab");
  platform::Sprite* table = IconOf("Item_5001");
  ASSERT_NE(table, nullptr) << "from the furniture atlas, at once";
  EXPECT_EQ(table->Name(), "T_GUI_Icon_5001");
  Draw("viewer_furniture_icons");
}

// A clip chosen among the controls' buttons plays on the avatar's animator
// after the next equip; one that does not loop plays again when it has
// played through, a looping one is left to the animator.
TEST_F(ViewerRender, TheChosenClipPlaysAfterTheNextEquipAndAShortClipKeepsReplaying) {
  // The avatar from the built scene, with the animator and clips it brings along; the order of the
  // names gives the numbers of the clip buttons.
  platform::Animator& anim = *scene.viewport->viewportAvatar->avatar->Anim.Get();
  EXPECT_EQ(scene.ctrl->animClipNames(), (std::vector<std::string>{"Idle", "Walk", "Hi", "Happy", "Oops"}));
  Click("Clip_2");  // Hi
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Idle")) << "a choice alone changes nothing";
  Click("Item_1001");
  runtime->Step(3);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Hi"));
  runtime->Step(200);  // past the clip's 2.5 s more than once
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Hi")) << "played again, not back to idle";
  // Below 1 means that the clip is inside a new play and not held at its end.
  EXPECT_LT(anim.GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f);
  Draw("viewer_clip_hi");

  Click("Clip_1");  // Walk
  // Takes off the hair put on above; this, and not the clip button, starts Walk.
  Click("Unequip_HAIR");
  runtime->Step(1);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "an unequip plays the choice too";
  runtime->Step(120);
  EXPECT_TRUE(anim.GetCurrentAnimatorStateInfo(0).IsName("Walk")) << "a looping clip runs on";
}
