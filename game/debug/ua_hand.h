// UAHand: a cartoon hand on the screen overlay that follows the player's finger, for recording
// promotional footage. On a touch it appears at the finger and presses down (position, rotation
// and size curves played forward over `duration`, the hand and its ripple circle fading in); it
// trails the moving finger at the `lerp` rate; on release it plays the curves backward, fades out
// and hides. Animations run in real time whatever the game's time scale (a scale of 0 included).
// It reads the pointer through MobileInputs and has no effect on play.
//
// The rectangles and images are authored scene objects reached by handle; the hand owns nothing.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/reflection/type_registry.h"
#include "platform/scene/component.h"
#include "platform/tween/animation_curve.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

class UAHand : public platform::Behaviour {
 public:
  // One hand picture and where it sits in imageRT's parent.
  struct Asset {
    std::string sprite;
    glm::vec2 offset{0.0f};
  };

  // ---- Authored ----
  platform::Handle<platform::RectTransform> self;      // follows the finger
  platform::Handle<platform::RectTransform> pivot;     // moved, turned, scaled; hidden when idle
  platform::Handle<platform::RectTransform> imageRT;   // the hand picture's rectangle
  platform::Handle<platform::RectTransform> circleRT;  // the ripple circle's rectangle
  platform::Handle<platform::Image> circleImage;
  platform::Handle<platform::Image> image;
  float lerp = 10.0f;       // follow rate of the anchor, per second
  float size = 10.0f;       // base scale of the pivot and amplitude of the press movement
  float circleSize = 2.0f;  // circle scale relative to the pivot
  float angle = 45.0f;      // constant tilt, degrees about the screen's normal
  bool active = true;       // whether the hand follows the pointer
  std::vector<Asset> assets;
  float duration = 1.0f;  // seconds of the press and of the release animation
  platform::AnimationCurve rotationCurve;
  platform::AnimationCurve positionCurve;
  platform::AnimationCurve sizeCurve;

  void Activate();
  // Stops following; a press still running turns into a release.
  void Deactivate();
  // The next hand picture (wrapping to the first).
  void Change();

  // ---- Readings ----
  bool descending() const { return _descending; }
  bool ascending() const { return _ascending; }
  float timer() const { return _timer; }
  float circleOpacity() const { return _circleOpacity; }
  int index() const { return _index; }
  // The real seconds of the current frame: the game's frame time divided by its time scale, or
  // the unscaled frame time when the scale is 0 (or below), where that division has no answer.
  static float RealDelta();

 protected:
  void Start() override;
  void Update() override;

 private:
  THRONG_REFLECT_FRIEND;
  void Begin();

  glm::vec3 _pivotPosition{0.0f};
  glm::vec3 _pivotRotation{0.0f};
  glm::vec3 _pivotSize{1.0f};
  float _timer = 0.0f;
  float _circleOpacity = 0.0f;
  bool _descending = false;
  bool _ascending = false;
  int _index = 0;
};
