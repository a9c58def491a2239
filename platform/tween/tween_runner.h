// Makes, owns and runs every tween. The engine owns one, made with its clock and installed for the
// shortcuts (transform_tweens.h); it calls Update once per frame, after the routines and before
// the after-update calls, and marks the frame it runs with BeginFrame and EndFrame.
//
// Rules:
// - Tweens run in creation order. A tween's time starts in the frame it is made in: it first
//   moves in the next frame, by that frame's whole time (made before the runner's turn, it sets
//   its start value in its own frame; made in a tween callback, it joins at the next Update).
// - A tween reads its start value when it starts (after its delay), and its getter and setter run
//   only while its target exists; a destroyed target's tweens are dropped without callbacks.
// - Completing, killing and making tweens inside any tween callback is safe; ended tweens are
//   removed after the runner's pass.
// - A frame in which no tween is made allocates nothing.
//
// Shortcuts for a kind of target go next to that kind, on top of To(); transform_tweens.h has the
// transform ones. A canvas group's fade, for example:
//   Tween& DOFade(CanvasGroup& g, float to, float duration) {
//     return runner.To(&g, [&g] { return g.alpha; }, [&g](float a) { g.alpha = a; },
//                                 to, duration);
//   }
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace platform {

class Clock;

class TweenRunner {
 public:
  // `clock` (may be null, it outlives the runner) numbers the frames BeginFrame marks.
  explicit TweenRunner(const Clock* clock = nullptr);
  ~TweenRunner();
  TweenRunner(const TweenRunner&) = delete;
  TweenRunner& operator=(const TweenRunner&) = delete;

  // --- Making tweens ---
  // Tweens the value that `getter` reads and `setter` writes (T: float, glm::vec2, glm::vec3,
  // glm::quat (spherical, shortest way) or Color) to `endValue` over `duration` seconds.
  template <class T, class Getter, class Setter>
  Tween& To(TweenTarget target, Getter getter, Setter setter, const T& endValue, float duration) {
    using Value = detail::TweenValue<T>;
    static_assert(Value::type != detail::TweenValueType::None,
                  "tweens run on float, glm::vec2, glm::vec3, glm::quat or Color");
    Tween& t = Create(
        std::move(target), duration,
        Value::type == detail::TweenValueType::Quat ? Tween::Kind::Rotation : Tween::Kind::Value);
    t.valueType_ = Value::type;
    t.get_ = [g = std::move(getter)]() { return Value::Pack(static_cast<T>(g())); };
    t.set_ = [s = std::move(setter)](const glm::vec4& v) { s(Value::Unpack(v)); };
    t.end_ = Value::Pack(endValue);
    return t;
  }
  // A tween that sets its own values: `begin` (optional) runs when it starts, after its delay;
  // `apply` gets the eased progress of every step (0 to 1, backwards on yoyo loops; 1 at the
  // end). Incremental loops restart.
  Tween& Custom(TweenTarget target, float duration, std::function<void()> begin,
                std::function<void(float)> apply);
  // Shakes the rotation that `getter` reads (when the tween starts, after its delay) and `setter`
  // writes along `path` over `duration` seconds: the start rotation turned by the path's offset at
  // the eased progress, so that it ends where it started. The path is kept in the tween's slot:
  // a shake allocates no more than a tween does. Incremental loops restart.
  template <class Getter, class Setter>
  Tween& Shake(TweenTarget target, Getter getter, Setter setter, const ShakePath& path,
               float duration) {
    using Value = detail::TweenValue<glm::quat>;
    Tween& t = Create(std::move(target), duration, Tween::Kind::Shake);
    t.valueType_ = Value::type;
    t.get_ = [g = std::move(getter)]() { return Value::Pack(static_cast<glm::quat>(g())); };
    t.set_ = [s = std::move(setter)](const glm::vec4& v) { s(Value::Unpack(v)); };
    t.shake_ = path;
    return t;
  }

  // Ease of new tweens.
  Ease defaultEase = Ease::OutQuad;

  // --- Ending tweens by target ---
  // Each touches the target's tweens that are active at the call, in creation order; tweens made
  // by their callbacks are left alone. They return how many tweens they ended.
  // Kill: stops them (OnKill runs); with `complete`, completes them instead.
  int Kill(TweenKey target, bool complete = false);
  // Sets each one's final value (the end of its last loop) and runs OnComplete, then OnKill. A
  // tween that loops for ever has no final value: it is killed where it stands.
  int Complete(TweenKey target);
  bool IsTweening(TweenKey target) const;
  int KillAll(bool complete = false);
  int activeCount() const;

  // --- Frames ---
  // Advances every tween by the game (or, for SetUpdate(true), the real) frame time.
  void Update(float deltaTime, float unscaledDeltaTime);
  // Between these two calls a frame of the clock runs: tweens made then, before Update, start in
  // that frame. Without a clock, or outside them, a tween starts at the next Update.
  void BeginFrame() { inFrame_ = true; }
  void EndFrame() { inFrame_ = false; }

  // --- Randomness of shakes; a fixed seed makes them repeat ---
  void SeedRandom(uint32_t seed);
  uint32_t NextRandom();

  // Room for this many tweens without allocating.
  void Reserve(size_t count);

 private:
  friend class TweenHandle;

  Tween& Create(TweenTarget target, float duration, Tween::Kind kind);
  Tween* Find(uint32_t slot, uint32_t generation) const;
  bool Matches(const Tween& t, const void* key) const;
  template <class F>
  int ForEachOn(const void* key, F&& end);
  int64_t CurrentFrame() const;

  void Step(Tween& t, double delta);
  bool Begin(Tween& t);
  void Apply(Tween& t, int loop, float progress);
  bool CompleteTween(Tween& t);
  bool KillTween(Tween& t);
  void Finish(Tween& t);
  void Release(Tween& t);

  const Clock* clock_;
  bool inFrame_ = false;
  std::shared_ptr<detail::RunnerAnchor> anchor_;
  std::vector<std::unique_ptr<Tween>> slots_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;    // running, in creation order
  std::vector<uint32_t> pending_;  // made since the last Update
  int64_t frame_ = -2;             // frame of the running or last Update
  bool updating_ = false;
  uint32_t random_ = 0x9E3779B9u;
};

}  // namespace platform
