/*
 * Assembles the "demo" scene when the engine asks for it by that name. BuildDemo first makes what
 * the run depends on, a walker, a trigger gate and a pulsing marker, and then DressDemo hangs the
 * visible parts on them as children. From there the behaviours drive the run: each update moves
 * the walker forward and publishes its position through the state probe, until its collider enters
 * the gate, whose routine shakes it, waits and quits the engine.
 */
#include "backends/showcase/demo_scene.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "backends/showcase/showcase_look.h"
#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/base/log.h"
#include "platform/physics/collider.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/material.h"
#include "platform/presentation/renderer.h"
#include "platform/engine/engine.h"
#include "platform/services/state_probe.h"
#include "platform/services/stored_settings.h"
#include "platform/tween/transform_tweens.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/display/screen.h"
#include "platform/ui/text.h"

namespace app {
namespace {

using platform::engine;

// Walks forward; while the pointer is held its x follows the pointer across a 6-unit track.
class DemoWalker : public platform::Behaviour {
 public:
  // Units per second along z. The walker's sphere (radius 0.5) meets the gate's near face (12 -
  // 0.5 = 11.5) at z 11, so from z 0 the run reaches the gate after about 2.75 s.
  float speed = 4.0f;

 protected:
  void Start() override {
    // Counts the runs in the stored settings (the browser tests read it back after a reload).
    platform::StoredSettings& settings = engine().settings();
    const int runs = settings.GetInt("DemoRuns") + 1;
    settings.SetInt("DemoRuns", runs);
    platform::StateProbe::Set("demoRuns", runs);
    StartCoroutine(Report());
  }
  void Update() override {
    platform::Transform& t = transform();
    glm::vec3 p = t.position();
    p.z += speed * engine().clock().deltaTime();
    platform::Input& input = engine().input();
    if (input.GetMouseButton(0)) {
      const float width = static_cast<float>(engine().screen().width);
      // The pointer's share of the screen width, centred on 0 and stretched to the track: at width
      // 800 a pointer at 600 gives (0.75 - 0.5) * 6 = 1.5, and the screen edges give -3 and 3. The
      // walker jumps there within the frame and keeps that x after release.
      p.x = (input.mousePosition().x / width - 0.5f) * 6.0f;
    }
    t.SetPosition(p);
    // What the browser page's hook reports while the demo runs.
    platform::StateProbe::SetText("state", "Demo");
    platform::StateProbe::Set("crowdX", p.x);
    platform::StateProbe::Set("crowdZ", p.z);
  }
  platform::Routine Report() {
    // Has no end condition; the wait in each pass hands control back to the engine, so the loop
    // runs beside Update without blocking it.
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
  // Doesn't check what entered, because the walker's sphere is the only other collider this scene
  // makes. Another collider reaching the gate would end the run too.
  void OnTriggerEnter(platform::Collider& other) override {
    std::printf("[Demo] %s passed the gate at %.2f s\n", other.gameObject().name().c_str(),
                static_cast<double>(engine().clock().time()));
    // The half-second shake is over before EndRun's one-second wait, so it is seen in full.
    platform::DOShakeRotation(transform(), 0.5f, {0, 0, 20});
    StartCoroutine(EndRun());
  }
  platform::Routine EndRun() {
    co_await platform::WaitForSeconds{1.0f};
    std::printf("[Demo] done\n");
    engine().Quit();
  }
};

// --- Looks (for the renderer; the run itself does not depend on them) ---

platform::Material* DemoMaterial(const char* name, platform::Color color) {
  // Owns the materials until the program ends, since renderers get plain pointers. The name is the
  // key: asking again with a known name returns the first material and ignores the new colour.
  static std::vector<std::unique_ptr<platform::Material>> materials;
  for (auto& m : materials)
    if (m->name() == name) return m.get();
  materials.push_back(std::make_unique<platform::Material>());
  materials.back()->SetName(name);
  materials.back()->SetMainColor(color);
  return materials.back().get();
}

// The order of the materials must follow the mesh's slots, as with the gate's door and frame.
void Show(platform::SceneObject& o, const char* mesh, std::vector<platform::Material*> materials) {
  auto* r = o.AddComponent<platform::MeshRenderer>();
  r->mesh = mesh;
  r->SetSharedMaterials(std::move(materials));
}

// A camera behind the start, a sun, a floor, a walking figure, the gate with a label over it and
// a ball for the marker.
void DressDemo(platform::Scene& scene, platform::SceneObject& walker, platform::SceneObject& gate,
               platform::SceneObject& marker) {
  platform::Engine& e = engine();
  platform::SceneObject* camera = e.CreateObject("Main Camera", &scene);
  camera->tag = "MainCamera";
  camera->AddComponent<platform::Camera>()->backgroundColor =
      platform::Color::FromBytes(120, 190, 235);
  camera->transform().SetPosition({0, 7, -7});
  // Needs the position set first, as the direction is taken from it. The camera then looks down by
  // about 27 degrees (7 down over 14 forward).
  camera->transform().LookAt({0, 0, 7});
  platform::SceneObject* sun = e.CreateObject("Sun", &scene);
  sun->AddComponent<platform::Light>();
  sun->transform().SetEulerAngles({50, -30, 0});
  platform::SceneObject* floor = e.CreateObject("Floor", &scene);
  Show(*floor, "Plane", {DemoMaterial("Floor", platform::Color::FromBytes(235, 225, 210))});
  floor->transform().SetLocalScale({0.8f, 1, 3});
  floor->transform().SetPosition({0, 0, 10});

  // The looks go on children, so that the colliders and the run keep their authored sizes.
  auto child = [&](platform::SceneObject& parent, const char* name) {
    platform::SceneObject* o = e.CreateObject(name, &scene);
    // With false the child keeps its local pose instead of its world pose, so the gate's children
    // land at z 12 with it.
    o->transform().SetParent(&parent.transform(), false);
    return o;
  };
  platform::SceneObject* figure = child(walker, "Figure");
  auto* animator = figure->AddComponent<platform::Animator>();
  animator->controller = platform::kShowcaseController;
  platform::AnimatorParameter walk;
  walk.name = "Walk";
  walk.defaultBool = true;
  animator->parameters = {walk};
  // Comes after the controller and parameters are set, so that the animator starts from them, with
  // "Walk" already true.
  animator->Rebind();
  auto* body = figure->AddComponent<platform::SkinnedMeshRenderer>();
  body->mesh = "Character";
  body->SetSharedMaterials({DemoMaterial("Walker", platform::Color::FromBytes(60, 140, 255))});
  figure->transform().SetLocalScale(glm::vec3(1.5f));

  platform::SceneObject* frame = child(gate, "Frame");
  Show(*frame, "ShowcaseGate",
       {DemoMaterial("Door", platform::Color(0.2f, 0.8f, 0.4f, 0.5f)),
        DemoMaterial("Frame", platform::Color(0.95f, 0.95f, 0.97f))});
  // Widens the 1-unit door to 8, the width of the gate's trigger box.
  frame->transform().SetLocalScale({8, 2.5f, 1});
  platform::SceneObject* label = child(gate, "Label");
  label->AddComponent<platform::Canvas>()->renderMode = platform::RenderMode::WorldSpace;
  auto* rect = label->GetComponent<platform::RectTransform>();
  // Adds a rect only if the object has none yet after gaining its canvas.
  if (!rect) rect = label->AddComponent<platform::RectTransform>();
  rect->SetSizeDelta({400, 120});
  label->transform().SetLocalPosition({0, 1.4f, -0.2f});
  // Brings the 400 by 120 rect down to 4 by 1.2 world units.
  label->transform().SetLocalScale(glm::vec3(0.01f));
  auto* text = label->AddComponent<platform::Text>();
  text->text = "<b>+10</b>";
  text->fontSize = 90;
  text->alignment = platform::TextAnchor::MiddleCenter;

  platform::SceneObject* ball = child(marker, "Ball");
  Show(*ball, "Sphere", {DemoMaterial("Marker", platform::Color::FromBytes(255, 200, 40))});
  // The marker's pulse scales this offset too, so the ball rises from 3.2 to 4.8 and back, staying
  // above the gate's top at 1.08 * 2.5 = 2.7.
  ball->transform().SetLocalPosition({0, 3.2f, 0});
}

bool BuildDemo(platform::Scene& scene, std::string&) {
  // Must precede DressDemo, which refers to the gate mesh and the controller by name.
  platform::RegisterShowcaseLook();
  platform::Engine& e = engine();
  platform::SceneObject* walker = e.CreateObject("Walker", &scene);
  walker->AddComponent<platform::SphereCollider>()->radius = 0.5f;
  walker->AddComponent<DemoWalker>();

  platform::SceneObject* gate = e.CreateObject("Gate", &scene);
  gate->transform().SetPosition({0, 0, 12});
  auto* box = gate->AddComponent<platform::BoxCollider>();
  // Reaches from x -4 to 4, so a walker steered within -3 to 3 can't pass beside it.
  box->size = {8, 2, 1};
  box->isTrigger = true;
  gate->AddComponent<DemoGate>();

  platform::SceneObject* marker = e.CreateObject("Marker", &scene);
  marker->transform().SetPosition({0, 0, 12});
  // Half a second up and half a second back, repeated without end.
  platform::DOScale(marker->transform(), 1.5f, 0.5f)
      .SetEase(platform::Ease::InOutSine)
      .SetLoops(-1, platform::LoopType::Yoyo);
  DressDemo(scene, *walker, *gate, *marker);
  return true;
}

}  // namespace

void RegisterDemoScene(platform::Engine& engine) {
  engine.scenes().AddScene("demo", BuildDemo);
}

}  // namespace app
