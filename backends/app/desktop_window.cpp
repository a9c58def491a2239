// GLFW window, input and frame loop. The window's framebuffer is the engine's screen; the cursor is
// turned into pixels of that framebuffer with the origin at the lower-left corner.
#include "backends/app/desktop_window.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "backends/app/session.h"
#include "backends/audio/openal_audio_output.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"

namespace app {

namespace {

// What the GLFW callbacks reach through the window's user pointer.
struct WindowInput {
  platform::Engine* engine = nullptr;
  platform::QueuedInputSource* input = nullptr;  // owned by the engine's input
  bool pressed = false;
  bool cursorLocked = false;  // as last applied to the window
};

glm::vec2 CursorPixels(GLFWwindow* window, double x, double y) {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &ww, &wh);
  glfwGetFramebufferSize(window, &fw, &fh);
  const double sx = ww > 0 ? static_cast<double>(fw) / ww : 1.0;
  const double sy = wh > 0 ? static_cast<double>(fh) / wh : 1.0;
  return {static_cast<float>(x * sx), static_cast<float>(fh - y * sy)};
}

// Null once the frame loop is over (the window may still report focus changes as it closes).
WindowInput* InputOf(GLFWwindow* window) {
  return static_cast<WindowInput*>(glfwGetWindowUserPointer(window));
}

void OnMouseButton(GLFWwindow* window, int button, int action, int) {
  WindowInput* session = InputOf(window);
  if (button != GLFW_MOUSE_BUTTON_LEFT || !session) return;
  WindowInput& s = *session;
  double x = 0, y = 0;
  glfwGetCursorPos(window, &x, &y);
  const glm::vec2 p = CursorPixels(window, x, y);
  if (action == GLFW_PRESS && !s.pressed) {
    s.pressed = true;
    s.input->Push(platform::PointerEventKind::Down, 0, p);
  } else if (action == GLFW_RELEASE && s.pressed) {
    s.pressed = false;
    s.input->Push(platform::PointerEventKind::Up, 0, p);
  }
}

void OnCursor(GLFWwindow* window, double x, double y) {
  WindowInput* s = InputOf(window);
  if (s && s->pressed)
    s->input->Push(platform::PointerEventKind::Move, 0, CursorPixels(window, x, y));
}

void OnFocus(GLFWwindow* window, int focused) {
  WindowInput* session = InputOf(window);
  if (!session) return;
  WindowInput& s = *session;
  // A press that loses the window (alt-tab while dragging) never sees its release.
  if (!focused && s.pressed) {
    s.pressed = false;
    double x = 0, y = 0;
    glfwGetCursorPos(window, &x, &y);
    s.input->Push(platform::PointerEventKind::Cancel, 0, CursorPixels(window, x, y));
  }
  s.engine->SetFocus(focused != 0);
}

void OnFramebufferSize(GLFWwindow* window, int w, int h) {
  WindowInput* s = InputOf(window);
  if (s && w > 0 && h > 0) s->engine->screen().SetResolution(w, h);
}

// Game code locks the cursor through the input (first-person views); the window hides it and
// keeps it inside while locked.
void ApplyCursorLock(GLFWwindow* window, bool locked, bool& applied) {
  if (locked == applied) return;
  applied = locked;
  glfwSetInputMode(window, GLFW_CURSOR, locked ? GLFW_CURSOR_DISABLED : GLFW_CURSOR_NORMAL);
}

void OnGlfwError(int code, const char* text) {
  std::fprintf(stderr, "throng: GLFW error 0x%X: %s\n", static_cast<unsigned>(code), text);
}

// A portrait window about 9:16, as tall as most of the screen allows.
GLFWwindow* OpenWindow() {
  int height = 800;
  if (GLFWmonitor* monitor = glfwGetPrimaryMonitor()) {
    int x = 0, y = 0, w = 0, h = 0;
    glfwGetMonitorWorkarea(monitor, &x, &y, &w, &h);
    if (h > 0) height = std::clamp(h * 85 / 100, 480, 1280);
  }
  const int width = height * 9 / 16;
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_SAMPLES, 4);
  // EGL first: the GLES library then talks to the same driver as the offscreen screenshots.
  glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
  GLFWwindow* window = glfwCreateWindow(width, height, "Throng", nullptr, nullptr);
  if (!window) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_NATIVE_CONTEXT_API);
    window = glfwCreateWindow(width, height, "Throng", nullptr, nullptr);
  }
  return window;
}

}  // namespace

bool DisplayAvailable() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

int RunDesktop(const Options& options) {
  glfwSetErrorCallback(OnGlfwError);
  if (!glfwInit()) {
    std::fprintf(stderr, "throng: no window system to open a window on\n");
    return 1;
  }
  GLFWwindow* window = OpenWindow();
  if (!window) {
    std::fprintf(stderr, "throng: could not open a window with an OpenGL ES 3.0 context\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  glfwSwapInterval(1);

  int status = 0;
  {
    Session session;
    FrontEnd frontEnd;
    frontEnd.name = "Desktop";
    frontEnd.assetsDir = THRONG_SOURCE_DIR "/assets";
    frontEnd.draws = true;
    frontEnd.prepare = [window](platform::Engine& engine) {
      int fw = 0, fh = 0;
      glfwGetFramebufferSize(window, &fw, &fh);
      engine.screen().SetResolution(std::max(fw, 1), std::max(fh, 1));
      // Sound through the default device; without one the engine keeps its silent output.
      if (auto sound = audio::OpenAudioOutput(engine.config().assetsDir))
        engine.SetAudio(std::move(sound));
    };
    if (!session.Boot(options, std::move(frontEnd))) {
      status = 1;
    } else {
      WindowInput input;
      input.engine = &session.engine();
      input.input = &session.input();
      glfwSetWindowUserPointer(window, &input);
      glfwSetMouseButtonCallback(window, OnMouseButton);
      glfwSetCursorPosCallback(window, OnCursor);
      glfwSetWindowFocusCallback(window, OnFocus);
      glfwSetFramebufferSizeCallback(window, OnFramebufferSize);
      double last = glfwGetTime();
      while (!glfwWindowShouldClose(window) && session.Running()) {
        glfwPollEvents();
        const double now = glfwGetTime();
        const float dt = static_cast<float>(std::clamp(now - last, 0.0, 0.25));
        last = now;
        int fw = 0, fh = 0;
        glfwGetFramebufferSize(window, &fw, &fh);
        session.Frame(dt, fw, fh);
        ApplyCursorLock(window, session.engine().input().cursorLocked, input.cursorLocked);
        glfwSwapBuffers(window);
      }
      status = session.Finish();
      glfwSetWindowUserPointer(window, nullptr);
    }
  }  // the renderer's GL objects go while the context is current
  glfwDestroyWindow(window);
  glfwTerminate();
  return status;
}

}  // namespace app
