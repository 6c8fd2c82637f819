#pragma once
// Keeping panels inside the screen's safe area (`SafeArea`), and letting a
// full-screen element cover the whole canvas even inside such a panel
// (`SafeAreaElement`).
#include "framework/app/core/opal_component.h"
#include "framework/foundation/delegates.h"
#include "platform/input/screen.h"
#include "platform/ui/rect_transform.h"

class SafeAreaCore : public OpalComponent {
 public:
  // Runs the check now.
  void refresh() { check(); }
  const platform::ScreenRect& LastSafeArea() const { return m_lastSafeArea; }

  void Update() override;

 protected:
  void initialize() override;
  // The device's safe area in pixels; a subclass may answer another one.
  virtual platform::ScreenRect getSafeArea() const;

 private:
  void check();
  void applySafeArea(platform::ScreenRect area);

  platform::Ref<platform::RectTransform> m_panel;
  platform::ScreenRect m_lastSafeArea{};
  bool m_conformX = true;
  bool m_conformY = true;
};

class SafeArea : public SafeAreaCore {};

class SafeAreaElementCore : public OpalComponent {
 public:
  bool StrechScreenSize = false;

 protected:
  void enable() override;
  void disable() override;

 private:
  void apply();
  VoidDelegate<platform::ScreenOrientation> m_onOrientation;

 public:
  FIELDS(StrechScreenSize)
};

class SafeAreaElement : public SafeAreaElementCore {};
