#pragma once
// Canvases and what sits beside them: the scaler that sizes a canvas from
// the screen, the raycaster that lets it take pointer input, the renderer
// marker of drawn elements, and canvas groups that fade or block a subtree.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/object/object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

enum class RenderMode : std::int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// A root canvas (one with no canvas above it) is a drawing layer of its
// own: layers draw by sorting order, equal orders in the order they were
// enabled. A canvas below another is part of that one.
class Canvas : public Component {
 public:
  RenderMode GetRenderMode() const { return m_renderMode; }
  void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
  std::int32_t SortingOrder() const { return m_sortingOrder; }
  void SetSortingOrder(std::int32_t order) { m_sortingOrder = order; }
  float ReferencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { m_referencePixelsPerUnit = ppu; }

  bool IsRootCanvas() const;
  // Screen pixels per canvas unit, from the scaler on the same object.
  float ScaleFactor() const;
  // The canvas's size in canvas units: the screen divided by the scale.
  glm::vec2 Size() const;
  std::uint64_t EnableOrder() const { return m_enableOrder; }

  void OnEnable() override;
  void OnDisable() override;

  // Live root canvases, bottom layer first.
  static std::vector<Canvas*> RootCanvasesInDrawOrder();
  // The same into a list the caller keeps, so drawing allocates nothing
  // once the list has grown.
  static void RootCanvasesInDrawOrder(std::vector<Canvas*>& out);

 private:
  RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay;
  std::int32_t m_sortingOrder = 0;
  float m_referencePixelsPerUnit = 100.0f;
  std::uint64_t m_enableOrder = 0;

 public:
  FIELDS(m_renderMode, m_sortingOrder, m_referencePixelsPerUnit)
};

enum class ScaleMode : std::int32_t { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode : std::int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  ScaleMode UiScaleMode() const { return m_uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { m_uiScaleMode = mode; }
  glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
  void SetReferenceResolution(glm::vec2 resolution) { m_referenceResolution = resolution; }
  ScreenMatchMode GetScreenMatchMode() const { return m_screenMatchMode; }
  void SetScreenMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode; }
  float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { m_matchWidthOrHeight = match; }
  float ConstantScaleFactor() const { return m_scaleFactor; }
  void SetConstantScaleFactor(float factor) { m_scaleFactor = factor; }
  float ReferencePixelsPerUnit() const { return m_referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { m_referencePixelsPerUnit = ppu; }

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFactorFor(glm::vec2 screen) const;

 private:
  ScaleMode m_uiScaleMode = ScaleMode::ConstantPixelSize;
  glm::vec2 m_referenceResolution{800.0f, 600.0f};
  ScreenMatchMode m_screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float m_matchWidthOrHeight = 0.0f;
  float m_scaleFactor = 1.0f;
  float m_referencePixelsPerUnit = 100.0f;

 public:
  FIELDS(m_uiScaleMode, m_referenceResolution, m_screenMatchMode, m_matchWidthOrHeight, m_scaleFactor,
         m_referencePixelsPerUnit)
};

// Pointer input reaches a root canvas's graphics only while an enabled
// raycaster sits on the canvas's object.
class GraphicRaycaster : public Component {
};

// Marks an element that is drawn; the headless backend draws nothing.
class CanvasRenderer : public Component {
};

// Clips what its object's children draw to its object's rectangle (nested
// masks clip to the overlap). Pointer hits outside the mask do not reach the
// clipped children.
class CanvasGroup : public Component {
 public:
  float Alpha() const { return m_alpha; }
  void SetAlpha(float alpha) { m_alpha = alpha; }
  bool Interactable() const { return m_interactable; }
  void SetInteractable(bool interactable) { m_interactable = interactable; }
  bool BlocksRaycasts() const { return m_blocksRaycasts; }
  void SetBlocksRaycasts(bool blocks) { m_blocksRaycasts = blocks; }

 private:
  float m_alpha = 1.0f;
  bool m_interactable = true;
  bool m_blocksRaycasts = true;

 public:
  FIELDS(m_alpha, m_interactable, m_blocksRaycasts)
};

// Whether the enabled canvas groups on the object and above it all let the
// object be used, or be hit.
bool GroupsAllowInteraction(const GameObject& object);
bool GroupsAllowRaycast(const GameObject& object);

}  // namespace platform
