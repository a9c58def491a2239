/*
 * Builds the gate and hat meshes and a rule turning animator parameters into pose inputs, then
 * registers them under the names by which scenes refer to them.
 */
#include "backends/showcase/showcase_look.h"

#include "platform/presentation/mesh_builder.h"
#include "platform/presentation/presentation_registry.h"

namespace platform {

namespace {

MeshData Gate() {
  MeshBuilder b;
  b.Box(MeshAt({0, 0.5f, 0}), {1, 1, 0.04f});
  b.NextSubMesh();
  // The posts' inner faces lie at 0.54 - 0.04 = 0.5, flush with the door's edges.
  for (float x : {-0.54f, 0.54f}) b.Box(MeshAt({x, 0.54f, 0}), {0.08f, 1.08f, 0.1f});
  b.Box(MeshAt({0, 1.04f, 0}), {1.16f, 0.08f, 0.1f});
  return b.Finish();
}

MeshData Hat() {
  MeshBuilder b;
  b.Cylinder(glm::mat4(1.0f), 0.5f, 0, 0.05f, 28);
  b.Cylinder(glm::mat4(1.0f), 0.3f, 0.05f, 0.45f, 24);
  b.NextSubMesh();
  // Slightly wider than the crown's 0.3, so the band's surface doesn't coincide with it.
  b.Cylinder(glm::mat4(1.0f), 0.31f, 0.06f, 0.14f, 24, false);
  return b.Finish();
}

PoseInputs ReadShowcasePose(PoseReading& reading) {
  PoseInputs in;
  in.walk = reading.Bool("Walk");
  in.walkVariant = reading.Variant("WalkState");
  in.dancing = reading.Latched("Dance");
  in.danceVariant = reading.Variant("DanceState");
  in.jumpAge = reading.SinceTrigger("Jump", PoseInputs::kJumpSeconds);
  return in;
}

}  // namespace

void RegisterShowcaseLook() {
  // A static local's initialiser runs once, even with concurrent first calls.
  static const bool registered = [] {
    RegisterMesh("ShowcaseGate", Gate());
    RegisterMesh("ShowcaseHat", Hat());
    RegisterPoseRule(kShowcaseController, ReadShowcasePose);
    return true;
  }();
  (void)registered;
}

}  // namespace platform
