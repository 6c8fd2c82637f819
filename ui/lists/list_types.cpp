/*
 * Ties four list component classes to the string keys the component registry holds them under, so
 * a lookup by one of these names works only after RegisterListTypes has run.
 */
#include "ui/lists/list_types.h"

#include "platform/object/component_registry.h"
#include "ui/lists/opal_scroll_view.h"
#include "ui/lists/sample_list.h"
#include "ui/lists/scroll_snap_ctrl.h"

void RegisterListTypes() {
  platform::ComponentRegistry::Register<OpalVerticalScrollView>("OpalVerticalScrollView");
  platform::ComponentRegistry::Register<PomeloScrollSnapCtrl>("PomeloScrollSnapCtrl");
  platform::ComponentRegistry::Register<SampleFixedList>("SampleFixedList");
  platform::ComponentRegistry::Register<SampleRowPiece>("SampleRowPiece");
}
