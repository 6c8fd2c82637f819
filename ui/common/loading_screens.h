#pragma once
// Small presentation pieces many screens share: the loading screens the
// scene loaders put in front of a scene change, the one-time guides of
// feature screens, the download progress bar and a widget that plays
// skeletal animations in a row.
#include <string>
#include <vector>

#include "framework/app/scene/opal_loading_ui.h"
#include "framework/app/ui/modal/modal_system.h"
#include "framework/foundation/localization/loc_args.h"
#include "platform/anim/playable_director.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/object/reflection.h"
#include "platform/routine/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

// Covers in `FadingSec` and uncovers in `FadingSec`.
class PomeloFadeLoadingUICtrl : public OpalLoadingUICtrl {
 public:
  platform::Ref<platform::Image> FadeImg;
  float FadingSec = 0.5f;
  FIELDS(FadeImg, FadingSec)

 protected:
  void initialize() override;
  bool onShow() override;
  bool onHide() override;
};

// Covers in `FadingSec`; hiding takes one step.
class PomeloCutSceneLoadingUICtrl : public OpalLoadingUICtrl {
 public:
  platform::Ref<platform::Image> FadeImg;
  float FadingSec = 1.0f;
  FIELDS(FadeImg, FadingSec)

 protected:
  void initialize() override;
  bool onShow() override;
};

// Shows and hides in one step.
class PomeloLoadingUICtrl : public OpalLoadingUICtrl {};

enum class PomeloInformationType : std::int32_t {
  InventoryAssistant = 0,
  Mission = 1,
  InventoryAvatar = 2,
  EpisodeAlbum = 3,
  Craft = 4,
  CollectionBook = 5,
  FurnitureSelect = 6,
};

class PomeloInformation_UICtrl : public OpalComponent {
 public:
  PomeloInformationType m_type = static_cast<PomeloInformationType>(7);
  platform::Ref<platform::Button> m_closeBtn;
  platform::Ref<platform::PlayableDirector> m_openPD;
  platform::Ref<platform::PlayableDirector> m_closePD;
  FIELDS(m_type, m_closeBtn, m_openPD, m_closePD)

  void Show();
  // The show routine, started on the application agent by the opener.
  platform::Routine co_procShow();
  void SetShowRoutine(platform::RoutineHandle handle) { m_procShowCO = handle; }

 protected:
  void initialize() override;

 private:
  void onClickedClose();
  platform::Routine co_close();
  void setInteractable(bool on);

  platform::Ref<ModalPanel> m_modal;
  platform::Ref<platform::CanvasGroup> m_canvasGroup;
  platform::RoutineHandle m_procShowCO;
};

class PomeloInformationUI {
 public:
  // The guide of `type` has not been shown to its end yet.
  static bool IsOnce(PomeloInformationType type);
  static void Open(PomeloInformationType type);
  static std::string TemplateAddress(PomeloInformationType type);
  // A screen's timeline replayed from its start with the input locked
  // (nothing without one); then, with `guideAfter`, the guide of `type`
  // if it has not been shown to its end yet.
  static platform::Routine PlayThenGuide(platform::PlayableDirector* director, PomeloInformationType type,
                                         bool guideAfter);
};

class ProgressUI_Ctrl : public platform::Component {
 public:
  platform::Ref<platform::Image> m_progessImg;
  platform::Ref<platform::Text> m_text;
  FIELDS(m_progessImg, m_text)

  // An empty text hides the label; a "#" text is a localisation key.
  void SetProgress(float amount, const std::string& text);
  void SetProgress(float amount, const std::string& text, LocArgs args);
};

class SkeletonAni_UICtrl : public platform::Component {
 public:
  bool IsPlayOnAwake = false;
  std::vector<std::string> AnimTable;
  FIELDS(IsPlayOnAwake, AnimTable)

  void Awake() override;
  // Plays the table in order on track 0; the last entry loops.
  void Play();

 private:
  platform::Ref<platform::SkeletonAnimation> m_sg;
};
