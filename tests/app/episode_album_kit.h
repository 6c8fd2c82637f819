#pragma once
// Opens the town's episode album as the HUD's album button does and waits
// until it takes touches.
#include "progression/album/episode_album_popup.h"
#include "tests/app/stage_road_kit.h"

namespace episode_album_kit {

// The opened album; none when it never opened.
inline TownEpisodeAlbum_UICtrl* OpenAlbum(stage_road::CStageRoad& road) {
  if (!TownEpisodeAlbum_UICtrl::Open()) return nullptr;
  TownEpisodeAlbum_UICtrl* album = nullptr;
  const bool opened = road.StepUntil([&] {
    album = road.Find<TownEpisodeAlbum_UICtrl>();
    return album != nullptr && album->GetGameObject().ActiveInHierarchy() && album->m_canvasGroup->Interactable();
  }, 600);
  return opened ? album : nullptr;
}

}  // namespace episode_album_kit
