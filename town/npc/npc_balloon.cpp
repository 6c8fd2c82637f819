/*
 * Picks, shows and takes back the balloons over one character's head. Lines come in through
 * loadBalloonMsgTables, wait in m_autoMsgs and m_actionMsgs, are written with their tags replaced
 * into the shared m_shownLine, and go from there to TownBalloonMgr. Two routines time the auto
 * line and the action line. The favour mark shuts the others out through IsAvailableMsg, and Init
 * has to come before a line or an emotion can show.
 */
#include "town/npc/npc_balloon.h"

#include <algorithm>

#include "framework/app/scene/opal_scene_sys.h"
#include "framework/foundation/localization/localization_system.h"
#include "game/shell/pomelo_game.h"
#include "platform/core/random.h"
#include "platform/routine/scheduler.h"
#include "town/npc/favor_mission_mgr.h"

namespace {

// TABLE goes up when both reads are asked for, AUTO and ACTION when their answers arrive, whether
// or not these brought lines.
constexpr std::uint32_t LOADED_TABLE = 1;
constexpr std::uint32_t LOADED_AUTO = 2;
constexpr std::uint32_t LOADED_ACTION = 4;

bool TextLayerShown() { return TownBalloonMgr::IsExist() && TownBalloonMgr::Inst()->IsShowAll(BalloonLayerFlag::TEXT); }

// A zero-width space after every "<" keeps the name's text as it reads
// while no tag can open inside it.
void AppendEscaped(std::string_view nickname, std::string& out) {
  for (const char c : nickname) {
    out.push_back(c);
    if (c == '<') out += "\xE2\x80\x8B";
  }
}

}  // namespace

std::string TownNPCBalloonBehaviour::EscapeNickname(const std::string& nickname) {
  std::string out;
  out.reserve(nickname.size());
  AppendEscaped(nickname, out);
  return out;
}

std::string TownNPCBalloonBehaviour::ParsingCustomTags(const std::string& message) {
  std::string out;
  ParsingCustomTags(message, out);
  return out;
}

// The search runs over message and never over out, so a nickname that itself contains the tag is
// not replaced again. With the ten-character tag at position 3, three characters are copied, then
// the nickname, and the search goes on from 13. message must not point into out, which is cleared
// first.
void TownNPCBalloonBehaviour::ParsingCustomTags(std::string_view message, std::string& out) {
  static constexpr std::string_view kTag = "<username>";
  out.clear();
  std::size_t from = 0;
  for (std::size_t at = message.find(kTag); at != std::string_view::npos; at = message.find(kTag, from)) {
    out.append(message, from, at - from);
    AppendEscaped(PomeloGame::MyUserInfo().Nickname, out);
    from = at + kTag.size();
  }
  out.append(message, from, std::string_view::npos);
}

bool TownNPCBalloonBehaviour::IsAvailableMsg() const { return !m_locked && m_kind != kNoNPCKind && !m_FMBalloon; }

// The balloon gives itself back (an emotion closes first); the character
// drops it at once.
template <class T>
void TownNPCBalloonBehaviour::release(platform::Ref<T>& balloon) {
  if (T* b = balloon.Get(); b != nullptr && !b->IsPooled()) b->Realease();
  balloon = platform::Ref<T>();
}

void TownNPCBalloonBehaviour::Init(NPCKind kind, platform::GameObject* balloonPos, bool hasFavorMission) {
  m_kind = kind;
  m_balloonPos = platform::Ref<platform::GameObject>(balloonPos);
  if (hasFavorMission) {
    attachFM();
  } else {
    loadBalloonMsgTables([this] { onLoadedAutoMsg(); });
  }
}

// An answer that comes after the character has gone is dropped; one that
// fails or is empty keeps the lines there were.
void TownNPCBalloonBehaviour::loadBalloonMsgTables(std::function<void()> onAuto) {
  if ((m_msgFlag & LOADED_TABLE) != 0) {
    if ((m_msgFlag & LOADED_AUTO) != 0 && onAuto) onAuto();
    return;
  }
  // Set before the loads, because an installed source answers within the call and its LOADED_AUTO
  // would otherwise be wiped.
  m_msgFlag = LOADED_TABLE;
  m_linesLanguage = LocalizationSystemCore::Language();
  const platform::Ref<TownNPCBalloonBehaviour> self(this);
  NPCLocLoader::LoadBalloonMsg(m_kind, [self, onAuto = std::move(onAuto)](bool ok, std::vector<std::string> lines) {
    TownNPCBalloonBehaviour* b = self.Get();
    if (b == nullptr) return;
    // A failed or empty read counts as answered too, so it is not tried again until ResetForReuse
    // clears the flags on a change of language.
    b->m_msgFlag |= LOADED_AUTO;
    if (!ok || lines.empty()) return;
    b->m_autoMsgs = std::move(lines);
    b->roomForLines();
    if (onAuto) onAuto();
  });
  NPCLocLoader::LoadActionBalloonMsg(m_kind, [self](bool ok, std::vector<std::string> lines) {
    TownNPCBalloonBehaviour* b = self.Get();
    if (b == nullptr) return;
    b->m_msgFlag |= LOADED_ACTION;
    if (!ok || lines.empty()) return;
    b->m_actionMsgs = std::move(lines);
    b->roomForLines();
  });
}

// The shown line is made room for as the lines arrive (at the district's
// set-up), so showing one in a frame does not grow it.
void TownNPCBalloonBehaviour::roomForLines() {
  // Both tables share m_shownLine and their answers can come in either order, so each answer
  // measures both: longest lines of 40 and 90 bytes give room for 90 + 64 = 154.
  std::size_t longest = 0;
  for (const auto* lines : {&m_autoMsgs, &m_actionMsgs}) {
    for (const std::string& line : *lines) longest = std::max(longest, line.size());
  }
  m_shownLine.reserve(longest + kNicknameRoom);
}

void TownNPCBalloonBehaviour::onLoadedAutoMsg() {
  if (IsAvailableMsg()) ShowAutoBalloon();
}

void TownNPCBalloonBehaviour::ShowAutoBalloon() {
  if (!IsAvailableMsg() || m_autoMsgs.empty() || !m_autoMsgCO.IsDone()) return;
  m_autoMsgCO = platform::StartRoutine(*this, co_autoMsg());
}

void TownNPCBalloonBehaviour::CloseAutoBalloon() {
  if (m_autoMsgCO.IsDone()) return;
  m_curAutoIndex = -1;
  release(m_autoBalloon);
  platform::StopRoutine(m_autoMsgCO);
  m_autoMsgCO = {};
}

platform::Routine TownNPCBalloonBehaviour::co_autoMsg() {
  co_yield platform::WaitForSeconds{platform::Random::Looks().Range(BalloonWaitMinTime, BalloonWaitMaxTime)};
  while (true) {
    co_yield platform::WaitUntil{[] { return TextLayerShown(); }};
    co_yield platform::WaitUntil{[] { return !OpalSceneSYS::IsLoading(); }};
    if (m_autoMsgs.empty()) co_return;
    m_curAutoIndex = platform::Random::Looks().Range(0, static_cast<int>(m_autoMsgs.size()));
    if (TownBalloonMgr::IsExist()) {
      ParsingCustomTags(m_autoMsgs[static_cast<std::size_t>(m_curAutoIndex)], m_shownLine);
      m_autoBalloon = platform::Ref(TownBalloonMgr::Inst()->AssignText(m_balloonPos.Get(), m_shownLine));
    }
    // The draw covers the whole span from one line's start to the next, apart from the waits for
    // the layer and the loading: 18 seconds means 5 with the line shown and 13 without.
    const float pause = platform::Random::Looks().Range(BalloonWaitMinTime, BalloonWaitMaxTime) - WAIT_AUTO_BALLOON;
    co_yield platform::WaitForSeconds{WAIT_AUTO_BALLOON};
    m_curAutoIndex = -1;
    release(m_autoBalloon);
    co_yield platform::WaitForSeconds{pause};
  }
}

void TownNPCBalloonBehaviour::ShowActionBalloon(std::function<void()> onEnd) {
  if (!IsAvailableMsg() || m_actionMsgs.empty()) {
    if (onEnd) onEnd();
    return;
  }
  if (!m_actionMsgCO.IsDone()) {
    platform::StopRoutine(m_actionMsgCO);
    m_curActionIndex = -1;
    release(m_actionBalloon);
  }
  m_onEndActionBalloon = std::move(onEnd);
  m_actionMsgCO = platform::StartRoutine(*this, co_actionMsg());
}

void TownNPCBalloonBehaviour::CloseActionBalloon() {
  if (m_actionMsgCO.IsDone()) return;
  platform::StopRoutine(m_actionMsgCO);
  m_actionMsgCO = {};
  m_curActionIndex = -1;
  release(m_actionBalloon);
  m_onEndActionBalloon = nullptr;
}

platform::Routine TownNPCBalloonBehaviour::co_actionMsg() {
  co_yield platform::WaitUntil{[] { return TextLayerShown(); }};
  m_curActionIndex = platform::Random::Looks().Range(0, static_cast<int>(m_actionMsgs.size()));
  if (TownBalloonMgr::IsExist()) {
    ParsingCustomTags(m_actionMsgs[static_cast<std::size_t>(m_curActionIndex)], m_shownLine);
    m_actionBalloon = platform::Ref(TownBalloonMgr::Inst()->AssignText(m_balloonPos.Get(), m_shownLine));
  }
  co_yield platform::WaitForSeconds{WAIT_ACTION_BALLOON};
  m_curActionIndex = -1;
  // The handle is cleared and the callback moved to a local before it runs, since it may call
  // ShowActionBalloon again: that call then finds no routine to stop, and the callback it stores
  // is not wiped here.
  m_actionMsgCO = {};
  release(m_actionBalloon);
  auto onEnd = std::move(m_onEndActionBalloon);
  m_onEndActionBalloon = nullptr;
  if (onEnd) onEnd();
}

// This class sets no timer for the icon: it is released by CloseEmotion, the next emotion, the
// favour mark or vanish.
void TownNPCBalloonBehaviour::ShowEmotion(NPCEmotionType type) {
  if (!IsAvailableMsg() || OpalSceneSYS::IsLoading() || !TownBalloonMgr::IsExist()) return;
  release(m_emotionBalloon);
  m_emotionBalloon = platform::Ref(TownBalloonMgr::Inst()->AssignNPCEmotion(m_balloonPos.Get(), type));
}

void TownNPCBalloonBehaviour::CloseEmotion() { release(m_emotionBalloon); }

void TownNPCBalloonBehaviour::UpdateFMBalloon(bool hasFavorMission) {
  if (hasFavorMission && !m_FMBalloon) {
    CloseAutoBalloon();
    CloseActionBalloon();
    CloseEmotion();
    attachFM();
  } else if (!hasFavorMission && m_FMBalloon) {
    releaseFM();
    loadBalloonMsgTables([this] { onLoadedAutoMsg(); });
  }
}

// The favour-mission hub counts the characters that carry the mark.
void TownNPCBalloonBehaviour::attachFM() {
  if (!TownBalloonMgr::IsExist()) return;
  m_FMBalloon = platform::Ref(TownBalloonMgr::Inst()->AssignFavorMission(m_balloonPos.Get()));
  if (m_FMBalloon && FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->RegisterTraverlingNPC(m_kind, true);
}

void TownNPCBalloonBehaviour::releaseFM() {
  if (!m_FMBalloon) return;
  release(m_FMBalloon);
  if (FavorMissionMgr::IsExist()) FavorMissionMgr::Ext()->UnregisterTraverlingNPC(m_kind, true);
}

// The lines stay: a character kept for reuse says them again.
void TownNPCBalloonBehaviour::vanish() {
  // Runs on OnVanish, on destruction and on ResetForReuse, so it must bear a second call: by then
  // no mark is held and nothing is unregistered. ResetForReuse clears m_kind only afterwards,
  // because unregistering still needs it.
  releaseFM();
  platform::StopRoutine(m_autoMsgCO);
  platform::StopRoutine(m_actionMsgCO);
  m_autoMsgCO = {};
  m_actionMsgCO = {};
  release(m_autoBalloon);
  release(m_actionBalloon);
  release(m_emotionBalloon);
}

void TownNPCBalloonBehaviour::ReadAhead(NPCKind kind) {
  // Without CanRead an Unknown language would fail both reads yet leave the flags up, and the
  // later Init would not read again.
  if (m_msgFlag != 0 || !NPCLocLoader::CanRead()) return;
  const NPCKind was = m_kind;
  // The load takes its kind from m_kind, which is lent for this call only; the kind is passed on
  // by value, so a later answer does not need it.
  m_kind = kind;
  loadBalloonMsgTables(nullptr);
  m_kind = was;
}

void TownNPCBalloonBehaviour::AddRoutineRoom(std::vector<platform::Routine>& room) {
  room.push_back(co_autoMsg());
  room.push_back(co_actionMsg());
}

void TownNPCBalloonBehaviour::ResetForReuse() {
  vanish();
  m_onEndActionBalloon = nullptr;
  m_curAutoIndex = m_curActionIndex = -1;
  m_locked = false;
  m_kind = kNoNPCKind;
  m_balloonPos = platform::Ref<platform::GameObject>();
  // In the same language the flags and lines stay, so the next Init finds them read. Clearing the
  // flags makes it read again in the new language.
  if (m_linesLanguage != LocalizationSystemCore::Language()) {
    m_msgFlag = 0;
    m_autoMsgs.clear();
    m_actionMsgs.clear();
  }
}
