/*
 * Turns timeline time into what a speech box and a name label show. The text track picks the clip
 * in force, hands its line to the box when the clip changes, and then passes a time on every frame
 * it has a box. `SetSpeech` localizes the line, puts in the nickname and leaves the character
 * counts from which `VisibleLimit` works out how much shows, so it has to run before
 * `TypingSpeech`. The limit is worked out afresh from the time, never added up, so dropped frames
 * do no harm. The localized-text track goes by clip starts alone and puts the label's first key
 * back when the graph stops.
 */
#include "story/cutscene/cut_scene_text.h"

#include <algorithm>
#include <cmath>

#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "platform/anim/playable_director.h"
#include "platform/object/component_registry.h"
#include "story/cutscene/cut_scene_mgr.h"

namespace {

// The search goes on behind the inserted text, so a replacement that contains `from` (as "<"
// followed by a zero-width space does) is not replaced again without end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The name must match exactly, case included: "color" is a tag, "Color" counts as text.
bool IsMarkupTag(std::string_view name) {
  return std::find(std::begin(CutSceneText_UICtrl::Tags), std::end(CutSceneText_UICtrl::Tags), name) !=
         std::end(CutSceneText_UICtrl::Tags);
}

// The nickname is the player's own text: shown as it stands, never read as
// markup. A zero-width space after each "<" keeps it from opening a tag,
// for the label and for the typing count alike.
std::string EscapedNickname() {
  // Without a running game the name is empty, and "<username>" simply drops out of the line.
  std::string name = PomeloGame::__IsExist() ? PomeloGame::MyUserInfo().Nickname : std::string();
  ReplaceAll(name, "<", "<\u200B");
  return name;
}

}  // namespace

// Counts the bytes that do not continue a UTF-8 sequence (continuation bytes are 10xxxxxx), so a
// three-byte character counts once.
int CharacterCount(std::string_view text) {
  int count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

// Cuts known tags out of a copy and counts the rest. "<color=red>Hi</color>" gives 2: the name
// ends at "=" in the opening tag and starts behind "/" in the closing one, and both come out as
// "color". A "<" with no ">" anywhere after it ends the search, and what is left counts as text.
int VisibleLength(std::string_view text) {
  std::string s(text);
  std::size_t pos = 0;
  for (;;) {
    const std::size_t i = s.find('<', pos);
    if (i == std::string::npos || i + 1 >= s.size()) break;
    std::size_t nameStart = i + 1;
    std::size_t nameEnd = 0;
    const std::size_t close = s.find('>', i + 1);
    if (close == std::string::npos) break;
    if (s[i + 1] == '/') {
      nameStart = i + 2;
      nameEnd = close;
    } else {
      const std::size_t eq = s.find('=', i + 1);
      nameEnd = eq != std::string::npos && eq < close ? eq : close;
    }
    const std::string_view name =
        nameEnd >= nameStart ? std::string_view(s).substr(nameStart, nameEnd - nameStart) : std::string_view();
    if (IsMarkupTag(name)) {
      s.erase(i, close - i + 1);
      pos = i;
    } else {
      // An unknown tag stays; the search resumes just behind its "<", so a known tag further in is
      // still found.
      pos = i + 1;
    }
  }
  return CharacterCount(s);
}

// --- speech box ---------------------------------------------------------

void CutSceneText_UICtrl::setup() {
  // The authored size is kept here because `enable` adds the font's extra size to it each time;
  // adding to the label's current size would make the text grow with every enable. The limit of 0
  // hides the label's text until typing begins.
  if (platform::TextMeshLabel* label = NpcSpeech.Get()) {
    m_origSpeechFontSize = label->FontSize();
    label->SetMaxVisibleCharacters(0);
  }
}

void CutSceneText_UICtrl::enable() {
  if (!UseLocalization || !LocalizationSystemCore::__IsExist()) return;
  platform::TextMeshLabel* label = NpcSpeech.Get();
  if (label == nullptr) return;
  const LocalizedFontInfo& font = LocalizationSystemCore::FW()->GetFont(m_fontGroup);
  if (!font.m_fontTMP.empty()) label->SetFontAsset(font.m_fontTMP);
  label->SetFontSize(m_origSpeechFontSize + font.m_addFontSizeTMP);
}

void CutSceneText_UICtrl::SetSpeech(const std::string& newText, float typingDelay, double duration, bool isAppend) {
  platform::TextMeshLabel* label = NpcSpeech.Get();
  // An empty line clears the box even when it is marked as an append.
  if (newText.empty()) {
    m_preVisibleIndex = 0;
    m_parsingLength = 0;
    m_curText.clear();
    if (label != nullptr) label->SetText("");
    return;
  }
  std::string line = UseLocalization ? CutSceneMgr::ToLocalize(newText) : newText;
  if (DisableWordWrap) ReplaceAll(line, " ", "\u00A0");
  // This has to come before the counting: "<username>" is not one of `Tags` and would count as ten
  // characters whatever the length of the nickname.
  ReplaceAll(line, "<username>", EscapedNickname());
  m_parsingLength = VisibleLength(line);
  if (isAppend) {
    // The text already in the box is measured before the new line joins it. With "Hello" shown and
    // " you" appended, 5 characters stand at once and the next 4 are typed.
    m_preVisibleIndex = VisibleLength(m_curText);
    m_curText += line;
  } else {
    m_preVisibleIndex = 0;
    m_curText = line;
  }
  // A line too slow for its clip is sped up. For 20 characters without tags at 0.1 s in a clip of
  // 1.5 s, 2.0 exceeds 1.5, so the delay becomes 1.5 / 21 cut to 0.071 s and typing ends after
  // 1.42 s. The added 1 also keeps the divisor above zero for a line of tags alone.
  const float whole = static_cast<float>(CharacterCount(line)) * typingDelay;
  if (whole > static_cast<float>(duration)) {
    // The longest whole-millisecond delay that ends one character before
    // the clip does.
    typingDelay = std::trunc(static_cast<float>(duration) / static_cast<float>(m_parsingLength + 1) * 1000.0f) / 1000.0f;
  }
  m_typingDelay = typingDelay;
  if (label != nullptr) label->SetText(m_curText);
}

int CutSceneText_UICtrl::VisibleLimit(double time) const {
  if (m_parsingLength < 1) return 0;
  // A delay of 0 shows the whole line at once and must not reach the division below; a clip too
  // short for one millisecond per character ends up here as well.
  if (m_typingDelay <= 0.0f) return m_preVisibleIndex + m_parsingLength;
  const double steps = std::floor(time / static_cast<double>(m_typingDelay));
  // The comparison is made in double before the cast, so a very large time cannot overflow the
  // int, and a negative time gives 0. With 5 characters standing, 4 to type, a delay of 0.1 and a
  // time of 0.25, two are typed and the limit is 7.
  const int typed = steps >= m_parsingLength ? m_parsingLength : std::max(0, static_cast<int>(steps));
  return m_preVisibleIndex + typed;
}

void CutSceneText_UICtrl::TypingSpeech(double time) {
  if (platform::TextMeshLabel* label = NpcSpeech.Get()) label->SetMaxVisibleCharacters(VisibleLimit(time));
}

// Lifts the limit altogether; it holds until the next `TypingSpeech` sets one from the time again.
void CutSceneText_UICtrl::EndTyping() {
  if (platform::TextMeshLabel* label = NpcSpeech.Get()) label->SetMaxVisibleCharacters(kAllVisible);
}

// The stored counts stay as they were, but an append that follows measures the emptied `m_curText`
// and so starts from 0.
void CutSceneText_UICtrl::cleanSpeechText() {
  m_curText.clear();
  if (platform::TextMeshLabel* label = NpcSpeech.Get()) label->SetText("");
}

// --- text track ---------------------------------------------------------

void CutSceneTextTrack::hand(CutSceneText_UICtrl& box, std::size_t index) const {
  const CutSceneTextClip& clip = m_clips[index];
  std::string text = clip.GetSpeechText();
  // "<br>" is not one of `Tags` and would be typed out as four characters; a line break counts as
  // one.
  ReplaceAll(text, "<br>", "\n");
  box.SetSpeech(text, clip.GetTypingDelay(), clip.duration, clip.IsAppend());
}

void CutSceneTextTrack::ProcessFrame(platform::PlayableDirector&, double time, std::span<const float> weights) {
  CutSceneText_UICtrl* box = m_binding.Get();
  if (box == nullptr) return;
  // Remembered so that `OnGraphStop` clears the box that was really written to.
  m_effector = box;
  const int count = static_cast<int>(m_clips.size());
  // Without a weighted clip, the last one that started before `time` stays in force. With clips at
  // 1 to 3 and 4 to 6, a time of 3.5 stops at the second clip and gives index 0, a time of 0.5
  // gives -1, and a time of 7 keeps the preset last index. An empty track gives -1 too.
  int current = count - 1;
  bool active = false;
  for (int i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) < weights.size() && weights[static_cast<std::size_t>(i)] > 0.0f) {
      current = i;
      active = true;
      break;
    }
    if (m_clips[static_cast<std::size_t>(i)].start >= time) {
      current = i - 1;
      break;
    }
  }
  if (current < 0) {
    box->cleanSpeechText();
    // Forgetting the clip makes the first one be handed over again once the time reaches it.
    m_lastClipIndex = -1;
    box->TypingSpeech(0.0);
    return;
  }
  // While the clip stays the same, only the visible limit moves. Going from clip 0 to clip 3 hands
  // over 1, 2 and 3; a first frame in clip 2 hands over 0, 1 and 2; going back hands over just the
  // clip arrived at.
  if (current != m_lastClipIndex) {
    // After a jump, every clip passed over is handed in order, so appended
    // lines build up as they would have played.
    const int from = current > m_lastClipIndex + 1 ? m_lastClipIndex + 1 : current;
    for (int i = from; i <= current; ++i) hand(*box, static_cast<std::size_t>(i));
    m_lastClipIndex = current;
  }
  const platform::TimelineClipTiming timing = ClipTiming(static_cast<std::size_t>(current));
  // In a gap the timeline's own time is used. It lies past the clip's end and so, for starts from
  // 0 up, is no less than the clip's duration, within which `SetSpeech` fits the typing: the line
  // stands complete.
  const double typingTime = active ? platform::ClipLocalTime(timing, time) : time;
  box->TypingSpeech(typingTime);
}

void CutSceneTextTrack::OnGraphStop(platform::PlayableDirector&) {
  if (CutSceneText_UICtrl* box = m_effector.Get()) box->cleanSpeechText();
  m_lastClipIndex = -1;
}

// --- localized-text track -----------------------------------------------

void LocalizedTextTrack::show(LocalizedTextCore& label, const std::string& key) {
  // A line without a speaker (the narrator's) shows no name plate: the
  // label's parent is the plate it is written on.
  if (platform::GameObject* plate = label.GetGameObject().Parent()) plate->SetActive(!key.empty());
  if (key == kPlayerNameKey && PomeloGame::__IsExist()) {
    // The nickname is the player's own text, shown as it stands: never
    // looked up as a key.
    const std::string nickname = PomeloGame::MyUserInfo().Nickname;
    // The builder holds its own copy of the name, so it does not depend on this call's locals when
    // the label runs it.
    label.SetTextBuilder([nickname] { return nickname; });
  } else {
    label.SetText(key);
  }
}

void LocalizedTextTrack::OnGraphStart(platform::PlayableDirector&) {
  m_firstFrameHappend = false;
  m_curInput = -1;
  m_showingDefault = false;
}

void LocalizedTextTrack::ProcessFrame(platform::PlayableDirector&, double time, std::span<const float>) {
  LocalizedTextCore* label = m_binding.Get();
  if (label == nullptr) return;
  if (!m_firstFrameHappend) {
    // The label's own key has to be read before the first `show`; afterwards it would be the key
    // of a clip.
    m_defaultKey = label->Key();
    m_firstFrameHappend = true;
  }
  // The last clip in list order that has started wins; durations and weights play no part, so a
  // name stays through a gap. With starts at 1 and 4, a time of 3 gives clip 0 and a time of 4
  // gives clip 1.
  int chosen = -1;
  for (std::size_t i = 0; i < m_clips.size(); ++i) {
    if (m_clips[i].start <= time) chosen = static_cast<int>(i);
  }
  if (chosen < 0) {
    // Before the first clip the label shows its own key again (once: a
    // waiting timeline writes nothing more).
    if (m_curInput != -1 || !m_showingDefault) show(*label, m_defaultKey);
    // With no clip remembered, entering the first clip again counts as a change and shows its key.
    m_curInput = -1;
    m_showingDefault = true;
    return;
  }
  if (chosen != m_curInput) {
    show(*label, m_clips[static_cast<std::size_t>(chosen)].Key);
    m_curInput = chosen;
    m_showingDefault = false;
  }
}

void LocalizedTextTrack::OnGraphStop(platform::PlayableDirector&) {
  // The next run reads the label's key anew instead of relying on this one's.
  m_firstFrameHappend = false;
  if (LocalizedTextCore* label = m_binding.Get()) show(*label, m_defaultKey);
}

void RegisterCutSceneTextTypes() {
  platform::ComponentRegistry::Register<CutSceneText_UICtrl>("CutSceneText_UICtrl");
  platform::ComponentRegistry::Register<CutSceneTextTrack>("CutSceneTextTrack");
  platform::ComponentRegistry::Register<LocalizedTextTrack>("LocalizedTextTrack");
}
