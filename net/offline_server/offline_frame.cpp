#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/foundation/opal_log.h"
#include "platform/storage/save_queue.h"
#include "platform/storage/storage.h"
#include "net/offline_server/offline_game_client.h"
#include "net/offline_server/pomelo_protocol_with_dummy.h"
#include "platform/text/format.h"

namespace {

constexpr std::array<std::uint32_t, 6> kFakeBadges{0, 60001, 60002, 60003, 60004, 60005};
constexpr std::array<std::uint32_t, 11> kFakeNameEffects{0,     70001, 70002, 70003, 70004, 70005,
                                                         70006, 70007, 70008, 70009, 70010};

}  // namespace

CPomeloProtocolWithDummy::CPomeloProtocolWithDummy()
    : CPomeloProtocolWithDummy(std::make_shared<COfflineGameClient>(), std::make_shared<COfflineEngineClock>(),
                               std::make_shared<COfflineEngineRandom>()) {}

CPomeloProtocolWithDummy::CPomeloProtocolWithDummy(std::shared_ptr<IOfflineClient> client,
                                                   std::shared_ptr<IOfflineClock> clock,
                                                   std::shared_ptr<IOfflineRandom> random)
    : m_client(std::move(client)), m_clock(std::move(clock)), m_random(std::move(random)) {
  init();
}

CPomeloProtocolWithDummy::~CPomeloProtocolWithDummy() {
  unbindPointListeners();
  // The file's hooks reach this object: the file goes with it.
  if (m_openedDB != nullptr && m__dummyDB.get() == m_openedDB) m__dummyDB.reset();
}

void CPomeloProtocolWithDummy::init() {
  m_dummyUsersFM.clear();
  for (int i = 0; i < kFakeRankerCount; ++i) {
    CDummyFavorMissionRankingInfo ranker;
    ranker.m_nickname = platform::Format("테스트유저_{0}", i + 1);
    ranker.m_score = 200100 - 50 * i;
    ranker.m_badgeUID = kFakeBadges[static_cast<std::size_t>(i) % kFakeBadges.size()];
    ranker.m_nameEffectUID = kFakeNameEffects[static_cast<std::size_t>(i) % kFakeNameEffects.size()];
    m_dummyUsersFM.push_back(std::move(ranker));
  }
}

void CPomeloProtocolWithDummy::Setup(const CDBProtocolConfig&, bool) {}

void CPomeloProtocolWithDummy::Startup(VoidDelegate<bool> cb) {
  m_valid = true;
  if (cb) cb(true);
}

void CPomeloProtocolWithDummy::Configuration() {
  auto file = std::make_shared<CSaveGame<CDummyDB>>(kSaveFileName);
  // Every changing operation saves the whole database and answers only
  // once it is on the device. The main thread only copies the records (a
  // copy costs a small part of their text); the storage layer's writer
  // makes the text from the copy, replaces the file atomically and flushes
  // file and folder, and the answer waits for that (`durable`) a frame or
  // two, as a real server's does. A kill at any point leaves the last
  // flushed whole file, a power cut no older one than the last answer
  // reported.
  file->Writer = [this](const std::filesystem::path& path, const CDummyDB& db) {
    m_saveTicket = platform::SaveQueue::Shared().Submit(path, [copy = db] { return DummyDBText(copy); });
  };
  file->OnPostLoadEvent += VoidDelegate<>([this] { onPostLoadDummyDB(); });
  file->OnPreSaveEvent += VoidDelegate<>([this] { onPreSaveDummyDB(); });
  m__dummyDB = file;
  m_openedDB = file.get();
  // Earlier kept copies stay under the names their lines gave them; the
  // load names the copy it keeps.
  file->Load();
  if (file->ReplacedBroken()) {
    const std::string kept = file->KeptCopy().empty() ? "it could not be kept"
                                                      : "it is kept as \"" + file->KeptCopy().filename().string() + "\"";
    logError("Configuration", " - the database could not be read: " + kept + " and a new account was made");
  }
}

void CPomeloProtocolWithDummy::onPostLoadDummyDB() {
  // A database that exists and cannot be read stopped the game: it is not
  // another version, and no account is made in its place.
  if (platform::StorageFault::Raised()) return;
  CDummyDB& db = DB();
  if (db.ver_user != CDummyDB::VER_USER) {
    keepFileOfOtherVersion(db.ver_user);
    __initDummyDB();  // QueensBuffTier stays
  }
  ReadTextTwins(db);
  db.userStoreInfo.RefreshStamp = now() + std::chrono::minutes(CDummyUserStoreInfo_DB::__REFRESH_Minute);
}

// A readable database of another version is replaced by a new account;
// the file on disk is still the old one here (loading a readable file
// writes nothing), and it is kept beside it before anything saves.
void CPomeloProtocolWithDummy::keepFileOfOtherVersion(int version) {
  if (m__dummyDB == nullptr) return;
  const std::filesystem::path& file = m__dummyDB->SaveFilePath();
  std::error_code ec;
  if (file.empty() || !std::filesystem::exists(file, ec)) return;
  const std::filesystem::path copy = KeepNumberedCopy(file, ".ver" + std::to_string(version));
  const std::string kept = copy.empty() ? "it could not be kept" : "it is kept as \"" + copy.filename().string() + "\"";
  logError("Configuration", " - the database is of version " + std::to_string(version) + ", not " +
                                std::to_string(CDummyDB::VER_USER) + ": " + kept + " and a new account was made");
}

void CPomeloProtocolWithDummy::onPreSaveDummyDB() {
  CDummyDB& db = DB();
  // An account without a nickname is a new one; this saves once more with
  // the preset's nickname, then goes on below.
  if (db.userInfo.Nickname.empty()) __initDummyDB();
  WriteTextTwins(db);
}

void CPomeloProtocolWithDummy::save() {
  if (m_saveHold > 0) {
    m_saveDue = true;
    return;
  }
  if (m__dummyDB) m__dummyDB->Save();
}

platform::Routine CPomeloProtocolWithDummy::latency() const {
  const platform::FramePhase phase = platform::Time::Phase();
  if (m_latency > 0.0f) {
    co_yield platform::WaitForSeconds{m_latency};
  } else if (phase >= platform::FramePhase::Input && phase < platform::FramePhase::EndOfFrame) {
    co_yield platform::WaitForEndOfFrame{};
  } else {
    // Called between frames or after the frame's end: the next frame's
    // routines come before its end.
    co_yield platform::WaitNextFrame{};
  }
}

platform::WaitUntil CPomeloProtocolWithDummy::durable() const {
  const bool frameEnding = platform::Time::Phase() == platform::FramePhase::EndOfFrame;
  return platform::WaitUntil{[ticket = m_saveTicket, frameEnding, frame = platform::Time::FrameCount()] {
    return (!frameEnding || platform::Time::FrameCount() > frame) && platform::SaveQueue::Shared().IsDurable(ticket);
  }};
}

CPomeloProtocolWithDummy::SaveBatch::~SaveBatch() {
  if (--m_server.m_saveHold > 0 || !m_server.m_saveDue) return;
  m_server.m_saveDue = false;
  m_server.save();
}

bool CPomeloProtocolWithDummy::requireDB(const char* operation) const {
  if (m__dummyDB) return true;
  logError(operation, " - Reject, the database is not open (Configuration has not run)");
  return false;
}

void CPomeloProtocolWithDummy::logError(const std::string& operation, const std::string& reason) const {
  OpalLog::Error(std::string("[Pomelo] ") + kClassName + "." + operation + "()" + reason);
}

const PomeloSharedData& CPomeloProtocolWithDummy::shared() {
  if (const PomeloSharedData* data = m_client->SharedData()) return *data;
  static const PomeloSharedData defaults{};
  return defaults;
}

const PersistentItem* CPomeloProtocolWithDummy::findItem(std::uint32_t uid) {
  const auto& items = m_client->ItemTBL();
  if (!items) return nullptr;
  const auto it = items->find(uid);
  return it == items->end() ? nullptr : &it->second;
}

platform::Routine CPomeloProtocolWithDummy::GetPatchVersion(VoidDelegate<std::string, PomeloREQError> cb) {
  co_yield latency();
  co_yield durable();
  if (cb) cb("0.0.1", PomeloREQError::NONE);
}

platform::Routine CPomeloProtocolWithDummy::WithdrawAccount() { co_yield latency(); }

