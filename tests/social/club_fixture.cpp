// The scripted club server's answers, out of line: coroutines written in a
// header get a frame type in each file that includes it, which the
// optimised link reads as one type defined apart.
#include "tests/social/club_fixture.h"

#include <utility>

// Plays the server's side of the club operations: each one records its call, takes the next
// scripted answer, waits answerFrames frames and only then calls back. The answer is taken before
// the wait, so overlapping requests to one script are served in the order they started. Where the
// real protocol would change the player's club or event state, that happens just before the
// callback, so the listener already sees the new state. An empty script still costs the wait but
// ends in silence.
platform::Routine ScriptedClubServer::RecommendClubList(VoidDelegate<std::vector<CClubSimpleInfo>, E> cb) {
  calls.push_back("RecommendClubList");
  std::optional<E> a = pop(plain);
  co_yield wait();
  if (a && cb) cb({}, *a);
}

platform::Routine ScriptedClubServer::ShowClubRank(VoidDelegate<std::vector<CClubSimpleInfo>, E> cb) {
  calls.push_back("ShowClubRank");
  auto a = pop(ranks);
  co_yield wait();
  if (a && cb) cb(a->first, a->second);
}

platform::Routine ScriptedClubServer::ShowClubDetail(std::uint32_t id, VoidDelegate<const CClubInfo*, E> cb) {
  calls.push_back("ShowClubDetail " + std::to_string(id));
  auto a = pop(details);
  co_yield wait();
  if (!a) co_return;
  // Only the player's own club is stored; a detail of another club reaches the callback alone.
  if (a->first && a->first->ClubID == PomeloGame::MyClubInfo().ClubID) PomeloGame::MyClubInfo() = *a->first;
  // The pointer leads into this coroutine's frame and is good only during the callback; a listener
  // that keeps the club must copy it. An answer without a club gives null.
  if (cb) cb(a->first ? &*a->first : nullptr, a->second);
}

platform::Routine ScriptedClubServer::ShowClubHeartList(VoidDelegate<std::vector<CClubHeart>, E> cb) {
  calls.push_back("ShowClubHeartList");
  auto a = pop(heartLists);
  co_yield wait();
  // As the protocol does: a lost club is emptied before anyone hears.
  if (a && a->second == E::NOT_EXIST_MY_CLUB) PomeloGame::MyClubInfo() = CClubInfo{};
  if (a && cb) cb(a->first, a->second);
}

platform::Routine ScriptedClubServer::RequestClubHeart(VoidDelegate<const CClubHeart*, E> cb) {
  calls.push_back("RequestClubHeart");
  auto a = pop(heartRequests);
  co_yield wait();
  if (a && cb) cb(a->first ? &*a->first : nullptr, a->second);
}

platform::Routine ScriptedClubServer::GetClubHeart(VoidDelegate<std::uint32_t, E> cb) {
  calls.push_back("GetClubHeart");
  auto a = pop(heartsTaken);
  co_yield wait();
  if (a && cb) cb(a->first, a->second);
}

platform::Routine ScriptedClubServer::GetClubEventRankReward(VoidDelegate<ClubEventRankType, E> cb) {
  calls.push_back("GetClubEventRankReward");
  auto a = pop(rankRewards);
  co_yield wait();
  if (!a) co_return;
  // COUNT or an error leaves the reward flag up, so the reward can be asked for again.
  if (a->second == E::NONE && a->first != ClubEventRankType::COUNT) PomeloGame::MyClubEventInfo().m_hasReward = false;
  if (cb) cb(a->first, a->second);
}

platform::Routine ScriptedClubServer::wait() {
  // Read once, so a test may change answerFrames for its next request without stretching a wait
  // already under way.
  const int frames = answerFrames;
  for (int i = 0; i < frames; ++i) co_yield platform::WaitNextFrame{};
}

platform::Routine ScriptedClubServer::plainAnswer(std::string call, VoidDelegate<E> cb, bool joins) {
  calls.push_back(std::move(call));
  std::optional<E> a = pop(plain);
  co_yield wait();
  // Only create and join pass joins, and with joined unset a success leaves the user's club alone.
  if (a && *a == E::NONE && joins && joined) PomeloGame::MyClubInfo() = *joined;
  if (a && cb) cb(*a);
}

// The script is held by reference across the wait, which works because the queues passed in are
// static members.
platform::Routine ScriptedClubServer::chatAnswer(std::string call, VoidDelegate<E, std::vector<CClubChatInfo>> cb,
                                                 Script<std::pair<std::string, E>>& script) {
  calls.push_back(std::move(call));
  auto a = pop(script);
  co_yield wait();
  // Chat callbacks take the error first, unlike the list operations. The packed text is parsed
  // after the wait, and on an error too.
  if (a && cb) cb(a->second, CPomeloProtocolWithServer::__ParseClubChat(a->first));
}
