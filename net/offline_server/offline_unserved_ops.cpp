// The operations whose families are not served offline yet. Each ends on
// the next frame with its failure value, logged once, so a caller that
// waits for the answer is never left waiting.
#include "framework/foundation/opal_log.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"

platform::Routine CPomeloProtocolWithDummy::unserved(const char* operation, std::function<void()> answer) const {
  co_yield platform::WaitNextFrame{};
  OpalLog::Warning(std::string("[Pomelo] ") + kClassName + "." + operation + "() - not served offline yet");
  answer();
}

