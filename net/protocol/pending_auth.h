#pragma once
// The earlier name of the local sign-in, kept for its callers.
#include "net/protocol/auth_protocol_with_dummy.h"

using PendingLocalAuth = CAuthProtocolWithDummy;
