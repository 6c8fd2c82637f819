/*
 * Keeps the attribution service's start-up values, conversion listener and sent events in one
 * process-wide state. The Raise methods pass their text unchanged to whichever listener is set at
 * that moment, and ParseCallbackText is a separate step that turns such text into a key/value map.
 * Initialising and starting are independent calls, each recording its own part.
 */
#include "platform/services/attribution.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace platform {
namespace {

struct AttributionState {
  std::vector<AttributionEvent> events;
  IAttributionConversionListener* listener = nullptr;  // not owned; cleared by the listener
  bool hasDevKey = false;
  std::string appId;
  bool started = false;
};

AttributionState& State() {
  static AttributionState s_state;
  return s_state;
}

}  // namespace

void Attribution::InitSDK(const std::string& devKey, std::string appId, IAttributionConversionListener* listener) {
  // The key is a deployment secret: it is neither kept nor logged here.
  State().hasDevKey = !devKey.empty();
  State().appId = std::move(appId);
  State().listener = listener;
}
void Attribution::SetConversionListener(IAttributionConversionListener* listener) { State().listener = listener; }
IAttributionConversionListener* Attribution::ConversionListener() { return State().listener; }
void Attribution::StartSDK() { State().started = true; }
bool Attribution::IsStarted() { return State().started; }
bool Attribution::HasDevKey() { return State().hasDevKey; }
const std::string& Attribution::AppID() { return State().appId; }

void Attribution::Log(std::string_view method, std::string_view text) {
  // Checked first so that no line is built when Info is off. The qualified name is needed because
  // plain Log means this method here.
  if (!platform::Log::IsOn(LogLevel::Info)) return;
  std::string line = "[Attribution] ";
  line.append(method).append(": ").append(text);
  platform::Log::Info(line);
}

std::optional<std::map<std::string, std::string>> Attribution::ParseCallbackText(std::string_view text,
                                                                                 std::string* error) {
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // catches together with valid JSON that is not an object, such as an array.
  const nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) {
    if (error != nullptr) *error = "the attribution callback text is not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, std::string> out;
  for (const auto& [key, value] : parsed.items()) {
    // Strings are stored without quotes, other values as compact JSON: {"a":"x","n":3,"b":null}
    // gives x, 3 and null as texts. The replace handler makes dump substitute invalid UTF-8
    // instead of throwing.
    out[key] = value.is_string() ? value.get<std::string>()
                                 : value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  return out;
}

void Attribution::RaiseConversionData(const std::string& text) {
  // With no listener set the text is dropped, not held for a later one; the other Raise methods do
  // the same.
  if (IAttributionConversionListener* listener = State().listener) listener->onConversionDataSuccess(text);
}
void Attribution::RaiseConversionFailure(const std::string& error) {
  if (IAttributionConversionListener* listener = State().listener) listener->onConversionDataFail(error);
}
void Attribution::RaiseAppOpenAttribution(const std::string& text) {
  if (IAttributionConversionListener* listener = State().listener) listener->onAppOpenAttribution(text);
}
void Attribution::RaiseAppOpenFailure(const std::string& error) {
  if (IAttributionConversionListener* listener = State().listener) listener->onAppOpenAttributionFailure(error);
}

void Attribution::SendEvent(std::string name, std::map<std::string, std::string> parameters) {
  State().events.push_back(AttributionEvent{std::move(name), std::move(parameters)});
}
const std::vector<AttributionEvent>& Attribution::Sent() { return State().events; }
// Also forgets the listener, without notifying it, so it must be set again to hear further
// callbacks.
void Attribution::Reset() { State() = AttributionState{}; }

}  // namespace platform
