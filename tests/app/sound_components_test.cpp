// The behaviours authored objects make sounds with, through the game's
// sound manager: a button's click, an animation event's index, an object
// that appears, and an animation state entered (once until it is left).
#include <gtest/gtest.h>

#include <string>

#include "game/shell/sound_components.h"
#include "game/shell/sound_manager.h"
#include "platform/audio/audio.h"
#include "platform/ui/selectable.h"
#include "tests/app/boot_fixture.h"

namespace {

// Each test boots the game as far as the title, because the components play through the game's own
// sound manager. What they played is then read back from the silent audio output's list of events.
class SoundComponents : public BootFlow {
 protected:
  void SetUp() override {
    platform::Audio::Reset();
    Start();
    ASSERT_TRUE(StepUntil([&] { return Loaded("Title"); }));
    ASSERT_NE(SoundManager::DInst(), nullptr);
    // Drops whatever the boot and the title played. The check on the total number of events in the
    // first test counts from here, so this has to come after the title is loaded.
    platform::Audio::Silent().Clear();
  }
  // The runtime stops before the audio is reset, the reverse of the order in SetUp.
  void TearDown() override {
    Stop();
    platform::Audio::Reset();
  }
  platform::World& World() { return runtime->GetWorld(); }
  platform::AudioClip* Clip(const std::string& name) {
    platform::AudioClip& clip = World().CreateAsset<platform::AudioClip>();
    clip.SetName(name);
    // One second of silence: 22050 mono samples of two bytes each make the 44100 zero bytes. Only
    // the name tells clips apart in the event list.
    clip.Set(22050, 1, 22050, std::string(44100, '\0'));
    return &clip;
  }
  // How often `clip` was played on the channel `group`.
  static int Played(const std::string& clip, const std::string& group) {
    int n = 0;
    for (const platform::AudioEvent& e : platform::Audio::Silent().Events()) {
      const bool play = e.kind == platform::AudioEvent::Kind::Play || e.kind == platform::AudioEvent::Kind::PlayOneShot;
      // Both ways of starting a clip count as a play; events of other kinds are passed over.
      n += play && e.clip == clip && e.group == group ? 1 : 0;
    }
    return n;
  }
};

// The event list is not cleared between the blocks, so each block uses clip names of its own.
TEST_F(SoundComponents, AButtonAnEventIndexAndAnAppearingObjectPlayOnTheInterfaceChannel) {
  platform::GameObject& button = World().CreateObject("Button");
  World().AddComponent<platform::Button>(button);
  World().AddComponent<ButtonSoundBehaviour>(button).m_audioClip = Clip("SE_Click");
  button.GetComponent<platform::Button>()->OnClick().Invoke();
  button.GetComponent<platform::Button>()->OnClick().Invoke();
  EXPECT_EQ(Played("SE_Click", "UI"), 2);

  platform::GameObject& npc = World().CreateObject("Npc");
  NPCSoundCtrl& talk = World().AddComponent<NPCSoundCtrl>(npc);
  // Index 1 is in the table but has no clip, while 3 and -1 lie outside it. Of the five calls
  // below only "2" and "0" make a sound.
  talk.m_soundTBL = {Clip("VO_0"), nullptr, Clip("VO_2")};
  for (const char* index : {"2", "0", "1", "3", "-1"}) talk.Play(index);
  EXPECT_EQ(Played("VO_2", "UI"), 1);
  EXPECT_EQ(Played("VO_0", "UI"), 1);
  talk.Play("two");  // an authoring error: logged, nothing played
  // Two clicks, VO_2 and VO_0 make four; a sound from any of the refused indices would raise the
  // total.
  EXPECT_EQ(platform::Audio::Silent().Events().size(), 4u);

  // Created inactive so that the clip is in place before the object first appears.
  platform::GameObject& popup = World().CreateInactiveObject("Popup");
  World().AddComponent<SoundPlay_UICtrl>(popup).Clip = Clip("SE_Popup");
  EXPECT_EQ(Played("SE_Popup", "UI"), 0);
  for (int i = 0; i < 2; ++i) {
    World().SetActive(popup, true);
    World().SetActive(popup, false);
  }
  EXPECT_EQ(Played("SE_Popup", "UI"), 2) << "each time it becomes active";

  platform::GameObject& events = World().CreateObject("Events");
  SoundBehaviour& sound = World().AddComponent<SoundBehaviour>(events);
  sound.PlayMusic(Clip("BGM_Test"));
  sound.PlaySFX(Clip("SE_Hit"));
  sound.PlayUI(Clip("SE_Ui"));
  runtime->Step();  // effects of a frame play late in it
  EXPECT_EQ(Played("BGM_Test", "Music"), 1);
  EXPECT_EQ(Played("SE_Hit", "SFX"), 1);
  EXPECT_EQ(Played("SE_Ui", "UI"), 1);
}

TEST_F(SoundComponents, AStateSoundPlaysOnceUntilTheStateIsLeft) {
  platform::AnimatorController controller;
  platform::AnimatorLayer layer;
  layer.states = {{"Idle", "", "", 1.0f, 1.0f, true}, {"Open", "", "", 1.0f, 1.0f, false}};
  controller.layers = {layer};
  // Inactive until the controller, clip and state name are set, so activation enters Idle with the
  // behaviour already configured.
  platform::GameObject& object = World().CreateInactiveObject("Panel");
  platform::Animator& animator = World().AddComponent<platform::Animator>(object);
  animator.SetController(controller);
  SoundStateMachineBehaviour& state = World().AddComponent<SoundStateMachineBehaviour>(object);
  state.m_audioClip = Clip("SE_Open");
  state.m_state = "Open";
  World().SetActive(object, true);
  EXPECT_EQ(Played("SE_Open", "UI"), 0) << "the default state is another";

  animator.Play("Open");
  animator.Play("Open");  // entered again without leaving
  EXPECT_EQ(Played("SE_Open", "UI"), 1);
  animator.Play("Idle");
  animator.Play("Open");
  // One play from the first entry and one from this one, as the count runs over the whole test.
  EXPECT_EQ(Played("SE_Open", "UI"), 2) << "leaving the state clears the mark";
}

}  // namespace
