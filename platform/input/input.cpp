/*
 * Turns a source's pointer events into one Touch per finger per frame. BeginFrame drops the
 * fingers reported as finished, applies the events held back last frame and then the newly polled
 * ones, and rebuilds touches_ from the Finger records. Apply moves an event to carried_ when using
 * it now would hide a phase. The mouse calls read finger 0 from touches_, so their answers stay
 * fixed until the next BeginFrame.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

// What is remembered of a finger between frames. Events set began and ended, while phase holds
// what was last reported and decides when the record is removed.
struct Input::Finger {
  int id = 0;
  glm::vec2 position{0.0f};
  glm::vec2 framePosition{0.0f};  // at the end of the previous frame
  double beganTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;  // as last reported
  bool began = false;                    // this frame
  bool ended = false;                    // its release arrived this frame
  bool canceled = false;
};

namespace {

bool Finished(TouchPhase phase) {
  return phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace

Input::Input(const Clock* clock, const Screen* screen) : clock_(clock), screen_(screen) {}
Input::~Input() = default;

void Input::SetSource(std::unique_ptr<InputSource> source) {
  carried_.clear();
  // The old source can no longer report these fingers lifting, so their ids would stay blocked.
  ignored_.clear();
  for (const Finger& f : fingers_)
    if (!f.ended && !Finished(f.phase))
      carried_.push_back({now_, PointerEventKind::Cancel, f.id, f.position});
  source_ = std::move(source);
}

void Input::BeginFrame(double unscaledTime) {
  // Zero on the first frame, and never negative if the time passed in goes back.
  const double deltaTime = hadFrame_ ? std::max(0.0, unscaledTime - previousFrame_) : 0.0;
  previousFrame_ = unscaledTime;
  hadFrame_ = true;
  now_ = unscaledTime;

  // Touches reported as ended last frame are gone now.
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(),
                                [](const Finger& f) { return Finished(f.phase); }),
                 fingers_.end());
  for (Finger& f : fingers_) {
    f.framePosition = f.position;
    // Clearing these before the events lets a held-back release through. Press and release in
    // frame 1: the release waits on began, applies in frame 2 as Ended, and the finger is erased
    // in frame 3.
    f.began = f.ended = f.canceled = false;
  }

  // Events carried over from the last frame come first; the buffers swap, so none reallocates.
  events_.clear();
  events_.swap(carried_);
  if (source_) source_->Poll(PollContext{unscaledTime, clock_, screen_}, events_);
  for (const PointerEvent& event : events_) Apply(event);

  touches_.clear();
  for (Finger& f : fingers_) {
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.tapCount = f.tapCount;
    if (f.began) {
      t.phase = TouchPhase::Began;
    } else {
      t.deltaPosition = f.position - f.framePosition;
      t.deltaTime = static_cast<float>(deltaTime);
      if (f.ended)
        t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      else
        t.phase = f.position != f.framePosition ? TouchPhase::Moved : TouchPhase::Stationary;
    }
    f.phase = t.phase;
    touches_.push_back(t);
  }
  if (const Touch* primary = Primary()) mousePosition_ = primary->position;
}

Input::Finger* Input::Find(int fingerId) {
  for (Finger& f : fingers_)
    if (f.id == fingerId) return &f;
  return nullptr;
}

// During Apply, carried_ holds just what was deferred this frame, since BeginFrame has already
// swapped out the older events.
bool Input::Deferred(int fingerId) const {
  return std::any_of(carried_.begin(), carried_.end(),
                     [&](const PointerEvent& e) { return e.fingerId == fingerId; });
}

void Input::Defer(const PointerEvent& event) {
  carried_.push_back(event);
}

// One event, applied now unless that would hide a phase not yet reported; then it waits for the
// next frame, and so does every later event of the same finger.
void Input::Apply(const PointerEvent& event) {
  if (Deferred(event.fingerId)) {
    Defer(event);
    return;
  }
  auto ignored = std::find(ignored_.begin(), ignored_.end(), event.fingerId);
  if (ignored != ignored_.end()) {
    if (event.kind == PointerEventKind::Up || event.kind == PointerEventKind::Cancel)
      ignored_.erase(ignored);
    return;
  }
  Finger* f = Find(event.fingerId);
  switch (event.kind) {
    case PointerEventKind::Down:
      if (!f)
        Begin(event);
      else if (f->ended)
        Defer(event);
      else
        f->position = event.position;  // a repeated press of a finger already down
      break;
    case PointerEventKind::Move:
      if (!f) {
        if (event.fingerId == 0) mousePosition_ = event.position;  // the mouse, hovering
      } else if (f->ended) {
        Defer(event);
      } else {
        f->position = event.position;
      }
      break;
    case PointerEventKind::Up:
    case PointerEventKind::Cancel: {
      if (!f) break;  // a release without a press
      // A second release of an ended finger waits as well, then finds no finger next frame and is
      // dropped.
      if (f->ended || f->began) {
        Defer(event);
        break;
      }
      f->ended = true;
      f->canceled = event.kind == PointerEventKind::Cancel;
      if (!f->canceled) f->position = event.position;
      auto last = std::find_if(lastTaps_.begin(), lastTaps_.end(),
                               [&](const LastTap& t) { return t.fingerId == f->id; });
      // Times are frame times. With 0.5 seconds allowed, a press at 1.0 released at 1.2 is a tap;
      // a new press at 1.6, near enough, begins 0.4 after it and gets tapCount 2. A longer hold or
      // a cancel erases the record, so counting restarts at 1.
      const bool wasTap = !f->canceled && now_ - f->beganTime <= multiTapSeconds;
      if (wasTap) {
        const LastTap tap{f->id, now_, f->position, f->tapCount};
        if (last != lastTaps_.end())
          *last = tap;
        else
          lastTaps_.push_back(tap);
      } else if (last != lastTaps_.end()) {
        lastTaps_.erase(last);
      }
      break;
    }
  }
}

void Input::Begin(const PointerEvent& event) {
  // A finger whose release was applied this frame no longer blocks, so another can go down in the
  // same frame.
  if (!multiTouchEnabled && std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
        return !f.ended && !Finished(f.phase);
      })) {
    ignored_.push_back(event.fingerId);
    return;
  }
  Finger f;
  f.id = event.fingerId;
  f.position = f.framePosition = event.position;
  f.beganTime = now_;
  f.began = true;
  for (const LastTap& t : lastTaps_)
    if (t.fingerId == f.id && now_ - t.endTime <= multiTapSeconds &&
        glm::distance(t.position, f.position) <= multiTapPixels)
      f.tapCount = t.tapCount + 1;
  fingers_.push_back(f);
}

const Touch& Input::GetTouch(int index) const {
  if (index < 0 || index >= touchCount())
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) + " is outside the " +
                            std::to_string(touchCount()) + " touches");
  return touches_[static_cast<size_t>(index)];
}

const Touch* Input::Primary() const {
  for (const Touch& t : touches_)
    if (t.fingerId == 0) return &t;
  return nullptr;
}

bool Input::GetMouseButtonDown(int button) const {
  const Touch* p = button == 0 ? Primary() : nullptr;
  return p && p->phase == TouchPhase::Began;
}

// Down and Up cannot both be true in one frame: a quick click gives Down and held first, then Up
// on the next.
bool Input::GetMouseButton(int button) const {
  const Touch* p = button == 0 ? Primary() : nullptr;
  return p && !Finished(p->phase);
}

bool Input::GetMouseButtonUp(int button) const {
  const Touch* p = button == 0 ? Primary() : nullptr;
  return p && Finished(p->phase);
}

}  // namespace platform
