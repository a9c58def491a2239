// Static helpers of the game: the sunflower spiral on which the crowd's followers stand, ending
// the tweens of a target, and the tester build's log.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/tween/tween.h"

class Utils {
 public:
  Utils() = delete;

  // ---- Spiral layout ----------------------------------------------------------------------------

  // Turns of the spiral per point (the golden ratio).
  static inline float turnFraction = 1.618034f;
  // Exponent of the radial distribution; 0.5 keeps the density even across the disc.
  static inline float powFactor = 0.5f;

  // `numberOfPosition` points on a disc of radius sqrt(pointRadius^2 * numberOfPosition) around
  // `positionSpawn`, laid in the x-z plane rotated by `rotationSpawn`. Point 0 is the centre and,
  // from two points on, the last one lies on the rim. Empty when `numberOfPosition` <= 0. All
  // arithmetic is single precision.
  static std::vector<glm::vec3> GeneratePointsInsideCircle(const glm::vec3& positionSpawn,
                                                           const glm::quat& rotationSpawn,
                                                           float pointRadius, int numberOfPosition);
  // The same points written over `points` (which keeps its capacity), for callers that re-form
  // often and allocate nothing once the list is large enough.
  static void GeneratePointsInsideCircle(const glm::vec3& positionSpawn,
                                         const glm::quat& rotationSpawn, float pointRadius,
                                         int numberOfPosition, std::vector<glm::vec3>& points);

  // ---- Tweens -----------------------------------------------------------------------------------

  // If tweens run on `pType` (a transform, an image...), completes them first when `pComplete`
  // (their end values are set and their completion steps run), then kills them. Nothing happens
  // when none run. What members, blocks and the camera do when they are destroyed or reset, so
  // that no shrink, shake or move is left half-way.
  static void ResetTween(platform::TweenKey pType, bool pComplete = true);

  // ---- Tester log -------------------------------------------------------------------------------

  // Writes `pMessage` (anything a stream prints) to the engine's log as a plain line, only in a
  // tester build: when the game manager's `debug` is set. Without a game manager nothing is
  // written, and the message is not even formatted.
  template <class T>
  static void Log(const T& pMessage) {
    if (!LogEnabled()) return;
    std::ostringstream text;
    text << pMessage;
    WriteLog(text.str());
  }
  // Whether Log writes: a game manager is registered and its `debug` is set.
  static bool LogEnabled();

 private:
  static void WriteLog(const std::string& pText);
};
