// The popups' operations for an implementation that does not serve them:
// each ends on the next frame with its failure value, logged once, so a
// screen waiting behind the busy indicator is always answered.
#include "framework/foundation/opal_log.h"
#include "net/protocol/pomelo_protocol.h"

namespace {

platform::Routine Unserved(const char* operation, std::function<void()> answer) {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] IPomeloProtocol.") + operation + "() - not served by this protocol");
  answer();
}

}  // namespace

platform::Routine IPomeloProtocol::UseCoupon(std::string, VoidDelegate<std::string, PomeloREQError> cb) {
  return Unserved("UseCoupon", [cb] {
    if (cb) cb(std::string(), PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::PullMail(VoidDelegate<PomeloREQError> cb) {
  return Unserved("PullMail", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeCashbackReward(int, VoidDelegate<PomeloREQError> cb) {
  return Unserved("TakeCashbackReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown);
  });
}

platform::Routine IPomeloProtocol::TakeRouletteReward(VoidDelegate<PomeloREQError, std::uint32_t> cb) {
  return Unserved("TakeRouletteReward", [cb] {
    if (cb) cb(PomeloREQError::Unknown, 0);
  });
}

platform::Routine IPomeloProtocol::TakeRouletteAccPoint(VoidDelegate<PomeloREQError, int> cb) {
  return Unserved("TakeRouletteAccPoint", [cb] {
    if (cb) cb(PomeloREQError::Unknown, 0);
  });
}

platform::Routine IPomeloProtocol::EquipItem(std::uint32_t, VoidDelegate<bool> cb) {
  return Unserved("EquipItem", [cb] {
    if (cb) cb(false);
  });
}
