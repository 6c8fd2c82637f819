#pragma once
// The shared shape of the club, chat, friend, mission, mail and witch-world
// operations: the reply handler applies a success (or an operation's own
// error handling) before the request completes, so the game root's records
// are current when the callback runs; a text the player typed that would
// break its packed form is refused before anything is sent.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "framework/foundation/opal_log.h"
#include "net/protocol/api_server.h"
#include "net/protocol/operation_state.h"
#include "net/protocol/protocol_game_root.h"
#include "net/protocol/protocol_with_server.h"
#include "net/protocol/social_texts.h"
#include "platform/core/clock.h"

namespace social_ops {

inline APIServer* Server() { return APIServer::DInst(); }

inline platform::UtcStamp UtcNow() {
  return std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
}

// `onOk(reply)` on code 0; `onError(mapped, reply)` after the mapping.
template <class T, class OnOk, class OnError>
ReplyHandler<T> Applying(std::shared_ptr<ReqState<T>> state, OnOk onOk, OnError onError) {
  return [state, onOk, onError](T& reply) {
    if (reply.err_code == 0) {
      onOk(reply);
      Finish(*state, reply, PomeloREQError::NONE);
      return;
    }
    const PomeloREQError mapped = CPomeloProtocolWithServer::__GetREQError(reply);
    onError(mapped, reply);
    Finish(*state, reply, mapped);
  };
}

template <class T, class OnOk>
ReplyHandler<T> Applying(std::shared_ptr<ReqState<T>> state, OnOk onOk) {
  return Applying(std::move(state), std::move(onOk), [](PomeloREQError, T&) {});
}

// The lost-club reset on NOT_EXIST_MY_CLUB, nothing on any other error.
template <class T>
void ResetOnLostClub(PomeloREQError error, T&) {
  if (error == PomeloREQError::NOT_EXIST_MY_CLUB) CPomeloProtocolWithServer::__ResetLostClub();
}

// True (with one log line) when `text` holds a separator of the packed form.
inline bool Refused(const char* operation, const char* what, std::string_view text) {
  if (!packed::HoldsSeparator(text)) return false;
  OpalLog::Error(std::string("[Pomelo] CPomeloProtocolWithServer.") + operation + "(): Reject, the " + what +
                 " holds '_' or '@'.");
  return true;
}

}  // namespace social_ops
