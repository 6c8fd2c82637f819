#pragma once
// What the coupon panel tells the player after a redemption. The three
// coupon errors have their own texts; anything else is the system error
// text with the game service's code, so support can trace it.
#include <optional>
#include <string>

#include "net/protocol/pomelo_req_error.h"

struct CouponMessage {
  // A "#" key shown as it stands, or, with `arg`, the key formatted with it.
  std::string key;
  std::optional<std::string> arg;
  bool failed = false;

  bool operator==(const CouponMessage&) const = default;
};

CouponMessage CouponResultMessage(PomeloREQError error, const std::string& serviceCode);
