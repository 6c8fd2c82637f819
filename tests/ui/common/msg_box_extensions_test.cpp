// The game's message-box helpers over the shipped modal configuration: one
// quit confirmation at a time, the content blocks with their amounts, and
// the button that shows a fixed message.
#include "ui/common/msg_box_extensions.h"

#include <filesystem>

#include "framework/app/spawn/opal_auto_core.h"
#include "platform/ui/selectable.h"
#include "tests/ui/common/screen_fixture.h"

namespace {

// Runs the box helpers on a booted screen runtime that reads the real modal configuration. Boxes
// opened by a helper are found by their text with BoxTexts and PressBox, while boxes from a
// builder are inspected through Block.
class MsgBoxExtensions : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The copy needs the content folder that the base SetUp prepares, and it must come before Boot
    // so that the runtime starts with the shipped file. Without overwrite_existing, copy_file
    // would fail if the fixture had already put a file there.
    std::filesystem::copy_file(std::filesystem::path(POMELO_SOURCE_DIR) / "content/ui/game_modal_config.json",
                               m_content.Content() / "ui/game_modal_config.json",
                               std::filesystem::copy_options::overwrite_existing);
    Boot();
  }

  // The block of type T in the box a builder made.
  template <class T>
  T* Block(MsgBox::Builder& builder) {
    // Null stands for no box, no content root, no block of type T, or more than one. A single
    // ASSERT_NE in a test therefore also catches a block that was added twice.
    MsgBox* box = builder.Box();
    if (box == nullptr || box->ContentRoot() == nullptr) return nullptr;
    auto blocks = box->ContentRoot()->GetGameObject().GetComponentsInChildren<T>();
    return blocks.size() == 1 ? blocks.front() : nullptr;
  }
};

TEST_F(MsgBoxExtensions, OneQuitConfirmationAtATime) {
  int cancels = 0;
  // All three requests arrive before a frame runs, and the first one wins, even over the
  // quit-match request, which is another kind. The count of 1 after the press shows that the
  // second callback was dropped and not joined to the first.
  PomeloMsgBoxExtensions::ShowQuitApplication([&cancels] { ++cancels; });
  PomeloMsgBoxExtensions::ShowQuitApplication([&cancels] { ++cancels; });
  PomeloMsgBoxExtensions::ShowQuitMatch();
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Quit the game?"}));
  ASSERT_TRUE(PressBox("Quit the game?", 1));
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(PomeloMsgBoxExtensions::QuitBox(), nullptr);

  // Closed, the next request shows one again; its second button only closes.
  PomeloMsgBoxExtensions::ShowQuitMatch();
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Give up the stage?"}));
  // Index 1 is the declining button and index 0 the confirming one, so HasQuit stays false here
  // and turns true only after the press of index 0 below.
  ASSERT_TRUE(PressBox("Give up the stage?", 1));
  EXPECT_FALSE(m_runtime.HasQuit());

  // An empty cancel callback is accepted.
  PomeloMsgBoxExtensions::ShowQuitApplication({});
  Frames(2);
  ASSERT_TRUE(PressBox("Quit the game?", 0));
  EXPECT_TRUE(m_runtime.HasQuit());
}

TEST_F(MsgBoxExtensions, TheContentBlocksShowTheirAmounts) {
  platform::Sprite& coin = world().CreateAsset<platform::Sprite>();
  {
    MsgBox::Builder builder;
    // The amount is grouped in thousands, so 1234567 reads "1,234,567". The message has no leading
    // # and is shown as written.
    PomeloMsgBoxExtensions::SetGoldPoint(builder, 1234567, "Spend it?").SetActions({VoidDelegate<>{}});
    builder.Build();
    auto* block = Block<PomeloMsgBoxContent_GoldPoint>(builder);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Point()->GetText(), "1,234,567");
    EXPECT_EQ(block->Text()->GetText(), "Spend it?");
  }
  {
    MsgBox::Builder builder;
    // The point field holds a word here instead of an amount. Two frames pass before the texts are
    // read.
    PomeloMsgBoxExtensions::SetFreeGoldPoint(builder, "#ID_MSG_FREEGOLD").SetActions({VoidDelegate<>{}});
    builder.Build();
    Frames(2);
    auto* block = Block<PomeloMsgBoxContent_GoldPoint>(builder);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->Point()->GetText(), "Free gold");
    EXPECT_EQ(block->Text()->GetText(), "Free gold") << "a leading # makes the message a key";
  }
  {
    MsgBox::Builder builder;
    PomeloMsgBoxExtensions::SetBuyItem(builder, &coin, 2500).SetActions({VoidDelegate<>{}});
    builder.Build();
    auto* block = Block<PomeloMsgBoxContent_BuyItem>(builder);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->PriceText()->GetText(), "2,500");
    EXPECT_EQ(block->ItemImg()->GetSprite(), &coin);
  }
  {
    MsgBox::Builder builder;
    // A purchased count is shown with an "x" before it, unlike the price above.
    PomeloMsgBoxExtensions::SetPurchased(builder, &coin, 5).SetActions({VoidDelegate<>{}});
    builder.Build();
    auto* block = Block<PomeloMsgBoxContent_Purchased>(builder);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->ValueText()->GetText(), "x5");
    EXPECT_EQ(block->Img()->GetSprite(), &coin);
  }
  // No titled box in the shipped configuration: one line, the plain box.
  MsgBox::Builder titled;
  PomeloMsgBoxExtensions::SetTitleEx(titled, "Title").SetMessage("#ID_MSG_FREEGOLD").SetActions({VoidDelegate<>{}});
  titled.Build();
  EXPECT_NE(titled.Box(), nullptr);
  EXPECT_EQ(log.Matching("has no TitleMsgBox").size(), 1u);
}

TEST_F(MsgBoxExtensions, TheMessageButtonShowsItsMessageAtEachClick) {
  platform::GameObject& o = world().CreateInactiveObject("Help");
  auto& button = world().AddComponent<platform::Button>(o);
  // The object is still inactive, so the id is in place before the component first becomes active.
  // This id is written without the # that SetMessage needs for a key.
  world().AddComponent<PomeloMsgBoxButton>(o).MessageID = "ID_HELP_CLUB";
  o.SetActive(true);
  Frames(1);
  button.OnClick().Invoke();
  Frames(2);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Clubs share a chat."}));
  ASSERT_TRUE(PressBox("Clubs share a chat.", 0));
  EXPECT_TRUE(BoxTexts().empty());

  // Without a button on its object it does nothing, and says nothing.
  platform::GameObject& bare = world().CreateInactiveObject("Bare");
  world().AddComponent<PomeloMsgBoxButton>(bare).MessageID = "ID_HELP_CLUB";
  bare.SetActive(true);
  Frames(1);
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
