// Shaders, materials and nine-slice borders as content: what a good file
// gives, and the one error line each kind of bad file gives.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/content/content_service.h"
#include "platform/content/material.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

namespace {

// Loads shaders, materials and sprite atlases through a real runtime and checks both the objects
// and the error text that come back. A test adds its entries to the folder, calls Start() to write
// them out and build the runtime over them, then fetches assets by address with LoadNow(). An
// entry has to be added before Start(), since that is where the folder is saved. The recorder is
// cleared in Start(), so the error counts cover the loads alone. The last test leaves the fixture
// aside and runs over the shipped content folder.
class MaterialContent : public ::testing::Test {
 protected:
  MaterialContent() : folder("material") {
    folder.Add("Shaders/Add", "Shader", "shaders/add.json", R"({"blend": "additive"})");
    // Names no blend mode; the material built on it below reads back Alpha.
    folder.Add("Shaders/Plain", "Shader", "shaders/plain.json", R"({})");
    // An address that exists but holds another type, so a material can point at something that
    // resolves and is still not a shader.
    folder.Add("Tables/NotAShader", "Table", "tables/t.json", R"({})");
    // 64 by 32, big enough for the atlases below: the panel covers x 0 to 32 and the icon x 32 to
    // 48.
    folder.Add("Textures/Ui", "Texture", "atlases/ui.png", ContentFolder::Png(64, 32));
  }
  void Start() {
    // Saved first, because the runtime is handed the folder's content path on the next line.
    folder.Save();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    // Drops whatever start-up logged, so that a test can compare ErrorCount() with an exact
    // number.
    log.Clear();
  }
  // Requests the asset, runs two frames and reads the outcome. A failed load or a wrong type comes
  // back as null, with the reason in `error` when the caller passes one. The handle is not
  // released here.
  template <class T>
  T* LoadNow(const std::string& address, std::string* error = nullptr) {
    const platform::LoadHandle h = runtime->Content().Load<T>(address);
    runtime->Step(2);
    if (error != nullptr) *error = runtime->Content().Error(h);
    return runtime->Content().ResultAs<T>(h);
  }

  // Declared before the runtime, so it is destroyed after it: the folder outlives the runtime that
  // reads from it.
  ContentFolder folder;
  std::unique_ptr<platform::Runtime> runtime;
  LogRecorder log;
};

TEST_F(MaterialContent, MaterialCarriesItsShaderTintAndOutline) {
  folder.Add("Materials/Glow", "Material", "materials/glow.json",
             R"({"shader": "Shaders/Add", "color": [1, 0.5, 0, 0.25], "outlineColor": [0, 1, 0, 1],
                 "outlineWidth": 1.5})");
  // Gives the one required field; the checks on `bare` below pin the defaults for the rest: white,
  // and an outline width of 0.
  folder.Add("Materials/Bare", "Material", "materials/bare.json", R"({"shader": "Shaders/Plain"})");
  Start();
  const platform::Material* glow = LoadNow<platform::Material>("Materials/Glow");
  ASSERT_NE(glow, nullptr);
  // The name follows the last part of the address, not the file, which is spelled glow.json in
  // lower case.
  EXPECT_EQ(glow->Name(), "Glow");
  // The material file has no blend field, so this value can only come from the shader it names.
  EXPECT_EQ(glow->Blend(), platform::BlendMode::Additive);
  // Exact comparison works because 1, 0.5, 0 and 0.25 have exact binary float forms.
  EXPECT_EQ(glow->Color(), glm::vec4(1.0f, 0.5f, 0.0f, 0.25f));
  EXPECT_EQ(glow->OutlineColor(), glm::vec4(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(glow->OutlineWidth(), 1.5f);
  ASSERT_NE(glow->GetShader(), nullptr);
  EXPECT_EQ(glow->GetShader()->Name(), "Add");

  const platform::Material* bare = LoadNow<platform::Material>("Materials/Bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->Blend(), platform::BlendMode::Alpha);
  EXPECT_EQ(bare->Color(), glm::vec4(1.0f));
  EXPECT_EQ(bare->OutlineWidth(), 0.0f);

  const platform::Shader* shader = LoadNow<platform::Shader>("Shaders/Add");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->Blend(), platform::BlendMode::Additive);
  // A material is not a shader, nor the other way round.
  EXPECT_EQ(LoadNow<platform::Shader>("Materials/Glow"), nullptr);
  // The mismatched load just above accounts for the one error; the three good loads log nothing.
  EXPECT_EQ(log.ErrorCount(), 1);
}

TEST_F(MaterialContent, BadFilesFailWithOneLineNamingFileAndField) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* error;
  };
  // `name` builds both the address and the file name, so the expected text must carry the same
  // name: "bright" is loaded as Materials/bright and reported as materials/bright.json. In the
  // last row the text does not parse at all, and it is reported like a file without a shader.
  const Case cases[] = {
      {"no_shader", R"({"color": [1, 1, 1, 1]})", "materials/no_shader.json: /shader: expected the address of a Shader entry"},
      {"table_shader", R"({"shader": "Tables/NotAShader"})",
       "materials/table_shader.json: /shader: expected the address of a Shader entry"},
      {"short_color", R"({"shader": "Shaders/Plain", "color": [1, 1, 1]})",
       "materials/short_color.json: /color: expected [r, g, b, a] of numbers in 0..1"},
      {"bright", R"({"shader": "Shaders/Plain", "outlineColor": [2, 0, 0, 1]})",
       "materials/bright.json: /outlineColor: expected [r, g, b, a] of numbers in 0..1"},
      {"word_width", R"({"shader": "Shaders/Plain", "outlineWidth": "2"})",
       "materials/word_width.json: /outlineWidth: expected a number of pixels in 0..64"},
      {"not_json", "{", "materials/not_json.json: /shader: expected the address of a Shader entry"},
  };
  for (const Case& c : cases) {
    folder.Add(std::string("Materials/") + c.name, "Material", std::string("materials/") + c.name + ".json", c.bytes);
  }
  // "screen" is not one of the three accepted modes, so the shader itself fails and takes the
  // material that needs it down too.
  folder.Add("Shaders/Bad", "Shader", "shaders/bad.json", R"({"blend": "screen"})");
  folder.Add("Materials/OnBadShader", "Material", "materials/on_bad.json", R"({"shader": "Shaders/Bad"})");
  Start();
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(LoadNow<platform::Material>(std::string("Materials/") + c.name, &error), nullptr) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
  }
  std::string error;
  EXPECT_EQ(LoadNow<platform::Material>("Materials/OnBadShader", &error), nullptr);
  // The error names the shader's file, not on_bad.json: a failed dependency passes its own reason
  // up to the asset that asked for it.
  EXPECT_EQ(error, "shaders/bad.json: /blend: expected \"alpha\", \"additive\" or \"multiply\"");
  // Six rows plus OnBadShader make seven. The broken shader adds no second line of its own.
  EXPECT_EQ(log.ErrorCount(), 7);
}

TEST_F(MaterialContent, AtlasBordersSliceTheirSprites) {
  // Four different border values, so that two swapped sides would show. They fit the 32 by 32
  // panel: 4 + 8 = 12 across and 6 + 10 = 16 up. The icon has no border and must read back as
  // zero.
  folder.Add("Atlases/Ui", "SpriteAtlas", "atlases/ui.json",
             R"({"texture": "Textures/Ui", "sprites": {"panel": [0, 0, 32, 32], "icon": [32, 0, 16, 16]},
                 "borders": {"panel": [4, 6, 8, 10]}})");
  folder.Add("Atlases/Wide", "SpriteAtlas", "atlases/wide.json",
             R"({"texture": "Textures/Ui", "sprites": {"panel": [0, 0, 32, 32]}, "borders": {"panel": [20, 0, 20, 0]}})");
  // The border belongs to a name the atlas does not define; it gets the same message as a border
  // that is too wide.
  folder.Add("Atlases/Ghost", "SpriteAtlas", "atlases/ghost.json",
             R"({"texture": "Textures/Ui", "sprites": {"panel": [0, 0, 32, 32]}, "borders": {"nope": [1, 1, 1, 1]}})");
  Start();
  const platform::SpriteAtlas* atlas = LoadNow<platform::SpriteAtlas>("Atlases/Ui");
  ASSERT_NE(atlas, nullptr);
  const platform::SpriteBorder& b = atlas->GetSprite("panel")->Border();
  EXPECT_EQ(b.left, 4.0f);
  EXPECT_EQ(b.bottom, 6.0f);
  EXPECT_EQ(b.right, 8.0f);
  EXPECT_EQ(b.top, 10.0f);
  EXPECT_TRUE(atlas->GetSprite("icon")->Border().IsZero());
  std::string error;
  EXPECT_EQ(LoadNow<platform::SpriteAtlas>("Atlases/Wide", &error), nullptr);  // 20 + 20 > 32
  EXPECT_EQ(error, "atlases/wide.json: /borders/panel: expected [left, bottom, right, top] inside a sprite of the atlas");
  EXPECT_EQ(LoadNow<platform::SpriteAtlas>("Atlases/Ghost", &error), nullptr);
  EXPECT_EQ(error, "atlases/ghost.json: /borders/nope: expected [left, bottom, right, top] inside a sprite of the atlas");
}

// What the shipped content names: the particle shader, the outline shader
// with one outline material per language, and the town's distortion shader.
TEST(ShippedMaterials, EveryShaderAndMaterialOfTheContentLoads) {
  // Created before the runtime, so errors logged during start-up count as well, unlike in the
  // fixture above.
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = POMELO_SOURCE_DIR "/content"});
  int loaded = 0;
  for (const auto& entry : runtime.Catalog().Entries()) {
    if (entry.type != "Shader" && entry.type != "Material") continue;
    // Loading as the base type Object lets one loop take both shaders and materials.
    const platform::LoadHandle h = runtime.Content().Load<platform::Object>(entry.address);
    runtime.Step(2);
    EXPECT_NE(runtime.Content().Result(h), nullptr) << entry.address << ": " << runtime.Content().Error(h);
    ++loaded;
  }
  // An exact count, so a loop that matched nothing cannot pass. Adding or removing a shipped
  // shader or material means changing this number.
  EXPECT_EQ(loaded, 5);
  EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
