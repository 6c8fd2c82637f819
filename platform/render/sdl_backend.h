#pragma once
// The SDL backend: a resizable window (fitted to the display, presented at
// its refresh rate) or an offscreen target on SDL's offscreen video driver
// and software renderer. The drawable size is the platform screen's size
// and safe area; SDL's events feed platform/input; the scene is drawn with
// `SDL_RenderGeometry`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/glyph_cache.h"
#include "platform/render/painter.h"
#include "platform/render/render_backend.h"
#include "platform/render/scaled_image_cache.h"
#include "platform/render/scene_drawer.h"
#include "platform/render/sdl_input.h"
#include "platform/render/texture_cache.h"

namespace platform {

class SdlBackend final : public RenderBackend {
 public:
  // None, with the reason in `error`, when SDL video or a renderer cannot
  // start.
  static std::unique_ptr<SdlBackend> Create(const BackendOptions& options, std::string* error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  BackendKind Kind() const override { return m_mode; }
  void PollEvents() override;
  void DrawFrame() override;
  bool CloseRequested() const override { return m_closeRequested; }
  int RefreshRate() const override { return m_refreshRate; }

  // One event, as `PollEvents` handles each (tests push their own).
  void HandleEvent(const SDL_Event& event);
  // Draws the scene without presenting, so the picture can be read back.
  void DrawScene();
  // Resizes the window as a player's drag does; its events come with the
  // next `PollEvents`.
  void Resize(int width, int height);
  // The target's pixels as RGBA bytes, rows from the top.
  bool ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height);
  bool SavePng(const std::string& file, std::string* error);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  SDL_Renderer* Renderer() const { return m_renderer; }
  const GlyphCache& Glyphs() const { return *m_glyphs; }
  GlyphCache& Glyphs() { return *m_glyphs; }
  const TextureCache& Textures() const { return *m_textures; }
  const Painter& GetPainter() const { return *m_painter; }
  const ScaledImageCache& ScaledImages() const { return *m_scaled; }
  const RenderTargets& Targets() const { return *m_targets; }

 private:
  SdlBackend() = default;
  // The drawable size becomes the screen's.
  void UpdateScreen();

  BackendKind m_mode = BackendKind::Offscreen;
  SDL_Window* m_window = nullptr;
  SDL_Renderer* m_renderer = nullptr;
  std::unique_ptr<Painter> m_painter;
  std::unique_ptr<ScaledImageCache> m_scaled;
  std::unique_ptr<RenderTargets> m_targets;
  std::unique_ptr<TextureCache> m_textures;
  std::unique_ptr<GlyphCache> m_glyphs;
  std::unique_ptr<SceneDrawer> m_drawer;
  SdlInput m_input;
  int m_width = 0;
  int m_height = 0;
  int m_refreshRate = 0;
  bool m_closeRequested = false;
};

}  // namespace platform
