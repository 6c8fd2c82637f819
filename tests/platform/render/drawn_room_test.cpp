// The painter's room is counted from what the scene can draw, hidden
// pooled objects included, not from what its first frames happened to
// draw: a pool shown later finds its room (no list grows inside that
// frame), and a pool made after the first frames gets its room on the next
// frame, before it shows.
#include <vector>

#include "platform/ui/text_mesh.h"
#include "tests/platform/render/render_fixture.h"

namespace {

constexpr glm::vec4 kRedF{220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f};
constexpr int kPerRow = 16;

class DrawnRoom : public RenderTest {
 public:
  // What a pool holds: `count` elements of one kind, 4 x 4 apart on a grid.
  struct PoolKind {
    const char* name;
    int count;
    void (DrawnRoom::*make)(platform::GameObject& element);
  };

  void SimpleImage(platform::GameObject& element) { world.AddComponent<platform::Image>(element).SetColor(kRedF); }
  void SlicedImage(platform::GameObject& element) {
    auto& whole = world.CreateAsset<platform::Sprite>();
    whole.Set(Brick(0).GetTexture(), platform::Rect{0, 0, 16, 16});
    whole.SetBorder(platform::SpriteBorder{1, 1, 1, 1});
    auto& image = world.AddComponent<platform::Image>(element);
    image.SetSprite(&whole);
    image.SetType(platform::ImageType::Sliced);
  }
  void RadialFill(platform::GameObject& element) {
    auto& image = world.AddComponent<platform::Image>(element);
    image.SetColor(kRedF);
    image.SetType(platform::ImageType::Filled);
    image.SetFillMethod(platform::FillMethod::Radial360);
    image.SetFillAmount(0.8f);
  }
  void BoldLabel(platform::GameObject& element) {
    auto& label = world.AddComponent<platform::Text>(element);
    label.SetText("<b>Wide</b> x");
    label.SetFontSize(6);
  }

 protected:
  // A pool of `kind` under `parent`, hidden.
  platform::GameObject& MakePool(platform::GameObject& parent, const PoolKind& kind) {
    platform::RectTransform& pool = MakeElement(kind.name, parent, {0, 0}, {64, 64});
    for (int i = 0; i < kind.count; ++i) {
      const glm::vec2 at(static_cast<float>(i % kPerRow * 4), static_cast<float>(i / kPerRow % kPerRow * 4));
      (this->*kind.make)(MakeElement("Element", pool.GetGameObject(), at, {3, 3}).GetGameObject());
    }
    world.SetActive(pool.GetGameObject(), false);
    return pool.GetGameObject();
  }

  int LitPixels() const {
    int lit = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) lit += At(x, y) != kBlack ? 1 : 0;
    }
    return lit;
  }
};

TEST_F(DrawnRoom, APooledKindShownAfterTheFirstFramesFindsItsRoom) {
  const PoolKind kinds[] = {
      {"Simple", 256, &DrawnRoom::SimpleImage},
      {"Sliced", 120, &DrawnRoom::SlicedImage},
      {"Radial", 200, &DrawnRoom::RadialFill},
      {"Labels", 40, &DrawnRoom::BoldLabel},
  };
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  MakeImage("Shown", canvas.GetGameObject(), {0, 0}, {2, 2}, kRedF);
  std::vector<platform::GameObject*> pools;
  for (const PoolKind& kind : kinds) pools.push_back(&MakePool(canvas.GetGameObject(), kind));
  Frame();
  Frame();
  const platform::Painter::ListRoom room = backend->GetPainter().Room();
  EXPECT_EQ(LitPixels(), 4) << "only the shown square";
  for (std::size_t k = 0; k < pools.size(); ++k) {
    SCOPED_TRACE(kinds[k].name);
    world.SetActive(*pools[k], true);
    Frame();
    EXPECT_EQ(backend->GetPainter().Room(), room) << "the lists grew in the frame showing the pool";
    EXPECT_GT(LitPixels(), 4 + kinds[k].count) << "the pool is drawn";
    world.SetActive(*pools[k], false);
  }
  // All of them at once: one list holds the whole window's draws.
  for (platform::GameObject* pool : pools) world.SetActive(*pool, true);
  Frame();
  EXPECT_EQ(backend->GetPainter().Room(), room);
}

TEST_F(DrawnRoom, APoolMadeAfterTheFirstFramesGetsItsRoomBeforeItShows) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  MakeImage("Shown", canvas.GetGameObject(), {0, 0}, {2, 2}, kRedF);
  Frame();
  const platform::Painter::ListRoom first = backend->GetPainter().Room();
  platform::GameObject& pool = MakePool(canvas.GetGameObject(), {"Grown", 600, &DrawnRoom::SimpleImage});
  Frame();
  const platform::Painter::ListRoom grown = backend->GetPainter().Room();
  EXPECT_GT(grown.ops, first.ops) << "room made while the pool is still hidden";
  EXPECT_GE(grown.ops, 600u);
  EXPECT_GE(grown.vertices, 4u * 600u);
  EXPECT_GE(grown.indices, 6u * 600u);
  EXPECT_GE(grown.visible, grown.ops);
  EXPECT_GE(grown.sent, grown.indices);
  world.SetActive(pool, true);
  Frame();
  EXPECT_EQ(backend->GetPainter().Room(), grown);
  EXPECT_GT(LitPixels(), 600);
}

}  // namespace
