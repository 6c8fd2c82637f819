#pragma once
// One request's state, shared by an operation's routine and its reply
// handler, and the common reply handling. Waits on it are named before they
// are yielded: a temporary holding a lambda inside a yield expression is not
// safe with every compiler.
#include <memory>
#include <optional>
#include <utility>

#include "net/protocol/api_server.h"
#include "net/protocol/pomelo_req_error.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/routine/routine.h"

template <class T>
struct ReqState {
  PomeloREQError error = PomeloREQError::NONE;
  bool complete = false;
  std::optional<T> reply;
};

template <class T>
std::shared_ptr<ReqState<T>> NewState() {
  return std::make_shared<ReqState<T>>();
}

template <class T>
platform::WaitUntil Completed(const std::shared_ptr<ReqState<T>>& state) {
  return platform::WaitUntil{[state] { return state->complete; }};
}

// Map a non-zero code (after the operation's own cases), keep the reply on
// success, complete unless the session ends.
template <class T>
void Finish(ReqState<T>& state, T& reply, PomeloREQError mapped) {
  if (reply.err_code == 0) {
    state.reply = std::move(reply);
  } else {
    state.error = mapped;
  }
  state.complete = state.error != PomeloREQError::FORCE_QUIT_GAME;
}

template <class T>
ReplyHandler<T> CommonHandler(std::shared_ptr<ReqState<T>> state) {
  return [state](T& reply) {
    const PomeloREQError mapped =
        reply.err_code == 0 ? PomeloREQError::NONE : CPomeloProtocolWithServer::__GetREQError(reply);
    Finish(*state, reply, mapped);
  };
}

// The common handling, with the operation's own work on an accepted reply
// done first (before the reply is kept).
template <class T, class OnAccepted>
ReplyHandler<T> CommonHandler(std::shared_ptr<ReqState<T>> state, OnAccepted onAccepted) {
  return [state, onAccepted = std::move(onAccepted)](T& reply) {
    if (reply.err_code == 0) {
      onAccepted(reply);
      Finish(*state, reply, PomeloREQError::NONE);
      return;
    }
    Finish(*state, reply, CPomeloProtocolWithServer::__GetREQError(reply));
  };
}
