// Canvas sizing, html5.h input callbacks, local-storage settings, vibration and the frame loop.
// GLFW is not used here: this Emscripten's GLFW delivers no touch drags and ignores the pixel
// ratio, so the canvas is sized and read directly.
#include "backends/app/web_front_end.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "backends/app/session.h"
#include "backends/audio/openal_audio_output.h"
#include "platform/base/json_io.h"
#include "platform/base/log.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/tester_command.h"
#include "platform/input/input.h"
#include "platform/input/queued_input_source.h"
#include "platform/services/haptics.h"
#include "platform/services/state_probe.h"
#include "platform/services/stored_settings.h"

// --- The page's side ---
// (EM_JS bodies pass through the C preprocessor: no === or !==, which it splits.)
// clang-format off

EM_JS(void, js_vibrate, (int ms), {
  try {
    if (typeof navigator != 'undefined' && navigator.vibrate) navigator.vibrate(ms);
  } catch (e) {
  }
});

// The stored text (to be freed by the caller), 0 when nothing is stored; *failed set to 1 when
// the storage cannot be read (private browsing, storage switched off).
EM_JS(char*, js_storage_read, (const char* key, int* failed), {
  try {
    var value = window.localStorage.getItem(UTF8ToString(key));
    if (value == null) return 0;
    var size = lengthBytesUTF8(value) + 1;
    var text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
  } catch (e) {
    HEAP32[failed >> 2] = 1;
    return 0;
  }
});

EM_JS(int, js_storage_write, (const char* key, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(double, js_canvas_left, (), {
  var c = document.getElementById('canvas');
  return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, js_canvas_top, (), {
  var c = document.getElementById('canvas');
  return c ? c.getBoundingClientRect().top : 0;
});

// The page's safe-area inset on one side (0 top, 1 right, 2 bottom, 3 left) in CSS pixels, as the
// page's #safe-area element holds them in its padding (env(safe-area-inset-*)); 0 without it.
EM_JS(double, js_safe_area_inset, (int side), {
  var probe = document.getElementById('safe-area');
  if (!probe) return 0;
  var style = window.getComputedStyle(probe);
  var names = ['paddingTop', 'paddingRight', 'paddingBottom', 'paddingLeft'];
  var value = parseFloat(style[names[side]]);
  return isFinite(value) ? value : 0;
});

EM_JS(void, js_frame_drawn, (int frames), {
  var hook = window.throng;
  if (!hook) return;
  hook.frames = frames;
  if (frames == 1) {
    hook.firstFrameAt = performance.now();
    var status = document.getElementById('status');
    if (status) status.style.display = 'none';
  }
});

EM_JS(void, js_show_error, (const char* text), {
  var status = document.getElementById('status');
  if (status) {
    status.textContent = UTF8ToString(text);
    status.style.display = 'block';
  }
  if (window.throng) window.throng.error = UTF8ToString(text);
});

// clang-format on

namespace app {

namespace {

constexpr const char* kCanvas = "#canvas";

class BrowserHaptics final : public platform::Haptics {
 public:
  void Play(platform::HapticPattern pattern) override {
    platform::Log::Message("[Haptics] " + std::string(platform::HapticPatternName(pattern)));
    js_vibrate(pattern == platform::HapticPattern::LightImpact ? 12 : 25);
  }
};

// What the page's callbacks and the frame loop reach; lives as long as the page.
struct WebSession {
  Session run;
  platform::QueuedInputSource* input = nullptr;  // owned by the engine's input
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  double lastTime = 0;
  double frameMs = 0;  // time spent in a frame (step and draw), smoothed
  int width = 0, height = 0;
  double cssHeight = 0;
  double ratio = 1;
  std::map<long, int> fingers;  // the browser's touch identifiers -> finger ids
  bool mouseDown = false;
  double insets[4] = {-1, -1, -1, -1};  // the page's safe-area insets last given to the screen
};

WebSession* session = nullptr;

void ApplyInsets(const WebSession& s, platform::Screen& screen) {
  screen.SetSafeAreaInsets(static_cast<float>(s.insets[3]), static_cast<float>(s.insets[0]),
                           static_cast<float>(s.insets[1]), static_cast<float>(s.insets[2]));
}

void Resize(WebSession& s, platform::Engine& engine) {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = std::max(0.5, emscripten_get_device_pixel_ratio());
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  s.cssHeight = cssHeight;
  s.ratio = ratio;
  // The page's insets (top, right, bottom, left) become the screen's safe area, in its pixels.
  double insets[4];
  for (int side = 0; side < 4; ++side) insets[side] = js_safe_area_inset(side) * ratio;
  const bool insetsChanged = !std::equal(insets, insets + 4, s.insets);
  if (insetsChanged) std::copy(insets, insets + 4, s.insets);
  if (w == s.width && h == s.height) {
    if (insetsChanged) ApplyInsets(s, engine.screen());
    return;
  }
  s.width = w;
  s.height = h;
  emscripten_set_canvas_element_size(kCanvas, w, h);
  platform::Screen& screen = engine.screen();
  screen.SetResolution(w, h);
  screen.dpi = static_cast<float>(96.0 * ratio);
  ApplyInsets(s, screen);
}

// CSS pixels from the canvas's top-left corner to screen pixels from its lower-left corner.
glm::vec2 ToScreen(const WebSession& s, double x, double y) {
  return {static_cast<float>(x * s.ratio), static_cast<float>((s.cssHeight - y) * s.ratio)};
}

int FingerFor(WebSession& s, long identifier) {
  if (auto it = s.fingers.find(identifier); it != s.fingers.end()) return it->second;
  int id = 0;
  for (bool taken = true; taken; ++id) {
    taken = false;
    for (const auto& [key, finger] : s.fingers) taken = taken || finger == id;
    if (!taken) break;
  }
  s.fingers[identifier] = id;
  return id;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
  if (!session) return EM_FALSE;
  WebSession& s = *session;
  for (int i = 0; i < event->numTouches; ++i) {
    const EmscriptenTouchPoint& t = event->touches[i];
    if (!t.isChanged) continue;
    const glm::vec2 p = ToScreen(s, static_cast<double>(t.targetX), static_cast<double>(t.targetY));
    platform::PointerEventKind kind = platform::PointerEventKind::Move;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) kind = platform::PointerEventKind::Down;
    if (type == EMSCRIPTEN_EVENT_TOUCHEND) kind = platform::PointerEventKind::Up;
    if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) kind = platform::PointerEventKind::Cancel;
    if (kind != platform::PointerEventKind::Down && !s.fingers.count(t.identifier)) continue;
    const int finger = FingerFor(s, t.identifier);
    s.input->Push(kind, finger, p);
    if (kind == platform::PointerEventKind::Up || kind == platform::PointerEventKind::Cancel)
      s.fingers.erase(t.identifier);
  }
  return EM_TRUE;  // no scrolling, no zoom, no mouse events made up from the touch
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
  if (!session) return EM_FALSE;
  WebSession& s = *session;
  if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
  const glm::vec2 p = ToScreen(s, static_cast<double>(event->clientX) - js_canvas_left(),
                               static_cast<double>(event->clientY) - js_canvas_top());
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !s.mouseDown && s.fingers.empty()) {
    s.mouseDown = true;
    s.input->Push(platform::PointerEventKind::Down, 0, p);
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE && s.mouseDown) {
    s.input->Push(platform::PointerEventKind::Move, 0, p);
    return EM_TRUE;
  }
  if (type == EMSCRIPTEN_EVENT_MOUSEUP && s.mouseDown) {
    s.mouseDown = false;
    s.input->Push(platform::PointerEventKind::Up, 0, p);
    return EM_TRUE;
  }
  return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
  if (session) session->run.engine().SetFocus(!event->hidden);
  return EM_FALSE;
}

void Frame(void*) {
  WebSession& s = *session;
  const double now = emscripten_get_now();
  const float dt = static_cast<float>(std::clamp((now - s.lastTime) / 1000.0, 0.0, 0.25));
  s.lastTime = now;
  Resize(s, s.run.engine());
  s.run.Frame(dt, s.width, s.height);
  const double spent = emscripten_get_now() - now;
  s.frameMs = s.run.frames() == 1 ? spent : s.frameMs * 0.9 + spent * 0.1;
  js_frame_drawn(s.run.frames());
  if (!s.run.Running()) {
    emscripten_cancel_main_loop();
    s.run.Finish();
  }
}

// The stored settings live in the page's local storage under "throng:" and the file's path.
[[maybe_unused]] void KeepSettingsInLocalStorage() {
  platform::StoredSettings::SetStorage(
      {[](const std::filesystem::path& file, std::string& error) -> std::optional<std::string> {
         int failed = 0;
         char* text = js_storage_read(("throng:" + file.string()).c_str(), &failed);
         if (failed) error = "the page's local storage cannot be read";
         if (!text) return std::nullopt;
         std::string value(text);
         std::free(text);
         return value;
       },
       [](const std::filesystem::path& file, std::string_view text, std::string& error) {
         if (js_storage_write(("throng:" + file.string()).c_str(), std::string(text).c_str()))
           return true;
         error = "the page's local storage refused the write (full or switched off)";
         return false;
       }});
}

// The playable advert keeps nothing on the player's device: its progress lives in memory for the
// page's life, so it always starts on the first level and never touches the game's own storage.
[[maybe_unused]] void KeepSettingsInMemory() {
  auto texts = std::make_shared<std::map<std::string, std::string>>();
  platform::StoredSettings::SetStorage(
      {[texts](const std::filesystem::path& file, std::string&) -> std::optional<std::string> {
         auto it = texts->find(file.string());
         if (it == texts->end()) return std::nullopt;
         return it->second;
       },
       [texts](const std::filesystem::path& file, std::string_view text, std::string&) {
         (*texts)[file.string()] = std::string(text);
         return true;
       }});
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "throng: %s\n", message.c_str());
  js_show_error(message.c_str());
  return 1;
}

}  // namespace

int RunWeb(const Options& options) {
#ifdef THRONG_PLAYABLE
  KeepSettingsInMemory();
#else
  KeepSettingsInLocalStorage();
#endif

  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  // Multisampling where pixels are big; at a pixel ratio of 2 and more edges are fine without it
  // and phones have fill rate to spare for the crowd instead.
  attributes.antialias = emscripten_get_device_pixel_ratio() < 2 ? EM_TRUE : EM_FALSE;
  attributes.preserveDrawingBuffer = EM_FALSE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
      emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) return Fail("this browser offers no WebGL2");
  emscripten_webgl_make_context_current(context);

  session = new WebSession();  // lives as long as the page
  WebSession& s = *session;
  s.context = context;
  FrontEnd frontEnd;
  frontEnd.name = "Web";
  frontEnd.assetsDir = "/assets";
  frontEnd.draws = true;
  frontEnd.prepare = [&s](platform::Engine& engine) {
    engine.SetHaptics(std::make_unique<BrowserHaptics>());
    // Web Audio through Emscripten's OpenAL; the page's first touch, click or key starts it.
    if (auto sound = audio::OpenAudioOutput(engine.config().assetsDir))
      engine.SetAudio(std::move(sound));
    engine.input().touchSupported = true;
    Resize(s, engine);
  };
  if (!s.run.Boot(options, std::move(frontEnd))) {
    js_show_error(s.run.error().c_str());
    return 1;
  }
  s.input = &s.run.input();

  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  // Moves and releases outside the canvas still belong to a drag that began on it.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnMouse);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

  s.lastTime = emscripten_get_now();
  emscripten_set_main_loop_arg(Frame, nullptr, 0, EM_FALSE);
  return 0;
}

}  // namespace app

EMSCRIPTEN_KEEPALIVE const char* throng_state_json() {
  static std::string json;
  json = platform::StateProbe::ToJson();
  return json.c_str();
}

// A refusal is also logged.
EMSCRIPTEN_KEEPALIVE const char* throng_tester_command(const char* command) {
  static std::string json;
  platform::Json answer = platform::Json::object();
  if (!app::session) {
    answer["error"] = "tester command refused: the program has not started";
  } else {
    try {
      const platform::TesterCommandResult r = platform::RunTesterCommand(
          app::session->run.engine(), platform::ParseJson(command, "tester command"));
      if (r.error.empty())
        answer["called"] = r.called;
      else
        answer["error"] = r.error;
    } catch (const platform::ContentError& e) {
      answer["error"] = std::string("tester command refused: ") + e.what();
    }
  }
  if (answer.contains("error")) platform::Log::Warning(answer["error"].get<std::string>());
  json = answer.dump();
  return json.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* throng_stats_json() {
  static std::string json;
  if (!app::session) return "{}";
  const app::WebSession& s = *app::session;
  const platform::RenderStats& stats = s.run.stats();
  char buffer[256];
  std::snprintf(buffer, sizeof buffer,
                "{\"frames\":%d,\"drawCalls\":%d,\"characters\":%d,\"frameMs\":%.3f,"
                "\"width\":%d,\"height\":%d}",
                s.run.frames(), stats.drawCalls, stats.characters, s.frameMs, s.width, s.height);
  json = buffer;
  return json.c_str();
}
