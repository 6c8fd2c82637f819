#include "platform/services/attribution.h"

namespace platform {
namespace {
std::vector<AttributionEvent>& Events() {
  static std::vector<AttributionEvent> s_events;
  return s_events;
}
}  // namespace

void Attribution::SendEvent(std::string name, std::map<std::string, std::string> parameters) {
  Events().push_back(AttributionEvent{std::move(name), std::move(parameters)});
}
const std::vector<AttributionEvent>& Attribution::Sent() { return Events(); }
void Attribution::Reset() { Events().clear(); }

}  // namespace platform
