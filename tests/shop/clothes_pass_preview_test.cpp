// The clothes pass's preview on SDL's offscreen driver: the pass's
// assistant in its costume, drawn by the preview's camera into the
// screen's picture, turned by a mouse drag over it, facing the player
// when opened from the inventory, and its picture given back on close.
// The costume's model is the test's own: a red box with a blue block at
// its right side, so a turn changes what the picture shows.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "platform/world/camera.h"
#include "tests/shop/shop_drawn.h"
#include "tests/social/avatar_content.h"

namespace {

using namespace shop_test;

// The pass 11 of the shipped table: Pomelo's ranger costume.
constexpr const char* kCostume = "Assets/Contents/Remote/Puzzle/Match/Assistant/Prefabs/Town/POMELO/Assistant_POMELO_001";

nlohmann::json Box(glm::vec3 size, glm::vec3 color) {
  return {{"type", "PlaceholderShape"},
          {"fields", {{"m_kind", 0}, {"m_size", {size.x, size.y, size.z}}, {"m_color", {color.r, color.g, color.b, 1}}}}};
}

class ClothesPassPreview : public ShopDrawn {
 protected:
  void SetUp() override {
    ShopDrawn::SetUp();
    const auto content = m_content.Content();
    const nlohmann::json model = {
        {"objects",
         {{{"name", "Assistant_POMELO_001"},
           {"transform", {{"position", {0, 1.45, 0}}}},
           {"components", {Box({1.6f, 1.2f, 0.4f}, {0.9f, 0.1f, 0.1f})}},
           {"children",
            {{{"name", "Side"}, {"transform", {{"position", {1.05, 0, 0}}}}, {"components", {Box({0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.9f})}}}}}}}}};
    std::filesystem::create_directories(content / "test_models");
    std::ofstream(content / "test_models/costume.json") << model.dump(1);
    // The test's own costume, with parts it can find, in place of the
    // shipped figure at that address.
    nlohmann::json catalog = nlohmann::json::parse(std::ifstream(content / "catalog.json"));
    auto& entries = catalog["entries"];
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const nlohmann::json& e) { return e["address"] == kCostume; }),
                  entries.end());
    entries.push_back(
        {{"address", kCostume}, {"type", "Prefab"}, {"file", "test_models/costume.json"}, {"labels", {"ui"}}});
    std::ofstream(content / "catalog.json") << catalog.dump(1);
    BootDrawn();
    std::string error;
    ASSERT_TRUE(m_runtime.Catalog().Load(content, &error)) << error;
    CClothesPassInfo info;
    info.m_groupID = 1;
    info.m_endStamp = CPomeloHelper::UtcNow() + std::chrono::hours(30);
    info.m_uid = 11;
    info.m_score = 10;
    info.m_basicScore = 5;
    Game().SetClothesPassInfo(info);
  }

  PomeloClothesPass_UICtrl* Open(bool fromInventory) {
    m_closed = std::make_shared<int>(0);
    const std::shared_ptr<int> closed = m_closed;
    const VoidDelegate<> onClose([closed] { ++*closed; });
    platform::StartRoutine(*PomeloRPC::FW(), fromInventory
                                                 ? PomeloSeasonPassUI::OpenInventoryClothesPassUI(onClose, {}, {}, {})
                                                 : PomeloSeasonPassUI::OpenTownClothesPassUI(onClose, {}, {}, {}));
    Frames(60);
    auto screens = Alive<PomeloClothesPass_UICtrl>();
    return screens.size() == 1 ? screens.front() : nullptr;
  }

  // The picture's rectangle in screen pixels (origin lower left).
  static platform::UiRect PictureRect(const PomeloClothesPass_UICtrl& screen) {
    return platform::FindRectTransform(screen.m_modelPicture->GetGameObject())->WorldRect();
  }

  // Pixels of the rectangle in the model's red (any shade of it) and blue.
  struct Seen {
    int red = 0;
    int blue = 0;
  };
  Seen Look(const platform::UiRect& r, const std::string& name) {
    Draw(name);
    Seen seen;
    for (int y = std::max(0, static_cast<int>(r.min.y)); y < std::min(height, static_cast<int>(r.min.y + r.size.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(r.min.x)); x < std::min(width, static_cast<int>(r.min.x + r.size.x)); ++x) {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
        seen.red += (p[0] > 90 && p[1] < 40 && p[2] < 40) ? 1 : 0;
        seen.blue += (p[2] > 90 && p[0] < 50 && p[1] < 70) ? 1 : 0;
      }
    }
    return seen;
  }

  static float Yaw(const platform::GameObject& o) {
    return glm::degrees(glm::eulerAngles(o.GetTransform().localRotation).y);
  }

  std::shared_ptr<int> m_closed;
};

TEST_F(ClothesPassPreview, ThePreviewShowsTheCostumeAndAMouseDragTurnsIt) {
  PomeloClothesPass_UICtrl* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->PreviewModel(), nullptr) << "the costume's model was spawned";
  EXPECT_EQ(screen->PreviewModel()->Name(), "Assistant_POMELO_001");
  EXPECT_TRUE(screen->m_modelView->GetGameObject().ActiveSelf()) << "the view is on once the model came";
  const platform::UiRect picture = PictureRect(*screen);
  const Seen before = Look(picture, "clothes_pass_preview");
  EXPECT_GT(before.red, 1500) << "the picture shows the model's front";
  EXPECT_GT(before.blue, 150) << "and the block at its side";

  // 120 pixels to the right turn the model 60 degrees to the left.
  avatar_content::Drag({picture.min.x + picture.size.x * 0.3f, picture.min.y + picture.size.y * 0.5f}, 120.0f, kHeight,
                       [this] { Frames(1); });
  Frames(2);
  EXPECT_NEAR(Yaw(*screen->PreviewModel()), -60.0f, 0.5f);
  const Seen after = Look(picture, "clothes_pass_preview_turned");
  EXPECT_LT(after.red, before.red * 9 / 10) << "the turned front is narrower";
  EXPECT_GT(after.red, 300) << "and still shown";
  EXPECT_NE(after.blue, before.blue);
}

TEST_F(ClothesPassPreview, TheInventorysOpenerFacesThePreviewToThePlayer) {
  // A turn left from an earlier look at the same template is not kept: the
  // inventory's opener sets the holder's yaw to 0 before opening.
  PomeloClothesPass_UICtrl* screen = Open(true);
  ASSERT_NE(screen, nullptr);
  platform::GameObject* holder = screen->m_modelView->TargetParent();
  ASSERT_NE(holder, nullptr);
  EXPECT_NEAR(Yaw(*holder), 0.0f, 0.01f);
  screen->SetModelViewRotation(35.0f);
  EXPECT_NEAR(Yaw(*holder), 35.0f, 0.01f);
  holder->GetTransform().localRotation = glm::quat(glm::radians(glm::vec3(10.0f, 35.0f, 0.0f)));
  screen->SetModelViewRotation(-20.0f);
  const glm::vec3 euler = glm::degrees(glm::eulerAngles(holder->GetTransform().localRotation));
  EXPECT_NEAR(euler.x, 10.0f, 0.01f) << "the pitch stays";
  EXPECT_NEAR(euler.y, -20.0f, 0.01f);
  EXPECT_NEAR(euler.z, 0.0f, 0.01f);
  EXPECT_GT(Look(PictureRect(*screen), "clothes_pass_preview_inventory").red, 1500);
}

TEST_F(ClothesPassPreview, ClosingGivesThePictureBackAndSwitchesTheViewOff) {
  PomeloClothesPass_UICtrl* screen = Open(false);
  ASSERT_NE(screen, nullptr);
  const platform::Ref<platform::Camera> camera(screen->m_modelView->GetGameObject().GetComponent<platform::Camera>());
  ASSERT_NE(camera.Get(), nullptr);
  ASSERT_NE(camera->TargetTexture(), nullptr);
  EXPECT_EQ(screen->m_modelPicture->Texture(), camera->TargetTexture());
  const platform::Ref<platform::RenderTexture> texture(camera->TargetTexture());
  ClickAt(*screen->m_closeBtn, 60);
  EXPECT_EQ(*m_closed, 1) << "the close callback ran";
  EXPECT_TRUE(Alive<PomeloClothesPass_UICtrl>().empty());
  EXPECT_EQ(texture.Get(), nullptr) << "the picture went with the screen";
}

}  // namespace
