#pragma once
// The loading screen of the town and stage loads: one tip panel chosen at
// random, an opening timeline played when shown and a closing one when
// hidden, each reported only once it has played to its end. Ready once the
// screen's atlased sprites have loaded.
//
// A template that lacks its tip panels or either timeline could never
// become ready, report shown or report hidden; such a screen says so
// (`IsBroken`) instead, so the loader waiting on it can stop waiting.
#include <string>
#include <vector>

#include "framework/app/scene/opal_loading_ui.h"
#include "platform/anim/playable_director.h"
#include "platform/object/object.h"
#include "platform/object/reflection.h"

class PomeloTimelineLoadingUICtrl : public OpalLoadingUICtrl {
 public:
  static constexpr const char* kAddress = "Assets/Contents/Remote/UI/LoadingUI/PomeloTimelineLoadingUI";

  platform::Ref<platform::PlayableDirector> OpenDirector;
  platform::Ref<platform::PlayableDirector> CloseDirector;
  std::vector<platform::Ref<platform::GameObject>> TipPanel;
  FIELDS(OpenDirector, CloseDirector, TipPanel)

  // The template cannot work: no tip panel, or a timeline missing.
  bool IsBroken() const { return m_broken; }
  // The tip shown this time, -1 before set-up.
  int ShownTip() const { return m_shownTip; }

 protected:
  void initialize() override;
  void setup() override;
  bool onShow() override;
  bool onHide() override;

 private:
  platform::Routine co_waitSprites();
  platform::Routine co_open();
  platform::Routine co_close();

  bool m_broken = false;
  int m_shownTip = -1;
};
