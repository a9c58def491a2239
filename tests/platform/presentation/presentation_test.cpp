// Presentation data: shared materials versus a renderer's own instance, animation parameters and
// rebinding, particle runs and their stop action, cameras, and all of it authored as content.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../support/allocation_counter.h"
#include "platform/base/log.h"
#include "platform/content/asset_database.h"
#include "platform/content/template.h"
#include "platform/display/screen.h"
#include "platform/engine/engine.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/particle_system.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"

namespace platform {
namespace {

// Runs `once` in its per-frame step, the first time it is set.
class Caller : public Behaviour {
 public:
  std::function<void()> once;

 protected:
  void Update() override {
    if (!once) return;
    auto call = std::move(once);
    once = nullptr;
    call();
  }
};

// Gives the tests an engine of their own, as GoogleTest builds a new fixture object per test. Log
// echo is a static setting shared by the whole process, so TearDown has to turn it on again for
// the tests that follow.
class PresentationTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

TEST_F(PresentationTest, RendererInstanceLeavesSharedMaterialAlone) {
  Material shared;
  shared.SetName("Block");
  shared.SetColor("_BaseColor", Color::red());
  auto* r = engine.CreateObject("block")->AddComponent<MeshRenderer>();
  // The renderer draws the very material it is given, not a copy. The empty second slot is there
  // to show that a slot without a material yields no instance.
  r->SetSharedMaterials({&shared, nullptr});
  EXPECT_EQ(r->DrawnMaterial(0), &shared);
  // Asking for a slot's own material makes an instance of the shared one, and the renderer draws
  // that instance from then on.
  Material* own = r->GetMaterial(0);
  // This must stop the test on failure: if both were the same object, the next line would recolour
  // the shared material.
  ASSERT_NE(own, &shared);
  own->SetColor("_BaseColor", Color(0, 1, 0, 1));
  EXPECT_EQ(shared.color(), Color::red());
  EXPECT_EQ(r->DrawnMaterial(0)->color(), Color(0, 1, 0, 1));
  EXPECT_EQ(r->GetMaterial(0), own) << "made once";
  EXPECT_EQ(own->name(), "Block (Instance)");
  EXPECT_EQ(r->GetMaterial(1), nullptr);
  // An index past the two slots gives null, like the empty slot.
  EXPECT_EQ(r->GetMaterial(7), nullptr);
  // `own` is not used after this line, because the instances go with the old array.
  r->SetSharedMaterials({&shared});
  EXPECT_EQ(r->DrawnMaterial(0), &shared) << "a new array drops the instances";
}

// A follower's Sign prop, copied from its template with one material, is given its face as a
// second one when it goes live in play: that allocates nothing.
TEST_F(PresentationTest, RendererTakesAFewMoreMaterialsWithoutAllocating) {
  Material board, face;
  auto* r = engine.CreateObject("sign")->AddComponent<MeshRenderer>();
  r->SetSharedMaterials(std::vector<Material*>{&board});  // as a copy is made
  r->GetMaterial(0);
  const uint64_t before = testing::AllocationCount();
  r->SetSharedMaterials({r->GetSharedMaterial(0), &face});
  EXPECT_EQ(testing::AllocationCount() - before, 0u);
  ASSERT_EQ(r->materialCount(), 2);
  EXPECT_EQ(r->DrawnMaterial(0), &board) << "the instance went with the old slots";
  EXPECT_EQ(r->DrawnMaterial(1), &face);
}

TEST_F(PresentationTest, AnimatorParametersAndRebind) {
  auto* a = engine.CreateObject("c")->AddComponent<Animator>();
  // The values after the type are the float, int and bool defaults, in that order: Walk starts
  // true, WalkState at 0.5 and Dance at 2.
  a->parameters = {{"Walk", AnimatorParameterType::Bool, 0, 0, true},
                   {"WalkState", AnimatorParameterType::Float, 0.5f},
                   {"Dance", AnimatorParameterType::Int, 0, 2},
                   {"Jump", AnimatorParameterType::Trigger}};
  // Copies the defaults into the live values; the setters below change the live values and leave
  // the defaults for the second rebind.
  a->Rebind();
  EXPECT_TRUE(a->GetBool("Walk"));
  a->SetBool("Walk", false);
  a->SetFloat("WalkState", 0.9f);
  a->SetInteger("Dance", 4);
  a->SetTrigger("Jump");
  // Starts after the valid calls, so the two warnings counted can come just from the two wrong
  // calls that follow.
  LogCapture capture;
  a->SetBool("Missing", true);
  a->SetFloat("Walk", 1);  // wrong type counts as missing
  EXPECT_EQ(capture.Count(LogType::Warning), 2);
  // Still false from the SetBool above: the SetFloat of the wrong type changed nothing.
  EXPECT_FALSE(a->GetBool("Walk"));
  EXPECT_FLOAT_EQ(a->GetFloat("WalkState"), 0.9f);
  EXPECT_EQ(a->GetInteger("Dance"), 4);
  // Consuming reports a set trigger once and clears it, so the second call finds nothing.
  EXPECT_TRUE(a->ConsumeTrigger("Jump"));
  EXPECT_FALSE(a->ConsumeTrigger("Jump"));
  // Set again so that the rebind below has a pending trigger to clear.
  a->SetTrigger("Jump");
  // Five steps of 0.02 s make a state time of 0.1 s, compared with a tolerance because 0.02 is not
  // exact in binary.
  for (int i = 0; i < 5; ++i) engine.Step(0.02f);
  EXPECT_NEAR(a->stateTime(), 0.1f, 1e-5f);
  a->Rebind();
  EXPECT_TRUE(a->GetBool("Walk"));
  EXPECT_FLOAT_EQ(a->GetFloat("WalkState"), 0.5f);
  EXPECT_EQ(a->GetInteger("Dance"), 2);
  EXPECT_FALSE(a->GetBool("Jump"));
  EXPECT_EQ(a->stateTime(), 0);
}

TEST_F(PresentationTest, ParticleRunEndsWithItsStopAction) {
  SceneObject* fx = engine.CreateObject("fx");
  auto* p = fx->AddComponent<ParticleSystem>();
  // Emission lasts 0.2 s, and a particle born at its very end lives another 0.2 s, so a whole run
  // takes up to 0.4 s.
  p->duration = 0.2f;
  p->startLifetime = 0.2f;
  p->stopAction = ParticleStopAction::Destroy;
  SceneObject* child = engine.CreateObject("child");
  child->transform().SetParent(&fx->transform());
  auto* inner = child->AddComponent<ParticleSystem>();
  inner->looping = true;
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  EXPECT_TRUE(inner->isPlaying()) << "children play too";
  // Kept as a number because the next Play gives the system another seed.
  const uint32_t firstSeed = p->seed();
  // The child loops and would not end by itself. It is stopped here, and the checks that follow
  // are on the parent.
  inner->Stop(false, true);
  EXPECT_FALSE(inner->isPlaying());
  // The handle turns false once the object is destroyed, whereas the plain pointer `fx` could not
  // be tested after that.
  Handle<SceneObject> alive(fx);
  for (int i = 0; i < 10; ++i) engine.Step(0.02f);  // 0.2 s: emission over, particles alive
  // Playing outlasts emitting: the run goes on while particles are alive.
  EXPECT_TRUE(p->isPlaying());
  EXPECT_FALSE(p->isEmitting());
  p->Play();  // a new run restarts the clock with a new seed
  EXPECT_NE(p->seed(), firstSeed);
  // The clock restarted at 0, so 21 frames are 0.42 s, one frame more than the 0.4 s run. `p` and
  // `fx` must not be used afterwards.
  for (int i = 0; i < 21; ++i) engine.Step(0.02f);
  EXPECT_FALSE(alive) << "the Destroy stop action removed the effect's object";
}

// An effect that is not playing is left out of the engine's per-frame steps: however its last
// run ended, playing it again (between frames, or from a step before or after its own in the
// frame) counts the new run's time from that frame on, as it did when it was stepped every frame.
TEST_F(PresentationTest, AnEffectPlayedAgainCountsItsRunAfterAnyEnd) {
  struct Ending {
    const char* how;
    std::function<void(ParticleSystem&)> end;
  };
  const Ending endings[] = {
      {"never played", [](ParticleSystem&) {}},
      {"run over", [](ParticleSystem&) {}},  // duration and lifetime 0.04 s: over by then
      {"stopped and cleared", [](ParticleSystem& p) { p.Stop(true, true); }},
      {"rewound", [](ParticleSystem& p) { p.Rewind(); }},
  };
  for (const Ending& e : endings) {
    for (int playedBy = 0; playedBy < 3; ++playedBy) {  // between frames, a step before, after
      SCOPED_TRACE(std::string(e.how) + ", played " +
                   (playedBy == 0   ? "between frames"
                    : playedBy == 1 ? "before"
                                    : "after"));
      Engine local;
      auto* before = local.CreateObject("before")->AddComponent<Caller>();
      auto* p = local.CreateObject("fx")->AddComponent<ParticleSystem>();
      auto* after = local.CreateObject("after")->AddComponent<Caller>();
      p->duration = 0.04f;
      p->startLifetime = 0.04f;
      if (std::string(e.how) != "never played") p->Play();
      for (int i = 0; i < 5; ++i) local.Step(0.02f);
      e.end(*p);
      EXPECT_FALSE(p->isPlaying());
      for (int i = 0; i < 2; ++i) local.Step(0.02f);
      if (playedBy == 0) p->Play();
      (playedBy == 1 ? before : after)->once = [&] {
        if (playedBy != 0) p->Play();
      };
      local.Step(0.02f);
      // Played ahead of its own step: stepped in the same frame; behind it or between frames: not.
      EXPECT_EQ(p->runTime(), playedBy == 1 ? 0.02f : playedBy == 2 ? 0.0f : 0.02f);
      local.Step(0.02f);
      EXPECT_EQ(p->runTime(), (playedBy == 2 ? 0.0f : 0.02f) + 0.02f);
      EXPECT_TRUE(p->isPlaying());
    }
  }
}

TEST_F(PresentationTest, CameraConversionsAndViewOverride) {
  // With this portrait screen the pixel (540, 480) becomes (540/1080, 480/1920) = (0.5, 0.25).
  engine.screen().width = 1080;
  engine.screen().height = 1920;
  SceneObject* o = engine.CreateObject("cam");
  // Camera::main finds the camera by this tag, and passes over it once it is disabled, as the end
  // of the test shows.
  o->tag = "MainCamera";
  auto* cam = o->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  const glm::vec3 v = cam->ScreenToViewportPoint({540, 480, 0});
  EXPECT_FLOAT_EQ(v.x, 0.5f);
  EXPECT_FLOAT_EQ(v.y, 0.25f);
  // A point straight ahead lands in the middle of the screen, at its distance.
  o->transform().SetPosition({0, 5, -10});
  // The camera stands at z = -10 and the point at z = 10, so z comes back as the distance 20 and
  // not as a value scaled to 0..1.
  const glm::vec3 s = cam->WorldToScreenPoint({0, 5, 10});
  EXPECT_NEAR(s.x, 540, 1e-2);
  EXPECT_NEAR(s.y, 960, 1e-2);
  EXPECT_NEAR(s.z, 20, 1e-4);
  // Not a usable view, just a matrix the camera's own transform would not give, so getting it back
  // shows that the override is in force.
  cam->SetWorldToCameraMatrix(glm::mat4(2.0f));
  EXPECT_EQ(cam->worldToCameraMatrix(), glm::mat4(2.0f));
  cam->ResetWorldToCameraMatrix();
  EXPECT_FALSE(cam->hasViewOverride());
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(PresentationTest, AuthoredAsContent) {
  // The materials below name the asset Door, which is looked up in this fixture directory.
  AssetDatabase db(std::filesystem::path(THRONG_SOURCE_DIR) /
                   "tests/platform/presentation/fixtures");
  auto tmpl = Template::FromJson(ParseJson(R"({
    "name": "Gate",
    "components": [
      {"type": "platform.SceneLighting", "fields": {"settings": {"fog": true, "fogColor": [0.2, 0.3, 0.4, 1]}}},
      {"type": "platform.MeshRenderer", "fields": {"mesh": "Cube", "materials": [{"asset": "Door"}, {"asset": "Door"}]}},
      {"type": "platform.Animator", "fields": {"controller": "Character",
        "parameters": [{"name": "Walk", "type": "Bool", "defaultBool": true}]}},
      {"type": "platform.ParticleSystem", "fields": {"look": "Confetti", "burst": 40, "stopAction": "Destroy"}}
    ]})",
                                           "gate.json"),
                                 "gate.json", db);
  SceneObject* gate = Instantiate(*tmpl);
  ASSERT_NE(gate, nullptr);
  auto* r = gate->GetComponent<MeshRenderer>();
  ASSERT_EQ(r->materialCount(), 2);
  // Equal pointers mean that both slots share one loaded material, so a change to it would show in
  // both.
  EXPECT_EQ(r->GetSharedMaterial(0), r->GetSharedMaterial(1)) << "one shared asset";
  // The template does not give this colour; it comes from the Door asset.
  EXPECT_EQ(r->GetSharedMaterial(0)->color(), Color(0, 0.5f, 1, 1));
  EXPECT_TRUE(gate->GetComponent<Animator>()->GetBool("Walk")) << "rebound at creation";
  EXPECT_EQ(gate->GetComponent<ParticleSystem>()->stopAction, ParticleStopAction::Destroy);
  // No step has run yet, so creating the SceneLighting component is enough to put its settings
  // into the engine.
  EXPECT_TRUE(engine.renderSettings().fog);
  EXPECT_EQ(engine.renderSettings().fogColor, Color(0.2f, 0.3f, 0.4f, 1));
}

}  // namespace
}  // namespace platform
