// Touches and the primary pointer for the current frame, read from one input source at the start
// of every frame. The engine owns the input and makes it with its clock and screen, which the input
// hands to its source when it polls; the input owns its source.
//
// Phases per frame: a touch is Began on the frame its press arrives, Moved on a later frame when
// its position changed since the previous frame, Stationary otherwise, and Ended (or Canceled) on
// the frame its release arrives; it is gone the frame after. A touch shows one phase per frame, so
// a press and release that arrive within one frame show Began on that frame and Ended on the next,
// and a release followed by a new press of the same finger within one frame shows Ended, then
// Began on the next frame: events that would hide a phase wait for the next frame, nothing is
// lost.
//
// The mouse calls mirror finger 0 (the mouse itself, or the first finger on a touch screen).
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/input_source.h"
#include "platform/input/touch.h"

namespace platform {

class Clock;
class Screen;

class Input {
 public:
  // Both may be null (an input on its own, in tests); both outlive the input.
  explicit Input(const Clock* clock = nullptr, const Screen* screen = nullptr);
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  // --- Source ---
  // Replaces the source. Touches still on the screen are canceled (Canceled at the next frame);
  // events the old source had delivered but that were still waiting are dropped. May be null.
  void SetSource(std::unique_ptr<InputSource> source);
  // The current source, owned by the input; valid until it is replaced.
  InputSource* source() const { return source_.get(); }

  // Called by the engine at the start of each frame with the unscaled clock.
  void BeginFrame(double unscaledTime);

  // --- Touches (valid for the current frame) ---
  int touchCount() const { return static_cast<int>(touches_.size()); }
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  const Touch& GetTouch(int index) const;
  // In the order the fingers went down.
  const std::vector<Touch>& touches() const { return touches_; }

  // --- Primary pointer (button 0; other buttons are never pressed) ---
  bool GetMouseButtonDown(int button) const;  // pressed this frame
  bool GetMouseButton(int button) const;      // held, the frame of the press included
  bool GetMouseButtonUp(int button) const;    // released (or canceled) this frame
  // Pixels, origin lower-left, z 0. The last known position when nothing is pressed.
  glm::vec3 mousePosition() const { return glm::vec3(mousePosition_, 0.0f); }

  // Set by the front-end: whether the device has a touch screen.
  bool touchSupported = false;
  // Set by game code: the pointer cursor is locked to the window and hidden (first-person views).
  // Front-ends with a cursor (the desktop window) apply it; elsewhere it has no effect.
  bool cursorLocked = false;
  // When false, only one finger is taken at a time: presses of others while one is down are
  // ignored until they lift.
  bool multiTouchEnabled = true;

  // A press counts as a further tap when it begins within this time and distance of the end of
  // the same finger's previous touch, itself no longer than this time.
  double multiTapSeconds = 0.5;
  float multiTapPixels = 60.0f;

 private:
  struct Finger;
  void Apply(const PointerEvent& event);
  Finger* Find(int fingerId);
  bool Deferred(int fingerId) const;
  void Defer(const PointerEvent& event);
  void Begin(const PointerEvent& event);
  const Touch* Primary() const;

  const Clock* clock_;
  const Screen* screen_;
  std::unique_ptr<InputSource> source_;
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> events_;   // this frame's events, carried ones first
  std::vector<PointerEvent> carried_;  // events waiting for the next frame
  std::vector<int> ignored_;           // fingers whose press was ignored, until they lift
  struct LastTap {
    int fingerId;
    double endTime;
    glm::vec2 position;
    int tapCount;
  };
  std::vector<LastTap> lastTaps_;
  glm::vec2 mousePosition_{0.0f};
  double now_ = 0;
  double previousFrame_ = 0;
  bool hadFrame_ = false;
};

}  // namespace platform
