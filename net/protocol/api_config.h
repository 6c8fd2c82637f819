#pragma once
// The server table, the asset that picks the build's entry, and the
// deployment settings of the protocol (addresses, developer password).
#include <cstdint>
#include <optional>
#include <string>

namespace platform {
class ContentCatalog;
}

enum class ServerID : std::int32_t {
  Dummy = 0,
  Local = 1,
  Dev = 2,
  QA = 3,
  Preview = 4,
  Live = 5,
  Live1 = 6,
  Live2 = 7,
  Live3 = 8,
  Live4 = 9,
  Live5 = 10,
  GameService = 11,
};

// The sign-in kind and the operation kind of an entry.
enum class Auth : std::int32_t { Dummy = 0, Server = 1, GameService = 2 };
enum class Api : std::int32_t { Dummy = 0, Server = 1 };

// What each entry of the table carries; `GameService` carries none and
// derives its values instead.
struct Server {
  ::Auth Auth = ::Auth::Dummy;
  ::Api Api = ::Api::Dummy;
  std::string Addr;
  bool Live = false;
};

// The first `Server` attribute of the member named like `id`, none for a
// member without one or a value that names no member.
std::optional<Server> ServerAttributeOf(ServerID id);

// The configuration asset "ScriptObjects/ServerDestinationObject": a JSON
// object {"server": <member name or number>}.
struct ServerDestination {
  static constexpr const char* kAddress = "ScriptObjects/ServerDestinationObject";
  ServerID server = ServerID::Dummy;

  // Reads the asset from the catalogue; a build without it (or with a bad
  // one, which is logged) plays offline.
  static ServerDestination Load(const platform::ContentCatalog* catalog);
};

class APIConfig {
 public:
  static inline ServerID Id = ServerID::Dev;

  // Loads the destination asset from the current runtime's catalogue.
  static void Init();
  static int GetAuth();
  static int GetApi();
  static std::string GetAddr();
  static bool GetLive();

  // Deployment settings. Base addresses per entry replace the built-in
  // ones; the error-log endpoint is a complete address (empty: the error
  // log stays local); the developer password is empty unless set and is
  // never written to a log.
  static void SetAddr(ServerID id, std::string addr);
  static void SetGameServiceAddr(std::string addr);
  static void SetErrorLogAddr(std::string addr);
  static const std::string& ErrorLogAddr();
  static void SetDevPassword(std::string pw);
  static const std::string& DevPassword();
  // Back to the built-in settings and `Dev` (tests).
  static void __Reset();
};
