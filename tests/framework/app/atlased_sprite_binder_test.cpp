// Sprite binders and their owners: each binder starts at most one load and
// exactly one party disposes it.
#include "framework/app/ui/atlased_sprite_binder.h"

#include "framework/app/spawn/opal_auto_core.h"
#include "tests/framework/app/content_fixture.h"

namespace {

// Shared by the atlas entry written in SetUp and the references given to the binders; the two must
// agree for a load to find the atlas.
constexpr const char* kAtlasGuid = "00112233445566778899aabbccddeeff";

// Finds a field by name through VisitFields and writes the value straight into it. The pointer
// carries no type, so T must be exactly the type of the field; for instance, a string literal has
// to be wrapped in std::string first.
template <class T>
void SetAuthored(platform::Component& c, std::string_view name, T value) {
  platform::FieldCollector fields;
  c.VisitFields(fields);
  for (const auto& f : fields.fields) {
    if (f.name == name) *static_cast<T*>(f.field.ptr) = value;
  }
}

}  // namespace

// Boots over one texture and one atlas that cuts a single sprite, gold, out of it. Asking that
// atlas for another name is therefore a load that fails.
class SpriteBinders : public ContentFrameworkTest {
 protected:
  // Boot saves the folder and starts the runtime over it, so the entries have to be added first.
  void SetUp() override {
    folder.Add("Assets/Contents/Remote/Textures/Ui", "Texture", "atlases/ui.png", ContentFolder::Png(64, 32));
    folder.Add("Assets/Contents/Remote/Atlases/Ui", "SpriteAtlas", "atlases/ui.json",
               R"({"texture": "Assets/Contents/Remote/Textures/Ui", "sprites": {"gold": [0, 0, 16, 16]}})")["guid"] =
        kAtlasGuid;
    Boot();
  }

  platform::World& World() { return runtime->GetWorld(); }

  // An image with a binder on `parent` (or a new root); inactive objects
  // wake later.
  AtlasedSpriteBinder& Binder(const char* name, platform::GameObject* parent, const char* sprite, bool active = true) {
    platform::GameObject& o = active ? World().CreateObject(name, parent) : World().CreateInactiveObject(name, parent);
    auto& image = World().AddComponent<platform::Image>(o);
    // The object is held inactive while the binder is added and its fields are written. The binder
    // starts its load on waking, and on an active object it would wake before it had a reference
    // or a target.
    World().SetActive(o, false);
    auto& binder = World().AddComponent<AtlasedSpriteBinder>(o);
    SetAuthored(binder, "m_atlasedSprite", platform::AssetReference(sprite ? kAtlasGuid : "", sprite ? sprite : ""));
    SetAuthored(binder, "m_targetImage", platform::Ref<platform::Image>(&image));
    if (active) World().SetActive(o, true);
    return binder;
  }
};

TEST_F(SpriteBinders, OwnLoadFillsTheImageAndIsDisposedAtCleanup) {
  AtlasedSpriteBinder& binder = Binder("Icon", nullptr, "gold");
  AtlasedSpriteBinder& empty = Binder("Empty", nullptr, nullptr);
  EXPECT_TRUE(binder.HoldsOwnLoad());
  EXPECT_FALSE(empty.HoldsOwnLoad());
  // A load takes two frames in this fixture, so the image is still bare here and filled after the
  // three frames below.
  EXPECT_EQ(binder.TargetImage()->GetSprite(), nullptr);
  runtime->Step(3);
  ASSERT_NE(binder.TargetImage()->GetSprite(), nullptr);
  // The atlas gives gold the rectangle [0, 0, 16, 16], so 16 shows that the cut-out was set and
  // not the whole 64 wide texture.
  EXPECT_EQ(binder.TargetImage()->GetSprite()->GetRect().width, 16.0f);
  EXPECT_EQ(empty.TargetImage()->GetSprite(), nullptr);

  // Read right before the destroy, so that the comparison covers just the releases that follow
  // from it.
  const auto released = Content().ReleaseCount();
  World().Destroy(binder.GetGameObject());
  runtime->Step(2);
  EXPECT_GT(Content().ReleaseCount(), released);
}

TEST_F(SpriteBinders, CollectorTakesRunningLoadsOverAndIsWaitedOn) {
  platform::GameObject& panel = World().CreateObject("Panel");
  AtlasedSpriteBinder& early = Binder("Early", &panel, "gold");  // initialised before the collector
  AtlasedSpriteBinder& late = Binder("Late", &panel, "gold", false);
  AtlasedSpriteBinder& broken = Binder("Broken", &panel, "nope", false);  // a load that fails
  AtlasedSpriteBinder& none = Binder("None", &panel, nullptr, false);
  // The collector also finds binders on inactive children, so Late and Broken are managed before
  // they wake and have no chance to start loads themselves.
  auto* collector = OpalAutoExtension::AutoAddComponent<AtlasedSpriteBinderCollector>(&panel);
  ASSERT_NE(collector, nullptr);
  EXPECT_TRUE(early.IsManaged());
  EXPECT_FALSE(early.HoldsOwnLoad());
  EXPECT_TRUE(late.IsManaged());
  EXPECT_FALSE(none.IsManaged() && none.HoldsOwnLoad());
  // The three are Early, whose load was already under way, and Late and Broken, which have not
  // woken yet.
  EXPECT_EQ(collector->Disposer().HandleCount(), 3u);  // none has no reference

  IOpalAsyncPtr ready = collector->WaitReadyAsync();
  EXPECT_FALSE(ready->IsDone());
  World().SetActive(late.GetGameObject(), true);
  World().SetActive(broken.GetGameObject(), true);
  EXPECT_FALSE(late.HoldsOwnLoad());  // no load of its own
  // A managed binder hands out no load, so a caller gets nothing that it could dispose a second
  // time beside the collector.
  EXPECT_EQ(late.InitSpriteRes(), nullptr);
  runtime->Step(3);
  // Ready means that the loads have ended, not that they succeeded: Broken asks for a sprite the
  // atlas lacks, and that must not keep the panel waiting.
  EXPECT_TRUE(ready->IsDone());
  EXPECT_NE(late.TargetImage()->GetSprite(), nullptr);

  collector->DisposeAllResources();
  EXPECT_EQ(collector->Disposer().HandleCount(), 0u);
  World().Destroy(panel);  // the second purge finds nothing
  runtime->Step();
}

TEST_F(SpriteBinders, CollectorWithoutBindersIsReadyAtOnceAndControlsTakeTheirList) {
  platform::GameObject& bare = World().CreateObject("Bare");
  auto* collector = OpalAutoExtension::AutoAddComponent<AtlasedSpriteBinderCollector>(&bare);
  // With no handle to wait for, the result is done before a frame has run.
  EXPECT_TRUE(collector->WaitReadyAsync()->IsDone());

  // The control takes its binders over when it wakes, so it stays inactive until its list is
  // written.
  platform::GameObject& owner = World().CreateInactiveObject("Owner");
  // This binder is not a child of the owner and stays inactive, so the authored list is the one
  // link between them.
  AtlasedSpriteBinder& listed = Binder("Listed", nullptr, "gold", false);
  auto& control = World().AddComponent<AtlasedSpriteBinderControl>(owner);
  SetAuthored(control, "m_binders", std::vector<platform::Ref<AtlasedSpriteBinder>>{&listed});
  World().SetActive(owner, true);
  EXPECT_TRUE(listed.IsManaged());
  EXPECT_EQ(control.HandleCount(), 1u);
  // Listed below a collector too: the first owner took it, the other skips it.
  World().SetParent(listed.GetGameObject(), &bare, false);
  auto* second = OpalAutoExtension::AutoAddComponent<AtlasedSpriteBinderCollector>(&bare);
  EXPECT_EQ(second->Disposer().HandleCount(), 0u);
}

TEST_F(SpriteBinders, ParticleShaderNeedsARenderer) {
  platform::GameObject& o = World().CreateObject("Sparks");
  World().AddComponent<OpalParticleFixedShader>(o);
  runtime->Step(3);
  // Three frames are more than a load takes, so a load that had been started would show in the
  // count.
  EXPECT_EQ(Content().LoadCount(), 0);
}

// The particle shader: loaded by its path and name into the renderer's own
// material; a shader file that does not parse leaves the material without
// one and says which file and field.
TEST_F(SpriteBinders, ParticleShaderReachesTheRenderersOwnMaterial) {
  folder.Add("Assets/Shaders/ParticleAdditive", "Shader", "shaders/particle_additive.json", R"({"blend": "additive"})");
  // The file is valid JSON, but 7 is not a blend name, so the error arises at the /blend field and
  // not while the file is being found.
  folder.Add("Assets/Shaders/Broken", "Shader", "shaders/broken.json", R"({"blend": 7})");
  folder.Save();
  // Builds each object inactive so that the path and the asset name are written before the shader
  // component wakes and reads them.
  auto sparks = [&](const char* name, const char* shader) -> platform::ParticleSystemRenderer& {
    platform::GameObject& o = World().CreateInactiveObject(name);
    auto& renderer = World().AddComponent<platform::ParticleSystemRenderer>(o);
    auto& fixed = World().AddComponent<OpalParticleFixedShader>(o);
    SetAuthored(fixed, "m_shaderPath", std::string("Assets/Shaders"));
    SetAuthored(fixed, "m_shaderAssetName", std::string(shader));
    World().SetActive(o, true);
    return renderer;
  };
  // The catalogue is read at boot: boot again over the folder with shaders.
  runtime.reset();
  // The old runtime is gone by now, so two do not overlap. Boot also clears the log, which keeps
  // the count of one below to this run.
  Boot();
  platform::ParticleSystemRenderer& good = sparks("Sparks", "ParticleAdditive");
  platform::ParticleSystemRenderer& bad = sparks("Smoke", "Broken");
  runtime->Step(4);
  ASSERT_NE(good.SharedMaterial(), nullptr);
  ASSERT_NE(good.SharedMaterial()->GetShader(), nullptr);
  EXPECT_EQ(good.SharedMaterial()->GetShader()->Name(), "ParticleAdditive");
  EXPECT_EQ(good.SharedMaterial()->Blend(), platform::BlendMode::Additive);
  // Accepts either outcome for the bad file: no material at all, or a material that has no shader.
  EXPECT_EQ(bad.SharedMaterial() != nullptr ? bad.SharedMaterial()->GetShader() : nullptr, nullptr);
  EXPECT_EQ(log.Count("shaders/broken.json: /blend: expected \"alpha\", \"additive\" or \"multiply\""), 1)
      << ::testing::PrintToString(log.Lines());
}
