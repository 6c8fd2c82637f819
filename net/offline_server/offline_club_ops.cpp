// Clubs offline: the user's own club lives in the database; the clubs to
// search, join and rank against are made up in memory (drawn anew at each
// launch and whenever the rules below say so) and never saved.
//
// The game root keeps its own copy of the club it shows. Where the root's
// club stands for one of the made-up clubs (after a join, a detail or the
// first heart list), `m_rootClubSlot` names it, and each operation copies
// the root into it before it reads the made-up data and back after it has
// changed it, so a change made through either is seen through the other.
#include <algorithm>
#include <chrono>

#include "framework/foundation/localization/localization_system.h"
#include "framework/foundation/opal_log.h"
#include "net/offline_server/offline_text_checks.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

using E = PomeloREQError;

// Measured by clubWaitRunning from the leave stamp in the root's user info; CreateClub and
// JoinClub both refuse until it has passed.
constexpr auto kClubRejoinWait = std::chrono::hours(24);
constexpr std::size_t kShownClubRanks = 10;

std::uint32_t PlayerSlot(const CMyUserInfo& user, LoadoutPosPlayer slot) {
  return user.Loadout.Player[static_cast<std::size_t>(slot)];
}

// A stage of zero or below scores 0; a plain cast would turn -1 into 4294967295 and swell the
// club's total.
std::uint32_t StageScore(int matchStage) { return matchStage > 0 ? static_cast<std::uint32_t>(matchStage) : 0; }

// Subtraction that stops at zero: Less(50, 80) gives 0, where plain unsigned arithmetic would wrap
// to 4294967266.
std::uint32_t Less(std::uint32_t total, std::uint32_t part) { return total > part ? total - part : 0; }

std::uint32_t Plus(std::uint32_t total, std::uint32_t part) {
  const std::uint64_t sum = std::uint64_t{total} + part;
  return sum > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(sum);
}

// The made-up clubs and members are named from the player's language
// tables; a server run without them (or a table without the key) names
// them plainly in English.
constexpr int kOfflineClubNames = 20;
// Names within one club stay different only while it has at most this many members, so
// kClubMemberLimit must not grow past it without more names.
constexpr int kOfflineMemberNames = 30;

std::string OfflineText(const std::string& key, const LocArgs& args, const std::string& fallback) {
  if (!LocalizationSystemCore::__IsExist()) return fallback;
  std::string text = LocalizationSystemCore::FW()->GetLocalizedText(key, &args);
  return text.empty() || text == key ? fallback : text;
}

// Club c (from 0) takes the c-th name of the list, numbered past its end.
std::string OfflineClubName(int c) {
  // Club 20 gives round 1 and list position 1 again, so with the English fallback it is called
  // "Club 1 2"; clubs 0 to 19 get no round number.
  const int round = c / kOfflineClubNames;
  const std::string name = OfflineText(platform::Format("ID_OFFLINE_CLUB_NAME_{0:D2}", c % kOfflineClubNames + 1),
                                       LocArgs{}, platform::Format("Club {0}", c % kOfflineClubNames + 1));
  return round == 0 ? name : platform::Format("{0} {1}", name, round + 1);
}

// Member i of club c: the names of one club are all different.
std::string OfflineMemberName(int i, int c) {
  const int n = (i + c) % kOfflineMemberNames + 1;
  return OfflineText(platform::Format("ID_OFFLINE_CLUB_MEMBER_{0:D2}", n), LocArgs{},
                     platform::Format("Member{0}", n));
}

}  // namespace

// --- made-up data -------------------------------------------------------------------

CClubSimpleInfo CPomeloProtocolWithDummy::summaryOf(const CClubInfo& club) const {
  // A snapshot: later changes to the club do not reach it, so code that alters the score or the
  // members must also rewrite the entries in m_dummyClubRank and m_dummySimpleClubs, as
  // __dummyKickClubMembar does.
  return CClubSimpleInfo{club.ClubID, club.IconUID, club.TotalScore, static_cast<int>(club.Member.size()), club.Name};
}

CClubMember CPomeloProtocolWithDummy::madeUpMember(const std::string& authID, const std::string& nickName,
                                                   bool dressed) {
  CClubMember member;
  member.AuthID = authID;
  member.NickName = nickName;
  member.GiveCount = static_cast<std::uint32_t>(m_random->Range(0, 100));
  member.Score = static_cast<std::uint32_t>(m_random->Range(50, 1000));
  member.emblemItemUID = static_cast<std::uint32_t>(m_random->Range(101, 119));
  member.Stamp = ToUtcStamp(now() - std::chrono::minutes(m_random->Range(25, 45)));
  if (dressed) {
    member.frameItemUID = static_cast<std::uint32_t>(m_random->Range(50001, 50005));
    member.badgeItemUID = static_cast<std::uint32_t>(m_random->Range(60001, 60005));
    member.nameEffectItemUID = static_cast<std::uint32_t>(m_random->Range(70001, 70010));
  }
  return member;
}

// Built from the root's user info, not from the database. The score is the match stage, the same
// value CreateClub uses as the total of its one-member club.
CClubMember CPomeloProtocolWithDummy::myMember(bool dressed) const {
  const CMyUserInfo& user = m_client->MyUserInfo();
  CClubMember member;
  member.AuthID = myAuthID();
  member.NickName = user.Nickname;
  member.Score = StageScore(user.MatchStage);
  member.emblemItemUID = PlayerSlot(user, LoadoutPosPlayer::EMBLEM);
  if (dressed) {
    member.badgeItemUID = PlayerSlot(user, LoadoutPosPlayer::BADGE);
    member.frameItemUID = PlayerSlot(user, LoadoutPosPlayer::FRAME);
    member.nameEffectItemUID = PlayerSlot(user, LoadoutPosPlayer::NAME_EFFECT);
  }
  member.Stamp = ToUtcStamp(now());
  return member;
}

// Throws away all the made-up data and draws it again, so pointers and slots from before the call
// are dead. The user's saved club is not put back here; a caller that needs it in the lists calls
// addMyClubToMadeUpData afterwards.
void CPomeloProtocolWithDummy::__dummyClub(int makeCount) {
  m_dummyClubs.clear();
  m_dummyClubRank.clear();
  m_dummySimpleClubs.clear();
  m_dummyClubHearts.clear();
  m_dummyClubEventRankInfos.clear();
  // The slot is an index into the list just emptied; if kept, it could link the root's club to an
  // unrelated new one.
  m_rootClubSlot.reset();
  // The user's saved club (a made-up club joined before a restart) is added
  // back beside these; its id is left out so every id names one club.
  const std::uint32_t saved = m__dummyDB ? DB().userClubInfo.ClubID : 0;
  // Ids start at 1, so a saved id of 0 (no club) skips nothing. With saved id 3 and four clubs to
  // make, the ids are 1, 2, 4 and 5.
  std::uint32_t nextID = 1;
  for (int c = 0; c < makeCount; ++c) {
    if (nextID == saved) ++nextID;
    CClubInfo club;
    club.ClubID = nextID++;
    club.IconUID = static_cast<std::uint32_t>(m_random->Range(1, 11));
    club.Rank = 100;
    club.Name = OfflineClubName(c);
    club.Desc = OfflineText("ID_OFFLINE_CLUB_DESC", LocArgs{LocValue(club.Name)}, "Welcome to " + club.Name + "!");
    // Clubs with an odd id are full and dressed; the others can be joined.
    const bool full = club.ClubID % 2 == 1;
    // At least one member is needed, since the leader is taken from the front of the list. For a
    // club that can be joined, the draw relies on Range leaving out its upper bound, which keeps
    // one place free.
    const int members = full ? kClubMemberLimit : m_random->Range(1, kClubMemberLimit);
    for (int i = 0; i < members; ++i) {
      CClubMember member =
          madeUpMember(platform::Format("cloneID{0}_{1}", i, c), OfflineMemberName(i, c), full);
      club.TotalScore = Plus(club.TotalScore, member.Score);
      club.Member.push_back(std::move(member));
    }
    club.LeaderAuthID = club.Member.front().AuthID;
    m_dummyClubs.push_back(std::move(club));
  }
  // Highest total first; clubs with equal totals keep the order they were made in and still get
  // different ranks. The ranking has to be copied out before the shuffle below destroys this
  // order.
  std::stable_sort(m_dummyClubs.begin(), m_dummyClubs.end(),
                   [](const CClubInfo& a, const CClubInfo& b) { return a.TotalScore > b.TotalScore; });
  std::uint32_t rank = 1;
  for (CClubInfo& club : m_dummyClubs) club.Rank = rank++;
  // One more than the ranking shows.
  for (const CClubInfo& club : m_dummyClubs) {
    if (m_dummyClubRank.size() > kShownClubRanks) break;
    m_dummyClubRank.push_back(summaryOf(club));
  }
  // Fisher-Yates shuffle from the back: position i - 1 swaps with a position from 0 to i - 1,
  // itself included. It needs Range to leave out its upper bound, or j could point past the end on
  // the first pass.
  for (std::size_t i = m_dummyClubs.size(); i > 1; --i) {
    const auto j = static_cast<std::size_t>(m_random->Range(0, static_cast<int>(i)));
    std::swap(m_dummyClubs[i - 1], m_dummyClubs[j]);
  }
  for (const CClubInfo& club : m_dummyClubs) m_dummySimpleClubs.push_back(summaryOf(club));
  for (const CClubInfo& club : m_dummyClubs) __dummyAddClubHeartList(club);
}

// Builds one heart entry per member and replaces whatever list the club id had. The user's own
// entry keeps the default stamp and count; the others get a stamp up to 7200 minutes (five days)
// back.
void CPomeloProtocolWithDummy::__dummyAddClubHeartList(const CClubInfo& club) {
  const std::string mine = myAuthID();
  std::vector<CClubHeart> hearts;
  for (const CClubMember& member : club.Member) {
    CClubHeart heart;
    heart.AuthID = member.AuthID;
    heart.NickName = member.NickName;
    heart.emblemItemUID = member.emblemItemUID;
    if (member.AuthID != mine) {
      heart.Stamp = ToUtcStamp(now() - std::chrono::minutes(m_random->Range(1, 7200)));
      heart.GiveUser = static_cast<std::uint32_t>(m_random->Range(0, 6));
    }
    hearts.push_back(std::move(heart));
  }
  m_dummyClubHearts[club.ClubID] = std::move(hearts);
}

// Adds five made-up members, then brings the summaries and hearts in line. Ranks and list order
// stay as they were, and all the club's hearts are drawn again, not just those of the new members.
void CPomeloProtocolWithDummy::__dummyAddClubMembar(std::uint32_t clubID) {
  CClubInfo* club = firstClubWithID(clubID);
  if (club == nullptr) return;
  for (int i = 0; i < 5; ++i) {
    CClubMember member =
        madeUpMember(platform::Format("cloneID_ADD_{0}", i), platform::Format("clone_ADD_{0}", i), i % 2 == 0);
    club->TotalScore = Plus(club->TotalScore, member.Score);
    club->Member.push_back(std::move(member));
  }
  for (std::vector<CClubSimpleInfo>* list : {&m_dummyClubRank, &m_dummySimpleClubs}) {
    const auto it = std::find_if(list->begin(), list->end(),
                                 [clubID](const CClubSimpleInfo& s) { return s.ClubID == clubID; });
    if (it == list->end()) continue;
    it->TotalScore = club->TotalScore;
    it->MemberCount = static_cast<int>(club->Member.size());
  }
  __dummyAddClubHeartList(*club);
}

void CPomeloProtocolWithDummy::__dummyUpdateMyMember(CClubInfo& club) {
  if (!m__dummyDB || DB().userClubInfo.ClubID != club.ClubID) return;
  const CMyUserInfo& user = m_client->MyUserInfo();
  const auto it = std::find_if(club.Member.begin(), club.Member.end(),
                               [&](const CClubMember& m) { return m.AuthID == myAuthID(); });
  if (it == club.Member.end()) return;
  it->emblemItemUID = PlayerSlot(user, LoadoutPosPlayer::EMBLEM);
  it->badgeItemUID = PlayerSlot(user, LoadoutPosPlayer::BADGE);
  it->frameItemUID = PlayerSlot(user, LoadoutPosPlayer::FRAME);
  it->nameEffectItemUID = PlayerSlot(user, LoadoutPosPlayer::NAME_EFFECT);
}

// Rewrites the summaries even if the member was not found. KickClubUser depends on that: when the
// root's club was already copied in without the member, the score is not taken off twice, but the
// counts and hearts still have to follow.
void CPomeloProtocolWithDummy::__dummyKickClubMembar(std::uint32_t clubID, const std::string& authID) {
  CClubInfo* club = firstClubWithID(clubID);
  if (club == nullptr) return;
  const auto member = std::find_if(club->Member.begin(), club->Member.end(),
                                   [&](const CClubMember& m) { return m.AuthID == authID; });
  if (member != club->Member.end()) {
    club->TotalScore = Less(club->TotalScore, member->Score);
    club->Member.erase(member);
  }
  for (std::vector<CClubSimpleInfo>* list : {&m_dummyClubRank, &m_dummySimpleClubs}) {
    for (CClubSimpleInfo& summary : *list) {
      if (summary.ClubID != clubID) continue;
      summary.TotalScore = club->TotalScore;
      summary.MemberCount = static_cast<int>(club->Member.size());
    }
  }
  if (const auto hearts = m_dummyClubHearts.find(clubID); hearts != m_dummyClubHearts.end()) {
    std::vector<CClubHeart>& list = hearts->second;
    const auto heart =
        std::find_if(list.begin(), list.end(), [&](const CClubHeart& h) { return h.AuthID == authID; });
    if (heart != list.end()) list.erase(heart);
  }
}

// Returns a pointer into m_dummyClubs, so it dies with the next push_back or __dummyClub and must
// not be kept across a yield. `slot` is written only on a hit.
CClubInfo* CPomeloProtocolWithDummy::firstClubWithID(std::uint32_t clubID, std::size_t* slot) {
  for (std::size_t i = 0; i < m_dummyClubs.size(); ++i) {
    if (m_dummyClubs[i].ClubID != clubID) continue;
    if (slot != nullptr) *slot = i;
    return &m_dummyClubs[i];
  }
  return nullptr;
}

// Searches from the back, so where an id occurs twice the copy appended last wins. Created clubs,
// and the user's club put back after a redraw, are appended at the end.
CClubInfo* CPomeloProtocolWithDummy::lastClubWithID(std::uint32_t clubID, std::size_t* slot) {
  for (std::size_t i = m_dummyClubs.size(); i > 0; --i) {
    if (m_dummyClubs[i - 1].ClubID != clubID) continue;
    if (slot != nullptr) *slot = i - 1;
    return &m_dummyClubs[i - 1];
  }
  return nullptr;
}

// A summary of the database club at the end of both lists (the ranking is
// not sorted again), a copy among the clubs and a heart list for it.
void CPomeloProtocolWithDummy::addMyClubToMadeUpData() {
  const CClubInfo mine = DB().userClubInfo.ToClubInfo();
  m_dummyClubRank.push_back(summaryOf(mine));
  m_dummySimpleClubs.push_back(summaryOf(mine));
  m_dummyClubs.push_back(mine);
  __dummyAddClubHeartList(mine);
}

// --- the root's club ------------------------------------------------------------------

void CPomeloProtocolWithDummy::pullRootClub() {
  if (!m_rootClubSlot) return;
  const CClubInfo& root = m_client->MyClubInfo();
  // The id is compared as well as the range, because the root may hold a different club by now;
  // copying that one would overwrite the wrong made-up club.
  if (*m_rootClubSlot >= m_dummyClubs.size() || m_dummyClubs[*m_rootClubSlot].ClubID != root.ClubID) {
    m_rootClubSlot.reset();  // the root was given another club
    return;
  }
  // Replaces the whole record, so a change made only in the made-up club and not yet pushed is
  // lost here.
  m_dummyClubs[*m_rootClubSlot] = root;
}

// The opposite copy, due after a change to the made-up club; without a pull before that change, it
// overwrites newer data in the root.
void CPomeloProtocolWithDummy::pushRootClub() {
  if (m_rootClubSlot && *m_rootClubSlot < m_dummyClubs.size()) m_client->MyClubInfo() = m_dummyClubs[*m_rootClubSlot];
}

// The root's record is replaced at once by the club at `slot`, so the made-up club must be
// finished first: JoinClub adds the user before it calls this.
void CPomeloProtocolWithDummy::shareRootClub(std::size_t slot) {
  m_rootClubSlot = slot;
  pushRootClub();
}

void CPomeloProtocolWithDummy::clearRootClubEvent() {
  m_client->ClearClubEventInfo();
  m_client->ClearClubEventScheduleInfo();
  // The root's ranking is the offline one once it was handed over.
  if (m_rootRankShared) m_dummyClubEventRankInfos.clear();
}

// The user has no club where one is needed: both sides forget it, and
// the database is written before the operation answers.
void CPomeloProtocolWithDummy::resetLostClub() {
  CDummyUserClubInfo_DB& club = DB().userClubInfo;
  // Read before Clear wipes the id; it keeps the database from being written when there was no
  // club to lose.
  const bool hadClub = club.ClubID != 0;
  club.Clear();
  m_rootClubSlot.reset();
  m_client->MyClubInfo() = club.ToClubInfo();
  clearRootClubEvent();
  if (hadClub) save();
}

// The end counts as still waiting: after leaving at 10:00:00, the user is refused up to and
// including 10:00:00 the next day.
bool CPomeloProtocolWithDummy::clubWaitRunning() const {
  return now() <= ToDummyTime(m_client->MyUserInfo().ClubLeaveStamp) + kClubRejoinWait;
}

// --- operations -------------------------------------------------------------------------

platform::Routine CPomeloProtocolWithDummy::CheckClubName(std::string clubName, VoidDelegate<PomeloREQError> cb) {
  // These routines take their arguments by value because the strings must outlive the caller
  // across each yield; references to the caller's strings could dangle.
  co_yield latency();
  if (!IsAcceptableClubName(clubName)) {
    logError("CheckClubName", " - Reject, the club name is not a name");
    co_yield durable();
    if (cb) cb(E::BAN_WORD_CLUBNAME);
    co_return;
  }
  const bool taken = std::any_of(m_dummyClubs.begin(), m_dummyClubs.end(),
                                 [&](const CClubInfo& club) { return club.Name == clubName; });
  co_yield durable();
  if (cb) cb(taken ? E::DUP_CLUBNAME : E::NONE);
}

// The checks run in a fixed order and the first that fails decides the answer; nothing is changed
// before all have passed. Then the club is written to the database, the made-up lists and the
// root.
platform::Routine CPomeloProtocolWithDummy::CreateClub(std::uint32_t clubIcon, std::string clubName,
                                                       std::string clubDesc, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("CreateClub")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  const auto refuse = [&cb](E error) {
    if (cb) cb(error);
  };
  if (clubWaitRunning()) {
    co_yield durable();
    co_return refuse(E::CANT_JOIN_1_DAY);
  }
  if (clubName.empty()) {
    co_yield durable();
    co_return refuse(E::DUP_CLUBNAME);
  }
  if (clubDesc.empty()) {
    co_yield durable();
    co_return refuse(E::BAN_WORD_CLUBDESC);
  }
  if (!IsAcceptableClubName(clubName)) {
    logError("CreateClub", " - Reject, the club name is not a name");
    co_yield durable();
    co_return refuse(E::BAN_WORD_CLUBNAME);
  }
  if (!IsAcceptableClubDesc(clubDesc)) {
    logError("CreateClub", " - Reject, the club description is not a description");
    co_yield durable();
    co_return refuse(E::BAN_WORD_CLUBDESC);
  }
  CDummyDB& db = DB();
  const std::uint32_t price = shared().CLUB_CREATE_GOLD_PRICE;
  std::uint32_t& gold = db.userInfo.Point(PointKind::GOLD);
  // Gold equal to the price is enough. No yield may come between this test and the deduction
  // below, or another operation could spend the same gold in the meantime.
  if (gold < price) {
    co_yield durable();
    co_return refuse(E::NotEnoughGold);
  }

  // The root is about to get a new club; this keeps the last changes to the old one in its made-up
  // slot before the link is cut.
  pullRootClub();
  const CMyUserInfo& user = m_client->MyUserInfo();
  const std::vector<CClubMember> members{myMember(false)};
  CDummyUserClubInfo_DB& club = db.userClubInfo;
  club.ClubID = kCreatedClubID;
  club.LeaderAuthID = myAuthID();
  club.IconUID = clubIcon;
  club.Name = clubName;
  club.Desc = clubDesc;
  club.SetMember(members);
  club.TotalScore = StageScore(user.MatchStage);
  const CClubInfo record = club.ToClubInfo();
  m_dummyClubRank.push_back(summaryOf(record));
  m_dummySimpleClubs.push_back(summaryOf(record));
  m_dummyClubs.push_back(record);

  // The root keeps a club of its own: the copy above is not it.
  m_rootClubSlot.reset();
  CClubInfo& root = m_client->MyClubInfo();
  root.ClubID = kCreatedClubID;
  root.LeaderAuthID = myAuthID();
  root.IconUID = clubIcon;
  root.Name = clubName;
  root.Desc = clubDesc;
  root.Member = members;
  root.TotalScore = club.TotalScore;

  gold -= price;
  m_client->MyPoints().SetWithoutDirty(PointKind::GOLD, gold);
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::EditClub(std::uint32_t clubUID, std::uint32_t clubIcon,
                                                     std::string clubDesc, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("EditClub")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  if (clubDesc.empty()) {
    co_yield durable();
    if (cb) cb(E::BAN_WORD_CLUBDESC);
    co_return;
  }
  if (!IsAcceptableClubDesc(clubDesc)) {
    logError("EditClub", " - Reject, the club description is not a description");
    co_yield durable();
    if (cb) cb(E::BAN_WORD_CLUBDESC);
    co_return;
  }
  // Brings the root's own changes into the made-up club first; otherwise the push below would
  // overwrite them with older data.
  pullRootClub();
  if (CClubInfo* club = firstClubWithID(clubUID)) {
    club->IconUID = clubIcon;
    club->Desc = clubDesc;
    pushRootClub();
  }
  CDummyUserClubInfo_DB& mine = DB().userClubInfo;
  CClubInfo& root = m_client->MyClubInfo();
  if (mine.IconUID != clubIcon) {
    mine.IconUID = clubIcon;
    root.IconUID = clubIcon;
  }
  if (mine.Desc != clubDesc) {
    mine.Desc = clubDesc;
    root.Desc = clubDesc;
  }
  // The edits just above went to the root directly, so a linked made-up club has to take them over
  // too.
  pullRootClub();
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::FindClub(std::string clubName,
                                                     VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb) {
  co_yield latency();
  if (!IsAcceptableClubName(clubName)) {
    logError("FindClub", " - Reject, the club name is not a name");
    co_yield durable();
    if (cb) cb(nullptr, E::BAN_WORD_CLUBNAME);
    co_return;
  }
  const auto it = std::find_if(m_dummySimpleClubs.begin(), m_dummySimpleClubs.end(),
                               [&](const CClubSimpleInfo& club) { return club.ClubName == clubName; });
  if (it == m_dummySimpleClubs.end()) {
    co_yield durable();
    if (cb) cb(nullptr, E::NOT_FOUND_CLUB);
    co_return;
  }
  // Copied because the list may be drawn anew while durable() waits, leaving the iterator
  // dangling. The callback gets a pointer to this local copy, valid only until the routine ends.
  const CClubSimpleInfo found = *it;
  co_yield durable();
  if (cb) cb(&found, E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::JoinClub(std::uint32_t clubUID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("JoinClub")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  pullRootClub();
  std::size_t slot = 0;
  CClubInfo* club = lastClubWithID(clubUID, &slot);
  E error = E::NONE;
  // The first reason that applies is the answer: an unknown club comes before already having one,
  // then the waiting time, and a full club comes last. The null test must stay first, as the last
  // one reads club->Member.
  if (club == nullptr) {
    error = E::NOT_EXIST_CLUB;
  } else if (DB().userClubInfo.ClubID != 0) {
    error = E::ALREADY_HAS_CLUB;
  } else if (clubWaitRunning()) {
    error = E::CANT_JOIN_1_DAY;
  } else if (club->Member.size() >= static_cast<std::size_t>(kClubMemberLimit)) {
    error = E::CLUB_MAX_USER_NUM;
  }
  if (error != E::NONE) {
    co_yield durable();
    if (cb) cb(error);
    co_return;
  }
  CClubMember member = myMember(true);
  club->TotalScore = Plus(club->TotalScore, member.Score);
  club->Member.push_back(std::move(member));
  // The saved copy and the shared one are both taken after the user is in the list; ShowClubDetail
  // treats a root club without the user as lost.
  DB().userClubInfo.SetClubInfo(*club);
  shareRootClub(slot);
  __dummuResetClubEventScheduleInfo();
  m_client->MyClubEventScheduleInfo() = DB().userClubEventScheduleInfo.ToInfo();
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::WithdrawClub(VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("WithdrawClub")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  CDummyDB& db = DB();
  // The club left is forgotten first, so the clubs made again may reuse its id.
  db.userClubInfo.Clear();
  __dummyClub(kMadeUpClubCount);
  db.userInfo.ClubLeaveStamp = now();
  m_client->MyUserInfo().ClubLeaveStamp = ToUtcStamp(db.userInfo.ClubLeaveStamp);
  m_client->MyClubInfo() = db.userClubInfo.ToClubInfo();
  db.userUserClubEventInfo.Clear();
  clearRootClubEvent();
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

// Only the leader may kick, and not themselves. The member is then removed from each place that
// keeps one: the root, the made-up club with its summaries and hearts, and the database.
platform::Routine CPomeloProtocolWithDummy::KickClubUser(std::string kickUserUID, VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("KickClubUser")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  pullRootClub();
  CClubInfo& root = m_client->MyClubInfo();
  const auto member = std::find_if(root.Member.begin(), root.Member.end(),
                                   [&](const CClubMember& m) { return m.AuthID == kickUserUID; });
  E error = E::NONE;
  if (myAuthID() != root.LeaderAuthID) {
    error = E::NOT_AUTHORITY_KICK;
  } else if (kickUserUID == root.LeaderAuthID) {
    error = E::BAN_KICK_LEADER;
  } else if (member == root.Member.end()) {
    error = E::NOT_IN_OUR_CLUB;
  }
  if (error != E::NONE) {
    co_yield durable();
    if (cb) cb(error);
    co_return;
  }
  const std::uint32_t score = member->Score;
  const std::uint32_t clubID = root.ClubID;
  root.TotalScore = Less(root.TotalScore, score);
  root.Member.erase(member);
  // The made-up club the root stands for has lost the member already.
  pullRootClub();
  // For a linked club the member is gone already and only summaries and hearts change; for a club
  // the root merely has a copy of, such as one the user created, this step removes the member from
  // the made-up list.
  __dummyKickClubMembar(clubID, kickUserUID);
  pushRootClub();
  CDummyUserClubInfo_DB& mine = DB().userClubInfo;
  const auto stored = std::find_if(mine.Member.begin(), mine.Member.end(),
                                   [&](const CDummyUserClubMembar_DB& m) { return m.AuthID == kickUserUID; });
  if (stored != mine.Member.end()) mine.Member.erase(stored);
  mine.TotalScore = Less(mine.TotalScore, score);
  save();
  co_yield durable();
  if (cb) cb(E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::RecommendClubList(
    VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  co_yield latency();
  if (m_dummyClubs.empty()) __dummyClub(kMadeUpClubCount);
  co_yield durable();
  if (cb) cb(m_dummySimpleClubs, E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::ShowClubDetail(std::uint32_t clubUID,
                                                           VoidDelegate<const CClubInfo*, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("ShowClubDetail")) {
    co_yield durable();
    if (cb) cb(nullptr, E::Unknown);
    co_return;
  }
  pullRootClub();
  std::size_t slot = 0;
  // Set only if the club came from the list; it later decides whether the root is linked to a slot
  // or given a plain copy.
  std::optional<std::size_t> inList;
  std::optional<CClubInfo> found;
  if (CClubInfo* club = lastClubWithID(clubUID, &slot)) {
    __dummyUpdateMyMember(*club);
    inList = slot;
    found = *club;
  } else {
    __dummyClub(kMadeUpClubCount);
    if (DB().userClubInfo.ClubID != 0) {
      addMyClubToMadeUpData();
      // The user's club is answered, whatever id was asked for.
      found = DB().userClubInfo.ToClubInfo();
      __dummyUpdateMyMember(*found);
    }
  }
  if (!found) {
    co_yield durable();
    if (cb) cb(nullptr, E::NOT_FOUND_CLUB);
    co_return;
  }
  if (m_client->MyClubInfo().ClubID == found->ClubID) {
    // Asks the root's own list, before it is replaced below, whether the user is still in the club
    // the root shows; if not, the membership is forgotten on both sides.
    const CClubInfo& root = m_client->MyClubInfo();
    const std::string me = myAuthID();
    const bool member = std::any_of(root.Member.begin(), root.Member.end(),
                                    [&](const CClubMember& m) { return m.AuthID == me; });
    if (!member) {
      resetLostClub();
      co_yield durable();
      if (cb) cb(nullptr, E::NOT_EXIST_MY_CLUB);
      co_return;
    }
    if (inList) {
      shareRootClub(*inList);
    } else {
      // This copy came from the database and stands for no slot, so a later pull must not write it
      // into the list.
      m_rootClubSlot.reset();
      m_client->MyClubInfo() = *found;
    }
  }
  co_yield durable();
  if (cb) cb(&*found, E::NONE);
}

platform::Routine CPomeloProtocolWithDummy::ShowClubRank(
    VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  co_yield latency();
  // With five entries five are handed out, and before the first draw none; without the limit the
  // range below could run past the end.
  const std::size_t shown = std::min(kShownClubRanks, m_dummyClubRank.size());
  std::vector<CClubSimpleInfo> ranks(m_dummyClubRank.begin(),
                                     m_dummyClubRank.begin() + static_cast<std::ptrdiff_t>(shown));
  co_yield durable();
  if (cb) cb(std::move(ranks), E::NONE);
}
