/*
 * Turns a redemption's error code into the text the coupon popup shows; only the default case
 * fills `arg`, which makes the popup format the key with the service code.
 */
#include "ui/common/coupon_message.h"

CouponMessage CouponResultMessage(PomeloREQError error, const std::string& serviceCode) {
  switch (error) {
    case PomeloREQError::NONE:
      return {"#ID_COUPON_REWARD_SUCCESS", std::nullopt, false};
    case PomeloREQError::INVALID_COUPON:
      return {"#ID_INVALID_COUPON", std::nullopt, true};
    case PomeloREQError::EXPIRED_COUPON:
      return {"#ID_EXPIRED_COUPON", std::nullopt, true};
    case PomeloREQError::ALREADY_USED_COUPON:
      return {"#ID_ALREADY_USED_COUPON", std::nullopt, true};
    default:
      return {"ID_MSG_SYSTEM_ERR", serviceCode, true};
  }
}
