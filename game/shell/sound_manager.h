#pragma once
// The game's sound layer over the framework's sound manager: music loaded
// by name from the remote content ("Assets/Contents/Remote/Sounds/<name>/
// <name>.ogg"), one track held at a time, and the saved volumes applied at
// start. Without authored channels it builds its own: a mixer with the
// interface, music and effect groups and their volume parameters, and a
// source for each, so whatever backend is in use (SDL2_mixer in a window,
// the silent one headless) hears the three channels.
#include <memory>
#include <string>

#include "framework/app/media/opal_sound_manager.h"
#include "framework/app/resources/opal_resource.h"
#include "platform/audio/audio.h"

class SoundManager : public OpalSoundManagerCore {
 public:
  static constexpr const char* kTownBGM = "BGM_Town1";

  // The framework's sound manager as the game's; none without one.
  static SoundManager* DInst();
  static std::string BGMAddress(const std::string& name);
  // Whether a name from a save file or a table names a track of the
  // catalogue: a plain name ("/", "\\", ".." and NUL refused) whose address
  // the catalogue holds.
  static bool IsCatalogueTrack(const std::string& name);

  // Starts loading the track unless it is the one held; plays nothing.
  void PreLoadBGM(const std::string& name);
  // Plays the track on the music channel once it has arrived (at once when
  // it has); the handle may be waited on.
  std::shared_ptr<COpalAssetT<platform::AudioClip>> PlayBGMAsync(const std::string& name);
  const std::string& BGMName() const { return m_bgmName; }

 protected:
  void initialize() override;
  void setup() override;
  void onCleanup() override;

 private:
  void loadBGM(const std::string& name, bool play);
  void releaseBGM();

  std::string m_bgmName;
  std::shared_ptr<COpalAssetT<platform::AudioClip>> m_bgmAsset;
};
