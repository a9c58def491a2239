#include "backends/render/screenshot.h"

#include <stb/stb_image_write.h>

#include "platform/base/atomic_file.h"
#include "backends/render/offscreen_context.h"
#include "backends/render/scene_renderer.h"
#include "platform/engine/engine.h"
#include "platform/display/screen.h"

namespace platform {

bool WritePng(const std::filesystem::path& file, int width, int height,
              const std::vector<uint8_t>& rgba, std::string& error) {
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    error = "PNG of " + std::to_string(width) + "x" + std::to_string(height) + " given " +
            std::to_string(rgba.size()) + " bytes";
    return false;
  }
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
