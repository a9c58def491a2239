// One value animation with its settings, what it runs on, and the handle that reaches it across
// frames. Tweens are made, owned and run by the TweenRunner (tween_runner.h). The Tween& that a
// creator returns is for setting the tween up in the same statement; keep a TweenHandle instead.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/base/color.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "platform/tween/shake_path.h"

namespace platform {

class AnimationCurve;
class Transform;
class TweenRunner;
class TweenHandle;

enum class LoopType {
  Restart,      // every loop runs from the start value to the end value again
  Yoyo,         // every other loop runs backwards
  Incremental,  // every loop continues from where the last ended, by the same change
};

// What a tween runs on: the key that Kill, Complete and IsTweening look up, and the object whose
// destruction kills the tween. A transform is keyed by itself and guarded by its scene object.
struct TweenTarget {
  const void* key = nullptr;
  Handle<Object> guard;

  TweenTarget() = default;
  TweenTarget(std::nullptr_t) {}                                  // NOLINT
  TweenTarget(Object* object) : key(object), guard(object) {}     // NOLINT
  TweenTarget(Object& object) : TweenTarget(&object) {}           // NOLINT
  TweenTarget(Transform* transform);                              // NOLINT
  TweenTarget(Transform& transform) : TweenTarget(&transform) {}  // NOLINT
  // A part of `guard` that is not an object itself, keyed on its own.
  TweenTarget(const void* part, Object* guard) : key(part), guard(guard) {}
};

// Names a target for lookups (Kill, Complete, IsTweening) without touching it, so it may already
// be gone. An object is named by its Object part, as TweenTarget does.
struct TweenKey {
  const void* key = nullptr;

  TweenKey(std::nullptr_t) {}                                // NOLINT
  TweenKey(const Object* object) : key(object) {}            // NOLINT
  TweenKey(const Object& object) : key(&object) {}           // NOLINT
  TweenKey(const Transform* transform) : key(transform) {}   // NOLINT
  TweenKey(const Transform& transform) : key(&transform) {}  // NOLINT
  TweenKey(const TweenTarget& target) : key(target.key) {}   // NOLINT
  explicit TweenKey(const void* part) : key(part) {}
};

namespace detail {

// How each tweenable type is stored (four floats) and interpolated.
enum class TweenValueType : uint8_t { Float, Vec2, Vec3, Quat, Color, None };

template <class T>
struct TweenValue {
  static constexpr TweenValueType type = TweenValueType::None;
};
template <>
struct TweenValue<float> {
  static constexpr TweenValueType type = TweenValueType::Float;
  static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};
template <>
struct TweenValue<glm::vec2> {
  static constexpr TweenValueType type = TweenValueType::Vec2;
  static glm::vec4 Pack(const glm::vec2& v) { return {v.x, v.y, 0, 0}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};
template <>
struct TweenValue<glm::vec3> {
  static constexpr TweenValueType type = TweenValueType::Vec3;
  static glm::vec4 Pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};
template <>
struct TweenValue<glm::quat> {
  static constexpr TweenValueType type = TweenValueType::Quat;
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};
template <>
struct TweenValue<Color> {
  static constexpr TweenValueType type = TweenValueType::Color;
  static glm::vec4 Pack(const Color& c) { return c.vec(); }
  static Color Unpack(const glm::vec4& v) { return {v.x, v.y, v.z, v.w}; }
};

// Lets handles notice that their runner is gone.
struct RunnerAnchor {
  TweenRunner* runner = nullptr;
};

}  // namespace detail

class Tween {
 public:
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- Settings: change them right after creation (or later, while the tween runs) ---
  // The runner's defaultEase (OutQuad unless changed) until set. `overshoot`: back family only.
  Tween& SetEase(Ease ease, float overshoot = kDefaultOvershoot);
  // A copy of the curve maps progress 0..1 to eased progress; it may leave 0..1 (overshoot).
  Tween& SetEase(const AnimationCurve& curve);
  Tween& SetEase(std::function<float(float)> ease);
  // Waits this long (once, before the first loop) before reading the start value and moving.
  Tween& SetDelay(float seconds);
  // Plays `loops` times in all; 0 and 1 both mean once, -1 for ever.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  // true: runs on real time, unaffected by the game's time scale; false (default): game time.
  Tween& SetUpdate(bool unscaled);
  // After the final value is set, when the tween ends by itself or through Complete.
  Tween& OnComplete(std::function<void()> callback);
  // After every step that set a value.
  Tween& OnUpdate(std::function<void()> callback);
  // Whenever the tween stops: after OnComplete, or on Kill. Not when its target was destroyed:
  // then no callback of the tween runs.
  Tween& OnKill(std::function<void()> callback);
  // Runs from the end value back to the current value; the end value is set at once.
  Tween& From();
  // Runs from `start` (set at once) to the end value. T is the tween's value type.
  template <class T>
  Tween& From(const T& start) {
    static_assert(detail::TweenValue<T>::type != detail::TweenValueType::None,
                  "tweens run on float, glm::vec2, glm::vec3, glm::quat or Color");
    return FromPacked(detail::TweenValue<T>::type, detail::TweenValue<T>::Pack(start));
  }

  // --- State ---
  // False once it completed, was killed, or its target was destroyed.
  bool IsActive() const;
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  bool unscaled() const { return unscaled_; }

 private:
  friend class TweenRunner;
  friend class TweenHandle;
  enum class Kind : uint8_t { Value, Rotation, Custom, Shake };

  Tween() = default;
  Tween& FromPacked(detail::TweenValueType type, const glm::vec4& start);

  // Read every step, kept together at the front.
  TweenTarget target_;
  bool guarded_ = false;
  bool started_ = false;
  bool done_ = false;
  bool unscaled_ = false;
  Kind kind_ = Kind::Value;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  float duration_ = 0;
  float delay_ = 0;
  int loops_ = 1;
  float overshoot_ = kDefaultOvershoot;
  int advancedLoops_ = 0;   // incremental loops whose start has been moved on
  double position_ = 0;     // seconds since the tween began, delay included
  int64_t holdFrame_ = -1;  // the frame of creation, in which the tween does not move yet
  // Values packed as four floats (a rotation as x, y, z, w).
  glm::vec4 start_{0.0f};
  glm::vec4 end_{0.0f};
  std::function<void(const glm::vec4&)> set_;
  std::function<void(float)> drive_;  // custom tweens

  glm::vec4 change_{0.0f};  // per loop, for incremental loops (a rotation: the turn)
  std::function<glm::vec4()> get_;
  std::function<void()> begin_;  // custom tweens
  ShakePath shake_;              // shakes: the offsets from the start rotation
  std::function<float(float)> customEase_;
  std::function<void()> onComplete_;
  std::function<void()> onUpdate_;
  std::function<void()> onKill_;
  TweenRunner* runner_ = nullptr;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
  detail::TweenValueType valueType_ = detail::TweenValueType::None;
  bool fromSet_ = false;
};

// Refers to one tween by slot and generation; reads as inactive once the tween has ended, even if
// its slot now holds another tween, and once the runner is gone. Copying never allocates.
class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tween& tween);  // NOLINT: implicit, so creators can be stored directly

  bool IsActive() const { return get() != nullptr; }
  // The tween while it is active (to change its settings), otherwise nullptr.
  Tween* get() const;
  // Kill and Complete do nothing on an inactive handle.
  void Kill(bool complete = false);
  void Complete();
  void Reset() { *this = TweenHandle(); }

 private:
  std::shared_ptr<detail::RunnerAnchor> runner_;
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

}  // namespace platform
