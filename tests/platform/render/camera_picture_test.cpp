// A camera with a target texture draws into it, and a raw image on a
// canvas shows the picture: every frame while the camera is live, once
// per render asked while it is switched off; the screen's camera is
// another.
#include "platform/ui/raw_image.h"
#include "platform/world/camera.h"
#include "tests/platform/render/render_fixture.h"

namespace {

constexpr glm::vec4 kRedF{220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1.0f};
constexpr glm::vec4 kGreenF{40 / 255.0f, 180 / 255.0f, 60 / 255.0f, 1.0f};
constexpr glm::vec4 kBlueF{40 / 255.0f, 80 / 255.0f, 220 / 255.0f, 1.0f};

class CameraPicture : public RenderTest {
 protected:
  CameraPicture() {
    // The screen: a black background seen by its own camera, far from the
    // model, and a blue panel under the picture.
    platform::GameObject& eye = world.CreateObject("MainCamera");
    eye.SetTag("MainCamera");
    eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
    screenCamera = &world.AddComponent<platform::Camera>(eye);
    screenCamera->SetBackgroundColor(glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
    // The model, 100 units away, half as wide as the view camera sees.
    platform::GameObject& model = world.CreateObject("Model");
    model.GetTransform().localPosition = glm::vec3(100.0f, 0.0f, 0.0f);
    shape = &world.AddComponent<platform::PlaceholderShape>(model);
    shape->SetKind(platform::PlaceholderKind::Billboard);
    shape->SetSize(glm::vec3(2.0f, 2.0f, 1.0f));
    shape->SetColor(kRedF);
    picture = &world.CreateAsset<platform::RenderTexture>();
    picture->SetSize(32, 32);
    view = &world.CreateObject("CharacterView");
    view->GetTransform().localPosition = glm::vec3(100.0f, 0.0f, 10.0f);
    viewCamera = &world.AddComponent<platform::Camera>(*view);
    viewCamera->SetOrthographicSize(2.0f);
    viewCamera->SetBackgroundColor(glm::vec4(0.0f));  // see-through round the model
    viewCamera->SetTargetTexture(picture);
    platform::Canvas& canvas = MakeCanvas("Canvas", 0);
    MakeImage("Panel", canvas.GetGameObject(), {8, 8}, {48, 48}, kBlueF);
    platform::RectTransform& shown = MakeElement("Picture", canvas.GetGameObject(), {16, 16}, {32, 32});
    world.AddComponent<platform::RawImage>(shown.GetGameObject()).SetTexture(picture);
  }

  platform::Camera* screenCamera = nullptr;
  platform::Camera* viewCamera = nullptr;
  platform::PlaceholderShape* shape = nullptr;
  platform::RenderTexture* picture = nullptr;
  platform::GameObject* view = nullptr;
};

// The picture spans columns and rows 16..47 (y down); the model fills its
// middle half (24..39), the rest shows the panel through the picture.
TEST_F(CameraPicture, ALiveViewDrawsEveryFrameAndASwitchedOffOneOnlyWhenAsked) {
  EXPECT_EQ(platform::Camera::Main(), screenCamera) << "a camera drawing into a texture is not the screen's";
  Frame();
  EXPECT_EQ(At(32, 32), kRed) << "the model, through the view camera, in the picture";
  EXPECT_EQ(At(18, 18), kBlue) << "the picture's see-through background shows what lies under it";
  EXPECT_EQ(At(4, 4), kBlack) << "the screen's camera does not see the model";
  ExpectMatchesReference("camera_picture");

  struct Step {
    const char* what;
    bool live;
    bool askRender;
    glm::vec4 modelColor;
    Rgba shown;
  } steps[] = {
      {"a live view follows its model", true, false, kGreenF, kGreen},
      {"switched off, the picture stays", false, false, kRedF, kGreen},
      {"switched off, a render asked draws once", false, true, kBlueF, kBlue},
      {"and only once", false, false, kRedF, kBlue},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    world.SetActive(*view, step.live);
    shape->SetColor(step.modelColor);
    if (step.askRender) viewCamera->Render();
    Frame();
    EXPECT_EQ(At(32, 32), step.shown);
    EXPECT_EQ(At(18, 18), kBlue);
  }
  EXPECT_EQ(backend->Targets().Count(), 1u);
}

}  // namespace
