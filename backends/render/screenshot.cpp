/*
 * Two routes lead to one PNG encoder: pixels read back from the framebuffer that is bound now, or
 * a frame drawn afresh in a temporary offscreen context. Both hand tightly packed RGBA rows, top
 * row first, to WritePng, which encodes in memory and then replaces the file in one step. Failures
 * come back as false with a message, and the GL calls need a current context.
 */
#include "backends/render/screenshot.h"

#include <stb/stb_image_write.h>

#include <algorithm>

#include "platform/base/atomic_file.h"
#include "backends/render/gles.h"
#include "backends/render/offscreen_context.h"
#include "backends/render/scene_renderer.h"
#include "platform/engine/engine.h"
#include "platform/display/screen.h"

namespace platform {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error) {
  // The product is taken in size_t so that large dimensions do not overflow int. A 2 by 3 image
  // must bring exactly 24 bytes.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "PNG of " + std::to_string(width) + "x" + std::to_string(height) + " given " +
            std::to_string(rgba.size()) + " bytes";
    return false;
  }
  // The whole PNG is gathered in memory first, so a failed encoding leaves an existing file
  // untouched.
  std::string encoded;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                               static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4)) {
    error = "PNG encoding failed";
    return false;
  }
  std::string writeError;
  if (!WriteFileAtomically(file, encoded, &writeError)) {
    error = "cannot write " + file.string() + ": " + writeError;
    return false;
  }
  return true;
}

bool WriteFramebufferPng(const std::filesystem::path& file, int width, int height,
                         std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "no frame to read (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  std::vector<uint8_t> bottomUp(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  // The buffer has no padding between rows. A pack alignment of 8 left over from other code would
  // pad rows of odd width and write past its end.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rows(bottomUp.size());
  const size_t row = static_cast<size_t>(width) * 4;
  // GL returns the bottom row first. With height 3, output row 0 comes from row 2, row 1 from row
  // 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                &rows[static_cast<size_t>(y) * row]);
  // Blending leaves arbitrary alpha in the framebuffer, which would show as holes in the PNG.
  for (size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
  return WritePng(file, width, height, rows, error);
}

bool RenderScreenshot(Engine& engine, const std::filesystem::path& file, std::string& error) {
#ifdef __EMSCRIPTEN__
  (void)engine;
  (void)file;
  error = "screenshots are taken by the native build only";
  return false;
#else
  const int width = engine.screen().width, height = engine.screen().height;
  std::unique_ptr<OffscreenContext> context = OffscreenContext::Create(width, height, error);
  if (!context) return false;
  bool ok = false;
  {
    SceneRenderer renderer;
    if (renderer.Initialize(engine.config().assetsDir, error)) {
      renderer.Render(engine, width, height);
      ok = WritePng(file, width, height, context->ReadPixels(), error);
    }
  }  // the renderer's GL objects go while the context is still current
  return ok;
#endif
}

}  // namespace platform
