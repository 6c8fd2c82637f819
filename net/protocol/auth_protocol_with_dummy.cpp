/*
 * Imitates sign-in, sign-out and withdrawal in memory, steered by the static test settings.
 * Start-up and each accepted sign-in take their user record from NewUser, which reads those
 * settings at that moment. Accepted sign-ins and sign-outs run as routines that wait first, then
 * change the state and call back; refusals and the remaining requests answer inside the call
 * itself. The routines reach the object through weak_from_this(), so it has to be owned by a
 * shared_ptr for them to have any effect.
 */
#include "net/protocol/auth_protocol_with_dummy.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_rpc.h"
#include "platform/routine/routine.h"

// Both ids must match, and one entry at most goes. The last entry fills the gap, so order is not
// kept: removing A from [A, B, C] leaves [C, B].
void AuthUser::RemoveProvider(const AuthProviderData& data) {
  const auto it = std::find_if(ProviderData.begin(), ProviderData.end(), [&](const AuthProviderData& p) {
    return p.UserID == data.UserID && p.ProviderID == data.ProviderID;
  });
  if (it == ProviderData.end()) return;
  *it = std::move(ProviderData.back());
  ProviderData.pop_back();
}

std::string AuthUser::ToString() const {
  const std::string dashes(25, '-');
  std::string text = "\n" + dashes + "\nAuthID[" + AuthID + "]\nProviderData";
  for (const AuthProviderData& p : ProviderData) {
    text += "\n\tUserID[" + p.UserID + "], ProviderID[" + p.ProviderID + "]";
  }
  return text + "\n" + dashes;
}

CAuthProtocolCfg CPomeloAuthHelper::BuildCfg() {
  return CAuthProtocolCfg::Builder()
      .enableSignInWhenAnonymous(EnableSignInWhenAnonymous)
      .addProvider(AuthProviderType::APT_ANONYMOUS)
      .addProvider(AuthProviderType::APT_GPGS)
      .Build();
}

namespace {

// Zero or negative latency still yields once, so the callback does not run before the caller has
// returned.
platform::Routine Wait(float seconds) {
  if (seconds > 0.0f) {
    co_yield platform::WaitForSeconds{seconds};
  } else {
    co_yield platform::WaitNextFrame{};
  }
}

}  // namespace

AuthUser CAuthProtocolWithDummy::NewUser() const {
  AuthUser::Builder user;
  user.setAuthID(m_isLocal ? std::string(kLocalAuthID) : m__deviceId);
  // Tests whether a list was set, not whether it has entries: a set but empty list gives a user
  // with no providers, not the Dummy one.
  if (m__providers) {
    for (const AuthProviderData& p : *m__providers) user.AddProvider(p);
  } else {
    user.AddProvider({"Dummy", "Dummy"});
  }
  return user.Build();
}

void CAuthProtocolWithDummy::Startup(VoidDelegate<bool> cb) {
  // Returns before any state changes, so m_valid and m_user keep their earlier values.
  if (m__startupFails) {
    if (cb) cb(false);
    return;
  }
  m_user = NewUser();
  m_valid = true;
  if (m__providers) {
    m_isSignIn = true;
    m_isAnonymous = false;
  }
  if (cb) cb(true);
}

void CAuthProtocolWithDummy::SignIn(SignInParam param) {
  if (param.provider == AuthProviderType::APT_EMAIL || param.provider == AuthProviderType::APT_COUNT) {
    if (param.callback) param.callback(false, kSignInUnimplemented);
    return;
  }
  // State is passed as parameters because a coroutine keeps those in its own frame; captures would
  // stay in the temporary lambda, which is gone once this statement ends.
  CPomeloRPCHelper::Call([](std::weak_ptr<CAuthProtocolWithDummy> weak, SignInParam p, float wait) -> platform::Routine {
    co_yield Wait(wait);
    const std::shared_ptr<CAuthProtocolWithDummy> self = weak.lock();
    // An object destroyed during the wait leaves the callback uncalled.
    if (!self) co_return;
    self->m_isSignIn = true;
    self->m_isAnonymous = p.provider == AuthProviderType::APT_ANONYMOUS;
    self->m_user = self->NewUser();
    if (p.callback) p.callback(true, std::string());
  }(weak_from_this(), std::move(param), m_latency));
}

void CAuthProtocolWithDummy::SignInForLastLoggedInProvider(VoidDelegate<bool> cb) {
  OpalLog::Log("CAuthProtocolWithDummy.SignInForLastLoggedInProvider()");
  if (cb) cb(false);
}

void CAuthProtocolWithDummy::AddMapping(AuthProviderType, VoidDelegate<bool, std::string> cb) {
  OpalLog::Log("CAuthProtocolWithDummy.AddMapping()");
  if (cb) cb(false, std::string());
}

void CAuthProtocolWithDummy::SignOut(VoidDelegate<bool> cb) {
  // A guest, nobody signed in or a sign-out under way: nothing changes, and
  // the caller hears so rather than waiting for nothing.
  if (!CanSignOut() || m_signingOut || m__signOutFails) {
    if (cb) cb(false);
    return;
  }
  // Raised before the wait, so a second SignOut during it is refused; lowered again before the
  // callback, which may therefore start a new request.
  m_signingOut = true;
  CPomeloRPCHelper::Call([](std::weak_ptr<CAuthProtocolWithDummy> weak, VoidDelegate<bool> done, float wait) -> platform::Routine {
    co_yield Wait(wait);
    const std::shared_ptr<CAuthProtocolWithDummy> self = weak.lock();
    if (!self) co_return;
    self->m_signingOut = false;
    self->m_isSignIn = false;
    self->m_user.reset();
    if (done) done(true);
  }(weak_from_this(), std::move(cb), m_latency));
}

void CAuthProtocolWithDummy::RequestWithdrawal(VoidDelegate<bool> cb) {
  OpalLog::Log("CAuthProtocolWithDummy.RequestWithdrawal()");
  // Just reports the setting: the user stays signed in and keeps the record.
  if (cb) cb(!m__withdrawalFails);
}
