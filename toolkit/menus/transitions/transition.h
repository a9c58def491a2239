// Transition: the base of the menu transitions, authored data assets that animate a menu's Body
// when it is shown or hidden and then call the menu back. An asset holds settings only; each Play
// makes a routine of its own that the MenuManager runs and records per menu, so one asset serves
// many menus at once.
//
// Clocks: the animating builders (Fading, Moving, Scaling, Poping, MoveAndFading) measure with the
// unscaled clock, so menus animate while the game is paused; Waiting waits in game time. Each
// builder's first step runs inside Play: it sets the start values (and, with a duration of 0,
// the end values and the callback at once; Waiting always ends on a later frame). Alpha is
// clamped to the range between its ends, positions and scales are not (a curve may overshoot).
// Positions are in units of the body rectangle's size, read when the value is applied:
// (0, -1) is one body height below the resting place.
//
// Each member is offered to authors under "VantoraTools/Menus/Transitions/<Class>" (the type
// annotation CreateAssetMenuAttribute). Durations and delays below 0 are refused when an asset
// is read.
#pragma once

#include <functional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/asset.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/tween/animation_curve.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class SceneObject;
}  // namespace platform

namespace VantoraTools::Menus {
class Body;
class Menu;
}  // namespace VantoraTools::Menus

namespace VantoraTools::Menus::Transitions {

struct PopProperties;
struct MoveFadeProperties;

class Transition : public platform::Asset {
 public:
  // Builds this member's routine for `menu` and hands it to the manager's PlayTransition; the
  // routine calls `callback` when it ends (never when it is stopped).
  virtual void Play(Menu& menu, std::function<void()> callback) = 0;
  // Stop the menu's recorded routine, then put the body at this member's start (end) values.
  virtual void SetToFrom(Menu& menu) = 0;
  virtual void SetToTo(Menu& menu) = 0;

  // --- Routine builders ---
  // The single-channel builders take copies of the values.
  static platform::Routine Fading(platform::Handle<platform::CanvasGroup> canvasGroup,
                                  float duration, float from, float to,
                                  platform::AnimationCurve curve, std::function<void()> onEnd);
  static platform::Routine Moving(platform::Handle<platform::RectTransform> rect, float duration,
                                  glm::vec2 from, glm::vec2 to, platform::AnimationCurve curve,
                                  std::function<void()> onEnd);
  static platform::Routine Scaling(platform::Handle<platform::SceneObject> target, float duration,
                                   glm::vec3 from, glm::vec3 to, platform::AnimationCurve curve,
                                   std::function<void()> onEnd);
  // The two-channel builders read `properties` at every step (editing the record changes the
  // running routine); `owner` is the asset that holds the record: once it is gone the routine goes
  // on with the values it read last.
  static platform::Routine Poping(platform::Handle<Body> body, const PopProperties& properties,
                                  std::function<void()> onEnd,
                                  platform::Handle<platform::Object> owner = nullptr);
  static platform::Routine MoveAndFading(platform::Handle<Body> body,
                                         const MoveFadeProperties& properties,
                                         std::function<void()> onEnd,
                                         platform::Handle<platform::Object> owner = nullptr);
  // Waits `duration` seconds of game time, then calls back (always on a later frame).
  static platform::Routine Waiting(float duration, std::function<void()> onEnd);

  // A position in body-size units as an anchored position of `rect` (its size now).
  static glm::vec2 BodySizeToPosition(const platform::RectTransform& rect, glm::vec2 value);
  // Progress through a channel: t = elapsed / duration, then the curve when it has keys.
  static float Progress(float elapsed, float duration, const platform::AnimationCurve& curve);

 protected:
  // Hands `routine` to the manager for `menu`; without a manager the transition cannot run, which
  // is logged, and `callback` runs at once.
  static void Run(Menu& menu, platform::Routine routine, const std::function<void()>& callback);
  // The manager's StopTransition(menu), when there is a manager.
  static void Stop(Menu& menu);
};

}  // namespace VantoraTools::Menus::Transitions
