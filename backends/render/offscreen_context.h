// An OpenGL ES 3.0 context without a window, for screenshots and tests: EGL on Mesa's surfaceless
// platform (software rendering by llvmpipe when there is no GPU; no X server needed), drawing into
// a framebuffer object of a fixed size, 4x multisampled and resolved when read. Native builds
// only; the browser draws into its canvas.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class OffscreenContext {
 public:
  // Null with `error` set when EGL, a GLES 3 context or the framebuffer cannot be had.
  static std::unique_ptr<OffscreenContext> Create(int width, int height, std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // Makes the context current on this thread and binds its framebuffer for drawing.
  void MakeCurrent();
  int width() const { return width_; }
  int height() const { return height_; }
  // What was drawn, as RGBA bytes, rows from the top. Leaves the drawing framebuffer bound.
  std::vector<uint8_t> ReadPixels();

 private:
  struct Egl;
  OffscreenContext() = default;

  std::unique_ptr<Egl> egl_;
  int width_ = 0, height_ = 0;
  unsigned drawFramebuffer_ = 0, resolveFramebuffer_ = 0;
  unsigned colorBuffer_ = 0, depthBuffer_ = 0, resolveColor_ = 0;
};

}  // namespace platform
