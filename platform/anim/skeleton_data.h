#pragma once
// The authored data of a 2D skeleton, timing-only: its skins by name, the
// events it defines and its animations, each a duration with event keys.
//
//   {"name": "prop_box", "defaultMix": 0.2,
//    "skins": ["default", "life_1", "life_2"],
//    "events": [{"name": "hit_fx", "int": 3, "string": "p"}],
//    "animations": [{"name": "spawn", "duration": 0.5,
//                    "events": [{"time": 0.1, "name": "hit_fx"}]}]}
//
// "skins" and "events" may be left out; every animation needs a name and a
// duration of 0 or more; an event key names a defined event and lies inside
// its animation. Loaded data is shared, read-only, by every skeleton made
// from it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace platform {

struct SkeletonEventData {
  std::string name;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;
};

struct SkeletonEventKey {
  float time = 0.0f;
  std::size_t event = 0;  // index into the data's events
};

struct SkeletonAnimationData {
  std::string name;
  float duration = 0.0f;
  std::vector<SkeletonEventKey> events;  // by time
};

class SkeletonData {
 public:
  using Ptr = std::shared_ptr<const SkeletonData>;

  // The file's data, or none with one log line naming the file and the
  // JSON path.
  static Ptr Load(const std::filesystem::path& file);
  static Ptr Read(const nlohmann::json& doc, const std::string& fileName);
  static const std::string& LastError();

  const std::string& Name() const { return m_name; }
  float DefaultMix() const { return m_defaultMix; }
  const std::vector<std::string>& Skins() const { return m_skins; }
  const std::vector<SkeletonEventData>& Events() const { return m_events; }
  const std::vector<SkeletonAnimationData>& Animations() const { return m_animations; }

  const SkeletonAnimationData* FindAnimation(std::string_view name) const;
  const SkeletonEventData* FindEvent(std::string_view name) const;
  bool HasSkin(std::string_view name) const;
  // The skin a new skeleton wears: "default" when there is one, else the
  // first, else none.
  std::string DefaultSkin() const;

  // Built in code (tests, tools); no validation beyond the loader's.
  void SetName(std::string name) { m_name = std::move(name); }
  void SetDefaultMix(float mix) { m_defaultMix = mix; }
  void AddSkin(std::string name) { m_skins.push_back(std::move(name)); }
  std::size_t AddEvent(SkeletonEventData event);
  // `events` are (time, event index) pairs; they are sorted by time.
  void AddAnimation(SkeletonAnimationData animation);

 private:
  std::string m_name;
  float m_defaultMix = 0.2f;
  std::vector<std::string> m_skins;
  std::vector<SkeletonEventData> m_events;
  std::vector<SkeletonAnimationData> m_animations;
  // The clips by name, for the lookups units make in frames (a brick has
  // about fifty clips): an open-addressed table, a power of two long, of
  // places in `m_animations` plus one (0: empty). A name defined twice
  // answers its first clip, as a walk of the list would.
  std::vector<std::uint32_t> m_animationIndex;
  void indexAnimation(std::size_t place);
};

}  // namespace platform
