// The screen effects: the fire wave's growth, swell and end on the game
// clock, the shockwave's shader and material only where there is a mesh,
// and the assistant image's material told only what changed.
#include <gtest/gtest.h>

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/input/screen.h"
#include "platform/render/sdl_backend.h"
#include "platform/ui/graphic.h"
#include "tests/town/world/town_fixture.h"
#include "town/world/screen_effects.h"

namespace {

using town_test::TownTest;

class ScreenEffectsTest : public TownTest {
 protected:
  void SetUp() override {
    TownTest::SetUp();
    BootFramework();
  }
};

// Defaults: from 0 to 1 over half a second, the distortion peaking at 0.5
// a quarter in; the object goes on the first frame at which half a second
// has passed. Frames are 1/60 s.
TEST_F(ScreenEffectsTest, AFireWaveGrowsSwellsAndGoesWhenItsTimeIsUp) {
  platform::GameObject& o = world().CreateInactiveObject("Wave");
  world().AddComponent<platform::PlaceholderShape>(o);
  auto& wave = world().AddComponent<ShockwaveEffect>(o);
  auto& fire = world().AddComponent<Firewave>(o);
  world().SetActive(o, true);
  const platform::Ref<platform::GameObject> alive(&o);
  struct Case {
    int frame;
    float scale;
    float intensity;
  };
  const Case cases[] = {{1, 1.0f / 30.0f, 0.5f * std::sin(glm::pi<float>() / 30.0f)},
                        {15, 0.5f, 0.5f},
                        {30, 1.0f, 0.0f}};
  int at = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    Frames(c.frame - at);
    at = c.frame;
    ASSERT_NE(alive.Get(), nullptr);
    EXPECT_NEAR(o.GetTransform().localScale.x, c.scale, 1e-4f);
    EXPECT_NEAR(o.GetTransform().localScale.z, c.scale, 1e-4f);
    EXPECT_NEAR(wave.intensity, c.intensity, 1e-4f);
  }
  EXPECT_NEAR(fire.ElapsedTime(), 0.5f, 1e-4f);
  Frames(1);
  EXPECT_EQ(alive.Get(), nullptr) << "gone on the first frame at half a second";
}

TEST_F(ScreenEffectsTest, AShockwaveWithoutAMeshLoadsNothingAndOneWithAMeshDrivesItsMaterial) {
  platform::GameObject& bare = world().CreateObject("Bare");
  auto& none = *OpalAutoExtension::AutoAddComponent<ShockwaveEffect>(&bare);
  Frames(3);
  EXPECT_FALSE(none.IsLoading());
  EXPECT_EQ(none.Material(), nullptr);

  platform::GameObject& o = world().CreateInactiveObject("Ring");
  auto& mesh = world().AddComponent<platform::PlaceholderShape>(o);
  auto& wave = *OpalAutoExtension::AutoAddComponent<ShockwaveEffect>(&o);
  wave.m_SortingLayer = 2;
  wave.m_OrderInLayer = 9;
  wave.intensity = 1.5f;
  world().SetActive(o, true);
  Frames(5);
  ASSERT_NE(wave.Material(), nullptr) << "the shader loaded and a material was made from it";
  EXPECT_NE(wave.Material()->GetShader(), nullptr);
  EXPECT_EQ(mesh.SortingLayer(), 2);
  EXPECT_EQ(mesh.SortingOrder(), 9);
  EXPECT_FLOAT_EQ(wave.Material()->GetFloat("_Intensity"), 1.5f);
  EXPECT_EQ(wave.Material()->GetColor("_Color"), glm::vec4(1.0f));
}

// Drawn on SDL's offscreen driver: the ring's mesh carries the shockwave's
// material, so it shows in the wave's colour as strong as its distortion
// (none at 0, half at 0.5, whole from 1), over what lies behind it.
TEST_F(ScreenEffectsTest, AShockwavesMeshIsDrawnWithItsMaterialAsStrongAsItsDistortion) {
  platform::Screen::Reset();
  std::string error;
  auto backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, 32, 32, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  platform::GameObject& eye = world().CreateObject("Camera");
  eye.SetTag("MainCamera");
  eye.GetTransform().localPosition = glm::vec3(0.0f, 0.0f, 10.0f);
  world().AddComponent<platform::Camera>(eye).SetBackgroundColor(glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  platform::GameObject& o = world().CreateInactiveObject("Ring");
  auto& mesh = world().AddComponent<platform::PlaceholderShape>(o);
  mesh.SetKind(platform::PlaceholderKind::Billboard);
  mesh.SetSize(glm::vec3(4.0f, 4.0f, 1.0f));
  mesh.SetColor(glm::vec4(1.0f));
  auto& wave = *OpalAutoExtension::AutoAddComponent<ShockwaveEffect>(&o);
  wave.color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
  world().SetActive(o, true);
  Frames(5);
  ASSERT_EQ(mesh.SharedMaterial(), wave.Material()) << "the material is on the mesh";
  std::vector<std::uint8_t> pixels;
  int w = 0;
  int h = 0;
  struct Case {
    float intensity;
    int red;
    int blue;
  } cases[] = {{0.0f, 0, 255}, {0.5f, 128, 127}, {1.5f, 255, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.intensity);
    wave.intensity = c.intensity;
    Frames(1);
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &w, &h));
    const std::size_t centre = (16u * 32u + 16u) * 4u;
    EXPECT_NEAR(pixels[centre], c.red, 2);
    EXPECT_NEAR(pixels[centre + 2], c.blue, 2);
    EXPECT_EQ(pixels[0 + 2], 255) << "the corner shows what lies behind";
  }
  backend.reset();
  platform::Screen::Reset();
}

TEST_F(ScreenEffectsTest, TheAssistantEffectSetsAMaterialInputOnlyWhenItChanged) {
  platform::Material& material = world().CreateAsset<platform::Material>();
  material.SetFloat("_Addtive_Value", 1.0f);
  material.SetFloat("_Addtive_Alpha", 0.0f);
  material.SetFloat("_Dissolve_Amount", 0.25f);
  platform::GameObject& o = world().CreateInactiveObject("Image");
  auto& image = world().AddComponent<platform::Image>(o);
  image.SetMaterial(&material);
  auto& effect = world().AddComponent<S_Assistant_Effect>(o);
  world().SetActive(o, true);
  const int before = material.PropertyWrites();
  Frames(1);
  // Only the dissolve differs from what the material held.
  EXPECT_EQ(material.PropertyWrites(), before + 1);
  EXPECT_FLOAT_EQ(material.GetFloat("_Dissolve_Amount"), 1.0f);
  Frames(3);
  EXPECT_EQ(material.PropertyWrites(), before + 1) << "nothing changed since";
  effect.Additive_Alpha = 0.6f;
  Frames(1);
  EXPECT_EQ(material.PropertyWrites(), before + 2);
  EXPECT_FLOAT_EQ(material.GetFloat("_Addtive_Alpha"), 0.6f);
}

}  // namespace
