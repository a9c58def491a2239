// Tween shortcuts for transforms, run by the installed runner (the current engine's) and
// keyed by the transform, so Kill(transform) and Complete(transform) find them. Positions and
// scales are linear; rotations turn the shortest way (spherical interpolation).
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/tween.h"

namespace platform {

class Transform;

// --- Position ---
Tween& DOMove(Transform& transform, const glm::vec3& to, float duration);
Tween& DOMoveX(Transform& transform, float to, float duration);
Tween& DOMoveY(Transform& transform, float to, float duration);
Tween& DOMoveZ(Transform& transform, float to, float duration);
Tween& DOLocalMove(Transform& transform, const glm::vec3& to, float duration);
Tween& DOLocalMoveX(Transform& transform, float to, float duration);
Tween& DOLocalMoveY(Transform& transform, float to, float duration);
Tween& DOLocalMoveZ(Transform& transform, float to, float duration);

// --- Scale (local) ---
Tween& DOScale(Transform& transform, const glm::vec3& to, float duration);
Tween& DOScale(Transform& transform, float to, float duration);  // uniform
Tween& DOScaleX(Transform& transform, float to, float duration);
Tween& DOScaleY(Transform& transform, float to, float duration);
Tween& DOScaleZ(Transform& transform, float to, float duration);

// --- Rotation; Euler angles in degrees (the engine's z, x, y order) ---
Tween& DORotate(Transform& transform, const glm::vec3& toEuler, float duration);
Tween& DOLocalRotate(Transform& transform, const glm::vec3& toEuler, float duration);
Tween& DORotateQuaternion(Transform& transform, const glm::quat& to, float duration);
Tween& DOLocalRotateQuaternion(Transform& transform, const glm::quat& to, float duration);

// Shakes the local rotation along a ShakePath (shake_path.h) drawn from the runner's random
// generator: `vibrato` swings per second within `strength` degrees per axis, heading randomly
// within `randomness` degrees, shrinking to nothing with `fadeOut`. Ends (and completes) at the
// local rotation it started from. Linear ease unless set.
Tween& DOShakeRotation(Transform& transform, float duration, const glm::vec3& strength,
                       int vibrato = 10, float randomness = 90, bool fadeOut = true);

}  // namespace platform
