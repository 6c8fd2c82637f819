#pragma once
// A cut scene's dialogue. The text track hands each clip's line to the
// speech box and reveals it character by character in step with the
// timeline's time, so pausing, resuming or jumping the timeline pauses,
// resumes or completes the typing; typing costs no routine and no timer.
// The localized-text track switches a label's key from clip to clip (a
// speaker's name plate).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "framework/app/core/opal_component.h"
#include "framework/foundation/localization/localized_text.h"
#include "platform/anim/timeline.h"
#include "platform/ui/text_mesh.h"

// The characters of `text` that show, rich-text tags of `CutSceneText_UICtrl`
// taken out; any other tag stays and counts as text.
int VisibleLength(std::string_view text);
// Characters (code points) of `text`, tags included.
int CharacterCount(std::string_view text);

class CutSceneText_UICtrl : public OpalComponent {
 public:
  static constexpr std::string_view Tags[] = {"b", "i", "size", "color", "font"};
  static constexpr int kAllVisible = 2147483647;

  platform::Ref<platform::TextMeshLabel> NpcSpeech;
  bool UseLocalization = true;
  bool DisableWordWrap = false;
  std::int32_t m_fontGroup = 1;
  FIELDS(NpcSpeech, UseLocalization, DisableWordWrap, m_fontGroup)

  void SetSpeech(const std::string& newText, float typingDelay, double duration, bool isAppend);
  // The visible-character limit for the line's local time.
  void TypingSpeech(double time);
  void EndTyping();
  void cleanSpeechText();
  int VisibleLimit(double time) const;

  const std::string& CurrentText() const { return m_curText; }
  float TypingDelay() const { return m_typingDelay; }
  int PreVisibleIndex() const { return m_preVisibleIndex; }
  int ParsingLength() const { return m_parsingLength; }

 protected:
  void setup() override;
  void enable() override;

 private:
  std::string m_curText;
  float m_typingDelay = 0.1f;
  float m_origSpeechFontSize = 0.0f;
  int m_preVisibleIndex = 0;
  int m_parsingLength = 0;
};

struct CutSceneTextClip {
  double start = 0.0;
  double duration = 1.0;
  std::string SpeechText;
  float TypingDelay = 0.05f;
  bool Append = false;
  FIELDS(start, duration, SpeechText, TypingDelay, Append)

  const std::string& GetSpeechText() const { return SpeechText; }
  float GetTypingDelay() const { return TypingDelay; }
  bool IsAppend() const { return Append; }
};

class CutSceneTextTrack : public platform::TimelineTrackT<CutSceneTextClip> {
 public:
  platform::Ref<CutSceneText_UICtrl> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  void OnGraphStart(platform::PlayableDirector&) override { m_lastClipIndex = -1; }
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector&) override;

 private:
  void hand(CutSceneText_UICtrl& box, std::size_t index) const;

  int m_lastClipIndex = -1;
  platform::Ref<CutSceneText_UICtrl> m_effector;
};

struct LocalizedTextClip {
  double start = 0.0;
  double duration = 1.0;
  std::string Key;
  FIELDS(start, duration, Key)
};

class LocalizedTextTrack : public platform::TimelineTrackT<LocalizedTextClip> {
 public:
  static constexpr const char* kPlayerNameKey = "ID_Player_Name";

  platform::Ref<LocalizedTextCore> m_binding;
  FIELDS(m_trackName, m_muted, m_clips, m_binding)

  void OnGraphStart(platform::PlayableDirector&) override;
  void ProcessFrame(platform::PlayableDirector& director, double time, std::span<const float> weights) override;
  void OnGraphStop(platform::PlayableDirector&) override;

 private:
  static void show(LocalizedTextCore& label, const std::string& key);

  std::string m_defaultKey;
  bool m_firstFrameHappend = false;
  int m_curInput = -1;
  bool m_showingDefault = false;
};

void RegisterCutSceneTextTypes();
