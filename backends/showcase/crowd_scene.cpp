/*
 * Builds a demonstration level in code: a track with gates and blocks, a party of particles and
 * dancers, a walking crowd of chosen size, and a UI overlay. The crowd's root carries the
 * behaviour that moves it, and characters, head-count label and camera are its children, so moving
 * the root moves them together. Materials are shared by name through a cache that outlives the
 * scene. Registration ties three crowd sizes to scene names, and the objects are created when a
 * scene's builder runs.
 */
#include "backends/showcase/crowd_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "backends/showcase/showcase_look.h"
#include "platform/base/clock.h"
#include "platform/input/input.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/material.h"
#include "platform/presentation/particle_system.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"
#include "platform/engine/engine.h"
#include "platform/services/state_probe.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/display/screen.h"
#include "platform/ui/text.h"

namespace platform {

namespace {

// Returns the material of that name, creating it on first use. The first call fixes colour and
// shader; later calls with the same name ignore theirs, so a new look needs a new name. The vector
// owns the materials through pointers, so addresses handed out earlier stay good when it grows.
Material* SceneMaterial(const std::string& name, Color color, const std::string& shader = "Lit") {
  static std::vector<std::unique_ptr<Material>> materials;
  for (auto& m : materials)
    if (m->name() == name) return m.get();
  auto m = std::make_unique<Material>();
  m->SetName(name);
  m->shader = shader;
  m->SetMainColor(color);
  materials.push_back(std::move(m));
  return materials.back().get();
}

AnimatorParameter Parameter(const char* name, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = name;
  p.type = type;
  return p;
}

// The child is created in its parent's scene, so callers pass the scene just for root objects.
SceneObject* Child(SceneObject& parent, const std::string& name) {
  SceneObject* o = engine().CreateObject(name, parent.scene());
  o->transform().SetParent(&parent.transform(), false);
  return o;
}

void Mesh(SceneObject& o, const char* mesh, std::vector<Material*> materials) {
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->SetSharedMaterials(std::move(materials));
}

// A world-space label: `text` in a 4 by 1.2 unit rectangle facing the camera.
void Label(SceneObject& parent, glm::vec3 at, const std::string& text, Color color, float size) {
  SceneObject* o = Child(parent, "Label");
  auto* canvas = o->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  auto* rect = o->GetComponent<RectTransform>();
  // Adds a rectangle only if the object has none after gaining its canvas, so the size below goes
  // to the one it already has.
  if (!rect) rect = o->AddComponent<RectTransform>();
  rect->SetSizeDelta({400, 120});
  o->transform().SetLocalPosition(at);
  // One canvas unit becomes a hundredth of a world unit: 400 by 120 shrinks to 4 by 1.2, and a
  // font size of 90 to 0.9.
  o->transform().SetLocalScale(glm::vec3(0.01f));
  auto* t = o->AddComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = TextAnchor::MiddleCenter;
}

// Walks the crowd root forward, steered across the track while the pointer is held (swaying on
// its own otherwise), and now and then makes a follower jump. Publishes where it is.
class CrowdWalk : public Behaviour {
 public:
  // World units per second along z.
  float speed = 3;
  int headCount = 0;
  // The followers that may jump. Handles are looked up each frame, so a member that is gone is
  // skipped.
  std::vector<Handle<Animator>> members;

 protected:
  void Update() override {
    const float dt = engine().clock().deltaTime();
    Transform& t = transform();
    glm::vec3 p = t.position();
    p.z += speed * dt;
    Input& input = engine().input();
    if (input.GetMouseButton(0)) {
      // Stays set after the first press: from then on the swaying is over, and the crowd keeps its
      // last x when the pointer is released.
      steered_ = true;
      // The lower bound of 1 avoids dividing by zero when the screen has no width.
      const float width = std::max(1.0f, static_cast<float>(engine().screen().width));
      // Maps the screen's width to x from -4 to 4: at 750 of 1000 pixels, (0.75 - 0.5) * 8 = 2.
      p.x = (input.mousePosition().x / width - 0.5f) * 8.0f;
    } else if (!steered_) {
      // Sways 1.5 units to either side, one full swing taking about 15.7 seconds.
      p.x = 1.5f * std::sin(0.4f * engine().clock().time());
    }
    t.SetPosition(p);
    StateProbe::SetText("state", "Crowd");
    StateProbe::Set("headCount", headCount);
    StateProbe::Set("crowdX", p.x);
    StateProbe::Set("crowdZ", p.z);
    for (auto& h : members) {
      // A small random generator that relies on unsigned wrap-around. It starts from a fixed seed
      // and advances for absent members too, so one member's loss does not shift the numbers drawn
      // for the others.
      seed_ = seed_ * 1664525u + 1013904223u;
      // The low 8 bits are dropped because they repeat quickly in this kind of generator. Scaling
      // by dt keeps the jump rate near 0.4 per second at different frame rates: at 60 frames a
      // second, 666 of 100000 values trigger a jump.
      if (Animator* a = h.get(); a && (seed_ >> 8) % 100000 < static_cast<uint32_t>(dt * 40000))
        a->SetTrigger("Jump");
    }
  }

 private:
  uint32_t seed_ = 12345;
  bool steered_ = false;
};

// Gives an object an animated body that either walks or dances. The one state number goes to both
// WalkState and DanceState, and the two flags are set to opposite values, so `dance` selects which
// applies.
void Character(SceneObject& o, Material* body, int walkState, bool dance) {
  auto* animator = o.AddComponent<Animator>();
  animator->controller = kShowcaseController;
  // The parameters are declared and bound before their values are set; keep this order when adding
  // one.
  animator->parameters = {Parameter("Walk", AnimatorParameterType::Bool),
                          Parameter("WalkState", AnimatorParameterType::Float),
                          Parameter("Jump", AnimatorParameterType::Trigger),
                          Parameter("Dance", AnimatorParameterType::Bool),
                          Parameter("DanceState", AnimatorParameterType::Float)};
  animator->Rebind();
  animator->SetBool("Walk", !dance);
  animator->SetFloat("WalkState", static_cast<float>(walkState));
  animator->SetBool("Dance", dance);
  animator->SetFloat("DanceState", static_cast<float>(walkState));
  auto* r = o.AddComponent<SkinnedMeshRenderer>();
  r->mesh = "Character";
  r->SetSharedMaterials({body});
}

}  // namespace

// `followers` excludes the leader and must not be negative, since the camera distance takes its
// square root. Zero gives a leader alone.
void BuildCrowdScene(Scene& scene, int followers) {
  RegisterShowcaseLook();
  Engine& e = engine();
  const Color sky = Color::FromBytes(120, 190, 235);
  RenderSettings& settings = e.renderSettings();
  settings.fog = true;
  // Same colour as the camera's background, so distant objects fade into the sky instead of ending
  // at a visible edge.
  settings.fogColor = sky;
  settings.fogStartDistance = 25;
  settings.fogEndDistance = 90;

  SceneObject* sun = e.CreateObject("Sun", &scene);
  sun->AddComponent<Light>();
  sun->transform().SetEulerAngles({50, -30, 0});

  SceneObject* track = e.CreateObject("Track", &scene);
  SceneObject* ground = Child(*track, "Ground");
  Mesh(*ground, "Plane", {SceneMaterial("Ground", Color::FromBytes(110, 200, 120))});
  ground->transform().SetLocalScale({6, 1, 40});
  // Slightly below the road, which would otherwise flicker where the two planes coincide.
  ground->transform().SetLocalPosition({0, -0.01f, 150});
  SceneObject* road = Child(*track, "Road");
  Mesh(*road, "Plane", {SceneMaterial("Road", Color::FromBytes(235, 225, 210))});
  road->transform().SetLocalScale({1.4f, 1, 40});
  road->transform().SetLocalPosition({0, 0, 150});

  // Gates and a block row along the way.
  for (int i = 0; i < 6; ++i) {
    // Rows stand at z = 25, 55, 85, 115, 145 and 175.
    const float z = 25.0f + 30.0f * static_cast<float>(i);
    for (int side = 0; side < 2; ++side) {
      SceneObject* gate = Child(*track, "Gate");
      // Alternates the good side: on the left in row 0, on the right in row 1, and so on. Each row
      // has one gate of either kind.
      const bool good = (i + side) % 2 == 0;
      Mesh(*gate, "ShowcaseGate",
           {SceneMaterial(good ? "GoodDoor" : "BadDoor",
                          good ? Color(0.2f, 0.55f, 1, 0.55f) : Color(1, 0.25f, 0.3f, 0.55f)),
            SceneMaterial("Frame", Color(0.95f, 0.95f, 0.97f))});
      gate->transform().SetLocalPosition({side ? 3.3f : -3.3f, 0, z});
      gate->transform().SetLocalScale({6.2f, 3.2f, 1});
      // Set 0.1 nearer to the approaching crowd than the gate, so the translucent door does not
      // cover the text.
      Label(*track, {side ? 3.3f : -3.3f, 1.9f, z - 0.1f}, good ? "<b>+10</b>" : "<b>/2</b>",
            Color::white(), 90);
    }
    // Rows 1, 3 and 5 are followed by blocks 15 units further on, at z = 70, 130 and 190.
    if (i % 2 == 1) {
      for (int b = 0; b < 5; ++b) {
        SceneObject* block = Child(*track, "Block");
        Mesh(*block, "Cube", {SceneMaterial("Block", Color::FromBytes(250, 170, 60))});
        // Five centres from x = -5.6 to 5.6. A spacing of 2.8 against a scale of 2.6 leaves narrow
        // gaps between unit cubes.
        block->transform().SetLocalPosition({-5.6f + 2.8f * static_cast<float>(b), 0.6f, z + 15});
        block->transform().SetLocalScale({2.6f, 1.2f, 1.2f});
        // The label is 0.7 in front of the block's centre, just clear of a unit cube's face at
        // 0.6.
        Label(*track, {-5.6f + 2.8f * static_cast<float>(b), 0.7f, z + 14.3f}, "25",
              Color(0.2f, 0.1f, 0.05f, 1), 70);
      }
    }
  }

  // The party at the end: confetti, sound waves, dancers.
  SceneObject* party = Child(*track, "Party");
  // Positions below are relative to this point. At z = 40 the party lies between the first two
  // gate rows, and the dancers stand at 45.
  party->transform().SetLocalPosition({0, 0, 40});
  for (float x : {-4.0f, 4.0f}) {
    SceneObject* fountain = Child(*party, "Confetti");
    fountain->transform().SetLocalPosition({x, 0.5f, 0});
    auto* fx = fountain->AddComponent<ParticleSystem>();
    fx->look = "Confetti";
    fx->looping = true;
    fx->duration = 2;
    fx->startLifetime = 3;
    fx->startSpeed = 9;
    fx->startSize = 0.25f;
    fx->randomColors = true;
    fx->emissionRate = 50;
    fx->spread = 20;
    fx->gravity = 2;
    // Started after the settings above are in place.
    fx->Play();
  }
  SceneObject* waves = Child(*party, "Waves");
  waves->transform().SetLocalPosition({0, 0.1f, 4});
  auto* rings = waves->AddComponent<ParticleSystem>();
  rings->look = "Ring";
  rings->looping = true;
  rings->startLifetime = 1.5f;
  rings->startSpeed = 4;
  rings->startSize = 0.5f;
  rings->startColor = Color(1, 1, 1, 0.8f);
  rings->emissionRate = 2;
  rings->Play();
  for (int i = 0; i < 4; ++i) {
    SceneObject* dancer = Child(*party, "Dancer");
    // The four stand at x = -3, -1, 1 and 3, and their index gives each a different dance state.
    dancer->transform().SetLocalPosition({-3.0f + 2.0f * static_cast<float>(i), 0, 5});
    dancer->transform().SetLocalScale(glm::vec3(1.6f));
    // Turned half round from the crowd's own orientation, so they face the walkers coming towards
    // them.
    dancer->transform().SetLocalEulerAngles({0, 180, 0});
    Character(*dancer, SceneMaterial("Dancer", Color::FromBytes(250, 120, 200)), i, true);
  }

  // The crowd: a leader and its followers on a sunflower disc behind it.
  SceneObject* crowd = e.CreateObject("Crowd", &scene);
  auto* walk = crowd->AddComponent<CrowdWalk>();
  // The leader counts as a head but is not added to `members`, so the random jumps leave it out.
  walk->headCount = followers + 1;
  Material* follower = SceneMaterial("Follower", Color::FromBytes(60, 140, 255));
  SceneObject* leader = Child(*crowd, "Leader");
  Character(*leader, SceneMaterial("Leader", Color::FromBytes(255, 200, 40)), 0, false);
  // Parented to the leader so that it moves along with it.
  SceneObject* hat = Child(*leader, "Hat");
  Mesh(*hat, "ShowcaseHat",
       {SceneMaterial("HatBody", Color::FromBytes(40, 40, 50)),
        SceneMaterial("HatBand", Color::FromBytes(230, 40, 60))});
  hat->transform().SetLocalPosition({0, 1.02f, 0});
  hat->transform().SetLocalScale(glm::vec3(0.4f));
  for (int i = 1; i <= followers; ++i) {
    // Radius grows with the square root of the index, which gives each follower about the same
    // area: the 100th is at 4.2, the 1000th at about 13.3.
    const float r = 0.42f * std::sqrt(static_cast<float>(i));
    // The golden angle in radians, about 137.5 degrees; successive followers do not line up in
    // spokes.
    const float a = 2.39996f * static_cast<float>(i);
    SceneObject* member = Child(*crowd, "Follower");
    // The absolute value folds the front half of the disc onto the back, and 0.3 more keeps
    // followers behind the leader. Follower 1 lands near x = -0.31, z = -0.58.
    member->transform().SetLocalPosition({r * std::cos(a), 0, -std::abs(r * std::sin(a)) - 0.3f});
    Character(*member, follower, i % 4, false);
    walk->members.emplace_back(member->GetComponent<Animator>());
  }
  Label(*crowd, {0, 2.0f, 0}, "<b>" + std::to_string(followers + 1) + "</b>", Color::white(), 80);

  // Moves the camera back as the crowd's radius grows: 100 followers give 8 + 3 = 11 behind and
  // 8.8 up.
  const float back = 8 + 0.3f * std::sqrt(static_cast<float>(followers));
  SceneObject* cameraObject = Child(*crowd, "Main Camera");
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->backgroundColor = sky;
  camera->fieldOfView = 55;
  cameraObject->transform().SetLocalPosition({0, back * 0.8f, -back});
  // Aimed once its position is set, since the direction depends on it. The target is 6 units ahead
  // of the crowd, which shows more of the track to come.
  cameraObject->transform().LookAt(crowd->transform().position() + glm::vec3(0, 0, 6));

  // The overlay: a title, a gauge and a knob.
  SceneObject* overlay = e.CreateObject("Overlay", &scene);
  overlay->AddComponent<Canvas>();
  if (!overlay->GetComponent<RectTransform>()) overlay->AddComponent<RectTransform>();
  auto* scaler = overlay->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  // A portrait layout; the sizes and offsets below are in these reference units.
  scaler->referenceResolution = {1080, 1920};
  SceneObject* title = Child(*overlay, "Title");
  auto* titleRect = title->AddComponent<RectTransform>();
  // Anchored to both top corners, so a width delta of 0 means the full parent width. The pivot on
  // the top edge makes -60 the gap above the title.
  titleRect->SetAnchorMin({0, 1});
  titleRect->SetAnchorMax({1, 1});
  titleRect->SetPivot({0.5f, 1});
  titleRect->SetSizeDelta({0, 200});
  titleRect->SetAnchoredPosition({0, -60});
  auto* titleText = title->AddComponent<Text>();
  // The colour's last two digits are alpha: CC is 204 of 255, or 80 percent.
  titleText->text = "<b>THRONG</b>\n<size=40><color=#FFFFFFCC>" + std::to_string(followers + 1) +
                    " in the crowd</color></size>";
  titleText->fontSize = 90;
  titleText->alignment = TextAnchor::UpperCenter;
  SceneObject* gaugeBack = Child(*overlay, "GaugeBack");
  auto* backRect = gaugeBack->AddComponent<RectTransform>();
  backRect->SetAnchorMin({0.5f, 1});
  backRect->SetAnchorMax({0.5f, 1});
  backRect->SetSizeDelta({640, 36});
  backRect->SetAnchoredPosition({0, -300});
  gaugeBack->AddComponent<Image>()->color = Color(0, 0, 0, 0.35f);
  SceneObject* gauge = Child(*gaugeBack, "Gauge");
  auto* gaugeRect = gauge->AddComponent<RectTransform>();
  // Corner-to-corner anchors with no size delta make the fill cover its background exactly.
  gaugeRect->SetAnchorMin({0, 0});
  gaugeRect->SetAnchorMax({1, 1});
  gaugeRect->SetSizeDelta({0, 0});
  auto* fill = gauge->AddComponent<Image>();
  fill->color = Color::FromBytes(255, 210, 60);
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->SetFillAmount(0.6f);
  SceneObject* knob = Child(*gaugeBack, "Knob");
  auto* knobRect = knob->AddComponent<RectTransform>();
  // The anchor's 0.6 repeats the fill amount above, putting the knob at the end of the filled
  // part, 384 of 640 units along. Change both together.
  knobRect->SetAnchorMin({0.6f, 0.5f});
  knobRect->SetAnchorMax({0.6f, 0.5f});
  knobRect->SetSizeDelta({64, 64});
  auto* knobImage = knob->AddComponent<Image>();
  // A built-in round shape of the sprite library, so no picture file is needed.
  knobImage->sprite = "Circle";
}

void RegisterCrowdScenes(Engine& engine) {
  // The number is captured by value because the builder can run after this loop has ended. It
  // counts followers, so "crowd-10" shows 11 heads.
  for (int n : {10, 100, 1000})
    engine.scenes().AddScene("crowd-" + std::to_string(n), [n](Scene& scene, std::string&) {
      BuildCrowdScene(scene, n);
      return true;
    });
}

}  // namespace platform
