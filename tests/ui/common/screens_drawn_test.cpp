// The shipped common screens drawn offscreen over the booted framework and
// judged as a player sees them (screen_audit.h), each page by itself, and
// the options clicked through with the mouse: SDL events pushed onto the
// offscreen driver's queue reach the buttons.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <vector>
#include <fstream>
#include <string>

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/content/object_tree.h"
#include "platform/render/sdl_backend.h"
#include "platform/storage/save_queue.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/drawn_kit.h"
#include "tests/ui/common/screen_audit.h"
#include "tests/ui/common/screen_fixture.h"
#include "ui/common/cashback_popup.h"
#include "ui/common/coupon_popup.h"
#include "ui/common/loading_screens.h"
#include "framework/app/scene/opal_loading_ui.h"
#include "platform/text/enum_traits.h"
#include "framework/app/ui/modal/msg_box.h"
#include "game/shell/pomelo_helper.h"
#include "ui/common/options_screen.h"
#include "ui/common/roulette_popup.h"
#include "tests/support/shipped_tree.h"

namespace {

// Boots the framework over an offscreen SDL backend, brings up shipped screens, lets frames run
// and then checks both widget state and the rendered picture. The fixture keeps the backend and
// the last picture: Draw fills it and Pixel samples it, so a test draws before it looks at a
// colour. PixelsOf renders twice, with and without some objects, to learn whether they can be
// seen. Clicks travel the other way: an SDL event is pushed, polled on the runtime's input pass
// and turned into a button press by the EventSystem, so they need frames to take effect.
constexpr int kWidth = 720;
constexpr int kHeight = 1280;

// Adds a renderer and a mouse to ScreenTest. A test boots with BootWithEvents, fills in the
// player's data, opens a screen and only then draws or clicks.
class ScreensDrawn : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    std::string error;
    backend = platform::SdlBackend::Create({platform::BackendKind::Offscreen, kWidth, kHeight, false}, &error);
    // A fatal failure here makes googletest skip the test body, so the tests use backend without
    // checking it.
    ASSERT_NE(backend, nullptr) << error;
    // SDL's event queue belongs to the whole process, so input left by an earlier test would
    // otherwise reach this one's screens.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // Pushed events sit in the queue until this handler polls them, which is why a click does
    // nothing before a frame runs. The handler dereferences backend, so it needs one that is still
    // alive.
    m_runtime.OnInput().Add([this] { backend->PollEvents(); });
  }
  void TearDown() override {
    // Torn down in the reverse order of SetUp: the backend was made after the base fixture and
    // goes before it.
    backend.reset();
    ScreenTest::TearDown();
  }

  void BootWithEvents() {
    Boot();
    // Polled mouse events need an EventSystem in the world to become clicks on widgets, so this
    // stands in for a plain Boot wherever the mouse is used.
    world().AddComponent<platform::EventSystem>(world().CreateObject("EventSystem"));
  }

  // A copy of a shipped template at the top of the scene.
  template <class T>
  T* SpawnShipped(const std::string& address, bool active = false) {
    const platform::CatalogEntry* entry = m_runtime.Catalog().Find(address);
    // The function returns a value, so the fatal ASSERT macros cannot be used in it. A failure is
    // recorded with EXPECT and null is returned, and each caller has to check for null.
    EXPECT_NE(entry, nullptr) << address;
    if (entry == nullptr) return nullptr;
    constexpr platform::SceneHandle kProbe = 1000;
    // The template is loaded into a scene of its own that is switched off first, so the loaded
    // original stays out of the picture and only the copy is seen.
    world().SetSceneActive(kProbe, false);
    const auto loaded = shipped_tree::Load(world(), m_runtime.Catalog(), *entry, kProbe);
    EXPECT_TRUE(loaded.ok) << loaded.error;
    if (!loaded.ok) return nullptr;
    // The flag goes on the loaded root before the copy is made, so the copy starts out in that
    // state. The default is inactive, which leaves the showing to the screen's own OpenUI.
    loaded.roots.front()->SetActive(active);
    platform::GameObject* copy = OpalAuto::Spawn(loaded.roots.front());
    // Only the root of the copy is searched, so T must sit on the template's top object. A missing
    // component gives null, just like a failed copy.
    return copy != nullptr ? copy->GetComponent<T>() : nullptr;
  }

  // Opens the options the way the game does, through OpenUI on an inactive copy, and gives them
  // ten frames to settle. Returns null when the template could not be spawned, so callers assert
  // on the result.
  PomeloOption_UICtrl* OpenOptions() {
    auto* popup = SpawnShipped<PomeloOption_UICtrl>("Assets/Contents/Remote/UI/Option/Addr/PF_OptionPanel");
    if (popup == nullptr) return nullptr;
    popup->OpenUI();
    Frames(10);
    EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());
    return popup;
  }

  // Renders one picture and keeps it as both pixels and a PNG in the test's temporary folder. The
  // path stays in shot until the next Draw, so later failure messages can point at the picture
  // they were judged from.
  void Draw(const std::string& name) {
    backend->DrawScene();
    ASSERT_TRUE(backend->ReadPixels(&pixels, &width, &height));
    shot = ::testing::TempDir() + name + ".png";
    std::string error;
    ASSERT_TRUE(backend->SavePng(shot, &error)) << error;
  }
  // Draws and judges the screen under `root`.
  void Audit(const platform::GameObject& root, const std::string& name) {
    Draw(name);
    // The audit is given the PNG's path, so the picture has to be saved before the judging starts.
    screen_audit::ExpectFitForAPlayer(root, glm::vec2(kWidth, kHeight), shot);
  }
  // How many pixels of the picture change when the objects are taken away.
  std::size_t PixelsOf(const std::vector<platform::GameObject*>& objects) {
    backend->DrawScene();
    std::vector<std::uint8_t> with;
    EXPECT_TRUE(backend->ReadPixels(&with, &width, &height));
    std::vector<bool> was;
    for (platform::GameObject* o : objects) {
      // Each object's own flag is remembered, so one that was already off stays off afterwards.
      // List an object once only: a second entry would record the flag already cleared here, and
      // the restore would leave the object hidden.
      was.push_back(o->ActiveSelf());
      o->SetActive(false);
    }
    // No frame runs between the two renders, so animations stand still and a difference can come
    // only from the objects switched off.
    backend->DrawScene();
    std::vector<std::uint8_t> without;
    EXPECT_TRUE(backend->ReadPixels(&without, &width, &height));
    for (std::size_t i = 0; i < objects.size(); ++i) objects[i]->SetActive(was[i]);
    // Bytes are compared, not whole pixels, so one changed pixel can add up to four. Callers
    // should only ask whether the result is zero.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < with.size() && i < without.size(); ++i) differ += with[i] != without[i] ? 1 : 0;
    return differ;
  }
  // What a hidden page holds draws nothing.
  void ExpectDrawNothing(const std::vector<platform::GameObject*>& objects, const std::string& what) {
    // An object under a hidden parent changes nothing when it is switched off as well, which gives
    // zero. The message names the last saved picture, so call this after Draw or Audit.
    EXPECT_EQ(PixelsOf(objects), 0u) << what << " is drawn while its page is hidden " << shot;
  }
  // Each reference is dereferenced without a check, so the list must hold no empty ones.
  template <class T>
  static std::vector<platform::GameObject*> ObjectsOf(const std::vector<platform::Ref<T>>& refs) {
    std::vector<platform::GameObject*> out;
    for (const auto& r : refs) out.push_back(&r->GetGameObject());
    return out;
  }
  // Finds a screen whose opener hands back no pointer. Only roots of the active scene are looked
  // at, inactive ones are passed over, and the first match wins; null means that no such screen is
  // open.
  template <class T>
  T* OpenOnTop() {
    for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
      if (auto* p = root->GetComponent<T>(); p != nullptr && root->ActiveSelf()) return p;
    }
    return nullptr;
  }
  // A player with a name, two emblems (the first worn) and a frame.
  static void GiveProfile() {
    CMyUserInfo& me = PomeloGame::MyUserInfo();
    me.Nickname = "Mira";
    // The two 13xx items become the two pieces the profile page shows first; 1501 belongs to
    // another list and is not counted among them.
    for (std::uint32_t uid : {1301u, 1302u, 1501u}) me.Items[uid] = ItemInfo(uid);
    me.Loadout.Player[4] = 1301;
  }

  // Rows run from the top of the picture, four bytes to a pixel: in a 720 wide picture, x 5 and y
  // 5 start at byte (5 * 720 + 5) * 4 = 14420. Nothing checks the range, so test a widget with
  // OnScreen first. The pointer goes stale when the next Draw refills pixels.
  const std::uint8_t* Pixel(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }

  // Screen pixels, origin lower left, of a widget.
  static platform::UiRect ScreenRect(const platform::Component& c) {
    const platform::RectTransform* rect = platform::FindRectTransform(c.GetGameObject());
    // A widget without a RectTransform yields an empty rectangle, which OnScreen turns down
    // because it has no size.
    return rect != nullptr ? rect->WorldRect() : platform::UiRect{};
  }
  // The edges count as inside, so a cover that spans exactly 0 to 720 and 0 to 1280 passes.
  static bool OnScreen(const platform::UiRect& r) {
    return r.size.x > 0 && r.size.y > 0 && r.min.x >= 0 && r.min.y >= 0 && r.Max().x <= kWidth &&
           r.Max().y <= kHeight;
  }

  // A left click at a widget's centre, as the window reports it (y down).
  void Click(const platform::Component& c) {
    // Widget rectangles have y going up while window events have it going down; the height is
    // passed along for that flip.
    drawn_kit::PushLeftClick(drawn_kit::Centre(c, kHeight));
    // The event is only polled and dispatched while frames run, so the click's effect can be
    // checked once this returns. Screens that take longer to change get more frames from the test.
    Frames(3);
  }

  // The settings file once its queued save is on disk.
  nlohmann::json Save() {
    // Saving happens through a queue; without draining it first the file could still hold the old
    // settings or not exist yet.
    platform::SaveQueue::Shared().Drain();
    std::ifstream in(DataDir() / "save");
    return nlohmann::json::parse(in);
  }

  // Null outside the span from SetUp to TearDown.
  std::unique_ptr<platform::SdlBackend> backend;
  // The last picture drawn by Draw. PixelsOf reads into buffers of its own and leaves this one
  // alone.
  std::vector<std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  std::string shot;
};

TEST_F(ScreensDrawn, EveryButtonOfTheOptionsStandsOnScreenAndIsDrawn) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Draw("options");
  std::vector<platform::Button*> shown;
  for (platform::Button* button : popup->GetGameObject().GetComponentsInChildren<platform::Button>()) {
    // The profile page's buttons are children of the same popup, so those not active in the
    // hierarchy are left out before counting.
    if (button->GetGameObject().ActiveInHierarchy()) shown.push_back(button);
  }
  for (platform::Button* button : shown) {
    const platform::UiRect r = ScreenRect(*button);
    EXPECT_TRUE(OnScreen(r)) << button->GetGameObject().Name() << " at " << r.min.x << "," << r.min.y << " "
                             << r.size.x << "x" << r.size.y << " " << shot;
    // Being active and inside the window is not enough: a button that is fully covered or
    // transparent changes no pixel when taken away and fails here.
    EXPECT_GT(PixelsOf({&button->GetGameObject()}), 0u) << button->GetGameObject().Name() << " " << shot;
  }
  // Close, profile, coupon, copy, link (a guest), credits, the three toggles
  // and the four languages; the profile page's buttons are not shown.
  EXPECT_EQ(shown.size(), 13u) << shot;
  // Checked last, so it covers each address asked for while the options were opened and drawn.
  EXPECT_EQ(log.Matching("no such address").size(), 0u) << ::testing::PrintToString(log.Matching("no such"));
}

TEST_F(ScreensDrawn, TheOptionsAreClickedThroughToAnotherLanguageAndClosed) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->LanguageBtns.size(), 4u);
  // The second button is clicked, and the choice must show in two places: the saved settings, and
  // the toggles, of which the second alone may be on.
  Click(*popup->LanguageBtns[1]->SelectBtn);
  Frames(20);
  EXPECT_EQ(Save()["Language"], 22);
  std::vector<bool> on;
  for (const auto& b : popup->LanguageBtns) on.push_back(b->GetToogle());
  EXPECT_EQ(on, (std::vector<bool>{false, true, false, false}));

  Click(*popup->CloseBtn);
  Frames(10);
  EXPECT_FALSE(popup->GetGameObject().ActiveSelf());
  // Hiding the panel is not enough. The popup must also leave the popup manager's list, and no
  // modal may remain.
  EXPECT_EQ(PomeloPopupUIManager::Inst()->Count(), 0u);
  EXPECT_FALSE(ModalSystem::FW()->IsINGShown());
}

TEST_F(ScreensDrawn, TheRouletteShowsEveryPrizeOnItsSlices) {
  BootWithEvents();
  PomeloRouletteUI_Ctrl::__OpenUI();
  Frames(20);
  PomeloRouletteUI_Ctrl* popup = nullptr;
  for (platform::GameObject* root : world().RootObjects(world().ActiveScene())) {
    // Inactive roots are skipped, so only a wheel that is really open can be found.
    if (auto* p = root->GetComponent<PomeloRouletteUI_Ctrl>(); p != nullptr && root->ActiveSelf()) popup = p;
  }
  ASSERT_NE(popup, nullptr);
  ASSERT_EQ(popup->m_roulettePieces.size(), 8u);
  std::vector<std::string> counts;
  for (const auto& slice : popup->m_roulettePieces) {
    counts.push_back(slice->m_text->GetText());
    EXPECT_NE(slice->m_iconImg->GetSprite(), nullptr);
  }
  // The order matters as well as the texts: "x 50" stands fifth, between "x 400" and "x 600", so a
  // sorted or shifted wheel fails.
  EXPECT_EQ(counts, (std::vector<std::string>{"x 100", "x 200", "x 300", "x 400", "x 50", "x 600", "x 700", "x 800"}));
  Draw("roulette");
  for (const platform::Button* button : popup->GetGameObject().GetComponentsInChildren<platform::Button>()) {
    if (!button->GetGameObject().ActiveInHierarchy()) continue;
    EXPECT_TRUE(OnScreen(ScreenRect(*button))) << button->GetGameObject().Name() << " " << shot;
  }
  // Slice 0's gold coin, drawn from the shipped point atlas: golden.
  const platform::UiRect icon = ScreenRect(*popup->m_roulettePieces[0]->m_iconImg);
  // Pixel does not check its range, so the icon must lie on screen before its face is sampled.
  ASSERT_TRUE(OnScreen(icon)) << shot;
  // A quarter in from its left edge: the face, clear of the letter.
  const std::uint8_t* coin =
      Pixel(static_cast<int>(icon.min.x + icon.size.x / 4), kHeight - 1 - static_cast<int>(icon.min.y + icon.size.y / 2));
  // The three bounds together mean gold: red and green high, blue low. A value such as 255, 200,
  // 40 passes, while white fails on blue and a dark background fails on red.
  EXPECT_GT(coin[0], 180) << shot;
  EXPECT_GT(coin[1], 140) << shot;
  EXPECT_LT(coin[2], 120) << shot;
  // The wheel under the slices: eight coloured segments, one under each
  // slice, each of another colour than the next. Each is looked at a little
  // clockwise of its slice's middle, between the spin button and the slice.
  const platform::Image* wheel = popup->m_rouletteImg->GetComponent<platform::Image>();
  ASSERT_NE(wheel, nullptr);
  const platform::UiRect round = ScreenRect(*wheel);
  const glm::vec2 centre = round.min + round.size * 0.5f;
  // The sampling distance scales with the wheel: drawn 720 wide it is 160 pixels from the centre,
  // drawn 360 wide it is 80.
  const float radius = round.size.x * 160.0f / 720.0f;
  std::vector<glm::vec3> segments;
  for (int i = 0; i < 8; ++i) {
    // Angles run clockwise from the top, since sine gives x and cosine gives y. Slice 0 is sampled
    // at 12 degrees, about 33 pixels right of and 157 above the centre at radius 160; slice 2 at
    // 102 degrees, to the right and a little below.
    const float a = glm::radians(45.0f * static_cast<float>(i) + 12.0f);
    const glm::vec2 at = centre + radius * glm::vec2(std::sin(a), std::cos(a));
    // The point was worked out with y going up, and the picture's rows count down from the top,
    // hence the flip.
    const std::uint8_t* p = Pixel(static_cast<int>(at.x), kHeight - 1 - static_cast<int>(at.y));
    segments.emplace_back(p[0], p[1], p[2]);
  }
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c = segments[static_cast<std::size_t>(i)];
    // The remainder closes the circle, so segment 7 is compared with segment 0.
    const glm::vec3 next = segments[static_cast<std::size_t>((i + 1) % 8)];
    // The gap between the strongest and weakest channel is zero for any grey and wide for a strong
    // colour: 200, 100, 50 gives 150. An undrawn, white or black wheel therefore fails here.
    const float spread = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    EXPECT_GT(spread, 60.0f) << "segment " << i << " is not coloured " << shot;
    EXPECT_GT(glm::length(c - next), 60.0f) << "segments " << i << " and " << (i + 1) % 8 << " look alike " << shot;
  }
  EXPECT_EQ(log.Matching("no such address").size(), 0u) << ::testing::PrintToString(log.Matching("no such"));
}

TEST_F(ScreensDrawn, TheSettingsPageReadsAsAGameScreenAndHoldsNothingOfTheProfile) {
  BootWithEvents();
  GiveProfile();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Audit(popup->GetGameObject(), "options_settings");
  EXPECT_EQ(popup->NickNameText->GetText(), "Mira");
  EXPECT_NE(popup->EmblemImg->GetSprite(), nullptr) << shot;
  // The page's widgets are listed one by one instead of through their panel, so a widget that
  // stood outside the panel and stayed visible would be caught too.
  std::vector<platform::GameObject*> profile = ObjectsOf(popup->m_profileItemTabs);
  for (platform::GameObject* list : ObjectsOf(popup->m_profileScroll)) profile.push_back(list);
  profile.push_back(&popup->EmblemCompleteBtn->GetGameObject());
  profile.push_back(&popup->EmblemCloseBtn->GetGameObject());
  ExpectDrawNothing(profile, "the profile page");
  ExpectDrawNothing({&popup->m_couponUI->GetGameObject()}, "the coupon panel");
}

// Eleven emblems: the list's grid puts four a row and wraps the rest into
// further rows inside the list (they ran off its edge in one row before),
// and the list's content grows to hold the last row.
TEST_F(ScreensDrawn, ALongProfileListWrapsIntoRowsInsideTheList) {
  {
    // The table is changed before the boot, so the framework starts with the longer list. Nine new
    // ids, 1303 to 1311, join the two emblems that GiveProfile hands out, which makes eleven.
    const std::filesystem::path file = m_content.Content() / "tables/preload/item_table.json";
    nlohmann::json table = nlohmann::json::parse(std::ifstream(file));
    for (std::uint32_t uid = 1303; uid <= 1311; ++uid) {
      table["Items"].push_back({{"ItemUID", uid}, {"Kind", 3}});
      // Copying an existing emblem's row keeps its other columns valid; only the id is replaced.
      nlohmann::json player = table["Player"][6];  // the first emblem's row
      player["ItemUID"] = uid;
      table["Player"].push_back(player);
    }
    std::ofstream(file) << table.dump(1);
  }
  BootWithEvents();
  GiveProfile();
  // A row in the table only makes an item exist. The player must own it as well for the list to
  // show it.
  for (std::uint32_t uid = 1303; uid <= 1311; ++uid) PomeloGame::MyUserInfo().Items[uid] = ItemInfo(uid);
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Click(*popup->ProfileSettingBtn);
  Frames(20);
  const auto& pieces = popup->ProfilePieces();
  ASSERT_EQ(pieces.size(), 11u);
  const platform::UiRect list = ScreenRect(*popup->m_profileScroll[0]);
  std::vector<float> rows;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const platform::UiRect r = ScreenRect(*pieces[i]);
    EXPECT_GE(r.min.x, list.min.x) << i;
    EXPECT_LE(r.Max().x, list.Max().x) << i;
    EXPECT_TRUE(OnScreen(r)) << i;
    // Pieces in one row share the same bottom edge, so each new value of min.y counts as a new
    // row.
    if (std::find(rows.begin(), rows.end(), r.min.y) == rows.end()) rows.push_back(r.min.y);
    // Compared with each earlier piece, so all 55 pairs of the eleven are covered.
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(screen_audit::Overlap(r, ScreenRect(*pieces[j]))) << i << j;
  }
  EXPECT_EQ(rows.size(), 3u);  // 4 + 4 + 3
  const platform::RectTransform* content = popup->m_profileScroll[0]->Content();
  ASSERT_NE(content, nullptr);
  // With y going up, a lower min.y means further down: the content has to reach below the lowest
  // row's bottom edge, not merely touch it.
  EXPECT_LT(content->WorldRect().min.y, *std::min_element(rows.begin(), rows.end()));  // with its padding
  Audit(popup->GetGameObject(), "options_profile_long");
}

TEST_F(ScreensDrawn, TheProfilePageOpensWithTheMouseAndHidesTheSettings) {
  BootWithEvents();
  GiveProfile();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Click(*popup->ProfileSettingBtn);
  Frames(20);
  ASSERT_TRUE(popup->EmblemPanel->ActiveInHierarchy());
  EXPECT_FALSE(popup->SettingPanel->ActiveInHierarchy());
  // GiveProfile owns two emblems, and the emblem list is the one shown when the page opens.
  ASSERT_EQ(popup->ProfilePieces().size(), 2u);
  for (const auto& piece : popup->ProfilePieces()) EXPECT_NE(piece->IconImg->GetSprite(), nullptr);
  Audit(popup->GetGameObject(), "options_profile");
  // The reverse of the check in the settings test: each widget of the settings page is switched
  // off by itself and must leave the picture unchanged.
  std::vector<platform::GameObject*> settings = ObjectsOf(popup->LanguageBtns);
  for (const platform::Ref<PomeloOptionButton_UICtrl>& t : {popup->SFXUIBtn, popup->MusicUIBtn, popup->PushUIBtn}) {
    settings.push_back(&t->GetGameObject());
  }
  for (const platform::Ref<platform::Button>& b : {popup->m_couponBtn, popup->StaffRollBtn, popup->m_loginBtn,
                                                    popup->m_copyAuthIDBtn}) {
    settings.push_back(&b->GetGameObject());
  }
  settings.push_back(&popup->UIDNameText->GetGameObject());
  settings.push_back(&popup->VersionText->GetGameObject());
  ExpectDrawNothing(settings, "the settings page");

  // Back to the settings with the mouse.
  Click(*popup->EmblemCloseBtn);
  // The way back is tested as well, since both panels have to swap again.
  Frames(20);
  EXPECT_TRUE(popup->SettingPanel->ActiveInHierarchy());
  EXPECT_FALSE(popup->EmblemPanel->ActiveInHierarchy());
}

TEST_F(ScreensDrawn, TheCouponPanelOpensOverTheSettingsAndReadsAsAGameScreen) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  Click(*popup->m_couponBtn);
  ASSERT_TRUE(popup->m_couponUI->GetGameObject().ActiveInHierarchy());
  Audit(popup->m_couponUI->GetGameObject(), "coupon");
  // Its cover takes the clicks meant for the settings beneath.
  const platform::UiRect r = ScreenRect(*popup->StaffRollBtn);
  // Raycast takes a point with y going up, so the rectangle's centre goes in without a flip.
  // Something must be hit there, and it must not be the credits button.
  const platform::Graphic* hit = platform::UiEvents::Raycast(r.min + r.size * 0.5f);
  ASSERT_NE(hit, nullptr);
  EXPECT_NE(&hit->GetGameObject(), &popup->StaffRollBtn->GetGameObject());
  Click(*popup->m_couponUI->m_closeBtn);
  EXPECT_FALSE(popup->m_couponUI->GetGameObject().ActiveInHierarchy());
}

TEST_F(ScreensDrawn, TheRouletteAndItsChancesReadAsGameScreens) {
  BootWithEvents();
  PomeloRouletteUI_Ctrl::__OpenUI();
  Frames(20);
  PomeloRouletteUI_Ctrl* popup = OpenOnTop<PomeloRouletteUI_Ctrl>();
  ASSERT_NE(popup, nullptr);
  Audit(popup->GetGameObject(), "roulette_wheel");
  // Both exist from the start but must stay invisible until they are wanted. The chances page is
  // opened by the click below.
  ExpectDrawNothing({&popup->m_probabilityUI->GetGameObject(), popup->m_effectObj.Get()},
                    "the prize chances and the win effect");
  Click(*popup->m_probabilityBtn);
  Frames(10);
  const platform::GameObject& chances = popup->m_probabilityUI->GetGameObject();
  ASSERT_TRUE(chances.ActiveInHierarchy());
  // One row for each of the wheel's eight slices.
  EXPECT_EQ(popup->m_probabilityUI->m_pieceRoot->ChildCount(), 8u);
  Audit(chances, "roulette_chances");
}

TEST_F(ScreensDrawn, TheCashbackStepsReadAsAGameScreen) {
  // Swaps the shipped panel into the test content, and has to happen before the boot.
  m_content.UseShippedCashbackPanel();
  BootWithEvents();
  const platform::UtcStamp now = CPomeloHelper::UtcNow();
  // The event runs from a day ago to a day ahead, so the present moment lies well inside it
  // however long the test takes.
  PomeloGame::CashbackScheduleInfo() = {now - std::chrono::hours(24), now + std::chrono::hours(24)};
  // Exactly 3000 tests the edge: a step is reached when the total equals it. Step 1 is already
  // marked as received, so the three pieces show three different states.
  PomeloGame::MyUserInfo().AccCashback = 3000;
  PomeloGame::MyUserInfo().RecvCashbackIndex = {1};
  auto* popup = SpawnShipped<PomeloCashback_UICtrl>(PomeloCashback_UICtrl::kTemplate);
  ASSERT_NE(popup, nullptr);
  popup->OpenUI();
  Frames(20);
  ASSERT_TRUE(popup->GetGameObject().ActiveInHierarchy());
  // The shipped steps: 1000 taken, 3000 reached, 5000 still to reach.
  ASSERT_EQ(popup->Pieces().size(), 3u);
  EXPECT_TRUE(popup->Pieces()[0]->m_completedObj->ActiveSelf());
  EXPECT_TRUE(popup->Pieces()[1]->m_rewardBtn->GetGameObject().ActiveSelf());
  EXPECT_TRUE(popup->Pieces()[2]->m_shopBtn->GetGameObject().ActiveSelf());
  for (const auto& piece : popup->Pieces()) {
    EXPECT_NE(piece->m_rewardUI[0]->m_image->GetSprite(), nullptr);
  }
  Audit(popup->GetGameObject(), "cashback");
  ExpectDrawNothing({&popup->m_pfPiece->GetGameObject()}, "the step template");
}

// The shipped multi-reward popup with the shipped point icons: each
// reward's piece shows its icon and count, a piece with nothing to show
// draws nothing, and the popup is closed with the mouse.
TEST_F(ScreensDrawn, TheMultiRewardPopupShowsEachRewardsIconAndCount) {
  BootWithEvents();
  log.Clear();  // what the popup itself reports, from here on
  // Spawned active, unlike the other screens here, because rewards are added to the popup before
  // it is opened.
  auto* popup = SpawnShipped<PomeloMultiReward_UICtrl>("Assets/Contents/Remote/UI/Common/PF_MultiRewardUI", true);
  ASSERT_NE(popup, nullptr);
  popup->AddReward(PointInfo(PointKind::GOLD, 1234));
  popup->AddReward(PointInfo(PointKind::HEART, 3));
  popup->AddReward(500u);
  popup->OpenUI();
  Frames(90);
  ASSERT_EQ(popup->Datas().size(), 3u);
  std::vector<std::string> counts;
  for (const auto& piece : popup->m_pieces) {
    // Three rewards leave one of the popup's pieces over; it is inactive and must not add a text
    // to the list.
    if (!piece->GetGameObject().ActiveSelf()) continue;
    counts.push_back(piece->m_countText->GetText());
    EXPECT_NE(piece->m_iconImg->GetSprite(), nullptr);
  }
  // The bare amount of 500 was added last and still comes first; the two point rewards keep the
  // order in which they were added. Point counts get a thousands separator.
  EXPECT_EQ(counts, (std::vector<std::string>{"x 500", "x 1,234", "x 3"}));
  Audit(popup->GetGameObject(), "multi_reward");
  // The second piece (gold): its coin is drawn from the shipped point
  // atlas, golden on its face a quarter in from its left edge.
  const platform::UiRect icon = ScreenRect(*popup->m_pieces[1]->m_iconImg);
  ASSERT_TRUE(OnScreen(icon)) << shot;
  const std::uint8_t* coin =
      Pixel(static_cast<int>(icon.min.x + icon.size.x / 4), kHeight - 1 - static_cast<int>(icon.min.y + icon.size.y / 2));
  EXPECT_GT(coin[0], 180) << shot;
  EXPECT_GT(coin[1], 140) << shot;
  EXPECT_LT(coin[2], 120) << shot;
  ExpectDrawNothing({&popup->m_pieces[3]->GetGameObject(), popup->m_exChangeMentObj.Get()},
                    "the empty piece and the exchange notice");
  for (const auto& piece : popup->m_pieces) {
    EXPECT_FALSE(piece->m_exIconImg->GetGameObject().ActiveInHierarchy()) << "no exchange to show";
  }
  EXPECT_EQ(log.ErrorCount(), 0) << ::testing::PrintToString(log.Lines());
  Click(*popup->m_touchBtn);
  Frames(30);
  // The list is asked first: when it is empty the condition is settled and popup, which may be
  // gone by then, is not touched.
  EXPECT_TRUE(RewardPopups().empty() || !popup->GetGameObject().ActiveInHierarchy()) << "the tap closes it";
}

// The message boxes the common screens raise: the sign-out question with
// its two buttons and the coupon's one-button answer.
TEST_F(ScreensDrawn, TheScreensMessageBoxesReadAsGameScreens) {
  BootWithEvents();
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  // The handler is called directly, because the question box is under test here and not the button
  // that raises it.
  popup->onClickedLogout();
  Frames(10);
  ASSERT_EQ(game_framework::OpenBoxList().size(), 1u);
  MsgBox* box = game_framework::OpenBoxList().front().box.Get();
  ASSERT_NE(box, nullptr);
  Audit(box->GetGameObject(), "box_two_buttons");
  std::vector<std::string> labels;
  for (const auto& l : screen_audit::ShownLabels(box->GetGameObject())) labels.push_back(l.text->GetText());
  EXPECT_NE(std::find(labels.begin(), labels.end(), "Log out?"), labels.end()) << ::testing::PrintToString(labels);
  // The second button only closes the box, clicked with the mouse.
  const MsgBox::ButtonInfo* two = nullptr;
  for (const MsgBox::ButtonInfo& group : box->ButtonGroups()) {
    // A box holds several button groups, and only the active one is on screen. The group is picked
    // by its two buttons, and one without a root is skipped before it is dereferenced.
    if (group.Root && group.Root->ActiveSelf() && group.Buttons.size() == 2) two = &group;
  }
  ASSERT_NE(two, nullptr);
  Click(*two->Buttons[1]);
  Frames(30);
  EXPECT_TRUE(game_framework::OpenBoxList().empty());
  // Declining must close the question alone and leave the options open beneath it.
  EXPECT_TRUE(popup->GetGameObject().ActiveInHierarchy());

  popup->onClickedCoupon();
  Frames(2);
  // The server's answer is queued before the button is pressed, so the request finds its refusal
  // waiting.
  RecordingServer::coupon.push_back(RecordingServer::Coupon{"", PomeloREQError::ALREADY_USED_COUPON});
  popup->m_couponUI->m_input->SetText("SPRING");
  Click(*popup->m_couponUI->m_useBtn);
  Frames(10);
  ASSERT_EQ(game_framework::OpenBoxList().size(), 1u);
  Audit(game_framework::OpenBoxList().front().box->GetGameObject(), "box_one_button");
}

// Every first-visit guide: opened as its caller opens it, read as a game
// screen, closed with the mouse and remembered.
TEST_F(ScreensDrawn, EveryGuideReadsAsAGameScreenAndClosesWithTheMouse) {
  BootWithEvents();
  Game().SetupSaveGame("guide-reader");
  // Looks in both the active and the persistent scene, since a guide may be placed in either, and
  // returns the first one found or null. It is used both to find an open guide and to prove that
  // it has gone.
  const auto find = [this]() -> PomeloInformation_UICtrl* {
    for (platform::SceneHandle scene : {world().ActiveScene(), platform::kPersistentScene}) {
      for (platform::GameObject* root : world().RootObjects(scene)) {
        for (auto* guide : root->GetComponentsInChildren<PomeloInformation_UICtrl>(false)) return guide;
      }
    }
    return nullptr;
  };
  // Walks the guide types by number, 0 to 6. A new type at the end needs this bound raised to be
  // covered.
  for (int t = 0; t < 7; ++t) {
    const auto type = static_cast<PomeloInformationType>(t);
    const std::string name = platform::EnumToString(type);
    // True means that the guide has not been shown to this player yet; after the closing click the
    // same call must answer false.
    ASSERT_TRUE(PomeloInformationUI::IsOnce(type)) << name;
    PomeloInformationUI::Open(type);
    Frames(40);
    PomeloInformation_UICtrl* guide = find();
    ASSERT_NE(guide, nullptr) << name;
    EXPECT_EQ(static_cast<int>(guide->m_type), t);
    Audit(guide->GetGameObject(), "guide_" + name);
    Click(*guide->m_closeBtn);
    Frames(30);
    // Besides proving the close, this keeps the next round honest: a guide left over would be
    // found in place of the new one.
    EXPECT_EQ(find(), nullptr) << name << " stays after its close";
    EXPECT_FALSE(PomeloInformationUI::IsOnce(type)) << name;
  }
}

// The loading covers: each covers the whole screen once shown, in its own
// colour, above the screen beneath it, with nothing a player must read.
TEST_F(ScreensDrawn, TheLoadingScreensCoverTheWholeScreen) {
  BootWithEvents();
  // The options lie beneath the covers, so a cover with a gap or some transparency lets something
  // show through.
  PomeloOption_UICtrl* popup = OpenOptions();
  ASSERT_NE(popup, nullptr);
  for (const char* address : {"Assets/Contents/Remote/UI/LoadingUI/PomeloFadeLoadingUI",
                              "Assets/Contents/Remote/UI/LoadingUI/CutSceneLoadingUI"}) {
    auto* cover = SpawnShipped<OpalLoadingUICtrl>(address);
    ASSERT_NE(cover, nullptr) << address;
    cover->Show();
    // Showing and hiding both take time, so the cover is judged only after enough frames for it to
    // finish.
    Frames(80);
    ASSERT_TRUE(cover->IsReady() || cover->GetGameObject().ActiveSelf()) << address;
    Audit(cover->GetGameObject(), cover->GetGameObject().Name());
    const glm::vec4 colour = cover->GetGameObject().GetComponent<platform::Image>()->Color();
    // Only a fully opaque colour can be compared directly with the pixels below; a translucent one
    // would be mixed with the options.
    EXPECT_GE(colour.a, 1.0f) << address;
    // Two opposite corners, five pixels in, and the centre at 360, 640 stand for the whole screen.
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{kWidth / 2, kHeight / 2}, std::pair{kWidth - 5, kHeight - 5}}) {
      const std::uint8_t* p = Pixel(x, y);
      // Colours run from 0 to 1 and pixels from 0 to 255, so 0.5 becomes 127.5 and values from 126
      // to 129 pass. The margin allows for rounding.
      EXPECT_NEAR(p[0], colour.r * 255, 2) << address << " at " << x << "," << y << " " << shot;
      EXPECT_NEAR(p[2], colour.b * 255, 2) << address << " at " << x << "," << y << " " << shot;
    }
    cover->Hide();
    // The first cover must be gone before the second is spawned, or the two would be drawn over
    // each other.
    Frames(80);
    EXPECT_FALSE(cover->GetGameObject().ActiveSelf()) << address;
  }
}

}  // namespace
