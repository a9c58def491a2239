/*
 * Sets up a windowless OpenGL ES context through EGL and renders into a multisampled framebuffer
 * that can be read back as pixels. `Create` opens the shared display, makes a context current,
 * then builds two framebuffers: one to draw into and a single-sampled one to resolve into.
 * `MakeCurrent` selects the context and the drawing framebuffer, and `ReadPixels` resolves, reads
 * and flips the image. The display outlives each context, so the destructor frees only what
 * belongs to its own object.
 */
#include "backends/render/offscreen_context.h"

#ifndef __EMSCRIPTEN__

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "backends/render/gles.h"

namespace platform {

// The handles start at EGL's "none" values so that the destructor can tell how far `Create` got.
struct OffscreenContext::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  EGLSurface surface = EGL_NO_SURFACE;  // a 1x1 pbuffer where surfaceless is not offered
};

namespace {

// eglGetError reports the latest EGL call on this thread and resets the code, so call this
// directly after the failing call, before any other EGL call.
std::string EglError(const char* what) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(what) + " failed (EGL error " + code + ")";
}

// The surfaceless platform first (no display server needed), then the default display. Opened
// once and kept for the run, as a window system connection would be: contexts come and go on it,
// and starting the driver again for every screenshot or test would cost more than the frame.
EGLDisplay OpenDisplay() {
  // The static initializer runs once, even with several threads calling. A failure is kept too:
  // after EGL_NO_DISPLAY, later calls return it without trying again.
  static EGLDisplay display = [] {
    // Asking with EGL_NO_DISPLAY lists the client extensions, which exist before any display is
    // open. The result is null where EGL does not support that query.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
      // An extension function is not sure to be exported by the library, so its address is looked
      // up at run time.
      auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
          eglGetProcAddress("eglGetPlatformDisplayEXT"));
      if (getPlatformDisplay) {
        EGLDisplay d =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
      }
    }
    // Reached when the surfaceless platform is not offered or fails to initialize.
    EGLDisplay d = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (d != EGL_NO_DISPLAY && eglInitialize(d, nullptr, nullptr)) return d;
    return EGL_NO_DISPLAY;
  }();
  return display;
}

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int width, int height,
                                                           std::string& error) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    error = "offscreen size " + std::to_string(width) + "x" + std::to_string(height) +
            " is outside 1..8192";
    return nullptr;
  }
  // From here on an early return destroys the half-built object, and its destructor releases
  // whatever was already made. Names still at 0 are ignored by the GL delete calls.
  std::unique_ptr<OffscreenContext> c(new OffscreenContext());
  c->egl_ = std::make_unique<Egl>();
  Egl& egl = *c->egl_;
  egl.display = OpenDisplay();
  if (egl.display == EGL_NO_DISPLAY) {
    error = EglError("opening an EGL display");
    return nullptr;
  }
  // The bound API is per-thread state that decides which kind of context eglCreateContext makes,
  // so this must come before it.
  if (!eglBindAPI(EGL_OPENGL_ES_API)) {
    error = EglError("eglBindAPI(OpenGL ES)");
    return nullptr;
  }
  const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE,
                                     EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // eglChooseConfig can succeed and still match nothing, hence the separate check of the count.
  if (!eglChooseConfig(egl.display, configAttributes, &config, 1, &configs) || configs == 0) {
    error = EglError("finding an EGL config for OpenGL ES 3");
    return nullptr;
  }
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0,
                                      EGL_NONE};
  egl.context = eglCreateContext(egl.display, config, EGL_NO_CONTEXT, contextAttributes);
  if (egl.context == EGL_NO_CONTEXT) {
    error = EglError("creating an OpenGL ES 3.0 context");
    return nullptr;
  }
  const char* extensions = eglQueryString(egl.display, EGL_EXTENSIONS);
  // Without this extension a context cannot be made current with no surface. The 1x1 pbuffer only
  // satisfies that requirement; drawing goes to the framebuffer object, whose size is independent
  // of it.
  if (!extensions || !std::strstr(extensions, "EGL_KHR_surfaceless_context")) {
    const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
    egl.surface = eglCreatePbufferSurface(egl.display, config, pbuffer);
  }
  if (!eglMakeCurrent(egl.display, egl.surface, egl.surface, egl.context)) {
    error = EglError("making the offscreen context current");
    return nullptr;
  }

  c->width_ = width;
  c->height_ = height;
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // At most 4 samples, fewer where the driver allows less: a limit of 8 gives 4, a limit of 2
  // gives 2. Colour and depth must share the count, or the framebuffer is incomplete.
  const GLsizei samples = std::min(4, static_cast<int>(maxSamples));
  glGenRenderbuffers(1, &c->colorBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, c->colorBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &c->depthBuffer_);
  glBindRenderbuffer(GL_RENDERBUFFER, c->depthBuffer_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &c->drawFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, c->drawFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, c->colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            c->depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    return nullptr;
  }
  // glReadPixels cannot read a multisampled framebuffer, so the image is first resolved into this
  // plain one. It has no depth buffer because only colour is copied. Size and format match the
  // drawing buffer, as a multisample resolve requires.
  glGenRenderbuffers(1, &c->resolveColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, c->resolveColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenFramebuffers(1, &c->resolveFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, c->resolveFramebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                            c->resolveColor_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen resolve framebuffer is incomplete";
    return nullptr;
  }
  // Leaves the new context ready to draw, in the same state `MakeCurrent` gives.
  glBindFramebuffer(GL_FRAMEBUFFER, c->drawFramebuffer_);
  return c;
}

OffscreenContext::~OffscreenContext() {
  if (!egl_ || egl_->display == EGL_NO_DISPLAY) return;
  if (egl_->context != EGL_NO_CONTEXT) {
    // GL deletes act on the current context, so this one has to be current first. Whatever context
    // the thread was using is not restored afterwards.
    eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
    const GLuint framebuffers[] = {drawFramebuffer_, resolveFramebuffer_};
    glDeleteFramebuffers(2, framebuffers);
    const GLuint renderbuffers[] = {colorBuffer_, depthBuffer_, resolveColor_};
    glDeleteRenderbuffers(3, renderbuffers);
    // A context that is still current is only marked for deletion, so it is released before being
    // destroyed, and the surface after it.
    eglMakeCurrent(egl_->display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl_->display, egl_->context);
  }
  if (egl_->surface != EGL_NO_SURFACE) eglDestroySurface(egl_->display, egl_->surface);
}

void OffscreenContext::MakeCurrent() {
  eglMakeCurrent(egl_->display, egl_->surface, egl_->surface, egl_->context);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
}

// Works on the current context, so call `MakeCurrent` first if another one has been used on this
// thread.
std::vector<uint8_t> OffscreenContext::ReadPixels() {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFramebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
  // Averages the samples of each pixel into one. Source and destination rectangles must be
  // identical when the source is multisampled.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFramebuffer_);
  const size_t row = static_cast<size_t>(width_) * 4;
  std::vector<uint8_t> bottomUp(row * static_cast<size_t>(height_));
  // Rows are packed without padding, matching `row`; the setting stays in the context afterwards.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<uint8_t> rows(bottomUp.size());
  // GL returns the bottom row first. With a height of 4, output row 0 comes from row 3 and output
  // row 3 from row 0.
  for (int y = 0; y < height_; ++y)
    std::memcpy(&rows[static_cast<size_t>(y) * row],
                &bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer_);
  return rows;
}

}  // namespace platform

#endif  // __EMSCRIPTEN__
