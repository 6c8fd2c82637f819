/*
 * Answers storage requests without any transfer: startup reports success at once, while downloads
 * and uploads wait m_latency and then report failure, through AnswerAfter or, for bytes, with an
 * empty vector. Those routines have to be run for their callbacks to be called.
 */
#include "net/protocol/pomelo_protocol.h"

namespace {
platform::Routine AnswerAfter(float latency, VoidDelegate<bool> cb) {
  co_yield platform::WaitForSeconds{latency};
  if (cb) cb(false);
}
}  // namespace

void CStorageProtocolWithDummy::Startup(VoidDelegate<bool> cb) {
  m_valid = true;
  if (cb) cb(true);
}

platform::Routine CStorageProtocolWithDummy::DownloadImage(std::string, std::string, VoidDelegate<bool> cb) {
  return AnswerAfter(m_latency, std::move(cb));
}

platform::Routine CStorageProtocolWithDummy::DownloadBytes(std::string, VoidDelegate<std::vector<std::uint8_t>> cb) {
  co_yield platform::WaitForSeconds{m_latency};
  if (cb) cb({});
}

platform::Routine CStorageProtocolWithDummy::DownloadToFile(std::string, std::string, VoidDelegate<bool> cb) {
  return AnswerAfter(m_latency, std::move(cb));
}

platform::Routine CStorageProtocolWithDummy::UploadFromByte(std::vector<std::uint8_t>, std::string,
                                                            VoidDelegate<bool> cb) {
  return AnswerAfter(m_latency, std::move(cb));
}

platform::Routine CStorageProtocolWithDummy::UploadFromFile(std::string, std::string, VoidDelegate<bool> cb) {
  return AnswerAfter(m_latency, std::move(cb));
}

// The co_return makes this a coroutine; there is no transfer to stop.
platform::Routine CStorageProtocolWithDummy::Abort() { co_return; }
