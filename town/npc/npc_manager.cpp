/*
 * Puts characters into the town and takes them out again, with one slot per kind for ordinary
 * characters and one for witches. AssignNPC takes a pooled character or has make copy a loaded
 * template, with a placeholder as the last resort, and enters it in its slot. ReleaseNPC frees the
 * slot, and Recycle puts the object to sleep in a pool for the next arrival; WarmPool fills the
 * pools ahead. The persistent table names the models and witches, and a bit mask stands in for the
 * witch flag when there is no table.
 */
#include "town/npc/npc_manager.h"

#include <algorithm>

#include "framework/app/resources/opal_res.h"
#include "framework/app/resources/opal_resource_manager.h"
#include "framework/app/spawn/opal_auto_core.h"
#include "platform/content/content_service.h"
#include "platform/object/world.h"
#include "town/npc/npc_action.h"
#include "platform/text/format.h"
#include "platform/world/camera.h"
#include "platform/world/nav_mesh.h"
#include "town/npc/balloon_manager.h"

namespace {

constexpr NPCKind kNpcByItemKind[5] = {NPCKind::POMELO, NPCKind::TIRSA, NPCKind::BELVA, NPCKind::QUIBA, NPCKind::KESTI};

// A colour per kind, so figures on screen tell apart.
glm::vec4 KindColour(NPCKind kind, bool witch) {
  if (witch) return {0.45f, 0.20f, 0.60f, 1.0f};
  const float k = static_cast<float>(static_cast<int>(kind));
  // Kinds 0 to 27 keep each channel within 0 to 1: kind 27 gives 0.975, 0.21 and 0.755.
  return {0.30f + 0.025f * k, 0.75f - 0.02f * k, 0.35f + 0.015f * k, 1.0f};
}

// Indexed by the kind's number and used in template addresses, so the order has to follow NPCKind;
// a missing entry would leave a null name.
constexpr const char* kKindNames[kNPCKindCount] = {
    "Orvana", "Pomelo", "Tirsa",  "Belva",  "Quiba",  "Kesti",  "Tavrin",    "Welna",  "Dorvo",  "Cresh",
    "Fennick", "Ombra", "Trisel", "Vanth",  "Corrin", "Plovik", "Grell",     "Zibber", "Zelvane", "Tollan",
    "Fridda", "Ulmer",  "Larkspire", "Brisco", "Hevrin", "Carrow", "Pellam", "Drustan"};

// The character template held under an address, when the catalogue lists
// it and the "TownNPC" group has it loaded.
TownNpc* FindTemplate(const std::string& address) {
  // Only looks at what is loaded already and starts no load, so a null here sends make on to the
  // placeholder and ends SpawnAvatarNPC with null.
  const platform::ContentService* content = platform::ContentService::Current();
  if (content == nullptr || content->Catalog().Find(address) == nullptr) return nullptr;
  auto* resources = dynamic_cast<COpalResourceManager*>(&OpalRes::RMgr());
  const auto* record = resources != nullptr
                           ? resources->FindRecord(OpalRes::__makeResKey(address, typeid(platform::GameObject)))
                           : nullptr;
  if (record == nullptr || record->Res() == nullptr) return nullptr;
  // The group checks its templates in by a component type of their root,
  // so the record is read as it is rather than asked for a bare object.
  platform::Object* held = record->Res()->Resource();
  auto* prefab = dynamic_cast<platform::GameObject*>(held);
  if (auto* root = dynamic_cast<platform::Component*>(held)) prefab = &root->GetGameObject();
  return prefab != nullptr ? prefab->GetComponent<TownNpc>() : nullptr;
}

// A copy of a held template's object, named as the template.
platform::GameObject* SpawnCopy(platform::GameObject& prefab) {
  platform::GameObject* o = COpalAutoCore::Inst().Instantiate(&prefab);
  if (o != nullptr) o->SetName(prefab.Name());
  return o;
}

std::string RowAddress(const PersistentTownNpcInfo& row) {
  return platform::Format("{0}/{1}", TownNPCManager::_PATH_NPC, row.Model);
}

}  // namespace

std::string TownNPCManager::TemplateAddress(NPCKind kind) {
  const int k = static_cast<int>(kind);
  return platform::Format("{0}/{1}.prefab", _PATH_NPC, k >= 0 && k < kNPCKindCount ? kKindNames[k] : "None");
}

const PersistentNpcData* TownNPCManager::NpcInfoData() {
  if (!m_npcInfoData && !m_npcInfoRead) {
    // Set before the read, so a table that is missing or fails CheckOrder is not read again on the
    // next call. A faulty table is dropped whole, and callers then work as if there were none.
    m_npcInfoRead = true;
    m_npcInfoData = ReadHeldTable<PersistentNpcData>(PersistentNpcData::kAddress);
    if (m_npcInfoData) {
      if (const std::string fault = m_npcInfoData->CheckOrder(); !fault.empty()) {
        _ERR(platform::Format("[Pomelo] table \"{0}\": {1}", PersistentNpcData::kAddress, fault));
        m_npcInfoData.reset();
      }
    }
  }
  return m_npcInfoData ? &*m_npcInfoData : nullptr;
}

// The kind and the witch flag of the copy are the template's; the row adds
// only the cut scene.
TownNpc* TownNPCManager::make(NPCKind kind, bool witch, const PersistentTownNpcInfo* row) {
  if (s_builder) return s_builder(kind, witch);
  TownNpc* npc = nullptr;
  const std::string address = row != nullptr ? RowAddress(*row) : TemplateAddress(kind);
  if (TownNpc* prefab = FindTemplate(address)) {
    if (platform::GameObject* copy = SpawnCopy(prefab->GetGameObject())) npc = copy->GetComponent<TownNpc>();
  }
  return npc != nullptr ? npc : BuildPlaceholderNpc(kind, witch);
}

TownNpc* TownNPCManager::AssignNPC(NPCKind kind) {
  const PersistentNpcData* table = NpcInfoData();
  const PersistentTownNpcInfo* row = table != nullptr ? table->Row(kind) : nullptr;
  const bool witch = IsWitch(kind);
  TownNpc* npc = takePooled(kind, witch);
  const bool made = npc == nullptr;
  if (made) npc = make(kind, witch, row);
  if (npc == nullptr) return nullptr;
  if (row != nullptr && row->IsCutScene) npc->SetCutScene();
  // The slot goes by the kind and flag the character itself carries, which come from its template
  // and can differ from those asked for. The check stands after the making, so a duplicate is sent
  // to the pool instead of being left in the scene.
  Slot* slot = slotOf(npc->IsWitch() ? m_witchSlots : m_npcSlots, npc->Kind());
  if (slot == nullptr || slot->taken) {
    _ERR(platform::Format("AssignNPC({0}): Reject, already in town", static_cast<int>(npc->Kind())));
    Recycle(*npc);
    return nullptr;
  }
  slot->npc = platform::Ref<TownNpc>(npc);
  slot->taken = true;
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->ReserveFor(inTown());
  if (npc->IsWitch() && m_onSpawnedWitch) m_onSpawnedWitch(WitchTotal());
  return npc;
}

// A pooled character that was destroyed meanwhile (its scene went) is
// skipped.
TownNpc* TownNPCManager::takePooled(NPCKind kind, bool witch) {
  auto& pools = witch ? m_witchPool : m_npcPool;
  const auto it = pools.find(kind);
  if (it == pools.end()) return nullptr;
  std::vector<platform::Ref<TownNpc>>& pool = it->second;
  while (!pool.empty()) {
    // Taken from the back, so the character pooled last goes out first; entries that no longer
    // resolve are discarded on the way.
    TownNpc* npc = pool.back().Get();
    pool.pop_back();
    if (npc != nullptr && !npc->IsDestroyed()) return npc;
  }
  return nullptr;
}

platform::GameObject* TownNPCManager::poolHolder() {
  if (platform::GameObject* holder = m_poolHolder.Get()) return holder;
  platform::World& world = *platform::World::Current();
  // Inactive, so whatever is parented to it stays asleep, and a child of the manager, so it goes
  // when the manager's object does.
  platform::GameObject& holder = world.CreateInactiveObject("_pooledNPCs");
  holder.SetHideFlags(platform::DontSave);
  world.SetParent(holder, &GetGameObject(), false);
  m_poolHolder = platform::Ref<platform::GameObject>(&holder);
  return &holder;
}

void TownNPCManager::WarmPool(std::uint32_t kinds, bool witch) {
  const PersistentNpcData* table = NpcInfoData();
  // Bit k of kinds stands for kind k: a mask of 6 asks for kinds 1 and 2. Kinds with the other
  // witch flag, in town or already pooled are passed over, so a repeated call does not pile up
  // spares.
  for (int k = 0; k < kNPCKindCount; ++k) {
    if ((kinds & (1u << k)) == 0) continue;
    const auto kind = static_cast<NPCKind>(k);
    if (IsWitch(kind) != witch) continue;
    if ((witch ? FindWitch(kind) : FindNpc(kind)) != nullptr) continue;
    if (PooledCount(kind, witch) > 0) continue;
    TownNpc* npc = make(kind, witch, table != nullptr ? table->Row(kind) : nullptr);
    if (npc == nullptr) continue;
    // Woken and put to sleep within the call (no frame sees it): its
    // creation steps and its lines' read are done at the load, and its
    // first-frame steps wait for its first arrival as a fresh copy's do.
    platform::World& world = *platform::World::Current();
    platform::GameObject& o = npc->GetGameObject();
    world.SetActive(o, false);
    // Hung on the manager and not on the pool holder, since a child of the inactive holder would
    // not wake in the next step.
    world.SetParent(o, &GetGameObject(), false);
    world.SetActive(o, true);
    npc->Prepare();
    auto& pool = poolOf(npc->Kind(), npc->IsWitch());
    // Room for this character and one more, so a later Recycle of a second one does not grow the
    // vector.
    pool.reserve(pool.size() + 2);
    Recycle(*npc);
  }
}

// Gathers unstarted routines for every live character in town or in a pool, so that all their
// frames exist at once before they are let go together on return. The number of characters added
// goes to the balloon manager for its own share.
void TownNPCManager::MakeRoutineRoom(std::vector<platform::Routine> room, TownNpc* waking) {
  int characters = 0;
  const auto add = [&](TownNpc* npc) {
    if (npc == nullptr || npc->IsDestroyed()) return;
    // A waking character found in a slot or a pool is struck off here, so the last add does not
    // count it twice.
    if (npc == waking) waking = nullptr;
    npc->AddRoutineRoom(room);
    ++characters;
  };
  for (const auto* slots : {&m_npcSlots, &m_witchSlots}) {
    for (const Slot& s : *slots) add(s.taken ? s.npc.Get() : nullptr);
  }
  for (const auto* pools : {&m_npcPool, &m_witchPool}) {
    for (const auto& kindPool : *pools) {
      for (const auto& ref : kindPool.second) add(ref.Get());
    }
  }
  // Woken inside its making, before it took a slot.
  add(waking);
  if (TownBalloonMgr::IsExist()) TownBalloonMgr::Inst()->AddRoutineRoom(room, characters);
  // Leaving here, every one of them gives its frame back to the pool.
}

void TownNPCManager::Recycle(TownNpc& npc) {
  platform::World& world = *platform::World::Current();
  // A character entered twice could be handed out to two arrivals, so one already pooled is left
  // as it is.
  if (npc.IsDestroyed() || IsPooled(npc)) return;
  if (IsDestroyed()) {
    world.Destroy(npc.GetGameObject());
    return;
  }
  auto& pool = poolOf(npc.Kind(), npc.IsWitch());
  world.SetActive(npc.GetGameObject(), false);
  world.SetParent(npc.GetGameObject(), poolHolder(), false);
  npc.ResetForReuse();
  pool.emplace_back(&npc);
}

int TownNPCManager::PooledCount(NPCKind kind, bool witch) const {
  const auto& pools = witch ? m_witchPool : m_npcPool;
  const auto it = pools.find(kind);
  if (it == pools.end()) return 0;
  int n = 0;
  for (const auto& ref : it->second) n += ref.Get() != nullptr && !ref.Get()->IsDestroyed() ? 1 : 0;
  return n;
}

bool TownNPCManager::IsPooled(const TownNpc& npc) const {
  const auto& pools = npc.IsWitch() ? m_witchPool : m_npcPool;
  const auto it = pools.find(npc.Kind());
  return it != pools.end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](const auto& ref) { return ref.Get() == &npc; });
}

TownNPCManager::Slot* TownNPCManager::slotOf(std::array<Slot, kKindSlots>& slots, NPCKind kind) {
  const auto k = static_cast<std::size_t>(kind);
  // A negative kind becomes a huge unsigned number, so the one comparison shuts out both ends.
  return k < kKindSlots ? &slots[k] : nullptr;
}

// Counts by taken, so a destroyed character stays in the number until its slot is released, while
// FindNpc and ToNPCList already leave it out.
int TownNPCManager::inTown() const {
  int n = 0;
  for (const Slot& s : m_npcSlots) n += s.taken ? 1 : 0;
  for (const Slot& s : m_witchSlots) n += s.taken ? 1 : 0;
  return n;
}

int TownNPCManager::WitchTotal() const {
  int n = 0;
  for (const Slot& s : m_witchSlots) n += s.taken ? 1 : 0;
  return n;
}

TownNpc* TownNPCManager::FindNpc(NPCKind kind) const {
  const auto k = static_cast<std::size_t>(kind);
  return k < kKindSlots && m_npcSlots[k].taken ? m_npcSlots[k].npc.Get() : nullptr;
}

TownNpc* TownNPCManager::FindWitch(NPCKind kind) const {
  const auto k = static_cast<std::size_t>(kind);
  return k < kKindSlots && m_witchSlots[k].taken ? m_witchSlots[k].npc.Get() : nullptr;
}

std::vector<TownNpc*> TownNPCManager::ToNPCList() const {
  std::vector<TownNpc*> out;
  for (const Slot& s : m_npcSlots) {
    if (TownNpc* n = s.taken ? s.npc.Get() : nullptr) out.push_back(n);
  }
  return out;
}

bool TownNPCManager::IsWitch(NPCKind kind) {
  // With a table its word is final: a kind without a row is no witch, whatever m_witchKinds says.
  // The mask serves only when there is no table, and the bound of 32 keeps the shift within the
  // width of 1u.
  if (const PersistentNpcData* table = NpcInfoData()) {
    const PersistentTownNpcInfo* row = table->Row(kind);
    return row != nullptr && row->IsWitch;
  }
  const int k = static_cast<int>(kind);
  return k >= 0 && k < 32 && (m_witchKinds & (1u << k)) != 0;
}

NPCKind TownNPCManager::ToNPCKind(std::int32_t itemKind) {
  // Item kind 12 becomes index 2, BELVA; 9 and 15 fall outside the five entries and give kNoKind.
  if (itemKind < 10 || itemKind > 14) return kNoKind;
  return kNpcByItemKind[itemKind - 10];
}

// Copies just the avatar part of a character's template and hangs it under parent: no slot, pool,
// builder or placeholder is involved, and a missing table, row, template or avatar gives null.
TownNPCAvatar* TownNPCManager::SpawnAvatarNPC(std::int32_t itemKind, platform::GameObject& parent) {
  const NPCKind kind = ToNPCKind(itemKind);
  if (kind == kNoKind) return nullptr;
  const PersistentNpcData* table = NpcInfoData();
  if (table == nullptr) return nullptr;
  const auto rows = table->NPCToDic();
  const auto it = rows.find(kind);
  if (it == rows.end()) return nullptr;
  TownNpc* prefab = FindTemplate(RowAddress(it->second));
  platform::Animator* avatar = prefab != nullptr ? prefab->Avatar() : nullptr;
  if (avatar == nullptr) return nullptr;
  platform::GameObject* copy = SpawnCopy(avatar->GetGameObject());
  if (copy == nullptr) return nullptr;
  copy->SetName(prefab->GetGameObject().Name());
  platform::World::Current()->SetParent(*copy, &parent, false);
  return copy->GetComponent<TownNPCAvatar>();
}

// Only the registered one leaves: a second release of the same character
// (vanish, then destruction) finds nothing and tells nobody.
void TownNPCManager::ReleaseNPC(TownNpc& npc) {
  Slot* slot = slotOf(npc.IsWitch() ? m_witchSlots : m_npcSlots, npc.Kind());
  // A taken slot whose reference is already empty passes as well, since its character was
  // destroyed and the slot would otherwise stay taken.
  if (slot == nullptr || !slot->taken || (slot->npc.Get() != &npc && slot->npc.Get() != nullptr)) return;
  slot->taken = false;
  slot->npc = platform::Ref<TownNpc>();
  // Told after the slot is freed, so the number leaves this witch out; AssignNPC tells it with the
  // newcomer counted.
  if (npc.IsWitch() && m_onVanishedWitch) m_onVanishedWitch(WitchTotal());
}

TownNpc* BuildPlaceholderNpc(NPCKind kind, bool witch, const std::vector<std::pair<std::string, float>>& clipLengths,
                             bool withAction) {
  platform::World& world = *platform::World::Current();
  // Made inactive and returned so: the components wake when the caller activates the object, by
  // which time the kind, flag, avatar and balloon point are set.
  platform::GameObject& o = world.CreateInactiveObject(platform::Format("NPC_{0}", static_cast<int>(kind)));
  auto& agent = world.AddComponent<platform::NavMeshAgent>(o);
  agent.SetRadius(0.3f);
  agent.SetSpeed(3.0f);
  world.AddComponent<TownCharacterMovement>(o);
  world.AddComponent<TownTripControl>(o);
  auto& collider = world.AddComponent<platform::BoxCollider>(o);
  // At 2.4 high and centred at 1.2, the box spans 0 to 2.4 above the object's own origin; the
  // balloon point at 2.6 lies just over it.
  collider.SetSize({1.0f, 2.4f, 1.0f});
  collider.SetCenter({0.0f, 1.2f, 0.0f});
  collider.SetEnabled(false);

  platform::GameObject& body = world.CreateObject("Body", &o);
  body.GetTransform().localPosition = {0.0f, 0.8f, 0.0f};
  auto& bodyShape = world.AddComponent<platform::PlaceholderShape>(body);
  bodyShape.SetKind(platform::PlaceholderKind::Box);
  bodyShape.SetSize({0.8f, 1.6f, 0.8f});
  bodyShape.SetColor(KindColour(kind, witch));
  platform::GameObject& head = world.CreateObject("Head", &o);
  head.GetTransform().localPosition = {0.0f, 1.95f, 0.0f};
  auto& headShape = world.AddComponent<platform::PlaceholderShape>(head);
  headShape.SetKind(platform::PlaceholderKind::Billboard);
  headShape.SetSize({0.7f, 0.7f, 0.7f});
  headShape.SetColor({0.96f, 0.84f, 0.70f, 1.0f});
  platform::GameObject& balloonPos = world.CreateObject("BalloonPos", &o);
  balloonPos.GetTransform().localPosition = {0.0f, 2.6f, 0.0f};

  platform::AnimatorController controller;
  controller.name = "NPC";
  controller.parameters = {{"Speed", platform::AnimatorParameterType::Float},
                           {"StopLoop", platform::AnimatorParameterType::Trigger},
                           {"StopAction", platform::AnimatorParameterType::Trigger},
                           {"Special", platform::AnimatorParameterType::Bool}};
  platform::AnimatorLayer layer;
  layer.name = "Base";
  platform::AnimatorStateData stand;
  stand.name = "Stand";
  stand.loop = true;
  layer.states.push_back(stand);
  platform::AnimatorStateData interact;
  interact.name = "Interact";
  interact.clip = "Interact";
  interact.loop = true;
  layer.states.push_back(interact);
  for (const auto& [name, length] : clipLengths) {
    platform::AnimatorStateData s;
    s.name = name;
    s.clip = name;
    s.length = length;
    layer.states.push_back(s);
  }
  controller.layers.push_back(std::move(layer));
  auto& animator = world.AddComponent<platform::Animator>(o);
  animator.SetController(std::move(controller));

  // A witch gets no behaviour component, whatever withAction says.
  if (withAction && !witch) AddNpcAction(o, kind);
  auto& npc = world.AddComponent<TownNpc>(o);
  npc.m_kind = kind;
  npc.m_isWitch = witch;
  npc.m_avatar = platform::Ref<platform::Animator>(&animator);
  npc.m_balloonPosition = platform::Ref<platform::GameObject>(&balloonPos);
  return &npc;
}
