/*
 * Holds one music track handle at a time together with its name, and loads tracks by address
 * through OpalRes. PreLoadBGM and PlayBGMAsync both go through loadBGM, which releases the
 * previous handle before asking for the next. A finished load reaches the music channel through a
 * completion callback that first checks its track is still the one held. initialize supplies the
 * mixer and sources when the object has none, and setup copies the game root's volumes.
 */
#include "game/shell/sound_manager.h"

#include <map>
#include <vector>

#include "framework/app/resources/opal_res.h"
#include "game/shell/pomelo_game.h"
#include "platform/content/content_service.h"
#include "platform/object/world.h"

SoundManager* SoundManager::DInst() {
  if (!OpalSoundManagerCore::IsExist()) return nullptr;
  OpalSoundManagerCore* core = OpalSoundManagerCore::DInst();
  // The cast gives null when the existing manager is of another class, so callers must expect null
  // here as well as when no manager exists.
  auto* game = dynamic_cast<SoundManager*>(core);
  if (game == nullptr) OpalLog::Error("[Pomelo] SoundManager.DInst: the sound manager is not the game's");
  return game;
}

std::string SoundManager::BGMAddress(const std::string& name) {
  return "Assets/Contents/Remote/Sounds/" + name + "/" + name + ".ogg";
}

bool SoundManager::IsCatalogueTrack(const std::string& name) {
  // The explicit length 3 keeps the NUL in the set; taken as a plain C string, the literal would
  // end before it. Any ".." is refused, even inside a name such as "a..b".
  if (name.empty() || name.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      name.find("..") != std::string::npos) {
    return false;
  }
  const platform::ContentService* content = platform::ContentService::Current();
  return content != nullptr && content->Catalog().Find(BGMAddress(name)) != nullptr;
}

void SoundManager::initialize() {
  platform::GameObject& object = GetGameObject();
  // A single authored source is enough to skip all of this. Otherwise the sources are added in the
  // order UI, Music, SFX, and exist before the base initialisation runs.
  if (object.GetComponents<platform::AudioSource>().empty()) {
    platform::World& world = *platform::World::Current();
    platform::AudioMixer& mixer = platform::Audio::CreateMixer(
        world, "PomeloMixer", {"UI", "Music", "SFX"},
        {{"MasterVolume", 0.0f}, {"UIVolume", 0.0f}, {"MusicVolume", 0.0f}, {"SFXVolume", 0.0f}});
    for (const char* group : {"UI", "Music", "SFX"}) {
      auto& source = world.AddComponent<platform::AudioSource>(object);
      source.SetOutputAudioMixerGroup(mixer.FindGroup(group));
      if (std::string(group) == "Music") source.SetLoop(true);
    }
  }
  OpalSoundManagerCore::initialize();
}

void SoundManager::setup() {
  if (!PomeloGame::__IsExist()) return;
  const PomeloGame& game = *PomeloGame::FW();
  SetSFXVolume(game.SFXVolume());
  // The interface channel takes the effects volume, so both start at the same level.
  SetUIVolume(game.SFXVolume());
  SetMusicVolume(game.MusicVolume());
}

void SoundManager::onCleanup() { releaseBGM(); }

void SoundManager::releaseBGM() {
  if (m_bgmAsset) m_bgmAsset->Dispose();
  // The name stays set after a release, which is why a matching name alone does not prove a track
  // is held and the handle is tested too.
  m_bgmAsset.reset();
}

void SoundManager::loadBGM(const std::string& name, bool play) {
  releaseBGM();
  m_bgmName = name;
  m_bgmAsset = OpalRes::GetAssetT<platform::AudioClip>(BGMAddress(name));
  if (!m_bgmAsset || !play) return;
  const platform::Ref<SoundManager> self(this);
  // The callback is stored on the asset itself, so a strong pointer here would keep the asset
  // alive through its own callback.
  const std::weak_ptr<COpalAssetT<platform::AudioClip>> weak = m_bgmAsset;
  m_bgmAsset->SetCompleted(VoidDelegate<>([self, weak] {
    SoundManager* manager = self.Get();
    const auto asset = weak.lock();
    // A track released or replaced before it arrived is not played.
    if (manager == nullptr || asset == nullptr || asset != manager->m_bgmAsset) return;
    if (platform::AudioClip* clip = asset->AssetT()) manager->PlayAudioByMusic(clip);
  }));
}

void SoundManager::PreLoadBGM(const std::string& name) {
  if (name == m_bgmName && m_bgmAsset) return;
  loadBGM(name, false);
}

std::shared_ptr<COpalAssetT<platform::AudioClip>> SoundManager::PlayBGMAsync(const std::string& name) {
  if (name != m_bgmName || !m_bgmAsset) {
    loadBGM(name, true);
    return m_bgmAsset;
  }
  if (m_bgmAsset->IsDone()) {
    if (platform::AudioClip* clip = m_bgmAsset->AssetT()) PlayAudioByMusic(clip);
  }
  return m_bgmAsset;
}
