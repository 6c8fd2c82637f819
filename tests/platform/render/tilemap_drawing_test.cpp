// Tilemaps drawn by the SDL backend: each cell's sprite from the renderer's
// atlas over exactly its cell, a rule tile's choice from its neighbours, the
// tile anchor, erased and unknown tiles left empty, and the sorting order
// against sprites.
#include <glm/gtc/quaternion.hpp>

#include "platform/anim/sprite_renderer.h"
#include "platform/world/camera.h"
#include "platform/world/tilemap.h"
#include "tests/platform/render/render_fixture.h"

namespace {

// Nine by nine world units in the ground plane (xz), ten pixels a unit,
// seen from under the plane with +x to the right and +z up.
class TilemapDrawing : public RenderTest {
 protected:
  TilemapDrawing() : RenderTest(90, 90) {
    platform::GameObject& eye = world.CreateObject("Camera");
    eye.GetTransform().localPosition = glm::vec3(4.5f, -10.0f, 4.5f);
    eye.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    auto& camera = world.AddComponent<platform::Camera>(eye);
    camera.SetOrthographicSize(4.5f);
    camera.SetBackgroundColor(glm::vec4(0, 0, 0, 1));
  }

  platform::SpriteAtlas& Atlas() {
    auto& atlas = world.CreateAsset<platform::SpriteAtlas>();
    const char* names[4] = {"red", "green", "blue", "yellow"};
    for (int i = 0; i < 4; ++i) atlas.AddSprite(names[i], &Brick(i));
    return atlas;
  }

  platform::Tilemap& Map(platform::SpriteAtlas& atlas, int order = 0) {
    platform::GameObject& o = world.CreateObject("Tilemap");
    auto& map = world.AddComponent<platform::Tilemap>(o);
    map.SetOrientation(platform::TilemapOrientation::XZ);
    auto& renderer = world.AddComponent<platform::TilemapRenderer>(o);
    renderer.SetAtlas(&atlas);
    renderer.SetSortingOrder(order);
    return map;
  }

  // The pixel at world (x, z) of the ground plane.
  Rgba AtWorld(float x, float z) const {
    return At(static_cast<int>(x * 10.0f), static_cast<int>(90.0f - z * 10.0f));
  }
};

}  // namespace

TEST_F(TilemapDrawing, EachCellShowsItsTilesSpriteOverExactlyTheCell) {
  platform::Tilemap& map = Map(Atlas());
  // A rule tile: green where a tile of its own stands to its right, else red.
  platform::GameObject& tileObject = world.CreateObject("edge");
  auto& edge = world.AddComponent<platform::RuleTile>(tileObject);
  edge.m_DefaultSprite = "red";
  edge.m_TilingRules.push_back({{0, 0, 0, 0, platform::RuleTile::This, 0, 0, 0}, "green"});
  map.SetTile({1, 1, 0}, &edge);
  map.SetTile({2, 1, 0}, &edge);
  map.SetTile({5, 5, 0}, "blue");
  map.SetTile({6, 6, 0}, "yellow");
  map.SetTile({7, 2, 0}, "no such sprite");
  map.SetTile({3, 7, 0}, "blue");
  map.EraseTile({3, 7, 0});
  Frame();
  struct Case {
    float x, z;
    Rgba want;
    const char* what;
  };
  const Case cases[] = {
      {1.5f, 1.5f, kGreen, "a rule tile with its own kind to the right"},
      {2.5f, 1.5f, kRed, "a rule tile with nothing to the right"},
      {5.5f, 5.5f, kBlue, "a named tile"},
      {6.1f, 6.1f, kYellow, "just inside the cell's lower-left corner"},
      {6.9f, 6.9f, kYellow, "just inside the cell's upper-right corner"},
      {7.1f, 6.5f, kBlack, "right of the cell"},
      {6.5f, 7.1f, kBlack, "above the cell"},
      {7.5f, 2.5f, kBlack, "a tile the atlas has no sprite for"},
      {3.5f, 7.5f, kBlack, "an erased cell"},
      {0.5f, 0.5f, kBlack, "an empty cell"},
  };
  for (const Case& c : cases) EXPECT_EQ(AtWorld(c.x, c.z), c.want) << c.what;
}

TEST_F(TilemapDrawing, TheTileAnchorAndTheMapsPlaceMoveTheTiles) {
  platform::Tilemap& map = Map(Atlas());
  // Centred on the cell's corner point, a map standing one unit to the right.
  map.SetTileAnchor(glm::vec3(0.0f));
  map.GetGameObject().GetTransform().localPosition = glm::vec3(1.0f, 0.0f, 0.0f);
  map.SetTile({3, 3, 0}, "blue");
  Frame();
  EXPECT_EQ(AtWorld(3.6f, 2.6f), kBlue);
  EXPECT_EQ(AtWorld(4.4f, 3.4f), kBlue);
  EXPECT_EQ(AtWorld(3.4f, 3.0f), kBlack);
  EXPECT_EQ(AtWorld(4.6f, 3.0f), kBlack);
  EXPECT_EQ(AtWorld(4.0f, 3.6f), kBlack);
}

TEST_F(TilemapDrawing, SortingOrderPutsTheMapUnderOrOverSprites) {
  platform::SpriteAtlas& atlas = Atlas();
  platform::Tilemap& under = Map(atlas, 5);
  under.SetTile({2, 2, 0}, "blue");
  platform::Tilemap& over = Map(atlas, 15);
  over.SetTile({6, 6, 0}, "yellow");
  // A red sprite of order 10 over both cells, standing nearer the camera.
  auto sprite = [&](float x, float z) {
    platform::GameObject& o = world.CreateObject("Sprite");
    o.GetTransform().localPosition = glm::vec3(x, -1.0f, z);
    o.GetTransform().localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    auto& r = world.AddComponent<platform::SpriteRenderer>(o);
    r.SetSprite(&Brick(0));
    r.SetPixelsPerUnit(8.0f);
    r.SetSortingOrder(10);
  };
  sprite(2.5f, 2.5f);
  sprite(6.5f, 6.5f);
  Frame();
  EXPECT_EQ(AtWorld(2.5f, 2.5f), kRed) << "the sprite over the lower map";
  EXPECT_EQ(AtWorld(6.5f, 6.5f), kYellow) << "the upper map over the sprite";
}
