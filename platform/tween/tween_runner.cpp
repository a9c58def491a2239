/*
 * Owns the tweens and moves them on once per frame. Create takes a slot from the free list and
 * queues it in `pending_`; Update moves the queue into `order_`, steps each unfinished tween, then
 * releases the slots of those that ended. Step works out the loop and progress, Begin reads the
 * start value on the first move, and Apply eases and writes the value. Killing or completing only
 * marks a tween done, so callbacks may do either, or make new tweens, while a pass is running.
 */
#include "platform/tween/tween_runner.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/base/clock.h"
#include "platform/scene/transform.h"

namespace platform {

namespace {

// Frame times are floats: ten frames of 0.02 s sum to a little less than 0.2 s. A tween within
// this much of a loop's or its delay's end counts as there.
constexpr double kTimeEpsilon = 1e-5;

glm::quat AsQuat(const glm::vec4& v) {
  return glm::quat(v.w, v.x, v.y, v.z);
}
glm::vec4 AsVec(const glm::quat& q) {
  return {q.x, q.y, q.z, q.w};
}

// Clears the flag when the pass ends, also through an exception from a callback.
struct PassGuard {
  bool& flag;
  explicit PassGuard(bool& f) : flag(f) { flag = true; }
  ~PassGuard() { flag = false; }
};

}  // namespace

TweenRunner::TweenRunner(const Clock* clock)
    : clock_(clock), anchor_(std::make_shared<detail::RunnerAnchor>()) {
  anchor_->runner = this;
  Reserve(256);
}

TweenRunner::~TweenRunner() {
  // Handles share the anchor and may outlive the runner; clearing the pointer makes them read as
  // inactive. No callback runs here, not even OnKill.
  anchor_->runner = nullptr;
}

void TweenRunner::Reserve(size_t count) {
  slots_.reserve(count);
  free_.reserve(count);
  order_.reserve(count);
  pending_.reserve(count);
  // The tweens themselves too, waiting as released slots.
  while (slots_.size() < count) {
    free_.push_back(static_cast<uint32_t>(slots_.size()));
    // Each tween is allocated on its own, so a Tween& stays valid when a callback makes more
    // tweens and `slots_` grows.
    slots_.push_back(std::unique_ptr<Tween>(new Tween()));
  }
}

// --- Making ---

int64_t TweenRunner::CurrentFrame() const {
  if (!clock_ || !inFrame_) return -1;
  return clock_->frameCount();
}

Tween& TweenRunner::Create(TweenTarget target, float duration, Tween::Kind kind) {
  uint32_t slot;
  if (!free_.empty()) {
    slot = free_.back();
    free_.pop_back();
  } else {
    slot = static_cast<uint32_t>(slots_.size());
    slots_.push_back(std::unique_ptr<Tween>(new Tween()));
    // Keeps room for every slot in the free list, so that Release can push without allocating.
    if (free_.capacity() < slots_.size()) free_.reserve(slots_.capacity());
  }
  Tween& t = *slots_[slot];
  // A new generation makes handles to the slot's previous tween stop matching.
  const uint32_t generation = t.generation_ + 1;
  // Reset every field; the callbacks were already cleared when the slot was released.
  t.runner_ = this;
  t.slot_ = slot;
  t.generation_ = generation;
  t.guarded_ = target.guard.get() != nullptr;
  t.target_ = std::move(target);
  t.kind_ = kind;
  t.valueType_ = detail::TweenValueType::None;
  t.duration_ = std::isfinite(duration) && duration > 0 ? duration : 0.0f;
  t.delay_ = 0;
  t.loops_ = 1;
  t.loopType_ = LoopType::Restart;
  t.unscaled_ = false;
  t.ease_ = defaultEase;
  t.overshoot_ = kDefaultOvershoot;
  t.start_ = t.end_ = t.change_ = glm::vec4(0.0f);
  t.position_ = 0;
  t.advancedLoops_ = 0;
  // Made in this frame before the runner's turn: its clock starts now, at this frame's time.
  const int64_t frame = CurrentFrame();
  // If the runner last ran in frame 6, a tween made in frame 7 before its turn is held there with
  // no time added. One made after that turn is first stepped in frame 8. Either way it first moves
  // in frame 8.
  t.holdFrame_ = frame >= 0 && frame != frame_ ? frame : -1;
  t.started_ = false;
  t.fromSet_ = false;
  t.done_ = false;
  pending_.push_back(slot);
  return t;
}

Tween& TweenRunner::Custom(TweenTarget target, float duration, std::function<void()> begin,
                           std::function<void(float)> apply) {
  Tween& t = Create(std::move(target), duration, Tween::Kind::Custom);
  t.begin_ = std::move(begin);
  t.drive_ = std::move(apply);
  return t;
}

Tween* TweenRunner::Find(uint32_t slot, uint32_t generation) const {
  if (slot >= slots_.size()) return nullptr;
  Tween* t = slots_[slot].get();
  return t->generation_ == generation ? t : nullptr;
}

// --- Ending by target ---

bool TweenRunner::Matches(const Tween& t, const void* key) const {
  // A tween without a key matches no lookup; only KillAll reaches it.
  return key && t.target_.key == key && t.IsActive();
}

// Only the tweens present at the call: the sizes are read once, and tweens made meanwhile go to
// the end of pending_.
template <class F>
int TweenRunner::ForEachOn(const void* key, F&& end) {
  int ended = 0;
  const size_t running = order_.size();
  const size_t waiting = pending_.size();
  for (size_t i = 0; i < running; ++i) {
    Tween& t = *slots_[order_[i]];
    // A callback may already have ended a later tween in the list; it is then inactive and not
    // counted again.
    if ((key == nullptr ? t.IsActive() : Matches(t, key)) && end(t)) ++ended;
  }
  for (size_t i = 0; i < waiting; ++i) {
    Tween& t = *slots_[pending_[i]];
    if ((key == nullptr ? t.IsActive() : Matches(t, key)) && end(t)) ++ended;
  }
  return ended;
}

int TweenRunner::Kill(TweenKey target, bool complete) {
  if (!target.key) return 0;
  return ForEachOn(target.key,
                   [&](Tween& t) { return complete ? CompleteTween(t) : KillTween(t); });
}

int TweenRunner::Complete(TweenKey target) {
  if (!target.key) return 0;
  return ForEachOn(target.key, [&](Tween& t) { return CompleteTween(t); });
}

int TweenRunner::KillAll(bool complete) {
  return ForEachOn(nullptr, [&](Tween& t) { return complete ? CompleteTween(t) : KillTween(t); });
}

bool TweenRunner::IsTweening(TweenKey target) const {
  if (!target.key) return false;
  for (uint32_t slot : order_)
    if (Matches(*slots_[slot], target.key)) return true;
  for (uint32_t slot : pending_)
    if (Matches(*slots_[slot], target.key)) return true;
  return false;
}

int TweenRunner::activeCount() const {
  int count = 0;
  for (uint32_t slot : order_) count += slots_[slot]->IsActive() ? 1 : 0;
  for (uint32_t slot : pending_) count += slots_[slot]->IsActive() ? 1 : 0;
  return count;
}

// --- Frames ---

void TweenRunner::Update(float deltaTime, float unscaledDeltaTime) {
  assert(!updating_ && "TweenRunner::Update must not be called from a tween callback");
  if (updating_) return;
  {
    PassGuard guard(updating_);
    const int64_t frame = CurrentFrame();
    // -2 stands for no frame, so that it never equals a `holdFrame_` of -1, which means not held.
    frame_ = frame >= 0 ? frame : -2;
    // Appending keeps the order of creation: of two tweens writing the same property, the one made
    // later has the last word in the frame.
    order_.insert(order_.end(), pending_.begin(), pending_.end());
    pending_.clear();
    const double scaled = std::isfinite(deltaTime) && deltaTime > 0 ? deltaTime : 0.0;
    const double unscaled =
        std::isfinite(unscaledDeltaTime) && unscaledDeltaTime > 0 ? unscaledDeltaTime : 0.0;
    // Tweens made by callbacks during the pass go to `pending_` and wait for the next Update, so
    // `order_` does not change while it is walked.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
      Tween& t = *slots_[order_[i]];
      if (!t.done_) Step(t, t.unscaled_ ? unscaled : scaled);
    }
  }
  // Remove what ended, keeping the order of the rest.
  size_t kept = 0;
  // Slots are released only after the pass, so no tween is reused while its own callback is still
  // running. If a callback throws, this is skipped, and the ended tweens stay marked done until a
  // later Update clears them out.
  for (uint32_t slot : order_) {
    Tween& t = *slots_[slot];
    if (t.done_ || !t.IsActive()) {
      Release(t);
    } else {
      order_[kept++] = slot;
    }
  }
  order_.resize(kept);
}

void TweenRunner::Release(Tween& t) {
  t.done_ = true;
  t.target_ = TweenTarget();
  // Dropping the functions now frees whatever they captured, instead of holding it until the slot
  // is reused.
  t.get_ = nullptr;
  t.set_ = nullptr;
  t.begin_ = nullptr;
  t.drive_ = nullptr;
  t.customEase_ = nullptr;
  t.onComplete_ = nullptr;
  t.onUpdate_ = nullptr;
  t.onKill_ = nullptr;
  free_.push_back(t.slot_);
}

void TweenRunner::Step(Tween& t, double delta) {
  if (!t.IsActive()) {  // the target is gone: drop it without running anything of it
    t.done_ = true;
    return;
  }
  if (t.holdFrame_ == frame_) delta = 0;
  t.position_ += delta;
  const double play = t.position_ - t.delay_;
  // Still in the delay: nothing is read or written, so changes made to the property meanwhile are
  // picked up by Begin.
  if (play < -kTimeEpsilon) return;
  if (!t.started_ && !Begin(t)) return;
  const double duration = t.duration_;
  // A zero duration ends here on the first step after the delay. An endless tween never does; with
  // zero duration it applies progress 1 at every step.
  if (t.loops_ > 0 && play >= duration * t.loops_ - kTimeEpsilon) {
    Finish(t);
    return;
  }
  int loop = 0;
  float progress = 1;
  if (duration > 0) {
    // With a duration of 0.5, play 0.7 is loop 1 at progress 0.4. Play 0.499995 counts as loop 1
    // too, and the clamp below turns its slightly negative progress into 0.
    loop = static_cast<int>(std::floor((std::max(play, 0.0) + kTimeEpsilon) / duration));
    if (t.loops_ > 0) loop = std::min(loop, t.loops_ - 1);
    progress = static_cast<float>(std::clamp((play - loop * duration) / duration, 0.0, 1.0));
  }
  Apply(t, loop, progress);
  // Setting the value may itself have killed the tween or destroyed its target, hence the second
  // check.
  if (t.onUpdate_ && t.IsActive()) t.onUpdate_();
}

// Reads the start value (or runs a custom tween's begin). False if the tween ended meanwhile.
bool TweenRunner::Begin(Tween& t) {
  t.started_ = true;
  if (t.kind_ == Tween::Kind::Custom) {
    if (t.begin_) t.begin_();
    return t.IsActive();
  }
  if (!t.fromSet_) t.start_ = t.get_();
  if (t.kind_ == Tween::Kind::Shake) return t.IsActive();
  // The turn is the rotation that, multiplied on the left of the start, gives the end. Apply
  // multiplies it on the same side to carry on the same way.
  if (t.kind_ == Tween::Kind::Rotation)
    t.change_ = AsVec(AsQuat(t.end_) * glm::inverse(AsQuat(t.start_)));
  else
    t.change_ = t.end_ - t.start_;
  return t.IsActive();
}

void TweenRunner::Apply(Tween& t, int loop, float progress) {
  if (t.loopType_ == LoopType::Incremental && t.kind_ != Tween::Kind::Custom &&
      t.kind_ != Tween::Kind::Shake) {
    // Catches up on every loop passed since the last step, each once. A tween from 0 to 2 that
    // reaches loop 2 runs from 4 to 6.
    for (; t.advancedLoops_ < loop; ++t.advancedLoops_) {
      t.start_ = t.end_;
      if (t.kind_ == Tween::Kind::Rotation)
        t.end_ = AsVec(glm::normalize(AsQuat(t.change_) * AsQuat(t.end_)));
      else
        t.end_ = t.end_ + t.change_;
    }
  }
  // Odd loops run backwards, so a yoyo with an even number of loops finishes on its start value.
  if (t.loopType_ == LoopType::Yoyo && loop % 2 == 1) progress = 1 - progress;
  float e;
  // A custom ease is asked at 0 and 1 as well, so it decides where the tween ends; named eases are
  // pinned to exactly 0 and 1 there.
  if (t.customEase_)
    e = t.customEase_(progress);
  else
    e = progress <= 0 ? 0.0f : progress >= 1 ? 1.0f : EaseValue(t.ease_, progress, t.overshoot_);

  switch (t.kind_) {
    case Tween::Kind::Custom:
      t.drive_(e);
      break;
    case Tween::Kind::Shake: {
      const glm::vec3 offset = t.shake_.OffsetAt(e);
      // A zero offset writes the start rotation itself, free of rounding, so the shake ends
      // exactly where it began. Other offsets are multiplied on the right, turning about the start
      // rotation's own axes.
      t.set_(offset == glm::vec3(0.0f) ? t.start_ : AsVec(AsQuat(t.start_) * EulerToQuat(offset)));
      break;
    }
    case Tween::Kind::Value:
      // Exact at both ends.
      t.set_(t.start_ * (1 - e) + t.end_ * e);
      break;
    case Tween::Kind::Rotation:
      // The ends are written as stored, because slerp may flip the signs of the end quaternion to
      // go the shorter way.
      if (e == 0)
        t.set_(t.start_);
      else if (e == 1)
        t.set_(t.end_);
      else
        t.set_(AsVec(glm::slerp(AsQuat(t.start_), AsQuat(t.end_), e)));
      break;
  }
}

void TweenRunner::Finish(Tween& t) {
  t.done_ = true;  // first, so that callbacks cannot end it a second time
  Apply(t, t.loops_ - 1, 1.0f);
  if (t.onUpdate_) t.onUpdate_();
  if (t.onComplete_) t.onComplete_();
  if (t.onKill_) t.onKill_();
}

bool TweenRunner::CompleteTween(Tween& t) {
  if (!t.IsActive()) return false;
  // Even a tween still in its delay needs its start value here, as yoyo and incremental loops
  // derive their final value from it: three incremental loops from 0 to 2 complete at 6.
  if (!t.started_ && !Begin(t)) return false;
  // An endless tween has no final value, so it stops where it is and runs OnKill but not
  // OnComplete.
  if (t.loops_ < 0) return KillTween(t);
  Finish(t);
  return true;
}

bool TweenRunner::KillTween(Tween& t) {
  if (!t.IsActive()) return false;
  // Marked before the callback, so that a Kill from inside OnKill finds it inactive and does not
  // run it again.
  t.done_ = true;
  if (t.onKill_) t.onKill_();
  return true;
}

// --- Randomness ---

void TweenRunner::SeedRandom(uint32_t seed) {
  random_ = seed ? seed : 0x9E3779B9u;
}

uint32_t TweenRunner::NextRandom() {
  // xorshift32
  uint32_t x = random_;
  // These steps never turn a non-zero state into 0, so the results can serve directly as seeds.
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  random_ = x;
  return x;
}

}  // namespace platform
