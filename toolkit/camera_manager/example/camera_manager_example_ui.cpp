/*
 * Drives the camera manager from buttons and reports its state in a label. The buttons reach it by
 * two routes: through a managed camera, which forwards to its manager, or through the manager
 * found by Instance. Update polls the current camera, the brain's active blend and the shared
 * shake list, and rebuilds the label from nothing, so the buttons need not refresh it. Missing
 * references make a button do nothing in the panel itself.
 */
#include "toolkit/camera_manager/example/camera_manager_example_ui.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "platform/presentation/animation_curve_codec.h"
#include "platform/reflection/type_registry.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/text.h"
#include "toolkit/camera_manager/camera_manager.h"

THRONG_REFLECT(VantoraTools::CameraManager::Example::CameraManagerExampleUI,
               "VantoraTools.CameraManager.Example.CameraManagerExampleUI", platform::Behaviour) {
  using C = VantoraTools::CameraManager::Example::CameraManagerExampleUI;
  type.Field("managedCamera", &C::managedCamera)
      .Field("transitionOverride", &C::transitionOverride)
      .Field("curve", &C::curve)
      .Field("shake", &C::shake)
      .Field("status", &C::status);
  type.Method("ButtonTransitionManagerCamera", &C::ButtonTransitionManagerCamera);
  type.Method("ButtonTransitionByIndex", &C::ButtonTransitionByIndex);
  type.Method("ButtonTransitionById", &C::ButtonTransitionById);
  type.Method("ButtonSkipTransition", &C::ButtonSkipTransition);
  type.Method("ButtonShake", &C::ButtonShake);
}

namespace VantoraTools::CameraManager::Example {

void CameraManagerExampleUI::ButtonTransitionManagerCamera() {
  if (ManagedCamera* camera = managedCamera.get()) camera->Transition();
}

void CameraManagerExampleUI::ButtonTransitionByIndex() {
  // Index 1 is the second camera still registered, so which one it is depends on the order in
  // which the cameras woke.
  if (CameraManager* manager = CameraManager::Instance())
    if (ManagedCamera* camera = manager->GetManagedCamera(1))
      camera->Transition(transitionOverride);
}

void CameraManagerExampleUI::ButtonTransitionById() {
  if (CameraManager* manager = CameraManager::Instance())
    if (ManagedCamera* camera = manager->GetManagedCamera(std::string("Sphere")))
      camera->TransitionBySpeed(5);
}

void CameraManagerExampleUI::ButtonSkipTransition() {
  if (CameraManager* manager = CameraManager::Instance())
    manager->UpdateCurrentTransitionDuration(0.1f, Transition::UpdateDurationTypes::Both);
}

void CameraManagerExampleUI::ButtonShake() {
  if (shake) shake->Play();
}

void CameraManagerExampleUI::Update() {
  platform::Text* label = status.get();
  CameraManager* manager = CameraManager::Instance();
  // The label is optional, so a scene without one skips the work.
  if (!label || !manager) return;
  ManagedCamera* current = manager->CurrentManagedCamera();
  std::string line = "Camera: " + (current ? current->gameObject().name() : std::string("none"));
  // The progress part appears only while a blend is active.
  if (const platform::CameraBrain* brain = manager->Brain())
    if (const platform::CameraBlend* blend = brain->ActiveBlend()) {
      char text[64];
      // A 0.5 s blend that is 0.25 s in reads "blending 50% of 0.5 s". The size passed keeps the
      // text within the buffer.
      std::snprintf(text, sizeof text, "  blending %d%% of %.1f s",
                    static_cast<int>(std::lround(100.0f * blend->timeInBlend / blend->duration)),
                    static_cast<double>(blend->duration));
      line += text;
    }
  // Counts the list shared by all managers.
  const size_t shakes = CameraManager::shakes().size();
  if (shakes > 0) line += "  shakes: " + std::to_string(shakes);
  label->text = line;
}

}  // namespace VantoraTools::CameraManager::Example
