// The renderer drawing into an offscreen context: camera, materials, fog, blending, instancing,
// particles, labels and the overlay UI, checked on the pixels. Screenshots of the demo scene.
#include "backends/render/scene_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include <stb/stb_image.h>

#include "backends/showcase/demo_scene.h"
#include "platform/base/log.h"
#include "platform/presentation/animator.h"
#include "platform/presentation/camera.h"
#include "platform/presentation/camera_brain.h"
#include "platform/presentation/virtual_camera.h"
#include "platform/presentation/material.h"
#include "platform/presentation/mesh_builder.h"
#include "platform/presentation/particle_system.h"
#include "platform/presentation/presentation_registry.h"
#include "platform/presentation/render_settings.h"
#include "platform/presentation/renderer.h"
#include "backends/render/character_rig.h"
#include "backends/render/offscreen_context.h"
#include "backends/render/screenshot.h"
#include "platform/engine/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/display/screen.h"
#include "platform/ui/text.h"

namespace platform {
namespace {

// Builds small scenes in an engine, renders them into an offscreen GL context and judges the
// result by reading single pixels or counting those near a colour. The fixture owns the context,
// engine, renderer and materials; a test adds objects through its helpers, calls Draw, and then
// looks at the stored pixels, so checks must follow a Draw. Since Draw also advances the engine by
// one frame, the number of calls decides how far blends and particles have run. The last test
// needs no fixture and checks PNG writing alone. The frame is small and upright to keep software
// rendering quick to read back.
constexpr int kWidth = 90, kHeight = 160;

// Mesa's software rasteriser draws on worker threads that trip the leak checker's thread stopping
// at exit now and then ("Tracer caught signal 11"); drawing on the test's own thread avoids it.
// Set before the first context starts the driver.
const bool kMesaOnOneThread = [] {
  ::setenv("LP_NUM_THREADS", "0", 0);
  // The value is never read: a namespace-scope constant needs an initialiser, and that runs the
  // setenv before main starts and so before a test can create a context.
  return true;
}();

// Channels are 0 to 255. Near allows 12 either way by default, so Near(255, 0, 0) accepts (243,
// 12, 0) but not (242, 0, 0); that absorbs rounding in blending yet still tells the plain test
// colours apart.
struct Pixel {
  int r, g, b;
  bool Near(int R, int G, int B, int slack = 12) const {
    return std::abs(r - R) <= slack && std::abs(g - G) <= slack && std::abs(b - B) <= slack;
  }
};

// Setup and teardown depend on order: GL objects live inside the context, and the renderer reads
// its assets through the engine's config.
class SceneRendererTest : public ::testing::Test {
 protected:
  // The context comes first because Initialize needs a current GL context. A failed ASSERT here
  // makes gtest skip the test body but still run TearDown, where resetting a null pointer does
  // nothing.
  void SetUp() override {
    std::string error;
    context = OffscreenContext::Create(kWidth, kHeight, error);
    ASSERT_NE(context, nullptr) << error;
    // The process id keeps test processes running at the same time out of each other's data
    // folder, which TearDown deletes whole.
    dataDir = std::filesystem::temp_directory_path() /
              ("throng-render-test-" + std::to_string(::getpid()));
    engine = std::make_unique<Engine>(
        EngineConfig{dataDir, std::filesystem::path(THRONG_SOURCE_DIR) / "assets"});
    // The engine's screen has the same size as the context and the Render call in Draw, so overlay
    // layout and pixel positions agree.
    engine->screen().SetResolution(kWidth, kHeight);
    renderer = std::make_unique<SceneRenderer>();
    ASSERT_TRUE(renderer->Initialize(engine->config().assetsDir, error)) << error;
  }
  void TearDown() override {
    renderer.reset();  // GL objects go while the context is current
    engine.reset();
    context.reset();
    std::filesystem::remove_all(dataDir);
  }

  // A camera at z = -5 looking along +z, on a black background.
  Camera* AddCamera() {
    // With the camera at z = -5, a mesh of scale 2 at the origin has its front face at z = -1,
    // four units away. The black background lets tests read "nothing drawn" as (0, 0, 0); those
    // wanting another colour set it through the returned pointer.
    SceneObject* o = engine->CreateObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition({0, 0, -5});
    Camera* c = o->AddComponent<Camera>();
    c->backgroundColor = Color::black();
    return c;
  }
  // Unlit is the default so that the colour reaches the pixels unshaded and can be compared
  // directly. The fixture keeps ownership; callers must not delete the pointer.
  Material* NewMaterial(Color color, const char* shader = "Unlit") {
    materials.push_back(std::make_unique<Material>());
    materials.back()->shader = shader;
    materials.back()->SetMainColor(color);
    return materials.back().get();
  }
  SceneObject* AddMesh(const char* mesh, Material* m, glm::vec3 at = {0, 0, 0}, float scale = 2) {
    SceneObject* o = engine->CreateObject(mesh);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    // One material fills one slot. Characters, which take a second colour for the head, are set up
    // by their tests without this helper.
    r->SetSharedMaterials({m});
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(glm::vec3(scale));
    return o;
  }
  // An overlay canvas covering the screen.
  SceneObject* AddOverlay() {
    SceneObject* o = engine->CreateObject("Overlay");
    o->AddComponent<Canvas>();
    // A RectTransform is added only if the object has none after the Canvas is attached, so there
    // is never a second one.
    if (!o->GetComponent<RectTransform>()) o->AddComponent<RectTransform>();
    return o;
  }
  // Anchors are fractions of the parent's rectangle with y pointing up. The size delta of zero
  // makes the piece exactly the anchored area: (0, 0) to (1, 1) covers the parent, (0, 0.5) to (1,
  // 1) its upper half.
  SceneObject* AddUiChild(SceneObject& parent, glm::vec2 anchorMin, glm::vec2 anchorMax) {
    SceneObject* o = engine->CreateObject("Piece");
    o->transform().SetParent(&parent.transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorMin(anchorMin);
    rt->SetAnchorMax(anchorMax);
    rt->SetSizeDelta({0, 0});
    return o;
  }

  // The step comes before the render so that changes made by the test since the last call are in
  // the frame. Each call moves time on by 1/60 s, even when a test only wants to look again.
  RenderStats Draw() {
    engine->Step(1.0f / 60);
    const RenderStats stats = renderer->Render(*engine, kWidth, kHeight);
    pixels = context->ReadPixels();
    return stats;
  }
  // x, y from the top-left corner.
  Pixel At(int x, int y) const {
    // Four bytes per pixel, row after row from the top: At(45, 80) starts at byte (80 * 90 + 45) *
    // 4 = 28980. The fourth byte, alpha, is left out. x must stay below kWidth and y below
    // kHeight, and a Draw must have filled the buffer.
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  // The region runs from x0, y0 up to but not including x1, y1, so the halves split at kWidth / 2
  // share no column. Pixels blended at an edge usually fall outside the tolerance and are not
  // counted.
  int CountNear(int r, int g, int b, int x0 = 0, int y0 = 0, int x1 = kWidth, int y1 = kHeight) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += At(x, y).Near(r, g, b);
    return n;
  }

  std::filesystem::path dataDir;
  std::unique_ptr<OffscreenContext> context;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<SceneRenderer> renderer;
  // Held by pointer so that a growing vector leaves the addresses given out by NewMaterial
  // unchanged. The vector is destroyed after TearDown, so the materials outlive the engine whose
  // renderers refer to them.
  std::vector<std::unique_ptr<Material>> materials;
  std::vector<uint8_t> pixels;
};

TEST_F(SceneRendererTest, TheCameraSeesAnUnlitCubeOnItsBackground) {
  Camera* camera = AddCamera();
  camera->backgroundColor = Color(0, 0, 1, 1);
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)));
  const RenderStats stats = Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0));
  EXPECT_TRUE(At(1, 1).Near(0, 0, 255));
  // One object with one material should cost one draw call and one instance; a second would mean
  // that something else was drawn or the cube was drawn twice.
  EXPECT_EQ(stats.drawCalls, 1);
  EXPECT_EQ(stats.meshInstances, 1);
}

TEST_F(SceneRendererTest, FieldOfViewAndViewOverride) {
  Camera* camera = AddCamera();
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)), {0, 0, 0}, 1);
  Draw();
  const int wide = CountNear(255, 0, 0);
  // Narrowing the view magnifies the cube, and its area grows with the square of the
  // magnification, hence the wide margin of four times.
  camera->fieldOfView = 20;
  Draw();
  const int narrow = CountNear(255, 0, 0);
  EXPECT_GT(wide, 0);
  EXPECT_GT(narrow, wide * 4);
  // Looking the other way: the cube is behind the camera.
  camera->SetWorldToCameraMatrix(glm::mat4(1.0f));  // at the origin, looking along -z
  camera->transform().SetPosition({0, 0, 5});
  Draw();
  EXPECT_EQ(CountNear(255, 0, 0), 0);
}

TEST_F(SceneRendererTest, ABrainsBlendIsWhatTheCameraDraws) {
  Camera* camera = AddCamera();
  auto* brain = camera->gameObject().AddComponent<CameraBrain>();
  // A linear blend of one second makes the camera's position easy to predict from the number of
  // Draw calls that follow.
  brain->defaultBlend = {CameraBlendStyle::Linear, 1.0f, {}};
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)), {0, 0, 0}, 1);
  // The view with the higher priority takes over, so adding the second one with priority 2 starts
  // a blend away from the first.
  auto addView = [&](glm::vec3 at, int priority) {
    SceneObject* o = engine->CreateObject("View");
    o->transform().SetPosition(at);
    o->AddComponent<VirtualCamera>()->priority = priority;
  };
  addView({0, 0, -5}, 1);
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0)) << "straight ahead";
  addView({3, 0, -5}, 2);  // from here the cube is off the left edge
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0)) << "the blend starts where it was";
  // With the Draw above this makes 30 frames, half a second. The camera is then near x = 1.5,
  // halfway from 0 to 3, so the cube, half a unit to each side of x = 0, lies wholly left of the
  // centre.
  for (int i = 0; i < 29; ++i) Draw();
  EXPECT_FALSE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0)) << "half way";
  EXPECT_GT(CountNear(255, 0, 0, 0, 0, kWidth / 2, kHeight), 50) << "in the left half";
  EXPECT_EQ(CountNear(255, 0, 0, kWidth / 2, 0, kWidth, kHeight), 0);
  // 1 + 29 + 32 = 62 frames since the second view appeared, two more than a second needs on paper.
  for (int i = 0; i < 32; ++i) Draw();  // sixty frames of 1/60 s fall a little short of 1 s
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_EQ(CountNear(255, 0, 0), 0) << "the end: out of view";
}

TEST_F(SceneRendererTest, LitShadingFollowsTheLight) {
  AddCamera();
  AddMesh("Sphere", NewMaterial(Color(1, 1, 1, 1), "Lit"), {0, 0, 0}, 3);
  SceneObject* sun = engine->CreateObject("Sun");
  sun->AddComponent<Light>();
  sun->transform().SetEulerAngles({90, 0, 0});  // shining straight down
  Draw();
  // Two points on the sphere at equal distances above and below the centre, one facing the light
  // and one turned away from it.
  const Pixel top = At(kWidth / 2, kHeight / 2 - 25), bottom = At(kWidth / 2, kHeight / 2 + 25);
  EXPECT_GT(top.r, bottom.r + 40);
  EXPECT_GT(bottom.r, 20);  // ambient light still reaches the underside
}

TEST_F(SceneRendererTest, FogHidesFarThings) {
  AddCamera();
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)));
  RenderSettings& fog = engine->renderSettings();
  fog.fog = true;
  fog.fogColor = Color(0, 1, 0, 1);
  // Fog is complete from the end distance on, so at 4 units the face shows only fog colour. The
  // later range of 10 to 20 starts behind the cube and must leave its red untouched.
  fog.fogStartDistance = 1;
  fog.fogEndDistance = 3;  // the cube's face is 4 away
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(0, 255, 0));
  fog.fogStartDistance = 10;
  fog.fogEndDistance = 20;
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0));
}

TEST_F(SceneRendererTest, TranslucentColoursBlendOverWhatIsBehind) {
  AddCamera()->backgroundColor = Color(0, 0, 1, 1);
  AddMesh("Quad", NewMaterial(Color(1, 0, 0, 0.5f)), {0, 0, 0}, 3);
  Draw();
  // Half of red over blue gives 0.5 * 255 = 127.5 in both channels. The slack is tightened to 6
  // because the exact mix is what is being checked.
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(128, 0, 128, 6));
}

TEST_F(SceneRendererTest, TranslucentCopiesAreDrawnFarthestFirst) {
  AddCamera();
  // The nearer red pane first in the hierarchy; the farther blue one must not end up on top.
  Material* red = NewMaterial(Color(1, 0, 0, 0.8f));
  // With the right order the centre is 0.8 * 255 = 204 red and 0.2 * 204 = about 41 blue. Drawn
  // the other way round the two numbers would swap, which the limits of 150 and 60 rule out.
  Material* blue = NewMaterial(Color(0, 0, 1, 0.8f));
  AddMesh("Quad", red, {0, 0, -1}, 3);
  AddMesh("Quad", blue, {0, 0, 1}, 3);
  Draw();
  const Pixel p = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(p.r, 150);
  EXPECT_LT(p.b, 60);
}

TEST_F(SceneRendererTest, StripesUseBothColours) {
  AddCamera();
  Material* m = NewMaterial(Color(1, 0, 0, 1), "Stripes");
  m->SetColor("_StripeColor", Color(0, 0, 1, 1));
  m->SetFloat("_StripeCount", 1);
  AddMesh("Quad", m, {0, 0, 0}, 4);
  Draw();
  int red = 0, blue = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // A pixel counts for a colour only if the other channel is exactly zero, so mixed pixels on
      // a stripe's edge count for neither. The low limit of 60 leaves room for the shader to
      // darken the colours.
      const Pixel p = At(x, y);
      red += p.r > 60 && p.b == 0;
      blue += p.b > 60 && p.r == 0;
    }
  EXPECT_GT(red, 200);
  EXPECT_GT(blue, 200);
}

TEST_F(SceneRendererTest, ACrowdOfAThousandCostsAHandfulOfDrawCalls) {
  AddCamera()->transform().SetPosition({0, 5, -40});
  Material* body = NewMaterial(Color(0.2f, 0.5f, 1, 1), "Lit");
  for (int i = 0; i < 1000; ++i) {
    SceneObject* o = engine->CreateObject("Follower");
    // Rows of 40: x runs from -20 to 19, and the integer division i / 40 gives z from 0 to 24.
    // Follower 999 stands at x = 19, z = 24.
    o->transform().SetPosition({static_cast<float>(i % 40) - 20, 0, static_cast<float>(i / 40)});
    auto* a = o->AddComponent<Animator>();
    AnimatorParameter walk;
    walk.name = "Walk";
    walk.defaultBool = true;
    a->parameters = {walk};
    a->Rebind();
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->mesh = "Character";
    r->SetSharedMaterials({body});
  }
  const RenderStats stats = Draw();
  EXPECT_EQ(stats.characters, 1000);
  EXPECT_EQ(stats.meshInstances, 1000 * kCharacterPartCount);
  // The followers share one mesh and one material, so a body part can be drawn for the whole crowd
  // in one instanced call. The limit therefore depends on the number of parts and not on the
  // number of followers.
  EXPECT_LE(stats.drawCalls, kCharacterPartCount);
  std::printf("[Render] 1000 followers: %d draw calls, %d instances, %d triangles\n",
              stats.drawCalls, stats.meshInstances, stats.triangles);
}

TEST_F(SceneRendererTest, CharactersTakeTheirColours) {
  AddCamera()->fieldOfView = 25;
  SceneObject* o = engine->CreateObject("Figure");
  o->transform().SetPosition({0, -0.6f, 0});
  o->transform().SetEulerAngles({0, 180, 0});  // facing the camera
  auto* r = o->AddComponent<SkinnedMeshRenderer>();
  r->mesh = "Character";
  // Slots are matched by order: the first material colours the body, the second the head. Both are
  // unlit, so the counts can look for pure red and green.
  r->SetSharedMaterials({NewMaterial(Color(1, 0, 0, 1)), NewMaterial(Color(0, 1, 0, 1))});
  Draw();
  EXPECT_GT(CountNear(255, 0, 0), 100);  // the body
  EXPECT_GT(CountNear(0, 255, 0), 50);   // the head, from the second slot
}

TEST_F(SceneRendererTest, UnknownMeshesAreDrawnAsCubesAndWarnedOnce) {
  AddCamera();
  AddMesh("NoSuchShape", NewMaterial(Color(1, 0, 0, 1)));
  // Capturing begins before the first Draw, where the warning is due; the second Draw must add no
  // other, or an unknown name would flood the log at every frame.
  LogCapture log;
  Draw();
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0));
  int warnings = 0;
  for (const LogLine& line : log.lines())
    warnings += line.message.find("NoSuchShape") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// A layer above registers a mesh by name; the renderer draws it, and again when it is replaced.
TEST_F(SceneRendererTest, RegisteredMeshesAreDrawnAndFollowTheirReplacement) {
  AddCamera();
  auto box = [](glm::vec3 at) {
    MeshBuilder b;
    b.Box(MeshAt(at), glm::vec3(1));
    return b.Finish();
  };
  RegisterMesh("RendererTest.Box", box({0, 0, 0}));
  AddMesh("RendererTest.Box", NewMaterial(Color(1, 0, 0, 1)));
  LogCapture log;
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0));
  // The same name now means another shape, and the object itself is not touched. The offset of 1
  // is doubled by AddMesh's scale of 2, which clears the centre of the picture. A renderer still
  // holding the old mesh would leave it red.
  RegisterMesh("RendererTest.Box", box({1, 0, 0}));  // moved aside, out of the centre
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(0, 0, 0));
  EXPECT_GT(CountNear(255, 0, 0), 0);
  // A registered name must not give the unknown-mesh warning. The message after << is evaluated
  // only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front().message;
}

// A spark whose look names a registered mesh is drawn as that mesh, other sparks as cubes.
TEST_F(SceneRendererTest, SparksTakeTheRegisteredMeshTheirLookNames) {
  AddCamera();
  MeshBuilder b;
  b.Quad(MeshAt({0, 0, 0}, glm::vec3(0.05f)));  // a sliver: far fewer pixels than a cube
  RegisterMesh("RendererTest.Sliver", b.Finish(true));
  // Draws a single still spark and returns how many pixels it lights: a burst of one with no
  // further emission, no speed, and a lifetime far longer than the one frame drawn.
  auto burst = [&](const char* look) {
    SceneObject* o = engine->CreateObject(look);
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->look = look;
    fx->burst = 1;
    fx->emissionRate = 0;
    fx->startSpeed = 0;
    fx->startSize = 2;
    fx->startLifetime = 5;
    fx->startColor = Color(1, 1, 0, 1);
    fx->Play();
    Draw();
    const int lit = CountNear(255, 255, 0, 0, 0, kWidth, kHeight);
    // Switched off after counting, or the first spark would still be on screen and add its pixels
    // to the second count.
    o->SetActive(false);
    return lit;
  };
  const int cube = burst("Spark");
  const int sliver = burst("RendererTest.Sliver");
  EXPECT_GT(cube, 100);
  EXPECT_LT(sliver, cube / 10);
}

TEST_F(SceneRendererTest, PlayingParticlesAreDrawnStoppedOnesAreNot) {
  AddCamera();
  SceneObject* o = engine->CreateObject("Burst");
  auto* fx = o->AddComponent<ParticleSystem>();
  fx->look = "Puff";
  fx->burst = 50;
  fx->emissionRate = 0;
  fx->startSpeed = 0.5f;
  fx->startSize = 0.6f;
  fx->startLifetime = 5;
  fx->startColor = Color(1, 1, 0, 1);
  // Before Play there must be no particles, although the burst is already configured.
  EXPECT_EQ(Draw().particles, 0);
  fx->Play();
  const RenderStats stats = Draw();
  EXPECT_EQ(stats.particles, 50);
  EXPECT_GT(CountNear(0, 0, 0), 0);
  EXPECT_LT(CountNear(0, 0, 0), kWidth * kHeight);
  // The particles live for 5 seconds and only a frame has passed, so they cannot have died of age:
  // a count of zero comes from this call.
  fx->Stop(true, true);
  EXPECT_EQ(Draw().particles, 0);
}

TEST_F(SceneRendererTest, OverlayImagesFillAndFade) {
  AddCamera();
  SceneObject* overlay = AddOverlay();
  SceneObject* piece = AddUiChild(*overlay, {0, 0}, {1, 1});
  auto* image = piece->AddComponent<Image>();
  image->color = Color(0, 1, 0, 1);
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  // Half of 90 pixels is 45, so x = 10 lies in the filled part and x = 80 in the empty one. Both
  // points keep well away from the boundary.
  image->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(At(10, kHeight / 2).Near(0, 255, 0));
  EXPECT_TRUE(At(kWidth - 10, kHeight / 2).Near(0, 0, 0));
  auto* group = overlay->AddComponent<CanvasGroup>();
  // The group sits on the canvas and not on the image, so this also checks that its alpha reaches
  // the children. Over black, 0.5 * 255 gives about 128.
  group->alpha = 0.5f;
  Draw();
  EXPECT_TRUE(At(10, kHeight / 2).Near(0, 128, 0, 4));
  group->alpha = 0;
  Draw();
  EXPECT_TRUE(At(10, kHeight / 2).Near(0, 0, 0));
}

// The built-in rounded shapes leave the corners of their rectangle clear and fill its middle and
// the middle of each side; a pill's round ends take more of the corners than a rounded box.
TEST_F(SceneRendererTest, RoundedShapesClearTheirCorners) {
  AddCamera();
  SceneObject* overlay = AddOverlay();
  auto* image = AddUiChild(*overlay, {0, 0}, {1, 1})->AddComponent<Image>();
  image->color = Color(0, 1, 0, 1);
  int cleared[2] = {0, 0};
  const char* names[2] = {"Rounded", "Pill"};
  for (int i = 0; i < 2; ++i) {
    image->sprite = names[i];
    Draw();
    SCOPED_TRACE(names[i]);
    EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(0, 255, 0));
    EXPECT_TRUE(At(1, kHeight / 2).Near(0, 255, 0)) << "the middle of the left side";
    EXPECT_TRUE(At(kWidth / 2, 1).Near(0, 255, 0)) << "the middle of the bottom side";
    for (auto [x, y] : {std::pair{0, 0}, {kWidth - 1, 0}, {0, kHeight - 1}, {kWidth - 1, kHeight - 1}})
      EXPECT_TRUE(At(x, y).Near(0, 0, 0)) << "corner " << x << "," << y;
    // Whatever is not nearly pure green counts as cleared, including softened edge pixels. The two
    // totals are kept so the shapes can be compared after the loop.
    cleared[i] = kWidth * kHeight - CountNear(0, 255, 0);
  }
  EXPECT_GT(cleared[0], 100);
  EXPECT_GT(cleared[1], cleared[0]);
  // Filled part way, the rounded gauge keeps its round start.
  image->type = Image::Type::Filled;
  // The loop has left the sprite at "Pill", so that is the shape being filled. Half the width ends
  // at x = 45: x = 22 is filled, x = 80 is not, and the corner stays clear.
  image->fillMethod = Image::FillMethod::Horizontal;
  image->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(At(kWidth / 4, kHeight / 2).Near(0, 255, 0));
  EXPECT_TRUE(At(0, 0).Near(0, 0, 0));
  EXPECT_TRUE(At(kWidth - 10, kHeight / 2).Near(0, 0, 0));
}

TEST_F(SceneRendererTest, HigherSortingOrderDrawsOnTop) {
  AddCamera();
  SceneObject* front = AddOverlay();
  front->GetComponent<Canvas>()->sortingOrder = 5;
  AddUiChild(*front, {0, 0}, {1, 1})->AddComponent<Image>()->color = Color(1, 0, 0, 1);
  SceneObject* back = AddOverlay();  // later in the hierarchy, but a lower order
  AddUiChild(*back, {0, 0}, {1, 1})->AddComponent<Image>()->color = Color(0, 0, 1, 1);
  Draw();
  EXPECT_TRUE(At(kWidth / 2, kHeight / 2).Near(255, 0, 0));
}

TEST_F(SceneRendererTest, TextIsDrawnInsideItsRectangle) {
  AddCamera();
  SceneObject* overlay = AddOverlay();
  SceneObject* label = AddUiChild(*overlay, {0, 0.5f}, {1, 1});  // the upper half
  auto* text = label->AddComponent<Text>();
  text->text = "<b>WW</b>";
  text->fontSize = 50;
  text->alignment = TextAnchor::MiddleCenter;
  const RenderStats stats = Draw();
  // One piece per glyph: the two letters count, the bold tags do not.
  EXPECT_EQ(stats.uiPieces, 2);
  EXPECT_GT(CountNear(255, 255, 255, 0, 0, kWidth, kHeight / 2), 150);
  // Anchors count y upwards but pixel rows count down, so the upper half is rows 0 to 79 and no
  // white may appear from row 80 on.
  EXPECT_EQ(CountNear(255, 255, 255, 0, kHeight / 2, kWidth, kHeight), 0);
}

// A Shadow draws one shifted copy beneath the text, an Outline four; both in their own colour and
// only while enabled.
TEST_F(SceneRendererTest, ShadowsAndOutlinesSetTextOffItsBackground) {
  AddCamera()->backgroundColor = Color(1, 1, 1, 1);  // white text on white: invisible alone
  SceneObject* overlay = AddOverlay();
  SceneObject* label = AddUiChild(*overlay, {0, 0}, {1, 1});
  auto* text = label->AddComponent<Text>();
  text->text = "<b>WW</b>";
  text->fontSize = 50;
  text->alignment = TextAnchor::MiddleCenter;
  Draw();
  EXPECT_EQ(CountNear(0, 0, 255), 0);

  auto* shadow = label->AddComponent<Shadow>();
  shadow->effectColor = Color(0, 0, 1, 1);
  // y points up here too, so -3 moves the copy down.
  shadow->effectDistance = {3, -3};
  RenderStats stats = Draw();
  EXPECT_EQ(stats.uiPieces, 4);  // two glyphs and their shadows
  const int shadowed = CountNear(0, 0, 255);
  EXPECT_GT(shadowed, 20);
  // The shadow lies below and to the right: more of it shows to the right of the text's centre.
  EXPECT_GT(CountNear(0, 0, 255, kWidth / 2, 0, kWidth, kHeight),
            CountNear(0, 0, 255, 0, 0, kWidth / 2, kHeight));

  shadow->SetEnabled(false);
  auto* outline = label->AddComponent<Outline>();
  outline->effectColor = Color(0, 0, 1, 1);
  outline->effectDistance = {2, 2};
  stats = Draw();
  // Two glyphs, plus four copies of each for the outline, make 10 pieces. The disabled shadow must
  // add none; with it there would be 12.
  EXPECT_EQ(stats.uiPieces, 2 + 2 * 4);
  EXPECT_GT(CountNear(0, 0, 255), shadowed);
}

TEST_F(SceneRendererTest, WorldLabelsAreHiddenBehindNearerThings) {
  AddCamera();
  SceneObject* label = engine->CreateObject("Label");
  label->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
  auto* rt = label->GetComponent<RectTransform>();
  if (!rt) rt = label->AddComponent<RectTransform>();
  // 300 units at the scale of 0.01 set below make a label 3 world units wide, a size that fits the
  // camera's distance of 5.
  rt->SetSizeDelta({300, 300});
  // Made as an overlay first, the canvas was moved to the screen's centre: bring it back.
  label->transform().SetPosition({0, 0, 0});
  label->transform().SetLocalScale(glm::vec3(0.01f));
  auto* text = label->AddComponent<Text>();
  text->text = "<b>8</b>";
  text->fontSize = 250;
  text->alignment = TextAnchor::MiddleCenter;
  Draw();
  const int shown = CountNear(255, 255, 255);
  EXPECT_GT(shown, 100);
  // With scale 4 this cube reaches from z = -4 to 0, so its front stands between the camera and
  // the label.
  SceneObject* wall = AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)), {0, 0, -2}, 4);
  Draw();
  EXPECT_EQ(CountNear(255, 255, 255), 0);
  // Removed at once, so the wall is gone from the next Draw and only the cube behind the label
  // remains.
  engine->DestroyImmediate(wall);
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)), {0, 0, 3}, 4);  // behind the label
  Draw();
  // This cube spans z = 1 to 5 and must not hide the label. A tenth of the count is allowed
  // because soft glyph edges now blend with red instead of black.
  EXPECT_NEAR(CountNear(255, 255, 255), shown, shown / 10);
}

TEST_F(SceneRendererTest, WithoutACameraTheSceneIsSeenFromBehindAndAbove) {
  AddMesh("Cube", NewMaterial(Color(1, 0, 0, 1)), {0, 0, 6}, 3);
  Draw();
  EXPECT_GT(CountNear(255, 0, 0), 100);
}

// The demo scene's screenshot is a picture of the scene: many colours, not a blank frame.
TEST_F(SceneRendererTest, TheDemoScreenshotShowsTheScene) {
  app::RegisterDemoScene(*engine);
  engine->screen().SetResolution(270, 480);
  ASSERT_NE(engine->scenes().LoadScene("demo"), nullptr);
  // A second of play lets the scene get under way before the picture is taken.
  for (int i = 0; i < 60; ++i) engine->Step(1.0f / 60);
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("throng-demo-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(RenderScreenshot(*engine, file, error)) << error;
  int w = 0, h = 0, channels = 0;
  // The last argument asks for three channels whatever the file holds, so pixels are 3 bytes
  // apart; channels receives the file's own count and is not used for indexing.
  unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 270);
  EXPECT_EQ(h, 480);
  // Colours are packed into one integer, so (1, 2, 3) becomes 65536 + 512 + 3 = 66051, and the set
  // keeps distinct ones. A blank frame would leave a single entry.
  std::set<int> colours;
  for (int i = 0; i < w * h; ++i)
    colours.insert(png[i * 3] << 16 | png[i * 3 + 1] << 8 | png[i * 3 + 2]);
  stbi_image_free(png);
  std::filesystem::remove(file);
  EXPECT_GT(colours.size(), 50u);
}

TEST(Screenshot, BadWritesLeaveNoFile) {
  std::string error;
  const std::vector<uint8_t> pixel = {1, 2, 3, 255};
  // A folder that cannot exist: its parent is a file.
  const std::filesystem::path blocker =
      std::filesystem::temp_directory_path() / ("throng-blocker-" + std::to_string(::getpid()));
  { std::ofstream(blocker) << "a file"; }
  const std::filesystem::path inside = blocker / "x.png";
  EXPECT_FALSE(WritePng(inside, 1, 1, pixel, error));
  // The error must name the path, so that a user can tell which file could not be written.
  EXPECT_NE(error.find(inside.string()), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(inside));
  std::filesystem::remove(blocker);
  // A 2 by 2 image needs 2 * 2 * 4 = 16 bytes and gets 4, so the size must be checked before the
  // data is read.
  EXPECT_FALSE(WritePng("x.png", 2, 2, pixel, error));  // four pixels promised, one given
  EXPECT_NE(error.find("2x2"), std::string::npos);
  const std::filesystem::path ok = std::filesystem::temp_directory_path() /
                                   ("throng-png-" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(WritePng(ok, 1, 1, pixel, error)) << error;
  int w = 0, h = 0, n = 0;
  unsigned char* back = stbi_load(ok.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(back, nullptr);
  // PNG is lossless, so the four bytes must come back exactly, alpha included.
  EXPECT_EQ(std::vector<uint8_t>(back, back + 4), pixel);
  stbi_image_free(back);
  std::filesystem::remove(ok);
}

}  // namespace
}  // namespace platform
