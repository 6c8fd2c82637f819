#pragma once
// The viewer's scene, built in code: the model viewport with its avatar
// (a placeholder figure whose bones take the equipment items) and its 31
// display spots, one camera per viewport (the shown one draws), and the
// explorer panel on a canvas at the right: main tabs, the shown tab's sub
// tabs and one button per listed item, green while it is on the model.
#include "platform/object/world.h"
#include "tools/model_viewer/item_explorer.h"
#include "tools/model_viewer/viewports.h"

struct ModelViewerScene {
  platform::Ref<ItemExplorer> explorer;
  platform::Ref<ModelViewport> viewport;
  platform::Ref<LoadoutItemUI> loadout;
  platform::Ref<ViewportCtrlUI> ctrl;
};

ModelViewerScene BuildModelViewer(platform::World& world);
void RegisterModelViewerTypes();
