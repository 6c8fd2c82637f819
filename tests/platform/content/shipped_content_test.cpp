// The content the game ships: the catalogue names every file, and every
// sprite atlas loads with its rectangles inside its picture, each sprite
// name once, and the names the icon and board lookups ask for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "platform/audio/audio.h"
#include "platform/content/assets.h"
#include "platform/content/catalog.h"
#include "platform/content/content_service.h"
#include "platform/runtime/runtime.h"
#include "tests/support/log_recorder.h"

namespace {

// Checks the shipped content folder from two sides: the raw files as they lie on disk, and the
// assets the runtime makes of them. The catalogue test compares entries and files in both
// directions without starting a runtime. The atlas and clip tests walk the catalogue or a fixed
// list, load an asset, step until it is done, inspect it and release it. Lower bounds on the
// counts keep a loop that found nothing from passing.
const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";

// Returns the file's bytes unchanged, hence the binary mode. A file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Names under "sprites" as the file spells them, repeats included (a JSON
// object read into a map keeps only the last of two equal names).
std::map<std::string, int> SpriteNamesOf(const std::string& text) {
  std::map<std::string, int> names;
  std::string top;
  // The callback sees a key as the parser meets it, before equal names fall together. Returning
  // true keeps the value in the document.
  const nlohmann::json doc = nlohmann::json::parse(text, [&](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    if (event != nlohmann::json::parse_event_t::key) return true;
    // Remembers which top-level section the parser is in. With {"sprites": {"a": 1, "a": 2},
    // "borders": {"a": 3}} the result is a = 2: both sprites count, and the border does not,
    // because `top` has moved on by then.
    if (depth == 1) top = parsed.get<std::string>();
    if (depth == 2 && top == "sprites") ++names[parsed.get<std::string>()];
    return true;
  });
  // Text that is not JSON makes parse() throw before this; the check is for valid JSON with
  // something else at the root.
  EXPECT_TRUE(doc.is_object());
  return names;
}

}  // namespace

TEST(ShippedCatalogue, NamesEveryFileAndEveryEntryHasItsFile) {
  platform::ContentCatalog catalog;
  std::string error;
  ASSERT_TRUE(catalog.Load(kContent, &error)) << error;
  // A set, since two entries may name the same file; an address, by contrast, must not repeat.
  std::set<std::string> files;
  std::set<std::string> addresses;
  for (const platform::CatalogEntry& entry : catalog.Entries()) {
    files.insert(entry.file);
    // insert() returns false in `second` when the address was there already.
    EXPECT_TRUE(addresses.insert(entry.address).second) << entry.address << " twice";
    EXPECT_TRUE(std::filesystem::is_regular_file(catalog.PathOf(entry))) << entry.address << ": no " << entry.file;
  }
  std::size_t seen = 0;
  for (const auto& item : std::filesystem::recursive_directory_iterator(kContent)) {
    if (!item.is_regular_file()) continue;
    // Relative to the content folder and with forward slashes on any platform, to compare equal
    // with the catalogue's spelling.
    const std::string file = std::filesystem::relative(item.path(), kContent).generic_string();
    // The catalogue is exempt just at the root, as the whole relative path is compared; a
    // README.md is exempt in any folder.
    if (file == "catalog.json" || item.path().filename() == "README.md") continue;
    ++seen;
    EXPECT_TRUE(files.contains(file)) << file << " is in content/ but no catalogue entry names it";
  }
  // Guards against a walk over a nearly empty folder, where the loop above would have nothing to
  // object to.
  EXPECT_GT(seen, 100u);
}

TEST(ShippedAtlases, LoadWithTheirRectanglesInsideTheirPictureAndEachNameOnce) {
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = kContent});
  std::size_t atlases = 0;
  for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
    if (entry.type != "SpriteAtlas") continue;
    ++atlases;
    // Read from disk as well as loaded, because repeated names can be counted only in the text.
    const std::string text = ReadFile(runtime.Catalog().PathOf(entry));
    const std::map<std::string, int> names = SpriteNamesOf(text);
    for (const auto& [name, count] : names) EXPECT_EQ(count, 1) << entry.file << ": " << name;

    platform::ContentService& content = runtime.Content();
    const platform::LoadHandle load = content.Load<platform::SpriteAtlas>(entry.address);
    // Ends as soon as the load is done, or after ten frames. A load still unfinished then is
    // caught by the null check below.
    for (int i = 0; i < 10 && !content.IsDone(load); ++i) runtime.Step();
    const auto* atlas = content.ResultAs<platform::SpriteAtlas>(load);
    // Stops the whole test, as the lines below dereference the atlas; later atlases then go
    // unchecked.
    ASSERT_NE(atlas, nullptr) << entry.address << ": " << content.Error(load);
    const platform::Texture2D* texture = atlas->GetTexture();
    ASSERT_NE(texture, nullptr);
    // names.size() counts distinct names, so this holds the loaded atlas to what its file lists.
    EXPECT_EQ(atlas->SpriteCount(), names.size()) << entry.file;
    for (const auto& [name, count] : names) {
      const platform::Sprite* sprite = atlas->GetSprite(name);
      ASSERT_NE(sprite, nullptr) << name;
      const platform::Rect& r = sprite->GetRect();
      // A sprite may touch the far edge: x 32 with width 32 passes in a picture 64 wide, and 33
      // would not. A width or height of zero fails.
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= texture->Width() &&
                  r.y + r.height <= texture->Height())
          << entry.file << ": " << name << " outside " << texture->Width() << "x" << texture->Height();
    }
    // Nine-slice borders (left, bottom, right, top) leave a middle to stretch.
    const nlohmann::json borders = nlohmann::json::parse(text).value("borders", nlohmann::json::object());
    // A file without borders gives an empty object and no rounds here. `borders` is a named
    // variable because items() refers to the object it was called on, which must outlive the loop.
    for (const auto& [name, border] : borders.items()) {
      const platform::Sprite* sprite = atlas->GetSprite(name);
      ASSERT_NE(sprite, nullptr) << entry.file << ": border of no sprite " << name;
      ASSERT_EQ(border.size(), 4u) << name;
      const float w = sprite->GetRect().width;
      const float h = sprite->GetRect().height;
      // Strictly less: borders of 16 and 16 on a sprite 32 wide fail, since nothing would be left
      // between them.
      EXPECT_LT(border[0].get<float>() + border[2].get<float>(), w) << name;
      EXPECT_LT(border[1].get<float>() + border[3].get<float>(), h) << name;
    }
    // The atlas, its texture and its sprites are not touched after this.
    content.Release(load);
  }
  EXPECT_GE(atlases, 10u);
  // Shows the last log line on failure; the test for empty is needed because back() on an empty
  // container is undefined.
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}

TEST(ShippedAtlases, HoldTheSpritesTheBoardAndIconLookupsAskFor) {
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = kContent});
  struct Case {
    const char* atlas;
    std::vector<const char*> sprites;
  };
  // Addresses and sprite names are matched letter for letter, T_Bat_Typr01 included. Renaming a
  // sprite in an atlas, even to mend its spelling, breaks the lookup and this row with it.
  const Case cases[] = {
      {"Assets/Contents/Remote/Preload/UI/Normal/Atlas_UI_Normal",
       {"Block1", "Block2", "Block3", "Block4", "Block5", "Block6", "Block7", "AirPlane", "RowMissile", "ColMissile",
        "Bomb", "MirrorBall", "T_Chain_Type01", "T_Ice_Type01", "T_Item_Change", "T_Armor_Type01", "T_Cookie_Type01",
        "T_Mission_Type01", "T_Bat_Typr01", "T_Pimento_Type01", "T_MakerFrame"}},
      {"Assets/Contents/Remote/Preload/UI/PointIcon/Atlas_PointIcon",
       {"T_GUI_Icon_Gold", "T_GUI_Icon_Heart", "T_GUI_Icon_StoryCoin", "T_GUI_Icon_AirPlane", "T_GUI_Icon_MirrorBall",
        "T_GUI_Icon_Swap", "T_GUI_Icon_OneHit", "T_GUI_Icon_SphereHit", "T_icon_bomb_missile", "T_GUI_Icon_Clay_1",
        "T_GUI_Icon_Clay_5", "T_GUI_Icon_PuzzleTime", "T_GUI_Icon_ExchangeEvent_Coin",
        "T_GUI_Icon_RouletteEvent_Point", "T_GUI_Icon_Halloween", "T_GUI_Icon_Ruby", "T_GUI_Reward_Costume",
        "T_GUI_Reward_Furniture", "T_GUI_Reward_Emoticon", "T_Icon_Reward_SkillBox", "T_Global_Shop_Coin_Lv01",
        "T_Global_Shop_Coin_Lv05", "T_Global_Shop_Ruby_Lv01", "T_Global_Shop_Ruby_Lv05"}},
      {"Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_FavorMission/FavorNPC_Icon/FavorIcon_Atlas",
       {"ORVANA", "POMELO", "T_Img_Favor_Tavrin", "VANTH", "T_Img_Favor_Drustan"}},
      {"Assets/Contents/Remote/Town/Graphics/04_Sprites/Page_Club/Club_Badge/Club_Badge_Atlas.spriteatlas",
       {"T_Img_Club_Badge_00", "T_Img_Club_Badge_01"}},
  };
  for (const Case& c : cases) {
    platform::ContentService& content = runtime.Content();
    const platform::LoadHandle load = content.Load<platform::SpriteAtlas>(c.atlas);
    for (int i = 0; i < 10 && !content.IsDone(load); ++i) runtime.Step();
    const auto* atlas = content.ResultAs<platform::SpriteAtlas>(load);
    ASSERT_NE(atlas, nullptr) << c.atlas;
    // Does not stop at the first gap, so one run lists all the names an atlas lacks.
    for (const char* name : c.sprites) EXPECT_NE(atlas->GetSprite(name), nullptr) << c.atlas << " lacks " << name;
    content.Release(load);
  }
}

TEST(ShippedClips, EveryClipLoadsAsSoundOfSomeLength) {
  LogRecorder log;
  platform::Runtime runtime(platform::RuntimeOptions{.contentDir = kContent});
  std::size_t clips = 0;
  for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
    if (entry.type != "AudioClip") continue;
    ++clips;
    platform::ContentService& content = runtime.Content();
    const platform::LoadHandle load = content.Load<platform::AudioClip>(entry.address);
    for (int i = 0; i < 10 && !content.IsDone(load); ++i) runtime.Step();
    const auto* clip = content.ResultAs<platform::AudioClip>(load);
    ASSERT_NE(clip, nullptr) << entry.address << ": " << content.Error(load);
    // One sample rate for all shipped clips; a clip at another rate fails here even if it plays.
    EXPECT_EQ(clip->Frequency(), 22050) << entry.address;
    // At 22050 samples a second, 0.03 s is about 661 samples, so an empty or nearly empty clip
    // fails.
    EXPECT_GT(clip->Length(), 0.03f) << entry.address;
    // Decided by the end of the address, not of the file name: these entries must last at least
    // four seconds.
    if (entry.address.ends_with(".ogg")) {
      EXPECT_GE(clip->Length(), 4.0f) << entry.address << " is a music track";
    }
    content.Release(load);
  }
  EXPECT_GE(clips, 30u);
  EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
}
