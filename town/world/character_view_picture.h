#pragma once
// The picture a character view draws into: a camera target made at run
// time (a template cannot carry one), sized to the interface image that
// shows it, and given back when the screen goes so a view spawned with
// each opening of its screen leaves no texture behind.
#include "platform/ui/raw_image.h"
#include "town/world/assistant_model.h"

namespace character_view {

// Gives the view's camera a target texture, sized to the picture's
// rectangle, when it has none, and shows it on `picture`. Nothing without
// a camera or a picture.
void ConnectPicture(CharacterViewCtrl& view, platform::RawImage* picture);

// Gives back the picture `ConnectPicture` made (the camera's target, or
// the one the image still shows once the camera went).
void ReleasePicture(CharacterViewCtrl* view, platform::RawImage* picture);

}  // namespace character_view
