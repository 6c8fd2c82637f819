/*
 * Parses a JSON document into `SkeletonData` and then serves name lookups on it. `Load` goes
 * through `ContentCache` and `Read` builds a fresh object from a parsed document, but both fill it
 * with `readAll`, which hands each piece to the small readers and stops at the first error text.
 * `fail` turns that text into the stored last error, a log line and a null pointer. Events have to
 * be in the data before animations are read, because keys store an event's index. Animations are
 * found through a hash table that `AddAnimation` keeps up to date, events and skins by a plain
 * scan.
 */
#include "platform/anim/skeleton_data.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include <nlohmann/json.hpp>

#include "platform/content/content_cache.h"
#include "platform/core/json_read.h"
#include "platform/core/log.h"

namespace platform {

namespace {

// One string for the process, built on first use. `Load` and `Read` share it: a failure overwrites
// it and a success empties it, so it tells only about the latest of these calls.
std::string& lastError() {
  static std::string error;
  return error;
}

// Every reader answers an error text ("<json path>: <what>"), empty on success.
std::string readNumber(const nlohmann::json& obj, const char* key, const std::string& path, float& out, bool required) {
  const auto it = obj.find(key);
  // An absent optional key counts as success and leaves `out` untouched, so whatever default the
  // caller put there survives.
  if (it == obj.end()) return required ? path + ": missing \"" + key + "\"" : std::string();
  if (std::string bad = JsonFloat(*it, out); !bad.empty()) return path + "/" + key + ": " + bad;
  return {};
}

std::string readString(const nlohmann::json& obj, const char* key, const std::string& path, std::string& out,
                       bool required) {
  const auto it = obj.find(key);
  if (it == obj.end()) return required ? path + ": missing \"" + key + "\"" : std::string();
  if (!it->is_string()) return path + "/" + key + ": not a string";
  out = it->get<std::string>();
  return {};
}

std::string readEvent(const nlohmann::json& e, const std::string& path, SkeletonEventData& out) {
  if (!e.is_object()) return path + ": not an object";
  if (std::string err = readString(e, "name", path, out.name, true); !err.empty()) return err;
  if (const auto it = e.find("int"); it != e.end()) {
    if (std::string bad = JsonInt(*it, out.intValue); !bad.empty()) return path + "/int: " + bad;
  }
  if (std::string err = readNumber(e, "float", path, out.floatValue, false); !err.empty()) return err;
  return readString(e, "string", path, out.stringValue, false);
}

// `data` must already hold the events and the animations read before this one: the first resolve
// key names, the second expose a repeated name.
std::string readAnimation(const nlohmann::json& a, const std::string& path, const SkeletonData& data,
                          SkeletonAnimationData& out) {
  if (!a.is_object()) return path + ": not an object";
  if (std::string err = readString(a, "name", path, out.name, true); !err.empty()) return err;
  if (std::string err = readNumber(a, "duration", path, out.duration, true); !err.empty()) return err;
  if (out.duration < 0.0f) return path + "/duration: below 0";
  if (data.FindAnimation(out.name) != nullptr) return path + "/name: \"" + out.name + "\" defined twice";
  const auto keys = a.find("events");
  if (keys == a.end()) return {};
  if (!keys->is_array()) return path + "/events: not an array";
  for (std::size_t i = 0; i < keys->size(); ++i) {
    const std::string keyPath = path + "/events/" + std::to_string(i);
    const nlohmann::json& k = (*keys)[i];
    if (!k.is_object()) return keyPath + ": not an object";
    SkeletonEventKey key;
    std::string name;
    if (std::string err = readNumber(k, "time", keyPath, key.time, true); !err.empty()) return err;
    if (std::string err = readString(k, "name", keyPath, name, true); !err.empty()) return err;
    // Both ends are allowed: with a duration of 2, keys at 0 and at 2 pass and 2.5 is refused. A
    // clip of duration 0 can hold keys at 0 only.
    if (key.time < 0.0f || key.time > out.duration) return keyPath + "/time: outside the animation";
    const auto& events = data.Events();
    const auto found = std::find_if(events.begin(), events.end(), [&](const auto& e) { return e.name == name; });
    if (found == events.end()) return keyPath + "/name: unknown event \"" + name + "\"";
    // The key keeps a place in the event list rather than a name. Events are only appended, so the
    // place stays right; of two events sharing a name, the first is taken.
    key.event = static_cast<std::size_t>(found - events.begin());
    out.events.push_back(key);
  }
  return {};
}

// Stops at the first error with `data` partly filled, so a caller must drop the object when the
// text is not empty.
std::string readAll(const nlohmann::json& doc, SkeletonData& data) {
  if (!doc.is_object()) return ": not an object";
  std::string name;
  if (std::string err = readString(doc, "name", "", name, false); !err.empty()) return err;
  data.SetName(name);
  // Starts from the data's own value, so a document without "defaultMix" writes the same number
  // back.
  float mix = data.DefaultMix();
  if (std::string err = readNumber(doc, "defaultMix", "", mix, false); !err.empty()) return err;
  if (mix < 0.0f) return "/defaultMix: below 0";
  data.SetDefaultMix(mix);
  if (const auto skins = doc.find("skins"); skins != doc.end()) {
    if (!skins->is_array()) return "/skins: not an array";
    for (std::size_t i = 0; i < skins->size(); ++i) {
      if (!(*skins)[i].is_string()) return "/skins/" + std::to_string(i) + ": not a string";
      data.AddSkin((*skins)[i].get<std::string>());
    }
  }
  if (const auto events = doc.find("events"); events != doc.end()) {
    if (!events->is_array()) return "/events: not an array";
    for (std::size_t i = 0; i < events->size(); ++i) {
      SkeletonEventData e;
      if (std::string err = readEvent((*events)[i], "/events/" + std::to_string(i), e); !err.empty()) return err;
      data.AddEvent(std::move(e));
    }
  }
  const auto animations = doc.find("animations");
  // Skins and events may be left out, but "animations" must be present; an empty array is enough.
  if (animations == doc.end()) return ": missing \"animations\"";
  if (!animations->is_array()) return "/animations: not an array";
  for (std::size_t i = 0; i < animations->size(); ++i) {
    SkeletonAnimationData a;
    const std::string path = "/animations/" + std::to_string(i);
    if (std::string err = readAnimation((*animations)[i], path, data, a); !err.empty()) return err;
    // Added before the next one is read, since the duplicate check in `readAnimation` searches
    // `data` itself.
    data.AddAnimation(std::move(a));
  }
  return {};
}

SkeletonData::Ptr fail(const std::string& error) {
  lastError() = error;
  Log::Error("[Platform] SkeletonData: " + error);
  return nullptr;
}

}  // namespace

// Read once for the process while the file is unchanged: skeleton data is
// read-only, so every skeleton of every runtime naming the file shares it.
SkeletonData::Ptr SkeletonData::Load(const std::filesystem::path& file) {
  std::string why;
  Ptr data = ContentCache::Get<SkeletonData>(
      file,
      [](std::string_view text, SkeletonData& out) {
        nlohmann::json doc;
        // A parse error and a reader's error leave by the same route, as the returned text, which
        // comes out in `why`.
        if (std::string bad = ParseJson(text, doc); !bad.empty()) return bad;
        return readAll(doc, out);
      },
      &why);
  if (!data) return fail(file.string() + ": " + why);
  lastError().clear();
  return data;
}

SkeletonData::Ptr SkeletonData::Read(const nlohmann::json& doc, const std::string& fileName) {
  auto data = std::make_shared<SkeletonData>();
  if (std::string err = readAll(doc, *data); !err.empty()) return fail(fileName + ": " + err);
  lastError().clear();
  return data;
}

// Answers a reference to the shared string, so a caller that needs the text beyond the next `Load`
// or `Read` must copy it.
const std::string& SkeletonData::LastError() { return lastError(); }

namespace {

// A clip name's slot from its length and its first and last eight bytes
// (clip names differ there: "left_up_moving", "merge_left_up_moving"), so
// a lookup costs the same for long names; names that meet are told apart
// by the name itself.
std::size_t NameSlot(std::string_view name, std::size_t mask) {
  // `mask` must be a power of two less one, as the last step keeps only low bits.
  std::uint64_t hash = (name.size() + 1) * 0x9E3779B97F4A7C15ull;
  // From 8 to 15 bytes the two reads overlap, which does no harm: "left_up_moving" (14) gives
  // "left_up_" and "p_moving". Shorter names would be read out of bounds, so they go byte by byte.
  if (name.size() >= sizeof(std::uint64_t)) {
    std::uint64_t head;
    std::uint64_t tail;
    std::memcpy(&head, name.data(), sizeof head);
    std::memcpy(&tail, name.data() + name.size() - sizeof tail, sizeof tail);
    hash ^= head * 0xC2B2AE3D27D4EB4Full;
    hash ^= std::rotl(tail * 0x165667B19E3779F9ull, 31);
  } else {
    for (const char ch : name) hash = (hash ^ static_cast<unsigned char>(ch)) * 0x100000001B3ull;
  }
  hash ^= hash >> 29;
  hash *= 0xBF58476D1CE4E5B9ull;
  return static_cast<std::size_t>(hash ^ (hash >> 32)) & mask;
}

}  // namespace

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  if (m_animationIndex.empty()) return nullptr;
  const std::size_t mask = m_animationIndex.size() - 1;
  // Slots hold a place plus one, leaving 0 to mean free. The probe steps past other names and
  // wraps at the end; it stops because the table always keeps free slots.
  for (std::size_t slot = NameSlot(name, mask); m_animationIndex[slot] != 0; slot = (slot + 1) & mask) {
    const SkeletonAnimationData& a = m_animations[m_animationIndex[slot] - 1];
    if (a.name == name) return &a;
  }
  return nullptr;
}

void SkeletonData::indexAnimation(std::size_t place) {
  const std::size_t mask = m_animationIndex.size() - 1;
  const std::string& name = m_animations[place].name;
  std::size_t slot = NameSlot(name, mask);
  for (; m_animationIndex[slot] != 0; slot = (slot + 1) & mask) {
    // A name already indexed keeps its slot, so the earliest animation of that name is the one
    // found, also after a rebuild, which runs in place order.
    if (m_animations[m_animationIndex[slot] - 1].name == name) return;
  }
  m_animationIndex[slot] = static_cast<std::uint32_t>(place + 1);
}

const SkeletonEventData* SkeletonData::FindEvent(std::string_view name) const {
  for (const SkeletonEventData& e : m_events) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

bool SkeletonData::HasSkin(std::string_view name) const {
  return std::find(m_skins.begin(), m_skins.end(), name) != m_skins.end();
}

std::string SkeletonData::DefaultSkin() const {
  // A skin called "default" wins wherever it stands in the list; otherwise the first skin, or an
  // empty string when there are none.
  if (HasSkin("default")) return "default";
  return m_skins.empty() ? std::string() : m_skins.front();
}

std::size_t SkeletonData::AddEvent(SkeletonEventData event) {
  m_events.push_back(std::move(event));
  return m_events.size() - 1;
}

void SkeletonData::AddAnimation(SkeletonAnimationData animation) {
  // Stable, so keys at the same time keep the order they were given in.
  std::stable_sort(animation.events.begin(), animation.events.end(),
                   [](const SkeletonEventKey& a, const SkeletonEventKey& b) { return a.time < b.time; });
  m_animations.push_back(std::move(animation));
  // At most a quarter full, so a lookup mostly reads one slot.
  if (4 * m_animations.size() > m_animationIndex.size()) {
    // The first animation makes 16 slots, enough for four; the fifth (20 > 16) grows them to
    // `bit_ceil(40)`, 64. Slots depend on the mask, so every animation is indexed again.
    m_animationIndex.assign(std::max<std::size_t>(16, std::bit_ceil(8 * m_animations.size())), 0);
    for (std::size_t place = 0; place < m_animations.size(); ++place) indexAnimation(place);
  } else {
    indexAnimation(m_animations.size() - 1);
  }
}

}  // namespace platform
