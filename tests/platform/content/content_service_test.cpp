// Loads, sharing, release, templates and instances of the content service.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/content/asset_reference.h"
#include "platform/content/content_cache.h"
#include "platform/content/content_service.h"
#include "platform/content/sha256.h"
#include "platform/object/component_registry.h"
#include "platform/runtime/runtime.h"
#include "tests/platform/content/content_folder.h"
#include "tests/support/log_recorder.h"

using platform::ContentService;
using platform::GameObject;
using platform::LoadHandle;
using platform::LoadStatus;

namespace {

// Counts wakes over the whole process, not per object: the static counter outlives a test, so the
// fixture sets it back to zero before each one. A template that woke by mistake would show as one
// count too many.
class Marker : public platform::Component {
 public:
  static inline int awakes = 0;
  void Awake() override { ++awakes; }
};

constexpr const char* kCoin = "Assets/Contents/Remote/Prefabs/Coin";
constexpr const char* kAtlas = "Assets/Contents/Remote/Atlases/Ui";
// Stored as the atlas entry's guid by the fixture and written out again inside the "[none]" case
// of the bad loads, so the two must change together.
constexpr const char* kAtlasGuid = "0123456789abcdef0123456789abcdef";

// The "fields" objects in the bell templates name these members by their C++ names, so renaming
// one here means changing that JSON as well.
class Chime : public platform::Component {
 public:
  platform::Ref<platform::AudioClip> m_clip;
  std::vector<platform::Ref<platform::AudioClip>> m_clips;
  FIELDS(m_clip, m_clips)
};

constexpr const char* kBell = "Assets/Contents/Remote/Prefabs/Bell";

class ContentServiceTest : public ::testing::Test {
 protected:
  // Component types are registered and the catalogue is saved before the runtime is built, so the
  // runtime starts with every type and entry in place. Tests rely on the exact labels, sizes and
  // lengths given here; an entry added under "town" or "match" can change what a label query
  // answers.
  ContentServiceTest() : folder("content") {
    platform::ComponentRegistry::Register<Marker>("Marker");
    platform::ComponentRegistry::Register<Chime>("Chime");
    Marker::awakes = 0;
    folder.Add(kCoin, "Prefab", "prefabs/coin.json", ContentFolder::Template("Coin", {"Marker"}, {"Shine"}), {"town"});
    folder.Add("Assets/Contents/Remote/Prefabs/Gem", "Prefab", "prefabs/gem.json", ContentFolder::Template("Gem"),
               {"town", "match"});
    // Two root objects on purpose: it parses, but it cannot serve as a template, which needs
    // exactly one.
    folder.Add("Assets/Contents/Remote/Prefabs/Twin", "Prefab", "prefabs/twin.json",
               R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    folder.Add("Assets/Contents/Remote/Tables/Stage", "Table", "tables/stage.json", R"({"stages": 3})", {"match"});
    folder.Add("Assets/Contents/Remote/Textures/Ui", "Texture", "atlases/ui.png", ContentFolder::Png(64, 32));
    // Add has no argument for a guid, so it is set through the reference Add returns. That must
    // happen in this statement, since the next Add grows the entry array and may leave the
    // reference dangling.
    folder.Add(kAtlas, "SpriteAtlas", "atlases/ui.json",
               R"({"texture": "Assets/Contents/Remote/Textures/Ui",
                   "sprites": {"gold": [0, 0, 16, 16], "star": [16, 0, 16, 32]}})",
               {"town"})["guid"] = kAtlasGuid;
    folder.Add("Assets/Contents/Remote/Sprites/Icon", "Sprite", "sprites/icon.png", ContentFolder::Png(8, 8), {"town"});
    // The two clips differ only in length, 441 against 882 frames, so a sample count is enough to
    // tell which one was loaded.
    folder.Add("Assets/Sounds/ding", "AudioClip", "sounds/ding.wav", ContentFolder::Wav(22050, 1, 441));
    folder.Add("Assets/Sounds/dong", "AudioClip", "sounds/dong.wav", ContentFolder::Wav(22050, 1, 882));
    // The list holds a null between two clips and names ding a second time, to test that empty
    // slots keep their place and that one address gives one clip.
    folder.Add(kBell, "Prefab", "prefabs/bell.json",
               R"({"objects": [{"name": "Bell", "components": [{"type": "Chime", "fields": {
                   "m_clip": {"asset": "Assets/Sounds/ding"},
                   "m_clips": [{"asset": "Assets/Sounds/dong"}, null, {"asset": "Assets/Sounds/ding"}]}}]}]})");
    // The clip field points at a Table entry that does exist, so the failure comes from its type
    // and not from a missing address.
    folder.Add("Assets/Contents/Remote/Prefabs/MuteBell", "Prefab", "prefabs/mute_bell.json",
               R"({"objects": [{"name": "Bell", "components": [{"type": "Chime", "fields": {
                   "m_clip": {"asset": "Assets/Contents/Remote/Tables/Stage"}}}]}]})");
    folder.Save();
    runtime = std::make_unique<platform::Runtime>(platform::RuntimeOptions{.contentDir = folder.Content()});
    // The recorder is already listening while the runtime starts; clearing it here lets tests
    // count lines exactly.
    log.Clear();
  }

  ContentService& Content() { return runtime->Content(); }
  // Pending loads move on only by these steps, so tests state how long a load takes in frames and
  // never wait on a clock.
  void Frames(int n) { runtime->Step(n); }

  // Members are destroyed in reverse order, so the runtime is gone before the folder deletes its
  // files from disk. Keep the folder declared first.
  ContentFolder folder;
  std::unique_ptr<platform::Runtime> runtime;
  LogRecorder log;
};

}  // namespace

TEST(Sha256, MatchesTheStandardVectors) {
  EXPECT_EQ(platform::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(platform::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // This message is 56 bytes long. With the padding byte and the 8-byte length it needs 65 bytes,
  // one more than a 64-byte block, so it covers the two-block path that the shorter inputs miss.
  EXPECT_EQ(platform::Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
}

TEST_F(ContentServiceTest, ANewLoadTakesItsFramesAndAResidentOneCompletesInsideTheCall) {
  // With three frames per load, two steps must leave the load pending and the third must finish
  // it.
  Content().SetOptions({.loadFrames = 3});
  const LoadHandle first = Content().Load<platform::TextAsset>("Assets/Contents/Remote/Tables/Stage");
  std::vector<std::string> order;
  Content().OnCompleted(first, [&](LoadHandle) { order.push_back("a"); });
  Content().OnCompleted(first, [&](LoadHandle) { order.push_back("b"); });
  Frames(2);
  EXPECT_FALSE(Content().IsDone(first));
  EXPECT_EQ(Content().Result(first), nullptr);
  Frames(1);
  ASSERT_TRUE(Content().IsDone(first));
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Content().ResultAs<platform::TextAsset>(first)->Text(), R"({"stages": 3})");

  // The asset is still held by the first handle, so this request completes without a step. It gets
  // a handle of its own but no new load: the count below stays at 1.
  const LoadHandle second = Content().Load<platform::TextAsset>("Assets/Contents/Remote/Tables/Stage");
  EXPECT_TRUE(Content().IsDone(second));
  EXPECT_EQ(Content().Result(second), Content().Result(first));
  bool ranNow = false;
  // On a load that is already done the callback runs inside OnCompleted, so a caller must have its
  // state ready before registering.
  Content().OnCompleted(second, [&](LoadHandle) { ranNow = true; });
  EXPECT_TRUE(ranNow);
  EXPECT_EQ(Content().LoadCount(), 1);

  Content().Release(first);
  // Releasing ends this handle only; the asset stays because the second handle holds it. IsDone
  // alone cannot tell a finished load from a released handle, so ask IsValid too.
  EXPECT_FALSE(Content().IsValid(first));
  EXPECT_TRUE(Content().IsDone(first));  // the empty handle reports done
  // Releases are counted per underlying load, not per handle: still 0 with one holder left, then 1
  // when the last lets go.
  EXPECT_EQ(Content().ReleaseCount(), 0);
  Content().Release(second);
  Content().Release(second);  // a second release of one load changes nothing
  EXPECT_EQ(Content().ReleaseCount(), 1);
  EXPECT_EQ(Content().ResidentCount(), 0u);
}

// An exception from one callback must not reach the frame step or starve the callbacks registered
// after it.
TEST_F(ContentServiceTest, ACallbackThatRaisesIsLoggedAndTheNextStillRuns) {
  const LoadHandle h = Content().Load<GameObject>(kCoin);
  bool second = false;
  Content().OnCompleted(h, [](LoadHandle) { throw std::runtime_error("boom"); });
  Content().OnCompleted(h, [&](LoadHandle) { second = true; });
  Frames(1);
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.Contains("a completion callback raised: boom"));
  Content().Release(h);
}

struct BadLoad {
  const char* key;
  const char* type;  // "object", "table", "sprite"
  // Looked for as part of both the handle's error and the log, so it needs to be specific enough
  // to match one line only.
  const char* expected;
};

// Built on the fixture, so each case runs with a fresh folder, runtime and log.
class ContentServiceBadLoads : public ContentServiceTest, public ::testing::WithParamInterface<BadLoad> {};

TEST_P(ContentServiceBadLoads, FailAtOnceOrAtCompletionWithOneClearLine) {
  const BadLoad& c = GetParam();
  const std::string type = c.type;
  // Any text other than "table" or "sprite" means GameObject. The choice binds a reference because
  // type_info cannot be copied.
  const std::type_info& t = type == "table" ? typeid(platform::TextAsset)
                            : type == "sprite" ? typeid(platform::Sprite)
                                               : typeid(GameObject);
  const LoadHandle h = Content().Load(c.key, t);
  // One step covers both kinds of failure: those settled inside Load, and those found only when
  // the file is read.
  Frames(1);
  EXPECT_TRUE(Content().IsDone(h));
  EXPECT_EQ(Content().Status(h), LoadStatus::Failed);
  EXPECT_EQ(Content().Result(h), nullptr);
  EXPECT_NE(Content().Error(h).find(c.expected), std::string::npos) << Content().Error(h);
  EXPECT_EQ(log.Count(c.expected), 1);
  Content().Release(h);
  // Compared with each other rather than with a number, so it holds whether or not the refused
  // request was ever counted as a load.
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ContentServiceBadLoads,
    ::testing::Values(BadLoad{"Assets/Nowhere", "object", "no such address or guid"},
                      BadLoad{"Assets/Contents/Remote/Tables/Stage", "object", "cannot be loaded as GameObject"},
                      BadLoad{"Assets/Contents/Remote/Prefabs/Twin", "object", "exactly one root object"},
                      BadLoad{"Assets/Contents/Remote/Prefabs/MuteBell", "object",
                              "asset \"Assets/Contents/Remote/Tables/Stage\": expected the address of an AudioClip"},
                      BadLoad{"0123456789abcdef0123456789abcdef[none]", "sprite", "no sprite named \"none\""}));

// An image the renderer could never hold is refused at its header, before
// anything is decoded or kept: the largest side taken is kMaxTextureSide.
TEST(PngHeader, SizesBeyondWhatTheRendererHoldsAreRefused) {
  using platform::kMaxTextureSide;
  // The limit is tried at its exact value and one past it on each side separately. 65536 x 65536
  // is 2^32 pixels, which wraps to 0 in 32 bits, so a check of the area alone in that width would
  // let it through.
  struct Case {
    int width, height;
    bool read;
  };
  for (const Case c : {Case{1, 1, true}, Case{kMaxTextureSide, kMaxTextureSide, true}, Case{kMaxTextureSide + 1, 1, false},
                       Case{1, kMaxTextureSide + 1, false}, Case{65536, 65536, false}, Case{0, 4, false}}) {
    const std::optional<platform::PngSize> size = platform::ReadPngSize(ContentFolder::Png(c.width, c.height));
    EXPECT_EQ(size.has_value(), c.read) << c.width << " x " << c.height;
    if (size) {
      EXPECT_EQ(std::pair(size->width, size->height), std::pair(c.width, c.height));
    }
  }
  // The same refusal seen through a whole load: it must fail the handle and log one line naming
  // the file. The expected text spells the limit out as 8192, apart from the constant used above.
  ContentFolder folder("huge");
  folder.Add("Assets/Contents/Remote/Textures/Huge", "Texture", "huge.png", ContentFolder::Png(65536, 65536));
  folder.Save();
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = folder.Content()});
  const LoadHandle h = runtime.Content().Load("Assets/Contents/Remote/Textures/Huge", typeid(platform::Texture2D));
  runtime.Step(5);
  EXPECT_EQ(runtime.Content().Status(h), LoadStatus::Failed);
  EXPECT_EQ(log.Count("huge.png: not a PNG of at most 8192 x 8192 pixels"), 1);
  runtime.Content().Release(h);
}

// The parent stands at x = 10 so that local and world placement give different answers.
TEST_F(ContentServiceTest, TemplatesStayInertAndInstancesAreCopiesPlacedAsAsked) {
  GameObject& parent = runtime->GetWorld().CreateObject("Parent");
  parent.GetTransform().localPosition = {10, 0, 0};
  const LoadHandle local = Content().Instantiate(kCoin, {.parent = &parent});
  EXPECT_FALSE(Content().IsDone(local));
  Frames(1);
  GameObject* copy = Content().Instance(local);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), &parent);
  EXPECT_EQ(copy->ChildCount(), 1u);
  EXPECT_EQ(Marker::awakes, 1);  // the copy woke, the template never did

  // The template is resident now: the next copy is made inside the call.
  const LoadHandle world = Content().Instantiate(kCoin, {.parent = &parent, .inWorldSpace = true});
  ASSERT_TRUE(Content().IsDone(world));
  // In world space the copy keeps the template's own position, the origin here, instead of being
  // carried to x = 10 by its parent.
  EXPECT_EQ(Content().Instance(world)->WorldPosition(), glm::vec3(0, 0, 0));
  // An explicit position is a world position even under a parent: to stand at (1, 2, 3) below a
  // parent moved by 10, the copy's local position is (-9, 2, 3).
  const LoadHandle placed = Content().Instantiate(kCoin, {.parent = &parent, .position = glm::vec3(1, 2, 3)});
  EXPECT_EQ(Content().Instance(placed)->WorldPosition(), glm::vec3(1, 2, 3));
  EXPECT_EQ(Content().LoadCount(), 1);

  EXPECT_TRUE(Content().ReleaseInstance(*Content().Instance(world)));
  EXPECT_TRUE(Content().ReleaseInstance(placed));
  GameObject& stranger = runtime->GetWorld().CreateObject("Stranger");
  // An object the service did not instantiate is refused and left alive, so a caller can try this
  // first and destroy the object itself on false.
  EXPECT_FALSE(Content().ReleaseInstance(stranger));
  EXPECT_FALSE(stranger.IsDestroyed());
  // Two of the three copies are released, but the first still holds the template, so its load is
  // not given back yet.
  EXPECT_EQ(Content().ReleaseCount(), 0);
  // A copy destroyed with its parent gives its template load back.
  runtime->GetWorld().Destroy(parent);
  Frames(2);
  EXPECT_EQ(Content().ReleaseCount(), 1);
  // The search is in the content scene, where templates live, so it shows that the template itself
  // went with its last copy.
  EXPECT_EQ(runtime->GetWorld().FindRootObject(platform::kContentScene, "Coin"), nullptr);
}

// A template's clips are read with it, shared by its copies and gone with it.
TEST_F(ContentServiceTest, ATemplateCarriesTheClipsItsReferencesNameAndDropsThemWithIt) {
  const LoadHandle h = Content().Instantiate(kBell, {});
  Frames(1);
  ASSERT_EQ(Content().Status(h), LoadStatus::Succeeded) << Content().Error(h);
  const Chime* chime = Content().Instance(h)->GetComponent<Chime>();
  ASSERT_NE(chime, nullptr);
  ASSERT_NE(chime->m_clip.Get(), nullptr);
  EXPECT_EQ(chime->m_clip->Name(), "ding");
  ASSERT_EQ(chime->m_clips.size(), 3u);
  EXPECT_EQ(chime->m_clips[0]->Samples(), 882);
  // The null stays as an empty slot; were it dropped, ding would move from index 2 to index 1.
  EXPECT_EQ(chime->m_clips[1].Get(), nullptr);
  EXPECT_EQ(chime->m_clips[2].Get(), chime->m_clip.Get());  // one clip per address
  // A Ref does not keep its clip alive. This one outlives the copy and must read as null once the
  // template's load is released, not as a dangling pointer.
  const platform::Ref<platform::AudioClip> clip = chime->m_clip;
  EXPECT_TRUE(Content().ReleaseInstance(h));
  Frames(2);
  EXPECT_EQ(clip.Get(), nullptr);
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
}

// A clip is decoded once per unchanged file: clips made from it, by a
// template or on their own and in any runtime, hold the same samples. A file
// that is no WAVE says so at every load and is never kept; a rewritten one
// is decoded again.
TEST_F(ContentServiceTest, ClipsOfOneUnchangedFileShareTheirSamplesAndABrokenOneIsNeverKept) {
  // Loads, takes the samples, then releases and steps again, so no clip from this call is left in
  // the runtime. Equal pointers from later calls therefore come from sharing by file and not from
  // a clip still resident. A failed load gives null.
  auto samplesOf = [](platform::Runtime& rt, const char* address) -> std::shared_ptr<const platform::WavSamples> {
    const LoadHandle h = rt.Content().Load<platform::AudioClip>(address);
    rt.Step(1);
    const auto* clip = rt.Content().ResultAs<platform::AudioClip>(h);
    std::shared_ptr<const platform::WavSamples> samples = clip ? clip->SharedSamples() : nullptr;
    rt.Content().Release(h);
    rt.Step(1);
    return samples;
  };
  const std::shared_ptr<const platform::WavSamples> ding = samplesOf(*runtime, "Assets/Sounds/ding");
  ASSERT_NE(ding, nullptr);
  EXPECT_EQ(ding->frames, 441);
  // Counted in bytes: 441 frames x 1 channel x 2 bytes = 882. That it equals dong's frame count is
  // a coincidence.
  EXPECT_EQ(ding->pcm.size(), 882u);

  const LoadHandle bell = Content().Instantiate(kBell, {});
  Frames(1);
  ASSERT_EQ(Content().Status(bell), LoadStatus::Succeeded) << Content().Error(bell);
  const Chime* chime = Content().Instance(bell)->GetComponent<Chime>();
  EXPECT_EQ(chime->m_clip->SharedSamples(), ding);
  EXPECT_EQ(chime->m_clips[0]->Samples(), 882);
  // A second runtime on the same folder must get the very same samples, which shows they are
  // shared by the process and not owned by one content service.
  platform::Runtime other(platform::RuntimeOptions{.contentDir = folder.Content()});
  EXPECT_EQ(samplesOf(other, "Assets/Sounds/ding"), ding);
  EXPECT_TRUE(Content().ReleaseInstance(bell));

  // Keeps the RIFF and WAVE marks but has no format or data after them, so the refusal comes from
  // reading the chunks and not from the first bytes.
  folder.Rewrite("Assets/Sounds/ding", "RIFF....WAVEjunk");
  folder.Save();
  // Two rounds, with the log cleared each time: a failure that was remembered would stay silent in
  // the second.
  for (int load = 0; load < 2; ++load) {
    log.Clear();
    EXPECT_EQ(samplesOf(*runtime, "Assets/Sounds/ding"), nullptr) << "load " << load;
    EXPECT_EQ(log.Count("sounds/ding.wav: unsupported format"), 1) << "load " << load;
  }
  folder.Rewrite("Assets/Sounds/ding", ContentFolder::Wav(8000, 2, 10));
  const std::shared_ptr<const platform::WavSamples> stereo = samplesOf(*runtime, "Assets/Sounds/ding");
  ASSERT_NE(stereo, nullptr);
  // Frames are counted per channel: 10 frames of stereo are 20 samples, or 40 bytes, and still
  // report 10.
  EXPECT_EQ(std::pair(stereo->channels, stereo->frames), std::pair(2, std::int64_t{10}));
  EXPECT_EQ(ding->frames, 441);  // a holder of the old samples keeps them as they were
}

// A wrong type is known from the catalogue, so this request fails inside the call. Its handle can
// still be read until the next step, which then releases it without the caller's help.
TEST_F(ContentServiceTest, AFailedInstantiationReleasesItsRequestItself) {
  const LoadHandle h = Content().Instantiate("Assets/Contents/Remote/Tables/Stage", {});
  EXPECT_TRUE(Content().IsDone(h));
  EXPECT_EQ(Content().Status(h), LoadStatus::Failed);
  Frames(1);
  EXPECT_FALSE(Content().IsValid(h));
  const LoadHandle gone = Content().Instantiate("Assets/Contents/Remote/Prefabs/Twin", {});
  // Twin fails only once its file is read, and by the end of the steps the handle is gone, so the
  // callback is where the status can still be seen. Starting from None tells a callback that never
  // ran from one that saw a failure.
  LoadStatus seen = LoadStatus::None;
  Content().OnCompleted(gone, [&](LoadHandle done) { seen = Content().Status(done); });
  Frames(2);
  EXPECT_EQ(seen, LoadStatus::Failed);
  EXPECT_FALSE(Content().IsValid(gone));
  EXPECT_EQ(Content().LoadCount(), Content().ReleaseCount());
}

TEST_F(ContentServiceTest, AnAtlasAnswersItsSpritesAndAReferenceLoadIsAdoptedAndReleasedOnce) {
  const LoadHandle atlas = Content().Load<platform::SpriteAtlas>(kAtlas);
  Frames(1);
  auto* a = Content().ResultAs<platform::SpriteAtlas>(atlas);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->SpriteCount(), 2u);
  EXPECT_EQ(a->GetTexture()->Width(), 64);
  // A sprite's four numbers are x, y, width and height, so star, [16, 0, 16, 32], is 32 high.
  EXPECT_EQ(a->GetSprite("star")->GetRect().height, 32.0f);

  platform::AssetReferenceT<platform::Sprite> ref(kAtlasGuid, "gold");
  EXPECT_TRUE(ref.RuntimeKeyIsValid());
  const LoadHandle own = ref.LoadAssetAsync<platform::Sprite>();
  const LoadHandle adopted = ref.OperationHandle();
  // The reference hands out the handle it keeps, not a second one, so both names stand for a
  // single request to release.
  EXPECT_EQ(own, adopted);
  Frames(1);
  EXPECT_EQ(Content().ResultAs<platform::Sprite>(adopted)->Name(), "gold");
  const auto before = Content().ReleaseCount();
  // Released through the service first and then through the reference: the second must find
  // nothing left to do, or the count would rise by 2. The atlas handle is still held, so the one
  // release counted is the sprite's own.
  Content().Release(adopted);
  ref.ReleaseAsset();
  EXPECT_EQ(Content().ReleaseCount(), before + 1);
  EXPECT_FALSE(platform::AssetReference("not-a-guid").RuntimeKeyIsValid());
  Content().Release(atlas);
}

// Every load of one picture holds the bytes the process read once, and
// holds them past the cache's dropping them.
TEST_F(ContentServiceTest, TexturesShareTheBytesReadOnceAndKeepThemWhenTheCacheDrops) {
  const std::string png = ContentFolder::Png(64, 32);
  const LoadHandle first = Content().Load<platform::SpriteAtlas>(kAtlas);
  Frames(1);
  ASSERT_NE(Content().ResultAs<platform::SpriteAtlas>(first), nullptr);
  const platform::Texture2D* texture = Content().ResultAs<platform::SpriteAtlas>(first)->GetTexture();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->Bytes(), png);
  // Only the address is kept, for comparing later; the texture behind it goes away with the
  // release below and must not be read through this.
  const void* kept = texture->Bytes().data();
  Content().Release(first);
  Frames(2);  // the atlas and its texture are gone with their load

  const LoadHandle again = Content().Load<platform::SpriteAtlas>(kAtlas);
  Frames(1);
  ASSERT_NE(Content().ResultAs<platform::SpriteAtlas>(again), nullptr);
  texture = Content().ResultAs<platform::SpriteAtlas>(again)->GetTexture();
  ASSERT_NE(texture, nullptr);
  // No texture lived between the two loads, so an equal address means the content cache held the
  // bytes and the new texture took them over uncopied.
  EXPECT_EQ(static_cast<const void*>(texture->Bytes().data()), kept) << "the load copied the picture";
  std::string why;
  const std::shared_ptr<const std::string> cached =
      platform::ContentCache::Bytes(folder.Content() / "atlases/ui.png", &why);
  ASSERT_NE(cached, nullptr) << why;
  EXPECT_EQ(cached->data(), texture->Bytes().data()) << "the texture holds a copy, not the kept bytes";
  platform::ContentCache::Clear();
  EXPECT_EQ(texture->Bytes(), png);
  Content().Release(again);
}

TEST_F(ContentServiceTest, LocationsAnswerEachEntryOfTheLabelAndType) {
  // Four entries carry "town": two templates, an atlas and a sprite. The type narrows them, and
  // the sprites inside the atlas are not listed. Coin comes first, as it does in the catalogue.
  const auto templates = Content().LoadLocations("town", typeid(GameObject));
  const auto sprites = Content().LoadLocations("town", typeid(platform::Sprite));
  EXPECT_FALSE(templates->IsDone());
  Frames(1);
  ASSERT_TRUE(templates->IsDone());
  ASSERT_EQ(templates->Locations().size(), 2u);
  EXPECT_EQ(templates->Locations()[0]->primaryKey, kCoin);
  EXPECT_EQ(*templates->Locations()[0]->resourceType, typeid(GameObject));
  ASSERT_EQ(sprites->Locations().size(), 1u);
  EXPECT_EQ(sprites->Locations()[0]->primaryKey, "Assets/Contents/Remote/Sprites/Icon");
}

TEST_F(ContentServiceTest, ALateAtlasRequestGoesToTheHandler) {
  // A non-null mark that is never dereferenced: finding null afterwards proves that the callback
  // ran, inside the call, even with no handler set.
  platform::SpriteAtlas* got = reinterpret_cast<platform::SpriteAtlas*>(1);
  Content().RequestAtlas("ui", [&](platform::SpriteAtlas* atlas) { got = atlas; });
  EXPECT_EQ(got, nullptr);
  std::string asked;
  // The handler receives the callback along with the tag and has to answer it itself; here it
  // replies at once with no atlas.
  Content().SetAtlasRequestHandler([&](const std::string& tag, ContentService::AtlasCallback cb) {
    asked = tag;
    cb(nullptr);
  });
  Content().RequestAtlas("ui", [](platform::SpriteAtlas*) {});
  EXPECT_EQ(asked, "ui");
}

TEST_F(ContentServiceTest, ReleasingWhileLoadingDropsTheLoadAndItsCallbacks) {
  const LoadHandle h = Content().Load<GameObject>(kCoin);
  bool ran = false;
  Content().OnCompleted(h, [&](LoadHandle) { ran = true; });
  Content().Release(h);
  // Without the release one step would finish this load, so two are enough to expose a callback or
  // a template that survived it.
  Frames(2);
  EXPECT_FALSE(ran);
  // A load counts from its start, so one abandoned before finishing still adds 1 to each counter
  // and the two stay in balance.
  EXPECT_EQ(Content().LoadCount(), 1);
  EXPECT_EQ(Content().ReleaseCount(), 1);
  EXPECT_EQ(runtime->GetWorld().FindRootObject(platform::kContentScene, "Coin"), nullptr);
}
