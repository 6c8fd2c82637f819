// The account, patch-version, day-change and stage-list operations.
#include <memory>
#include <stdexcept>

#include "net/protocol/api_server.h"
#include "net/protocol/content_version.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/pomelo_rpc.h"
#include "net/protocol/protocol_dialogs.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/core/log.h"

namespace {

using Root = ProtocolGameRoot;

// Returns null both when no auth handle is installed and when the handle has no current user, so
// callers need only one null test. The pointer is borrowed: the operations below read AuthID from
// it before their first suspension and do not touch it afterwards.
const AuthUser* SignedInUser() {
  const IAuthHandle* auth = PomeloRPC::HAuth();
  return auth != nullptr ? auth->CurrentUser() : nullptr;
}

APIServer* Server() { return APIServer::DInst(); }

}  // namespace

// Both arguments are ignored; this protocol takes nothing from the config.
void CPomeloProtocolWithServer::Setup(const CDBProtocolConfig&, bool) {}

// Finishes synchronously: cb receives true before this returns, and no path here reports false.
void CPomeloProtocolWithServer::Startup(VoidDelegate<bool> cb) {
  m_valid = true;
  APIServer::__SelfSpawn("APIServer");
  if (cb) cb(true);
}

// Maps a zero-based stage to a one-based page of 100 stages. The subtraction keeps exact multiples
// on the earlier page: stage 99 gives next = 100, 1 - 1 = 0, page 1, while stage 100 gives next =
// 101, 1 - 0 = 1, page 2. The clamp matters for stage -1, where next = 0 would otherwise produce
// page 0.
int CPomeloProtocolWithServer::MatchListPage(int matchStage) {
  const int next = matchStage + 1;
  return std::max(0, next / 100 - (next % 100 == 0 ? 1 : 0)) + 1;
}

// Contains no co_ keyword, so it is a plain function and the exception leaves at the call itself,
// not when a routine is resumed. cb is never invoked. The next three lookups behave the same way.
platform::Routine CPomeloProtocolWithServer::GetUserPublic(std::string, VoidDelegate<bool, const UserPB_DB*>) {
  throw std::logic_error("CPomeloProtocolWithServer.GetUserPublic: not implemented");
}

platform::Routine CPomeloProtocolWithServer::GetUserPrivate(std::string, VoidDelegate<bool, const UserPP_DB*>) {
  throw std::logic_error("CPomeloProtocolWithServer.GetUserPrivate: not implemented");
}

platform::Routine CPomeloProtocolWithServer::GetUserItems(std::string, VoidDelegate<bool, std::vector<ItemInfo>>) {
  throw std::logic_error("CPomeloProtocolWithServer.GetUserItems: not implemented");
}

platform::Routine CPomeloProtocolWithServer::GetUserItem(std::string, std::uint32_t,
                                                         VoidDelegate<bool, const Item_DB*>) {
  throw std::logic_error("CPomeloProtocolWithServer.GetUserItem: not implemented");
}

// Reports success without sending any request. The co_return is what makes the body a coroutine,
// since nothing here suspends.
platform::Routine CPomeloProtocolWithServer::SyncPoints(VoidDelegate<bool> cb) {
  if (cb) cb(true);
  co_return;
}

platform::Routine CPomeloProtocolWithServer::GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) {
  auto state = NewState<DoGetPatchVersionOutput>();
  Server()->DoGetPatchVersion(CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  // A missing reply becomes an empty string and goes through the same check as a received one, so
  // reply is never dereferenced when absent.
  const std::string version = state->reply ? state->reply->patch_ver : std::string();
  if (!IsContentVersion(version)) {
    // It would go into content addresses as it stands: refused like a
    // reply that cannot be read, and never handed on. This is the one line
    // of the refusal; the caller learns of it by getting no answer.
    platform::Log::Error(
        "[Pomelo] CPomeloProtocolWithServer.GetPatchVersion(): reply.patch_ver: not a version (numbers and dots), "
        "the reply cannot be used: \"" + version.substr(0, 64) + "\"");
    ProtocolDialogs::SystemErrorMsg("#ID_ERROR_INVALID_PATCH_DATA");
    co_return;
  }
  if (cb) cb(version, state->error);
}

// Without a signed-in user the answer is Unknown and no request is sent; otherwise cb gets
// whatever error the common handler left in state.
platform::Routine CPomeloProtocolWithServer::HasAccount(VoidDelegate<PomeloREQError> cb) {
  const AuthUser* user = SignedInUser();
  if (user == nullptr) {
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  auto state = NewState<DoHasAccountOutput>();
  Server()->DoHasAccount(user->AuthID, CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// nickname is taken by value because a coroutine keeps its own copy of such parameters across
// suspensions. An empty nickname or AuthID is turned away with Unknown before any request.
platform::Routine CPomeloProtocolWithServer::CreateUser(std::string nickname, VoidDelegate<PomeloREQError> cb) {
  const AuthUser* user = SignedInUser();
  if (user == nullptr || user->AuthID.empty() || nickname.empty()) {
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Stored before the request goes out, so it stays set even if the server then refuses the
  // nickname.
  Root::MyUserInfo().AuthID = user->AuthID;
  auto state = NewState<DoCreateUserOutput>();
  // Codes 10 and 11 are translated here, so they reach cb as distinct nickname errors and do not
  // pass through __GetREQError. Every other non-zero code takes the shared mapping.
  Server()->DoCreateUser(user->AuthID, nickname, [state](DoCreateUserOutput& reply) {
    PomeloREQError mapped = PomeloREQError::NONE;
    if (reply.err_code == 11) {
      mapped = PomeloREQError::BAN_WORD_NICKNAME;
    } else if (reply.err_code == 10) {
      mapped = PomeloREQError::DUP_NICKNAME;
    } else if (reply.err_code != 0) {
      mapped = __GetREQError(reply);
    }
    Finish(*state, reply, mapped);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error == PomeloREQError::NONE && state->reply) {
    bool applied = false;
    // The address of a local is usable here because locals live in the coroutine frame, which
    // persists while the nested routine runs. The reply is moved out, so only state->error may be
    // read from state afterwards.
    co_yield __loginUserDataSetting(std::move(*state->reply), &applied);
    if (!applied) co_return;  // the fatal path has the player now
  }
  if (cb) cb(state->error);
}

// Runs in a fixed order: the login request, applying the user data, then fetching the stage page.
// The page number and the completed stage both come from MatchStage, so the list cannot be
// requested before the user data is applied. cb gets false on a failed step, except when applying
// the data fails: then it is not called.
platform::Routine CPomeloProtocolWithServer::Login(VoidDelegate<bool> cb) {
  const AuthUser* user = SignedInUser();
  if (user == nullptr) {
    if (cb) cb(false);
    co_return;
  }
  Root::MyUserInfo().AuthID = user->AuthID;
  auto state = NewState<DoLoginOutput>();
  Server()->DoLogin(user->AuthID, CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (state->error != PomeloREQError::NONE || !state->reply) {
    if (cb) cb(false);
    co_return;
  }
  bool applied = false;
  co_yield __loginUserDataSetting(std::move(*state->reply), &applied);
  if (!applied) co_return;  // the fatal path has the player now

  const int page = MatchListPage(Root::MyUserInfo().MatchStage);
  struct ListResult {
    bool answered = false;
    PomeloREQError error = PomeloREQError::NONE;
    CMatchListData list;
  };
  // Shared with the callback, so the result stays valid whenever the answer arrives.
  auto result = std::make_shared<ListResult>();
  IPomeloProtocol* req = PomeloRPC::REQ();
  // Goes through the installed protocol when there is one, which may be a different implementation
  // of GetMatchList; otherwise this object serves the call.
  IPomeloProtocol& protocol = req != nullptr ? *req : *this;
  platform::Routine listRoutine = protocol.GetMatchList(page, [result](PomeloREQError error, CMatchListData list) {
    result->answered = true;
    result->error = error;
    result->list = std::move(list);
  });
  co_yield std::move(listRoutine);
  // The end of the routine alone does not prove that the callback has run, so the list is read
  // only once answered is set.
  platform::WaitUntil answered{[result] { return result->answered; }};
  co_yield std::move(answered);
  if (result->error != PomeloREQError::NONE) {
    // The caller waits for an answer: the box explains, and the login
    // reports failure once it is confirmed.
    auto confirmed = std::make_shared<bool>(false);
    ProtocolDialogs::MessageBoxFormat("#ID_MSG_SYSTEM_ERR", {ToString(result->error)},
                                      [confirmed] { *confirmed = true; });
    platform::WaitUntil pressed{[confirmed] { return *confirmed; }};
    co_yield std::move(pressed);
    if (cb) cb(false);
    co_return;
  }
  CMyUserInfo& me = Root::MyUserInfo();
  const int inPage = static_cast<int>(result->list.m_matches.size());
  // When the stage's position in its page lies past the entries received, the completed stage
  // steps back by one. With MatchStage 42 and 40 entries, 42 >= 40 gives 41; with 100 entries it
  // stays 42.
  me.CompletedMatchStage = (me.MatchStage % 100) >= inPage ? me.MatchStage - 1 : me.MatchStage;
  if (cb) cb(true);
}

// Takes no callback, so the caller learns only that the routine ended; state->error is not passed
// on.
platform::Routine CPomeloProtocolWithServer::WithdrawAccount() {
  auto state = NewState<BaseOutput>();
  Server()->DoWithdraw(CommonHandler(state));
  auto completed = Completed(state);
  co_yield std::move(completed);
}

// The handler applies the whole daily reset before setting complete, so cb sees the new day's data
// already in place.
platform::Routine CPomeloProtocolWithServer::CheckChangeDate(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoCheckMidnightOutput>();
  Server()->DoCheckMidnight([state](DoCheckMidnightOutput& reply) {
    // Code 83 still carries a midnight time, so the change date is refreshed, but none of the
    // daily resets below run.
    if (reply.err_code == 83) {
      __UpdateChangeDate(reply.dt_midnight);
      state->error = PomeloREQError::NOT_YET_CHANGE_DATE;
      state->complete = true;
      return;
    }
    if (reply.err_code != 0) {
      state->error = __GetREQError(reply);
      // FORCE_QUIT_GAME leaves complete false, so this handler does not mark the operation as
      // finished; other errors do and are handed to cb.
      state->complete = state->error != PomeloREQError::FORCE_QUIT_GAME;
      return;
    }
    __UpdateChangeDate(reply.dt_midnight);
    __UpdateAttendanceBasic(reply.attendance_data);
    __UpdateAttendanceEvent(reply.evt_attendance_data);
    Root::MyUserInfo().RemainWitchCount = reply.remain_catch_num;
    __UpdateQueensBuff(reply.queens_buff_data);
    Managers().PomeloMission.ResetDaily();
    if (reply.is_week_msn_reset == 1) Managers().PomeloMission.ResetWeek();
    Managers().PomeloMission.ResetAllEventDaily();
    // Dirty marks are cleared first, and the ticket count from the server is then written without
    // setting a new one.
    Root::MyPoints().ClearDirty();
    Root::MyPoints().SetWithoutDirty(PointKind::FAVOR_MISSION, reply.fm_race_ticket);
    __SetClubEventSchedule(reply.club_evt_data);
    __SetClubEventRank(reply.club_evt_rank_data);
    const PomeloSharedData* shared = Root::SharedData();
    // Falls back to the default member value when no shared data is loaded.
    Root::MyADInfo().m_townViewCount = shared != nullptr ? shared->MAX_AD_TOWN_VIEW : PomeloSharedData{}.MAX_AD_TOWN_VIEW;
    GameRoot().ResetEverydayEvent();
    GameRoot().ResetRouletteEvent();
    state->complete = true;
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::CheckAttendanceBasic(VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoCheckAttendanceOutput>();
  Server()->DoCheckAttendance([state](DoCheckAttendanceOutput& reply) {
    // Attendance and resources change only on code 0, and before Finish is handed the reply; an
    // error leaves both as they were.
    if (reply.err_code == 0) {
      __UpdateAttendanceBasic(reply.attendance_data);
      __UpdateChangeRes(reply.change_res);
    }
    const PomeloREQError mapped = reply.err_code == 0 ? PomeloREQError::NONE : __GetREQError(reply);
    Finish(*state, reply, mapped);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

// The int argument is unnamed and unused: the request carries no event selector, and the reply's
// data is applied as a whole.
platform::Routine CPomeloProtocolWithServer::CheckAttendanceEvent(int, VoidDelegate<PomeloREQError> cb) {
  auto state = NewState<DoCheckEvtAttendanceOutput>();
  Server()->DoCheckEvtAttendance([state](DoCheckEvtAttendanceOutput& reply) {
    if (reply.err_code == 0) {
      __UpdateAttendanceEvent(reply.evt_attendance_data);
      __UpdateChangeRes(reply.change_res);
    }
    const PomeloREQError mapped = reply.err_code == 0 ? PomeloREQError::NONE : __GetREQError(reply);
    Finish(*state, reply, mapped);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::SyncMagicSpheres(std::string strStamp, std::uint32_t remainVal,
                                                              std::uint32_t consumeVal,
                                                              VoidDelegate<PomeloREQError> cb) {
  // Text that does not parse as a date ends here with a warning and Unknown, before anything is
  // sent.
  const auto stamp = packed::ParseDate(strStamp);
  if (!stamp) {
    platform::Log::Warning("[Pomelo] SyncMagicSpheres(): Reject, not a date '" + strStamp + "'.");
    if (cb) cb(PomeloREQError::Unknown);
    co_return;
  }
  // Rebuilt from the parsed value, so the server receives FormatDate's form and not the caller's
  // own spelling.
  const std::string wire = packed::FormatDate(*stamp);
  auto state = NewState<DoSyncMagicSpheresOutput>();
  Server()->DoSyncMagicSpheres(wire, remainVal, consumeVal, [state](DoSyncMagicSpheresOutput& reply) {
    if (reply.err_code == 0) __UpdateMagicSphereStamp(reply.dt_ms_full, reply.ms_ex_num);
    const PomeloREQError mapped = reply.err_code == 0 ? PomeloREQError::NONE : __GetREQError(reply);
    Finish(*state, reply, mapped);
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  if (cb) cb(state->error);
}

platform::Routine CPomeloProtocolWithServer::GetMatchList(int page, VoidDelegate<PomeloREQError, CMatchListData> cb) {
  auto state = NewState<DoGetMatchListOutput>();
  Server()->DoGetMatchList(page, [state](DoGetMatchListOutput& reply) {
    // Every code is the caller's to judge: no shared mapping, no dialog.
    state->error = reply.err_code == 0 ? PomeloREQError::NONE : PomeloREQError::Unknown;
    // The reply is kept only on success, so its presence below is the sign that there is data to
    // copy.
    if (reply.err_code == 0) state->reply = std::move(reply);
    state->complete = true;
  });
  auto completed = Completed(state);
  co_yield std::move(completed);
  CMatchListData list;
  if (state->reply) {
    list.m_curMatchStage = state->reply->cur_match_stage;
    list.m_currentPage = state->reply->current_page;
    list.m_totalPage = state->reply->total_page;
    list.m_matches = state->reply->matches;
    list.m_TotalStar = state->reply->total_star;
  }
  // On failure cb still runs, with Unknown and a default-constructed list, so callers must test
  // the error before using the list.
  if (cb) cb(state->error, std::move(list));
}
