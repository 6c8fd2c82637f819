/*
 * Runs sign-in, account linking, sign-out and withdrawal through platform::GameServiceAuth and
 * turns its answers into user state and callbacks. SignIn dispatches through a handler table, and
 * a provider sign-in becomes either a fresh login or a link to the current guest account. Two
 * answers need the player's choice, a pending withdrawal and a provider that belongs to another
 * account; each opens a message box whose buttons finish the request. m_signing is raised before a
 * request and lowered when the service answers, and SignOut refuses while it is up. Service
 * callbacks hold a weak pointer, so late answers cannot touch a destroyed object.
 */
#include "net/protocol/auth_protocol_with_game_service.h"

#include <utility>

#include "framework/app/ui/modal/modal_system.h"
#include "framework/app/ui/modal/msg_box.h"
#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/routine.h"

namespace {

using Auth = platform::GameServiceAuth;

// Without a modal system this and HideBusy do nothing, so FW() is not reached before one exists.
void ShowBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->showING();
}
void HideBusy() {
  if (ModalSystem::__IsExist()) ModalSystem::FW()->hideING();
}

void Answer(const VoidDelegate<bool, std::string>& cb, bool ok, std::string error) {
  if (cb) cb(ok, std::move(error));
}

}  // namespace

// Indexed by the numeric value of AuthProviderType, so the order here must follow the enum: a
// provider with value 2 runs signInGoogle. A new enumerator needs its handler at the same
// position.
const std::array<CAuthProtocolWithGameService::Handler, 5> CAuthProtocolWithGameService::m__signInFuncTable = {
    &CAuthProtocolWithGameService::signInGuest, &CAuthProtocolWithGameService::signInEmail,
    &CAuthProtocolWithGameService::signInGoogle, &CAuthProtocolWithGameService::signInGameCenter,
    &CAuthProtocolWithGameService::signInFacebook};

// Builds the record from all providers mapped to the account, whereas userFromLastProvider puts in
// just the one last used.
AuthUser CAuthProtocolWithGameService::userFromMappingList() {
  AuthUser::Builder user;
  user.setAuthID(Auth::CurrentUserId());
  for (const std::string& provider : Auth::MappedProviders()) user.AddProvider({Auth::ProviderUserId(provider), provider});
  return user.Build();
}

AuthUser CAuthProtocolWithGameService::userFromLastProvider() {
  const std::string last = Auth::LastLoggedInProvider();
  return AuthUser::Builder().setAuthID(Auth::CurrentUserId()).AddProvider({Auth::ProviderUserId(last), last}).Build();
}

void CAuthProtocolWithGameService::Startup(VoidDelegate<bool> cb) {
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  CPomeloRPCHelper::Call([](std::weak_ptr<CAuthProtocolWithGameService> weak, VoidDelegate<bool> cb) -> platform::Routine {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    // The configuration is used up by a successful start, so another Startup without a new
    // m_config answers false, though m_valid stays true from the first.
    if (self == nullptr || !self->m_config) {
      if (cb) cb(false);
      co_return;
    }
    self->m_enableSignInWhenAnonymous = self->m_config->enableSignInWhenAnonymous;
    self->m_config.reset();
    self->m_valid = true;
    if (cb) cb(true);
    co_return;
  }(weak, std::move(cb)));
}

void CAuthProtocolWithGameService::SignIn(SignInParam param) {
  const auto index = static_cast<std::size_t>(param.provider);
  // The size test keeps the table access in range; a negative value would wrap to a huge index and
  // be refused as well.
  if (param.provider == AuthProviderType::APT_COUNT || index >= m__signInFuncTable.size()) {
    Answer(param.callback, false, kSignInUnimplemented);
    return;
  }
  // From here the handler owns the flag and has to see it lowered on each path, or SignOut would
  // go on refusing.
  m_signing = true;
  (this->*m__signInFuncTable[index])(param.callback);
}

void CAuthProtocolWithGameService::signInEmail(const Callback& cb) {
  // No service call follows that could lower the flag later, so it is done here.
  m_signing = false;
  Answer(cb, false, kSignInUnimplemented);
}

void CAuthProtocolWithGameService::login(const std::string& provider, const Callback& cb) {
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  // The provider and callback are captured by value, because the references passed in may be dead
  // by the time the service answers.
  Auth::Login(provider, [weak, provider, cb](const platform::GameServiceError& error, const Auth::MemberInfo& member) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    if (self == nullptr) return;
    self->m_signing = false;
    if (!error.IsSuccess()) return Answer(cb, false, error.message);
    // The login worked, but the account is marked for withdrawal, so no user state is set until
    // the player has chosen in the dialog.
    if (member.HasPendingWithdrawal()) return self->cancelWithdrawalDialog(cb);
    self->m_user = userFromMappingList();
    self->m_isSignIn = true;
    self->m_isAnonymous = provider == Auth::kGuest;
    Answer(cb, true, {});
  });
}

// Takes the busy display down while the player decides and puts it back once they accept.
// Declining and a failed cancellation look alike to the caller: false with an empty text. Only a
// successful cancellation fills in the user and signs in.
void CAuthProtocolWithGameService::cancelWithdrawalDialog(const Callback& cb) {
  HideBusy();
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  const VoidDelegate<> cancel = [weak, cb] {
    ShowBusy();
    Auth::CancelTemporaryWithdrawal([weak, cb](const platform::GameServiceError& error) {
      std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
      if (self == nullptr) return;
      if (!error.IsSuccess()) return Answer(cb, false, {});
      OpalLog::Log("CancelWithdrawal succeeded.");
      self->m_user = userFromLastProvider();
      self->m_isSignIn = true;
      Answer(cb, true, {});
    });
  };
  const VoidDelegate<> decline = [cb] { Answer(cb, false, {}); };
  MsgBox::Builder().SetMessage("#ID_ACCOUNT_DELETE_CANCLE").SetActions({cancel, decline}).Build();
}

// Links instead of logging in only if start-up has succeeded and the last login was a guest one.
// With "google" as the last provider, or none at all, the call goes to login.
void CAuthProtocolWithGameService::providerSignIn(const std::string& provider, const Callback& cb) {
  const std::string last = Auth::LastLoggedInProvider();
  const bool guest = m_valid && !last.empty() && last == Auth::kGuest;
  if (!guest) return login(provider, cb);
  // A guest keeps its account: the provider is linked to it.
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  Auth::AddMapping(provider, [weak, cb](const platform::GameServiceError& error) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    if (self == nullptr) return;
    self->m_signing = false;
    if (error.IsSuccess()) {
      self->m_user = userFromLastProvider();
      self->m_isAnonymous = false;
      return Answer(cb, true, {});
    }
    // The whole error goes along, since it carries the ticket that switchDialog needs to enter the
    // other account.
    if (error.code == Auth::kAlreadyMappedToOtherMember) return self->switchDialog(error, cb);
    Answer(cb, false, error.message);
  });
}

// Offers to move to the account that already owns the provider. The callback gets false in every
// case, so the text tells the outcomes apart: empty when the player declines, the mapping error's
// message when the switch fails, kAlreadyMappedToOtherMember when it succeeds.
void CAuthProtocolWithGameService::switchDialog(const platform::GameServiceError& error, const Callback& cb) {
  HideBusy();
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  // Copies the error, because the button may be pressed long after the reference has ended.
  const VoidDelegate<> change = [weak, error, cb] {
    ShowBusy();
    Auth::ChangeLoginWithForcingMappingTicket(
        error.forcingMappingTicket, [weak, error, cb](const platform::GameServiceError& changed) {
          std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
          if (self == nullptr) return;
          if (!changed.IsSuccess()) return Answer(cb, false, error.message);
          self->m_user = userFromLastProvider();
          self->m_isSignIn = true;
          self->m_isAnonymous = false;
          // Signed in to the other account; the caller knows this text.
          Answer(cb, false, kAlreadyMappedToOtherMember);
        });
  };
  const VoidDelegate<> decline = [cb] { Answer(cb, false, {}); };
  MsgBox::Builder().SetMessage("#ID_ACCOUNT_CALL_DATA").SetActions({change, decline}).Build();
}

void CAuthProtocolWithGameService::SignInForLastLoggedInProvider(VoidDelegate<bool> cb) {
  const std::string last = Auth::LastLoggedInProvider();
  // Finding no character other than spaces and tabs covers both an empty name and a blank one,
  // such as "" or " \t"; either counts as no earlier login.
  if (!m_valid || last.find_first_not_of(" \t") == std::string::npos) {
    if (cb) cb(false);
    return;
  }
  m_signing = true;
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  Auth::LoginWithLastLoggedInProvider([weak, last, cb](const platform::GameServiceError& error, const Auth::MemberInfo&) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    if (self == nullptr) return;
    self->m_signing = false;
    if (!error.IsSuccess()) {
      if (cb) cb(false);
      return;
    }
    self->m_user = userFromMappingList();
    self->m_isSignIn = true;
    // Uses the name read before the request, so the guest test does not depend on what the service
    // reports after the login.
    self->m_isAnonymous = last == Auth::kGuest;
    if (cb) cb(true);
  });
}

void CAuthProtocolWithGameService::AddMapping(AuthProviderType type, VoidDelegate<bool, std::string> cb) {
  std::string provider;
  switch (type) {
    case AuthProviderType::APT_GPGS: provider = "google"; break;
    case AuthProviderType::APT_GAME_CENTER: provider = "iosgamecenter"; break;
    case AuthProviderType::APT_FACEBOOK: provider = "facebook"; break;
    default:
      // Refused before m_signing is raised, so there is nothing to undo. A type with value 1
      // yields "AddMapping: provider type 1 is not supported".
      Answer(cb, false, "AddMapping: provider type " + std::to_string(static_cast<int>(type)) + " is not supported");
      return;
  }
  m_signing = true;
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  Auth::AddMapping(provider, [weak, provider, cb](const platform::GameServiceError& error) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    if (self == nullptr) return;
    self->m_signing = false;
    if (error.IsSuccess()) {
      // Extends the present record rather than rebuilding it. With no record the link still counts
      // as a success, and nothing is stored here.
      if (self->m_user) self->m_user->AddProvider({Auth::ProviderUserId(provider), provider});
      return Answer(cb, true, {});
    }
    if (error.code == Auth::kAlreadyMappedToOtherMember) return self->switchDialog(error, cb);
    Answer(cb, false, error.message);
  });
}

void CAuthProtocolWithGameService::SignOut(VoidDelegate<bool> cb) {
  const std::string last = Auth::LastLoggedInProvider();
  // m_signing stands for any request under way, including an earlier sign-out, so two logouts
  // cannot overlap.
  if (!m_valid || last.empty() || last == Auth::kGuest || m_signing) {
    if (cb) cb(false);
    return;
  }
  m_signing = true;
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  Auth::Logout([weak, cb](const platform::GameServiceError& error) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    if (self == nullptr) return;
    self->m_signing = false;
    // After a failed logout the user still counts as signed in.
    if (error.IsSuccess()) self->m_isSignIn = false;  // the user record stays
    if (cb) cb(error.IsSuccess());
  });
}

void CAuthProtocolWithGameService::RequestWithdrawal(VoidDelegate<bool> cb) {
  OpalLog::Log("CAuthProtocolWithGameService.RequestWithdrawal()");
  m_signing = true;
  const std::weak_ptr<CAuthProtocolWithGameService> weak = weak_from_this();
  Auth::RequestTemporaryWithdrawal([weak, cb](const platform::GameServiceError& error, const std::string& graceEnd) {
    std::shared_ptr<CAuthProtocolWithGameService> self = weak.lock();
    // Here the pointer guards the flag alone: unlike the other service answers, this one reaches
    // the callback even when the object is gone. Neither the sign-in state nor the user record
    // changes.
    if (self != nullptr) self->m_signing = false;
    if (error.IsSuccess()) {
      OpalLog::Log("RequestWithdrawal succeeded. The date when you can withdraw your withdrawal is " + graceEnd);
    } else {
      OpalLog::Log("RequestWithdrawal failed. error:" + error.ToString());
    }
    if (cb) cb(error.IsSuccess());
  });
}
