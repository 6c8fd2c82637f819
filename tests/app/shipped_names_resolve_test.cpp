// Names the shipped tables hand to the screens, looked up where the screens
// look them up: the stage tables' goal icons in the stage theme's atlas (the
// ready popup and the goal counter), each skin of the item table in its
// assistant's skin atlas (the inventory's skin cells), the friends screen's
// atlases by the names it asks for them, and the texts of the
// "hearts full" notification in the game's text tables of every shipped
// language. A name that misses shows a blank picture or a raw key. The
// ready popup of a shipped stage is drawn too, its goals in their bricks'
// hues.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/glm.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "framework/app/core/opal_registry.h"
#include "framework/foundation/localization/localization_types.h"
#include "game/shell/heart_mgr.h"
#include "game/shell/item_tables.h"
#include "game/shell/shop_table.h"
#include "game/shell/match_mode_tables.h"
#include "game/shell/table_reader.h"
#include "match/logic/match_assistant_helper.h"
#include "match/screens/ready/basic_match_ready_popup.h"
#include "match/screens/ready/result_ready_listeners.h"
#include "platform/content/assets.h"
#include "platform/content/content_service.h"
#include "platform/render/sdl_backend.h"
#include "platform/runtime/runtime.h"
#include "platform/services/local_notifications.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "social/friends/friends_screen.h"
#include "tests/match/screens/result_kit.h"
#include "tests/net/protocol/game_framework.h"
#include "tests/net/protocol/test_content.h"
#include "tests/support/log_recorder.h"
#include "ui/common/common_ui_types.h"
#include "ui/common/ui_helper.h"

namespace {

const std::filesystem::path kContent = std::filesystem::path(POMELO_SOURCE_DIR) / "content";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every "m_iconName" anywhere in a table, however deep its rows nest.
void CollectIconNames(const nlohmann::json& node, std::vector<std::string>& out) {
  if (node.is_object()) {
    for (const auto& [key, value] : node.items()) {
      if (key == "m_iconName" && value.is_string()) out.push_back(value.get<std::string>());
      CollectIconNames(value, out);
    }
  } else if (node.is_array()) {
    for (const nlohmann::json& value : node) CollectIconNames(value, out);
  }
}

// The shipped runtime, loading atlases as the screens do.
class ShippedAtlases : public ::testing::Test {
 protected:
  const platform::SpriteAtlas* Load(const std::string& address) {
    platform::ContentService& content = runtime.Content();
    const platform::LoadHandle load = content.Load<platform::SpriteAtlas>(address);
    loads.push_back(load);
    for (int i = 0; i < 10 && !content.IsDone(load); ++i) runtime.Step();
    const auto* atlas = content.ResultAs<platform::SpriteAtlas>(load);
    EXPECT_NE(atlas, nullptr) << address << ": " << content.Error(load);
    return atlas;
  }
  void TearDown() override {
    for (const platform::LoadHandle load : loads) runtime.Content().Release(load);
    EXPECT_EQ(log.ErrorCount(), 0) << (log.Lines().empty() ? "" : log.Lines().back());
  }

  LogRecorder log;
  platform::Runtime runtime{platform::RuntimeOptions{.contentDir = kContent}};
  std::vector<platform::LoadHandle> loads;
};

}  // namespace

TEST_F(ShippedAtlases, EveryGoalIconATableNamesIsInTheStageThemesAtlas) {
  // Which table names which icons: every table of the catalogue is read, so
  // a new goal table is covered the day it ships.
  std::map<std::string, std::set<std::string>> named;
  for (const platform::CatalogEntry& entry : runtime.Catalog().Entries()) {
    if (entry.type != "Table") continue;
    const nlohmann::json doc = nlohmann::json::parse(ReadFile(runtime.Catalog().PathOf(entry)), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << entry.file << " is no JSON";
    std::vector<std::string> icons;
    CollectIconNames(doc, icons);
    for (const std::string& icon : icons) named[entry.file].insert(icon);
  }
  // The regular stages and the weekly challenge both set goals.
  ASSERT_TRUE(named.contains("tables/remote/regular_data_table.json"));
  ASSERT_TRUE(named.contains("tables/remote/weekly_challenge_table.json"));

  // The ready popup and the goal counter both take the normal theme's atlas.
  const platform::SpriteAtlas* atlas = Load(CPomeloUIHelper::GetThemeUISpriteAtlas(MatchThemeType::NORMAL));
  ASSERT_NE(atlas, nullptr);
  std::set<const platform::Sprite*> pictures;
  std::size_t names = 0;
  for (const auto& [file, icons] : named) {
    for (const std::string& icon : icons) {
      const platform::Sprite* sprite = atlas->GetSprite(icon);
      EXPECT_NE(sprite, nullptr) << file << " names the goal icon " << icon << ", which the theme atlas lacks";
      EXPECT_NE(icon, "") << file << " has a goal without an icon";
      if (sprite != nullptr) pictures.insert(sprite);
      ++names;
    }
  }
  EXPECT_GE(names, 5u);
  // A goal's icon is its own picture, not a brick's from the board.
  for (const char* brick : {"Block1", "Block2", "Block3", "Block4", "Block5", "Block6", "Block7"}) {
    EXPECT_FALSE(pictures.contains(atlas->GetSprite(brick))) << brick;
  }
}

// The friends screen names its three icon atlases with the ".spriteatlas"
// suffix, where the icon lookups name them without: both must load.
TEST_F(ShippedAtlases, TheFriendsScreensAtlasesLoadByTheNamesItAsksFor) {
  for (const char* address : {TownFriendsList_UICtrl::kEmblemAtlas, TownFriendsList_UICtrl::kBadgeAtlas,
                              TownFriendsList_UICtrl::kItemAtlas}) {
    const platform::SpriteAtlas* atlas = Load(address);
    if (atlas == nullptr) continue;
    const std::string plain = std::string(address).substr(0, std::string(address).rfind(".spriteatlas"));
    const platform::SpriteAtlas* same = Load(plain);
    ASSERT_NE(same, nullptr) << plain;
    EXPECT_GT(atlas->SpriteCount(), 0u) << address;
    EXPECT_EQ(atlas->SpriteCount(), same->SpriteCount()) << address << ": the same pictures under both names";
  }
}

TEST_F(ShippedAtlases, EverySkinOfTheItemTableHasItsPictureInItsAssistantsSkinAtlasAndItsFigures) {
  std::string error;
  const std::optional<PersistentItemData> table =
      ParseTable<PersistentItemData>(ReadFile(kContent / "tables/preload/item_table.json"), &error);
  ASSERT_TRUE(table.has_value()) << error;
  std::map<std::uint32_t, ItemKind> kinds;
  for (const PersistentItem& item : table->Items) kinds[item.ItemUID] = item.Kind;

  std::set<std::string> catalogued;
  const nlohmann::json catalog = nlohmann::json::parse(ReadFile(kContent / "catalog.json"));
  for (const auto& entry : catalog["entries"]) {
    catalogued.insert(entry["address"].get<std::string>());
  }

  // The skin cell asks the assistant's atlas for "T_Skin_<item>".
  std::set<MatchAssistant> withSkins;
  for (const PersistentAssistantSkinItem& skin : table->AssistantSkin) {
    SCOPED_TRACE(skin.ItemUID);
    ASSERT_TRUE(kinds.contains(skin.ItemUID)) << "a skin row of no item";
    const MatchAssistant assistant = PersistentItemHelper::ToMatchAssistant(kinds[skin.ItemUID]);
    ASSERT_TRUE(CMatchAssistantHelper::IsAssistant(assistant)) << "a skin of no assistant";
    withSkins.insert(assistant);
    const platform::SpriteAtlas* atlas = Load(CMatchAssistantHelper::ToInventoryUISkinAtlas(assistant));
    ASSERT_NE(atlas, nullptr);
    const std::string name = "T_Skin_" + std::to_string(skin.ItemUID);
    const platform::Sprite* sprite = atlas->GetSprite(name);
    ASSERT_NE(sprite, nullptr) << CMatchAssistantHelper::ToInventoryUISkinAtlas(assistant) << " lacks " << name;
    EXPECT_GT(sprite->GetRect().width, 64.0f) << "drawn for the cell's large picture";
    // The skin's figures: the ready popups' and the inventory's, the
    // board's and the reveal's.
    for (const std::string& figure : {CMatchAssistantHelper::ToInventoryPrefabPath(assistant, skin.SkinType),
                                      CMatchAssistantHelper::ToMatchPrefabPath(assistant, skin.SkinType),
                                      CMatchAssistantHelper::ToAppearsScenePrefabPath(assistant, skin.SkinType)}) {
      EXPECT_TRUE(catalogued.contains(figure)) << figure << " is not shipped";
    }
  }
  // Every assistant wears at least its default skin.
  EXPECT_EQ(withSkins.size(), static_cast<std::size_t>(CMatchAssistantHelper::kAssistantCount));
}

namespace {

// The pixels of an atlas's sprite, read from the atlas's picture file, as
// one string to compare: two sprites drawn alike give the same string.
class AtlasPixels {
 public:
  std::string Of(const std::filesystem::path& png, const platform::Sprite& sprite) {
    SDL_Surface*& surface = m_surfaces[png.string()];
    if (surface == nullptr) {
      SDL_Surface* loaded = IMG_Load(png.c_str());
      if (loaded == nullptr) return {};
      surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
    const platform::Rect& r = sprite.GetRect();
    const int top = static_cast<int>(r.y);  // rows from the picture's top, as the atlas file lays them
    std::string out;
    for (int y = top; y < top + static_cast<int>(r.height); ++y) {
      const auto* row = static_cast<const char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
      out.append(row + static_cast<std::ptrdiff_t>(r.x) * 4, static_cast<std::size_t>(r.width) * 4);
    }
    return out;
  }
  // The RGBA of one pixel of a sprite, `u` and `v` from its lower left in 0..1.
  glm::vec4 At(const std::filesystem::path& png, const platform::Sprite& sprite, float u, float v) {
    const std::string pixels = Of(png, sprite);
    const platform::Rect& r = sprite.GetRect();
    const int w = static_cast<int>(r.width), h = static_cast<int>(r.height);
    const int x = std::min(w - 1, static_cast<int>(u * static_cast<float>(w)));
    const int y = std::min(h - 1, static_cast<int>((1.0f - v) * static_cast<float>(h)));
    const auto* p = reinterpret_cast<const std::uint8_t*>(pixels.data()) + (static_cast<std::size_t>(y) * w + x) * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  ~AtlasPixels() {
    for (auto& [file, surface] : m_surfaces) SDL_FreeSurface(surface);
  }

 private:
  std::map<std::string, SDL_Surface*> m_surfaces;
};

}  // namespace

// Every item of the item table and every goods of the shop's tables shows
// a picture of its own where the screens look it up: the icon atlases by
// the item's kind and the shop's icon atlas. Two items never share one
// picture, nor two packages.
TEST_F(ShippedAtlases, EveryItemAndEveryGoodsHasAPictureOfItsOwn) {
  std::string error;
  const std::optional<PersistentItemData> items =
      ParseTable<PersistentItemData>(ReadFile(kContent / "tables/preload/item_table.json"), &error);
  ASSERT_TRUE(items.has_value()) << error;
  AtlasPixels pixels;
  const auto pictureFile = [&](const std::string& atlasAddress) {
    const platform::CatalogEntry* png = runtime.Catalog().Find(atlasAddress + ".png");
    if (png == nullptr) {
      const platform::CatalogEntry* atlas = runtime.Catalog().Find(atlasAddress);
      return atlas != nullptr ? std::filesystem::path(runtime.Catalog().PathOf(*atlas)).replace_extension(".png")
                             : std::filesystem::path();
    }
    return runtime.Catalog().PathOf(*png);
  };
  std::map<std::string, std::uint32_t> itemPictures;
  for (const PersistentItem& item : items->Items) {
    SCOPED_TRACE(item.ItemUID);
    const std::string address = CPomeloUIHelper::GetItemSpriteAtlas(item);
    const platform::SpriteAtlas* atlas = Load(address);
    ASSERT_NE(atlas, nullptr);
    const platform::Sprite* sprite = CPomeloUIHelper::GetItemSpriteAtlas(*atlas, item.ItemUID);
    ASSERT_NE(sprite, nullptr) << address << " lacks " << CPomeloUIHelper::ItemSpriteName(item.ItemUID);
    const std::string drawn = pixels.Of(pictureFile(address), *sprite);
    ASSERT_FALSE(drawn.empty()) << "the picture of " << address << " did not read";
    const auto [at, fresh] = itemPictures.emplace(drawn, item.ItemUID);
    EXPECT_TRUE(fresh) << "item " << item.ItemUID << " looks like item " << at->second;
  }

  const std::optional<PersistentShopData> shop =
      ParseTable<PersistentShopData>(ReadFile(kContent / "tables/preload/shop_table.json"), &error);
  ASSERT_TRUE(shop.has_value()) << error;
  const platform::SpriteAtlas* icons = Load(CPomeloUIHelper::_SHOP_ICON_SPRITE_ATLAS);
  ASSERT_NE(icons, nullptr);
  std::vector<std::uint32_t> goods;
  for (const auto& row : shop->GoldShopGoodsTbl) goods.push_back(row.UID);
  for (const auto& row : shop->RubyShopGoodsTbl) goods.push_back(row.UID);
  for (const auto& row : shop->GameItemShopGoodsTbl) goods.push_back(row.UID);
  for (const auto& row : shop->ClothesShopGoodsTbl) goods.push_back(row.UID);
  for (const auto& row : shop->BoosterShopGoodsTbl) goods.push_back(row.UID);
  for (const auto& row : shop->SeasonPassShopGoodsTbl) goods.push_back(row.UID);
  for (const std::uint32_t uid : goods) {
    EXPECT_NE(CPomeloUIHelper::GetShopIconSpriteAtlas(*icons, uid), nullptr) << "goods " << uid;
  }
  std::map<std::string, std::uint32_t> packagePictures;
  for (const auto& row : shop->CashPackageGoodsTbl) {
    const platform::Sprite* sprite = CPomeloUIHelper::GetShopIconSpriteAtlas(*icons, row.UID);
    ASSERT_NE(sprite, nullptr) << "package " << row.UID;
    const auto [at, fresh] =
        packagePictures.emplace(pixels.Of(pictureFile(CPomeloUIHelper::_SHOP_ICON_SPRITE_ATLAS), *sprite), row.UID);
    EXPECT_TRUE(fresh) << "package " << row.UID << " looks like package " << at->second;
  }
}

// A goal's icon shows the piece it counts as the board draws it: the icon's
// middle has the colour of the piece's own middle (laid over the icon's
// cream badge where the piece lets it through).
TEST_F(ShippedAtlases, EachGoalIconShowsThePieceItCounts) {
  struct Case {
    const char* goal;
    const char* piece;  // the board's picture, in the match atlas
  };
  const Case cases[] = {
      {"T_Goal_Kind4_2", "match/prop_3"},        // rock
      {"T_Goal_Kind4_1", "match/prop_2"},        // delivery box
      {"T_Goal_Kind3_0", "match/tile_grass_1"},  // grass
      {"T_Goal_Kind5_0", "match/single_1"},      // cookie
      {"T_Goal_Kind0_1", "match/ext_ice_1"},     // ice
      {"T_Goal_Kind0_2", "match/ext_turn_1"},    // countdown
      {"T_Goal_Kind6_1", "match/tower_2_5"},     // grill
  };
  const std::string themeAddress = CPomeloUIHelper::GetThemeUISpriteAtlas(MatchThemeType::NORMAL);
  const platform::SpriteAtlas* theme = Load(themeAddress);
  const platform::SpriteAtlas* match = Load("Assets/Contents/Local/Art/Atlas_Match");
  ASSERT_NE(theme, nullptr);
  ASSERT_NE(match, nullptr);
  const std::filesystem::path themePng =
      std::filesystem::path(runtime.Catalog().PathOf(*runtime.Catalog().Find(themeAddress))).replace_extension(".png");
  const std::filesystem::path matchPng = kContent / "art/atlas_match.png";
  AtlasPixels pixels;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    const platform::Sprite* goal = theme->GetSprite(c.goal);
    const platform::Sprite* piece = match->GetSprite(c.piece);
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(piece, nullptr);
    const glm::vec3 shown(pixels.At(themePng, *goal, 0.5f, 0.5f));
    const glm::vec4 own = pixels.At(matchPng, *piece, 0.5f, 0.5f);
    const glm::vec3 badge(250.0f, 244.0f, 228.0f);
    const glm::vec3 board = glm::mix(badge, glm::vec3(own), own.a / 255.0f);
    EXPECT_LT(glm::length(shown - board), 40.0f) << "the icon's middle " << shown.r << "," << shown.g << ","
                                                 << shown.b << " is not the piece's " << board.r << "," << board.g
                                                 << "," << board.b;
  }
}

// The heart manager schedules the notification with the texts the game's
// localization gives for its two keys, in the player's language.
TEST(HeartsFullNotification, IsWordedFromTheGameTablesInEveryShippedLanguage) {
  using namespace std::chrono_literals;
  struct Case {
    platform::SystemLanguage language;
    const char* title;
    const char* body;
  };
  const Case cases[] = {
      {platform::SystemLanguage::English, "Pomelo Town", "Your hearts are full. Come back and play!"},
      {platform::SystemLanguage::Japanese, "ポメロタウン", "ハートが満タンになりました。遊びに来てね！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.language));
    ProtocolContent content;
    game_framework::ResetProcessState(&content);
    platform::LocalNotifications::Reset();
    {
      platform::Runtime runtime(platform::RuntimeOptions{.contentDir = content.Content()});
      ASSERT_TRUE(game_framework::Boot(runtime));
      // As the options screen changes it: both tables of the language load.
      LocalizationSystemCore::FW()->ChangeLanguage(c.language);
      runtime.Step(30);
      ASSERT_EQ(LocalizationSystemCore::Language(), c.language);
      const platform::UtcStamp now{std::chrono::sys_days{std::chrono::year{2024} / 5 / 1} + std::chrono::hours(12)};
      runtime.Clock().SetUtcNow(now);
      HeartMgr& hearts = *HeartMgr::FW();
      hearts.Init(now, 5, 2500, 1800);
      PomeloGame::MyPoints().SetWithoutDirty(PointKind::HEART, 4);
      hearts.SetHeartStamp(now + 10s);
      ASSERT_EQ(platform::LocalNotifications::Pending().size(), 1u);
      const platform::LocalNotification& note = platform::LocalNotifications::Pending().front();
      EXPECT_EQ(note.title, c.title);
      EXPECT_EQ(note.body, c.body);
    }
    platform::LocalNotifications::Reset();
    game_framework::ResetProcessState(nullptr);
  }
}

namespace {

// Stage 2 of the shipped regular table, as the ready popup shows it.
CMatchStageDataPtr ShippedStageTwo() {
  std::string error;
  const std::optional<MatchRegularDataTable> table =
      ParseTable<MatchRegularDataTable>(ReadFile(kContent / "tables/remote/regular_data_table.json"), &error);
  EXPECT_TRUE(table.has_value()) << error;
  if (!table || table->m_data.size() < 2) return modes_kit::RegularStage(20, {});
  return std::make_shared<CMatchRegularStageData>(modes_kit::StageRowOf(MatchModeType::REGULAR), table->m_data[1]);
}

}  // namespace

TEST(ShippedReadyPopup, DrawsEachGoalOfAShippedStageInItsBricksHue) {
  constexpr int kWidth = 720;
  constexpr int kHeight = 1280;
  std::string error;
  const std::unique_ptr<platform::SdlBackend> backend =
      platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
  ASSERT_NE(backend, nullptr) << error;
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  RegisterFrameworkTypes();
  RegisterLocalizationTypes();
  RegisterCommonUiTypes();
  const CMatchStageDataPtr stage = ShippedStageTwo();
  result_kit::CResultStage s{stage};
  s.play.stage.runtime.OnInput().Add([&backend] { backend->PollEvents(); });
  ASSERT_TRUE(s.Open());
  s.World().AddComponent<platform::EventSystem>(s.World().CreateObject("EventSystem"));
  PomeloGame::MyUserInfo().MatchStage = 2;
  PomeloGame::MyUserInfo().CurrentMatchStage = 1;
  CPersistentBasicMatchData row;
  row.m_difficulty = MatchStageDifficulty::HARD;  // stage 2's row in the shipped basic table
  PomeloGame::__SetUserBasicMatchInfo(CUserBasicMatchInfo(row, stage), 3);

  result_ready::OpenReadyPopup(result_ready::ResultListener(BasicMatchReadyOpener::From::BasicSuccess), false);
  BasicMatchReadyPopup_UICtrl* ready = nullptr;
  for (int i = 0; i < 300 && ready == nullptr; ++i) {
    s.Step(1);
    s.World().ForEachRoot([&](platform::GameObject& root) {
      for (auto* c : root.GetComponentsInChildren<BasicMatchReadyPopup_UICtrl>(false)) {
        if (!c->IsDestroyed()) ready = c;
      }
    });
    if (PomeloPopupUIManager::Inst()->IsTransiting()) ready = nullptr;
  }
  ASSERT_NE(ready, nullptr) << "the ready popup never opened";
  s.Step(10);
  backend->DrawScene();
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
  EXPECT_TRUE(backend->SavePng(::testing::TempDir() + "ready_popup_shipped_goals.png", &error)) << error;

  // The seven bricks' hues; a goal's icon is drawn in its own brick's.
  const glm::vec3 hues[] = {{204, 121, 167}, {230, 159, 0}, {0, 114, 178}, {213, 94, 0},
                            {120, 80, 190},  {0, 158, 115}, {240, 228, 66}};
  struct Goal {
    int brick;  // 1..7
    const char* count;
  };
  const Goal expected[] = {{1, "9"}, {3, "9"}};  // stage 2's table row
  const auto& slots = ready->m_goalRegular->m_pieces;
  ASSERT_GE(slots.size(), 2u);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    SCOPED_TRACE(i);
    TownMatchReadyGoalPiece_Regular_UICtrl& slot = *slots[i].Get();
    if (i >= std::size(expected)) {
      EXPECT_FALSE(slot.GetGameObject().ActiveSelf()) << "a slot past the stage's goals is hidden";
      continue;
    }
    ASSERT_TRUE(slot.GetGameObject().ActiveInHierarchy());
    ASSERT_NE(slot.m_Image->GetSprite(), nullptr) << "the goal's icon is blank";
    EXPECT_EQ(slot.m_Text->GetText(), expected[i].count);
    const platform::UiRect r = platform::FindRectTransform(slot.m_Image->GetGameObject())->WorldRect();
    const int x = static_cast<int>(r.min.x + r.size.x / 2);
    const int y = height - 1 - static_cast<int>(r.min.y + r.size.y / 2);
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    const glm::vec3 drawn(pixels[at], pixels[at + 1], pixels[at + 2]);
    int nearest = 0;
    for (int h = 1; h < 7; ++h) {
      if (glm::distance(drawn, hues[h]) < glm::distance(drawn, hues[nearest])) nearest = h;
    }
    EXPECT_EQ(nearest + 1, expected[i].brick) << "drawn " << drawn.r << "," << drawn.g << "," << drawn.b;
  }

  // The stage number takes its difficulty's colour (stage 2 is the first
  // hard one): what is drawn around the number must stand apart from it, or
  // the number is lost on the title's own colour.
  ASSERT_NE(ready->m_stageUI.Get(), nullptr);
  const platform::Text& number = *ready->m_stageUI->m_stageText;
  EXPECT_EQ(number.GetText(), "02");
  const platform::UiRect box = platform::FindRectTransform(number.GetGameObject())->WorldRect();
  const int bx = static_cast<int>(box.min.x) + 3;
  const int by = height - 1 - static_cast<int>(box.min.y + box.size.y / 2);
  const std::size_t around =
      (static_cast<std::size_t>(by) * static_cast<std::size_t>(width) + static_cast<std::size_t>(bx)) * 4;
  const glm::vec3 behind(pixels[around], pixels[around + 1], pixels[around + 2]);
  const glm::vec3 ink = glm::vec3(number.Color()) * 255.0f;
  EXPECT_GT(glm::distance(behind, ink), 120.0f)
      << "the number " << ink.r << "," << ink.g << "," << ink.b << " on " << behind.r << "," << behind.g << ","
      << behind.b;
}
