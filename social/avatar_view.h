#pragma once
// What the social screens share to show a player's avatar in a character
// view: the view's picture (a camera target made at run time, since a
// template cannot carry one) and the avatar copied out of the town
// player's template under the view's target parent.
#include "platform/ui/raw_image.h"
#include "town/world/assistant_model.h"
#include "town/world/player_avatar.h"
#include "town/world/town_player.h"
#include "town/world/town_scroll_view_button.h"

namespace social_avatar {

// Gives the view's camera a target texture, sized to the picture's
// rectangle, when it has none, and shows it on `picture`. Nothing without
// a camera or a picture.
void ConnectPicture(CharacterViewCtrl& view, platform::RawImage* picture);

// Gives back the picture `ConnectPicture` made, so a view spawned with each
// opening of its screen leaves no texture behind.
void ReleasePicture(CharacterViewCtrl* view, platform::RawImage* picture);

// A copy of the template's avatar under the view's target parent, in local
// space, named as the template, made the rotate control's character. Null
// (with one log line naming `owner`) when the template carries no avatar
// or the view has no target parent.
PlayerAvatar* Spawn(const TownPlayer& player, CharacterViewCtrl& view, CharViewRotate_UICtrl* rotate,
                    const char* owner);

}  // namespace social_avatar
