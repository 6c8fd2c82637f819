/*
 * Answers start, sign-out and withdrawal at once from preset failure flags. A failed start or
 * sign-out returns before any state changes; a successful sign-out clears the user but leaves
 * m_valid set.
 */
#include "net/protocol/pending_auth.h"

void PendingLocalAuth::Startup(VoidDelegate<bool> cb) {
  if (m__startupFails) {
    if (cb) cb(false);
    return;
  }
  m_valid = true;
  m_user = AuthUser{m_isLocal ? std::string("DummyUserID") : m__deviceId, m__providers.value_or(std::vector<AuthProviderData>{})};
  if (cb) cb(true);
}

void PendingLocalAuth::SignOut(VoidDelegate<bool> cb) {
  if (m__signOutFails) {
    if (cb) cb(false);
    return;
  }
  m_user.reset();
  if (cb) cb(true);
}

void PendingLocalAuth::RequestWithdrawal(VoidDelegate<bool> cb) {
  if (cb) cb(!m__withdrawalFails);
}
