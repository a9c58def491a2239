/*
 * Builds a small playable scene in code: a walker moves along z towards a trigger gate at z 12,
 * steered sideways by the pointer, and a pulsing marker stands at the gate. Registration only
 * stores the builder under the name "demo"; the objects are made when that scene is loaded. From
 * then on the components drive themselves through frame updates and coroutines, until the gate's
 * trigger starts the countdown that asks the engine to quit.
 */
#include "platform/app/demo_scene.h"

#include <cstdio>

#include "platform/clock.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/screen.h"

namespace app {
namespace {

using platform::engine;

// Walks forward; while the pointer is held its x follows the pointer across a 6-unit track.
class DemoWalker : public platform::Behaviour {
 public:
  float speed = 4.0f;

 protected:
  void Start() override { StartCoroutine(Report()); }
  void Update() override {
    platform::Transform& t = transform();
    glm::vec3 p = t.position();
    // Scaling by the frame's delta keeps the pace at 4 units per second of game time whatever the
    // frame rate.
    p.z += speed * engine().clock().deltaTime();
    platform::Input& input = engine().input();
    if (input.GetMouseButton(0)) {
      const float width = static_cast<float>(engine().screen().width);
      // Maps the pointer from 0..width to -3..3. On an 800 wide screen, a pointer at 600 gives
      // (0.75 - 0.5) * 6 = 1.5. A pointer outside the screen is not clamped.
      p.x = (input.mousePosition().x / width - 0.5f) * 6.0f;
    }
    t.SetPosition(p);
  }
  platform::Routine Report() {
    // The loop has no exit of its own. The printed number counts completed waits and is not read
    // from the clock.
    for (int second = 1;; ++second) {
      co_await platform::WaitForSeconds{1.0f};
      const glm::vec3 p = transform().position();
      std::printf("[Demo] %d s: walker at x %.2f z %.2f\n", second, static_cast<double>(p.x),
                  static_cast<double>(p.z));
    }
  }
};

// A trigger across the track: the walker entering it shakes the gate and ends the run a second
// later.
class DemoGate : public platform::Behaviour {
 protected:
  void OnTriggerEnter(platform::Collider& other) override {
    std::printf("[Demo] %s passed the gate at %.2f s\n", other.gameObject().name().c_str(),
                static_cast<double>(engine().clock().time()));
    // The shake lasts half a second, so it is over before the one-second wait in EndRun asks the
    // engine to quit.
    platform::DOShakeRotation(transform(), 0.5f, {0, 0, 20});
    StartCoroutine(EndRun());
  }
  platform::Routine EndRun() {
    co_await platform::WaitForSeconds{1.0f};
    std::printf("[Demo] done\n");
    engine().Quit();
  }
};

bool BuildDemo(platform::Scene& scene, std::string&) {
  platform::Engine& e = engine();
  platform::SceneObject* walker = e.CreateObject("Walker", &scene);
  walker->AddComponent<platform::SphereCollider>()->radius = 0.5f;
  walker->AddComponent<DemoWalker>();

  platform::SceneObject* gate = e.CreateObject("Gate", &scene);
  gate->transform().SetPosition({0, 0, 12});
  auto* box = gate->AddComponent<platform::BoxCollider>();
  // The box is 1 deep around z 12, so its near face is at 11.5. With its radius of 0.5 the walker
  // touches it at about z 11, some 2.75 seconds after starting from z 0.
  box->size = {8, 2, 1};
  box->isTrigger = true;
  gate->AddComponent<DemoGate>();

  // The pulse runs on an object of its own, so the scaling leaves the gate's trigger box alone.
  platform::SceneObject* marker = e.CreateObject("Marker", &scene);
  marker->transform().SetPosition({0, 0, 12});
  platform::DOScale(marker->transform(), 1.5f, 0.5f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo);
  return true;
}

}  // namespace

void RegisterDemoScene(platform::Engine& engine) { engine.scenes().AddScene("demo", BuildDemo); }

}  // namespace app
