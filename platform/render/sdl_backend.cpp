/*
 * Starts SDL video with one window and one renderer, and builds on that renderer the painter,
 * caches, render targets and scene drawer that make a frame. Setup stops at the first failed step
 * with a message and a null result. Event polling passes window and input events on, while drawing
 * a frame renders the scene, saves a requested screenshot and then presents. The output size in
 * pixels links the two halves: resize events refresh it, and drawing, pointer scaling and pixel
 * readback all use it.
 */
#include "platform/render/sdl_backend.h"

#include <algorithm>
#include <cmath>

#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/input/screen.h"

namespace platform {

// Every mode but Window is treated as offscreen. `error` is written without a check when a step
// fails, so it must point to a string.
std::unique_ptr<SdlBackend> SdlBackend::Create(const BackendOptions& options, std::string* error) {
  const bool offscreen = options.mode != BackendKind::Window;
  if (offscreen) {
    // SDL picks its drivers while starting video and creating the renderer, so the hints have to
    // be set before either happens.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    // The software renderer's window surface stays in memory: no GPU
    // driver is probed for it (which also keeps leak checks quiet).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // Tests and screenshots take no part in the desktop's screensaver.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("SDL video does not start: ") + SDL_GetError();
    return nullptr;
  }
  // From here an early return is cleaned up by the destructor, which copes with a missing window
  // or renderer and ends the video subsystem started above.
  std::unique_ptr<SdlBackend> b(new SdlBackend());
  b->m_mode = offscreen ? BackendKind::Offscreen : BackendKind::Window;
  int width = std::max(1, options.width);
  int height = std::max(1, options.height);
  Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
  if (!offscreen) {
    flags |= SDL_WINDOW_RESIZABLE;
    // Fitted inside the display's usable area, keeping the aspect.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
      // The cap of 1 means a window is shrunk but never enlarged. For 1080x1920 on a usable
      // 1366x728, the height decides: 0.95 * 728 / 1920 is about 0.36, giving 389x692.
      const float fit = std::min({1.0f, 0.95f * static_cast<float>(usable.w) / static_cast<float>(width),
                                  0.95f * static_cast<float>(usable.h) / static_cast<float>(height)});
      width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * fit)));
      height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * fit)));
    }
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) b->m_refreshRate = mode.refresh_rate;
  }
  b->m_window = SDL_CreateWindow("Pomelo", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (b->m_window == nullptr) {
    *error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  Uint32 rendererFlags = offscreen ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
  if (!offscreen && options.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
  b->m_renderer = SDL_CreateRenderer(b->m_window, -1, rendererFlags);
  // No accelerated renderer: the software one still draws the same.
  if (b->m_renderer == nullptr && !offscreen) b->m_renderer = SDL_CreateRenderer(b->m_window, -1, SDL_RENDERER_SOFTWARE);
  if (b->m_renderer == nullptr) {
    *error = std::string("no renderer: ") + SDL_GetError();
    return nullptr;
  }
  b->m_painter = std::make_unique<Painter>(b->m_renderer);
  b->m_textures = std::make_unique<TextureCache>(b->m_renderer);
  b->m_glyphs = std::make_unique<GlyphCache>(b->m_renderer);
  b->m_painter->SetOpacity(b->m_textures.get());
  // Pre-scaled copies pay off only where scaling is done by the CPU.
  SDL_RendererInfo info;
  // The renderer itself is asked, not the mode, because a window may have fallen back to the
  // software renderer.
  const bool software = SDL_GetRendererInfo(b->m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  const bool prescale = software && options.prescale;
  b->m_scaled = std::make_unique<ScaledImageCache>(b->m_renderer, prescale);
  b->m_scaled->SetCopyable(
      [](const void* textures, const SDL_Texture* t) { return static_cast<const TextureCache*>(textures)->Owns(t); },
      b->m_textures.get());
  // The texture cache gets the scaled copies even when they are disabled; the painter is told of
  // them only when they are enabled.
  b->m_textures->SetScaledImages(b->m_scaled.get());
  if (b->m_scaled->Enabled()) b->m_painter->SetScaledImages(b->m_scaled.get());
  b->m_painter->SetRowFill(software);
  b->m_painter->SetRetained(software && options.retain);
  b->m_drawer = std::make_unique<SceneDrawer>(*b->m_painter, *b->m_textures, *b->m_glyphs);
  b->m_targets = std::make_unique<RenderTargets>(b->m_renderer);
  b->m_drawer->SetRenderTargets(b->m_targets.get());
  b->m_drawer->SetCaretBlinks(!offscreen);
  b->UpdateScreen();
  if (!offscreen) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(b->m_renderer, &info);
    Log::Info(std::string("[Render] window ") + std::to_string(b->m_width) + "x" + std::to_string(b->m_height) +
              " on the " + info.name + " renderer");
  }
  return b;
}

SdlBackend::~SdlBackend() {
  // The drawer goes first because it holds references to the painter and caches. All of them go
  // before the renderer, whose destruction also frees its textures.
  m_drawer.reset();
  m_targets.reset();
  m_glyphs.reset();
  m_textures.reset();
  m_scaled.reset();
  m_painter.reset();
  if (m_renderer != nullptr) SDL_DestroyRenderer(m_renderer);
  if (m_window != nullptr) SDL_DestroyWindow(m_window);
  // Only video: the sound backend may hold SDL's audio. The last user of
  // SDL shuts it down whole, which also frees what its helpers keep.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlBackend::UpdateScreen() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(m_renderer, &w, &h);
  // An output without area keeps the last good size.
  if (w <= 0 || h <= 0) return;
  m_width = w;
  m_height = h;
  Screen::SetSize(w, h);
  Screen::ClearSafeArea();
  // A square output counts as portrait.
  Screen::SetOrientation(h >= w ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft);
  float dpi = 0.0f;
  if (m_mode == BackendKind::Window && SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
}

void SdlBackend::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    m_closeRequested = true;
    return;
  }
  // The size is refreshed before the scale below is worked out, and the event still goes on to the
  // input.
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreen();
  int ww = m_width;
  int wh = m_height;
  if (m_window != nullptr) SDL_GetWindowSize(m_window, &ww, &wh);
  // Window units and output pixels differ on dense displays: an 800x600 window with a 1600x1200
  // output gives a factor of 2 on both axes.
  const glm::vec2 toScreen(ww > 0 ? static_cast<float>(m_width) / static_cast<float>(ww) : 1.0f,
                           wh > 0 ? static_cast<float>(m_height) / static_cast<float>(wh) : 1.0f);
  m_input.Handle(event, toScreen, glm::vec2(static_cast<float>(m_width), static_cast<float>(m_height)));
}

void SdlBackend::PollEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) HandleEvent(event);
  // Published once, after the queue is drained, not after each event.
  m_input.Publish();
}

// Draws without presenting, so the picture can still be read back afterwards.
void SdlBackend::DrawScene() {
  // Asked each frame: a resized window gets a new surface.
  if (m_painter->Software()) m_painter->SetWindowSurface(SDL_GetWindowSurface(m_window));
  m_drawer->Draw(m_width, m_height);
}

// Takes window units, not pixels. The stored pixel size follows only when the resize event is
// handled.
void SdlBackend::Resize(int width, int height) { SDL_SetWindowSize(m_window, std::max(1, width), std::max(1, height)); }

void SdlBackend::DrawFrame() {
  DrawScene();
  // Saved before presenting, since the back buffer's content is not dependable afterwards. The
  // request is cleared even if saving fails, so it is not retried each frame.
  if (!m_screenshotFile.empty()) {
    SavePng(m_screenshotFile.string(), &m_screenshotError);
    m_screenshotFile.clear();
  }
  SDL_RenderPresent(m_renderer);
}

bool SdlBackend::ReadPixels(std::vector<std::uint8_t>* rgba, int* width, int* height) {
  // Four bytes a pixel with no padding between rows: 2x3 pixels take 24 bytes. Casting first makes
  // the product a size_t.
  rgba->resize(static_cast<std::size_t>(m_width) * m_height * 4);
  *width = m_width;
  *height = m_height;
  return SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, rgba->data(), m_width * 4) == 0;
}

bool SdlBackend::SavePng(const std::string& file, std::string* error) {
  std::vector<std::uint8_t> pixels;
  int w = 0;
  int h = 0;
  if (!ReadPixels(&pixels, &w, &h)) {
    *error = std::string("the frame cannot be read back: ") + SDL_GetError();
    return false;
  }
  // The surface borrows the memory of `pixels`, which must outlive it; freeing the surface leaves
  // the vector alone.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
  if (surface == nullptr) {
    *error = SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
  SDL_FreeSurface(surface);
  if (!ok) {
    *error = file + ": " + IMG_GetError();
    return false;
  }
  // An empty error marks a successful save, wiping any message from an earlier one.
  error->clear();
  return true;
}

}  // namespace platform
