// The club operations of the game server: name check, create, edit, find,
// join, leave, removing a member, the recommendations, a club's detail,
// the global ranking and the club's heart exchange. Each applies its reply
// to the game root before its callback runs.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "net/protocol/packed_text.h"
#include "net/protocol/social_op_support.h"

using namespace social_ops;

namespace {

using E = PomeloREQError;
using Root = ProtocolGameRoot;

// Used for the search, the recommendations and the ranking alike, so a field added to the simple
// club record has to be filled here once.
CClubSimpleInfo ToSimple(const packed::ClubSimpleEntry& e) {
  CClubSimpleInfo info;
  info.ClubID = e.id;
  info.IconUID = e.icon;
  info.ClubName = e.name;
  info.MemberCount = e.members;
  info.TotalScore = e.score;
  return info;
}

}  // namespace

// Clears the club together with its event and schedule, so that no event of a former club stays
// visible. It is used after leaving and wherever the server answers that the player has no club.
void CPomeloProtocolWithServer::__ResetLostClub() {
  GameRoot().SetClubInfo(CClubInfo{});
  GameRoot().ClearClubEventInfo();
  GameRoot().ClearClubEventScheduleInfo();
}

// The name is taken by value because the routine outlives the call: the copy lives in the
// coroutine frame across the waits. A refused name is answered locally, one frame later, with the
// same error kind a caller handles for banned words.
platform::Routine CPomeloProtocolWithServer::CheckClubName(std::string clubName, VoidDelegate<PomeloREQError> cb) {
  if (Refused("CheckClubName", "club name", clubName)) {
    co_yield platform::WaitNextFrame{};
    if (cb) cb(E::BAN_WORD_CLUBNAME);
    co_return;
  }
  auto state = NewState<DoCheckClubNameOutput>();
  Server()->DoCheckClubName(clubName, CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::CreateClub(std::uint32_t clubIcon, std::string clubName,
                                                        std::string clubDesc, VoidDelegate<PomeloREQError> cb) {
  // The name is tested first and its result kept, so that the error can tell which text was at
  // fault. If both are bad, the name is reported and the description is not tested.
  const bool badName = Refused("CreateClub", "club name", clubName);
  if (badName || Refused("CreateClub", "club description", clubDesc)) {
    co_yield platform::WaitNextFrame{};
    if (cb) cb(badName ? E::BAN_WORD_CLUBNAME : E::BAN_WORD_CLUBDESC);
    co_return;
  }
  auto state = NewState<DoCreateClubOutput>();
  Server()->DoCreateClub(clubIcon, clubName, clubDesc, Applying(state, [](DoCreateClubOutput& reply) {
                           __UpdateClubData(reply.club_detail);
                           // The reply gives the new balance, not the price. With 500 gold cached
                           // and a reply of 300, the cache becomes 300. Setting it without the
                           // dirty mark keeps a value that came from the server from counting as a
                           // local change.
                           Root::MyPoints().SetWithoutDirty(PointKind::GOLD, reply.cur_gold_num);
                         }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The first argument is ignored: the edit goes to the player's own club, and the request carries
// only the icon and the description.
platform::Routine CPomeloProtocolWithServer::EditClub(std::uint32_t, std::uint32_t clubIcon, std::string clubDesc,
                                                      VoidDelegate<PomeloREQError> cb) {
  if (Refused("EditClub", "club description", clubDesc)) {
    co_yield platform::WaitNextFrame{};
    if (cb) cb(E::BAN_WORD_CLUBDESC);
    co_return;
  }
  auto state = NewState<BaseOutput>();
  // The reply brings no club data, so the values sent are copied into the handler and written to
  // the cached club once the server has accepted them. A failed edit leaves the cache untouched.
  Server()->DoEditClub(clubIcon, clubDesc, Applying(state, [clubIcon, clubDesc](BaseOutput&) {
                         CClubInfo& club = Root::MyClubInfo();
                         club.IconUID = clubIcon;
                         club.Desc = clubDesc;
                       }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::FindClub(std::string clubName,
                                                      VoidDelegate<const CClubSimpleInfo*, PomeloREQError> cb) {
  // No club is named with a separator: nothing to find.
  if (Refused("FindClub", "club name", clubName)) {
    co_yield platform::WaitNextFrame{};
    if (cb) cb(nullptr, E::NOT_FOUND_CLUB);
    co_return;
  }
  auto state = NewState<DoFindClubOutput>();
  // The optional separates "nothing found" from a club with default values. It is shared with the
  // reply handler, which fills it from the first entry of the answer.
  auto found = std::make_shared<std::optional<CClubSimpleInfo>>();
  Server()->DoFindClub(clubName, Applying(state, [found](DoFindClubOutput& reply) {
                         const auto entries = packed::DecodeClubSimpleList(reply.club_data_s);
                         if (!entries.empty()) *found = ToSimple(entries.front());
                       }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // The pointer leads into the shared optional, which may be gone once this routine ends, so a
  // receiver that needs the club later must copy it. It can be null even without an error, when
  // the server's list is empty; test the pointer as well as the error.
  if (cb) cb(*found ? &**found : nullptr, state->error);
}

platform::Routine CPomeloProtocolWithServer::JoinClub(std::uint32_t clubUID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoJoinClubOutput>();
  // Joining brings the club and its event schedule in one reply. Both are stored before the
  // callback, so a screen opened from there can read them from the game root.
  Server()->DoJoinClub(clubUID, Applying(state, [](DoJoinClubOutput& reply) {
                         __UpdateClubData(reply.club_detail);
                         __SetClubEventSchedule(reply.club_evt_data);
                       }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::WithdrawClub(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoWithdrawClubOutput>();
  // Nothing is read from the reply. The club is cleared and the moment of leaving is taken from
  // the local UtcNow(), so it marks when the answer was handled rather than a time given by the
  // server.
  Server()->DoWithdrawClub(Applying(state, [](DoWithdrawClubOutput&) {
    __ResetLostClub();
    Root::MyUserInfo().ClubLeaveStamp = UtcNow();
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::KickClubUser(std::string kickUserUID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoKickClubUserOutput>();
  // A second error beside the one in `state`: the server may accept the removal while the cached
  // member list does not contain that user. The callback gets the server's error if there is one,
  // otherwise this one.
  auto error = std::make_shared<E>(E::NONE);
  Server()->DoKickClubUser(kickUserUID, Applying(state, [kickUserUID, error](DoKickClubUserOutput&) {
                             CClubInfo& club = Root::MyClubInfo();
                             const auto it = std::find_if(club.Member.begin(), club.Member.end(),
                                                          [&](const CClubMember& m) { return m.AuthID == kickUserUID; });
                             // Tested before the iterator is used; neither the total nor the list
                             // changes when the member is unknown here.
                             if (it == club.Member.end()) {
                               *error = E::NOT_IN_OUR_CLUB;
                               return;
                             }
                             // Never below zero: a total the cache got wrong is not wrapped round.
                             club.TotalScore -= std::min(club.TotalScore, it->Score);
                             // Comes after the subtraction, because erasing invalidates `it` and
                             // the score is read through it. With a total of 100 and a member
                             // score of 130, 100 is subtracted and the total ends at 0; with a
                             // score of 30 it ends at 70.
                             club.Member.erase(it);
                           }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error != E::NONE ? state->error : *error);
}

platform::Routine CPomeloProtocolWithServer::RecommendClubList(
    VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  auto state = NewState<DoRecommendClubListOutput>();
  // Stays empty if the request fails, so the callback always gets a usable list along with the
  // error.
  auto list = std::make_shared<std::vector<CClubSimpleInfo>>();
  Server()->DoRecommendClubList(Applying(state, [list](DoRecommendClubListOutput& reply) {
    for (const auto& e : packed::DecodeClubSimpleList(reply.arr_club_data_s)) list->push_back(ToSimple(e));
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(std::move(*list), state->error);
}

// The callback's pointer is never null, unlike FindClub's: on an error, or when the reply has no
// detail, it points to a default club. Judge success by the error, and copy the club if it is
// needed after the callback.
platform::Routine CPomeloProtocolWithServer::ShowClubDetail(std::uint32_t clubUID,
                                                            VoidDelegate<const CClubInfo*, PomeloREQError> cb) {
  auto state = NewState<DoClubDetailOutput>();
  auto club = std::make_shared<CClubInfo>();
  Server()->DoClubDetail(clubUID, Applying(
                                      state,
                                      [club](DoClubDetailOutput& reply) {
                                        if (!reply.club_detail) return;
                                        *club = __GetClubInfo(*reply.club_detail);
                                        // Viewing one's own club refreshes it.
                                        const auto parts = packed::Split(reply.club_detail->club_data_s, "_");
                                        // The first field of the club text is its id: "42_..."
                                        // gives 42. An empty or unreadable field gives no id, and
                                        // the cache is left alone.
                                        const auto id = parts.empty() ? std::nullopt : packed::ParseU32(parts[0]);
                                        // Zero is excluded so that a player without a club, whose
                                        // cached id may be 0, does not get a viewed club stored as
                                        // their own.
                                        if (id && *id != 0 && *id == Root::MyClubInfo().ClubID) {
                                          GameRoot().SetClubInfo(*club);
                                        }
                                      },
                                      ResetOnLostClub<DoClubDetailOutput>));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(club.get(), state->error);
}

platform::Routine CPomeloProtocolWithServer::ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, PomeloREQError> cb) {
  auto state = NewState<DoClubRankListOutput>();
  auto list = std::make_shared<std::vector<CClubSimpleInfo>>();
  Server()->DoClubRankList(Applying(state, [list](DoClubRankListOutput& reply) {
    // The ranking text has its own decoder, but its entries convert like those of the other lists.
    // The order of the reply is kept.
    for (const auto& e : packed::DecodeClubRankList(reply.arr_club_global_rank_s)) list->push_back(ToSimple(e));
  }));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(std::move(*list), state->error);
}

platform::Routine CPomeloProtocolWithServer::ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, PomeloREQError> cb) {
  auto state = NewState<DoShowClubHeartListOutput>();
  auto list = std::make_shared<std::vector<CClubHeart>>();
  Server()->DoShowClubHeartList(Applying(
      state,
      [list](DoShowClubHeartListOutput& reply) {
        // The account id is optional. When it is missing, no row counts as the player's own.
        const std::optional<std::string>& me = Root::MyUserInfo().AuthID;
        for (const packed::ClubHeartEntry& e : packed::DecodeClubHearts(reply.arr_club_heart_s)) {
          CClubHeart heart;
          heart.emblemItemUID = e.emblem;
          heart.NickName = e.nickname;
          heart.AuthID = e.authId;
          heart.Stamp = e.stamp;
          heart.GiveUser = e.giveUsers;
          heart.IsGive = e.given;
          // The reply has one heart total, and it belongs to the player. With a total of 3, the
          // player's own row gets 3 and each other row gets 0.
          heart.RecvHeart = me && e.authId == *me ? reply.all_take_heart_num : 0;
          list->push_back(std::move(heart));
        }
      },
      ResetOnLostClub<DoShowClubHeartListOutput>));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(std::move(*list), state->error);
}

platform::Routine CPomeloProtocolWithServer::RequestClubHeart(VoidDelegate<const CClubHeart*, PomeloREQError> cb) {
  auto state = NewState<DoRequestClubHeartOutput>();
  // Remains empty unless the request succeeds, and the callback then gets a null pointer.
  auto request = std::make_shared<std::optional<CClubHeart>>();
  Server()->DoRequestClubHeart(Applying(
      state,
      [request](DoRequestClubHeartOutput&) {
        // The reply is not read for the new row; it is built from the local profile and clock. The
        // nickname is not filled in here, so a view must take it from elsewhere. As in FindClub,
        // the pointer handed on is meant for use during the callback.
        const CMyUserInfo& me = Root::MyUserInfo();
        CClubHeart heart;
        heart.AuthID = me.AuthID.value_or(std::string());
        heart.emblemItemUID = me.EmblemID;
        heart.Stamp = UtcNow();
        *request = std::move(heart);
      },
      ResetOnLostClub<DoRequestClubHeartOutput>));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(*request ? &**request : nullptr, state->error);
}

platform::Routine CPomeloProtocolWithServer::SendClubHeart(std::string requestUserUID, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoSendClubHeartOutput>();
  Server()->DoSendClubHeart(requestUserUID, Applying(
                                                state,
                                                [](DoSendClubHeartOutput& reply) {
                                                  // Sending a heart changes the player's gold, and the
                                                  // reply holds the resulting balance, which replaces
                                                  // the cached one instead of being added to it.
                                                  Root::MyPoints().SetWithoutDirty(PointKind::GOLD, reply.cur_gold_num);
                                                },
                                                ResetOnLostClub<DoSendClubHeartOutput>));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::GetClubHeart(VoidDelegate<std::uint32_t, PomeloREQError> cb) {
  auto state = NewState<DoTakeClubHeartOutput>();
  // Zero is what the callback reports on any failure, so a caller can tell "none taken" from an
  // error only by the second argument.
  auto taken = std::make_shared<std::uint32_t>(0);
  Server()->DoTakeClubHeart(Applying(
      state,
      [taken](DoTakeClubHeartOutput& reply) {
        *taken = reply.all_take_heart_num;
        // The heart refill state is replaced by the server's values before the callback runs, so a
        // counter redrawn from there already includes the hearts taken.
        __UpdateHeartStamp(reply.dt_heart_full, reply.hrt_ex_num);
      },
      ResetOnLostClub<DoTakeClubHeartOutput>));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(*taken, state->error);
}
