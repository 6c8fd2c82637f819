/*
 * Decides which server the game talks to and tells the sign-in kind, operation kind, address and
 * live flag of that choice. Init() stores the asset's entry in APIConfig::Id, and the getters look
 * that id up again at each call, so a changed id or address counts from the next call on. The
 * values come from a fixed table whose addresses the deployment settings can replace. An id
 * without a row gets derived values if it is GameService and offline ones otherwise.
 */
#include "net/protocol/api_config.h"

#include <array>
#include <map>

#include <nlohmann/json.hpp>

#include "platform/content/catalog.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "platform/storage/storage.h"
#include "platform/text/enum_traits.h"

namespace {

// Built-in addresses: the developer's own machine, and placeholders under
// the reserved ".invalid" domain that a build replaces with its settings.
// Every entry but the loopback one is https: the transport refuses plain
// http to any other host.
const std::map<ServerID, Server>& BuiltInTable() {
  static const std::map<ServerID, Server> table{
      {ServerID::Dummy, {Auth::Dummy, Api::Dummy, "", false}},
      {ServerID::Local, {Auth::Server, Api::Server, "http://127.0.0.1:8080", false}},
      {ServerID::Dev, {Auth::Server, Api::Server, "https://dev.pomelo-server.invalid", false}},
      {ServerID::QA, {Auth::Server, Api::Server, "https://qa.pomelo-server.invalid", false}},
      {ServerID::Preview, {Auth::Server, Api::Server, "https://preview.pomelo-server.invalid", false}},
      {ServerID::Live, {Auth::Server, Api::Server, "https://live.pomelo-server.invalid", true}},
      {ServerID::Live1, {Auth::Server, Api::Server, "https://live1.pomelo-server.invalid", true}},
      {ServerID::Live2, {Auth::Server, Api::Server, "https://live2.pomelo-server.invalid", true}},
      {ServerID::Live3, {Auth::Server, Api::Server, "https://live3.pomelo-server.invalid", true}},
      {ServerID::Live4, {Auth::Server, Api::Server, "https://live4.pomelo-server.invalid", true}},
      {ServerID::Live5, {Auth::Server, Api::Server, "https://live5.pomelo-server.invalid", true}},
  };
  return table;
}

struct Settings {
  std::map<ServerID, std::string> addr;
  std::string gameServiceAddr;
  std::string errorLogAddr;
  std::string devPassword;
};

// Created at the first use, so a setter may be called at any point of start-up; the table above is
// built the same way.
Settings& TheSettings() {
  static Settings settings;
  return settings;
}

bool IsGameService() { return APIConfig::Id == ServerID::GameService; }

}  // namespace

std::optional<Server> ServerAttributeOf(ServerID id) {
  // Looked up by the member's name, as the table is keyed: a value that
  // names no member has no attribute.
  const std::string_view name = platform::EnumTraits<ServerID>::Name(id);
  if (name.empty()) return std::nullopt;
  const auto member = platform::EnumTraits<ServerID>::Parse(name);
  // The name was just returned for a member, so parsing it back is taken to succeed and the result
  // is used without a test.
  const auto it = BuiltInTable().find(*member);
  // GameService has a name but no row; it leaves here and the getters supply its values.
  if (it == BuiltInTable().end()) return std::nullopt;
  // A copy, so the override changes neither the table nor its other fields: Live with a custom
  // address still counts as live.
  Server s = it->second;
  const auto custom = TheSettings().addr.find(*member);
  if (custom != TheSettings().addr.end()) s.Addr = custom->second;
  return s;
}

ServerDestination ServerDestination::Load(const platform::ContentCatalog* catalog) {
  ServerDestination d;
  const platform::CatalogEntry* entry = catalog != nullptr ? catalog->Find(kAddress) : nullptr;
  // A missing asset is not logged; the result keeps its default, Dummy.
  if (entry == nullptr) return d;
  const auto text = platform::Storage::ReadAll(catalog->PathOf(*entry));
  nlohmann::json j;
  const std::string bad = text ? platform::ParseJson(*text, j) : "cannot be read";
  // An empty reason means the text was read and parsed. A null server after that means the member
  // was not found, which is how the message below tells the cases apart.
  const nlohmann::json* server = bad.empty() ? platform::JsonMember(j, "server") : nullptr;
  if (server == nullptr) {
    platform::Log::Error(std::string("[Pomelo] ServerDestination.Load(): Invalid asset ") + kAddress + " (" +
                         entry->file + ": " + (bad.empty() ? "/server: missing" : bad) + "), offline.");
    return d;
  }
  if (server->is_number_integer()) {
    std::int32_t id = 0;
    const std::string wrong = platform::JsonInt(*server, id);
    if (wrong.empty()) {
      // The number is not matched against the members: 3 selects QA, while 42 is kept as it is and
      // later finds no attribute.
      d.server = static_cast<ServerID>(id);
    } else {
      platform::Log::Error("[Pomelo] ServerDestination.Load(): " + entry->file + ": /server: " + wrong + ", offline.");
    }
  } else if (server->is_string()) {
    const auto parsed = platform::EnumTraits<ServerID>::Parse(server->get<std::string>());
    if (parsed) {
      d.server = *parsed;
    } else {
      platform::Log::Error("[Pomelo] ServerDestination.Load(): Unknown server '" + server->get<std::string>() +
                           "', offline.");
    }
  } else {
    platform::Log::Error("[Pomelo] ServerDestination.Load(): " + entry->file + ": /server: " +
                         platform::JsonExpected("a number or a name", *server) + ", offline.");
  }
  return d;
}

void APIConfig::Init() {
  platform::Runtime* rt = platform::Runtime::Current();
  // Without a runtime the catalogue is null and Id becomes Dummy, not the Dev it started with.
  Id = ServerDestination::Load(rt != nullptr ? &rt->Catalog() : nullptr).server;
}

int APIConfig::GetAuth() {
  if (const auto s = ServerAttributeOf(Id)) return static_cast<int>(s->Auth);
  // GameService gives 2 here; a number that names no member, such as 42, gives 0.
  return IsGameService() ? static_cast<int>(Auth::GameService) : static_cast<int>(Auth::Dummy);
}

int APIConfig::GetApi() {
  if (const auto s = ServerAttributeOf(Id)) return static_cast<int>(s->Api);
  // GameService has its own sign-in kind but shares the operation kind of the ordinary servers, so
  // neither value can be derived from the other.
  return IsGameService() ? static_cast<int>(Api::Server) : static_cast<int>(Api::Dummy);
}

std::string APIConfig::GetAddr() {
  if (const auto s = ServerAttributeOf(Id)) return s->Addr;
  return IsGameService() ? TheSettings().gameServiceAddr : "unknown";
}

bool APIConfig::GetLive() {
  if (const auto s = ServerAttributeOf(Id)) return s->Live;
  return IsGameService();
}

// A second call for the same id replaces the first address. GameService takes its address from the
// setter below instead, as it never reaches the override lookup.
void APIConfig::SetAddr(ServerID id, std::string addr) { TheSettings().addr[id] = std::move(addr); }
void APIConfig::SetGameServiceAddr(std::string addr) { TheSettings().gameServiceAddr = std::move(addr); }
void APIConfig::SetErrorLogAddr(std::string addr) { TheSettings().errorLogAddr = std::move(addr); }
// The reference points into the one settings object, so it shows later changes, including those of
// __Reset().
const std::string& APIConfig::ErrorLogAddr() { return TheSettings().errorLogAddr; }
void APIConfig::SetDevPassword(std::string pw) { TheSettings().devPassword = std::move(pw); }
const std::string& APIConfig::DevPassword() { return TheSettings().devPassword; }

void APIConfig::__Reset() {
  // Assigned in place: all four settings are emptied, and references handed out earlier stay
  // valid.
  TheSettings() = Settings{};
  Id = ServerID::Dev;
}
