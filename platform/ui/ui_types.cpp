/*
 * Registers the concrete user-interface component classes with ComponentRegistry, one call and one
 * fixed string per type.
 */
#include "platform/ui/raw_image.h"
#include "platform/ui/ui_types.h"

#include "platform/object/component_registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text_mesh.h"

namespace platform {

// The string is written out by hand beside the class and nothing derives one from the other, so
// renaming a class does not rename the registered type, and changing a string changes the name
// that content has to use. A new component needs its own line here to be registered by this
// function. Base classes are not covered by their derived ones or the other way round:
// TextMeshLabel has a line, while its base Graphic has none.
void RegisterUiTypes() {
  ComponentRegistry::Register<RectTransform>("RectTransform");
  ComponentRegistry::Register<Canvas>("Canvas");
  ComponentRegistry::Register<CanvasScaler>("CanvasScaler");
  ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
  ComponentRegistry::Register<CanvasRenderer>("CanvasRenderer");
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup");
  ComponentRegistry::Register<RawImage>("RawImage");
  ComponentRegistry::Register<RectMask>("RectMask");
  ComponentRegistry::Register<ScrollRect>("ScrollRect");
  ComponentRegistry::Register<Image>("Image");
  ComponentRegistry::Register<Text>("Text");
  ComponentRegistry::Register<TextMeshLabel>("TextMeshLabel");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<Scrollbar>("Scrollbar");
  ComponentRegistry::Register<EventSystem>("EventSystem");
  ComponentRegistry::Register<HorizontalLayoutGroup>("HorizontalLayoutGroup");
  ComponentRegistry::Register<VerticalLayoutGroup>("VerticalLayoutGroup");
  ComponentRegistry::Register<GridLayoutGroup>("GridLayoutGroup");
  ComponentRegistry::Register<Outline>("Outline");
}

}  // namespace platform
