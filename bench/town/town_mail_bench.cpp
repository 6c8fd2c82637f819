// The town's mailbox as a large pull meets it: 200 mails handed to the
// manager (the Mail red dot lit, the expiry watch restarted), then the
// valid mails listed and the reward of half of them bundled.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "platform/core/log.h"
#include "platform/runtime/runtime.h"
#include "town/world/town_mail_manager.h"

namespace {

using namespace std::chrono_literals;

TownMailManager::MailMap Mails(int count) {
  const platform::UtcStamp now = std::chrono::floor<std::chrono::seconds>(platform::Time::UtcNow());
  TownMailManager::MailMap mails;
  for (int i = 1; i <= count; ++i) {
    CMailInfo mail;
    mail.m_mailID = static_cast<std::uint32_t>(i);
    // Every third one has expired.
    mail.m_endStamp = now + (i % 3 == 0 ? -1h : std::chrono::hours(i));
    mail.m_points.emplace_back(PointKind::GOLD, static_cast<std::uint32_t>(10 * i));
    mails.emplace(mail.m_mailID, std::move(mail));
  }
  return mails;
}

void BM_TownMailPullOf200(benchmark::State& state) {
  platform::Log::SetConsoleEnabled(false);
  platform::Runtime runtime;
  platform::World& w = runtime.GetWorld();
  auto& box = w.AddComponent<TownMailManager>(w.CreateObject("TownManager"));
  const TownMailManager::MailMap mails = Mails(200);
  std::size_t valid = 0;
  for (auto _ : state) {
    box.SetMail(mails);
    valid = box.GetValidMailIDs().size();
    benchmark::DoNotOptimize(valid);
  }
  state.counters["valid"] = static_cast<double>(valid);
}
BENCHMARK(BM_TownMailPullOf200);

}  // namespace
