// Club hearts offline: a member posts a heart request, others give one
// heart each to it (and earn gold), the requester takes what was given.
// The requests live in the heart lists kept in memory for each club; the
// gold and hearts they pay out are saved.
#include <algorithm>
#include <chrono>

#include "net/offline_server/pomelo_protocol_with_dummy.h"

namespace {

using E = PomeloREQError;

// Measured from the stamp of the user's last request, whether or not its hearts were taken.
constexpr auto kHeartRequestWait = std::chrono::hours(4);
constexpr std::uint32_t kHeartsPerRequest = 5;

}  // namespace

// Looks up by the client's current club id, so callers pull the root club first. It never creates
// a list: null means the club has none yet, which ShowClubHeartList uses to tell that the club
// must still join the made-up data.
std::vector<CClubHeart>* CPomeloProtocolWithDummy::myClubHearts() {
  const auto it = m_dummyClubHearts.find(m_client->MyClubInfo().ClubID);
  return it == m_dummyClubHearts.end() ? nullptr : &it->second;
}

// Answers the club's open requests, oldest first. On the first call for a club without a heart
// list it also sets up the club's made-up data, so this read can change and save the database.
platform::Routine CPomeloProtocolWithDummy::ShowClubHeartList(
    VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("ShowClubHeartList")) {
    co_yield durable();
    if (cb) cb({}, E::Unknown);
    co_return;
  }
  pullRootClub();
  const std::uint32_t clubID = m_client->MyClubInfo().ClubID;
  if (clubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb({}, E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  if (myClubHearts() == nullptr) {
    // The club joins the made-up data with five more members, which are
    // saved with it.
    const CClubInfo root = m_client->MyClubInfo();
    m_dummyClubs.push_back(root);
    // Taken right after the push, so it is the index of the copy just added.
    m_rootClubSlot = m_dummyClubs.size() - 1;
    m_dummyClubRank.push_back(summaryOf(root));
    m_dummySimpleClubs.push_back(summaryOf(root));
    __dummyAddClubMembar(clubID);
    std::size_t slot = 0;
    // Looked up again after the members were added, so the saved record takes the club with them
    // and not the copy made before.
    if (const CClubInfo* first = firstClubWithID(clubID, &slot)) {
      DB().userClubInfo.SetClubInfo(*first);
      shareRootClub(slot);
    }
  }
  std::vector<CClubHeart>* hearts = myClubHearts();
  if (hearts == nullptr) {
    // Indexing the map creates an empty list, so a club still without one answers no requests
    // rather than an error.
    hearts = &m_dummyClubHearts[clubID];
  }
  // Other members' requests that have all their hearts are gone.
  const std::string me = myAuthID();
  // A request with 4 hearts stays and one with 5 goes. The user's own stays even when full, since
  // GetClubHeart still has to find it to pay out what was given.
  std::erase_if(*hearts, [&](const CClubHeart& h) { return h.AuthID != me && h.GiveUser > kHeartsPerRequest - 1; });
  std::stable_sort(hearts->begin(), hearts->end(),
                   [](const CClubHeart& a, const CClubHeart& b) { return a.Stamp < b.Stamp; });
  save();
  co_yield durable();
  if (cb) cb(*hearts, E::NONE);
}

// Posts the user's request or renews the old one in place, so repeated calls leave one request per
// user. The callback gets a pointer to a copy held by this routine, valid only during the call; a
// caller that needs it longer must copy it.
platform::Routine CPomeloProtocolWithDummy::RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("RequestClubHeart")) {
    co_yield durable();
    if (cb) cb(nullptr, E::Unknown);
    co_return;
  }
  pullRootClub();
  const std::uint32_t clubID = m_client->MyClubInfo().ClubID;
  if (clubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb(nullptr, E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  const CMyUserInfo& user = m_client->MyUserInfo();
  std::vector<CClubHeart>& hearts = m_dummyClubHearts[clubID];
  const auto mine =
      std::find_if(hearts.begin(), hearts.end(), [&](const CClubHeart& h) { return h.AuthID == myAuthID(); });
  const DummyTime at = now();
  // The end of the wait still counts as waiting: a request posted at 10:00:00 is refused at
  // 14:00:00 sharp and accepted just after.
  if (mine != hearts.end() && at <= ToDummyTime(mine->Stamp) + kHeartRequestWait) {
    co_yield durable();
    if (cb) cb(nullptr, E::HOURS_CLUB_HEART_REQ);
    co_return;
  }
  CClubHeart* request = nullptr;
  if (mine != hearts.end()) {
    // Renewing drops the old request's hearts not taken yet.
    request = &*mine;
  } else {
    CClubHeart fresh;
    fresh.AuthID = myAuthID();
    fresh.emblemItemUID = user.EmblemID;
    hearts.push_back(std::move(fresh));
    // Taken after the push, which may move the whole vector and would leave an earlier pointer
    // dangling.
    request = &hearts.back();
  }
  request->Stamp = ToUtcStamp(at);
  request->IsGive = false;
  request->RecvHeart = 0;
  request->GiveUser = 0;
  // Copied before the yield, because the list may change or move while the routine is suspended.
  const CClubHeart answer = *request;
  co_yield durable();
  if (cb) cb(&answer, E::NONE);
}

// Gives one heart to the request of the named member and pays the user gold for it. An unknown id,
// or a club without a heart list, answers NOT_IN_OUR_CLUB.
platform::Routine CPomeloProtocolWithDummy::SendClubHeart(std::string requestUserUID,
                                                          VoidDelegate<PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("SendClubHeart")) {
    co_yield durable();
    if (cb) cb(E::Unknown);
    co_return;
  }
  pullRootClub();
  if (m_client->MyClubInfo().ClubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb(E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  std::vector<CClubHeart>* hearts = myClubHearts();
  CClubHeart* request = nullptr;
  if (hearts != nullptr) {
    const auto it = std::find_if(hearts->begin(), hearts->end(),
                                 [&](const CClubHeart& h) { return h.AuthID == requestUserUID; });
    if (it != hearts->end()) request = &*it;
  }
  if (request == nullptr) {
    co_yield durable();
    if (cb) cb(E::NOT_IN_OUR_CLUB);
    co_return;
  }
  // The mark belongs to the request, not to the day: one heart can be given per request, and it is
  // set together with the payment below so a repeated call earns nothing.
  if (request->IsGive) {
    co_yield durable();
    if (cb) cb(E::ALREADY_SEND_CLUB_HEART);
    co_return;
  }
  // The count stops at 5, the number at which ShowClubHeartList drops another member's request.
  if (request->GiveUser < kHeartsPerRequest) ++request->GiveUser;
  request->IsGive = true;
  std::uint32_t& gold = DB().userInfo.Point(PointKind::GOLD);
  // Added in 64 bits and capped, so gold near the 32-bit limit stays at the limit instead of
  // wrapping to almost nothing.
  const std::uint64_t paid = std::uint64_t{gold} + shared().SEND_CLUB_HEART_GOLDPOINT;
  gold = paid > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(paid);
  UserPointContainer& points = m_client->MyPoints();
  points.ClearDirty();
  // Writes the new total, not the amount earned, so the client's gold equals the saved gold.
  points.SetWithoutDirty(PointKind::GOLD, gold);
  // Counting the mission saves the whole database, the gold with it.
  __UPDATE_PM_SendClubHeart();
  co_yield durable();
  if (cb) cb(E::NONE);
}

// Moves given hearts from the user's request to the user's points, as many as fit under the
// maximum. What does not fit stays on the request for a later call, until a renewal resets it.
platform::Routine CPomeloProtocolWithDummy::GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  co_yield latency();
  if (!requireDB("GetClubHeart")) {
    co_yield durable();
    if (cb) cb(0, E::Unknown);
    co_return;
  }
  pullRootClub();
  if (m_client->MyClubInfo().ClubID == 0) {
    resetLostClub();
    co_yield durable();
    if (cb) cb(0, E::NOT_EXIST_MY_CLUB);
    co_return;
  }
  std::vector<CClubHeart>* hearts = myClubHearts();
  CClubHeart* mine = nullptr;
  if (hearts != nullptr) {
    const std::string me = myAuthID();
    const auto it = std::find_if(hearts->begin(), hearts->end(), [&](const CClubHeart& h) { return h.AuthID == me; });
    if (it != hearts->end()) mine = &*it;
  }
  // No request of the user: nothing was given to take.
  if (mine == nullptr) {
    co_yield durable();
    if (cb) cb(0, E::EXPIRY_CLUB_HEART_INFO);
    co_return;
  }
  // RecvHeart is the running total taken and GiveUser the total given, so their difference is what
  // still waits. Equal counts mean nothing is left to take.
  if (mine->RecvHeart >= mine->GiveUser) {
    co_yield durable();
    if (cb) cb(mine->RecvHeart, E::EXPIRY_CLUB_HEART_INFO);
    co_return;
  }
  const std::uint32_t max = shared().MAX_HEART;
  const std::uint32_t current = m_client->MyPoints().Get(PointKind::HEART);
  // Must come before the subtraction below: the counts are unsigned, and holding more than the
  // maximum would wrap to a huge amount of room.
  if (current >= max) {
    co_yield durable();
    if (cb) cb(mine->RecvHeart, E::HEART_IS_MAX);
    co_return;
  }
  // The smaller of free room and waiting hearts. With a maximum of 5, 3 held, 4 given and 1 taken,
  // it is min(2, 3) = 2; RecvHeart becomes 3 and one heart is left waiting.
  const std::uint32_t add = std::min(max - current, mine->GiveUser - mine->RecvHeart);
  mine->RecvHeart += add;
  // The callback gets the total taken from this request, 3 in that example, not the 2 just added.
  // Keeping it by value means the pointer into the list is not needed after the yield.
  const std::uint32_t taken = mine->RecvHeart;
  __applyPoint(PointKind::HEART, add);
  // Counting the mission saves the whole database, the hearts with it.
  __UPDATE_PM_GetClubHeart();
  co_yield durable();
  if (cb) cb(taken, E::NONE);
}
