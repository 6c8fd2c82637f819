// The fixture district drawn on SDL's offscreen driver: characters as
// placeholder figures walking their routes, with their line and emotion
// balloons over their heads, and the four balloon kinds from their templates.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "tests/platform/render/render_fixture.h"
#include "tests/support/drawn_kit.h"
#include "tests/town/npc/npc_fixture.h"

namespace {

// The backend and Screen both get this size in SetUp, and PixelOf maps into it, so a pixel worked
// out from a world point matches the drawn frame. Changing it means a new reference frame for the
// balloon test.
constexpr int kWidth = 270;
constexpr int kHeight = 480;
// The floor's colour doubles as the "nothing here" colour: a figure counts as drawn when its pixel
// is clearly unlike this one.
const glm::vec4 kGround{0.55f, 0.62f, 0.45f, 1.0f};

// Draw fills pixels, width and height, and ColourAt reads them, so a test has to draw before it
// samples a colour.
struct DistrictRender : npc_test::DistrictTest {
  std::unique_ptr<platform::SdlBackend> backend;
  std::vector<std::uint8_t> pixels;
  int width = 0, height = 0;

  void SetUp() override {
    DistrictTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    ASSERT_NE(backend, nullptr) << error;
    platform::Screen::SetSize(kWidth, kHeight);
    platform::GameObject& ground = world().CreateObject("Floor");
    // Lowering the floor by half its 0.2 thickness brings the top face of a centred box to y = 0,
    // the ground level.
    ground.GetTransform().localPosition = {0.0f, -0.1f, 0.0f};
    auto& shape = world().AddComponent<platform::PlaceholderShape>(ground);
    shape.SetSize({24.0f, 0.2f, 24.0f});
    shape.SetColor(kGround);
  }
  void TearDown() override {
    // The backend goes before the base fixture takes its world down, the reverse of the order in
    // SetUp.
    backend.reset();
    DistrictTest::TearDown();
  }
  // Projects a world point and maps clip space to pixels with row 0 at the top, hence the flipped
  // y. For example, ndc (0.5, 0.5) gives x = 0.75 * 270 = 202 and y = 0.25 * 480 = 120. The point
  // has to be in front of the camera, since the divide needs a positive w.
  glm::ivec2 PixelOf(const glm::vec3& p) const {
    const glm::vec4 clip = eyeCamera->ViewProjection(kWidth, kHeight) * glm::vec4(p, 1.0f);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * kWidth), static_cast<int>((0.5f - ndc.y * 0.5f) * kHeight)};
  }
  // Four bytes a pixel, rows from the top: on a 270 wide frame pixel (10, 2) starts at byte (2 *
  // 270 + 10) * 4 = 2200. There is no range check here, so callers assert that the pixel lies in
  // the frame first. Alpha is taken as opaque.
  glm::vec4 ColourAt(glm::ivec2 px) const {
    const std::size_t i = (static_cast<std::size_t>(px.y) * width + px.x) * 4;
    return glm::vec4(pixels[i], pixels[i + 1], pixels[i + 2], 255) / 255.0f;
  }
  void Draw(const char* name) { drawn_kit::DrawAndKeep(*backend, name, pixels, width, height); }
};

}  // namespace

TEST_F(DistrictRender, FiguresWalkTheirRoutesUnderTheirBalloons) {
  lines[{2, true}] = {"Hello!"};
  MakeDistrict(0);
  TownNpc* talker = centre->PlaceTourist(NPCKind::TIRSA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 3),
                                         CDistrictInfo::__WANDER);
  TownNpc* happy = centre->PlaceTourist(NPCKind::BELVA, CDistrictInfo(TownDistrictID::SorvelFrontYard, 4),
                                        CDistrictInfo::__WANDER);
  TownNpc* walker = centre->PlaceTourist(NPCKind::KESTI, CDistrictInfo(TownDistrictID::SorvelFrontYard, 5),
                                         CDistrictInfo::__WANDER);
  ASSERT_TRUE(talker && happy && walker);
  balloons->SetLayer(BalloonLayerFlagLayout::Default_Mask);
  balloons->ShowBalloon();
  Frames(1);
  for (TownNpc* n : {talker, happy, walker}) n->GoTravel(true);
  // Taken before another frame runs, so the distance checked below is what the walker covers in
  // the simulated 1.5 seconds.
  const glm::vec3 walkerStart = walker->GetGameObject().WorldPosition();
  talker->PlayActionBalloon(nullptr);
  // The emotion is asked for with 3.0, twice the time simulated below, so its balloon is still up
  // when the frame is drawn.
  ASSERT_TRUE(happy->DoEmotion(NPCEmotionType::HAPPY, 3.0f));
  Seconds(1.5);
  EXPECT_GT(glm::distance(walker->GetGameObject().WorldPosition(), walkerStart), 1.0f) << "walks its route";
  Draw("district_npcs");
  // PixelOf works with kWidth and ColourAt with the drawn width; the two only agree when this
  // holds.
  ASSERT_EQ(width, kWidth);

  for (TownNpc* n : {talker, happy, walker}) {
    // Aims 0.8 above the character's position, at the body instead of the ground it stands on.
    const glm::ivec2 body = PixelOf(n->GetGameObject().WorldPosition() + glm::vec3(0.0f, 0.8f, 0.0f));
    ASSERT_TRUE(body.x > 0 && body.x < kWidth && body.y > 0 && body.y < kHeight);
    const glm::vec4 got = ColourAt(body);
    EXPECT_GT(glm::distance(glm::vec3(got), glm::vec3(kGround)), 0.05f) << "a figure stands at its place";
  }
  // A balloon's plate sits just above its anchor's screen point.
  for (TownBalloonBase* b : std::initializer_list<TownBalloonBase*>{talker->Balloon()->ActionBalloon(), happy->Balloon()->EmotionBalloon()}) {
    ASSERT_NE(b, nullptr);
    const glm::vec3 at = b->ScreenPoint();
    // Beside the line's text, on the plate itself.
    const int aside = b->Kind() == TownBalloonKind::Text ? 40 : 0;
    // ScreenPoint counts y from the bottom and the frame counts rows from the top. An anchor at y
    // = 300 gives row 480 - 300 - 8 = 172, eight pixels above it.
    const glm::ivec2 px{static_cast<int>(at.x) - aside, kHeight - static_cast<int>(at.y) - 8};
    ASSERT_TRUE(px.x > 0 && px.x < kWidth && px.y > 0 && px.y < kHeight);
    const glm::vec4 got = ColourAt(px);
    const glm::vec4 plate = b->Kind() == TownBalloonKind::Text ? glm::vec4(1.0f, 1.0f, 0.96f, 1.0f)
                                                               : glm::vec4(0.35f, 0.75f, 0.95f, 1.0f);
    // The distance runs over all three channels together, so 0.15 lets each of them be off by
    // about 0.08.
    EXPECT_LT(glm::distance(glm::vec3(got), glm::vec3(plate)), 0.15f)
        << static_cast<int>(b->Kind()) << " at " << px.x << "," << px.y << " got " << got.r << "," << got.g << "," << got.b;
  }
}

// The four kinds as their templates draw them, each over its anchor on the
// ground: a line, the favour mark, a happy face opened, and a furniture
// mark whose place has a new piece.
TEST_F(DistrictRender, EachBalloonKindIsDrawnFromItsTemplate) {
  // The new piece is registered before the furniture balloon is assigned; the red "new mark"
  // sampled below depends on it.
  CPomeloRedDot::__GameItem().AddNewItem(5001, ItemKind::FURNITURE_POS_1);
  balloons->SetLayer(BalloonLayerLayout::MASK);
  balloons->ShowBalloon();
  // The world owns the object, so its address stays good after the lambda returns. The four
  // anchors are spread over x and z to keep the balloons apart on screen.
  const auto anchor = [&](const char* name, glm::vec3 at) -> platform::GameObject& {
    platform::GameObject& o = world().CreateObject(name);
    o.GetTransform().localPosition = at;
    return o;
  };
  const TownBalloonText* line = balloons->AssignText(&anchor("Line", {3.0f, 1.0f, 0.0f}), "Hello!");
  const TownBalloonIcon* favour = balloons->AssignFavorMission(&anchor("Favour", {-3.0f, 1.0f, 0.0f}));
  const TownBalloonNPCEmotion* face =
      balloons->AssignNPCEmotion(&anchor("Face", {3.0f, 1.0f, 5.0f}), NPCEmotionType::HAPPY);
  const TownBalloonFurniture* seat =
      balloons->AssignFurniture(&anchor("Seat", {-3.0f, 1.0f, 5.0f}), RedDotPos::Balloon_Furniture_Pos_1);
  ASSERT_TRUE(line && favour && face && seat);
  // Gives the emotion balloon time to open; the state check then makes sure that the happy face is
  // not sampled halfway.
  Seconds(0.5);
  ASSERT_EQ(face->State(), TownBalloonNPCEmotion::BallloonState::OPENED);
  Draw("town_balloon_kinds");
  ASSERT_EQ(width, kWidth);
  // Each kind's look at its place: the plate just above the anchor and
  // what the template puts on it.
  struct Look {
    const char* what;
    const TownBalloonBase* balloon;
    glm::ivec2 offset;  // from the anchor's screen point, pixels right and up
    glm::vec3 colour;
  };
  // A balloon with a mark on it is sampled twice, once on bare plate and once on the mark, so a
  // plate without its mark fails. The line has only its plate sampled, well to the left of the
  // text.
  const Look looks[] = {
      {"line plate", line, {-40, 8}, {1.0f, 1.0f, 0.96f}},
      {"favour plate", favour, {-10, 4}, {0.98f, 0.55f, 0.10f}},
      {"favour star", favour, {0, 13}, {1.0f, 0.95f, 0.55f}},
      {"emotion plate", face, {0, 4}, {0.35f, 0.75f, 0.95f}},
      {"happy face", face, {0, 21}, {1.0f, 0.55f, 0.7f}},
      {"furniture plate", seat, {-10, 4}, {0.55f, 0.85f, 0.35f}},
      {"new mark", seat, {8, 21}, {0.95f, 0.15f, 0.15f}},
  };
  for (const Look& l : looks) {
    const glm::vec3 at = l.balloon->ScreenPoint();
    // The offset counts upwards, so it is subtracted from the row: {8, 21} from a screen point of
    // (100, 300) lands on pixel (108, 159).
    const glm::ivec2 px{static_cast<int>(at.x) + l.offset.x, kHeight - static_cast<int>(at.y) - l.offset.y};
    ASSERT_TRUE(px.x > 0 && px.x < kWidth && px.y > 0 && px.y < kHeight) << l.what;
    const glm::vec4 got = ColourAt(px);
    // The tolerance is far below the gap between a mark and its plate: the red new mark and the
    // green plate are about 0.83 apart, so one can't pass for the other.
    EXPECT_LT(glm::distance(glm::vec3(got), l.colour), 0.12f)
        << l.what << " at " << px.x << "," << px.y << " got " << got.r << "," << got.g << "," << got.b;
  }
  // The seven samples name what went wrong; the whole-frame comparison catches changes anywhere
  // else.
  ExpectFrameMatchesReference(*backend, pixels, width, height, "town_balloon_kinds");
}
