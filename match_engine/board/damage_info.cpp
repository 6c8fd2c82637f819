/*
 * Creates damage records with their ids and remembers which ids a unit has recently taken. The
 * generator draws ids from one wrapping counter and fills each record's id, barrier id and notify
 * flag according to the variant called. `CDamageIDContainer` then accepts or refuses ids, and its
 * owner has to call `Run` regularly for old ones to expire.
 */
#include "match_engine/board/damage_info.h"

#include "framework/foundation/free_list_allocator.h"
#include "framework/foundation/opal_errors.h"
#include "framework/foundation/opal_log.h"
#include "platform/core/clock.h"
#include "platform/core/type_name.h"
#include "platform/text/format.h"

CDamageInfo::CDamageInfo(MatchDamageType type, int id, int barrierId, bool notify)
    : m_spawnUnits(std::allocate_shared<SpawnUnits>(CFreeListAllocator<SpawnUnits>())),
      Type(type),
      ID(id),
      BarrerID(barrierId),
      NotiBroken(notify) {}

// Records come from a free list: hits make and drop several a frame.
CDamageInfoPtr CDamageInfo::Clone() const {
  return std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), *this);
}

void CDamageInfo::ReserveRecords(int count) {
  if (count <= 0) return;
  // Made at once and dropped at once: the lists end up holding at least
  // `count` blocks, whatever they held before. No id is issued.
  std::vector<CDamageInfoPtr> records;
  records.reserve(static_cast<std::size_t>(count));
  // The vector keeps all records alive until the function returns; dropping each in turn would let
  // one block serve them all.
  for (int i = 0; i < count; ++i) {
    records.push_back(std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), MatchDamageType::HIT,
                                                        INVALID_ID, INVALID_ID, false));
  }
}

int CDamageInfo::CGenerator::next() {
  ++m_issued;
  // The counter moves before it is returned, so the first id of a run is 1; after 127 comes 0,
  // giving 128 different ids.
  m_sn = m_sn + 1 > MAX_ID ? 0 : m_sn + 1;
  return m_sn;
}

CDamageInfoPtr CDamageInfo::CGenerator::Generate(MatchDamageType type) {
  const int id = next();
  return std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), type, id, id, true);
}

CDamageInfoPtr CDamageInfo::CGenerator::Generate(MatchDamageType type, int id) {
  // Also rejects the negative constants INVALID_ID and INFINITE_POSSESS_ID. A given id does not
  // advance the counter.
  if (id < 0) {
    OpalLog::Error(platform::Format("[Opal] {0}.Generate({1},{2}): Invalid id.", platform::TypeName<CGenerator>(),
                                    type, id));
    throw OpalArgumentError("Invalid id.");
  }
  return std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), type, id, id, true);
}

CDamageInfoPtr CDamageInfo::CGenerator::GenerateValid(MatchDamageType type, int id) {
  // A negative id, such as INVALID_ID, means "draw a fresh one" here instead of raising an error.
  return id >= 0 ? Generate(type, id) : Generate(type);
}

CDamageInfoPtr CDamageInfo::CGenerator::GenerateNoNoti(MatchDamageType type) {
  const int id = next();
  return std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), type, id, id, false);
}

CDamageInfoPtr CDamageInfo::CGenerator::GenerateNoNoti(MatchDamageType type, int barrierId) {
  // Here the number passed in is the barrier id and the record's own id is fresh, whereas in
  // `Generate` the number becomes both.
  return std::allocate_shared<CDamageInfo>(CFreeListAllocator<CDamageInfo>(), type, next(), barrierId, false);
}

CDamageInfoPtr CDamageInfo::CGenerator::GenerateBarrier(const CDamageInfo& record) {
  CDamageInfoPtr copy = record.Clone();
  // Only the barrier id changes: the copy keeps the record's damage id, so an id check still sees
  // the same hit.
  copy->BarrerID = next();
  return copy;
}

CDamageInfoPtr CDamageInfo::CGenerator::GenerateBarrier(const CDamageInfo& record, int barrierId) {
  CDamageInfoPtr copy = record.Clone();
  copy->BarrerID = barrierId;
  return copy;
}

CDamageInfo::CGenerator& MatchDMG::GEN() {
  static CDamageInfo::CGenerator generator;
  return generator;
}

bool CDamageIDContainer::TryPush(int id) {
  // A refused id leaves the stamp alone, so repeats of a hit do not prolong the memory.
  if (!m_ids.TryAdd(id)) return false;
  m_clearStamp = platform::Time::GameTime() + CLEAR_DURATION_SEC;
  return true;
}

void CDamageIDContainer::Run() {
  if (m_ids.Count() == 0) return;
  const double now = platform::Time::GameTime();
  // All ids go together, one second after the last accepted one: with ids pushed at 10.0 and 10.6,
  // both stay until the first `Run` at 11.6 or later. Forgetting matters because ids wrap, and a
  // reused number would otherwise look like an old hit.
  if (m_clearStamp > now) return;
  m_clearStamp = now + CLEAR_DURATION_SEC;
  m_ids.Clear();
}
