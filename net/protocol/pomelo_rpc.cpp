/*
 * Builds the sign-in, game and storage parts from the API configuration and hands them out through
 * static getters, which answer null while the facade does not exist. initialize picks the
 * implementations and has to run before setup, which uses the sign-in object without a check.
 * Co_Startup signs in first and only then starts the game protocol, which can be absent for the
 * offline entry. The helpers at the end run routines on the application and work out match rewards
 * by plain arithmetic.
 */
#include "net/protocol/pomelo_rpc.h"

#include "game/shell/episode_manager.h"

#include "framework/app/core/opal_app.h"
#include "net/protocol/api_config.h"
#include "net/protocol/auth_protocol_with_dummy.h"
#include "net/protocol/auth_protocol_with_game_service.h"
#include "net/protocol/protocol_with_server.h"
#include "platform/core/log.h"

namespace {
// Existence is asked first, so a getter called outside the facade's life answers null without
// going through FW().
PomeloRPC* Instance() { return PomeloRPC::__IsExist() ? PomeloRPC::FW() : nullptr; }
}  // namespace

IPomeloProtocol* PomeloRPC::REQ() {
  PomeloRPC* rpc = Instance();
  return rpc != nullptr ? rpc->m_protocol.get() : nullptr;
}

IAuthProtocol* PomeloRPC::AUTH() {
  PomeloRPC* rpc = Instance();
  return rpc != nullptr ? rpc->m_auth.get() : nullptr;
}

IAuthHandle* PomeloRPC::HAuth() {
  PomeloRPC* rpc = Instance();
  return rpc != nullptr ? rpc->m_hAuth.get() : nullptr;
}

IStorageProtocol* PomeloRPC::STORAGE() {
  PomeloRPC* rpc = Instance();
  return rpc != nullptr ? rpc->m_storage.get() : nullptr;
}

void PomeloRPC::initialize() {
  APIConfig::Init();
  // The game-service entry signs in through the SDK; the local sign-in
  // serves the others: the offline entry's fixed account id, the device's
  // own for the server entry.
  if (APIConfig::GetAuth() == static_cast<int>(Auth::GameService)) {
    // One object stands behind both m_auth and m_hAuth, so what a sign-in changes is what the
    // handle then reports; each pointer shares its ownership.
    auto auth = std::make_shared<CAuthProtocolWithGameService>();
    m_auth = auth;
    m_hAuth = auth;
  } else {
    auto auth = std::make_shared<CAuthProtocolWithDummy>(APIConfig::GetAuth() != static_cast<int>(Auth::Server));
    m_auth = auth;
    m_hAuth = auth;
  }
  if (APIConfig::GetApi() == static_cast<int>(Api::Server)) {
    m_protocol = std::make_unique<CPomeloProtocolWithServer>();
  } else {
    m_protocol = m__offlineFactory ? m__offlineFactory() : nullptr;
    if (!m_protocol) {
      platform::Log::Error("[Pomelo] PomeloRPC: no offline server is installed; the offline entry has no protocol");
    }
  }
  auto storage = std::make_unique<CStorageProtocolWithDummy>();
  storage->m_latency = 1.0f;
  m_storage = std::move(storage);
  EpisodeManager::__SetClearChapterOperation([](VoidDelegate<ClearChapterAnswer> answer) -> platform::Routine {
    // Looked up on each call, so the installed operation keeps no pointer to a protocol that may
    // be gone by then.
    IPomeloProtocol* protocol = REQ();
    if (protocol == nullptr) return {};
    return protocol->ClearChapter([answer](PomeloREQError error) {
      if (!answer) return;
      answer(error == PomeloREQError::NONE                 ? ClearChapterAnswer::OK
             : error == PomeloREQError::INVALID_CHAPTER_ID ? ClearChapterAnswer::INVALID_CHAPTER
                                                           : ClearChapterAnswer::FAILED);
    });
  });
}

bool PomeloRPC::setup() {
  m_auth->Setup(CPomeloAuthHelper::BuildCfg());
  const CDBProtocolConfig cfg = CDBProtocolConfig::Builder().setTest(DatabaseTest).Build();
  if (m_protocol) m_protocol->Setup(cfg, FunctionTest);
  return true;
}

bool PomeloRPC::configuration() {
  if (m_protocol) m_protocol->Configuration();
  return true;
}

platform::Routine PomeloRPC::Co_Startup(VoidDelegate<bool> cb) {
  struct Wait {
    bool waiting = true;
    bool result = false;
  };
  // Shared with the callbacks, so an answer that comes after this routine's frame is gone still
  // has somewhere to write.
  auto wait = std::make_shared<Wait>();
  m_auth->Startup([wait](bool ok) {
    wait->result = ok;
    wait->waiting = false;
  });
  platform::WaitUntil signedIn{[wait] { return !wait->waiting; }};
  co_yield std::move(signedIn);
  if (!wait->result) {
    if (cb) cb(false);
    co_return;
  }
  if (!m_protocol) {
    if (cb) cb(false);
    co_return;
  }
  // Re-armed before Startup: a callback that answers at once would otherwise have its result
  // overwritten, and the wait below would never end.
  wait->waiting = true;
  wait->result = false;
  m_protocol->Startup([wait](bool ok) {
    wait->result = ok;
    wait->waiting = false;
  });
  platform::WaitUntil started{[wait] { return !wait->waiting; }};
  co_yield std::move(started);
  if (cb) cb(wait->result);
}

void CPomeloRPCHelper::Call(platform::Routine co) { OpalApp::RunCo(std::move(co)); }

platform::RoutineHandle CPomeloRPCHelper::CallFor(platform::Routine co) { return OpalApp::StartCo(std::move(co)); }

std::uint32_t CPomeloShared::CalcMatchRegularGold(std::int32_t remainLimit, std::int32_t defaultPoint,
                                                  std::int32_t addedPoint) {
  // Worked in 64 bits so the product cannot overflow: a default of 100 with 5 left at 20 each
  // gives 200. The sum must fit an unsigned 32-bit value, as the cast wraps anything else.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(defaultPoint) +
                                    static_cast<std::int64_t>(remainLimit) * addedPoint);
}

// A flat 1, whatever the argument.
std::uint32_t CPomeloShared::CalcMatchRegularStory(std::int32_t) { return 1; }

std::uint32_t CPomeloShared::CalcMatchRegularAssistExp(std::int32_t activatedAssistCount, std::int32_t defaultPoint,
                                                       std::int32_t addedPoint) {
  // Grows with the activated assists: a default of 10 and 3 assists at 5 each give 25.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(defaultPoint) +
                                    static_cast<std::int64_t>(activatedAssistCount) * addedPoint);
}

std::uint32_t CPomeloShared::CalcMatchTimeScoreGold(std::int32_t remainLimit, std::int32_t defaultPoint,
                                                    std::int32_t addedPoint) {
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(defaultPoint) +
                                    static_cast<std::int64_t>(remainLimit) * addedPoint);
}
