// InspectorExample: a spinning cube with marked members of every kind the inspector edits, for
// the InspectorExample scene. Hold a finger (or the mouse) on the screen's top-left corner to
// open the panel, then change the speed, the size, the colour name or the axis, or call Jump.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace VantoraTools::Scrutor::Example {

class InspectorExample : public platform::Behaviour {
 public:
  enum class Axis : int32_t { Up = 0, Forward = 1, Right = 2 };

  float speed = 90;  // degrees per second, 0 to 360
  float size = 1;    // steps of 0.25
  int jumps = 0;
  std::string label = "Cube";
  bool spinning = true;
  Axis axis = Axis::Up;
  glm::vec3 offset{0, 0, 0};

  // Throws the cube up by `height` (it falls back under gravity).
  void Jump(float pHeight);
  void Rename(std::string pLabel);
  void ResetCube();

 protected:
  void Start() override;
  void Update() override;

 private:
  glm::vec3 home_{0.0f};
  float lift_ = 0, climb_ = 0;
};

}  // namespace VantoraTools::Scrutor::Example
