/*
 * Turns a cube about a chosen axis and throws it up on request, with its members registered by
 * name at the end of the file for the inspector to edit. Start records the resting place; after
 * that Update works out rotation, position and scale afresh from the fields every frame, so an
 * edited value shows at the next Update. Jump only sets an upward speed, which Update then turns
 * into height.
 */
#include "toolkit/inspector/example/inspector_example.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"

namespace VantoraTools::Scrutor::Example {

void InspectorExample::Start() { home_ = transform().position(); }

// The start speed for a height h is sqrt(2 * g * h): 1.5 gives about 5.42 units per second. A
// negative height counts as 0.
void InspectorExample::Jump(float pHeight) {
  climb_ = std::sqrt(2.0f * 9.81f * std::max(0.0f, pHeight));
  ++jumps;
  platform::Log::Message("[InspectorExample] " + label + " jumps " + std::to_string(jumps));
}

void InspectorExample::Rename(std::string pLabel) {
  label = std::move(pLabel);
  gameObject().SetName(label);
}

// The jump count, the label, the axis and a jump in progress stay as they are.
void InspectorExample::ResetCube() {
  speed = 90;
  size = 1;
  offset = glm::vec3(0.0f);
  transform().SetRotation(glm::quat(1, 0, 0, 0));
}

void InspectorExample::Update() {
  const float dt = platform::engine().clock().deltaTime();
  if (spinning) {
    const glm::vec3 around = axis == Axis::Up        ? glm::vec3(0, 1, 0)
                             : axis == Axis::Forward ? glm::vec3(0, 0, 1)
                                                     : glm::vec3(1, 0, 0);
    // The new turn is multiplied on the left, so the axis is the parent's and does not tilt with
    // the cube.
    transform().SetRotation(glm::angleAxis(glm::radians(speed * dt), around) *
                            transform().rotation());
  }
  climb_ -= 9.81f * dt;
  lift_ = std::max(0.0f, lift_ + climb_ * dt);
  // Gravity is subtracted on the ground too, so without this the fall speed would keep growing
  // while the cube rests.
  if (lift_ == 0.0f) climb_ = 0.0f;
  transform().SetPosition(home_ + offset + glm::vec3(0, lift_, 0));
  transform().SetLocalScale(glm::vec3(size));
}

}  // namespace VantoraTools::Scrutor::Example

THRONG_REFLECT_ENUM(VantoraTools::Scrutor::Example::InspectorExample::Axis,
                    "VantoraTools.Scrutor.Example.InspectorExample+Axis", "Up", "Forward", "Right");

THRONG_REFLECT(VantoraTools::Scrutor::Example::InspectorExample,
               "VantoraTools.Scrutor.Example.InspectorExample", platform::Behaviour) {
  using VantoraTools::Scrutor::Example::InspectorExample;
  type.Field("speed", &InspectorExample::speed).Annotate("Command", {{"rangeFloat", {0, 360}}});
  type.Field("size", &InspectorExample::size).Annotate("Command", {{"stepFloat", 0.25}});
  type.Field("jumps", &InspectorExample::jumps).Annotate("Command");
  type.Field("label", &InspectorExample::label).Annotate("Command");
  type.Field("spinning", &InspectorExample::spinning).Annotate("Command");
  type.Field("axis", &InspectorExample::axis).Annotate("Command");
  type.Field("offset", &InspectorExample::offset).Annotate("Command");
  // 1.5 is the default for pHeight; a parameter without one starts from MethodAgent::Substitute.
  type.Method("Jump", &InspectorExample::Jump, {"pHeight"}, {platform::Json(1.5)})
      .Annotate("Command", {{"description", "Throws the cube up."}});
  type.Method("Rename", &InspectorExample::Rename, {"pLabel"})
      .Annotate("Command", {{"description", "Names the cube."}});
  type.Method("ResetCube", &InspectorExample::ResetCube).Annotate("Command");
}
