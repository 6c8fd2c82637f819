// SDL events, pushed onto SDL's queue and polled in the frame's input
// phase, as the player's touches, back key and typing: a button's click, a
// drag's deltas, two fingers, the back key and an input field's text.
#include <cstring>

#include "platform/ui/pointer_events.h"
#include "tests/platform/render/render_fixture.h"

namespace {

class Dragger : public platform::Component, public platform::IBeginDragHandler, public platform::IDragHandler,
                public platform::IEndDragHandler {
 public:
  void OnBeginDrag(const platform::PointerEventData&) override { ++begins; }
  void OnDrag(const platform::PointerEventData& d) override { total += d.delta; }
  void OnEndDrag(const platform::PointerEventData&) override { ++ends; }
  int begins = 0;
  int ends = 0;
  glm::vec2 total{0.0f};
};

// Sees the back key in the frame it is down.
class BackListener : public platform::Component {
 public:
  void Update() override {
    if (platform::Input::GetBackKeyDown()) ++presses;
  }
  int presses = 0;
};

class SdlInputTest : public RenderTest {
 protected:
  SdlInputTest() {
    runtime.OnInput().Add([this] { backend->PollEvents(); });
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    platform::GameObject& events = world.CreateObject("EventSystem");
    world.AddComponent<platform::EventSystem>(events);
  }

  // Window coordinates: y down from the top.
  static void Mouse(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = button == SDL_BUTTON_RIGHT ? SDL_BUTTON_RMASK : SDL_BUTTON_LMASK;
    } else {
      e.button.button = button;
      e.button.x = x;
      e.button.y = y;
      e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    SDL_PushEvent(&e);
  }
  static void Key(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.state = SDL_PRESSED;
    SDL_PushEvent(&e);
  }
  static void Text(Uint32 type, const char* text) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) {
      std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    } else {
      std::strncpy(e.edit.text, text, sizeof(e.edit.text) - 1);
    }
    SDL_PushEvent(&e);
  }

  // A button over the canvas's lower-left 32 x 32 (window rows 32..63).
  platform::Button& MakeButton(platform::GameObject& parent) {
    platform::Image& image = MakeImage("Button", parent, {0, 0}, {32, 32}, glm::vec4(1.0f));
    return world.AddComponent<platform::Button>(image.GetGameObject());
  }
};

TEST_F(SdlInputTest, LeftClickClicksTheButtonUnderItAndOnlyThat) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Button& button = MakeButton(canvas.GetGameObject());
  int clicks = 0;
  button.OnClick().AddListener([&] { ++clicks; });
  runtime.Step();
  // Down and up between two frames: down in one, up in the next.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 50);
  runtime.Step();
  EXPECT_EQ(platform::Input::TouchCount(), 1);
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Began);
  EXPECT_EQ(platform::Input::GetTouch(0).position, glm::vec2(10.0f, 14.0f));  // y up from the bottom
  EXPECT_EQ(clicks, 0);
  runtime.Step();
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Ended);
  EXPECT_EQ(clicks, 1);
  runtime.Step();
  EXPECT_EQ(platform::Input::TouchCount(), 0);
  // Above the button (window row 10): nothing hit, no click; the middle
  // button is no finger.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 10, 50);
  runtime.Step(3);
  EXPECT_EQ(clicks, 1);
}

TEST_F(SdlInputTest, DragDeltasAddUpToTheMouseMoveInScreenPixels) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& pad = MakeImage("Pad", canvas.GetGameObject(), {0, 0}, {64, 64}, glm::vec4(1.0f));
  Dragger& drag = world.AddComponent<Dragger>(pad.GetGameObject());
  runtime.Step();
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 40);
  runtime.Step();
  Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, 25, 40);
  runtime.Step();
  Mouse(SDL_MOUSEMOTION, SDL_BUTTON_LEFT, 40, 30);  // up the window: up the screen
  runtime.Step();
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Moved);
  runtime.Step();
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Stationary);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 30);
  runtime.Step();
  EXPECT_EQ(drag.begins, 1);
  EXPECT_EQ(drag.ends, 1);
  EXPECT_EQ(drag.total, glm::vec2(30.0f, 10.0f));  // the whole move, from where it went down
}

TEST_F(SdlInputTest, RightDragIsASecondFingerAndTouchesTakeFreeIds) {
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 50, 50);
  runtime.Step();
  ASSERT_EQ(platform::Input::TouchCount(), 2);
  EXPECT_NE(platform::Input::GetTouch(0).fingerId, platform::Input::GetTouch(1).fingerId);
  Mouse(SDL_MOUSEMOTION, SDL_BUTTON_RIGHT, 60, 40);
  runtime.Step();
  EXPECT_EQ(platform::Input::GetTouch(0).phase, platform::TouchPhase::Stationary);
  EXPECT_EQ(platform::Input::GetTouch(1).phase, platform::TouchPhase::Moved);
  EXPECT_EQ(platform::Input::GetTouch(1).position, glm::vec2(60.0f, 24.0f));

  // A touch finger (normalised position) while both buttons are held.
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.75f;
  SDL_PushEvent(&e);
  runtime.Step();
  ASSERT_EQ(platform::Input::TouchCount(), 3);
  EXPECT_EQ(platform::Input::GetTouch(2).fingerId, 2);
  EXPECT_EQ(platform::Input::GetTouch(2).position, glm::vec2(16.0f, 16.0f));
  // Touches also arrive as mouse events marked as touch; those are no finger.
  SDL_Event synthetic{};
  synthetic.type = SDL_MOUSEBUTTONDOWN;
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  synthetic.button.button = SDL_BUTTON_LEFT;
  SDL_PushEvent(&synthetic);
  runtime.Step();
  EXPECT_EQ(platform::Input::TouchCount(), 3);
}

TEST_F(SdlInputTest, EscapeAndTheAndroidBackButtonAreTheBackKey) {
  BackListener& listener = world.AddComponent<BackListener>(world.CreateObject("Listener"));
  runtime.Step();
  Key(SDLK_ESCAPE);
  runtime.Step();
  EXPECT_EQ(listener.presses, 1);
  runtime.Step();
  EXPECT_EQ(listener.presses, 1);  // down in one frame only
  Key(SDLK_AC_BACK);
  runtime.Step();
  EXPECT_EQ(listener.presses, 2);
  Key(SDLK_a);
  runtime.Step();
  EXPECT_EQ(listener.presses, 2);
}

// The wheel scrolls what is under the pointer: its turns add up into the
// frame's scroll delta, and a plain move places the pointer.
TEST_F(SdlInputTest, WheelTurnsAndPointerMovesReachTheInput) {
  runtime.Step();
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 10;
  move.motion.y = 54;
  SDL_PushEvent(&move);
  for (int turn : {2, 1}) {
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = turn;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    SDL_PushEvent(&wheel);
  }
  SDL_Event flipped{};
  flipped.type = SDL_MOUSEWHEEL;
  flipped.wheel.y = 1;
  flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  SDL_PushEvent(&flipped);
  runtime.Step();
  EXPECT_EQ(platform::Input::MouseScrollDelta(), glm::vec2(0.0f, 2.0f));
  EXPECT_EQ(platform::Input::MousePosition(), glm::vec2(10.0f, 10.0f));  // 64 rows, y up
  runtime.Step();
  EXPECT_EQ(platform::Input::MouseScrollDelta(), glm::vec2(0.0f));
}

TEST_F(SdlInputTest, TypedAndComposedTextReachesTheFocusedField) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& box = MakeImage("Field", canvas.GetGameObject(), {0, 0}, {64, 32}, glm::vec4(1.0f));
  auto& field = world.AddComponent<platform::InputField>(box.GetGameObject());
  auto& shown = world.AddComponent<platform::Text>(
      MakeElement("Shown", box.GetGameObject(), {0, 0}, {64, 32}).GetGameObject());
  field.SetTextComponent(&shown);
  field.SetCharacterLimit(6);
  std::vector<std::string> changes;
  field.OnValueChanged().AddListener([&](const std::string& t) { changes.push_back(t); });
  // Typing before the field has focus goes nowhere.
  Text(SDL_TEXTINPUT, "x");
  runtime.Step();
  EXPECT_EQ(field.GetText(), "");
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 60);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 5, 60);
  runtime.Step(2);
  ASSERT_TRUE(field.IsFocused());
  Text(SDL_TEXTINPUT, "h\xC3\xA9");  // "hé"
  runtime.Step();
  EXPECT_EQ(field.GetText(), "h\xC3\xA9");
  // An input method composes, then commits.
  Text(SDL_TEXTEDITING, "\xE3\x81\x8B");  // "か" being composed
  runtime.Step();
  EXPECT_EQ(field.GetText(), "h\xC3\xA9");
  EXPECT_EQ(shown.GetText(), "h\xC3\xA9\xE3\x81\x8B");
  Text(SDL_TEXTINPUT, "\xE3\x81\x8B");
  runtime.Step();
  EXPECT_EQ(field.GetText(), "h\xC3\xA9\xE3\x81\x8B");
  EXPECT_EQ(shown.GetText(), field.GetText());
  Key(SDLK_BACKSPACE);
  runtime.Step();
  EXPECT_EQ(field.GetText(), "h\xC3\xA9");
  Text(SDL_TEXTINPUT, "12345");  // cut at six characters
  runtime.Step();
  EXPECT_EQ(field.GetText(), "h\xC3\xA9" "1234");
  std::string ended;
  field.OnEndEdit().AddListener([&](const std::string& t) { ended = t; });
  Key(SDLK_RETURN);
  runtime.Step();
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(ended, "h\xC3\xA9" "1234");
  EXPECT_EQ(changes.front(), "h");
}

// The field being edited shows a caret after its text, drawn steady in an
// offscreen picture; it follows the typing and goes with the edit.
TEST_F(SdlInputTest, TheFieldBeingEditedDrawsACaretAfterItsText) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Image& box = MakeImage("Field", canvas.GetGameObject(), {0, 0}, {64, 32}, glm::vec4(1.0f));
  auto& field = world.AddComponent<platform::InputField>(box.GetGameObject());
  auto& shown = world.AddComponent<platform::Text>(
      MakeElement("Shown", box.GetGameObject(), {4, 0}, {56, 32}).GetGameObject());
  shown.SetColor(glm::vec4(0, 0, 0, 1));
  shown.SetFontSize(20);
  shown.SetAlignment(platform::TextAnchor::MiddleLeft);
  field.SetTextComponent(&shown);
  // The dark pixels of the field's box (window rows 32..63) and the
  // rightmost column holding one.
  struct Ink {
    int pixels = 0;
    int right = -1;
  };
  const auto ink = [&] {
    Ink out;
    for (int y = 32; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        const Rgba p = At(x, y);
        if (p.r > 100 || p.g > 100 || p.b > 100) continue;
        ++out.pixels;
        out.right = std::max(out.right, x);
      }
    }
    return out;
  };
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(ink().pixels, 0) << "no caret before the edit";

  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 30, 48);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 48);
  runtime.Step(2);
  ASSERT_TRUE(field.IsFocused());
  ASSERT_NO_FATAL_FAILURE(Frame());
  const Ink empty = ink();
  EXPECT_GT(empty.pixels, 10) << "an empty field being edited shows its caret";
  EXPECT_GE(empty.right, 4);
  EXPECT_LE(empty.right, 7) << "at the label's left edge";

  Text(SDL_TEXTINPUT, "ab");
  runtime.Step();
  ASSERT_NO_FATAL_FAILURE(Frame());
  const Ink typed = ink();
  EXPECT_GT(typed.right, empty.right + 10) << "the caret follows the text";
  // Offscreen the caret does not blink: later frames show it still.
  for (int i = 0; i < 45; ++i) runtime.Step();
  ASSERT_NO_FATAL_FAILURE(Frame());
  EXPECT_EQ(ink().right, typed.right);

  Key(SDLK_RETURN);
  runtime.Step();
  ASSERT_FALSE(field.IsFocused());
  ASSERT_NO_FATAL_FAILURE(Frame());
  const Ink done = ink();
  EXPECT_LT(done.right, typed.right) << "the caret goes with the edit";
  EXPECT_LT(done.pixels, typed.pixels);
}

// A press anywhere but the field ends its edit before what was pressed
// acts, so a form's button reads the text as typed; a press on the field
// or its label keeps the edit going; focus given back by code takes the
// keyboard with it.
TEST_F(SdlInputTest, APressOutsideTheFocusedFieldEndsItsEditBeforeTheButtonActs) {
  platform::Canvas& canvas = MakeCanvas("Canvas", 0);
  platform::Button& button = MakeButton(canvas.GetGameObject());  // window rows 32..63, columns 0..31
  platform::Image& box = MakeImage("Field", canvas.GetGameObject(), {32, 0}, {32, 32}, glm::vec4(1.0f));
  auto& field = world.AddComponent<platform::InputField>(box.GetGameObject());
  MakeImage("Label", box.GetGameObject(), {0, 0}, {32, 32}, glm::vec4(1.0f));
  std::vector<std::string> seen;
  field.OnEndEdit().AddListener([&](const std::string& t) { seen.push_back("end " + t); });
  button.OnClick().AddListener([&] { seen.push_back("click " + field.GetText()); });
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
  runtime.Step(2);
  ASSERT_TRUE(field.IsFocused());
  Text(SDL_TEXTINPUT, "fun");
  runtime.Step();
  // Again on the field's label: still editing.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 45, 55);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 45, 55);
  runtime.Step(2);
  EXPECT_TRUE(field.IsFocused());
  EXPECT_TRUE(seen.empty());
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 50);
  runtime.Step(2);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(seen, (std::vector<std::string>{"end fun", "click fun"}));
  // A press on nothing at all ends an edit too, once.
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 50);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 50);
  runtime.Step(2);
  ASSERT_TRUE(field.IsFocused());
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 40, 10);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 40, 10);
  runtime.Step(2);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_EQ(seen.size(), 3u);
  // A form that refuses the text gives the field the focus back from its
  // button: the keyboard follows.
  button.OnClick().AddListener([&] { field.ActivateInputField(); });
  Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 50);
  Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 50);
  runtime.Step(2);
  ASSERT_TRUE(field.IsFocused());
  Text(SDL_TEXTINPUT, "!");
  runtime.Step();
  EXPECT_EQ(field.GetText(), "fun!");
}

TEST_F(SdlInputTest, ClosingTheWindowIsAskedForNotForced) {
  EXPECT_FALSE(backend->CloseRequested());
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  runtime.Step();
  EXPECT_TRUE(backend->CloseRequested());
  EXPECT_FALSE(runtime.HasQuit());  // the application quits through its own path
}

}  // namespace
