/*
 * Fits a panel to the screen's safe area by writing its anchors, and lets an element inside such a
 * panel take the root's size again. The panel side polls: each Update compares the reported area
 * with the last one applied and touches the anchors only on a difference. The element side is
 * driven by events: it lays itself out on enable and again whenever the screen system reports an
 * orientation change.
 */
#include "framework/app/ui/safe_area.h"

#include "framework/app/core/opal_app.h"
#include "framework/app/ui/opal_screen_system.h"
#include "platform/object/world.h"
#include "platform/text/format.h"

namespace {

std::string RectText(const platform::ScreenRect& r) {
  return platform::Format("(x:{0:F2}, y:{1:F2}, width:{2:F2}, height:{3:F2})", r.x, r.y, r.width, r.height);
}

}  // namespace

// --- SafeAreaCore --------------------------------------------------------------

void SafeAreaCore::initialize() {
  m_panel = GetGameObject().GetComponent<platform::RectTransform>();
  if (!m_panel) {
    _ERR(".initialize(): Can not apply the safe area to " + GetGameObject().Name() + ", it has no RectTransform!");
    platform::World::Current()->Destroy(GetGameObject());
    return;
  }
  if (const OpalScreenSystemCore* screen = OpalStaticFWComponent<OpalScreenSystemCore>::FW()) {
    // Read once here, before the first check() uses them. Without a screen system both axes stay
    // followed.
    m_conformX = screen->ConformX();
    m_conformY = screen->ConformY();
  }
  check();
}

void SafeAreaCore::Update() {
  if (OpalApp::__Quit) return;
  check();
}

platform::ScreenRect SafeAreaCore::getSafeArea() const { return platform::Screen::SafeArea(); }

void SafeAreaCore::check() {
  if (!m_panel) return;
  const platform::ScreenRect area = getSafeArea();
  if (area != m_lastSafeArea) applySafeArea(area);
}

// Stores the area as reported, so a change along an axis that is not
// followed still applies again.
void SafeAreaCore::applySafeArea(platform::ScreenRect area) {
  // Must come before the overrides below. Storing the altered rect would make check() see a
  // difference, and apply and log again, every frame.
  m_lastSafeArea = area;
  const auto width = static_cast<float>(platform::Screen::Width());
  const auto height = static_cast<float>(platform::Screen::Height());
  if (!m_conformX) {
    area.x = 0.0f;
    area.width = width;
  }
  if (!m_conformY) {
    area.y = 0.0f;
    area.height = height;
  }
  platform::RectTransform& panel = *m_panel;
  // Anchors are fractions of the screen: x 50 and width 900 on a 1000 wide screen give 0.05 and
  // 0.95. An axis that is not followed gives 0 and 1.
  panel.SetAnchorMin({area.x / width, area.y / height});
  panel.SetAnchorMax({(area.x + area.width) / width, (area.y + area.height) / height});
  _LOG(platform::Format(".applySafeArea(): New safe area applied to {0}: rect={1} on full extents w={2}, h={3}",
                        GetGameObject().Name(), RectText(area), platform::Screen::Width(),
                        platform::Screen::Height()));
}

// --- SafeAreaElementCore -----------------------------------------------------

void SafeAreaElementCore::enable() {
  if (OpalScreenSystemCore* screen = OpalStaticFWComponent<OpalScreenSystemCore>::FW()) {
    const platform::Ref<SafeAreaElementCore> self(this);
    m_onOrientation = [self](platform::ScreenOrientation) {
      if (SafeAreaElementCore* element = self.Get()) element->apply();
    };
    // The member keeps this very value because delegates compare by shared target; the same lambda
    // built again in disable() would not match.
    screen->AddOnChangedOrientation(m_onOrientation);
  }
  apply();
}

void SafeAreaElementCore::disable() {
  if (!m_onOrientation) return;
  if (OpalScreenSystemCore* screen = OpalStaticFWComponent<OpalScreenSystemCore>::FW()) {
    screen->RemoveOnChangedOrientation(m_onOrientation);
  }
  m_onOrientation = nullptr;
}

void SafeAreaElementCore::apply() {
  if (!StrechScreenSize) return;
  platform::RectTransform* own = GetGameObject().GetComponent<platform::RectTransform>();
  const platform::GameObject* top = &GetGameObject();
  while (top->Parent() != nullptr) top = top->Parent();
  const platform::RectTransform* root = top->GetComponent<platform::RectTransform>();
  if (own == nullptr || root == nullptr) return;
  // With both anchors on one point the parent's size no longer enters into the element's, so the
  // root's size delta can be copied as it is.
  own->SetAnchorMin({0.5f, 0.5f});
  own->SetAnchorMax({0.5f, 0.5f});
  own->SetSizeDelta(root->SizeDelta());
  own->SetWorldPosition(root->WorldPosition());
}
