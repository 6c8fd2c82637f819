#pragma once
// Profile decorations of the players in club, friend and ranking rows: a nickname
// drawn plainly when the player's name-effect item is 0, otherwise inside a
// copy of that item's name-effect template, and a frame template around the
// emblem. A screen loads each distinct item's templates once for all its
// rows and releases them when it hides.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/opal_async.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/object/ref.h"
#include "platform/routine/routine.h"
#include "platform/ui/graphic.h"
#include "ui/common/profile_settings.h"

class CProfileDecorationAssets {
 public:
  static std::string NameEffectAddress(std::uint32_t uid);
  static std::string FrameAddress(std::uint32_t uid);

  // Starts the loads of the templates not held yet (uid 0 is none); the
  // routine ends when every load has.
  platform::Routine Load(const std::vector<std::uint32_t>& nameEffects, const std::vector<std::uint32_t>& frames);
  void Release();

  // None while not loaded, or for an item without a template.
  const platform::GameObject* NameEffect(std::uint32_t uid) const;
  const platform::GameObject* Frame(std::uint32_t uid) const;
  std::size_t HeldCount() const { return m_nameEffects.size() + m_frames.size(); }

  ~CProfileDecorationAssets() { Release(); }

 private:
  std::map<std::uint32_t, std::shared_ptr<COpalPrefab>> m_nameEffects;
  std::map<std::uint32_t, std::shared_ptr<COpalPrefab>> m_frames;
};

// The decorations of one row: remembers the item shown so that a refill
// with the same item keeps its copy.
class CProfileDecorationSlot {
 public:
  // The plain label shows the name when `uid` is 0 (or its template is
  // missing: the player still reads the name); otherwise a copy of the
  // template under `root` does.
  void SetNameEffect(const CProfileDecorationAssets* assets, std::uint32_t uid, const std::string& name,
                     platform::Text* plain, platform::GameObject* root);
  void SetFrame(const CProfileDecorationAssets* assets, std::uint32_t uid, platform::GameObject* root);
  void Clear();
  std::uint32_t NameEffectUID() const { return m_nameEffectUID; }
  std::uint32_t FrameUID() const { return m_frameUID; }

 private:
  platform::Ref<platform::GameObject> m_nameEffectObj;
  platform::Ref<platform::GameObject> m_frameObj;
  std::uint32_t m_nameEffectUID = 0;
  std::uint32_t m_frameUID = 0;
};
