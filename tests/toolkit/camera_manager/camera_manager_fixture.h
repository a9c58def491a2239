// Shared by the camera manager tests: an engine with the rendering camera, its brain and the
// manager on "Main Camera", managed plain cameras made in code, frames of an exact length and a
// journal of callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "platform/presentation/virtual_camera.h"
#include "platform/scene/scene_object.h"
#include "toolkit/camera_manager/camera_manager.h"
#include "toolkit/camera_manager/managed_camera.h"

namespace camera_manager_test {

namespace CM = VantoraTools::CameraManager;

// Exact in binary, so timers and blends add up exactly.
constexpr float kFrame = 0.125f;

class CameraManagerTest : public ::testing::Test {
 protected:
  CameraManagerTest() {
    platform::SceneObject* o = engine.CreateObject("Main Camera");
    o->SetActive(false);
    camera = o->AddComponent<platform::Camera>();
    brain = o->AddComponent<platform::CameraBrain>();
    manager = o->AddComponent<CM::CameraManager>();
    o->SetActive(true);
  }

  // A managed plain camera at `position`, registered and deactivated by its start-up.
  CM::ManagedVirtualCamera* AddCamera(const std::string& name, glm::vec3 position,
                                      bool stayActivate = false) {
    platform::SceneObject* o = engine.CreateObject(name);
    o->SetActive(false);
    o->transform().SetPosition(position);
    o->AddComponent<platform::VirtualCamera>();
    auto* managed = o->AddComponent<CM::ManagedVirtualCamera>();
    managed->stayActivate = stayActivate;
    o->SetActive(true);
    return managed;
  }
  std::function<void()> Note(std::string what) {
    return [this, what] { journal.push_back(what); };
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step(kFrame);
  }
  int Priority(CM::ManagedCamera* c) const { return c->VirtualCameraBase()->priority; }

  platform::LogCapture log;
  platform::Engine engine;
  platform::Camera* camera = nullptr;
  platform::CameraBrain* brain = nullptr;
  CM::CameraManager* manager = nullptr;
  std::vector<std::string> journal;
};

}  // namespace camera_manager_test
